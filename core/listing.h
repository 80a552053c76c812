// The month listing: every day entry of the open month, led by its day.
#pragma once

#include "core/ledger.h"

#include <QStringList>
#include <QVector>

namespace pinora {

// 今月分収支一覧 -yyyy年mm月分-
QString ListingCaption(const Ledger &L);

// " 5日" or "25日" followed by the entry's EntryLine.
QString ListingLine(const Entry &e);

struct MonthListing {
    QString caption;
    QStringList lines;
    QVector<int> rows; // EntryTable position of each line
};

// Days 1 to 31 in that order whatever day the month starts on, the rows of
// one day in table order; plan rows are not listed.
MonthListing MonthListCompute(const Ledger &L);

// Only the rows of MonthListCompute, for a list that makes its lines itself.
QVector<int> MonthListRows(const Ledger &L);

} // namespace pinora
