// SPDX-License-Identifier: GPL-3.0-or-later
// A new month: the previous month's balance offered as its first row.
#pragma once

#include "core/ledger.h"
#include "core/period.h"

namespace pinora {

// Sets up the open month (period) as a new one, offering the previous
// month's balance: on Yes a 収入 繰越金 row on the start day holding the sum
// of the previous month's day entries.  A previous file that reads damaged
// is told and gives no row.  Then, when the previous month has plan rows,
// offers to copy them (the question PlanCarryQuestion, default No); a copy
// sets Modified.  Both rows go in through RowsChange as changes of their
// own, so that either choice can be undone; the month with the carry-over
// row counts as the saved one.  Shows the day list; Modified is false
// unless the plan was copied.
void CarryOverOffer(Ledger &L, const Period &period);

QString PlanCarryQuestion();

// A month read from its file whose carry-over row (収入 繰越金 with the
// remark naming the previous month) no longer holds the previous month's
// balance as that month's file now gives it (the previous month changed
// and was saved since): asks, with both amounts, whether to correct it.
// Yes replaces the row's amount as one change (undoable, in the recovery
// journal); No leaves it.  Nothing is asked when
// either month has no such row or file or reads damaged.
void CarryOverCheck(Ledger &L, const Period &period);

// The question CarryOverCheck asks.
QString CarryOverMismatchQuestion(const Period &period, qint64 rowAmount, qint64 balance);

} // namespace pinora
