// SPDX-License-Identifier: GPL-3.0-or-later
// Made-up months for the benchmarks: a heavy household's entries as they
// are typed in (mostly expenses, a few incomes, remarks drawn from what
// people really write, a fifth of them empty), forty classes with fifty
// different remarks each (2,000 in all) and twenty plan rows.  A heavy
// household's month has kHouseholdRows rows; the same size and month always
// give the same rows.
#pragma once

#include "core/ledger.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace bench {

constexpr int kPlanRows = 20;
constexpr int kHouseholdRows = 620; // about twenty entries a day
constexpr int kRemarksPerClass = 50;
constexpr int kStartDay = 25;
// Per cent of the day entries on the last day of the period (the busiest).
constexpr int kLastDayShare = 9;

// The settings part: thirty expense and ten income classes.
void SetUpClasses(pinora::Ledger &L);

// rows entries in all, kPlanRows of them plan rows (Day 0) spread over the
// table, the rest day entries of the period starting on kStartDay, about
// the same number a day but for the last day, which has kLastDayShare per
// cent of them.  month (0, 1, ...) picks one of many such months.
QVector<pinora::Entry> MakeMonth(int rows, int month = 0);

// A ledger holding MakeMonth(rows) for the period of Today(), in program
// folder dir (no files are written here).
void FillLedger(pinora::Ledger &L, int rows, const QString &dir);

// The working date of every benchmark ledger: 10 May 2024, in the period
// 25 April - 24 May 2024 (month file data/202404.dat).
QDate Today();

} // namespace bench
