// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/daylist.h"

#include "core/entryline.h"
#include "core/period.h"

namespace pinora {

QString MainCaption(const Ledger &L)
{
    return AppTitle() + QLatin1Char('-') + OpenPeriod(L).text + QStringLiteral("分-");
}

DayView DayListCompute(const Ledger &L, int d, QVector<int> *map, bool withLines)
{
    DayView v;
    v.caption = MainCaption(L);
    map->clear();
    const int s = L.MonthStartDay;
    // Sums in 64 bits: a hand-edited file cannot make them wrap.
    qint64 dayTotal = 0;
    qint64 monthTotal = 0;
    const int n = L.EntryTable.size();
    for (int i = 0; i < n; ++i) {
        const Entry &e = L.EntryTable.at(i);
        if (e.Day == d) {
            if (withLines)
                v.lines.append(EntryLine(e.IorE, e.Clas, QString::number(e.Money), e.Remarks));
            map->append(i);
            dayTotal += e.Money;
        }
        if (e.Day >= 1) {
            const bool counts = d >= s ? (e.Day >= s && e.Day <= d) : (e.Day >= s || e.Day <= d);
            if (counts)
                monthTotal += e.Money;
        }
    }
    v.dayLine = EntryLine(QStringLiteral("日集計"), QString(), QString::number(dayTotal), QString());
    v.monthLine = EntryLine(QStringLiteral("月集計"), QString(), QString::number(monthTotal), QString());
    v.monthNegative = monthTotal < 0;
    v.dayTotal = dayTotal;
    v.monthTotal = monthTotal;
    return v;
}

void DayListPrint(Ledger &L, int d)
{
    const DayView v = DayListCompute(L, d, &L.DayListMap, !L.view || !L.view->MakesDayLines());
    if (L.view)
        L.view->ShowDay(v);
}

void DayBoxFill(Ledger &L, const Period &period)
{
    const QVector<QDate> &days = period.days;
    // With start days 29 to 31 a period can begin on the 1st to 3rd of the
    // month after the one it is named by, so the dates just before that first
    // day belong to it without being in its list.  The nearest day of the
    // list is chosen instead, as if picked in the box: an entry added then
    // carries a day the box offers, so it can be shown, edited and deleted.
    int selected = -1;
    if (!days.isEmpty()) {
        if (L.CurrentDate < days.first())
            selected = 0;
        else if (L.CurrentDate > days.last())
            selected = days.size() - 1;
        else
            selected = days.indexOf(L.CurrentDate);
        if (selected >= 0)
            L.CurrentDate = days.at(selected);
    }
    if (L.view)
        L.view->SetDayBox(period.labels, selected);
}

} // namespace pinora
