// SPDX-License-Identifier: GPL-3.0-or-later
// Carrying out a graph's drawing operations (core/graph.h) on a canvas,
// for the month graph and the year's graph alike.
#pragma once

#include "core/graph.h"

#include <QImage>
#include <QSize>
#include <QVector>

class QPainter;

namespace reports {

// Draws ops on target, whose pixel ratio may exceed 1 (sharp on a scaled
// screen); canvas is the drawing area in logical pixels, which Clear fills.
void PaintGraph(const QVector<pinora::GraphOp> &ops, QImage &target, const QSize &canvas);

// The same with a painter whose coordinates are the canvas's pixels (a
// printed page scales them): lines and bars stay lines and bars, labels
// stay text.
void PaintGraph(const QVector<pinora::GraphOp> &ops, QPainter &p, const QSize &canvas);

} // namespace reports
