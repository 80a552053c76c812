// The months beyond the open one: which month files the data folder holds,
// and the rows of any month, the open month as it is in memory and every
// other one as its file is.  Used by the year summary and the search.
#pragma once

#include "core/ledger.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

namespace pinora {

struct MonthRows {
    QString key;          // yyyymm
    bool present = false; // a file, or the open month
    bool damaged = false; // the file was not whole: rows holds what could be read
    QString problem;
    QVector<Entry> rows;
};

// The keys (yyyymm) of the month files in the data folder, in month order.
QStringList MonthFileKeys(const Ledger &L);

// The key of the open month, or empty when no month is open.
QString OpenMonthKey(const Ledger &L);

// The rows of the month named key: the open month from memory (saved or
// not), any other from its file in the data folder (the program's month
// reader); present is false when there is neither.
MonthRows MonthRowsOf(const Ledger &L, const QString &key);

// The calendar date of each day number 1..31 in the accounting month named
// by year and month (index 0 unused): from the start day on the days lie in
// that month, before it in the next one, as the period's days run.
std::array<QDate, 32> MonthDayDates(int year, int month, int startDay);

} // namespace pinora
