// SPDX-License-Identifier: GPL-3.0-or-later
// Every change of the open month's rows is made of these steps; a row
// command is one or more of them, done and undone as a whole.  Adding,
// deleting and moving rows all go through RowsChange, so whoever watches the
// rows (the undo history, the recovery journal) sees every change in one
// form.
#pragma once

#include "core/ledger.h"

#include <QVector>

namespace pinora {

struct RowStep {
    enum Op : quint8 {
        Insert,  // row goes in at index at (at == the row count: appended)
        Remove,  // the row at index at goes; row is set to it when done
        Replace, // the row at index at becomes row; old is set to the one it was
        Swap,    // the rows at indexes at and other change places
    };
    Op op = Insert;
    int at = -1;
    int other = -1;
    Entry row;
    Entry old;
};

struct RowChange {
    QVector<RowStep> steps;
};

// Who made a change: a command of the user's, or the undo history taking
// one back or doing it again.
enum class RowOrigin : quint8 { Command, Undo, Redo };

// Does the steps on L.EntryTable in order, fills in what each step took out
// (Remove's row, Replace's old), sets Modified, records the change in the
// undo history (undo.h; after an undo or redo Modified is false again when
// the rows are as saved) and hands the change to every watcher in
// L.RowWatchers.  False, and nothing changes, when a step's index
// lies outside the table as it is when the step comes, or there are no steps.
bool RowsChange(Ledger &L, RowChange &change, RowOrigin origin = RowOrigin::Command);

// The steps that take the table from after done back to before it.
RowChange RowsInverse(const RowChange &done);

// The one-step changes the row commands make.
RowChange RowAppendChange(const Ledger &L, const Entry &e);
RowChange RowRemoveChange(int at);
RowChange RowSwapChange(int a, int b);
RowChange RowReplaceChange(int at, const Entry &e);

} // namespace pinora
