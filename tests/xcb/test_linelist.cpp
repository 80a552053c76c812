// SPDX-License-Identifier: GPL-3.0-or-later
// The line lists (LineListModel under Qt's list view) as a user and a
// screen reader meet them: keys, clicks, the wheel and the scroll bars move
// one current, selected row that stays in sight; the rows read as the line
// texts; the model's moves and removals keep the selection on its line;
// and a list of a million rows makes only the lines it shows.
#include "core/entryline.h"
#include "tests/support/listlines.h"
#include "ui/linelist.h"
#include "ui/uicommon.h"

#include <QAccessible>
#include <QListView>
#include <QScrollBar>
#include <QSet>
#include <QWheelEvent>
#include <QtTest/QtTest>

#include <functional>

namespace {

// Lines of the day list: amounts and remarks of every width, one line with
// no text, and (when asked) a last line far wider than the list.
QStringList dayLines(int n, bool wideLast = false)
{
    const QStringList remarks = {QString(), QStringLiteral("スーパー　まとめ買い"), QStringLiteral("ﾄﾞﾗｯｸﾞｽﾄｱ"),
                                 QStringLiteral("昼食"), QStringLiteral("水道代（２か月分）　駅前の店で")};
    QStringList out;
    for (int i = 0; i < n; ++i) {
        out.append(i == 7 ? QString()
                          : pinora::EntryLine(i % 9 ? QStringLiteral("支出") : QStringLiteral("収入"),
                                              i % 2 ? QStringLiteral("食費") : QStringLiteral("交通費"),
                                              QString::number(i % 9 ? -(i * 137 % 9000) : 250000), remarks.at(i % 5)));
    }
    if (wideLast && n > 0)
        out.last() += QStringLiteral("　とても長い備考がここに続きます").repeated(4);
    return out;
}

// A line list in an active window of its own, in the day list's font.
struct Shown {
    QWidget w;
    QListView *list = ui::NewLineList(&w);

    explicit Shown(const QStringList &lines)
    {
        list->setFont(ui::MinchoFont(9));
        list->setGeometry(0, 0, 300, 190);
        ui::LinesOf(list)->SetLines(lines);
        w.resize(300, 190);
        w.show();
        w.activateWindow();
        list->setFocus();
    }
    int rowHeight() const { return testsupport::RowRect(list, 0).height(); }
    int rowsInSight() const { return list->viewport()->height() / rowHeight(); }
    bool inSight(int r) const
    {
        const QRect row = testsupport::RowRect(list, r);
        return row.isValid() && row.top() >= 0 && row.bottom() < list->viewport()->height();
    }
};

// The rows in the selection model, which are kept apart from the current row: a list can have a
// current row and nothing selected.
QList<int> selectedRows(const QListView *list)
{
    QList<int> rows;
    for (const QModelIndex &i : list->selectionModel()->selectedIndexes())
        rows.append(i.row());
    return rows;
}

// A model that notes every row whose line it is asked for.
class NotingModel : public QAbstractListModel {
public:
    explicit NotingModel(int rows) : m_rows(rows) {}
    mutable QSet<int> asked;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        asked.insert(index.row());
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("行 %1").arg(index.row())) : QVariant();
    }

private:
    int m_rows;
};

} // namespace

class TestLineList : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this first and skips the other tests when it fails. Focus, activation and
    // drawing depend on the platform plugin, so a run on another one would not test the same
    // thing.
    void initTestCase() { QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "run on_xvfb.sh"); }

    // Each step leaves the row it names current, selected alone and in
    // sight (-1: none current, nothing selected).
    void keysClicksAndScrolling()
    {
        Shown s(dayLines(300));
        QVERIFY(QTest::qWaitForWindowActive(&s.w));
        QTRY_VERIFY(s.list->hasFocus());
        QListView *list = s.list;
        const int h = s.rowHeight();
        QVERIFY(h > 0);
        const int page = s.rowsInSight();
        QVERIFY(page > 3 && page < 300);
        const auto key = [list](Qt::Key k, int times = 1) {
            for (int i = 0; i < times; ++i)
                QTest::keyClick(list, k);
        };
        const auto step = [&](const char *name, int expected) {
            QCoreApplication::processEvents();
            const QByteArray what(name);
            QCOMPARE(testsupport::CurrentRow(list), expected);
            QCOMPARE(ui::SelectedRow(list), expected);
            QCOMPARE(selectedRows(list), expected < 0 ? QList<int>() : QList<int>{expected});
            if (expected >= 0)
                QVERIFY2(s.inSight(expected), what);
        };

        // The focus coming in makes the first row current, unselected.
        QCOMPARE(testsupport::CurrentRow(list), 0);
        QCOMPARE(ui::SelectedRow(list), -1);
        key(Qt::Key_Down);
        step("Down", 1);
        key(Qt::Key_Down, 3);
        step("Down x3", 4);
        key(Qt::Key_PageDown);
        const int afterPage = testsupport::CurrentRow(list);
        QVERIFY(afterPage >= 4 + page - 1 && afterPage <= 4 + page);
        step("PageDown", afterPage);
        key(Qt::Key_End);
        step("End", 299);
        QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
        key(Qt::Key_Down);
        step("Down at the end", 299);
        key(Qt::Key_PageUp);
        QVERIFY(testsupport::CurrentRow(list) <= 299 - page + 1);
        step("PageUp", testsupport::CurrentRow(list));
        key(Qt::Key_Home);
        step("Home", 0);
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        key(Qt::Key_Up);
        step("Up at the top", 0);
        key(Qt::Key_Right);
        key(Qt::Key_Left);
        step("Left and Right: one column", 0);

        // Scrolled by the bar, a click picks the row under the pointer.
        list->verticalScrollBar()->setValue(37);
        QCoreApplication::processEvents();
        const int clicked = list->indexAt(QPoint(30, 5 * h + h / 2)).row();
        QVERIFY(clicked > 37 && clicked < 37 + page);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 5 * h + h / 2));
        step("a click", clicked);
        // The wheel scrolls and leaves the current row.
        const int bar = list->verticalScrollBar()->value();
        QWheelEvent wheel(QPointF(40, 40), list->viewport()->mapToGlobal(QPointF(40, 40)), QPoint(), QPoint(0, -240),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list->viewport(), &wheel);
        QVERIFY(list->verticalScrollBar()->value() > bar);
        QCOMPARE(testsupport::CurrentRow(list), clicked);

        ui::SetCurrentRow(list, 150);
        step("current set far below", 150);
        ui::SetCurrentRow(list, 10);
        step("current set above", 10);
        ui::SetCurrentRow(list, -1);
        step("none current", -1);

        // Fewer lines than fit: no vertical bar; none at all: nothing there.
        ui::LinesOf(list)->SetLines(dayLines(5));
        step("fewer lines", -1);
        QCOMPARE(list->verticalScrollBar()->maximum(), 0);
        QCOMPARE(list->indexAt(QPoint(30, 5 * h + h / 2)).row(), -1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, list->viewport()->height() - 2));
        step("a click below the last line", -1);
        ui::LinesOf(list)->Clear();
        key(Qt::Key_Down);
        step("no lines", -1);
    }

    // Every row as wide as the last line: the list scrolls sideways as far
    // as that line reaches.
    void wideLineScrollsSideways()
    {
        Shown narrow(dayLines(300));
        Shown wide(dayLines(300, true));
        QVERIFY(QTest::qWaitForWindowExposed(&wide.w));
        QCoreApplication::processEvents();
        const QFontMetrics metrics(wide.list->font());
        const int more
            = metrics.horizontalAdvance(dayLines(300, true).last()) - metrics.horizontalAdvance(dayLines(300).last());
        QVERIFY(more > 300);
        const int reach = wide.list->horizontalScrollBar()->maximum() - narrow.list->horizontalScrollBar()->maximum();
        QVERIFY2(qAbs(reach - more) <= 2, qPrintable(QStringLiteral("%1 %2").arg(reach).arg(more)));
        QVERIFY(wide.list->horizontalScrollBar()->isVisible());
        QCOMPARE(wide.rowHeight(), narrow.rowHeight());
    }

    // What a screen reader finds: a list of the line texts, the line under
    // the pointer, the current line where it is shown.
    void accessibleRows()
    {
        const QStringList lines = dayLines(300);
        Shown s(lines);
        QVERIFY(QTest::qWaitForWindowActive(&s.w));
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(s.list);
        QVERIFY(a && a->tableInterface());
        QCOMPARE(a->role(), QAccessible::List);
        QCOMPARE(a->tableInterface()->rowCount(), 300);
        for (int r : {0, 6, 7, 299})
            QCOMPARE(a->tableInterface()->cellAt(r, 0)->text(QAccessible::Name), lines.at(r));
        const int h = s.rowHeight();
        const QPoint spot = s.list->viewport()->mapToGlobal(QPoint(40, 2 * h + h / 2));
        const QAccessibleInterface *under = a->childAt(spot.x(), spot.y());
        QVERIFY(under);
        QCOMPARE(under->text(QAccessible::Name), lines.at(2));

        ui::SetCurrentRow(s.list, 150);
        QCoreApplication::processEvents();
        const QRect cell = a->tableInterface()->cellAt(150, 0)->rect();
        const QRect shown = testsupport::RowRect(s.list, 150);
        QCOMPARE(cell.topLeft(), s.list->viewport()->mapToGlobal(shown.topLeft()));
    }

    // Moving and removing lines (the day and plan lists' Ctrl+U, Ctrl+D and
    // Del) keep the selection on the line it was on.
    void movesAndRemovals()
    {
        Shown s({"a", "b", "c", "d"});
        ui::SetCurrentRow(s.list, 1);
        ui::LinesOf(s.list)->MoveLine(1, 3);
        QCOMPARE(testsupport::ListLines(s.list), (QStringList{"a", "c", "d", "b"}));
        QCOMPARE(ui::SelectedRow(s.list), 3);
        ui::LinesOf(s.list)->MoveLine(3, 0);
        QCOMPARE(testsupport::ListLines(s.list), (QStringList{"b", "a", "c", "d"}));
        QCOMPARE(ui::SelectedRow(s.list), 0);
        for (const auto &[from, to] : {std::pair{0, 4}, {-1, 0}, {2, 2}})
            ui::LinesOf(s.list)->MoveLine(from, to);
        QCOMPARE(testsupport::ListLines(s.list), (QStringList{"b", "a", "c", "d"}));

        ui::SetCurrentRow(s.list, 2);
        ui::LinesOf(s.list)->RemoveLine(0);
        QCOMPARE(testsupport::ListLines(s.list), (QStringList{"a", "c", "d"}));
        QCOMPARE(ui::SelectedRow(s.list), 1);
        QCOMPARE(ui::LinesOf(s.list)->Line(1), QStringLiteral("c"));
        ui::LinesOf(s.list)->RemoveLine(3);
        QCOMPARE(ui::LinesOf(s.list)->Count(), 3);
        QCOMPARE(ui::LinesOf(s.list)->Line(3), QString());
    }

    // Shown, scrolled to the end and back, a list of a million rows asks
    // for the lines it shows and no others.
    void makesTheLinesInSight()
    {
        QWidget w;
        QListView *list = ui::NewLineList(&w);
        NotingModel model(1000000);
        list->setModel(&model);
        list->setGeometry(0, 0, 300, 200);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        list->setFocus();
        QCoreApplication::processEvents();
        const int inSight = list->viewport()->height() / testsupport::RowRect(list, 0).height() + 1;
        QVERIFY2(model.asked.size() <= 2 * inSight, qPrintable(QString::number(model.asked.size())));

        model.asked.clear();
        QTest::keyClick(list, Qt::Key_End);
        QTest::keyClick(list, Qt::Key_PageUp);
        QTest::keyClick(list, Qt::Key_Down);
        QCoreApplication::processEvents();
        const int current = testsupport::CurrentRow(list);
        QVERIFY2(current > 1000000 - 2 * inSight && current < 1000000 - 1, qPrintable(QString::number(current)));
        const QRect row = testsupport::RowRect(list, current);
        QVERIFY(row.top() >= 0 && row.bottom() < list->viewport()->height());
        QVERIFY(list->indexAt(list->viewport()->rect().center()).row() > 1000000 - 2 * inSight);
        // The lines the list has shown, the last (the size of every row) and
        // the first: none in between.
        QVERIFY2(model.asked.size() <= 6 * inSight, qPrintable(QString::number(model.asked.size())));
        for (int r : std::as_const(model.asked))
            QVERIFY2(r < inSight || r >= 1000000 - 3 * inSight, qPrintable(QString::number(r)));
    }
};

QTEST_MAIN(TestLineList)
#include "test_linelist.moc"
