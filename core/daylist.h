// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's day list and its two totals lines.
#pragma once

#include "core/ledger.h"
#include "core/period.h"
#include "core/prompter.h"

namespace pinora {

// The lines, map, caption and totals for day d, computed in one walk.
// Without lines only the map tells the rows (for a view that makes the
// lines of the rows it shows).
DayView DayListCompute(const Ledger &L, int d, QVector<int> *map, bool withLines = true);

// Rebuilds DayListMap and shows the day d (caption, list, totals).
void DayListPrint(Ledger &L, int d);

// Fills the main window's day box with the labels of period, the open one,
// and selects the day of CurrentDate.  A CurrentDate of the period that its list lacks (start
// days 29 to 31) moves to the nearest day of the list, which is selected.
void DayBoxFill(Ledger &L, const Period &period);

// The main window caption: ピノラ-yyyy年mm月分-
QString MainCaption(const Ledger &L);

} // namespace pinora
