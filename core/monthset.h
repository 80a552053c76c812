// SPDX-License-Identifier: GPL-3.0-or-later
// The months beyond the open one: which month files the data folder holds,
// and the rows of any month, the open month as it is in memory and every
// other one as its file is.  Used by the year summary and the search.
#pragma once

#include "core/files/filereplace.h"
#include "core/ledger.h"

#include <QDate>
#include <QHash>
#include <QSet>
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

// The months a window has read, each kept while its file stays as it was
// (the same size, time and file): a search window that reads every month
// at every search reads only what changed since.  The open month is never
// kept; it is taken from memory each time.
class MonthCache {
public:
    // As MonthRowsOf, from what is kept where the file did not change.
    MonthRows Rows(const Ledger &L, const QString &key);

private:
    struct Kept {
        FileIdentity file;
        MonthRows rows;
    };
    QHash<QString, Kept> m_kept;
    // One copy of each kind and class text for all the months kept.
    QSet<QString> m_texts;
};

// The calendar date of each day number 1..31 in the accounting month named
// by year and month (index 0 unused): from the start day on the days lie in
// that month, before it in the next one, as the period's days run.
std::array<QDate, 32> MonthDayDates(int year, int month, int startDay);

} // namespace pinora
