#include "listing.h"

#include "entryline.h"
#include "period.h"

#include <array>

namespace pinora {

QString ListingCaption(const Ledger &L)
{
    return QStringLiteral("今月分収支一覧 -") + MonthText(L.CurrentDate, L.MonthStartDay) + QStringLiteral("分-");
}

QString ListingLine(const Entry &e)
{
    QString line;
    line.reserve(48 + e.IorE.size() + e.Clas.size() + e.Remarks.size());
    if (e.Day >= 0 && e.Day <= 99) {
        line += QLatin1Char(e.Day >= 10 ? char('0' + e.Day / 10) : ' ');
        line += QLatin1Char(char('0' + e.Day % 10));
    } else {
        line += QString::number(e.Day).rightJustified(2, QLatin1Char(' '));
    }
    line += QChar(0x65e5);   // 日
    AppendEntryLine(&line, e.IorE, e.Clas, e.Money, e.Remarks);
    return line;
}

MonthListing MonthListCompute(const Ledger &L)
{
    MonthListing out;
    out.caption = ListingCaption(L);

    // One walk of the table: the rows of each day, in table order.
    std::array<QVector<int>, 32> byDay;
    for (int i = 0; i < L.EntryTable.size(); ++i) {
        const int d = L.EntryTable.at(i).Day;
        if (d >= 1 && d <= 31)
            byDay[d].append(i);
    }
    qsizetype count = 0;
    for (const QVector<int> &day : byDay)
        count += day.size();
    out.lines.reserve(count);
    out.rows.reserve(count);
    for (int d = 1; d <= 31; ++d) {
        for (int i : byDay[d]) {
            out.lines.append(ListingLine(L.EntryTable.at(i)));
            out.rows.append(i);
        }
    }
    return out;
}

} // namespace pinora
