// SPDX-License-Identifier: GPL-3.0-or-later
// The year at a glance: every class of the twelve accounting months of a
// year (the month files yyyy01 to yyyy12), with the year's total and the
// average of the months that have a file, the expense, income and balance
// lines, and the carry-over rows apart.
#pragma once

#include "core/graph.h"
#include "core/htmltable.h"
#include "core/ledger.h"
#include "core/monthset.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

namespace pinora {

struct YearLine {
    QString kind;          // 支出 or 収入 for a class; empty for the totals lines
    QString label;         // the class, or 支出計, 収入計, 収支, 繰越金
    bool unlisted = false; // a class found in a month but not in the settings
    std::array<qint64, 12> months{};
    qint64 total = 0;
    qint64 average = 0; // over the months that have a file, rounded down
};

struct YearSummary {
    int year = 0;
    QString caption; // 年間集計 -yyyy年-
    std::array<bool, 12> present{};
    int monthsPresent = 0;
    // Expense classes in the settings' order, the unlisted ones after them
    // in the order they were met; then the income classes the same way.
    QVector<YearLine> classes;
    YearLine expense; // 支出計
    YearLine income;  // 収入計: the income classes, without the carry-over
    YearLine balance; // 収支: 収入計 plus 支出計
    YearLine carry;   // 繰越金: the carry-over rows, in no other line
    // One line per damaged month file: its name and what was wrong.
    QStringList problems;

    // Every line in the order shown: the classes, 支出計, 収入計, 収支, 繰越金.
    QVector<YearLine> Lines() const;
};

// 年間集計 -yyyy年-
QString YearCaption(int year);

// The year of the open month (the calendar year its name carries).
int OpenYear(const Ledger &L);

// Reads the twelve months (the open one from memory) and sums them; with a
// cache, a month whose file did not change since it was read is not read
// again.
YearSummary YearSummaryCompute(const Ledger &L, int year, MonthCache *cache = nullptr);

// The column headings: 区分, 分類, 1月 .. 12月, 合計, 平均.
QStringList YearHeadings();
// The text of line's cell in column c (amounts with thousands separators;
// empty for a month without a file).
QString YearCellText(const YearSummary &s, const YearLine &line, int column);

// The copy: tab-separated lines with CR LF (headings first) and the same
// cells as an HTML table whose amounts are plain integers.
ClipTable YearSummaryTable(const YearSummary &s);

// The year's graph on a canvas of width x height pixels (at least 300 x
// 200): per month the expenses (red) and the income (blue) as bars side by
// side, the averages of both as dotted lines in their colours, a grid of
// round amounts labelled with thousands separators.  Months without a file
// get no bars.
QVector<GraphOp> YearGraphOps(const YearSummary &s, int width = 443, int height = 331);

// The headless command: prints the year's table (the copy's text) in UTF-8
// to standard output, damaged files on standard error.  Exit status as the
// CSV export has (0, or 1 when a file could not be read whole or there are
// no settings).
int YearSummaryCommand(const QString &dataRoot, int year);

} // namespace pinora
