#include "core/plan.h"

#include "core/arith.h"
#include "core/entryline.h"
#include "core/kindclassmemo.h"
#include "core/period.h"

#include <QHash>

#include <array>
#include <utility>
#include <vector>

namespace pinora {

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

namespace {

// What one walk of the table gives: the plan rows (table positions), their
// remaining amounts, and the sum of every day entry.
struct PlanWalk {
    QVector<int> plans;
    QVector<qint64> rests;
    qint64 daySum = 0;
};

PlanWalk planWalk(const Ledger &L)
{
    PlanWalk out;
    const QVector<Entry> &T = L.EntryTable;
    const int n = int(T.size());

    // One walk of the table: the plan rows, and the amount and remark of the
    // day entries of each kind and class in table order, kept side by side
    // so that each plan row then reads only its own group.  Rows read from a
    // file share their kind and class strings, so the memo finds the group of
    // most rows without hashing (kindclassmemo.h).
    struct Member {
        const QChar *remark;
        qint32 remarkSize;
        qint32 money;
    };
    KindClassMemo<int> groupMemo;
    QHash<std::pair<QString, QString>, int> groupOf;
    std::vector<std::vector<Member>> members;
    QVector<int> plans, planGroup;
    for (int i = 0; i < n; ++i) {
        const Entry &e = T.at(i);
        if (e.Day < 0)
            continue;
        const int group = groupMemo.Find(e, [&] {
            const std::pair<QString, QString> key{e.IorE, e.Clas};
            auto g = groupOf.constFind(key);
            if (g == groupOf.cend()) {
                g = groupOf.insert(key, int(members.size()));
                members.emplace_back();
            }
            return g.value();
        });
        if (e.Day == 0) {
            plans.append(i);
            planGroup.append(group);
        } else {
            out.daySum += e.Money;
            members[size_t(group)].push_back(Member{e.Remarks.constData(), qint32(e.Remarks.size()), e.Money});
        }
    }
    QVector<qint64> &rests = out.rests;
    rests.resize(plans.size());

    // Each plan row with PlanRest's rule: a remark narrows it, and it stops
    // once the plan is used up.  The plan rows of one group are taken
    // together, in one pass over its entries.
    struct Open {
        int k;    // position among the plan rows
        qint64 r; // what is left so far
        bool expense;
        QStringView remark; // narrowed plans only
    };
    // Takes m off p; true when the plan is used up (its rest is then 0).
    auto usedUp = [](Open &p, const Member &m) {
        p.r -= m.money;
        if ((p.expense && p.r > 0) || (!p.expense && p.r < 0)) {
            p.r = 0;
            return true;
        }
        return false;
    };
    std::vector<std::vector<Open>> every(members.size()), narrowed(members.size());
    for (int k = 0; k < plans.size(); ++k) {
        const Entry &plan = T.at(plans.at(k));
        const Open o{k, plan.Money, plan.IorE == KindExpense(), plan.Remarks};
        (plan.Remarks.isEmpty() ? every : narrowed)[size_t(planGroup.at(k))].push_back(o);
    }
    for (size_t g = 0; g < members.size(); ++g) {
        std::vector<Open> &all = every[g];
        std::vector<Open> &some = narrowed[g];
        for (const Member &m : members[g]) {
            if (all.empty() && some.empty())
                break;
            for (size_t o = 0; o < all.size();) {
                if (usedUp(all[o], m)) {
                    rests[all[o].k] = 0;
                    all[o] = all.back();
                    all.pop_back();
                } else {
                    ++o;
                }
            }
            for (size_t o = 0; o < some.size(); ++o) {
                Open &p = some[o];
                const qsizetype size = p.remark.size();
                if (m.remarkSize != size
                    || (m.remark != p.remark.data()
                        && (m.remark[0] != p.remark[0] || QStringView(m.remark, m.remarkSize) != p.remark)))
                    continue;
                if (usedUp(p, m)) {
                    rests[p.k] = 0;
                    some[o] = some.back();
                    some.pop_back();
                    --o;
                }
            }
        }
        for (const Open &p : all)
            rests[p.k] = p.r;
        for (const Open &p : some)
            rests[p.k] = p.r;
    }
    out.plans = std::move(plans);
    return out;
}

} // namespace

QVector<qint64> PlanRests(const Ledger &L)
{
    return planWalk(L).rests;
}

QString PlanCaption(const Ledger &L)
{
    return QStringLiteral("予定表 -") + MonthText(L.CurrentDate, L.MonthStartDay) + QStringLiteral("分-");
}

PlanList PlanListCompute(const Ledger &L)
{
    PlanList out;
    const PlanWalk w = planWalk(L);
    out.lines.reserve(w.plans.size());
    for (int k = 0; k < w.plans.size(); ++k) {
        const Entry &e = L.EntryTable.at(w.plans.at(k));
        out.lines.append(EntryLine(e.IorE, e.Clas, w.rests.at(k), e.Remarks));
    }
    out.map = w.plans;
    return out;
}

PlanVotes PlanVotesCompute(const Ledger &L, const QString &restDaysText)
{
    PlanVotes v;
    const PlanWalk w = planWalk(L);
    for (const qint64 r : w.rests)
        v.P += r;
    v.A = w.daySum;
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
