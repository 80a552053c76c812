// SPDX-License-Identifier: GPL-3.0-or-later
// The graph of the open month, day by day: the sums, the scale and the list
// of drawing operations.  No drawing facility is needed here; the graph
// window only carries the operations out on its canvas.
#pragma once

#include "core/arith.h"
#include "core/ledger.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace pinora {

enum class GraphColor { Black, ButtonFace, Red, Blue };

struct GraphOp {
    enum Kind { Clear, Line, Rect, Label };
    Kind kind = Clear;
    // Line: from (x1, y1) to (x2, y2).  Rect: corners (x1, y1) and (x2, y2).
    // Label: text at (x1, y1), clipped to w x h on the window background.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int w = 0, h = 0;
    GraphColor color = GraphColor::Black;
    int penWidth = 1;
    bool dotted = false;
    QString text;

    // One operation of each kind, as the month's and the year's graphs draw them.
    static GraphOp MakeLine(int x1, int y1, int x2, int y2, GraphColor c, int width, bool dotted);
    static GraphOp MakeRect(int x1, int y1, int x2, int y2, GraphColor c, int width);
    static GraphOp MakeLabel(const QString &text, int x, int y, int w, int h);
};

// The days of the open period as the graph walks them.
struct GraphPeriod {
    QDate start;        // first day of the period
    int n = 0;          // end index: day indices 0 .. n-1 are the period
    QVector<int> dayOf; // day of the month of indices 0 .. n
};

// The walk stops before the first index whose day of the month is the start
// day again.  Where that day does not come within 32 dates (start days 29 to
// 31 before a short month) the period ends where the next one begins, so the
// walk never runs past index 31.
GraphPeriod GraphDays(const Ledger &L);

struct GraphResult {
    QVector<GraphOp> ops;
    GraphPeriod period;
    // Sum of each day index 0..31 for the filter (before running totals).
    QVector<qint64> daySums;
    // Bounds before widening: daily pair and running-total pair.
    qint64 dayMax = 0, dayMin = 0, runMax = 0, runMin = 0;
    // Widened (and divided) pair used for the scale.
    qint64 max = 0, min = 0;
    qint64 divisor = 1;
    qint64 step = 1;
    qint64 z = 0; // y of the zero line
    int n = 0;
};

// graph kind gNo: 0 running total as a line, 1 as bars, 2 daily sum as a
// line, 3 as bars; any other value follows the rule "running total when
// gNo <= 1, line when 0 or 2".
// gIorE: 全て, 支出 or 収入; gClas: 全て/支出/収入 under 全て, else a class
// name.  An empty gClas (no class to choose) matches nothing.
bool GraphFilterPasses(const Entry &e, const QString &gIorE, const QString &gClas);

// The frame: clear, axis titles, the day grid and the closing lines.
QVector<GraphOp> GraphFrameOps(const Ledger &L);

// The sums, the scale, the amount grid and the series, drawn over the frame.
GraphResult GraphPrintCompute(const Ledger &L, int gNo, const QString &gIorE, const QString &gClas);

// グラフ -yyyy年mm月分-
QString GraphCaption(const Ledger &L);

// Amount grid label: the number right-aligned in 10 characters.
QString GraphAmountLabel(qint64 yen);

} // namespace pinora
