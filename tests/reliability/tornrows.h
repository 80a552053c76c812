// SPDX-License-Identifier: GPL-3.0-or-later
// The two contents the saver writes in turn: large enough that a save
// takes a while (about 1 MB and 1.5 MB), different in every row.
#pragma once

#include "core/ledger.h"

#include <QDate>
#include <QVector>

namespace rely {

inline QVector<pinora::Entry> TornContent(int which)
{
    const int rows = which == 0 ? 20000 : 30000;
    QVector<pinora::Entry> out;
    out.reserve(rows);
    for (int i = 0; i < rows; ++i)
        out.append(pinora::Entry{
            1 + i % 31, i % 5 ? pinora::KindExpense() : pinora::KindIncome(),
            i % 5 ? QStringLiteral("食費") : QStringLiteral("給与"), (which ? -1 : 1) * (i + 1),
            QStringLiteral("%1版の備考%2").arg(which ? QStringLiteral("新") : QStringLiteral("旧")).arg(i)});
    return out;
}

// The month the saver writes: the period named January 2024, start day 1.
inline QDate TornDate()
{
    return QDate(2024, 1, 15);
}

} // namespace rely
