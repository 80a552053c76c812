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
    return QString::number(e.Day).rightJustified(2, QLatin1Char(' ')) + QStringLiteral("日")
        + EntryLine(e.IorE, e.Clas, QString::number(e.Money), e.Remarks);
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
    for (int d = 1; d <= 31; ++d) {
        for (int i : byDay[d]) {
            out.lines.append(ListingLine(L.EntryTable.at(i)));
            out.rows.append(i);
        }
    }
    return out;
}

} // namespace pinora
