// SPDX-License-Identifier: GPL-3.0-or-later
// The start of the program before any window: the command line, where the
// files live, the lock on the data folder, and the CSV export.
#include "core/appdirs.h"
#include "core/commandline.h"
#include "core/csvexport.h"
#include "core/files/codepage.h"
#include "core/instancelock.h"
#include "core/yearsummary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <unistd.h>

using namespace pinora;
using Action = CommandLine::Action;

namespace {

// The checks in here return only from this helper. A failure is recorded against the running test,
// but the test itself goes on to its next line.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made on the way, so a test can name data/202401.dat in an empty temporary
    // folder without creating data first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The bytes may still sit in the buffer after this check. They reach the disk when f closes at
    // the end of the function, so callers can read the file as soon as the helper returns.
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// Month files and settings are CP932 on disk, while the literals in these tests are Unicode. Line
// ends pass through as given, so callers spell out \r\n themselves.
void writeCp932(const QString &path, const QString &text)
{
    writeFile(path, ToCp932(text));
}

} // namespace

// Each slot that touches the disk makes its own temporary folder, so the tests share no state and
// can run singly or in any order. A slot whose name ends in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // The action travels as an int, so the enum needs no registration as a metatype. For rows that
    // end in Refuse the path column is a placeholder, since commandLine() does not compare it.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("path");
        QTest::newRow("none") << QStringList{} << int(Action::Run) << QString();
        QTest::newRow("month file") << QStringList{"/x/data/202401.dat"} << int(Action::Run) << "/x/data/202401.dat";
        QTest::newRow("second path ignored") << QStringList{"a.dat", "b.dat"} << int(Action::Run) << "a.dat";
        QTest::newRow("-- before a dash name") << QStringList{"--", "-odd.dat"} << int(Action::Run) << "-odd.dat";
        QTest::newRow("--help") << QStringList{"--help"} << int(Action::Help) << QString();
        QTest::newRow("-h") << QStringList{"-h"} << int(Action::Help) << QString();
        QTest::newRow("--version") << QStringList{"--version"} << int(Action::Version) << QString();
        QTest::newRow("export to stdout") << QStringList{"--export-csv"} << int(Action::ExportCsv) << QString();
        // For the CSV export "-" and no argument at all both come out as an empty path. The PDF
        // export differs: it has to be given a target, and its "-" is kept as the path.
        QTest::newRow("export to -") << QStringList{"--export-csv", "-"} << int(Action::ExportCsv) << QString();
        QTest::newRow("export to file") << QStringList{"--export-csv", "out.csv"} << int(Action::ExportCsv)
                                        << "out.csv";
        QTest::newRow("year summary") << QStringList{"--year-summary", "2024"} << int(Action::YearSummary) << QString();
        QTest::newRow("year summary without a year")
            << QStringList{"--year-summary"} << int(Action::Refuse) << QString();
        QTest::newRow("year summary of no year")
            << QStringList{"--year-summary", "24"} << int(Action::Refuse) << QString();
        QTest::newRow("year summary and more")
            << QStringList{"--year-summary", "2024", "x"} << int(Action::Refuse) << QString();
        // An import is an ordinary run: the action stays Run and path stays empty, because the
        // file goes into the statement field, which commandLine() checks for every row.
        QTest::newRow("import") << QStringList{"--import", "明細.csv"} << int(Action::Run) << QString();
        QTest::newRow("import of nothing") << QStringList{"--import"} << int(Action::Refuse) << QString();
        QTest::newRow("import of two") << QStringList{"--import", "a.csv", "b.csv"} << int(Action::Refuse) << QString();
        QTest::newRow("pdf") << QStringList{"--pdf", "202401", "m.pdf"} << int(Action::Pdf) << "m.pdf";
        QTest::newRow("pdf to -") << QStringList{"--pdf", "202412", "-"} << int(Action::Pdf) << "-";
        // The month is checked as a month and not just as six digits: 202412 passes in the row
        // above, 202413 is refused.
        QTest::newRow("pdf of no month") << QStringList{"--pdf", "202413", "m.pdf"} << int(Action::Refuse) << QString();
        QTest::newRow("pdf without a file") << QStringList{"--pdf", "202401"} << int(Action::Refuse) << QString();
        QTest::newRow("pdf to an option") << QStringList{"--pdf", "202401", "-x"} << int(Action::Refuse) << QString();
        QTest::newRow("unknown option") << QStringList{"--bogus"} << int(Action::Refuse) << QString();
        QTest::newRow("Qt's own option") << QStringList{"-platform", "xcb"} << int(Action::Refuse) << QString();
        QTest::newRow("option after a path") << QStringList{"a.dat", "-x"} << int(Action::Refuse) << QString();
        QTest::newRow("export two files") << QStringList{"--export-csv", "a", "b"} << int(Action::Refuse) << QString();
        QTest::newRow("export option") << QStringList{"--export-csv", "--help"} << int(Action::Refuse) << QString();
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, action);
        QFETCH(QString, path);
        const CommandLine c = ParseCommandLine(args);
        QCOMPARE(int(c.action), action);
        // A refusal has to name something the user typed. For "--year-summary 24" either word
        // would pass, the first by its dash and the second by being an argument; with more than
        // two arguments any text is accepted.
        if (c.action != Action::Refuse)
            QCOMPARE(c.path, path);
        else
            QVERIFY(c.refused.startsWith('-') || args.size() > 2 || args.contains(c.refused));
        if (c.action == Action::YearSummary)
            QCOMPARE(c.year, args.at(1).toInt());
        // This runs for every row, including the one without arguments, so the first argument is
        // fetched with value(0), which gives an empty string where at(0) would assert. Any row
        // other than an accepted import must leave statement empty.
        QCOMPARE(c.statement, c.action == Action::Run && args.value(0) == "--import" ? args.at(1) : QString());
        if (c.action == Action::Pdf)
            QCOMPARE(c.month, args.at(1));
    }
    void usageAndVersion()
    {
        QVERIFY(UsageText().contains("--export-csv"));
        QVERIFY(UsageText().contains("--import FILE"));
        QVERIFY(UsageText().contains("--pdf"));
        QVERIFY(UsageText().contains("--help"));
        // The version is spelled out here, so this line has to change together with the program's
        // version.
        QVERIFY(VersionLine().endsWith(" 0.9.4"));
        QVERIFY(VersionLine().startsWith("ピノラ"));
    }

    // One program folder is taken through three states in turn: writable and empty, writable with
    // settings and data in it, and read-only. The order matters, as each step relies on what the
    // one before left behind.
    void appDirs()
    {
        QTemporaryDir tmp;
        const QString prog = tmp.path() + "/prog", home = tmp.path() + "/home";
        QVERIFY(QDir().mkpath(prog));
        // A writable program folder keeps everything beside the program.
        AppDirs d = ChooseAppDirs(prog, home);
        QCOMPARE(d.dataRoot, prog);
        QVERIFY(!d.userFolder);
        QCOMPARE(d.helpPath, prog + "/Help.dat");
        // Built for a system install, never beside the program: not even
        // a writable folder (root in /usr/bin, a user's ~/.local/bin) nor
        // one that already holds settings or data.
        writeFile(prog + "/Pinora.ini", "x");
        QVERIFY(QDir().mkpath(prog + "/data"));
        d = ChooseAppDirs(prog, home, Layout::System);
        QCOMPARE(d.dataRoot, home + "/pinora");
        QVERIFY(d.userFolder);
        // The folder was writable in this case, so the notice must not give "cannot be written" as
        // the reason for using the user's folder.
        QVERIFY(!UserFolderNotice(d.dataRoot, Layout::System).contains("書きこめない"));
        // The settings and data go before the folder is made read-only. Afterwards they could not
        // be deleted, and the last case is meant to start from a bare folder.
        QVERIFY(QFile::remove(prog + "/Pinora.ini"));
        QVERIFY(QDir(prog + "/data").removeRecursively());

        // The skip leaves the function, so it has to stand after the checks that hold for root
        // too. Those have run by then, although the test is reported as skipped.
        if (::geteuid() == 0)
            QSKIP("root writes into any folder; the read-only cases run in the smoke test");
        QVERIFY(QFile::setPermissions(prog, QFile::ReadOwner | QFile::ExeOwner));
        // No layout is passed this time, so the default one has to fall back to the user's folder
        // purely because the program folder refuses writing.
        d = ChooseAppDirs(prog, home);
        QCOMPARE(d.dataRoot, home + "/pinora");
        QVERIFY(d.userFolder);
        QVERIFY(QFile::setPermissions(prog, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    void helpFromInstalledShare()
    {
        QTemporaryDir tmp;
        const QString bin = tmp.path() + "/bin", share = tmp.path() + "/share/pinora";
        QVERIFY(QDir().mkpath(bin));
        writeFile(share + "/Help.dat", "x");
        QCOMPARE(ChooseAppDirs(bin, tmp.path()).helpPath, share + "/Help.dat");
        // One beside the program file comes first.
        writeFile(bin + "/Help.dat", "y");
        QCOMPARE(ChooseAppDirs(bin, tmp.path()).helpPath, bin + "/Help.dat");
    }

    void lockIsExclusiveAndSurvivesStaleFiles()
    {
        QTemporaryDir tmp;
        const QString path = InstanceLock::PathIn(tmp.path());
        // What a crashed copy may have left: nothing readable, any bytes, a
        // file no one may open.
        for (const QByteArray &left : {QByteArray(), QByteArray("garbage\x01\xff"), QByteArray("99999999\n")}) {
            writeFile(path, left);
            // With all permission bits cleared, an ordinary user cannot open the file by its name,
            // so taking the lock must not depend on reading or reopening what was left.
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions())); // and unreadable
            InstanceLock a, b;
            QCOMPARE(a.Acquire(tmp.path()), InstanceLock::Result::Locked);
            // Both objects live in the same process, so the lock must tell holders apart within
            // one process. A lock owned by the process as a whole, such as fcntl's record locks,
            // would let b in as well.
            QCOMPARE(b.Acquire(tmp.path()), InstanceLock::Result::Busy);
            a.Release();
            QVERIFY(!QFile::exists(path)); // an ended copy leaves nothing behind
            // Now b gets what it was refused a moment ago, so a Busy result does not spoil the
            // object for another try. It goes out of scope still holding the lock, and the next
            // round takes the same path again.
            QCOMPARE(b.Acquire(tmp.path()), InstanceLock::Result::Locked);
        }
    }
    void lockThatCannotBeMade()
    {
        QTemporaryDir tmp;
        InstanceLock a;
        // The folder has to exist beforehand: Acquire reports Failed and does not create it.
        // Failed is kept apart from Busy, which means that another copy holds the lock.
        QCOMPARE(a.Acquire(tmp.path() + "/missing"), InstanceLock::Result::Failed);
        QVERIFY(!a.Error().isEmpty());
        QVERIFY(QDir().mkpath(InstanceLock::PathIn(tmp.path()))); // a folder of that name
        QCOMPARE(a.Acquire(tmp.path()), InstanceLock::Result::Failed);
    }

    void csvField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "食費"
                               << "食費";
        // An empty text stays an empty field, without a pair of quotes.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("comma") << "昼食, 駅前"
                               << "\"昼食, 駅前\"";
        // A quote inside the text is doubled and the whole field is then wrapped: 5" becomes
        // "5""", where the last quote is the closing one.
        QTest::newRow("quote") << "5\""
                               << "\"5\"\"\"";
        QTest::newRow("line end") << "a\r\nb"
                                  << "\"a\r\nb\"";
    }
    void csvField()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(CsvField(text), field);
    }

    // Start day 25: a day before the 25th lies in the next calendar month,
    // plan rows come first, entries by date and in table order within one.
    void exportStartDay25()
    {
        QTemporaryDir tmp;
        const QString data = tmp.path() + "/data";
        // The first line gives the number of rows that follow, here 5, and each row holds day,
        // kind, class, amount and remark. Day 0 marks a plan row, which belongs to no date.
        writeCp932(data + "/202401.dat", "5\r\n"
                                         "0,\"収入\",\"給与\",250000,\"\"\r\n"
                                         "3,\"支出\",\"食費\",-1234,\"昼食, 駅前\"\r\n"
                                         "3,\"支出\",\"日用品\",-398,\"\"\r\n"
                                         "25,\"支出\",\"食費\",-500,\"\"\r\n"
                                         "29,\"支出\",\"食費\",-1,\"うるう\"\r\n");
        // This month is written after January but must come first in the export. Day 31 is not
        // before the 25th, so it stays in December.
        writeCp932(data + "/202312.dat", "1\r\n31,\"支出\",\"食費\",-10,\"大晦日\"\r\n");
        // A .dat file whose name is not a month is passed over silently; it must not turn up as a
        // problem, or r.ok() below would fail.
        writeFile(data + "/notes.dat", "not a month");
        const CsvExportResult r = CsvExport(data, 25);
        QVERIFY(r.ok());
        // With start day 25, day 3 of 202401 becomes 2024-02-03 while the month column stays
        // 2024-01. Sorting goes by that real date, so the rows of day 3, first in the file, come
        // out after the 25th and the 29th.
        QCOMPARE(QString::fromUtf8(r.csv), QStringLiteral("month,date,kind,class,amount,remark,row\r\n"
                                                          "2023-12,2023-12-31,支出,食費,-10,大晦日,entry\r\n"
                                                          "2024-01,,収入,給与,250000,,plan\r\n"
                                                          "2024-01,2024-01-25,支出,食費,-500,,entry\r\n"
                                                          "2024-01,2024-01-29,支出,食費,-1,うるう,entry\r\n"
                                                          "2024-01,2024-02-03,支出,食費,-1234,\"昼食, 駅前\",entry\r\n"
                                                          "2024-01,2024-02-03,支出,日用品,-398,,entry\r\n"));
        // The comparison above cannot see a byte order mark, because QString::fromUtf8 drops a
        // leading one. The raw bytes have to be looked at separately.
        QVERIFY(!r.csv.startsWith("\xEF\xBB\xBF"));
    }

    // Start day 1 and a damaged month: its readable rows, and its name.
    void exportStartDay1WithDamagedMonth()
    {
        QTemporaryDir tmp;
        const QString data = tmp.path() + "/data";
        writeCp932(data + "/202402.dat",
                   "2\r\n10,\"収入\",\"給与\",1000,\"賞与,夏\"\r\n2,\"支出\",\"食費\",-5,\"\"\r\n");
        // The count promises 3 rows, but only one readable row and one broken line follow. The
        // month is still reported as a single problem, and the readable row is exported.
        writeCp932(data + "/202403.dat", "3\r\n1,\"支出\",\"食費\",-7,\"\"\r\nthis is not a row\r\n");
        const CsvExportResult r = CsvExport(data, 1);
        QCOMPARE(r.problems.size(), 1);
        QVERIFY(r.problems.first().contains("202403.dat"));
        QCOMPARE(QString::fromUtf8(r.csv), QStringLiteral("month,date,kind,class,amount,remark,row\r\n"
                                                          "2024-02,2024-02-02,支出,食費,-5,,entry\r\n"
                                                          "2024-02,2024-02-10,収入,給与,1000,\"賞与,夏\",entry\r\n"
                                                          "2024-03,2024-03-01,支出,食費,-7,,entry\r\n"));
    }

    // The last column tells the rows apart, the columns before it keep
    // their places: the amounts of the entry rows alone sum to what came
    // in and went out.
    void exportRowColumn_data()
    {
        QTest::addColumn<QString>("row");  // as the month file holds it
        QTest::addColumn<QString>("line"); // as the export writes it
        QTest::newRow("expense") << "3,\"支出\",\"食費\",-1234,\"昼食\""
                                 << "2024-01,2024-01-03,支出,食費,-1234,昼食,entry";
        QTest::newRow("income") << "25,\"収入\",\"給与\",250000,\"\""
                                << "2024-01,2024-01-25,収入,給与,250000,,entry";
        QTest::newRow("plan expense") << "0,\"支出\",\"食費\",-40000,\"予算\""
                                      << "2024-01,,支出,食費,-40000,予算,plan";
        QTest::newRow("plan income") << "0,\"収入\",\"給与\",250000,\"\""
                                     << "2024-01,,収入,給与,250000,,plan";
        // A row counts as carry-over by its kind, income, together with its class 繰越金 and a day
        // other than 0. The rows below vary one thing at a time: sign and remark make no
        // difference, while an expense is an entry and day 0 is a plan.
        QTest::newRow("carry-over") << "1,\"収入\",\"繰越金\",190000,\"2023年12月繰越金\""
                                    << "2024-01,2024-01-01,収入,繰越金,190000,2023年12月繰越金,carryover";
        QTest::newRow("negative carry-over") << "1,\"収入\",\"繰越金\",-5000,\"2023年12月繰越金\""
                                             << "2024-01,2024-01-01,収入,繰越金,-5000,2023年12月繰越金,carryover";
        QTest::newRow("carry-over with its remark changed") << "1,\"収入\",\"繰越金\",10,\"前月から\""
                                                            << "2024-01,2024-01-01,収入,繰越金,10,前月から,carryover";
        QTest::newRow("an expense of a class 繰越金") << "2,\"支出\",\"繰越金\",-10,\"\""
                                                      << "2024-01,2024-01-02,支出,繰越金,-10,,entry";
        QTest::newRow("a plan row of the class 繰越金") << "0,\"収入\",\"繰越金\",10,\"\""
                                                        << "2024-01,,収入,繰越金,10,,plan";
    }
    void exportRowColumn()
    {
        QFETCH(QString, row);
        QFETCH(QString, line);
        QTemporaryDir tmp;
        // Start day 1 keeps every dated row in the calendar month of its file, so the expected
        // lines need no shifting of dates.
        writeCp932(tmp.path() + "/data/202401.dat", "1\r\n" + row + "\r\n");
        const CsvExportResult r = CsvExport(tmp.path() + "/data", 1);
        QVERIFY(r.ok());
        QCOMPARE(QString::fromUtf8(r.csv), "month,date,kind,class,amount,remark,row\r\n" + line + "\r\n");
    }

    void exportCommandWritesFileWholeAndUsesTheStartDay()
    {
        QTemporaryDir tmp;
        writeCp932(tmp.path() + "/Pinora.ini", "[Opt]\r\nRRead=False\r\nmStart=25\r\n");
        // Day 3 comes out as 2024-02-03 only if the command really took start day 25 from the
        // settings file; with start day 1 it would be 2024-01-03.
        writeCp932(tmp.path() + "/data/202401.dat", "1\r\n3,\"支出\",\"食費\",-1,\"\"\r\n");
        const QString out = tmp.path() + "/out.csv";
        QCOMPARE(CsvExportCommand(tmp.path(), out), 0);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().endsWith("2024-01,2024-02-03,支出,食費,-1,,entry\r\n"));
        // No start day yet: nothing written, a status of its own (1 is a
        // damaged month).
        QTemporaryDir fresh;
        QCOMPARE(CsvExportCommand(fresh.path(), fresh.path() + "/out.csv"), 3);
        QVERIFY(!QFile::exists(fresh.path() + "/out.csv"));
        QCOMPARE(YearSummaryCommand(fresh.path(), 2024), 3);
        // An output that cannot be written: another one.
        QCOMPARE(CsvExportCommand(tmp.path(), tmp.path() + "/no/such/folder/out.csv"), 4);
        // A damaged month: its readable rows, and 1.
        writeCp932(tmp.path() + "/data/202402.dat", "2\r\n3,\"支出\",\"食費\",-2,\"\"\r\n");
        QCOMPARE(CsvExportCommand(tmp.path(), out), 1);
    }
};

// The guiless main creates a QCoreApplication only, so these tests run without a display.
QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
