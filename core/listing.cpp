// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/listing.h"

#include "core/entryline.h"
#include "core/period.h"

#include <array>
#include <vector>

namespace pinora {

QString ListingCaption(const Ledger &L)
{
    return QStringLiteral("今月分収支一覧 -") + OpenPeriod(L).text + QStringLiteral("分-");
}

QString ListingLine(const Entry &e)
{
    return QString::number(e.Day).rightJustified(2, QLatin1Char(' ')) + QChar(0x65e5) // 日
           + EntryLine(e.IorE, e.Clas, QString::number(e.Money), e.Remarks);
}

QVector<int> MonthListRows(const Ledger &L)
{
    // One walk of the table notes each row's day (0 for none listed) and
    // counts the rows of each day; the second walk, over the small notes
    // only, puts each row at its place: days 1 to 31, table order within.
    std::array<int, 33> start{};
    const int n = L.EntryTable.size();
    std::vector<quint8> day(size_t(n), 0);
    const Entry *e = L.EntryTable.constData();
    for (int i = 0; i < n; ++i) {
        const int d = e[i].Day;
        if (d >= 1 && d <= 31) {
            day[size_t(i)] = quint8(d);
            ++start[d + 1];
        }
    }
    for (int d = 1; d <= 32; ++d)
        start[d] += start[d - 1];
    QVector<int> rows(start[32]);
    int *out = rows.data();
    for (int i = 0; i < n; ++i) {
        if (day[size_t(i)])
            out[start[day[size_t(i)]]++] = i;
    }
    return rows;
}

MonthListing MonthListCompute(const Ledger &L)
{
    MonthListing out;
    out.caption = ListingCaption(L);
    out.rows = MonthListRows(L);
    // Most lines are the 34 characters of the columns and a short remark.
    out.text.reserve(out.rows.size() * 44);
    out.ends.reserve(out.rows.size());
    for (int i : out.rows) {
        out.text += ListingLine(L.EntryTable.at(i));
        out.ends.append(out.text.size());
    }
    return out;
}

} // namespace pinora
