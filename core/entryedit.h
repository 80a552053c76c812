// SPDX-License-Identifier: GPL-3.0-or-later
// Editing the rows behind a list: the delete question shared by the day list
// and the plan list, and the exchange of two rows.
#pragma once

#include "core/ledger.h"

#include <QString>
#include <QVector>

namespace pinora {

// The question asked before e is deleted: "<Day>日の" (a day entry) or
// "予定の" (a plan row), its kind, class, amount and remark, and the question.
QString EntryDeleteQuestion(const Entry &e, bool isDay);

// Deletes the row shown on list row selectedRow (map: list row -> EntryTable
// index) after asking the user.  Returns true when the row was removed; the
// caller then removes the line and rebuilds its list.  False when nothing is
// selected, the row has no valid table index, or the user says No.
bool EntryDelete(Ledger &L, const QVector<int> &map, int selectedRow, bool isDay);

// Exchanges the whole rows a and b of EntryTable and marks the ledger as
// modified.  False (and nothing changes) when either index is outside the
// table or both are the same.
bool EntrySwap(Ledger &L, int a, int b);

// Moves the day entry at table index to day, one of the open period's day
// labels: it leaves its place and goes to the end of the table, so that it
// is the last entry of that day.  Returns its new index, or -1 (nothing
// changes) for an index that holds no day entry, a day that is no label of
// the period, or the day the entry already has.
int EntryDayChange(Ledger &L, int index, int day);

} // namespace pinora
