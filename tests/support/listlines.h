// Reading the lines of the windows' lists in the gui tests, whether a list
// is a QListWidget or a view over a model.
#pragma once

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QStringList>

namespace testsupport {

inline QStringList ListLines(const QAbstractItemView *list)
{
    QStringList out;
    const QAbstractItemModel *m = list->model();
    for (int i = 0; i < m->rowCount(); ++i)
        out.append(m->index(i, 0).data(Qt::DisplayRole).toString());
    return out;
}

inline int ListCount(const QAbstractItemView *list) { return list->model()->rowCount(); }

inline int CurrentRow(const QAbstractItemView *list)
{
    const QModelIndex i = list->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// As QListWidget::setCurrentRow does in single selection: current and selected.
inline void SetCurrentRow(QAbstractItemView *list, int r)
{
    list->selectionModel()->setCurrentIndex(list->model()->index(r, 0), QItemSelectionModel::ClearAndSelect);
}

inline QRect RowRect(const QAbstractItemView *list, int r) { return list->visualRect(list->model()->index(r, 0)); }

} // namespace testsupport
