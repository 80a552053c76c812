// SPDX-License-Identifier: GPL-3.0-or-later
// The accounting period: which accounting month a date belongs to, its names
// and the list of its days.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace pinora {

struct Ledger;

// A date from year, month and day where a day or month beyond the end
// carries over (year 2024, month 2, day 31 gives 2 March 2024).
QDate MakeDate(int year, int month, int day);

// direction -1: a date in the calendar month in which the period holding
// date begins; +1: in the month in which the next period begins.
QDate PeriodMonth(const QDate &date, int startDay, int direction);

// The years a period may be named by: a file key has four digits, and the
// calendar has no year 0.
constexpr int FirstYear = 1;
constexpr int LastYear = 9999;

// One accounting period with everything named after it, worked out in one
// place.  Start days 29 to 31 are why the names and the days need care: the
// period named February can begin on 1 to 3 March (so its first listed day
// lies after dates that belong to it), and a period that does not meet its
// start day again is cut at 32 days (so a label can occur twice).
struct Period {
    QDate month;             // the 1st of the calendar month the period is named by
    QVector<QDate> days;     // its days (PeriodDays)
    QStringList labels;      // their day numbers: the day box
    QString key;             // yyyymm, the month file's name
    QString text;            // yyyy年mm月, for captions and messages
    QString prevKey;         // yyyymm of the month before
    QString prevCarryRemark; // yyyy年mm月繰越金, the remark of the carry-over row
    bool inRange = false;    // named by a year FirstYear..LastYear

    QDate first() const { return days.isEmpty() ? QDate() : days.first(); }
};

// The days of the period holding current, in order: from the start day of
// the month it is named by (carried into the next month when that month is
// shorter) until the start day comes again, at most 32 (none for no date).
QVector<QDate> PeriodDays(const QDate &current, int startDay);

// The period holding current.  A procedure that opens a month works it out
// once and hands it to the steps it takes.
Period PeriodOf(const QDate &current, int startDay);
// The open period: the one holding the ledger's CurrentDate.
Period OpenPeriod(const Ledger &L);

// date when its period is in range; otherwise the nearest date whose period
// is (the first day of January 0001's period, the last of December 9999's).
QDate PeriodClamp(const QDate &date, int startDay);

// The date that the day box's label day stands for while current is the
// working date: that day of current's calendar month, or of the month
// before or after it when day and current's day lie on the two sides of the
// start day.  current itself when that calendar month lacks the day (such a
// label is not in the period's list).  A label that occurs twice (a period
// cut at 32 days) stands for its first date.
QDate DayBoxDate(const QDate &current, int startDay, int day);

// The first date of the period that the month file key (yyyymm) names: the
// start day of that calendar month, carried over as MakeDate does.  No date
// for a text that is not a key.
QDate KeyStartDate(const QString &key, int startDay);

QString FormatYm(const QDate &d);     // yyyymm
QString FormatYmText(const QDate &d); // yyyy年mm月

} // namespace pinora
