// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the lines of the windows' lists in the gui tests, whether a list
// is a QListWidget, a view over a model or a combo box.
#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QStringList>

namespace testsupport {

inline QStringList ModelLines(const QAbstractItemModel *m, int column = 0)
{
    QStringList out;
    for (int i = 0; i < m->rowCount(); ++i)
        out.append(m->index(i, column).data(Qt::DisplayRole).toString());
    return out;
}

inline QStringList ListLines(const QAbstractItemView *list)
{
    return ModelLines(list->model());
}

inline QStringList ListLines(const QComboBox *box)
{
    return ModelLines(box->model(), box->modelColumn());
}

inline int ListCount(const QAbstractItemView *list)
{
    return list->model()->rowCount();
}

inline int CurrentRow(const QAbstractItemView *list)
{
    const QModelIndex i = list->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// The first selected row, -1 when none is.
inline int SelectedRow(const QAbstractItemView *list)
{
    const QModelIndexList rows = list->selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// As QListWidget::setCurrentRow does in single selection: current and selected.
inline void SetCurrentRow(QAbstractItemView *list, int r)
{
    list->selectionModel()->setCurrentIndex(list->model()->index(r, 0), QItemSelectionModel::ClearAndSelect);
}

inline QRect RowRect(const QAbstractItemView *list, int r)
{
    return list->visualRect(list->model()->index(r, 0));
}

} // namespace testsupport
