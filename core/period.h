// The accounting period: which accounting month a date belongs to, its names
// and the list of its days.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace pinora {

// A date from year, month and day where a day or month beyond the end
// carries over (year 2024, month 2, day 31 gives 2 March 2024).
QDate MakeDate(int year, int month, int day);

// direction -1: a date in the calendar month in which the period holding
// date begins; +1: in the month in which the next period begins.
QDate PeriodMonth(const QDate &date, int startDay, int direction);

// The dates of the period holding current, at most 32.
QVector<QDate> PeriodDays(const QDate &current, int startDay);
QStringList PeriodDayLabels(const QDate &current, int startDay);

QString FileKey(const QDate &current, int startDay);     // yyyymm
QString PrevFileKey(const QDate &current, int startDay); // yyyymm of the month before
QString MonthText(const QDate &current, int startDay);   // yyyy年mm月
QString PrevCarryRemark(const QDate &current, int startDay); // yyyy年mm月繰越金

// The years a period may be named by: a file key has four digits, and the
// calendar has no year 0.
constexpr int FirstYear = 1;
constexpr int LastYear = 9999;

// True when date is valid and the period holding it is named by a year from
// FirstYear to LastYear.
bool PeriodInRange(const QDate &date, int startDay);
// date when its period is in range; otherwise the nearest date whose period
// is (the first day of January 0001's period, the last of December 9999's).
QDate PeriodClamp(const QDate &date, int startDay);

QString FormatYm(const QDate &d);       // yyyymm
QString FormatYmText(const QDate &d);   // yyyy年mm月

} // namespace pinora
