// SPDX-License-Identifier: GPL-3.0-or-later
// The undo and redo items of an edit menu, as the main window and the plan
// window both have them.
#pragma once

#include "core/ledger.h"

class QAction;
class QMenu;

namespace ui {

// Greys undo and redo while menu is open and there is nothing to take back
// or do again in L's open month; while it is closed both stay enabled, so
// that their keys are there at all times (and then do nothing).
void GreyUndoWhileShown(QMenu *menu, QAction *undo, QAction *redo, const pinora::Ledger &L);

} // namespace ui
