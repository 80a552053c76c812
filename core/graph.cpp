// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graph.h"

#include "core/period.h"

#include <QSet>

#include <array>
#include <limits>

namespace pinora {

namespace {

// Turns the open month's entries into a list of drawing operations. GraphFrameOps lays down the
// background and the day grid; GraphPrintCompute sums the entries by day, fits a scale to the sums
// and adds the amount grid and the series. Both take their days from GraphDays and put day index i
// at x = 10 * i + 70, so that spacing has to change in both together. The frame must be drawn
// first, since it starts with a clear.
constexpr int kSlots = 32;
constexpr qint64 kLimit = 1000000000;

int toPixel(qint64 v)
{
    // Every y of the scale lies near 0..300; clamp anyway so that no value
    // can wrap when it becomes a coordinate.
    constexpr qint64 lo = -100000, hi = 100000;
    return static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
}

qint64 absolute(qint64 v)
{
    return v < 0 ? -v : v;
}

// max + ⌊max/10⌋ + ⌊|min|/10⌋ + 100, then min - (⌊max'/10⌋ + ⌊|min|/10⌋) - 100.
void widen(qint64 &max, qint64 &min)
{
    // The tenth of min is taken before either bound moves, while min is then lowered by a tenth of
    // the max already widened. With max 1000 and min 0, max becomes 1000 + 100 + 0 + 100 = 1200
    // and min becomes 0 - (120 + 0) - 100 = -220.
    const qint64 oldMinTenth = FloorDiv(absolute(min), 10);
    max = max + FloorDiv(max, 10) + oldMinTenth + 100;
    min = min - (FloorDiv(max, 10) + oldMinTenth) - 100;
}

bool outside(qint64 max, qint64 min)
{
    return max > kLimit || min < -kLimit;
}

} // namespace

GraphOp GraphOp::MakeLine(int x1, int y1, int x2, int y2, GraphColor c, int width, bool dotted)
{
    GraphOp op;
    op.kind = GraphOp::Line;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.color = c;
    op.penWidth = width;
    op.dotted = dotted;
    return op;
}

GraphOp GraphOp::MakeRect(int x1, int y1, int x2, int y2, GraphColor c, int width)
{
    GraphOp op = MakeLine(x1, y1, x2, y2, c, width, false);
    op.kind = GraphOp::Rect;
    return op;
}

GraphOp GraphOp::MakeLabel(const QString &text, int x, int y, int w, int h)
{
    GraphOp op;
    op.kind = GraphOp::Label;
    op.x1 = x;
    op.y1 = y;
    op.w = w;
    op.h = h;
    op.text = text;
    return op;
}

QString GraphCaption(const Ledger &L)
{
    return QStringLiteral("グラフ -") + OpenPeriod(L).text + QStringLiteral("分-");
}

QString GraphAmountLabel(qint64 yen)
{
    const QString padded = QString::number(yen).rightJustified(11, QLatin1Char(' '));
    return padded.right(10);
}

GraphPeriod GraphDays(const Ledger &L)
{
    GraphPeriod p;
    const int S = L.MonthStartDay;
    const QDate month = PeriodMonth(L.CurrentDate, S, -1);
    if (!month.isValid())
        return p;
    p.start = MakeDate(month.year(), month.month(), S);
    if (!p.start.isValid())
        return p;

    int n = -1;
    for (int i = 0; i <= 31; ++i) {
        // Index 0 is the start day itself, so it must not count as its return. From the 1st of a
        // 30-day month the walk stops at i = 30, giving n = 30.
        if (i > 1 && p.start.addDays(i).day() == S) {
            n = i;
            break;
        }
    }
    if (n < 0) {
        // The start day did not come again: the period ends on the day
        // before the next period's first day.  A period is as long as the
        // month it is named after, so this is at most 31 days.
        const QDate next = PeriodMonth(L.CurrentDate, S, +1);
        const qint64 len = p.start.daysTo(MakeDate(next.year(), next.month(), S));
        n = static_cast<int>(len < 1 ? 1 : (len > 31 ? 31 : len));
    }
    p.n = n;
    // Index n is included because the frame reads its day number for the label under the closing
    // line.
    for (int i = 0; i <= n; ++i)
        p.dayOf.append(p.start.addDays(i).day());
    return p;
}

bool GraphFilterPasses(const Entry &e, const QString &gIorE, const QString &gClas)
{
    if (gClas.isEmpty())
        return false;
    const QString all = QStringLiteral("全て");
    if (gIorE == all && gClas == all)
        return true;
    // Under 全て the second choice names a kind, so it is compared with IorE and not with the class.
    if (gIorE == all && gClas == e.IorE)
        return true;
    return gIorE == e.IorE && gClas == e.Clas;
}

QVector<GraphOp> GraphFrameOps(const Ledger &L)
{
    QVector<GraphOp> ops;
    ops.append(GraphOp()); // clear
    ops.append(GraphOp::MakeLabel(QStringLiteral("【金額】"), 0, 0, 40, 10));
    ops.append(GraphOp::MakeLabel(QStringLiteral("【日付】"), 400, 300, 40, 10));

    const GraphPeriod p = GraphDays(L);
    for (int i = 0; i <= p.n; ++i) {
        if (i == p.n) {
            // The closing line keeps the rule of a label at every tenth index: a period of 30 days
            // gets one here, one of 31 does not.
            if (p.n % 10 == 0)
                ops.append(GraphOp::MakeLabel(QString::number(p.dayOf.at(i)), 10 * i + 65, 300, 10, 10));
            ops.append(GraphOp::MakeLine(70, 10, 70, 300, GraphColor::Black, 1, false));
            ops.append(GraphOp::MakeLine(10 * i + 70, 10, 10 * i + 70, 300, GraphColor::Black, 1, false));
            break;
        }
        GraphColor c = GraphColor::ButtonFace;
        if (i % 10 == 0) {
            ops.append(GraphOp::MakeLabel(QString::number(p.dayOf.at(i)), 10 * i + 65, 300, 10, 10));
            c = GraphColor::Black;
        }
        ops.append(GraphOp::MakeLine(10 * i + 70, 10, 10 * i + 70, 300, c, 1, true));
    }
    return ops;
}

GraphResult GraphPrintCompute(const Ledger &L, int gNo, const QString &gIorE, const QString &gClas)
{
    GraphResult r;
    r.period = GraphDays(L);
    const int n = r.period.n;
    r.n = n;

    // First pass: the sum of each day number, in one walk of the table.
    std::array<qint64, 32> byDay{};
    for (const Entry &e : L.EntryTable) {
        if (e.Day >= 1 && e.Day <= 31 && GraphFilterPasses(e, gIorE, gClas))
            byDay[e.Day] += e.Money;
    }
    // A day number met twice in one period (start days 29 to 31) carries
    // its entries at its first index only, so nothing is counted twice.
    r.daySums = QVector<qint64>(kSlots, 0);
    QSet<int> seen;
    qint64 running = 0;
    for (int i = 0; i < n; ++i) {
        const int d = r.period.dayOf.at(i);
        if (!seen.contains(d)) {
            seen.insert(d);
            r.daySums[i] = byDay[d];
        }
        // The bounds start at zero, so zero always lies between them and the zero line has a place
        // on the scale.
        const qint64 v = r.daySums.at(i);
        if (v > r.dayMax)
            r.dayMax = v;
        else if (v < r.dayMin)
            r.dayMin = v;
        running += v;
        if (running > r.runMax)
            r.runMax = running;
        else if (running < r.runMin)
            r.runMin = running;
    }

    // The scale.
    qint64 dMax = r.dayMax, dMin = r.dayMin, tMax = r.runMax, tMin = r.runMin;
    widen(dMax, dMin);
    widen(tMax, tMin);
    r.divisor = 1;
    // One pair out of range divides both, so the running and the daily graph of the same entries
    // share a divisor.
    if (outside(dMax, dMin) || outside(tMax, tMin)) {
        r.divisor = 10;
        dMax = FloorDiv(dMax, 10);
        dMin = FloorDiv(dMin, 10);
        tMax = FloorDiv(tMax, 10);
        tMin = FloorDiv(tMin, 10);
    }
    const bool runningTotal = gNo <= 1;
    r.max = runningTotal ? tMax : dMax;
    r.min = runningTotal ? tMin : dMin;
    // Adding 1 keeps the step from being zero and the whole range under 300 pixels. For 1200 and
    // -220 the step is 1420 / 300 + 1 = 5, which puts the zero line at y = 240.
    r.step = FloorDiv(absolute(r.max - r.min), 300) + 1;
    r.z = absolute(FloorDiv(r.max, r.step));
    // The sums are never divided themselves, so the divisor comes back in here: unit is the yen
    // one pixel stands for. With unit 5, an amount of 1000 lies at y = 240 - 200 = 40.
    const qint64 unit = r.step * r.divisor;
    const auto y = [&](qint64 amount) { return toPixel(r.z - FloorDiv(amount, unit)); };
    const int z = toPixel(r.z);

    // The amount grid.
    r.ops.append(GraphOp::MakeLine(40, z, 400, z, GraphColor::Black, 1, false));
    // k counts pixels from the zero line, upwards when positive, so each label is k * unit yen.
    for (int k = -300; k <= 300; k += 50) {
        const qint64 gy = r.z - k;
        if (!(gy > 10 && gy < 300))
            continue;
        r.ops.append(GraphOp::MakeLine(60, int(gy), 390, int(gy), GraphColor::Black, 1, true));
        r.ops.append(GraphOp::MakeLabel(GraphAmountLabel(k * unit), 0, int(gy) - 5, 60, 10));
    }

    // Second pass: the series.  Slot n stays in range since n <= 31.
    QVector<qint64> slot = r.daySums;
    const bool asLine = gNo == 0 || gNo == 2;
    for (int i = 0; i < n; ++i) {
        // The next slot must hold its total before the line to it is drawn. Slot n has no sum of
        // its own, so the last segment runs level for a running total and ends at zero for daily
        // sums.
        if (runningTotal)
            slot[i + 1] += slot.at(i);
        if (asLine)
            r.ops.append(GraphOp::MakeLine(10 * i + 70, y(slot.at(i)), 10 * i + 80, y(slot.at(i + 1)), GraphColor::Red,
                                           2, false));
        else
            r.ops.append(GraphOp::MakeRect(10 * i + 73, y(slot.at(i)), 10 * i + 79, z, GraphColor::Blue, 2));
    }
    return r;
}

} // namespace pinora
