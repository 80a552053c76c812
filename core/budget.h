// SPDX-License-Identifier: GPL-3.0-or-later
// A word when a budget is passed: a plan row of an expense class with an
// empty remark is a budget for the whole class, and the entry that first
// takes the class's spending past it is told of with a message (the entry
// is kept all the same).
#pragma once

#include "core/ledger.h"

#include <QStringList>

namespace pinora {

// What the month's budgets were told of so far (one per opening of a month).
struct BudgetState;

// The budgets the change of the rows since the last look took past their
// amount, one line each: 「食費の予定 40,000円を 1,200円超えました。」.
// A budget is passed when the class's expenses (its entries of kind 支出,
// whatever their remarks) come to more than the plan row's amount.  Each
// budget (class and amount) is named once per opening of the month, and
// not at all when it was passed already before the change: a month opened
// over its budget, or a class over it, says nothing more.  Income plans and
// plan rows with a remark are no budgets.  The change is read from the
// month's undo history: everything done since the last look (the first
// look after the month was opened: since it was opened).
QStringList BudgetPassedLines(Ledger &L);

// The same, told through L.prompt in one message with the information
// icon.  Called after an entry is added (追加, 項目の変更, 実績に記入, an
// import), once the windows show it.
void BudgetPassedTell(Ledger &L);

} // namespace pinora
