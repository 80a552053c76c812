// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/linelist.h"

#include <QItemSelectionModel>
#include <QListView>

namespace ui {

LineListModel::LineListModel(QObject *parent) : QAbstractListModel(parent) {}

// Switches the model to ready-made lines. A null m_lineOf is what marks this mode in the other
// methods, so the three members of the other mode are reset together.
void LineListModel::SetLines(const QStringList &lines)
{
    beginResetModel();
    m_lines = lines;
    m_table = {};
    m_rows = {};
    m_lineOf = nullptr;
    endResetModel();
}

// Switches to lines made on demand: rows holds indexes into table, in display order, and lineOf
// turns an entry into text when the view asks. Rows {4, 0} show entry 4, then entry 0. A null
// lineOf would select the other mode, with no lines.
void LineListModel::SetRows(const QVector<pinora::Entry> &table, const QVector<int> &rows, LineOf lineOf)
{
    beginResetModel();
    m_lines = {};
    m_table = table;
    m_rows = rows;
    m_lineOf = lineOf;
    endResetModel();
}

void LineListModel::Clear()
{
    SetLines({});
}

int LineListModel::Count() const
{
    return int(m_lineOf ? m_rows.size() : m_lines.size());
}

QString LineListModel::Line(int r) const
{
    if (r < 0 || r >= Count())
        return QString();
    if (!m_lineOf)
        return m_lines.at(r);
    // An index outside the table shows as an empty line, so the row count still agrees with
    // m_rows.
    const int i = m_rows.at(r);
    return i >= 0 && i < m_table.size() ? m_lineOf(m_table.at(i)) : QString();
}

// Moves one line so that it ends up at row to. In A B C D, moving 1 to 3 passes Qt row 4 and gives
// A C D B; moving 3 to 1 passes 1 and gives A D B C.
void LineListModel::MoveLine(int from, int to)
{
    const int n = Count();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    // beginMoveRows names the row before which the line lands.
    if (!beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to))
        return;
    // In this mode the indexes move and the entries of m_table stay in place.
    if (m_lineOf)
        m_rows.move(from, to);
    else
        m_lines.move(from, to);
    endMoveRows();
}

void LineListModel::RemoveLine(int r)
{
    if (r < 0 || r >= Count())
        return;
    beginRemoveRows(QModelIndex(), r, r);
    if (m_lineOf)
        m_rows.remove(r);
    else
        m_lines.removeAt(r);
    endRemoveRows();
}

int LineListModel::rowCount(const QModelIndex &parent) const
{
    // Lines have no children; a flat model must answer 0 for a valid parent.
    return parent.isValid() ? 0 : Count();
}

QVariant LineListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() != 0)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == Qt::EditRole)
        return Line(index.row());
    return QVariant();
}

Qt::ItemFlags LineListModel::flags(const QModelIndex &index) const
{
    // The invalid index is the list itself: drops are accepted between lines but not on one.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QListView *NewLineList(QWidget *parent)
{
    auto *list = new QListView(parent);
    list->setObjectName(QStringLiteral("lstPrint"));
    list->setModel(new LineListModel(list));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every line is one line of the same font: the view takes one row's
    // size for all and asks the model only for the lines in sight.
    list->setUniformItemSizes(true);
    return list;
}

LineListModel *LinesOf(const QListView *list)
{
    return qobject_cast<LineListModel *>(list->model());
}

int SelectedRow(const QListView *list)
{
    // The current line can be unselected, and then it does not count: the result is -1, as with no
    // current line.
    const QModelIndex cur = list->currentIndex();
    if (!cur.isValid() || !list->selectionModel()->isSelected(cur))
        return -1;
    return cur.row();
}

void SetCurrentRow(QListView *list, int r)
{
    // A row outside the list gives an invalid index, after which SelectedRow returns -1.
    const QModelIndex index = list->model()->index(r, 0);
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

} // namespace ui
