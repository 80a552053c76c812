// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/rowmove.h"

#include "ui/linelist.h"

#include <QListWidget>

namespace ui {

namespace {
// Moves a line in a list view or list widget together with the record behind it. Both MoveRow
// overloads go through exchangeRows, which checks the two rows and has the records swapped; the
// display changes only after that succeeded. A row of -1, as for no selection, is refused.
bool exchangeRows(int row, int step, int count, const std::function<bool(int, int)> &exchange)
{
    const int to = row + step;
    if (row < 0 || row >= count || to < 0 || to >= count)
        return false;
    return exchange(row, to);
}
} // namespace

bool MoveRow(QListView *list, int row, int step, int count, const std::function<bool(int, int)> &exchange)
{
    if (!exchangeRows(row, step, count, exchange))
        return false;
    LinesOf(list)->MoveLine(row, row + step);
    SetCurrentRow(list, row + step);
    return true;
}

bool MoveRow(QListWidget *list, int row, int step, int count, const std::function<bool(int, int)> &exchange)
{
    if (!exchangeRows(row, step, count, exchange))
        return false;
    // takeItem runs before insertItem, so row + step counts in the shortened list: B of A B C D
    // moved by +1 leaves A C D and goes in at 2, giving A C B D.
    list->insertItem(row + step, list->takeItem(row));
    list->setCurrentRow(row + step);
    return true;
}

} // namespace ui
