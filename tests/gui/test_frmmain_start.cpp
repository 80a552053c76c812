// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's start: when the date is read, what a missing data folder
// asks, and the day box of a period that begins after the day it is named by.
#include "core/monthfile.h"
#include "core/switching.h"
#include "tests/support/child.h"
#include "tests/support/listlines.h"
#include "tests/support/mainwindow.h"
#include "tests/support/scripted.h"
#include "ui/main/frmDate.h"
#include "ui/main/frmMain.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QtTest>

using namespace pinora;

namespace {

// A first-run dialog that is left open past midnight: the clock moves on
// while it is shown.
struct MidnightPrompter : ScriptedPrompter {
    QDate now;
    QDate after;
    int ChooseStartDay() override
    {
        now = after;
        return ScriptedPrompter::ChooseStartDay();
    }
};

} // namespace

class TestFrmMainStart : public QObject {
    Q_OBJECT
private slots:
    void todayIsReadAfterTheDialog_data();
    void todayIsReadAfterTheDialog();
    void dayBoxOnFirstOfMarch();
    void monthPickerNearYearOne();
    void relativePathOnTheCommandLine();
};

void TestFrmMainStart::todayIsReadAfterTheDialog_data()
{
    QTest::addColumn<QByteArray>("ini"); // empty: no settings file
    QTest::addColumn<QString>("path");   // under the program folder, or empty
    QTest::addColumn<int>("startDay");   // chosen in the dialog
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QDate>("current");
    QTest::newRow("first start") << QByteArray() << QString() << 1 << "ピノラ-2024年02月分-" << QDate(2024, 2, 1);
    QTest::newRow("data folder removed") << QByteArray("[Opt]\r\nmStart=20\r\n") << QString() << 1
                                         << "ピノラ-2024年02月分-" << QDate(2024, 2, 1);
    // The path's month is made with the start day chosen in the dialog.
    QTest::newRow("path after the dialog") << QByteArray("[Opt]\r\nmStart=1\r\n") << "/data/202312.dat" << 25
                                           << "ピノラ-2023年12月分-" << QDate(2023, 12, 25);
}

void TestFrmMainStart::todayIsReadAfterTheDialog()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, path);
    QFETCH(int, startDay);
    QFETCH(QString, caption);
    QFETCH(QDate, current);
    TestBook b(999, false);
    MidnightPrompter p;
    p.now = QDate(2024, 1, 31);
    p.after = QDate(2024, 2, 1);
    p.startDays = {startDay};
    b.L.prompt = &p;
    if (!ini.isEmpty())
        b.writeFile("Pinora.ini", ini);
    testsupport::MainWindow w(
        b, [&p] { return p.now; }, path.isEmpty() ? QString() : b.dir.path() + path);
    QCOMPARE(p.startDialogs, 1);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(b.L.CurrentDate, current);
    QVERIFY(QFileInfo(b.L.DataDir()).isDir());
    QVERIFY(!b.L.Modified);
}

void TestFrmMainStart::dayBoxOnFirstOfMarch()
{
    // Start day 31: the period named February 2024 runs from 2 to 30 March,
    // so 1 March is shown as its first day, 2 March.
    TestBook b(31);
    b.writeFile("Pinora.ini",
                sjis("[Opt]\r\nmStart=31\r\n[iClas]\r\nNum=1\r\n1=食費\r\n[eClas]\r\nNum=1\r\n1=給与\r\n"));
    testsupport::MainWindow w(b, QDate(2024, 3, 1));
    auto *day = testsupport::Child<QComboBox>(w.get(), "cmbDay");
    QCOMPARE(day->itemText(0), QStringLiteral("2"));
    QCOMPARE(day->currentText(), QStringLiteral("2"));
    QCOMPARE(b.L.CurrentDate, QDate(2024, 3, 2));
    QCOMPARE(w->windowTitle(), QStringLiteral("ピノラ-2024年02月分-"));
    auto *money = testsupport::Child<QLineEdit>(w.get(), "txtMoney");
    money->setText(QStringLiteral("300"));
    QTest::mouseClick(testsupport::Child<QPushButton>(w.get(), "comAdd"), Qt::LeftButton);
    QCOMPARE(b.L.EntryTable.size(), 1);
    QCOMPARE(b.L.EntryTable.at(0).Day, 2);
    QCOMPARE(testsupport::ListCount(testsupport::Child<QAbstractItemView>(w.get(), "lstPrint")), 1);
}

void TestFrmMainStart::monthPickerNearYearOne()
{
    TestBook b(1);
    b.writeFile("Pinora.ini",
                sjis("[Opt]\r\nmStart=1\r\n[iClas]\r\nNum=1\r\n1=食費\r\n[eClas]\r\nNum=1\r\n1=給与\r\n"));
    testsupport::MainWindow w(b, QDate(2, 2, 10));
    {
        frmDate d(b.L, w.get());
        auto *year = testsupport::Child<QComboBox>(&d, "cmbYear");
        QCOMPARE(testsupport::ListLines(year), (QStringList{"1", "2", "3"}));
        QCOMPARE(year->currentText(), QStringLiteral("2"));
        year->setCurrentIndex(0);
        testsupport::Child<QComboBox>(&d, "cmbMonth")->setCurrentIndex(0);
        QTest::mouseClick(testsupport::Child<QPushButton>(&d, "comOK"), Qt::LeftButton);
    }
    QCOMPARE(b.L.CurrentDate, QDate(1, 1, 1));
    QCOMPARE(w->windowTitle(), QStringLiteral("ピノラ-0001年01月分-"));
    testsupport::Child<QLineEdit>(w.get(), "txtMoney")->setText(QStringLiteral("300"));
    QTest::mouseClick(testsupport::Child<QPushButton>(w.get(), "comAdd"), Qt::LeftButton);
    QCOMPARE(b.L.EntryTable.size(), 1);
    QCOMPARE(b.L.EntryTable.at(0).Day, 1);
    // 先月分を表示 from the first month does nothing.
    testsupport::Child<QAction>(w.get(), "mnuFileBack")->trigger();
    QCOMPARE(b.L.CurrentDate, QDate(1, 1, 1));
    QVERIFY(b.L.Modified);
    testsupport::Child<QAction>(w.get(), "mnuFileSave")->trigger();
    QCOMPARE(QDir(b.L.DataDir()).entryList(QDir::Files), QStringList{"000101.dat"});
}

// As a shell passes it: relative to the working folder.  A path that names
// no month file is told, and today's month opens.
void TestFrmMainStart::relativePathOnTheCommandLine()
{
    for (const QString &arg : {QStringLiteral("data/202312.dat"), QStringLiteral("notes.txt")}) {
        TestBook b(1);
        b.writeFile("Pinora.ini", sjis("[Opt]\r\nmStart=1\r\n"));
        b.writeFile("data/202312.dat", MonthFileBytes({}));
        b.writeFile("data/202402.dat", MonthFileBytes({}));
        b.L.view = nullptr;
        frmMain w(b.L);
        b.L.view = &w;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(b.dir.path()));
        w.Start(arg, QDate(2024, 2, 10));
        QDir::setCurrent(before);
        b.L.view = nullptr;
        if (arg.startsWith(QLatin1String("data"))) {
            QCOMPARE(b.prompt.texts(), QStringList{QStringLiteral("2023年12月分ファイルを開きます。")});
            QCOMPARE(w.windowTitle(), QStringLiteral("ピノラ-2023年12月分-"));
        } else {
            QCOMPARE(b.prompt.texts(), QStringList{NotMonthFileMessage(b.L, b.dir.filePath(arg))});
            QCOMPARE(w.windowTitle(), QStringLiteral("ピノラ-2024年02月分-"));
        }
    }
}

QTEST_MAIN(TestFrmMainStart)
#include "test_frmmain_start.moc"
