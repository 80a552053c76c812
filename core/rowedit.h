// SPDX-License-Identifier: GPL-3.0-or-later
// Every change of the open month's rows is made of these steps; a row
// command is one or more of them, done and undone as a whole.  Adding,
// deleting and moving rows all go through RowsChange, so whoever watches the
// rows (Ledger::RowWatchers) sees every change in one form.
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

// How closely a change must find the rows it acts on.
enum class RowCheck : quint8 {
    Places,   // its indexes lie in the table as it is when each step comes
    Contents, // besides, the rows it takes out or changes are those it names
              // (Remove's row, Replace's old, Swap's row and old unless
              // row.Day < 0), and an Insert at -1 appends
};

// Does the steps on rows in order, whole or not at all: when a step does
// not fit, those done are taken back and false is returned with rows as
// they were.  Fills in what each step took out (Remove's row, Replace's
// old) and where an appending Insert went.  No steps: false.
bool ApplyChange(QVector<Entry> &rows, RowChange &change, RowCheck check = RowCheck::Places);
bool ApplyStep(QVector<Entry> &rows, RowStep &step, RowCheck check = RowCheck::Places);

// ApplyChange on L.EntryTable, then sets Modified and hands the change to
// every watcher in L.RowWatchers, in their order.  False, and nothing
// changes, when the change does not fit.
bool RowsChange(Ledger &L, RowChange &change, RowOrigin origin = RowOrigin::Command);

// The steps that take the table from after done back to before it.
RowChange RowsInverse(const RowChange &done);

// The one-step changes the row commands make.
RowChange RowAppendChange(const Ledger &L, const Entry &e);
RowChange RowRemoveChange(int at);
RowChange RowSwapChange(int a, int b);
RowChange RowReplaceChange(int at, const Entry &e);

} // namespace pinora
