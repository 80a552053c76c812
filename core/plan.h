// SPDX-License-Identifier: GPL-3.0-or-later
// The plan: what is still outstanding of each plan row, the plan list and
// its three totals, and the remaining days of the period.
#pragma once

#include "core/ledger.h"

#include <QStringList>
#include <QVector>

namespace pinora {

// Remaining amount of the plan row at (0-based) index: its Money reduced by
// the matching actual entries, stopping at 0 once the plan is used up.
// 64-bit, so that no hand-made month can make it wrap.  An index outside
// the table gives 0.
qint64 PlanRest(const Ledger &L, int index);

// PlanRest of every plan row (Day 0), in table order.
QVector<qint64> PlanRests(const Ledger &L);

// The plan window's caption: 予定表 -yyyy年mm月分-
QString PlanCaption(const Ledger &L);

// One line per plan row (with its remaining amount) and the map line -> row.
struct PlanList {
    QStringList lines;
    QVector<int> map;
};
PlanList PlanListCompute(const Ledger &L);

// The three totals lines under the plan list.
struct PlanVotes {
    QString planLine;      // 予定金
    QString projectedLine; // 予定計
    QString perDayLine;    // １日分 (empty when restDays is no number other than 0)
    bool projectedNegative = false;
    bool perDayNegative = false;
    bool perDayValid = false;
    qint64 P = 0, A = 0, Q = 0;
};
// restDaysText: the text of the remaining-days box.
PlanVotes PlanVotesCompute(const Ledger &L, const QString &restDaysText);

// Days from CurrentDate to the first day of the next period, CurrentDate
// itself counted (at least 1).
int RestDays(const Ledger &L);

} // namespace pinora
