// SPDX-License-Identifier: GPL-3.0-or-later
// Enter in an open drop-down list, typed on a real X display (through the X
// server's test extension, as a keyboard would): it chooses the item and
// nothing else; a second Enter, with the list closed, presses the window's
// default button.
#include "tests/support/activate.h"
#include "tests/support/scripted.h"
#include "tests/support/xkeys.h"
#include "ui/import/frmImport.h"
#include "ui/main/frmDate.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmStart.h"
#include "ui/plan/frmPlan.h"
#include "ui/settings/frmClas.h"
#include "ui/settings/frmRemarks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardPaths>
#include <QtTest/QtTest>

#include <functional>

using namespace pinora;

namespace {

using testsupport::XKey;

// Searches the whole child tree by object name and gives null when there is no combo box of that
// name. enterInOpenList dereferences the result at once, so the name must match.
QComboBox *box(QWidget *w, const char *name)
{
    return w->findChild<QComboBox *>(QLatin1String(name));
}

// Alt+Down opens the list of box, Down moves to the next item, Enter takes
// it: the item is chosen and done() stays false.  Then Enter once more
// makes done() true.
void enterInOpenList(QComboBox *box, const std::function<bool()> &done)
{
    const QByteArray what = box->window()->objectName().toLatin1() + ' ' + box->objectName().toLatin1();
    QVERIFY(testsupport::Activate(box->window()));
    box->setFocus();
    QTRY_VERIFY2(box->hasFocus(), what);
    // The list must have an item after the current one, because the checks below expect the index
    // to grow by exactly one.
    const int before = box->currentIndex();
    QVERIFY(XKey(QStringLiteral("alt+Down")));
    QTRY_VERIFY2(box->view()->isVisible(), what);
    QVERIFY(XKey(QStringLiteral("Down")));
    QTRY_COMPARE(box->view()->currentIndex().row(), before + 1);
    QVERIFY(XKey(QStringLiteral("Return")));
    QTRY_VERIFY2(!box->view()->isVisible(), what);
    // The check that follows is a negative one: without the pause it could pass before a late
    // effect of the same Enter arrived.
    QTest::qWait(150); // time for anything the same key would set off
    QVERIFY2(!done(), what);
    QCOMPARE(box->currentIndex(), before + 1);
    QVERIFY(box->window()->isVisible());

    // The second Enter goes to whichever widget has the focus, so the box must have it back after
    // its list closes.
    QTRY_VERIFY2(box->hasFocus(), what);
    QVERIFY(XKey(QStringLiteral("Return")));
    QTRY_VERIFY2(done(), what);
}

} // namespace

class TestXcbCombo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PINORA_REQUIRE_XDOTOOL(); }

    // QtTest pairs this with mainWindow by name and runs that slot once per row. Each row moves
    // one list by one item: from day 10, "day" expects 11 and the other two stay at 10. Moving the
    // kind to income also changes the expected class to 給与.
    void mainWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("clas");
        QTest::addColumn<int>("day");
        QTest::newRow("day") << "cmbDay" << KindExpense() << "食費" << 11;
        QTest::newRow("kind") << "cmbIorE" << KindIncome() << "給与" << 10;
        QTest::newRow("class") << "cmbClas" << KindExpense() << "日用品" << 10;
    }
    void mainWindow()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, clas);
        QFETCH(int, day);
        TestBook b(25);
        b.L.view = nullptr;
        frmMain w(b.L);
        b.L.view = &w;
        w.Start(QString(), QDate(2024, 2, 10));
        // These classes replace the list after Start, so the input row is reset before its boxes
        // are used. The "class" row needs the second one to move down to.
        b.L.ExpenseClasses = {{QStringLiteral("食費"), {}}, {QStringLiteral("日用品"), {}}};
        w.ResetInputRow();
        w.findChild<QLineEdit *>(QStringLiteral("txtMoney"))->setText(QStringLiteral("111"));
        enterInOpenList(box(&w, name.toLatin1()), [&b] { return !b.L.EntryTable.isEmpty(); });
        // A failed check inside enterInOpenList returns from that function only, so the size is
        // compared before first() is read.
        QCOMPARE(b.L.EntryTable.size(), 1);
        const Entry &e = b.L.EntryTable.first();
        QCOMPARE(e.Day, day);
        QCOMPARE(e.IorE, kind);
        QCOMPARE(e.Clas, clas);
        // Compared without the sign, as the rows cover both expense and income.
        QCOMPARE(qAbs(e.Money), 111);
    }

    void planWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("kind") << "cmbIorE";
        QTest::newRow("class") << "cmbClas";
    }
    void planWindow()
    {
        QFETCH(QString, name);
        TestBook b(1);
        b.L.CurrentDate = QDate(2024, 2, 10);
        b.L.ExpenseClasses = {{QStringLiteral("食費"), {}}, {QStringLiteral("日用品"), {}}};
        frmPlan w(b.L);
        w.findChild<QLineEdit *>(QStringLiteral("txtMoney"))->setText(QStringLiteral("500"));
        enterInOpenList(box(&w, name.toLatin1()), [&b] { return !b.L.EntryTable.isEmpty(); });
        QCOMPARE(b.L.EntryTable.size(), 1);
        // The entry carries day 0 although CurrentDate is the 10th.
        QCOMPARE(b.L.EntryTable.first().Day, 0);
    }

    // Each block has its own window and its own sign that the default button was pressed: the
    // window hides, a list grows or a message is shown.
    void dialogs()
    {
        {
            TestBook b(1);
            b.L.CurrentDate = QDate(2024, 2, 10);
            frmDate d(b.L);
            b.prompt.answers = {Answer::Ok, Answer::No};
            // One step down from February, the month of CurrentDate, gives 3.
            enterInOpenList(box(&d, "cmbMonth"), [&d] { return !d.isVisible(); });
            QCOMPARE(b.L.CurrentDate.month(), 3);
        }
        {
            frmStart s;
            enterInOpenList(box(&s, "cmbDay"), [&s] { return !s.isVisible(); });
            QCOMPARE(s.StartDay(), 2);
        }
        {
            TestBook b(1);
            frmClas d(b.L);
            d.findChild<QLineEdit *>(QStringLiteral("txtInput"))->setText(QStringLiteral("賞与"));
            // The step down moves the kind to income, so the new name must land there and leave
            // the expense list at one class.
            enterInOpenList(box(&d, "cmbIorE"), [&b] { return b.L.IncomeClasses.size() == 2; });
            QCOMPARE(b.L.ExpenseClasses.size(), 1);
        }
        {
            TestBook b(1);
            b.L.ExpenseClasses = {{QStringLiteral("食費"), {}}, {QStringLiteral("日用品"), {}}};
            frmRemarks d(b.L);
            d.findChild<QLineEdit *>(QStringLiteral("txtInput"))->setText(QStringLiteral("洗剤"));
            // The remark belongs to the class at index 1, the one chosen with Down, and index 0
            // stays empty.
            enterInOpenList(box(&d, "cmbClas"), [&b] { return b.L.ExpenseClasses.at(1).RemarkList.size() == 1; });
            QVERIFY(b.L.ExpenseClasses.at(0).RemarkList.isEmpty());
        }
        {
            // The import window's column choice, shown for a header it does
            // not know; 取り込み with nothing checked says so.
            TestBook b(1);
            b.L.CurrentDate = QDate(2024, 2, 10);
            b.writeFile(QStringLiteral("s.csv"), sjis("月日,店,支出,収入\r\n2024/02/01,いなげや,500,\r\n"));
            frmImport d(b.L, b.dir.filePath(QStringLiteral("s.csv")));
            // A message already shown when the list closes would fail the helper's first check, so
            // this one has to come from the second Enter.
            enterInOpenList(box(&d, "cmbDateCol"), [&b] { return b.prompt.shown.size() == 1; });
            QVERIFY(b.prompt.shown.at(0).text.startsWith(QStringLiteral("取り込む行がありません。")));
            QVERIFY(b.L.EntryTable.isEmpty());
        }
    }
};

QTEST_MAIN(TestXcbCombo)
#include "test_xcb_combo.moc"
