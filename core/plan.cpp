// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plan.h"

#include "core/arith.h"
#include "core/entryline.h"
#include "core/period.h"

namespace pinora {

// Expense amounts count as negative here and other kinds as positive, so a plan is used up when
// the rest crosses zero to the other side. An expense plan of -5000 with an entry of -3000 leaves
// -2000; a further -2500 would make it 500, so 0 is returned. The walk ends at that crossing, and
// later rows cannot reopen the plan.
qint64 PlanRest(const Ledger &L, int index)
{
    if (index < 0 || index >= L.EntryTable.size())
        return 0;
    const Entry &plan = L.EntryTable.at(index);
    const bool expense = plan.IorE == KindExpense();
    qint64 r = plan.Money;
    for (const Entry &e : L.EntryTable) {
        // Plan rows have Day 0, so this also keeps the plan from being subtracted from itself.
        if (e.Day <= 0)
            continue;
        if (e.IorE != plan.IorE || e.Clas != plan.Clas)
            continue;
        // A plan without remarks takes in every entry of its kind and class; one with remarks
        // needs the same text.
        if (!plan.Remarks.isEmpty() && e.Remarks != plan.Remarks)
            continue;
        r -= e.Money;
        if ((expense && r > 0) || (!expense && r < 0))
            return 0;
    }
    return r;
}

QVector<qint64> PlanRests(const Ledger &L)
{
    QVector<qint64> rests;
    for (int i = 0; i < L.EntryTable.size(); ++i) {
        if (L.EntryTable.at(i).Day == 0)
            rests.append(PlanRest(L, i));
    }
    return rests;
}

QString PlanCaption(const Ledger &L)
{
    return QStringLiteral("予定表 -") + OpenPeriod(L).text + QStringLiteral("分-");
}

PlanList PlanListCompute(const Ledger &L)
{
    PlanList out;
    for (int i = 0; i < L.EntryTable.size(); ++i) {
        const Entry &e = L.EntryTable.at(i);
        if (e.Day != 0)
            continue;
        // Lines and map grow together, so line n of the list belongs to the table row map[n].
        out.lines.append(EntryLine(e.IorE, e.Clas, QString::number(PlanRest(L, i)), e.Remarks));
        out.map.append(i);
    }
    return out;
}

// P sums what the plans still have outstanding and A what is already entered, so an entry that
// fulfils a plan is not counted twice. A plan of -5000 with -3000 spent gives P -2000 and A -3000,
// projected -5000.
PlanVotes PlanVotesCompute(const Ledger &L, const QString &restDaysText)
{
    PlanVotes v;
    for (const qint64 r : PlanRests(L))
        v.P += r;
    for (const Entry &e : L.EntryTable) {
        if (e.Day > 0)
            v.A += e.Money;
    }
    const qint64 projected = v.P + v.A;
    v.planLine = EntryLine(QStringLiteral("予定金"), QString(), QString::number(v.P), QString());
    v.projectedLine = EntryLine(QStringLiteral("予定計"), QString(), QString::number(projected), QString());
    v.projectedNegative = projected < 0;
    bool ok = false;
    const qlonglong d = restDaysText.trimmed().toLongLong(&ok);
    // Text that is no whole number, or zero, leaves the per-day line empty and perDayValid false,
    // which also keeps zero from being the divisor.
    if (ok && d != 0) {
        v.perDayValid = true;
        v.Q = FloorDiv(projected, d);
        v.perDayLine = EntryLine(QStringLiteral("１日分"), QString(), QString::number(v.Q), QString());
        v.perDayNegative = v.Q < 0;
    }
    return v;
}

int RestDays(const Ledger &L)
{
    const QDate m = PeriodMonth(L.CurrentDate, L.MonthStartDay, +1);
    const QDate next = MakeDate(m.year(), m.month(), L.MonthStartDay);
    // With start day 25, 20 March gives 5, the days 20 to 24. Without a valid CurrentDate daysTo
    // gives 0, and the minimum turns that into 1.
    return static_cast<int>(qMax<qint64>(1, L.CurrentDate.daysTo(next)));
}

} // namespace pinora
