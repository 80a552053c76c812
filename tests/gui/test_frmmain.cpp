// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/appinfo.h"
#include "core/monthfile.h"
#include "core/rowedit.h"
#include "tests/support/scripted.h"
#include "ui/help/frmAbout.h"
#include "ui/main/frmDate.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmNums.h"
#include "ui/main/frmStart.h"
#include "ui/reports/frmFind.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>

#include "tests/support/child.h"
#include "tests/support/listlines.h"
#include "tests/support/mainwindow.h"
#include "ui/remarkbox.h"
#include "ui/uicommon.h"
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QtTest/QtTest>

using namespace pinora;

// The main window over a ledger in a temporary program folder.
struct MainFixture {
    // The window works on this book, so the book is declared first: members are destroyed in
    // reverse order, and the window goes before the ledger and the folder it uses.
    TestBook b{25};
    std::unique_ptr<testsupport::MainWindow> main;
    // Borrowed from main, which owns the window; it is set once the window has been built.
    frmMain *w = nullptr;

    // The default day, 10 February, comes before start day 25, so the month shown runs from 25
    // January to 24 February and is called 2024年01月分. Many expected titles and dates below follow
    // from that.
    explicit MainFixture(const QDate &today = QDate(2024, 2, 10), const QString &path = QString())
    {
        // The settings must be in the folder before the window is made, as it reads them at start.
        // The class numbers used by add() follow this order: 食費 is 0 and 交通費 is 1 for expenses, 給与
        // is 0 for income.
        b.writeFile("Pinora.ini", sjis("[Opt]\r\nRRead=False\r\nmStart=25\r\n[iClas]\r\nNum=2\r\n1=食費\r\n2=交通費\r\n"
                                       "[eClas]\r\nNum=1\r\n1=給与\r\n"));
        main = std::make_unique<testsupport::MainWindow>(b, today, path);
        w = main->get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    template <class T> T *get(const char *name) { return testsupport::Child<T>(w, name); }
    QAction *action(const char *name) { return get<QAction>(name); }
    QStringList rows() { return testsupport::ListLines(get<QListView>("lstPrint")); }
    // Fills the input row as a user would and presses the add button. Kind 0 is an expense and 1
    // an income; the amount is given without a sign, and the window makes an expense negative.
    // Whether an entry results is for the window to decide: an amount of 0 adds none.
    void add(int kind, int clas, const QString &amount, const QString &remark = QString())
    {
        auto *k = get<QComboBox>("cmbIorE");
        k->setCurrentIndex(kind);
        // Setting the index in code does not send activated(), so it is sent by hand, here and for
        // the class. The kind goes first because the list of classes depends on it.
        emit k->activated(kind);
        auto *c = get<QComboBox>("cmbClas");
        c->setCurrentIndex(clas);
        emit c->activated(clas);
        auto *m = get<QLineEdit>("txtMoney");
        m->setFocus();
        // The box already holds 0 or an older amount. Selecting it lets the typed digits replace
        // it, and typing instead of setText() sends them through the key handling of the box.
        m->selectAll();
        QTest::keyClicks(m, amount);
        auto *r = get<QLineEdit>("cmbRemarksEdit");
        r->setText(remark);
        QTest::mouseClick(get<QPushButton>("comAdd"), Qt::LeftButton);
    }
    // No signal is sent by hand here: the day box answers to the change of its index. Choosing the
    // day already shown is therefore no change and rebuilds nothing, which is why some tests go to
    // another day and back.
    void chooseDay(const QString &label)
    {
        auto *d = get<QComboBox>("cmbDay");
        d->setCurrentIndex(d->findText(label));
    }
};

// Each test builds its own ledger in its own temporary folder, so they can run alone and in any
// order. Qt Test calls them in the order declared here.
class TestFrmMain : public QObject {
    Q_OBJECT
private slots:
    void firstStart();
    void addEntriesAndTotals();
    void amountBox();
    void limitAndRefusedText();
    void dayChoice();
    void keypad();
    void editList();
    void saveSwitchAndClose();
    void monthPicker();
    void drops();
    void searchHitShownHere();
    void menuBar();
    void japaneseQtTexts();
    void emptyClassListAndHomePage();
    void remarkBoxBulkOrder();
    void dayListViewRows();
};

void TestFrmMain::firstStart()
{
    TestBook b(999, false);
    // The scripted prompt answers the start dialog with this day. It has to be set before the
    // window is built, because the dialog comes up during its start.
    b.prompt.startDays = {25};
    testsupport::MainWindow w(b, QDate(2024, 2, 10));
    QCOMPARE(b.prompt.startDialogs, 1);
    QVERIFY(b.readFile("Pinora.ini").contains("mStart=25"));
    QVERIFY(QFileInfo(b.L.DataDir()).isDir());
    QCOMPARE(b.prompt.texts(), QStringList{"2024年01月分のファイルが見つかりませんでした。新規作成します。"});
    // 10 February with the start day 25 just chosen belongs to January's month, so the choice was
    // already in force when the month was opened. The new month exists in memory alone: it is not
    // marked as modified and no file has been written.
    QCOMPARE(w->windowTitle(), QStringLiteral("ピノラ-2024年01月分-"));
    QVERIFY(!b.L.Modified);
    QVERIFY(QDir(b.L.DataDir()).entryList(QDir::Files).isEmpty());

    // The first-run dialog offers 1..31, starts on 1 and cannot be dismissed without OK.
    frmStart s;
    auto *days = testsupport::Child<QComboBox>(&s, "cmbDay");
    QCOMPARE(days->count(), 31);
    QCOMPARE(days->currentText(), QStringLiteral("1"));
    s.reject();
    QCOMPARE(s.result(), 0);
    // The days start at 1 and the index at 0, so index 24 is day 25.
    days->setCurrentIndex(24);
    QTest::mouseClick(testsupport::Child<QPushButton>(&s, "comOK"), Qt::LeftButton);
    QCOMPARE(s.StartDay(), 25);
}

void TestFrmMain::addEntriesAndTotals()
{
    MainFixture f;
    f.b.prompt.answers = {Answer::Ok};
    QCOMPARE(f.get<QComboBox>("cmbDay")->currentText(), QStringLiteral("10"));
    // The day box lists the days in the order of the period, so the start day 25 is first although
    // the tenth is shown.
    QCOMPARE(f.get<QComboBox>("cmbDay")->itemText(0), QStringLiteral("25"));
    f.add(1, 0, "250000", "給料");
    f.add(0, 1, "420", "バス");
    QCOMPARE(f.rows().size(), 2);
    QVERIFY(f.rows().at(0).startsWith(QStringLiteral("収入　 | 給与　　　　　 |      250,000 | 給料")));
    QVERIFY(f.rows().at(1).endsWith(QStringLiteral("|         -420 | バス")));
    // 250,000 income less 420 for the bus leaves 249,580 for the day.
    QVERIFY(f.get<QLineEdit>("txtDVotes")->text().contains(QStringLiteral("249,580")));
    QVERIFY(f.b.L.Modified);
    // The row is reset: 支出, first class, 0, empty remark, day unchanged, focus on the kind.
    QCOMPARE(f.get<QComboBox>("cmbIorE")->currentText(), KindExpense());
    QCOMPARE(f.get<QComboBox>("cmbClas")->currentText(), QStringLiteral("食費"));
    QCOMPARE(f.get<QLineEdit>("txtMoney")->text(), QStringLiteral("0"));
    QCOMPARE(f.get<QLineEdit>("cmbRemarksEdit")->text(), QString());
    QCOMPARE(f.get<QComboBox>("cmbDay")->currentText(), QStringLiteral("10"));
    QCOMPARE(QApplication::focusWidget(), f.get<QComboBox>("cmbIorE"));
    // The remark joined its class and shows when the class is chosen.
    f.add(0, 1, "0");
    auto *c = f.get<QComboBox>("cmbClas");
    c->setCurrentIndex(1);
    emit c->activated(1);
    auto *list = f.get<QListWidget>("cmbRemarksList");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("バス"));
    QCOMPARE(f.rows().size(), 2); // amount 0 added nothing
    // The month total turns red below 0.
    f.add(0, 0, "300000");
    const QColor red = f.get<QLineEdit>("txtMVotes")->palette().color(QPalette::Text);
    QCOMPARE(red, QColor(255, 0, 0));
}

void TestFrmMain::amountBox()
{
    MainFixture f;
    auto *m = f.get<QLineEdit>("txtMoney");
    m->setFocus();
    // While a text box has the focus, Delete must act on its text. The menu action that deletes an
    // entry is therefore switched off and comes back when the day list gets the focus.
    QVERIFY(!f.action("mnuEditDel")->isEnabled());
    m->selectAll();
    // Letters, the sign and the punctuation are dropped and the leading zero goes, so 0, 5 and 7
    // become 57. Of the ten digits typed next, seven fit, since the box holds nine.
    QTest::keyClicks(m, "0a-5.,x7");
    QCOMPARE(m->text(), QStringLiteral("57"));
    QTest::keyClicks(m, "1234567890");
    QCOMPARE(m->text().size(), 9);
    // The same tidying applies to text set by code: an empty box becomes 0 and leading zeros are
    // removed.
    m->setText(QString());
    QCOMPARE(m->text(), QStringLiteral("0"));
    m->setText(QStringLiteral("007"));
    QCOMPARE(m->text(), QStringLiteral("7"));
    f.get<QListView>("lstPrint")->setFocus();
    QVERIFY(f.action("mnuEditDel")->isEnabled());
    // The remark box opens its list while it has the focus.
    auto *r = f.get<QWidget>("cmbRemarks");
    f.get<QLineEdit>("cmbRemarksEdit")->setFocus();
    // The box itself grows from 23 to 156 pixels while its list is open. It shrinks again when the
    // focus leaves.
    QCOMPARE(r->height(), 156);
    QVERIFY(!f.action("mnuEditDel")->isEnabled());
    QVERIFY(f.get<QListWidget>("cmbRemarksList")->isVisible());
    f.get<QListView>("lstPrint")->setFocus();
    QCOMPARE(r->height(), 23);
    // Closed, only the edit field shows: no sliver of the list over the day list.
    QVERIFY(!f.get<QListWidget>("cmbRemarksList")->isVisible());
}

void TestFrmMain::limitAndRefusedText()
{
    MainFixture f;
    f.add(0, 0, "999999999");
    // The total would become -999,999,999 - 2 = -1,000,000,001, which is more than nine digits, so
    // the entry is refused with a stop message and the first one stays alone.
    f.add(0, 1, "2");
    QCOMPARE(f.rows().size(), 1);
    QCOMPARE(f.b.prompt.shown.last().icon, Icon::Stop);
    QCOMPARE(f.get<QLineEdit>("txtMoney")->text(), QStringLiteral("2")); // the row keeps its values
    // A double quote typed into the remark is refused with a message.
    auto *r = f.get<QLineEdit>("cmbRemarksEdit");
    r->setFocus();
    QTest::keyClicks(r, "ab");
    // Earlier steps have left messages in the list, so the count is compared with its value just
    // before the quote is typed. The month file encloses its texts in double quotes, so a remark
    // must not contain one.
    const int before = f.b.prompt.shown.size();
    QTest::keyClicks(r, "\"");
    QCOMPARE(r->text(), QStringLiteral("ab"));
    QCOMPARE(f.b.prompt.shown.size(), before + 1);
    QVERIFY(f.b.prompt.shown.last().text.contains(QStringLiteral("ダブルクォーテーション")));
}

void TestFrmMain::dayChoice()
{
    MainFixture f; // start day 25, today 10 February 2024
    // Days from the start day on belong to the first calendar month of the period, those before it
    // to the next: 28 gives 28 January and 3 gives 3 February. The month shown stays the same, as
    // the title below confirms.
    f.chooseDay("28");
    QCOMPARE(f.b.L.CurrentDate, QDate(2024, 1, 28));
    f.chooseDay("3");
    QCOMPARE(f.b.L.CurrentDate, QDate(2024, 2, 3));
    f.add(0, 0, "100");
    QCOMPARE(f.b.L.EntryTable.last().Day, 3);
    f.chooseDay("25");
    QVERIFY(f.rows().isEmpty());
    QCOMPARE(f.w->windowTitle(), QStringLiteral("ピノラ-2024年01月分-"));
    // A change of another day while the day shown is empty (its list was
    // emptied, not made anew): the day stays empty (UBSan once stopped
    // here, comparing the two empty row maps).
    RowChange c = RowAppendChange(f.b.L, spend(4, -50, "B"));
    QVERIFY(RowsChange(f.b.L, c));
    QVERIFY(f.rows().isEmpty());
    QCOMPARE(f.b.L.EntryTable.size(), 2);
}

void TestFrmMain::keypad()
{
    MainFixture f;
    QTest::mouseClick(f.get<QPushButton>("comNums"), Qt::LeftButton);
    // The keypad is a child of the main window and stays open beside it, so it is found by its
    // type and the test can go on using both.
    auto *nums = f.w->findChild<frmNums *>();
    QVERIFY(nums && nums->isVisible());
    QCOMPARE(nums->windowTitle(), QStringLiteral("数字入力"));
    QCOMPARE(nums->frameGeometry().left(), f.w->frameGeometry().left() + f.w->frameGeometry().width());
    auto *m = f.get<QLineEdit>("txtMoney");
    // The thirteen buttons share one object name and differ by their Index property. Sorting them
    // into an array lets the test press them by number: 0 to 9 are the digits, 10 to 12 the
    // special keys.
    QPushButton *byIndex[13] = {};
    for (QPushButton *b : nums->findChildren<QPushButton *>("comNum"))
        byIndex[b->property("Index").toInt()] = b;
    QCOMPARE(byIndex[12]->text(), QStringLiteral("←"));
    QTest::mouseClick(byIndex[0], Qt::LeftButton);
    QCOMPARE(m->text(), QStringLiteral("0"));
    // Neither another zero nor button 10 may lengthen a plain 0, and the first real digit replaces
    // it. Taking back the last digit left gives 0 again, not an empty box.
    QTest::mouseClick(byIndex[10], Qt::LeftButton);
    QCOMPARE(m->text(), QStringLiteral("0"));
    QTest::mouseClick(byIndex[7], Qt::LeftButton);
    QCOMPARE(m->text(), QStringLiteral("7"));
    QTest::mouseClick(byIndex[12], Qt::LeftButton);
    QCOMPARE(m->text(), QStringLiteral("0"));
    // The point key enters two zeros, so 12.34 becomes 12, 00, 34.
    QTest::keyClicks(nums, "12.34");
    QCOMPARE(m->text(), QStringLiteral("120034"));
    QTest::keyClick(nums, Qt::Key_Backspace);
    QCOMPARE(m->text(), QStringLiteral("12003"));
    // Five digits follow the five in the box, but nine is the limit: 12003 takes four of the nines
    // and the last one is dropped.
    QTest::keyClicks(nums, "99999");
    QCOMPARE(m->text(), QStringLiteral("120039999"));
    QTest::mouseClick(byIndex[5], Qt::LeftButton); // a tenth digit is dropped
    QCOMPARE(m->text(), QStringLiteral("120039999"));
    QTest::keyClick(nums, Qt::Key_C); // no key clears
    QCOMPARE(m->text(), QStringLiteral("120039999"));
    QTest::mouseClick(byIndex[11], Qt::LeftButton);
    QCOMPARE(m->text(), QStringLiteral("0"));
    testsupport::Child<QAction>(nums, "mnuClose")->trigger();
    QVERIFY(!nums->isVisible());
}

void TestFrmMain::editList()
{
    MainFixture f;
    f.add(0, 0, "100", "A");
    // X is put in between on purpose. The ledger then holds A, X, B, C while the day list shows A,
    // B, C, so a row number in the list is not a position in the ledger.
    f.chooseDay("11");
    f.add(0, 0, "5", "X");
    f.chooseDay("10");
    f.add(0, 0, "200", "B");
    f.add(1, 0, "300", "C");
    auto *list = f.get<QListView>("lstPrint");
    QCOMPARE(f.rows().size(), 3);
    // The additions have set the flag, so it is cleared to show that moving a row sets it by
    // itself.
    f.b.L.Modified = false;
    // Move B up: records A and B swap, X of another day stays where it is.
    testsupport::SetCurrentRow(list, 1);
    // Moving swaps the records of two neighbours in the day list, even when they are not
    // neighbours in the ledger: A, X, B, C becomes B, X, A, C. The selection goes with the moved
    // row.
    f.action("mnuEditUp")->trigger();
    QCOMPARE(testsupport::CurrentRow(list), 0);
    QVERIFY(f.rows().at(0).endsWith("| B"));
    QCOMPARE(f.b.L.EntryTable.at(0).Remarks, QStringLiteral("B"));
    QCOMPARE(f.b.L.EntryTable.at(1).Remarks, QStringLiteral("X"));
    QCOMPARE(f.b.L.EntryTable.at(2).Remarks, QStringLiteral("A"));
    QVERIFY(f.b.L.Modified);
    f.action("mnuEditUp")->trigger(); // first row: nothing
    QCOMPARE(f.b.L.EntryTable.at(0).Remarks, QStringLiteral("B"));
    testsupport::SetCurrentRow(list, 1);
    // A now changes places with C, which gives B, X, C, A in the ledger.
    f.action("mnuEditDown")->trigger();
    QCOMPARE(testsupport::CurrentRow(list), 2);
    QCOMPARE(f.b.L.EntryTable.at(3).Remarks, QStringLiteral("A"));
    // Reference: the expense comes back with its minus sign.
    testsupport::SetCurrentRow(list, 0);
    f.action("mnuEditEdit")->trigger();
    QCOMPARE(f.get<QLineEdit>("txtMoney")->text(), QStringLiteral("-200"));
    QCOMPARE(f.get<QLineEdit>("cmbRemarksEdit")->text(), QStringLiteral("B"));
    // The amount in the box is already negative, and adding it as an expense must not turn the
    // sign round: the copy is again -200.
    QTest::mouseClick(f.get<QPushButton>("comAdd"), Qt::LeftButton);
    QCOMPARE(f.b.L.EntryTable.last().Money, -200);
    // A nine-digit expense keeps its sign in the row.
    f.b.L.EntryTable.append({10, KindExpense(), "食費", -123456789, ""});
    f.chooseDay("11");
    f.chooseDay("10");
    testsupport::SetCurrentRow(list, f.rows().size() - 1);
    f.action("mnuEditEdit")->trigger();
    QCOMPARE(f.get<QLineEdit>("txtMoney")->text(), QStringLiteral("-123456789"));
    f.b.L.EntryTable.removeLast();
    f.chooseDay("11");
    f.chooseDay("10");
    // Delete asks, piece by piece; No keeps the row.  (The reference left
    // the focus in the amount box, where Del is the text's.)
    QVERIFY(!f.action("mnuEditDel")->isEnabled());
    list->setFocus();
    testsupport::SetCurrentRow(list, 0);
    f.b.prompt.answers = {Answer::No};
    f.action("mnuEditDel")->trigger();
    // The four rows are B, C, A and the copy of B. After the deletion three are left, and the
    // ledger has four records because X of day 11 is still in it.
    QCOMPARE(f.rows().size(), 4);
    QCOMPARE(
        f.b.prompt.shown.last().text,
        QStringLiteral("10日の支出\n\n\r「分類」食費\n\r「金額」-200\n\r「備考」B\n\n\rを削除してよろしいですか？"));
    QCOMPARE(f.b.prompt.shown.last().icon, Icon::Information);
    f.b.prompt.answers = {Answer::Yes};
    f.action("mnuEditDel")->trigger();
    QCOMPARE(f.rows().size(), 3);
    QCOMPARE(f.b.L.EntryTable.size(), 4);
    // Copy: every row and the two totals, each with CR LF.
    f.action("mnuClipCopy")->trigger();
    const QString clip = QGuiApplication::clipboard()->text();
    // Three rows and two totals make five line ends, as the last line has one as well.
    QCOMPARE(clip.count(QStringLiteral("\r\n")), 5);
    QVERIFY(clip.endsWith(f.get<QLineEdit>("txtMVotes")->text() + "\r\n"));
}

void TestFrmMain::saveSwitchAndClose()
{
    MainFixture f;
    f.add(0, 0, "1234");
    f.action("mnuFileSave")->trigger();
    QVERIFY(!f.b.L.Modified);
    QCOMPARE(f.b.readFile("data/202401.dat"), sjis("1\r\n10,\"支出\",\"食費\",-1234,\"\"\r\n"));
    // Next month after the save question (Yes writes the changes first).
    f.add(0, 0, "1");
    f.b.prompt.shown.clear();
    // The answers are used up in the order of the questions: save the old month, accept the new
    // one, carry the balance over. A question added or moved in the program would take the wrong
    // answer here.
    f.b.prompt.answers = {Answer::Yes, Answer::Ok, Answer::Yes};
    f.action("mnuFileNext")->trigger();
    QCOMPARE(f.b.prompt.texts(), (QStringList{"2024年01月分家計簿が変更されています。保存しますか？",
                                              "2024年02月分ファイルが見つかりませんでした。新規作成します。",
                                              "先月分の繰越金を自動的に入力しますか？"}));
    // The month goes one forward and the day is kept: 10 March lies in February's month, 25
    // February to 24 March.
    QCOMPARE(f.b.L.CurrentDate, QDate(2024, 3, 10));
    QCOMPARE(f.b.L.EntryTable.size(), 1);
    // The balance carried over is -1,234 - 1 = -1,235. It is entered on the first day of the new
    // month, the 25th, so that day has to be chosen before the row can be seen.
    QCOMPARE(f.b.L.EntryTable.at(0).Money, -1235);
    QCOMPARE(f.b.L.EntryTable.at(0).Day, 25);
    f.chooseDay("25");
    QCOMPARE(f.rows().size(), 1);
    f.action("mnuFileBack")->trigger();
    QCOMPARE(f.w->windowTitle(), QStringLiteral("ピノラ-2024年01月分-"));
    // Closing: the settings are written; Cancel keeps the program running.
    f.add(0, 0, "5");
    // With the file removed, its presence after the close proves that the close wrote it, even
    // though the user then cancelled.
    QFile::remove(f.b.L.IniPath());
    f.b.prompt.answers = {Answer::Cancel};
    QVERIFY(!f.w->close());
    QVERIFY(f.w->isVisible());
    QVERIFY(f.b.exists("Pinora.ini"));
    f.b.prompt.answers = {Answer::No};
    QVERIFY(f.w->close());
    // No throws away the last entry of 5. The file keeps the two rows from the earlier saves,
    // 1,234 and 1.
    QCOMPARE(MonthFileParse(f.b.readFile("data/202401.dat")).rows.size(), 2);
}

void TestFrmMain::monthPicker()
{
    MainFixture f(QDate(2024, 1, 10));
    frmDate d(f.b.L, f.w);
    auto *year = testsupport::Child<QComboBox>(&d, "cmbYear");
    auto *month = testsupport::Child<QComboBox>(&d, "cmbMonth");
    QCOMPARE(year->count(), 5);
    QCOMPARE(year->itemText(0), QStringLiteral("2021"));
    // The boxes start from the calendar date, 10 January 2024, although that day belongs to the
    // month of December 2023.
    QCOMPARE(year->currentText(), QStringLiteral("2024"));
    QCOMPARE(month->currentText(), QStringLiteral("1"));
    QCOMPARE(d.windowTitle(), QStringLiteral("作成年月の指定"));
    year->setCurrentIndex(2);
    month->setCurrentIndex(5);
    QTest::mouseClick(testsupport::Child<QPushButton>(&d, "comOK"), Qt::LeftButton);
    // Index 2 of a list starting at 2021 is 2023, and index 5 is June. The day shown becomes the
    // first of that month, which with this start day is the 25th.
    QCOMPARE(f.b.L.CurrentDate, QDate(2023, 6, 25));
    QCOMPARE(f.w->windowTitle(), QStringLiteral("ピノラ-2023年06月分-"));
}

void TestFrmMain::drops()
{
    MainFixture f;
    f.b.writeFile("data/202312.dat", MonthFileBytes({{25, KindExpense(), "食費", -9, "drop"}}));
    f.b.writeFile("data/202311.dat", MonthFileBytes({}));
    QMimeData data;
    // Two month files are dropped together and the first in the list is the one opened; the title
    // and the message below name December, not November.
    data.setUrls(
        {QUrl::fromLocalFile(f.b.L.DataDir() + "/202312.dat"), QUrl::fromLocalFile(f.b.L.DataDir() + "/202311.dat")});
    // In a scroll area the drag and mouse events arrive at the viewport, so they are sent there
    // and not to the list itself.
    auto *viewport = f.get<QListView>("lstPrint")->viewport();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QCOMPARE(f.b.prompt.texts().last(), QStringLiteral("2023年12月分ファイルを開きます。"));
    QCOMPARE(f.w->windowTitle(), QStringLiteral("ピノラ-2023年12月分-"));
    QCOMPARE(f.rows().size(), 1);
    // The command line path opens its month at start.
    MainFixture g(QDate(2024, 2, 10), QString());
    g.b.writeFile("data/202312.dat", MonthFileBytes({}));
    // The path is wrapped in double quotes, as a command line may hand it over, and has to be
    // understood with them. The file did not exist when the fixture was built, so Start is called
    // a second time.
    g.w->Start(QStringLiteral("\"") + g.b.L.DataDir() + "/202312.dat\"", QDate(2024, 2, 10));
    // The first message comes from the start made by the fixture. With it gone, the list holds
    // just what the second start said.
    g.b.prompt.shown.removeFirst();
    QCOMPARE(g.w->windowTitle(), QStringLiteral("ピノラ-2023年12月分-"));
    QCOMPARE(g.b.prompt.texts(), QStringList{"2023年12月分ファイルを開きます。"});
}

// The search window hands a chosen hit on as a signal; the main window
// that opened it shows the hit's month and day with the entry selected.
void TestFrmMain::searchHitShownHere()
{
    MainFixture f; // February 2024's month
    // Day 5 comes before start day 25, so in the file 202312 it means 5 January 2024. The hit must
    // carry that date while its key still names December.
    const Entry bus{5, KindExpense(), "交通費", -700, "バス"};
    f.b.writeFile("data/202312.dat", MonthFileBytes({{25, KindExpense(), "食費", -9, "昼"}, bus}));
    f.action("mnuViewFind")->trigger();
    auto *find = f.w->findChild<frmFind *>();
    QVERIFY(find);
    // The spy has to be in place before a hit is opened, as it records just what is sent from then
    // on.
    QSignalSpy chosen(find, &frmFind::HitChosen);
    testsupport::Child<QLineEdit>(find, "txtWords")->setText(QStringLiteral("バス"));
    QVERIFY(find->comFind_Click());
    QCOMPARE(find->Result().hits.size(), 1);
    // The search found one hit, so 0 is the one valid index. Values on either side are ignored
    // without a signal.
    find->OpenHit(1); // no such hit
    find->OpenHit(-1);
    QCOMPARE(chosen.count(), 0);
    find->OpenHit(0);
    QCOMPARE(chosen.count(), 1);
    const auto hit = chosen.first().first().value<SearchHit>();
    QCOMPARE(hit.key, QStringLiteral("202312"));
    QCOMPARE(hit.date, QDate(2024, 1, 5));
    QCOMPARE(hit.entry, bus);
    QCOMPARE(f.w->windowTitle(), QStringLiteral("ピノラ-2023年12月分-"));
    QCOMPARE(f.b.L.CurrentDate, QDate(2024, 1, 5));
    // The row in the hit is a position in the whole ledger, not in the day list. value() gives a
    // default entry for a position out of range, so a wrong row fails the comparison instead of
    // stopping the program.
    QCOMPARE(f.b.L.EntryTable.value(hit.row), bus);
    QCOMPARE(f.get<QComboBox>("cmbDay")->currentText(), QStringLiteral("5"));
    auto *day = f.get<QListView>("lstPrint");
    const int selected = testsupport::SelectedRow(day);
    QVERIFY(selected >= 0);
    QVERIFY(f.rows().at(selected).contains(QStringLiteral("バス")));
}

void TestFrmMain::menuBar()
{
    MainFixture f;
    struct Item {
        const char *name;
        const char *caption;
        QKeySequence key;
    };
    // This table checks the wording and the shortcut of the actions by name, so its order has no
    // meaning; an empty key means that the action has no shortcut. The order in the menus is
    // checked separately by the joined list of names.
    const QList<Item> expected = {
        {"mnuFileRead", "再読みこみ(&R)", {}},
        {"mnuFileSave", "保存(&S)", QKeySequence("Ctrl+S")},
        {"mnuFileNew", "作成年月指定(&N)", {}},
        {"mnuFileNext", "来月分を作成(&T)", {}},
        {"mnuFileBack", "先月分を表示(&B)", {}},
        {"mnuFileExit", "終了(&X)", {}},
        {"mnuViewVotes", "集計(&O)", QKeySequence("Ctrl+O")},
        {"mnuViewPlan", "予定表(&P)", QKeySequence("Ctrl+P")},
        {"mnuViewAll", "今月分一覧(&A)", QKeySequence("Ctrl+A")},
        {"mnuViewGraph", "ｸﾞﾗﾌ(&G)", QKeySequence("Ctrl+G")},
        {"mnuEditUndo", "元に戻す(&Z)", QKeySequence("Ctrl+Z")},
        {"mnuEditRedo", "やり直し(&Y)", QKeySequence("Ctrl+Shift+Z")},
        {"mnuFileImport", "明細の取り込み(&I)...", {}},
        {"mnuViewYear", "年間集計(&Y)", {}},
        {"mnuViewFind", "検索(&F)", QKeySequence("Ctrl+F")},
        {"mnuClipCopy", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ(&C)", {}},
        {"mnuEditEdit", "項目の参照(&T)", {}},
        {"mnuEditChange", "項目の変更(&M)", QKeySequence("Ctrl+E")},
        {"mnuEditDate", "日付の変更(&K)", {}},
        {"mnuEditUp", "項目を上に移動(&U)", QKeySequence("Ctrl+U")},
        {"mnuEditDown", "項目を下に移動(&D)", QKeySequence("Ctrl+D")},
        {"mnuEditDel", "項目を削除(&L)", QKeySequence(Qt::Key_Delete)},
        {"mnuEditClas", "分類項目設定(&A)", {}},
        {"mnuEditRemarks", "備考項目設定(&S)", {}},
        {"mnuEditRRead", "先月分の備考を読みこむ(&R)", {}},
        {"mnuHelphelp", "ﾍﾙﾌﾟ(&H)", QKeySequence(Qt::Key_F1)},
        {"mnuHelpVer", "ﾊﾞｰｼﾞｮﾝ(&V)", {}},
        {"mnuHelpHP", "作者のHPへ(&U)", {}},
    };
    QStringList menus;
    QStringList items;
    for (QAction *top : f.w->menuBar()->actions()) {
        menus << top->text();
        for (QAction *a : top->menu()->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    }
    QCOMPARE(menus, (QStringList{"ﾌｧｲﾙ(&F)", "表示(&V)", "編集(&E)", "ﾍﾙﾌﾟ(&H)"}));
    QCOMPARE(
        items.join(' '),
        QStringLiteral("mnuFileRead mnuFileSave - mnuFileNew mnuFileNext mnuFileBack - mnuFileImport - mnuFileExit "
                       "mnuViewVotes mnuViewPlan - mnuViewAll - mnuViewGraph - mnuViewYear mnuViewFind "
                       "mnuEditUndo mnuEditRedo - mnuClipCopy - mnuEditEdit mnuEditChange mnuEditDate mnuEditUp "
                       "mnuEditDown mnuEditDel - mnuEditClas "
                       "mnuEditRemarks - mnuEditRRead mnuHelphelp mnuHelpVer - mnuHelpHP"));
    for (const Item &i : expected) {
        QAction *a = f.action(i.name);
        QVERIFY2(a, i.name);
        QCOMPARE(a->text(), QString::fromUtf8(i.caption));
        QCOMPARE(a->shortcut(), i.key);
        // mnuEditRemarks stays in the menu but hidden, so it appears in the list of names above
        // and is left out of the check for enabled actions.
        QCOMPARE(a->isVisible(), qstrcmp(i.name, "mnuEditRemarks") != 0);
        if (a->isVisible())
            QVERIFY2(a->isEnabled(), i.name);
    }
    QAction *rread = f.action("mnuEditRRead");
    QVERIFY(rread->isCheckable() && !rread->isChecked());
    // The option is in the settings file at once, so that a crash keeps it.
    rread->trigger();
    QVERIFY(rread->isChecked() && f.b.L.RemarksAutoRead);
    QVERIFY(f.b.readFile("Pinora.ini").contains("RRead=True"));
    rread->trigger();
    QVERIFY(!rread->isChecked() && !f.b.L.RemarksAutoRead);
    QVERIFY(f.b.readFile("Pinora.ini").contains("RRead=False"));
    // A modeless window opens once.
    f.action("mnuViewPlan")->trigger();
    f.action("mnuViewPlan")->trigger();
    int plans = 0;
    // The windows are counted by class name among the visible top-level widgets. A second call has
    // to bring back the one already open, so the count stays 1.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("frmPlan") && w->isVisible())
            ++plans;
    QCOMPARE(plans, 1);
    // The menu bar's extension button carries the style's own icon.
    auto *ext = testsupport::Child<QToolButton>(f.w->menuBar(), "qt_menubar_ext_button");
    QVERIFY(ext);
    const QImage want
        = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16).toImage();
    // Icons cannot be compared, so their images are. Without this check two empty images would
    // count as equal and the comparison would prove nothing.
    QVERIFY(!want.isNull());
    QCOMPARE(ext->icon().pixmap(16).toImage(), want);
}

void TestFrmMain::japaneseQtTexts()
{
    QVERIFY(ui::InstallJapanese(qApp));
    QMessageBox box(QMessageBox::NoIcon, AppTitle(), "x", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QStringList texts;
    // The order of the buttons depends on the platform's style, so the texts are looked for
    // anywhere in the list. The box is never shown; the translated texts are there once it is
    // built.
    for (QAbstractButton *b : box.buttons())
        texts << b->text();
    QVERIFY2(texts.contains(QStringLiteral("はい(&Y)")), qPrintable(texts.join(',')));
    QVERIFY(texts.contains(QStringLiteral("いいえ(&N)")));
    QVERIFY(texts.contains(QStringLiteral("キャンセル")));
}

void TestFrmMain::emptyClassListAndHomePage()
{
    MainFixture f;
    f.b.L.ExpenseClasses.clear();
    // The ledger was changed behind the window's back, so the input row has to be filled anew
    // before the boxes reflect it.
    f.w->ResetInputRow();
    QCOMPARE(f.get<QComboBox>("cmbClas")->count(), 0);
    f.add(0, 0, "100", "x");
    QVERIFY(f.b.L.EntryTable.isEmpty());
    QVERIFY(f.b.prompt.shown.last().text.contains(QStringLiteral("分類がありません")));
    // The reference of an entry whose class is gone does not fail.
    f.b.L.EntryTable.append({10, KindExpense(), "消えた分類", -5, ""});
    f.chooseDay("11");
    f.chooseDay("10");
    testsupport::SetCurrentRow(f.get<QListView>("lstPrint"), 0);
    f.action("mnuEditEdit")->trigger();
    QCOMPARE(f.get<QLineEdit>("txtMoney")->text(), QStringLiteral("-5"));
    f.b.L.ExpenseClasses = {{"食費", {}}};
    f.w->ResetInputRow();
    testsupport::SetCurrentRow(f.get<QListView>("lstPrint"), 0);
    f.action("mnuEditEdit")->trigger();
    // The class of the entry is not in the list, so nothing is selected. Falling back to the first
    // class would file the entry under 食費 without a word; instead the add is refused until a class
    // is chosen.
    QCOMPARE(f.get<QComboBox>("cmbClas")->currentIndex(), -1);
    QTest::mouseClick(f.get<QPushButton>("comAdd"), Qt::LeftButton);
    QCOMPARE(f.b.L.EntryTable.size(), 1);
    QVERIFY(f.b.prompt.shown.last().text.startsWith(QStringLiteral("分類が選ばれていません")));
    f.action("mnuHelpHP")->trigger();
    // The page is opened through the prompt, which in the tests records the address and starts no
    // browser.
    QCOMPARE(f.b.prompt.opened, QStringList{AuthorHomePage()});
}

// Many remarks at once end up in the order one-by-one insertion gives.
void TestFrmMain::remarkBoxBulkOrder()
{
    TestBook b(1);
    const QStringList first = {"夕食", "Bus"};
    // The list mixes full and half width, upper and lower case, repeats of what is already in the
    // box and an empty text: the cases where sorting or the treatment of duplicates could differ
    // between the two ways.
    const QStringList more = {"ﾊﾞｽ", "バス", "bus", "１０", "10", "あ", "亜", "Bus", "夕食", "", "ａ", "a"};
    RemarkBox one(b.L), bulk(b.L);
    for (const QString &t : first + more)
        one.addItem(t);
    for (const QString &t : first)
        bulk.addItem(t);
    bulk.addItems(more);
    // No order is written down here: the box filled one by one is the measure for the other, so
    // the test holds for whatever sorting rule the box uses.
    QCOMPARE(bulk.items(), one.items());
    // One by one again after the bulk: still sorted the same.
    one.addItem("い");
    bulk.addItem("い");
    QCOMPARE(bulk.items(), one.items());
}

// The day list as a view: the accessible rows, the clipboard and a real
// double click on a row.
void TestFrmMain::dayListViewRows()
{
    MainFixture f;
    f.add(0, 0, "100", "A");
    f.add(1, 0, "2000", "B");
    auto *list = f.get<QListView>("lstPrint");
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(list);
    QVERIFY(a && a->tableInterface());
    QCOMPARE(a->tableInterface()->rowCount(), 2);
    for (int r = 0; r < 2; ++r)
        QCOMPARE(a->tableInterface()->cellAt(r, 0)->text(QAccessible::Name), f.rows().at(r));
    f.action("mnuClipCopy")->trigger();
    const QString crlf = QStringLiteral("\r\n");
    // The clipboard holds the rows, then the total of the day, then that of the month, with a line
    // end after the last one too.
    QCOMPARE(QGuiApplication::clipboard()->text(), f.rows().join(crlf) + crlf + f.get<QLineEdit>("txtDVotes")->text()
                                                       + crlf + f.get<QLineEdit>("txtMVotes")->text() + crlf);
    const QPoint second = testsupport::RowRect(list, 1).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    QCOMPARE(testsupport::CurrentRow(list), 1);
    // A double click does the same as the reference command: it puts the entry back into the input
    // row. The income comes back without a sign, and kind 1 is selected with it.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    QCOMPARE(f.get<QLineEdit>("txtMoney")->text(), QStringLiteral("2000"));
    QCOMPARE(f.get<QComboBox>("cmbIorE")->currentIndex(), 1);
}

QTEST_MAIN(TestFrmMain)
#include "test_frmmain.moc"
