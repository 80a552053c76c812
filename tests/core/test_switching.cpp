// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/daylist.h"
#include "core/entryinput.h"
#include "core/monthfile.h"
#include "core/period.h"
#include "core/switching.h"
#include "tests/support/scripted.h"

#include <QtTest/QtTest>
#include <unistd.h>

using namespace pinora;

// Each test builds its own TestBook. Questions are answered from prompt.answers and recorded in
// prompt.shown, while the view keeps what would be on screen. The tests compare these with the
// ledger and the files on disk, so they see the order of asking, saving and loading as well as the
// result.
class TestSwitching : public QObject {
    Q_OBJECT
private slots:
    void saveConfirm_data();
    void saveConfirm();
    void saveConfirmYesWithFailedSaveStays();
    void monthOpenMessagesAndClamping();
    void monthOpenStartDay31SamePeriod();
    void dayBoxOffersCurrentDate_data();
    void dayBoxOffersCurrentDate();
    void monthOpenAtCalendarEnds_data();
    void monthOpenAtCalendarEnds();
    void monthPickerYears_data();
    void monthPickerYears();
    void pathOpen_data();
    void pathOpen();
    void commandLine_data();
    void commandLine();
    void reload();
};

namespace {} // namespace

void TestSwitching::saveConfirm_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("written");
    // The Yes is prepared but must not be used: with nothing modified no question appears, and the
    // result is true so that the caller can go on.
    QTest::newRow("not modified") << false << int(Answer::Yes) << true << false;
    QTest::newRow("yes saves") << true << int(Answer::Yes) << true << true;
    // True means that the caller may go on, which holds for No as well as for a successful save.
    // Only Cancel stops it.
    QTest::newRow("no discards") << true << int(Answer::No) << true << false;
    QTest::newRow("cancel stops") << true << int(Answer::Cancel) << false << false;
}

void TestSwitching::saveConfirm()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(bool, written);
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 1, 15);
    b.L.EntryTable = {spend(15, -100)};
    b.L.Modified = modified;
    b.prompt.answers = {Answer(answer)};
    QCOMPARE(SaveConfirm(b.L), result);
    QCOMPARE(b.exists("data/202401.dat"), written);
    if (!modified) {
        QVERIFY(b.prompt.shown.isEmpty());
        return;
    }
    QCOMPARE(b.prompt.texts(), QStringList{"2024年01月分家計簿が変更されています。保存しますか？"});
    QCOMPARE(b.prompt.shown.at(0).buttons, Buttons::YesNoCancel);
    QCOMPARE(b.prompt.shown.at(0).icon, Icon::None);
    // Only a save clears the flag. After No the changes are still in the ledger and still marked:
    // SaveConfirm gives permission to drop them and does not drop them itself.
    QCOMPARE(b.L.Modified, Answer(answer) != Answer::Yes);
}

void TestSwitching::saveConfirmYesWithFailedSaveStays()
{
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 1, 15);
    b.L.EntryTable = {spend(15, -100)};
    b.L.Modified = true;
    // The data folder is a file: nothing can be saved.
    QDir(b.L.DataDir()).removeRecursively();
    b.writeFile("data", "not a folder");
    b.prompt.answers = {Answer::Yes};
    // The Yes leads to a save that fails, and MonthOpen must then stay. Going on would replace the
    // one remaining copy of the entry.
    QVERIFY(!MonthOpen(b.L, QDate(2024, 2, 15)));
    QCOMPARE(b.L.CurrentDate, QDate(2024, 1, 15));
    QVERIFY(b.L.Modified);
    QCOMPARE(b.L.EntryTable.size(), 1);
    // First the question, then the message that saving failed.
    QCOMPARE(b.prompt.shown.size(), 2);
    QCOMPARE(b.prompt.shown.at(1).icon, Icon::Stop);
    QCOMPARE(b.readFile("data"), QByteArray("not a folder"));
}

void TestSwitching::monthOpenMessagesAndClamping()
{
    TestBook b(25);
    b.L.CurrentDate = QDate(2024, 1, 30); // period named January 2024
    // Adding a month to 30 January gives 29 February, the last day there is. That is past the
    // 25th, so the period named February opens, and having no file it starts empty with a message.
    QVERIFY(MonthOpen(b.L, b.L.CurrentDate.addMonths(1)));
    QCOMPARE(b.L.CurrentDate, QDate(2024, 2, 29));
    QCOMPARE(b.prompt.texts(), QStringList{"2024年02月分ファイルが見つかりませんでした。新規作成します。"});
    QCOMPARE(b.view.dayBox.at(b.view.daySelected), QStringLiteral("29"));
    QCOMPARE(b.view.day.caption, QStringLiteral("ピノラ-2024年02月分-"));
    // An existing month is loaded without a message.
    b.writeFile("data/202401.dat", MonthFileBytes({spend(30, -5)}));
    b.prompt.shown.clear();
    // Going back starts from the 29th, so the date becomes 29 January and not the 30th it was at
    // the beginning. The day cut off in February is not remembered.
    QVERIFY(MonthOpen(b.L, b.L.CurrentDate.addMonths(-1)));
    QCOMPARE(b.L.CurrentDate, QDate(2024, 1, 29));
    QVERIFY(b.prompt.shown.isEmpty());
    QCOMPARE(b.L.EntryTable.size(), 1);
}

void TestSwitching::monthOpenStartDay31SamePeriod()
{
    TestBook b(31);
    b.L.CurrentDate = QDate(2024, 1, 31);
    b.writeFile("data/202401.dat", MonthFileBytes({spend(31, -5)}));
    // The second entry exists in memory only, so the number of entries afterwards tells whether
    // the file was read again.
    b.L.EntryTable = {spend(31, -5), spend(31, -6)};
    b.L.Modified = true;
    b.prompt.answers = {Answer::No};
    // 31 January plus a month is 29 February. With start day 31 this still lies in the period that
    // began on 31 January, so the move ends in the month it started from. The No has dropped the
    // changes, and the file is read anew.
    QVERIFY(MonthOpen(b.L, b.L.CurrentDate.addMonths(1)));
    QCOMPARE(b.L.CurrentDate, QDate(2024, 2, 29));
    QCOMPARE(b.view.day.caption, QStringLiteral("ピノラ-2024年01月分-"));
    QCOMPARE(b.L.EntryTable.size(), 1); // the same period, read again
}

void TestSwitching::dayBoxOffersCurrentDate_data()
{
    // The date asked for, the date the period shows, the period's key.
    QTest::addColumn<int>("S");
    QTest::addColumn<QDate>("asked");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QString>("key");
    // A start day beyond the month's end runs on into the next month: day 31 of a February with 29
    // days is 2 March, and with 28 days it is 3 March. An asked date before that is not in the day
    // box, so the shown date moves up to the first one that is.
    QTest::newRow("S31 leap 1 Mar") << 31 << QDate(2024, 3, 1) << QDate(2024, 3, 2) << "202402";
    QTest::newRow("S31 non-leap 1 Mar") << 31 << QDate(2023, 3, 1) << QDate(2023, 3, 3) << "202302";
    QTest::newRow("S31 non-leap 2 Mar") << 31 << QDate(2023, 3, 2) << QDate(2023, 3, 3) << "202302";
    // 2100 is divisible by 4 but is no leap year, while 2000 is one. The pair catches a leap year
    // rule that is too simple.
    QTest::newRow("S31 2100 not leap") << 31 << QDate(2100, 3, 2) << QDate(2100, 3, 3) << "210002";
    QTest::newRow("S31 2000 leap") << 31 << QDate(2000, 3, 1) << QDate(2000, 3, 2) << "200002";
    // April has 30 days, so its day 31 is 1 May. The asked date is already the first day and
    // stays.
    QTest::newRow("S31 1 May after April") << 31 << QDate(2024, 5, 1) << QDate(2024, 5, 1) << "202404";
    QTest::newRow("S31 on the start day") << 31 << QDate(2024, 3, 31) << QDate(2024, 3, 31) << "202403";
    QTest::newRow("S30 non-leap 1 Mar") << 30 << QDate(2023, 3, 1) << QDate(2023, 3, 2) << "202302";
    QTest::newRow("S30 leap 1 Mar") << 30 << QDate(2024, 3, 1) << QDate(2024, 3, 1) << "202402";
    QTest::newRow("S29 non-leap 1 Mar") << 29 << QDate(2023, 3, 1) << QDate(2023, 3, 1) << "202302";
    QTest::newRow("S29 leap 1 Mar") << 29 << QDate(2024, 3, 1) << QDate(2024, 3, 1) << "202402";
    QTest::newRow("S29 leap 29 Feb") << 29 << QDate(2024, 2, 29) << QDate(2024, 2, 29) << "202402";
}

void TestSwitching::dayBoxOffersCurrentDate()
{
    QFETCH(int, S);
    QFETCH(QDate, asked);
    QFETCH(QDate, shown);
    QFETCH(QString, key);
    // Runs once with a missing month file and once with an empty one, because a new month and a
    // loaded month must both move the date to a day in the box.
    for (const bool withFile : {false, true}) {
        TestBook b(S);
        if (withFile)
            b.writeFile("data/" + key + ".dat", MonthFileBytes({}));
        // Lies outside all the periods in the table, so MonthOpen really has to change the month.
        b.L.CurrentDate = QDate(2024, 6, 15);
        QVERIFY(MonthOpen(b.L, asked));
        QCOMPARE(b.L.CurrentDate, shown);
        QCOMPARE(PeriodOf(b.L.CurrentDate, S).key, key);
        QCOMPARE(b.view.dayBox, PeriodOf(shown, S).labels);
        // A negative index would mean that the current date is not in the box. It is checked
        // before the index is used to fetch the label.
        QVERIFY(b.view.daySelected >= 0);
        const QString label = b.view.dayBox.at(b.view.daySelected);
        QCOMPARE(label, QString::number(shown.day()));
        QCOMPARE(b.view.day.caption, "ピノラ-" + PeriodOf(shown, S).text + "分-");
        // An entry added on the selected day is listed on that day.
        QCOMPARE(AddEntry(b.L, label.toInt(), KindExpense(), "食費", "100", "x"), AddResult::Added);
        DayListPrint(b.L, b.L.CurrentDate.day());
        QCOMPARE(b.view.day.lines.size(), 1);
        QCOMPARE(b.L.EntryTable.at(0).Day, shown.day());
    }
}

void TestSwitching::monthOpenAtCalendarEnds_data()
{
    QTest::addColumn<int>("S");
    QTest::addColumn<QDate>("current");
    QTest::addColumn<int>("months");     // the move: +1 next, -1 previous
    QTest::addColumn<QString>("opened"); // file key opened; empty: nothing happens
    QTest::newRow("back from 0001-01") << 1 << QDate(1, 1, 15) << -1 << "";
    // With start day 25, 10 February of year 1 belongs to the period named January. A month back
    // would therefore leave the calendar, although 10 January itself is a valid date.
    QTest::newRow("S25 back from 0001-01") << 25 << QDate(1, 2, 10) << -1 << "";
    QTest::newRow("forward from 9999-12") << 1 << QDate(9999, 12, 15) << 1 << "";
    // A date in January 10000 is allowed as long as its period began in December 9999. The step to
    // February would open a period named 10000-01, which is out of range.
    QTest::newRow("S25 forward from 9999-12") << 25 << QDate(10000, 1, 10) << 1 << "";
    QTest::newRow("forward from 0001-01") << 1 << QDate(1, 1, 15) << 1 << "000102";
    QTest::newRow("back from 9999-12") << 25 << QDate(10000, 1, 10) << -1 << "999911";
    // The date becomes 31 January 10000, the first day of the period after the last one allowed.
    QTest::newRow("S31 forward from 31 Dec 9999") << 31 << QDate(9999, 12, 31) << 1 << "";
}

void TestSwitching::monthOpenAtCalendarEnds()
{
    QFETCH(int, S);
    QFETCH(QDate, current);
    QFETCH(int, months);
    QFETCH(QString, opened);
    TestBook b(S);
    b.L.CurrentDate = current;
    b.L.EntryTable = {spend(current.day(), -5)};
    // Modified, with a Yes at hand: if MonthOpen asked about saving before it checked the range, a
    // refused move would show a question and write a file. The checks below would find both.
    b.L.Modified = true;
    b.prompt.answers = {Answer::Yes};
    const bool moved = MonthOpen(b.L, current.addMonths(months));
    const QStringList written = QDir(b.L.DataDir()).entryList(QDir::Files);
    if (opened.isEmpty()) {
        // Nothing at all: no question, no file, the month as it was.
        QVERIFY(!moved);
        QCOMPARE(b.L.CurrentDate, current);
        QVERIFY(b.prompt.shown.isEmpty());
        QVERIFY(written.isEmpty());
        QVERIFY(b.L.Modified);
        QCOMPARE(b.L.EntryTable.size(), 1);
        return;
    }
    QVERIFY(moved);
    QCOMPARE(PeriodOf(b.L.CurrentDate, S).key, opened);
    // The old month is saved on leaving. The month just opened has no file yet: opening it creates
    // none.
    QCOMPARE(written, QStringList{PeriodOf(current, S).key + ".dat"});
}

void TestSwitching::monthPickerYears_data()
{
    QTest::addColumn<QDate>("current");
    QTest::addColumn<QVector<int>>("years");
    // Three years back and one ahead, cut to the years 1 to 9999. Year 2 would begin at -1 and so
    // begins at 1, and 10000 keeps 9997 to 9999 without offering itself.
    QTest::newRow("ordinary") << QDate(2024, 1, 10) << QVector<int>{2021, 2022, 2023, 2024, 2025};
    QTest::newRow("year 2") << QDate(2, 5, 1) << QVector<int>{1, 2, 3};
    QTest::newRow("year 1") << QDate(1, 1, 1) << QVector<int>{1, 2};
    QTest::newRow("year 9999") << QDate(9999, 12, 31) << QVector<int>{9996, 9997, 9998, 9999};
    QTest::newRow("year 10000") << QDate(10000, 1, 24) << QVector<int>{9997, 9998, 9999};
}

void TestSwitching::monthPickerYears()
{
    QFETCH(QDate, current);
    QFETCH(QVector<int>, years);
    QCOMPARE(MonthPickerYears(current), years);
    // Every year and month offered opens a period within the calendar.
    for (int y : years)
        for (int m = 1; m <= 12; ++m)
            for (int s : {1, 25, 31})
                QVERIFY(PeriodOf(MakeDate(y, m, s), s).inRange);
}

void TestSwitching::pathOpen_data()
{
    QTest::addColumn<QString>("relative"); // after the program folder; "" = outside
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");
    QTest::newRow("month file") << "/data/202312.dat"
                                << "2023年12月分ファイルを開きます。"
                                << "ピノラ-2023年12月分-";
    // The six digits at the start of the name decide which month opens, so a copy leads to the
    // same month as the file itself.
    QTest::newRow("copy of a month file") << "/data/202312-copy.dat"
                                          << "2023年12月分ファイルを開きます。"
                                          << "ピノラ-2023年12月分-";
    QTest::newRow("other case") << "/DATA/202312.DAT"
                                << "2023年12月分ファイルを開きます。"
                                << "ピノラ-2023年12月分-";
    QTest::newRow("backslashes") << "\\data\\202312.dat"
                                 << "2023年12月分ファイルを開きます。"
                                 << "ピノラ-2023年12月分-";
    QTest::newRow("quoted") << "\"/data/202312.dat\""
                            << "2023年12月分ファイルを開きます。"
                            << "ピノラ-2023年12月分-";
    // 13 is no month. The path is then passed over without a message, and the month of the working
    // date, May 2024, opens instead.
    QTest::newRow("month 13") << "/data/202313.dat"
                              << ""
                              << "ピノラ-2024年05月分-";
    QTest::newRow("not a month") << "/data/notes.txt"
                                 << ""
                                 << "ピノラ-2024年05月分-";
    QTest::newRow("outside data") << "/202312.dat"
                                  << ""
                                  << "ピノラ-2024年05月分-";
}

void TestSwitching::pathOpen()
{
    QFETCH(QString, relative);
    QFETCH(QString, message);
    QFETCH(QString, caption);
    TestBook b(25);
    b.L.CurrentDate = QDate(2024, 5, 30);
    b.writeFile("data/202312.dat", MonthFileBytes({spend(25, -5)}));
    // The month opened as a fallback has a file too. Otherwise the message about a missing file
    // would appear, and the check for no messages would fail.
    b.writeFile("data/202405.dat", MonthFileBytes({}));
    QString path = relative;
    // In a quoted path the folder belongs after the opening quote, at index 1, so that the quotes
    // still enclose the whole path.
    if (path.startsWith(QLatin1Char('"')))
        path.insert(1, b.dir.path());
    else
        path.prepend(b.dir.path());
    // The result is true for a month file and for the fallback alike. The message and the caption
    // tell which of them opened.
    QVERIFY(PathOpen(b.L, path));
    if (message.isEmpty()) {
        QVERIFY(b.prompt.shown.isEmpty());
    } else {
        QCOMPARE(b.prompt.texts(), QStringList{message});
        QCOMPARE(b.prompt.shown.at(0).icon, Icon::Information);
        // A month opened by its file starts on the first day of its period, here the 25th.
        QCOMPARE(b.L.CurrentDate, QDate(2023, 12, 25));
    }
    QCOMPARE(b.view.day.caption, caption);
}

void TestSwitching::commandLine_data()
{
    QTest::addColumn<QString>("workdir"); // under the book's folder
    QTest::addColumn<QString>("arg");     // "@" stands for the book's folder
    QTest::addColumn<bool>("opens");      // the period named December 2023
    QTest::newRow("relative") << ""
                              << "data/202312.dat" << true;
    QTest::newRow("from the data folder") << "data"
                                          << "202312.dat" << true;
    QTest::newRow("from elsewhere") << "other"
                                    << "../data/./202312.dat" << true;
    // The link points at the data folder, so the path has to be recognised by where it leads and
    // not by its spelling.
    QTest::newRow("through a link") << ""
                                    << "link/202312.dat" << true;
    QTest::newRow("absolute") << "other"
                              << "@/data/202312.dat" << true;
    QTest::newRow("quoted absolute") << "other"
                                     << "\"@/data/202312.dat\"" << true;
    QTest::newRow("relative, not a month") << ""
                                           << "data/notes.txt" << false;
    QTest::newRow("relative, outside") << ""
                                       << "202312.dat" << false;
    QTest::newRow("absolute, outside") << "data"
                                       << "@/other/202312.dat" << false;
}

void TestSwitching::commandLine()
{
    QFETCH(QString, workdir);
    QFETCH(QString, arg);
    QFETCH(bool, opens);
    TestBook b(25);
    b.L.CurrentDate = QDate(2024, 5, 30);
    b.writeFile("data/202312.dat", MonthFileBytes({spend(25, -5)}));
    b.writeFile("data/202405.dat", MonthFileBytes({}));
    // The folder has to exist, since some cases make it the working folder or start from it with
    // "..".
    QVERIFY(QDir(b.dir.path()).mkpath(QStringLiteral("other")));
    QVERIFY(QFile::link(b.L.DataDir(), b.dir.filePath(QStringLiteral("link"))));
    arg.replace(QLatin1Char('@'), b.dir.path());
    // The working folder belongs to the whole process, so it is put back before the result is
    // checked. A failed QVERIFY leaves the slot at once, and the later cases would then start in
    // the folder of this temporary book.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(b.dir.filePath(workdir)));
    // Must be worked out while the working folder is set, because a relative argument is resolved
    // against it. The quotes are taken off a copy, so CommandLineOpen still receives them.
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(QString(arg).remove(QLatin1Char('"'))));
    const bool done = CommandLineOpen(b.L, arg);
    QDir::setCurrent(before);
    QVERIFY(done);
    if (opens) {
        QCOMPARE(b.prompt.texts(), QStringList{QStringLiteral("2023年12月分ファイルを開きます。")});
        QCOMPARE(b.view.day.caption, QStringLiteral("ピノラ-2023年12月分-"));
    } else {
        // The message names the path; the month of the working date opens.
        QCOMPARE(b.prompt.texts(), QStringList{NotMonthFileMessage(b.L, absolute)});
        QVERIFY(b.prompt.texts().first().startsWith(absolute + QStringLiteral("\r\n")));
        QCOMPARE(b.prompt.shown.first().icon, Icon::Exclamation);
        QCOMPARE(b.view.day.caption, QStringLiteral("ピノラ-2024年05月分-"));
    }
}

void TestSwitching::reload()
{
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 1, 15);
    b.writeFile("data/202401.dat", MonthFileBytes({spend(15, -5)}));
    MonthFileLoad(b.L);
    MonthReload(b.L); // not modified: nothing at all
    QVERIFY(b.prompt.shown.isEmpty());
    b.L.EntryTable.append(spend(15, -6));
    b.L.Modified = true;
    // The answers are used in order: No to saving, then Yes to throwing the changes away. Both are
    // needed before the file is read again and the entry of -6 is gone.
    b.prompt.answers = {Answer::No, Answer::Yes};
    MonthReload(b.L);
    QCOMPARE(b.prompt.texts().at(1),
             QStringLiteral("2024年01月分の変更を破棄して\r\n保存された所から読みこみ直しますよろしいですか？"));
    QCOMPARE(b.prompt.shown.at(1).buttons, Buttons::YesNo);
    QCOMPARE(b.prompt.shown.at(1).icon, Icon::Exclamation);
    QCOMPARE(b.L.EntryTable.size(), 1);
    QVERIFY(!b.L.Modified);
    // Yes to the save question saves and does not reload.
    b.L.EntryTable.append(spend(15, -7));
    b.L.Modified = true;
    b.prompt.shown.clear();
    // One answer is enough, because Yes to saving ends the matter without a second question.
    b.prompt.answers = {Answer::Yes};
    MonthReload(b.L);
    QCOMPARE(b.prompt.shown.size(), 1);
    // The file now holds -5 and -7, so the entry was written and not lost to a reload.
    QCOMPARE(MonthFileParse(b.readFile("data/202401.dat")).rows.size(), 2);
}

QTEST_APPLESS_MAIN(TestSwitching)
#include "test_switching.moc"
