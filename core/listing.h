// SPDX-License-Identifier: GPL-3.0-or-later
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
    QVector<int> rows; // EntryTable position of each line
    // The lines one after another in one text (a large month's lines are
    // not as many strings of their own); line k ends at ends[k].
    QString text;
    QVector<qsizetype> ends;

    qsizetype size() const { return ends.size(); }
    QStringView line(qsizetype k) const
    {
        const qsizetype from = k == 0 ? 0 : ends.at(k - 1);
        return QStringView(text).mid(from, ends.at(k) - from);
    }
};

// Days 1 to 31 in that order whatever day the month starts on, the rows of
// one day in table order; plan rows are not listed.
MonthListing MonthListCompute(const Ledger &L);

// Only the rows of MonthListCompute, for a list that makes its lines itself.
QVector<int> MonthListRows(const Ledger &L);

} // namespace pinora
