#include "period.h"

namespace pinora {

QDate MakeDate(int year, int month, int day)
{
    // Months beyond 12 run into the next year, days beyond the month's end
    // into the next month.
    const QDate first = QDate(year, 1, 1).addMonths(month - 1);
    return first.addDays(day - 1);
}

QDate PeriodMonth(const QDate &date, int startDay, int direction)
{
    const int s = date.day() >= startDay ? 1 : 0;
    return direction < 0 ? date.addMonths(s - 1) : date.addMonths(s);
}

QVector<QDate> PeriodDays(const QDate &current, int startDay)
{
    QVector<QDate> days;
    const QDate p = PeriodMonth(current, startDay, -1);
    const QDate b = MakeDate(p.year(), p.month(), startDay);
    for (int i = 0; i < 32; ++i) {
        const QDate d = b.addDays(i);
        if (i > 0 && d.day() == startDay)
            break;
        days.append(d);
    }
    return days;
}

QStringList PeriodDayLabels(const QDate &current, int startDay)
{
    QStringList labels;
    for (const QDate &d : PeriodDays(current, startDay))
        labels.append(QString::number(d.day()));
    return labels;
}

bool PeriodInRange(const QDate &date, int startDay)
{
    if (!date.isValid())
        return false;
    const int year = PeriodMonth(date, startDay, -1).year();
    return year >= FirstYear && year <= LastYear;
}

QDate PeriodClamp(const QDate &date, int startDay)
{
    if (!date.isValid() || PeriodInRange(date, startDay))
        return date;
    if (PeriodMonth(date, startDay, -1).year() < FirstYear)
        return PeriodDays(MakeDate(FirstYear, 1, startDay), startDay).first();
    return PeriodDays(MakeDate(LastYear, 12, startDay), startDay).last();
}

QString FormatYm(const QDate &d)
{
    return QStringLiteral("%1%2").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0'));
}

QString FormatYmText(const QDate &d)
{
    return QStringLiteral("%1年%2月").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0'));
}

QString FileKey(const QDate &current, int startDay)
{
    return FormatYm(PeriodMonth(current, startDay, -1));
}

QString PrevFileKey(const QDate &current, int startDay)
{
    return FormatYm(PeriodMonth(current, startDay, -1).addMonths(-1));
}

QString MonthText(const QDate &current, int startDay)
{
    return FormatYmText(PeriodMonth(current, startDay, -1));
}

QString PrevCarryRemark(const QDate &current, int startDay)
{
    return FormatYmText(PeriodMonth(current, startDay, -1).addMonths(-1)) + QStringLiteral("繰越金");
}

} // namespace pinora
