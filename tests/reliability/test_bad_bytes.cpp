// SPDX-License-Identifier: GPL-3.0-or-later
// Month, settings and help files holding bytes that are not code page 932,
// NUL bytes, byte-order marks, LF-only or CR-only line ends and other
// damage: read as far as the format allows, never a crash, and never
// rewritten without the user's consent.
#include "core/files/helpfile.h"
#include "core/files/operationini.h"
#include "core/monthfile.h"
#include "core/settings.h"
#include "core/switching.h"
#include "tests/reliability/reliability.h"
#include "tests/support/mainwindow.h"
#include "tests/support/scripted.h"
#include "ui/main/frmMain.h"

#include <QtTest/QtTest>

#include <memory>
#include <sys/stat.h>

using namespace pinora;

// Feeds damaged bytes to the month, settings and help readers and then compares the files on disk
// with what was written, so both what is read and what is left alone are checked. Qt Test calls
// each _data slot before the slot of the same name and runs that slot once per row, so column
// names and types must match the QFETCH lines. Every run builds its own TestBook, and its scripted
// prompt supplies the answers and records the messages. The month and settings tests go through
// load, save and load again; the help test only reads.
class TestBadBytes : public QObject {
    Q_OBJECT
private slots:
    void monthFiles_data();
    void monthFiles();
    void damagedMonthThroughTheWindow();
    void settingsFiles_data();
    void settingsFiles();
    void helpFiles_data();
    void helpFiles();
};

namespace {
// A well-formed row the cases share: day, kind, class, amount and remark, in the order Entry is
// filled below. An expense carries a negative amount.
const QByteArray kRow = sjis("3,\"支出\",\"食費\",-500,\"昼食\"");
}

// The first line of a month file is its row count. A case is damaged when saving what was read
// could not give back everything the file held.
void TestBadBytes::monthFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rows");     // rows read
    QTest::addColumn<bool>("damaged"); // told, and kept until the user agrees
    const QByteArray crlf("\r\n");
    QTest::newRow("bytes not code page 932")
        << QByteArray("2\r\n" + kRow + crlf + "4,\"\x82\",\"\xff\xfe\",-1,\"\x80\"\r\n") << 2 << true;
    // The single row is whole, but the stray byte after it still counts as damage.
    QTest::newRow("a lead byte cut off at the end") << QByteArray("1\r\n" + kRow + "\r\n\x81") << 1 << true;
    // The length is spelled out because a plain literal would end at the NUL: the second row is 19
    // bytes, CR and LF included.
    QTest::newRow("NUL bytes") << QByteArray("2\r\n" + kRow + crlf + QByteArray("4,\"a\0b\",\"c\",-1,\"\"\r\n", 19))
                               << 2 << true;
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows, so the 1 of the count would be swallowed. The mark stands before the count, and no
    // row is expected.
    QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xef\xbb\xbf"
                                                         "1\r\n"
                                                         + kRow + crlf)
                                           << 0 << true;
    QTest::newRow("UTF-16 byte-order mark") << QByteArray("\xff\xfe"
                                                          "1\r\n"
                                                          + kRow + crlf)
                                            << 0 << true;
    QTest::newRow("LF only") << QByteArray("2\n" + kRow + "\n" + kRow + "\n") << 2 << false;
    QTest::newRow("CR only") << QByteArray("2\r" + kRow + "\r" + kRow + "\r") << 2 << false;
    QTest::newRow("characters after a closing quote")
        << QByteArray("1\r\n3,\"a\"x,\"b\",-1,\"say \"hi\"\"\r\n") << 1 << true;
    QTest::newRow("a quote inside an unquoted text") << QByteArray("1\r\n3,a\"b,\"c\",-1,\"\"\r\n") << 1 << true;
    // The count wins over the rows present: with a count of 1 and two rows, one is read. The other
    // would vanish on a save, hence damaged.
    QTest::newRow("more rows than the count") << QByteArray("1\r\n" + kRow + crlf + kRow + crlf) << 1 << true;
    // One 0x1A after the last row is accepted as a plain end of file, unlike the cut-off lead byte
    // above.
    QTest::newRow("an end-of-file mark after the rows") << QByteArray("1\r\n" + kRow + "\r\n\x1a") << 1 << false;
}

void TestBadBytes::monthFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rows);
    QFETCH(bool, damaged);
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 5, 3);
    const QString path = b.L.MonthPath(QStringLiteral("202405"));
    QVERIFY(rely::WriteBytes(path, bytes));

    MonthFileLoad(b.L);
    QCOMPARE(b.L.EntryTable.size(), rows);
    QCOMPARE(b.prompt.shown.size(), damaged ? 1 : 0);
    if (damaged) {
        QVERIFY(
            b.prompt.texts().at(0).startsWith(QStringLiteral("2024年05月分のファイルを正しく読みこめませんでした。")));
        QCOMPARE(b.prompt.shown.at(0).icon, Icon::Exclamation);
    }
    // Closing straight away writes no month file.
    QVERIFY(SaveConfirm(b.L));
    // Compared byte for byte, so even an undamaged LF-only file must not be brought into CRLF form
    // merely by being opened.
    QCOMPARE(rely::ReadBytes(path), bytes);

    // A change, then the save question answered yes: a damaged file is
    // replaced only after a second yes.
    b.L.EntryTable.append(Entry{4, KindExpense(), QStringLiteral("食費"), -1, QStringLiteral("追加")});
    b.L.Modified = true;
    b.prompt.shown.clear();
    // The answers are used in order: yes to saving, no to overwriting.
    b.prompt.answers = {Answer::Yes, Answer::No};
    const bool left = SaveConfirm(b.L);
    if (damaged) {
        QVERIFY(!left);
        QCOMPARE(b.prompt.shown.size(), 2);
        QVERIFY(b.prompt.texts().at(1).contains(QStringLiteral("上書きしてよろしいですか")));
        // The refused save must leave the change marked as unsaved, or a later close would drop it
        // without asking.
        QVERIFY(b.L.Modified);
        QCOMPARE(rely::ReadBytes(path), bytes);
    } else {
        // Read whole: saved in the program's own form, nothing lost.
        QVERIFY(left);
        const MonthFileData back = MonthFileParse(rely::ReadBytes(path));
        QVERIFY(!back.damaged);
        // The appended entry is counted too: the LF-only case reads 2 rows and must give 3 back.
        QCOMPARE(back.rows.size(), rows + 1);
    }
}

// The same promise as in monthFiles, but reached through the main window's start and close, where
// a refused overwrite must also keep the window open.
void TestBadBytes::damagedMonthThroughTheWindow()
{
    TestBook b(25);
    b.writeFile(
        "Pinora.ini",
        sjis("[Opt]\r\nRRead=False\r\nmStart=25\r\n[iClas]\r\nNum=1\r\n1=食費\r\n[eClas]\r\nNum=1\r\n1=給与\r\n"));
    const QByteArray damaged("3\r\n" + kRow + "\r\n4,\"\xff\",\"x\",1,\"\"\r\n"); // one row missing, one bad byte
    b.writeFile("data/202402.dat", damaged);
    auto main = std::make_unique<testsupport::MainWindow>(b);
    frmMain *w = main->get();
    // With months starting on the 25th, 1 March 2024 belongs to the month that began on 25
    // February, so the file opened is 202402.
    w->Start(QString(), QDate(2024, 3, 1));
    w->show();
    // value(0) gives an empty text when no message was shown, so the check fails instead of
    // reading past the end of the list.
    QVERIFY(b.prompt.texts().value(0).contains(QStringLiteral("正しく読みこめませんでした")));
    QCOMPARE(b.L.EntryTable.size(), 2);
    // Closed without a change: the file stays as it was.
    w->close();
    QVERIFY(!w->isVisible());
    QCOMPARE(b.readFile("data/202402.dat"), damaged);

    // Opened again, changed, closed: save?  yes; replace the damaged file?
    // no: the window stays open with the change.
    w->show();
    b.L.EntryTable.append(Entry{26, KindExpense(), QStringLiteral("食費"), -700, QString()});
    b.L.Modified = true;
    b.prompt.shown.clear();
    b.prompt.answers = {Answer::Yes, Answer::No};
    w->close();
    QVERIFY(w->isVisible());
    QVERIFY(b.L.Modified);
    QCOMPARE(b.readFile("data/202402.dat"), damaged);
    // Save?  no: the program ends, the file still as it was.
    b.prompt.answers = {Answer::No};
    w->close();
    QVERIFY(!w->isVisible());
    QCOMPARE(b.readFile("data/202402.dat"), damaged);
    main.reset();
}

void TestBadBytes::settingsFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expense");
    // Given without line ends; settingsFiles adds the CR itself.
    QTest::addColumn<QList<QByteArray>>("kept"); // lines that must come back byte for byte
    const QByteArray bad("\xff\xfe\x80\xa0");
    const QByteArray base = "[Opt]\r\nRRead=True\r\nmStart=25\r\n[iClas]\r\nNum=2\r\n1=" + sjis("食費")
                            + "\r\n2=" + sjis("交通費") + "\r\n";
    QTest::newRow("bytes not code page 932 in other lines")
        << QByteArray("; " + bad + "\r\n" + base + "[" + bad + "]\r\nx=" + bad + "\r\n")
        << QStringList{"食費", "交通費"} << QList<QByteArray>{"; " + bad, "[" + bad + "]", "x=" + bad};
    // The empty expected name means the text is not compared, since the bytes have no proper
    // reading. The class must still count as the second of two, and its line must survive the
    // save.
    QTest::newRow("bytes not code page 932 in a class name")
        << QByteArray("[Opt]\r\nmStart=25\r\n[iClas]\r\nNum=2\r\n1=" + sjis("食費") + "\r\n2=a" + bad + "\r\n")
        << QStringList{"食費", QString()} << QList<QByteArray>{"2=a" + bad};
    // The name is expected to stop at the NUL, leaving 食費 without "junk". The z line is listed
    // with an explicit length of 3 so that its NUL is part of the comparison.
    QTest::newRow("NUL bytes") << QByteArray("[Opt]\r\nmStart=25\r\n[iClas]\r\nNum=1\r\n1=" + sjis("食費")
                                             + QByteArray("\0junk\r\nz=\0\r\n", 12))
                               << QStringList{"食費"} << QList<QByteArray>{QByteArray("z=\0", 3)};
    // Unlike in a month file, the mark does no harm: [Opt] behind it must still be recognised, as
    // mStart is read from that section, and the mark must stay on its line.
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xef\xbb\xbf" + base) << QStringList{"食費", "交通費"} << QList<QByteArray>{"\xef\xbb\xbf[Opt]"};
    QByteArray lf = base;
    lf.replace("\r\n", "\n");
    QTest::newRow("LF only") << lf << QStringList{"食費", "交通費"} << QList<QByteArray>{};
    QByteArray cr = base;
    cr.replace("\r\n", "\r");
    QTest::newRow("CR only") << cr << QStringList{"食費", "交通費"} << QList<QByteArray>{};
    // The last line has no line end at all, and its class must be read all the same.
    QTest::newRow("mixed line ends") << QByteArray("[Opt]\rRRead=True\nmStart=25\r\n[iClas]\rNum=2\n1=" + sjis("食費")
                                                   + "\r2=" + sjis("交通費"))
                                     << QStringList{"食費", "交通費"} << QList<QByteArray>{};
}

// Loads, saves, loads and saves again: the first save must keep unreadable lines, and the second
// must produce the same file.
void TestBadBytes::settingsFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expense);
    QFETCH(QList<QByteArray>, kept);
    TestBook b(999);
    b.writeFile("Pinora.ini", file);
    SettingsLoad(b.L);
    // The file names a start day, so the user must not be asked for one.
    QCOMPARE(b.prompt.startDialogs, 0);
    QCOMPARE(b.L.MonthStartDay, 25);
    QCOMPARE(b.L.ExpenseClasses.size(), expense.size());
    for (int i = 0; i < expense.size(); ++i)
        if (!expense.at(i).isEmpty())
            QCOMPARE(b.L.ExpenseClasses.at(i).Name, expense.at(i));
    // Taken from the first load, not from the expected column, so names that could not be decoded
    // properly are also held to reading the same after a save.
    const bool rread = b.L.RemarksAutoRead;
    const QVector<ClassItem> classes = b.L.ExpenseClasses;

    QVERIFY(SettingsSave(b.L));
    const QByteArray saved = b.readFile("Pinora.ini");
    const QList<QByteArray> lines = saved.split('\n');
    // Splitting at LF leaves the CR on each line, so a kept line is found only if it was written
    // back with CRLF.
    for (const QByteArray &k : kept)
        QVERIFY2(lines.contains(k + '\r'), k.toHex().constData());
    // Read back: the same settings.
    SettingsLoad(b.L);
    QCOMPARE(b.L.MonthStartDay, 25);
    QCOMPARE(b.L.RemarksAutoRead, rread);
    QCOMPARE(b.L.ExpenseClasses.size(), classes.size());
    for (int i = 0; i < classes.size(); ++i)
        QCOMPARE(b.L.ExpenseClasses.at(i).Name, classes.at(i).Name);
    // A second save changes nothing more.
    QVERIFY(SettingsSave(b.L));
    QCOMPARE(b.readFile("Pinora.ini"), saved);
}

void TestBadBytes::helpFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("topics");
    QTest::newRow("UTF-8 byte-order mark")
        << "file" << QByteArray("\xef\xbb\xbf" + sjis("\"題\",\"本文\"\r\n\"二\",\"二の本文\"\r\n")) << 2;
    // The CR inside the second quoted text belongs to that text and ends no topic; the one after
    // the closing quote does, which makes two topics.
    QTest::newRow("bytes not code page 932, NUL, CR only")
        << "file" << QByteArray("\"\xff\xfe\",\"a\0b\r\xff\"\r\"c\",\"d\"", 21) << 2;
    QTest::newRow("a folder in its place") << "folder" << QByteArray() << 0;
    QTest::newRow("a pipe in its place") << "pipe" << QByteArray() << 0;
}

void TestBadBytes::helpFiles()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(int, topics);
    TestBook b;
    const QString path = b.L.HelpPath();
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("pipe"))
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
    else
        QVERIFY(rely::WriteBytes(path, bytes));
    // A pipe enters the snapshot as "(special)" without being opened, so taking it cannot block.
    const QStringList before = rely::Snapshot(b.dir.path());
    QVector<HelpTopic> read;
    // Opening a pipe for reading waits for a writer, and none comes here. After 20 seconds SIGALRM
    // would end the whole test program instead of letting it hang; alarm(0) cancels it so that it
    // cannot strike a later test.
    alarm(20); // a pipe must not be waited on
    const bool found = HelpFileRead(path, &read);
    alarm(0);
    // A folder or a pipe must be reported as not found, not as a help file without topics.
    QCOMPARE(found, kind == QLatin1String("file"));
    QCOMPARE(read.size(), topics);
    for (const HelpTopic &t : read)
        QVERIFY(!t.title.contains(QChar(0)) && !t.text.contains(QChar(0)));
    QCOMPARE(rely::Snapshot(b.dir.path()), before);
}

QTEST_MAIN(TestBadBytes)
#include "test_bad_bytes.moc"
