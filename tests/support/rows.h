// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of the ledger for the tests: any row, and the row most tests need.
#pragma once

#include "core/ledger.h"

#include <QString>

// One row of the ledger.
inline pinora::Entry row(int day, const QString &kind, const QString &clas, qint32 money,
                         const QString &remarks = QString())
{
    return pinora::Entry{day, kind, clas, money, remarks};
}

// An expense of 食費, the expense class every TestBook has.
inline pinora::Entry spend(int day, qint32 money, const QString &remarks = QString())
{
    return row(day, pinora::KindExpense(), QStringLiteral("食費"), money, remarks);
}
