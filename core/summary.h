// SPDX-License-Identifier: GPL-3.0-or-later
// The monthly summary: the month's total of every class, the subtotals of
// both kinds, the balance and the outstanding plan.
#pragma once

#include "core/ledger.h"

#include <QStringList>
#include <QVector>

namespace pinora {

// 集計 -yyyy年mm月分-
QString VotesCaption(const Ledger &L);

struct VotesList {
    QString caption;
    // One line per income class, per expense class and ten more: separators,
    // the two subtotals, 月集計, 予定金 and 予定計.
    QStringList lines;
    qint64 incomeSubtotal = 0;
    qint64 expenseSubtotal = 0;
    qint64 balance = 0;            // every day entry
    qint64 plan = 0;               // remaining amounts of the plan rows
    QVector<qint64> incomeTotals;  // per class, like IncomeClasses
    QVector<qint64> expenseTotals; // per class, like ExpenseClasses
};

// Sums in 64 bits, so that a hand-made month cannot wrap a total.
VotesList VotesListCompute(const Ledger &L);

} // namespace pinora
