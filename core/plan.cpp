#include "plan.h"

#include "entryline.h"
#include "period.h"

#include <QHash>

#include <array>
#include <utility>

namespace pinora {

qint64 FloorDiv(qint64 a, qint64 d)
{
    // Exact in whole numbers, rounded toward minus infinity.
    qint64 q = a / d;
    if (a % d != 0 && ((a < 0) != (d < 0)))
        --q;
    return q;
}

qint64 PlanRest(const Ledger &L, int index)
{
    if (index < 0 || index >= L.EntryTable.size())
        return 0;
    const Entry &plan = L.EntryTable.at(index);
    const bool expense = plan.IorE == KindExpense();
    qint64 r = plan.Money;
    for (const Entry &e : L.EntryTable) {
        if (e.Day <= 0)
            continue;
        if (e.IorE != plan.IorE || e.Clas != plan.Clas)
            continue;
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
    const QVector<Entry> &T = L.EntryTable;
    const int n = int(T.size());
    QVector<qint64> rests(n, 0);

    // The kinds and classes that have a plan row, each given a group.
    QHash<std::pair<QString, QString>, int> groupOf;
    QVector<int> plans;
    for (int i = 0; i < n; ++i) {
        const Entry &e = T.at(i);
        if (e.Day != 0)
            continue;
        plans.append(i);
        const std::pair<QString, QString> key{e.IorE, e.Clas};
        if (!groupOf.contains(key))
            groupOf.insert(key, int(groupOf.size()));
    }
    if (plans.isEmpty())
        return rests;

    // One walk: the day entries of each group, in table order.  Rows read
    // from a file share their kind and class strings, so a small memo of
    // the strings' data finds the group of most rows without hashing.
    struct Memo {
        const QChar *kind = nullptr, *clas = nullptr;
        qsizetype kindSize = -1, clasSize = -1;
        int group = -1;
    };
    std::array<Memo, 64> memo;
    QVector<QVector<int>> members(groupOf.size());
    for (int i = 0; i < n; ++i) {
        const Entry &e = T.at(i);
        if (e.Day <= 0)
            continue;
        const quintptr h = (quintptr(e.IorE.constData()) >> 4) ^ (quintptr(e.Clas.constData()) >> 3);
        Memo &m = memo[(h ^ (h >> 7)) & (memo.size() - 1)];
        int g;
        if (m.kind == e.IorE.constData() && m.clas == e.Clas.constData() && m.kindSize == e.IorE.size()
            && m.clasSize == e.Clas.size()) {
            g = m.group;
        } else {
            g = groupOf.value({e.IorE, e.Clas}, -1);
            m = Memo{e.IorE.constData(), e.Clas.constData(), e.IorE.size(), e.Clas.size(), g};
        }
        if (g >= 0)
            members[g].append(i);
    }

    // Each plan row walks the entries of its group only, with PlanRest's
    // rule: a remark narrows it, and it stops once the plan is used up.
    for (const int p : plans) {
        const Entry &plan = T.at(p);
        const bool expense = plan.IorE == KindExpense();
        qint64 r = plan.Money;
        for (const int i : members.at(groupOf.value({plan.IorE, plan.Clas}))) {
            const Entry &e = T.at(i);
            if (!plan.Remarks.isEmpty() && e.Remarks != plan.Remarks)
                continue;
            r -= e.Money;
            if ((expense && r > 0) || (!expense && r < 0)) {
                r = 0;
                break;
            }
        }
        rests[p] = r;
    }
    return rests;
}

QString PlanCaption(const Ledger &L)
{
    return QStringLiteral("予定表 -") + MonthText(L.CurrentDate, L.MonthStartDay) + QStringLiteral("分-");
}

PlanList PlanListCompute(const Ledger &L)
{
    PlanList out;
    const QVector<qint64> rests = PlanRests(L);
    const int n = L.EntryTable.size();
    for (int i = 0; i < n; ++i) {
        const Entry &e = L.EntryTable.at(i);
        if (e.Day != 0)
            continue;
        out.lines.append(EntryLine(e.IorE, e.Clas, rests.at(i), e.Remarks));
        out.map.append(i);
    }
    return out;
}

PlanVotes PlanVotesCompute(const Ledger &L, const QString &restDaysText)
{
    PlanVotes v;
    const QVector<qint64> rests = PlanRests(L);
    const int n = L.EntryTable.size();
    for (int i = 0; i < n; ++i) {
        const Entry &e = L.EntryTable.at(i);
        if (e.Day == 0)
            v.P += rests.at(i);
        else if (e.Day > 0)
            v.A += e.Money;
    }
    const qint64 projected = v.P + v.A;
    v.planLine = EntryLine(QStringLiteral("予定金"), QString(), v.P, QString());
    v.projectedLine = EntryLine(QStringLiteral("予定計"), QString(), projected, QString());
    v.projectedNegative = projected < 0;
    bool ok = false;
    const qlonglong d = restDaysText.trimmed().toLongLong(&ok);
    if (ok && d != 0) {
        v.perDayValid = true;
        v.Q = FloorDiv(projected, d);
        v.perDayLine = EntryLine(QStringLiteral("１日分"), QString(), v.Q, QString());
        v.perDayNegative = v.Q < 0;
    }
    return v;
}

int RestDays(const Ledger &L)
{
    const QDate m = PeriodMonth(L.CurrentDate, L.MonthStartDay, +1);
    const QDate next = MakeDate(m.year(), m.month(), L.MonthStartDay);
    return static_cast<int>(qMax<qint64>(1, L.CurrentDate.daysTo(next)));
}

} // namespace pinora
