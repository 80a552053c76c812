// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search.h"

#include "core/entryline.h"
#include "core/monthset.h"

#include <QHash>

#include <unicode/unorm2.h>

#include <algorithm>

namespace pinora {

// Finds the entries that match a query across the months and writes them out as lines or a table.
// Query words and row texts go through the same folding, so plain substring tests are enough to
// compare them. SearchMonths narrows the months by key, tests the cheap fields of each row before
// its words, and collects hits and their sum, which the line and table functions then format.
// SearchMatches applies the same tests to a single row.
QString SearchFold(const QString &text)
{
    // ICU's NFKC_Casefold: NFKC and full case folding in one pass.
    UErrorCode status = U_ZERO_ERROR;
    static const UNormalizer2 *nfkcCf = unorm2_getNFKCCasefoldInstance(&status);
    if (!nfkcCf || text.isEmpty())
        return text.normalized(QString::NormalizationForm_KC).toCaseFolded();
    const auto *src = reinterpret_cast<const UChar *>(text.utf16());
    // Text that is already folded is returned as it is, without a second buffer.
    if (unorm2_isNormalized(nfkcCf, src, int32_t(text.size()), &status) && U_SUCCESS(status))
        return text;
    // ICU functions do nothing when handed a failed status, so it is cleared after the check
    // above.
    status = U_ZERO_ERROR;
    // Room for usual growth, not for the worst case: U+FDFA alone becomes 18 units where 11 are
    // reserved. Such an overflow sets a failure status, and Qt's folding below takes over.
    QString out(text.size() * 3 + 8, Qt::Uninitialized);
    const int32_t n = unorm2_normalize(nfkcCf, src, int32_t(text.size()), reinterpret_cast<UChar *>(out.data()),
                                       int32_t(out.size()), &status);
    if (U_FAILURE(status))
        return text.normalized(QString::NormalizationForm_KC).toCaseFolded();
    out.truncate(n);
    return out;
}

// Blank input gives an empty list, which wordsIn accepts for every row.
QStringList SearchWords(const QString &words)
{
    // NFKC makes the full-width space an ordinary one.
    return SearchFold(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

namespace {

bool kindMatches(const SearchQuery &q, const Entry &e)
{
    switch (q.kind) {
    case SearchQuery::Kind::Both: return true;
    case SearchQuery::Kind::Expense: return e.IorE == KindExpense();
    case SearchQuery::Kind::Income: return e.IorE != KindExpense(); // any other kind counts as income
    }
    return true;
}

// Everything but the words.
bool fieldsMatch(const SearchQuery &q, const Entry &e, const QDate &date)
{
    if (e.Day <= 0 || !kindMatches(q, e))
        return false;
    // The kinds are compared as expense or not expense, so here too any other kind counts as
    // income.
    if (!q.clas.isEmpty()
        && (e.Clas != q.clas
            || (!q.classKind.isEmpty() && (e.IorE == KindExpense()) != (q.classKind == KindExpense()))))
        return false;
    // The sign is dropped: an amount of -500 lies within a range from 500 to 500, as both ends are
    // included.
    const qint64 size = qAbs(qint64(e.Money));
    if ((q.amountFrom && size < *q.amountFrom) || (q.amountTo && size > *q.amountTo))
        return false;
    if ((q.dateFrom.isValid() && date < q.dateFrom) || (q.dateTo.isValid() && date > q.dateTo))
        return false;
    return true;
}

bool wordsIn(const QStringList &words, const QString &remark, const QString &clas)
{
    // Each word may be found in either text, so one can match the class and another the remark.
    for (const QString &w : words)
        if (!remark.contains(w) && !clas.contains(w))
            return false;
    return true;
}

} // namespace

bool SearchMatches(const SearchQuery &q, const QStringList &words, const Entry &e, const QDate &date)
{
    return fieldsMatch(q, e, date) && wordsIn(words, SearchFold(e.Remarks), SearchFold(e.Clas));
}

SearchResult SearchMonths(const Ledger &L, const SearchQuery &q, MonthCache *cache)
{
    SearchResult r;
    const QStringList words = SearchWords(q.words);
    QStringList keys = MonthFileKeys(L);
    const QString open = OpenMonthKey(L);
    // The open month may have no file yet. Sorting by text is sorting by time, as keys are four
    // digits of year and two of month.
    if (!open.isEmpty() && !keys.contains(open)) {
        keys.append(open);
        std::sort(keys.begin(), keys.end());
    }
    // A month's days lie from its first day to two months later at most
    // (start days 29 to 31 before a short month): other months are not read.
    const auto keyOf = [](const QDate &d) {
        return QStringLiteral("%1%2").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0'));
    };
    // A search from 2024-01-15 starts with key 202311. An empty key leaves that end open.
    const QString firstKey = q.dateFrom.isValid() ? keyOf(q.dateFrom.addMonths(-2)) : QString();
    const QString lastKey = q.dateTo.isValid() ? keyOf(q.dateTo) : QString();

    // The same remark and class texts come back month after month: each
    // is folded once.  The folded text is handed out as a (shared) copy:
    // the next insertion may rehash the table under a reference.
    QHash<QString, QString> folded;
    const auto fold = [&folded](const QString &t) -> QString {
        auto it = folded.constFind(t);
        if (it == folded.constEnd())
            it = folded.insert(t, SearchFold(t));
        return it.value();
    };

    for (const QString &key : keys) {
        if ((!firstKey.isEmpty() && key < firstKey) || (!lastKey.isEmpty() && key > lastKey))
            continue;
        const MonthRows month = cache ? cache->Rows(L, key) : MonthRowsOf(L, key);
        if (!month.present)
            continue;
        // Only noted: the rows that could be read are still searched.
        if (month.damaged)
            r.problems.append(key + QStringLiteral(".dat: ") + month.problem);
        const std::array<QDate, 32> dates = MonthDayDates(key.left(4).toInt(), key.mid(4, 2).toInt(), L.MonthStartDay);
        for (int i = 0; i < month.rows.size(); ++i) {
            const Entry &e = month.rows.at(i);
            // Skips plan rows and keeps the index within the 32 dates.
            if (e.Day <= 0 || e.Day > 31)
                continue;
            const QDate &date = dates[size_t(e.Day)];
            if (!fieldsMatch(q, e, date))
                continue;
            // Tested last, so that only rows passing the other conditions are folded.
            if (!words.isEmpty() && !wordsIn(words, fold(e.Remarks), fold(e.Clas)))
                continue;
            r.hits.append(SearchHit{date, key, i, e});
            // Summed with its sign, unlike the amount range, which looks at the size.
            r.total += e.Money;
        }
    }
    // Stable, so hits of one date keep the order of their months and rows.
    std::stable_sort(r.hits.begin(), r.hits.end(),
                     [](const SearchHit &a, const SearchHit &b) { return a.date < b.date; });
    return r;
}

QString SearchHitLine(const SearchHit &h)
{
    return h.date.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(' ')
           + EntryLine(h.entry.IorE, h.entry.Clas, QString::number(h.entry.Money), h.entry.Remarks);
}

QString SearchTotalLine(const SearchResult &r)
{
    return QStringLiteral("該当 %1件　合計 ").arg(r.hits.size()) + FormatThousands(QString::number(r.total));
}

ClipTable SearchTable(const SearchResult &r)
{
    ClipTable t;
    for (const SearchHit &h : r.hits) {
        // AddRow gives the row's plain text; the five cells after it make up its table form.
        t.AddRow(SearchHitLine(h));
        t.AddText(h.date.toString(QStringLiteral("yyyy/MM/dd")));
        t.AddText(h.entry.IorE);
        t.AddText(h.entry.Clas);
        t.AddNumber(h.entry.Money);
        t.AddText(h.entry.Remarks);
    }
    t.AddRow(SearchTotalLine(r));
    t.AddText(QStringLiteral("合計"));
    // Empty cells keep the total row at five columns, with the sum under the amounts.
    t.AddText(QString());
    t.AddText(QStringLiteral("%1件").arg(r.hits.size()));
    t.AddNumber(r.total);
    t.AddText(QString());
    return t;
}

} // namespace pinora
