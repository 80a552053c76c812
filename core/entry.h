// SPDX-License-Identifier: GPL-3.0-or-later
// One row of a month: what the month file holds and the ledger keeps
// (ledger.h), apart so that the file formats below the ledger can name it.
#pragma once

#include <QString>
#include <QtGlobal>

namespace pinora {

// One row: a day entry (Day 1..31) or a plan row (Day 0).
struct Entry {
    qint32 Day = 0;
    QString IorE;
    QString Clas;
    qint32 Money = 0;
    QString Remarks;

    bool operator==(const Entry &o) const
    {
        return Day == o.Day && IorE == o.IorE && Clas == o.Clas && Money == o.Money && Remarks == o.Remarks;
    }
};

} // namespace pinora
