// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rowmerge.h"

#include "core/entryinput.h"
#include "core/monthset.h"
#include "core/period.h"
#include "core/prompter.h"
#include "core/rowedit.h"

#include <QFileInfo>
#include <QHash>

namespace pinora {

// Beside Entry, where QHash looks for it.
static size_t qHash(const Entry &e, size_t seed = 0)
{
    // Hashes the row's five fields together, so that RowsMerge can count equal rows under one key.
    return qHashMulti(seed, e.Day, e.IorE, e.Clas, e.Money, e.Remarks);
}

bool CarryOverForm::Matches(const Entry &e) const
{
    // The default day of -1 matches no row, so a form left empty finds no carry-over.
    return day >= 1 && e.Day == day && e.IorE == KindIncome() && e.Clas == QStringLiteral("繰越金")
           && e.Remarks == remark;
}

CarryOverForm CarryOverFormOf(const Ledger &L)
{
    CarryOverForm f;
    if (OpenMonthKey(L).isEmpty())
        return f;
    f.day = L.MonthStartDay;
    f.remark = OpenPeriod(L).prevCarryRemark;
    return f;
}

RowMerge RowsMerge(const QVector<Entry> &here, const QVector<Entry> &other, const CarryOverForm &carry)
{
    // How often each row of the month is there still to be matched.
    QHash<Entry, int> unmatched;
    unmatched.reserve(here.size());
    bool hereCarries = false;
    for (const Entry &e : here) {
        // The whole table is gone through before the other version is looked at, so hereCarries is
        // final when it is used below.
        ++unmatched[e];
        hereCarries = hereCarries || carry.Matches(e);
    }
    RowMerge m;
    for (const Entry &e : other) {
        const auto found = unmatched.find(e);
        // Each match uses up one occurrence. If the month has a row twice and the other version
        // three times, two count as equal and the third goes to onlyOther.
        if (found != unmatched.end() && found.value() > 0) {
            --found.value();
            ++m.equal;
            continue;
        }
        MergeRow r;
        r.row = e;
        r.secondCarryOver = hereCarries && carry.Matches(e);
        r.checked = !r.secondCarryOver;
        m.onlyOther.append(r);
    }
    // The month's rows left over, in table order: an equal row matched
    // earlier rows first.
    for (const Entry &e : here) {
        // Needs no test against end(): the first loop entered every row of here, and nothing is
        // erased from the table.
        const auto found = unmatched.find(e);
        if (found.value() > 0) {
            --found.value();
            m.onlyHere.append(e);
        }
    }
    return m;
}

MergeOffer MergeOfferFor(const Ledger &L, const QString &otherPath, const QVector<Entry> &other)
{
    MergeOffer offer;
    const Period period = OpenPeriod(L);
    offer.month = period.text;
    offer.otherPath = otherPath;
    offer.otherName = QFileInfo(otherPath).fileName();
    offer.dates = MonthDayDates(period.month.year(), period.month.month(), L.MonthStartDay);
    offer.merge = RowsMerge(L.EntryTable, other, CarryOverFormOf(L));
    return offer;
}

bool RowsMergeOffer(Ledger &L, MergeOffer &offer)
{
    QVector<bool> checked;
    checked.reserve(offer.merge.onlyOther.size());
    for (const MergeRow &r : qAsConst(offer.merge.onlyOther))
        checked.append(r.checked);
    if (!L.prompt->ChooseMergeRows(offer, checked))
        return false;
    RowChange add;
    // Bounded by both sizes, as the prompter may change the length of checked; rows without a flag
    // are not added.
    for (int i = 0; i < offer.merge.onlyOther.size() && i < checked.size(); ++i) {
        offer.merge.onlyOther[i].checked = checked.at(i);
        if (!checked.at(i))
            continue;
        RowStep s;
        s.op = RowStep::Insert;
        // Each index counts the inserts before it: with 40 rows in the table, the first two steps
        // go to 40 and 41.
        s.at = int(L.EntryTable.size() + add.steps.size());
        s.row = offer.merge.onlyOther.at(i).row;
        add.steps.append(s);
    }
    // Accepting with nothing checked still counts as accepted, but the rows and Modified stay
    // untouched.
    if (add.steps.isEmpty())
        return true;
    // All rows go in as one change, so one undo takes them all out.
    RowsChange(L, add);
    for (const RowStep &s : qAsConst(add.steps))
        RemarkRegister(L, s.row.IorE, s.row.Clas, s.row.Remarks);
    return true;
}

} // namespace pinora
