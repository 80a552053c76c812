// SPDX-License-Identifier: GPL-3.0-or-later
// The graph on a screen of twice the pixel density (QT_SCALE_FACTOR=2).
#include "tests/support/child.h"
#include "tests/support/scripted.h"
#include "ui/reports/frmGraph.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QtTest/QtTest>

using namespace pinora;

class TestHiDpi : public QObject {
    Q_OBJECT
private slots:
    void graphDrawnAtThePixelRatio()
    {
        TestBook b(1);
        b.L.CurrentDate = QDate(2024, 1, 15);
        b.L.EntryTable = {row(1, KindExpense(), QStringLiteral("食費"), -3000)};
        frmGraph w(b.L);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.devicePixelRatioF(), 2.0);

        // Shown: every logical pixel is two by two device pixels, and a
        // one-pixel line stays two device pixels thin.
        const QImage &screen = w.ScreenCanvas();
        QCOMPARE(screen.devicePixelRatio(), 2.0);
        QCOMPARE(screen.size(), w.Canvas().size() * 2);
        const QPixmap shown = testsupport::Child<QLabel>(&w, "picGraph")->pixmap();
        QCOMPARE(shown.devicePixelRatio(), 2.0);
        QCOMPARE(shown.size(), screen.size());
        const QColor red(255, 0, 0);
        for (int x : {200, 300}) {
            QVERIFY(w.Canvas().pixelColor(x, 261) == red);
            QCOMPARE(screen.pixelColor(2 * x, 2 * 261), red);
            QCOMPARE(screen.pixelColor(2 * x + 1, 2 * 261 + 1), red);
        }
        int frame = 0; // the frame line at x 70: two device pixels, no blur
        for (int x = 2 * 70 - 4; x <= 2 * 70 + 4; ++x) {
            const QColor c = screen.pixelColor(x, 300);
            QVERIFY(c == Qt::black || c == Qt::white);
            frame += c == Qt::black;
        }
        QCOMPARE(frame, 2);

        // The clipboard picture keeps the design's pixel size.
        QAction *copy = testsupport::Child<QAction>(&w, "mnuClipCopy");
        QVERIFY(copy);
        copy->trigger();
        const QImage clip = QGuiApplication::clipboard()->image();
        QCOMPARE(clip.size(), QSize(443, 331));
        QCOMPARE(clip.pixelColor(300, 261), red);
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHiDpi t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_hidpi.moc"
