// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the selected line of a list one place up or down, as the edit
// menus of the main window, the plan window and the two list editors do.
#pragma once

#include <functional>

class QListView;
class QListWidget;

namespace ui {

// Moves line row of the list to row + step (-1 up, +1 down) when both lie
// among the first count lines.  exchange(row, row + step) swaps the records
// behind the two lines first; when it returns false nothing moves.  The
// moved line ends current and selected.  True when the line moved.
bool MoveRow(QListView *list, int row, int step, int count, const std::function<bool(int, int)> &exchange);
// The same for a list widget holding its items itself.
bool MoveRow(QListWidget *list, int row, int step, int count, const std::function<bool(int, int)> &exchange);

} // namespace ui
