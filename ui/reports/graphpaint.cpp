// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/reports/graphpaint.h"

#include "ui/uicommon.h"

#include <QPainter>
#include <QPalette>

namespace reports {

namespace {

// The canvas keeps its own colours whatever the desktop theme: a white
// surface (the window colour of the labels is that white, not the grey of
// the window around it), black text and frame, a light grey day grid.
QColor dayGridGrey()
{
    const QColor system = QPalette().color(QPalette::Button);
    return system.lightness() >= 192 ? system : QColor(240, 240, 240);
}

} // namespace

void PaintGraph(const QVector<pinora::GraphOp> &ops, QImage &target, const QSize &canvas)
{
    QPainter p(&target);
    PaintGraph(ops, p, canvas);
}

void PaintGraph(const QVector<pinora::GraphOp> &ops, QPainter &p, const QSize &canvas)
{
    const QColor buttonFace = dayGridGrey();
    const QColor labelBack = Qt::white;
    const QColor labelText = Qt::black;
    // Small digits read better without anti-aliasing.
    // Sized in the canvas's pixels, which a printed page scales.
    QFont labelFont = ui::MinchoFont(8.25);
    labelFont.setStyleStrategy(QFont::NoAntialias);
    const auto colour = [&](pinora::GraphColor c) {
        switch (c) {
        case pinora::GraphColor::Black: return QColor(Qt::black);
        case pinora::GraphColor::ButtonFace: return buttonFace;
        case pinora::GraphColor::Red: return QColor(255, 0, 0);
        case pinora::GraphColor::Blue: return QColor(0, 0, 255);
        }
        return QColor(Qt::black);
    };
    // On paper a dot's square ends would close the gaps between the dots.
    const bool paper = p.device() && p.device()->devType() != QInternal::Image;
    const auto pen = [&](const pinora::GraphOp &op) {
        QPen pen(colour(op.color));
        pen.setWidth(op.penWidth);
        if (op.dotted) {
            pen.setDashPattern({1.0, 1.0});
            if (paper)
                pen.setCapStyle(Qt::FlatCap);
        }
        return pen;
    };

    p.save();
    for (const pinora::GraphOp &op : ops) {
        switch (op.kind) {
        case pinora::GraphOp::Clear: p.fillRect(QRect(QPoint(0, 0), canvas), Qt::white); break;
        case pinora::GraphOp::Line:
            p.setPen(pen(op));
            p.drawLine(op.x1, op.y1, op.x2, op.y2);
            break;
        case pinora::GraphOp::Rect: {
            // Bars filled in their colour.
            p.setPen(pen(op));
            p.setBrush(colour(op.color));
            p.drawRect(QRect(QPoint(op.x1, op.y1), QPoint(op.x2, op.y2)).normalized());
            p.setBrush(Qt::NoBrush);
            break;
        }
        case pinora::GraphOp::Label: {
            const QRect box(op.x1, op.y1, op.w, op.h);
            p.save();
            p.setClipRect(box);
            p.fillRect(box, labelBack);
            p.setPen(labelText);
            p.setFont(labelFont);
            // IPAMincho's line has a row of space above its glyphs: one
            // pixel up, the glyphs fit the 10-pixel boxes.
            p.drawText(QRect(op.x1, op.y1 - 1, 1000, 100), Qt::AlignLeft | Qt::AlignTop, op.text);
            p.restore();
            break;
        }
        }
    }
    p.restore();
}

} // namespace reports
