// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/programicon.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace ui {

namespace {

// Drawn on a 32 x 32 grid, scaled to the target.
void drawIcon(QPainter &p, int size)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Pen widths are scaled along with the shapes: at size 16 the factor is 0.5 and the page's
    // outline of 1.5 becomes 0.75 pixels wide.
    p.scale(size / 32.0, size / 32.0);
    // The page of the account book.
    p.setPen(QPen(QColor(40, 70, 140), 1.5));
    p.setBrush(QColor(255, 252, 230));
    p.drawRoundedRect(QRectF(3.5, 2.5, 22, 27), 2, 2);
    p.setPen(QPen(QColor(150, 170, 210), 1));
    for (int y = 9; y <= 25; y += 4)
        p.drawLine(QPointF(7, y + 0.5), QPointF(22, y + 0.5));
    p.setPen(QPen(QColor(200, 60, 60), 1));
    p.drawLine(QPointF(10.5, 5), QPointF(10.5, 27));
    // A yen coin on it.
    p.setPen(QPen(QColor(150, 100, 0), 1.2));
    p.setBrush(QColor(250, 200, 40));
    p.drawEllipse(QRectF(16.5, 16.5, 14, 14));
    p.setPen(QPen(QColor(120, 70, 0), 1.4));
    // The middle of the coin, whose circle begins at 16.5 and is 14 across; the strokes of the yen
    // sign are placed from here.
    const QPointF c(23.5, 23.5);
    p.drawLine(c + QPointF(-3.5, -4), c + QPointF(0, 0.5));
    p.drawLine(c + QPointF(3.5, -4), c + QPointF(0, 0.5));
    p.drawLine(c + QPointF(0, 0.5), c + QPointF(0, 4.5));
    p.drawLine(c + QPointF(-3, 0.8), c + QPointF(3, 0.8));
    p.drawLine(c + QPointF(-3, 2.8), c + QPointF(3, 2.8));
    p.restore();
}

class ProgramIconEngine : public QIconEngine {
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        // The icon stays square and is centred in what it is given: in a 40 x 24 rectangle it is
        // 24 wide and begins 8 from the left.
        const int side = qMin(rect.width(), rect.height());
        painter->save();
        painter->translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
        drawIcon(*painter, side);
        painter->restore();
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // Every new window hands all its sizes to the window system: each
        // is drawn once, not once per window.
        const int side = qMin(size.width(), size.height());
        // Keyed by the side alone, since mode and state do not change the picture; a disabled icon
        // looks like a normal one.
        static QHash<int, QPixmap> drawn;
        auto it = drawn.find(side);
        if (it == drawn.end())
            it = drawn.insert(side, QPixmap::fromImage(ProgramIconImage(side)));
        return it.value();
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        return QSize(side, side);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }
    // The engine has no members, so a new one is as good as a copy.
    QIconEngine *clone() const override { return new ProgramIconEngine; }
    QString key() const override { return QStringLiteral("pinora-program-icon"); }
};

} // namespace

QImage ProgramIconImage(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is drawn on it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    drawIcon(p, size);
    // The painter must let go of the image before it is returned.
    p.end();
    return img;
}

QIcon ProgramIcon()
{
    // The QIcon takes ownership of the engine and deletes it.
    return QIcon(new ProgramIconEngine);
}

} // namespace ui
