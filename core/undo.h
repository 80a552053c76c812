// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history of the open month: every change of its rows that a
// command makes (RowsChange with RowOrigin::Command) is one step that can be
// taken back and done again, back to the month as it was opened.
#pragma once

#include "core/rowedit.h"

#include <QVector>

namespace pinora {

struct UndoHistory {
    QVector<RowChange> done;   // the commands' changes, oldest first
    QVector<RowChange> undone; // those taken back, the next to redo last
    // done.size() when the rows were as the month file (or the new month
    // as it was set up) holds them; -1 when no undo or redo gets there.
    int savedAt = 0;
};

// Where a change of the rows is to be seen: the day it lies on (0: the plan
// list; -1: there was nothing to undo or redo) and the table index of the
// row to select there (-1: none).
struct RowsShown {
    int day = -1;
    int index = -1;
};

bool CanUndo(const Ledger &L);
bool CanRedo(const Ledger &L);

// Takes back the last change (its inverse, with RowOrigin::Undo) and tells
// where it is to be seen: the rows and the selection as they were before
// it.  Modified becomes false when the rows are as last saved again.
RowsShown Undo(Ledger &L);
// Does the last change taken back again (RowOrigin::Redo): the rows and the
// selection as they were after it.
RowsShown Redo(Ledger &L);

// Where a command's change is to be seen once it is done (after true) or
// taken back (after false).  table: the rows as they are then.
RowsShown RowsShownOf(const RowChange &change, const QVector<Entry> &table, bool after);

// Another month was opened or the month read again: the history starts
// afresh, and the rows as they are count as saved.
void UndoHistoryClear(Ledger &L);
// The rows as they are now were saved (or are the new month as it is set
// up): undoing or redoing back to them clears Modified.
void UndoHistorySaved(Ledger &L);
// True when the rows are as last saved (no history: nothing was changed).
bool UndoAtSaved(const Ledger &L);

// The history's watcher of the rows, the first of Ledger::RowWatchers: a
// command's change is recorded (what was taken back is dropped), and after
// an undo or redo Modified says whether the rows differ from the saved ones.
void UndoHistoryNote(Ledger &L, const RowChange &change, RowOrigin origin);

} // namespace pinora
