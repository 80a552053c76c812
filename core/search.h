// SPDX-License-Identifier: GPL-3.0-or-later
// The search through every month file of the data folder (the open month
// as it is in memory): words in the remark and the class, the kind, one
// class, an amount and a date range.
#pragma once

#include "core/htmltable.h"
#include "core/ledger.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace pinora {

struct SearchQuery {
    enum class Kind { Both, Expense, Income };
    QString words; // separated by spaces (half- or full-width); all required
    Kind kind = Kind::Both;
    // One class (of classKind, when given): empty for any class.
    QString clas;
    QString classKind;
    // The amount's size in yen, from and to, either may be missing.
    std::optional<qint64> amountFrom, amountTo;
    // Calendar dates; an invalid date leaves that end open.
    QDate dateFrom, dateTo;
};

struct SearchHit {
    QDate date;   // the calendar date the entry's day stands for
    QString key;  // yyyymm of its month
    int row = -1; // its position in that month's rows
    Entry entry;

    bool operator==(const SearchHit &o) const
    {
        return date == o.date && key == o.key && row == o.row && entry == o.entry;
    }
};

struct SearchResult {
    QVector<SearchHit> hits; // by date, the newest last
    qint64 total = 0;
    QStringList problems; // damaged month files: name and what was wrong
};

// The text as the words are compared: Unicode's NFKC_Casefold (full-width
// letters and digits and half-width katakana to their usual forms, then
// full case folding: ＡＢＣ, ABC and abc alike, ß as ss).
QString SearchFold(const QString &text);

// The words of a query, folded, without empty ones.
QStringList SearchWords(const QString &words);

// Whether one row matches (plan rows never do); words as SearchWords gives.
bool SearchMatches(const SearchQuery &q, const QStringList &words, const Entry &e, const QDate &date);

class MonthCache;

// Every matching entry of every month file and the open month; with a
// cache, months read before and unchanged are not read again.
SearchResult SearchMonths(const Ledger &L, const SearchQuery &q, MonthCache *cache = nullptr);

// yyyy/mm/dd, then the entry's line as the lists show it.
QString SearchHitLine(const SearchHit &h);
// 該当 n件　合計 amount
QString SearchTotalLine(const SearchResult &r);

// The copy: the hit lines and the total line as text, and as a table of
// date, kind, class, amount, remark with plain integer amounts.
ClipTable SearchTable(const SearchResult &r);

} // namespace pinora
