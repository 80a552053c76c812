// SPDX-License-Identifier: GPL-3.0-or-later
// A change of a month's rows as data: steps done in order on a table of
// rows, each with its exact inverse.  A row command is one change of one
// or more steps, done and undone as a whole; the recovery journal writes
// changes down and does them again.  Nothing here knows the ledger.
#pragma once

#include "core/entry.h"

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

// The steps that take the table from after done back to before it.
RowChange RowsInverse(const RowChange &done);

// The one-step changes the row commands make.
RowChange RowRemoveChange(int at);
RowChange RowSwapChange(int a, int b);
RowChange RowReplaceChange(int at, const Entry &e);

} // namespace pinora
