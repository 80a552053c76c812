// SPDX-License-Identifier: GPL-3.0-or-later
// The input rows of the main and plan windows as they are used: a remark
// that begins another one, digits typed in front of an amount's minus
// sign, 項目の変更 after 項目の参照 or after a mere click, and the search
// over a data folder of thousands of different remarks.  Run under the
// address sanitizer in CI, where the use of freed memory shows at once.
#include "core/files/monthformat.h"
#include "tests/support/child.h"
#include "tests/support/listlines.h"
#include "tests/support/mainwindow.h"
#include "ui/plan/frmPlan.h"
#include "ui/reports/frmFind.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QtTest/QtTest>

#include <memory>

using namespace pinora;

namespace {

const QByteArray kSettings = "[Opt]\r\nRRead=False\r\nmStart=25\r\n[iClas]\r\nNum=2\r\n1=食費\r\n2=光熱費\r\n"
                             "[eClas]\r\nNum=1\r\n1=給与\r\n";

// The main window started on 10 February 2024 (start day 25), shown and
// active; with plan, its plan window too, which then is the window used.
struct Windows {
    TestBook b{25};
    std::unique_ptr<testsupport::MainWindow> main;
    QWidget *w = nullptr; // the window whose input row is used

    explicit Windows(bool plan = false, const QVector<Entry> &month = {})
    {
        b.writeFile("Pinora.ini", sjis(kSettings.constData()));
        if (!month.isEmpty())
            b.writeFile("data/202401.dat", MonthFileBytes(month));
        main = std::make_unique<testsupport::MainWindow>(b, QDate(2024, 2, 10));
        w = main->get();
        if (plan) {
            testsupport::Child<QAction>(w, "mnuViewPlan")->trigger();
            w = main->get()->findChild<frmPlan *>();
            QVERIFY(w);
        } else {
            w->show();
        }
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    template <class T> T *get(const char *name) { return testsupport::Child<T>(w, name); }
    QLineEdit *money() { return get<QLineEdit>("txtMoney"); }
    QLineEdit *remark() { return get<QLineEdit>("cmbRemarksEdit"); }
    QListView *list() { return get<QListView>("lstPrint"); }
    void choose(const char *box, const QString &text)
    {
        auto *c = get<QComboBox>(box);
        const int i = c->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // The list line of table index (the table's order is the lists' here).
    void select(int line) { testsupport::SetCurrentRow(list(), line); }
    void trigger(const char *action) { get<QAction>(action)->trigger(); }
};

// Types text key by key, also characters outside Latin-1.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        const int key = c.unicode() < 128 ? int(QTest::asciiToKey(char(c.unicode()))) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

void commitText(QWidget *w, const QString &text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestEntryRow : public QObject {
    Q_OBJECT
private slots:
    void remarkThatBeginsAnother_data();
    void remarkThatBeginsAnother();
    void digitsBeforeTheSign_data();
    void digitsBeforeTheSign();
    void changeOnlyWhatWasTakenIn_data();
    void changeOnlyWhatWasTakenIn();
    void searchOverThousandsOfRemarks();
    void carryOverCorrectedOnOpening();
};

void TestEntryRow::remarkThatBeginsAnother_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("typed") << "typed";
    QTest::newRow("pasted") << "pasted";
    QTest::newRow("input method") << "ime";
}

// 食費 100 「スーパー」 Enter, then 200 「スー」 Enter: the second remark
// picks the first in the list as it is typed, and its registration then
// refills the list around that current item.
void TestEntryRow::remarkThatBeginsAnother()
{
    QFETCH(QString, how);
    Windows f;
    auto *list = f.get<QListWidget>("cmbRemarksList");
    const auto enter = [&](const QString &amount, const QString &remark) {
        f.money()->setFocus();
        f.money()->selectAll();
        QTest::keyClicks(f.money(), amount);
        f.remark()->setFocus();
        if (how == QLatin1String("pasted")) {
            QGuiApplication::clipboard()->setText(remark);
            QTest::keyClick(f.remark(), Qt::Key_V, Qt::ControlModifier);
        } else if (how == QLatin1String("ime")) {
            commitText(f.remark(), remark);
        } else {
            typeText(f.remark(), remark);
        }
        QCOMPARE(f.remark()->text(), remark);
        QTest::keyClick(f.remark(), Qt::Key_Return);
    };
    enter("100", QStringLiteral("スーパー"));
    QCOMPARE(f.b.L.EntryTable.size(), 1);
    f.choose("cmbClas", QStringLiteral("食費"));
    f.remark()->setFocus();
    typeText(f.remark(), QStringLiteral("スー"));
    QCOMPARE(list->currentItem() ? list->currentItem()->text() : QString(), QStringLiteral("スーパー"));
    f.remark()->clear();
    enter("200", QStringLiteral("スー"));
    QCOMPARE(f.b.L.EntryTable.size(), 2);
    QCOMPARE(f.b.L.EntryTable.at(1).Money, -200);
    QCOMPARE(f.b.L.EntryTable.at(1).Remarks, QStringLiteral("スー"));
    QCOMPARE(f.b.L.ExpenseClasses.first().RemarkList, (QStringList{"スーパー", "スー"}));
    QCOMPARE(testsupport::ListLines(list), (QStringList{"スー", "スーパー"}));
}

void TestEntryRow::digitsBeforeTheSign_data()
{
    QTest::addColumn<bool>("plan");
    QTest::addColumn<QString>("where"); // how the cursor is placed after the reference
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    for (const bool plan : {false, true}) {
        const char *w = plan ? "plan: " : "main: ";
        QTest::addRow("%sHome, 1500", w) << plan << "Home"
                                         << "1500"
                                         << "-15001234";
        QTest::addRow("%sclick at the left end, 1500", w) << plan << "click"
                                                          << "1500"
                                                          << "-15001234";
        // (the plan window keeps a leading zero as typed, as it does without a sign)
        QTest::addRow("%sHome, 0", w) << plan << "Home"
                                      << "0" << (plan ? "-01234" : "-1234");
        QTest::addRow("%sHome, input method 15", w) << plan << "Home ime"
                                                    << "15"
                                                    << "-151234";
        QTest::addRow("%sHome, pasted 15", w) << plan << "Home paste"
                                              << "15"
                                              << "-151234";
        QTest::addRow("%safter the sign, 9", w) << plan << "Home Right"
                                                << "9"
                                                << "-91234";
        QTest::addRow("%sat the end, 5", w) << plan << "End"
                                            << "5"
                                            << "-12345";
        QTest::addRow("%sall selected, 1500", w) << plan << ""
                                                 << "1500"
                                                 << "1500";
    }
    QTest::newRow("main: Home, beyond nine digits") << false << "Home"
                                                    << "987654"
                                                    << "-987651234";
}

// After 項目の参照 the amount box holds -1234, selected.
void TestEntryRow::digitsBeforeTheSign()
{
    QFETCH(bool, plan);
    QFETCH(QString, where);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    const int day = plan ? 0 : 10;
    Windows f(plan, {row(day, KindExpense(), QStringLiteral("食費"), -1234, QStringLiteral("昼食"))});
    f.select(0);
    f.trigger("mnuEditEdit");
    auto *m = f.money();
    QCOMPARE(m->text(), QStringLiteral("-1234"));
    QVERIFY(m->hasFocus());
    QTRY_COMPARE(m->selectedText(), QStringLiteral("-1234"));
    const QStringList steps = where.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &step : steps) {
        if (step == QLatin1String("Home"))
            QTest::keyClick(m, Qt::Key_Home);
        else if (step == QLatin1String("End"))
            QTest::keyClick(m, Qt::Key_End);
        else if (step == QLatin1String("Right"))
            QTest::keyClick(m, Qt::Key_Right);
        else if (step == QLatin1String("click"))
            QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, QPoint(2, m->height() / 2));
    }
    if (!steps.contains(QLatin1String("Right")) && !steps.contains(QLatin1String("End")) && !steps.isEmpty())
        QCOMPARE(m->cursorPosition(), 0);
    if (steps.contains(QLatin1String("ime"))) {
        commitText(m, typed);
    } else if (steps.contains(QLatin1String("paste"))) {
        QGuiApplication::clipboard()->setText(typed);
        QTest::keyClick(m, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(m, typed);
    }
    QCOMPARE(m->text(), shown);
    // The change stores what the box shows.
    f.trigger("mnuEditChange");
    QCOMPARE(f.b.L.EntryTable.first().Money, shown.toInt() < 0 ? shown.toInt() : -shown.toInt());
}

void TestEntryRow::changeOnlyWhatWasTakenIn_data()
{
    QTest::addColumn<bool>("plan");
    // The steps before Ctrl+E, on lines 0 (光熱費 -4,210 ガス代) and
    // 1 (食費 -4,300): ref N (項目の参照), click N (selected only), amount
    // (typed into the amount box), up (line selected moved up), undo.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("changedLine"); // -1: no row changes
    QTest::addColumn<int>("money");       // of the changed row
    QTest::addColumn<int>("shownLine");   // the input row shows this line after Ctrl+E (-1: reset)
    for (const bool plan : {false, true}) {
        const char *w = plan ? "plan: " : "main: ";
        QTest::addRow("%sclicked only", w) << plan << "click 0" << -1 << 0 << 0;
        QTest::addRow("%sreferenced", w) << plan << "ref 0, amount 5000" << 0 << -5000 << -1;
        QTest::addRow("%sreferenced, another clicked", w) << plan << "ref 0, amount 5000, click 1" << -1 << 0 << 1;
        QTest::addRow("%sreferenced, clicked again", w)
            << plan << "ref 0, click 1, click 0, amount 5000" << 0 << -5000 << -1;
        QTest::addRow("%sreferenced, then another moved into its place", w)
            << plan << "ref 0, amount 5000, click 1, up, click 0" << -1 << 0 << 0;
        QTest::addRow("%sreferenced, changed, Ctrl+E again", w)
            << plan << "ref 0, amount 5000, change, click 0, amount 6000" << -1 << 0 << 0;
    }
    QTest::newRow("main: referenced, then the row changed back by undo")
        << false << "ref 1, amount 9, change, ref 1, undo, click 1" << -1 << 0 << 1;
}

// 項目の変更 changes only the row 項目の参照 took into the input row, as it
// was taken in; on any other row it takes that row in, and changes nothing.
void TestEntryRow::changeOnlyWhatWasTakenIn()
{
    QFETCH(bool, plan);
    QFETCH(QString, steps);
    QFETCH(int, changedLine);
    QFETCH(int, money);
    QFETCH(int, shownLine);
    const int day = plan ? 0 : 10;
    const QVector<Entry> rows = {row(day, KindExpense(), QStringLiteral("光熱費"), -4210, QStringLiteral("ガス代")),
                                 row(day, KindExpense(), QStringLiteral("食費"), -4300, QString())};
    Windows f(plan, rows);
    // The input row holds something else at first.
    f.choose("cmbClas", QStringLiteral("食費"));
    f.money()->setText(QStringLiteral("4300"));
    for (const QString &step : steps.split(QStringLiteral(", "))) {
        const QStringList s = step.split(QLatin1Char(' '));
        if (s.first() == QLatin1String("ref")) {
            f.select(s.at(1).toInt());
            f.trigger("mnuEditEdit");
        } else if (s.first() == QLatin1String("click")) {
            f.select(s.at(1).toInt());
        } else if (s.first() == QLatin1String("amount")) {
            f.money()->setFocus();
            f.money()->selectAll();
            QTest::keyClicks(f.money(), s.at(1));
        } else if (s.first() == QLatin1String("up")) {
            f.trigger("mnuEditUp");
        } else if (s.first() == QLatin1String("change")) {
            f.trigger("mnuEditChange");
        } else if (s.first() == QLatin1String("undo")) {
            f.trigger("mnuEditUndo");
        }
    }
    const QVector<Entry> before = f.b.L.EntryTable;
    f.trigger("mnuEditChange");
    QVector<Entry> expected = before;
    if (changedLine >= 0)
        expected[changedLine].Money = money;
    QCOMPARE(f.b.L.EntryTable, expected);
    const Entry shown = shownLine >= 0 ? f.b.L.EntryTable.at(shownLine) : row(day, KindExpense(), "食費", 0, "");
    QCOMPARE(f.get<QComboBox>("cmbIorE")->currentText(), shown.IorE);
    QCOMPARE(f.get<QComboBox>("cmbClas")->currentText(), shown.Clas);
    QCOMPARE(f.money()->text(), QString::number(shown.Money));
    QCOMPARE(f.remark()->text(), shown.Remarks);
}

// Ten years of months, 3,000 different remarks in 400 classes (most no
// longer in the settings): searches in a row in the search window, each
// folding every remark and class it meets once.
void TestEntryRow::searchOverThousandsOfRemarks()
{
    TestBook b(25);
    b.writeFile("Pinora.ini", sjis(kSettings.constData()));
    int n = 0;
    for (int year = 2014; year < 2024; ++year) {
        for (int month = 1; month <= 12; ++month) {
            QVector<Entry> rows;
            for (int i = 0; i < 25; ++i, ++n)
                rows.append(row(1 + i % 28, KindExpense(), QStringLiteral("分類%1").arg(n % 400), -(n % 900 + 1),
                                QStringLiteral("ｽｰﾊﾟｰ%1号店").arg(n)));
            b.writeFile(QStringLiteral("data/%1%2.dat").arg(year).arg(month, 2, 10, QLatin1Char('0')),
                        MonthFileBytes(rows));
        }
    }
    QCOMPARE(n, 3000);
    testsupport::MainWindow main(b, QDate(2024, 2, 10));
    frmFind find(b.L);
    find.show();
    QApplication::setActiveWindow(&find);
    QVERIFY(QTest::qWaitForWindowActive(&find));
    auto *words = testsupport::Child<QLineEdit>(&find, "txtWords");
    const auto search = [&](const QString &text) {
        words->setFocus();
        words->setText(text);
        QTest::keyClick(words, Qt::Key_Return);
    };
    search(QStringLiteral("スーパー"));
    QCOMPARE(find.Result().hits.size(), 3000);
    search(QStringLiteral("２９９９号"));
    QCOMPARE(find.Result().hits.size(), 1);
    QCOMPARE(find.Result().hits.first().entry.Remarks, QStringLiteral("ｽｰﾊﾟｰ2999号店"));
    search(QStringLiteral("ｽｰﾊﾟｰ1"));
    QCOMPARE(find.Result().hits.size(), 1 + 10 + 100 + 1000);
}

// The correction of a carry-over row that no longer matches shows in the
// day list at once and is taken back by 元に戻す.
void TestEntryRow::carryOverCorrectedOnOpening()
{
    TestBook b(25);
    b.writeFile("Pinora.ini", sjis(kSettings.constData()));
    b.writeFile("data/202312.dat", MonthFileBytes({row(26, KindIncome(), QStringLiteral("給与"), 300000, QString()),
                                                   row(3, KindExpense(), QStringLiteral("食費"), -4210, QString())}));
    b.writeFile("data/202401.dat", MonthFileBytes({row(25, KindIncome(), QStringLiteral("繰越金"), 300000,
                                                       QStringLiteral("2023年12月繰越金"))}));
    b.prompt.answers = {Answer::Yes};
    testsupport::MainWindow main(b, QDate(2024, 1, 25));
    QVERIFY(b.prompt.texts().join(QLatin1Char('\n')).contains(QStringLiteral("先月分の残高：295,790円")));
    auto *list = testsupport::Child<QListView>(main.get(), "lstPrint");
    QCOMPARE(testsupport::ListLines(list).size(), 1);
    QVERIFY2(testsupport::ListLines(list).first().contains(QStringLiteral("295,790")),
             qPrintable(testsupport::ListLines(list).first()));
    QVERIFY(b.L.Modified);
    testsupport::Child<QAction>(main.get(), "mnuEditUndo")->trigger();
    QVERIFY(testsupport::ListLines(list).first().contains(QStringLiteral("300,000")));
    QVERIFY(!b.L.Modified);
}

QTEST_MAIN(TestEntryRow)
#include "test_entryrow.moc"
