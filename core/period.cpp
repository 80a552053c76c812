// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/period.h"

#include "core/ledger.h"

#include <QRegularExpression>

namespace pinora {

QDate MakeDate(int year, int month, int day)
{
    // Months beyond 12 run into the next year, days beyond the month's end
    // into the next month.
    const QDate first = QDate(year, 1, 1).addMonths(month - 1);
    // With month 13 of 2024 the first is 1 January 2025; callers rely on this when they pass month
    // + 1 for December.
    return first.addDays(day - 1);
}

// With start day 25, 10 March lies in the period begun in February: -1 gives February and +1 gives
// March. For 25 March they give March and April. Use only the year and month of the result, since
// addMonths shortens the day where the target month lacks it.
QDate PeriodMonth(const QDate &date, int startDay, int direction)
{
    const int s = date.day() >= startDay ? 1 : 0;
    return direction < 0 ? date.addMonths(s - 1) : date.addMonths(s);
}

QVector<QDate> PeriodDays(const QDate &current, int startDay)
{
    QVector<QDate> days;
    const QDate named = PeriodMonth(current, startDay, -1);
    if (!current.isValid() || !named.isValid())
        return days;
    // The start day of the named month, carried into the next month when
    // that month is shorter; the list runs until the start day comes again.
    const QDate b = MakeDate(named.year(), named.month(), startDay);
    // With start day 31, the period from 31 January 2023 meets no 31st in February, so the limit
    // cuts it at 3 March and the labels 1 to 3 occur twice. The i > 0 test keeps the first day
    // itself from ending the list.
    for (int i = 0; i < 32; ++i) {
        const QDate d = b.addDays(i);
        if (i > 0 && d.day() == startDay)
            break;
        days.append(d);
    }
    return days;
}

Period PeriodOf(const QDate &current, int startDay)
{
    Period p;
    const QDate named = PeriodMonth(current, startDay, -1);
    // Set to the 1st so that stepping back a month never has to shorten the day.
    p.month = named.isValid() ? QDate(named.year(), named.month(), 1) : QDate();
    const QDate before = p.month.addMonths(-1);
    p.key = FormatYm(p.month);
    p.text = FormatYmText(p.month);
    p.prevKey = FormatYm(before);
    p.prevCarryRemark = FormatYmText(before) + QStringLiteral("繰越金");
    p.inRange = current.isValid() && p.month.year() >= FirstYear && p.month.year() <= LastYear;
    p.days = PeriodDays(current, startDay);
    for (const QDate &d : p.days)
        p.labels.append(QString::number(d.day()));
    return p;
}

Period OpenPeriod(const Ledger &L)
{
    return PeriodOf(L.CurrentDate, L.MonthStartDay);
}

QDate PeriodClamp(const QDate &date, int startDay)
{
    const Period p = PeriodOf(date, startDay);
    // A missing date is returned as it is, so only a real date outside the range is moved. With
    // start day 25, 10 January 0001 belongs to the month before and becomes 25 January 0001.
    if (!date.isValid() || p.inRange)
        return date;
    if (p.month.year() < FirstYear)
        return PeriodOf(MakeDate(FirstYear, 1, startDay), startDay).first();
    return PeriodOf(MakeDate(LastYear, 12, startDay), startDay).days.last();
}

QDate DayBoxDate(const QDate &current, int startDay, int day)
{
    QDate base = current;
    const bool before = current.day() < startDay;
    // With start day 25 and current 10 March, day 27 lies on the other side of the start day, so
    // the base moves back and the result is 27 February. From 27 February, day 10 moves forward to
    // 10 March.
    if ((day < startDay) != before)
        base = before ? base.addMonths(-1) : base.addMonths(1);
    const QDate chosen(base.year(), base.month(), day);
    return chosen.isValid() ? chosen : current;
}

QDate KeyStartDate(const QString &key, int startDay)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{6}$"));
    if (!form.match(key).hasMatch())
        return QDate();
    const int month = key.mid(4, 2).toInt();
    const int year = key.left(4).toInt();
    if (year < FirstYear || month < 1 || month > 12)
        return QDate();
    // The result lies in the period the key names even when it is carried over: 202402 with start
    // day 31 gives 2 March 2024, which PeriodMonth assigns back to February.
    return MakeDate(year, month, startDay);
}

QString FormatYm(const QDate &d)
{
    return QStringLiteral("%1%2").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0'));
}

QString FormatYmText(const QDate &d)
{
    return QStringLiteral("%1年%2月").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0'));
}

} // namespace pinora
