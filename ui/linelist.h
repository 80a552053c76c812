// SPDX-License-Identifier: GPL-3.0-or-later
// The long lists (day list, plan list, month listing) as views over a model
// that makes a line's text only when the view asks for it, so that a list
// costs what is shown and not one item object per row.
#pragma once

#include "core/ledger.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QVector>

class QListView;
class QWidget;

namespace ui {

class LineListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using LineOf = QString (*)(const pinora::Entry &);

    explicit LineListModel(QObject *parent = nullptr);

    // The lines given whole (shared, not copied).
    void SetLines(const QStringList &lines);
    // Line r is lineOf(table[rows[r]]), made when it is asked for.  table is
    // the ledger's rows as they were when the list was built (an implicitly
    // shared copy, so it costs nothing until the ledger changes), so that
    // the list keeps showing what it showed until it is rebuilt.
    void SetRows(const QVector<pinora::Entry> &table, const QVector<int> &rows, LineOf lineOf);
    void Clear();

    int Count() const;
    QString Line(int r) const;
    // Takes line from out of the list and puts it back at position to.
    void MoveLine(int from, int to);
    void RemoveLine(int r);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QStringList m_lines;
    QVector<pinora::Entry> m_table;
    QVector<int> m_rows;
    LineOf m_lineOf = nullptr;
};

// A single-selection list view named lstPrint over its own LineListModel,
// every row of the same size.
QListView *NewLineList(QWidget *parent);
LineListModel *LinesOf(const QListView *list);

// The row that is current and selected, or -1.
int SelectedRow(const QListView *list);
// Makes row r current and selected alone (-1: none), as a click would.
void SetCurrentRow(QListView *list, int r);

} // namespace ui
