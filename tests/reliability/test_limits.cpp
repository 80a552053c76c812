// SPDX-License-Identifier: GPL-3.0-or-later
// Very large inputs are handled in bounded time and memory, without a
// crash and without changing the files:
// - a month file of 1,000,000 rows, every remark different (the worst case
//   for the remark lists): read, shown and saved back identically;
// - a month file whose single line is 100 MB long: a remark of 100 MB is
//   read as it is; a count line of 100 MB is refused as damaged;
// - a month file beyond the largest the program reads (MaxMonthFileSize):
//   refused unread;
// - the worst months within the bounds (MaxMonthRows rows of three texts
//   each, all different; a file of MaxMonthFileSize of long texts), in the
//   form the program writes and with a space after the count: read
//   whole in less than 1 GB; one row more than MaxMonthRows is refused as
//   too large, nothing held;
// - settings files with "Num" 2147483647, with 999 classes in a file of
//   20,000 lines (the most that is read) and a file beyond 1 MB.
// Each case runs in a child process; its time and peak memory are those of
// the case alone.  The time bounds are ten to twenty times what a release
// build needs on an idle machine (a load of 4 costs it two to three times),
// the memory bounds of the large cases about twice (memory does not grow
// with the load; a small case's bound also holds the pages a forked child
// shares with its parent, some 200 MB under a sanitizer): a runaway, a pass
// over the rows for each row or a copy for each line, still goes far beyond
// them.  Sanitizer builds stretch both (reliability.h).
#include "core/files/codepage.h"
#include "core/files/operationini.h"
#include "core/monthfile.h"
#include "core/settings.h"
#include "tests/reliability/reliability.h"
#include "tests/support/scripted.h"

#include <QtTest/QtTest>

using namespace pinora;

class TestLimits : public QObject {
    Q_OBJECT
private slots:
    void millionRows();
    void lineOf100MB_data();
    void lineOf100MB();
    void beyondLargestMonthFile();
    void worstMonthsWithinBounds_data();
    void worstMonthsWithinBounds();
    void settingsFiles_data();
    void settingsFiles();
};

namespace {

void checkBounds(const rely::ChildResult &r, double seconds, double megabytes)
{
    qInfo("%lld ms, peak %lld MB (bounds %.0f s, %.0f MB)", r.elapsedMs, r.peakRssMb, seconds * rely::kTimeFactor,
          megabytes * rely::kMemoryFactor);
    QVERIFY2(r.exited, "the child crashed");
    QVERIFY2(r.status == 0, qPrintable(r.message));
    QVERIFY2(r.elapsedMs <= seconds * rely::kTimeFactor * 1000, "too slow");
    QVERIFY2(r.peakRssMb <= megabytes * rely::kMemoryFactor, "too much memory");
}

#define CHILD_CHECK(cond)                                                                                              \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            return QStringLiteral("%1 (line %2)").arg(QLatin1String(#cond)).arg(__LINE__);                             \
    } while (0)

} // namespace

void TestLimits::millionRows()
{
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 1, 10);
    const QString path = b.L.MonthPath(QStringLiteral("202401"));
    QByteArray bytes;
    {
        QVector<Entry> rows;
        rows.reserve(1000000);
        for (int i = 0; i < 1000000; ++i)
            rows.append(Entry{i % 32, i % 3 ? KindExpense() : KindIncome(),
                              i % 3 ? QStringLiteral("食費") : QStringLiteral("給与"),
                              i % 3 ? -(i % 100000) : i % 100000, QStringLiteral("備考%1").arg(i)});
        bytes = MonthFileBytes(rows);
    }
    QVERIFY(rely::WriteBytes(path, bytes));
    const rely::ChildResult r = rely::RunInChild([&]() -> QString {
        MonthFileLoad(b.L);
        CHILD_CHECK(b.prompt.shown.isEmpty());
        CHILD_CHECK(b.L.EntryTable.size() == 1000000);
        CHILD_CHECK(b.L.ExpenseClasses.at(0).RemarkList.size() == 666666);
        CHILD_CHECK(b.view.remarkBox.size() == 1000000);
        CHILD_CHECK(b.view.day.lines.size() == 31250);
        CHILD_CHECK(MonthFileSave(b.L));
        return QString();
    });
    checkBounds(r, 15, 1500);
    QCOMPARE(rely::ReadBytes(path), bytes);
}

void TestLimits::lineOf100MB_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<char>("fill");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<int>("rows");
    QTest::newRow("remark of 100 MB") << QByteArray("1\r\n5,\"a\",\"b\",1,\"") << 'x' << QByteArray("\"\r\n") << 1;
    QTest::newRow("count line of 100 MB") << QByteArray() << '9' << QByteArray("\r\n") << 0;
    QTest::newRow("100 MB without a line end") << QByteArray("1\r\n") << ',' << QByteArray() << 0;
}

void TestLimits::lineOf100MB()
{
    QFETCH(QByteArray, head);
    QFETCH(char, fill);
    QFETCH(QByteArray, tail);
    QFETCH(int, rows);
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 1, 10);
    const QString path = b.L.MonthPath(QStringLiteral("202401"));
    const qsizetype size = 100 * 1024 * 1024;
    QByteArray bytes = head + QByteArray(size, fill) + tail;
    QVERIFY(rely::WriteBytes(path, bytes));
    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    bytes.clear();
    bytes.squeeze();
    const rely::ChildResult r = rely::RunInChild([&]() -> QString {
        MonthFileLoad(b.L);
        CHILD_CHECK(b.L.EntryTable.size() == rows);
        if (rows) {
            CHILD_CHECK(b.prompt.shown.isEmpty());
            CHILD_CHECK(b.L.EntryTable.at(0).Remarks.size() == size);
        } else {
            CHILD_CHECK(b.prompt.shown.size() == 1);
            CHILD_CHECK(b.prompt.shown.at(0).text.contains(QStringLiteral("正しく読みこめませんでした")));
            // Closing without changes writes nothing.
            CHILD_CHECK(!b.L.Modified);
        }
        return QString();
    });
    checkBounds(r, 5, 1500);
    QCOMPARE(QCryptographicHash::hash(rely::ReadBytes(path), QCryptographicHash::Sha1), hash);
}

void TestLimits::beyondLargestMonthFile()
{
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 1, 10);
    const QString path = b.L.MonthPath(QStringLiteral("202401"));
    // A sparse file: its size costs no disk.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("1\r\n5,\"a\",\"b\",1,\"\"\r\n");
    QVERIFY(f.resize(MaxMonthFileSize + 1));
    f.close();
    const rely::ChildResult r = rely::RunInChild([&]() -> QString {
        MonthFileLoad(b.L);
        CHILD_CHECK(b.L.EntryTable.isEmpty());
        CHILD_CHECK(b.prompt.shown.size() == 1);
        CHILD_CHECK(b.prompt.shown.at(0).text.contains(QStringLiteral("大きすぎます")));
        // The user adds a row and saves: the big file is not replaced without a yes.
        b.L.EntryTable.append(Entry{3, KindExpense(), QStringLiteral("食費"), -1, QString()});
        b.L.Modified = true;
        b.prompt.answers = {Answer::No};
        CHILD_CHECK(!MonthFileSave(b.L));
        CHILD_CHECK(b.L.Modified);
        return QString();
    });
    checkBounds(r, 1, 200);
    QCOMPARE(QFileInfo(path).size(), MaxMonthFileSize + 1);
}

void TestLimits::worstMonthsWithinBounds_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("textBytes"); // of each remark; 0: three short different texts a row
    QTest::addColumn<bool>("general");  // a space after the count, as an editor may leave it
    QTest::addColumn<bool>("tooLarge");
    for (bool general : {false, true}) {
        const char *form = general ? ", general form" : ", as written";
        QTest::newRow(qPrintable(QStringLiteral("most rows, all texts different%1").arg(form)))
            << MaxMonthRows << 0 << general << false;
        // 64 rows of 2 MB remarks: the file at its largest.
        const int big = int(MaxMonthFileSize / 64) - 64;
        QTest::newRow(qPrintable(QStringLiteral("largest file of long remarks%1").arg(form)))
            << 64 << big << general << false;
        QTest::newRow(qPrintable(QStringLiteral("one row too many%1").arg(form)))
            << MaxMonthRows + 1 << -1 << general << true;
    }
}

void TestLimits::worstMonthsWithinBounds()
{
    QFETCH(int, rows);
    QFETCH(int, textBytes);
    QFETCH(bool, general);
    QFETCH(bool, tooLarge);
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 1, 10);
    const QString path = b.L.MonthPath(QStringLiteral("202401"));
    {
        QByteArray bytes = QByteArray::number(rows) + (general ? " \r\n" : "\r\n");
        bytes.reserve(qsizetype(MaxMonthFileSize));
        const QByteArray longText(qMax(textBytes, 0), 'x');
        for (int i = 0; i < rows; ++i) {
            const QByteArray n = QByteArray::number(i, 36);
            bytes += QByteArray::number(i % 32);
            if (textBytes < 0)
                bytes += ",\"\",\"\",0,\"\"\r\n"; // the shortest row
            else if (textBytes == 0)
                bytes += ",\"k" + n + "\",\"c" + n + "\",-1,\"r" + n + "\"\r\n";
            else
                bytes += ",\"k\",\"c\",-1,\"" + n + longText + "\"\r\n";
        }
        QVERIFY(bytes.size() <= MaxMonthFileSize);
        QVERIFY(rely::WriteBytes(path, bytes));
    }
    const rely::ChildResult r = rely::RunInChild([&]() -> QString {
        MonthFileLoad(b.L);
        if (tooLarge) {
            CHILD_CHECK(b.L.EntryTable.isEmpty());
            CHILD_CHECK(b.prompt.shown.size() == 1);
            CHILD_CHECK(b.prompt.shown.at(0).text.contains(QStringLiteral("大きすぎます")));
        } else {
            CHILD_CHECK(b.prompt.shown.isEmpty());
            CHILD_CHECK(b.L.EntryTable.size() == rows);
            CHILD_CHECK(b.L.EntryTable.at(rows - 1).Remarks.startsWith(
                QString::number(rows - 1, 36).prepend(textBytes ? "" : "r")));
        }
        return QString();
    });
    checkBounds(r, 10, 1000);
}

void TestLimits::settingsFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("sparseTo");
    QTest::addColumn<int>("expense");
    QTest::addColumn<bool>("saved");

    QTest::newRow("Num 2147483647") << QByteArray(
        "[Opt]\r\nmStart=25\r\n[iClas]\r\nNum=2147483647\r\n1=x\r\n[eClas]\r\nNum=2147483647\r\n")
                                    << qint64(0) << 1 << true;
    // 999 classes of each kind, the names at the end of their sections
    // after junk lines, the file as long as is read.
    QByteArray big("[Opt]\r\nmStart=25\r\n");
    for (const char *section : {"iClas", "eClas"}) {
        big += QByteArray("[") + section + "]\r\nNum=999\r\n";
        for (int i = 0; i < 8990; ++i)
            big += "junk\r\n";
        for (int i = 1; i <= 999; ++i)
            big += QByteArray::number(i) + "=" + sjis("分類") + QByteArray::number(i) + "\r\n";
    }
    while (big.count('\n') < 20000)
        big += "\r\n";
    QTest::newRow("999 classes in 20,000 lines") << big << qint64(0) << 999 << true;
    QTest::newRow("beyond 1 MB") << QByteArray("[Opt]\r\nmStart=25\r\n[iClas]\r\nNum=2\r\n")
                                 << qint64(3) * 1024 * 1024 * 1024 << 2 << false;
}

void TestLimits::settingsFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, sparseTo);
    QFETCH(int, expense);
    QFETCH(bool, saved);
    TestBook b(999);
    b.writeFile("Pinora.ini", file);
    if (sparseTo) {
        QFile f(b.L.IniPath());
        QVERIFY(f.resize(sparseTo));
    }
    const QFileInfo before(b.L.IniPath());
    const rely::ChildResult r = rely::RunInChild([&]() -> QString {
        SettingsLoad(b.L);
        CHILD_CHECK(b.prompt.startDialogs == 0);
        CHILD_CHECK(b.L.MonthStartDay == 25);
        CHILD_CHECK(b.L.ExpenseClasses.size() == expense);
        if (expense == 999)
            CHILD_CHECK(b.L.IncomeClasses.at(998).Name == QStringLiteral("分類999"));
        CHILD_CHECK(SettingsSave(b.L) == saved);
        if (!saved) {
            CHILD_CHECK(b.prompt.shown.size() == 1);
            CHILD_CHECK(b.prompt.shown.at(0).text.contains(QStringLiteral("大きすぎます")));
        }
        return QString();
    });
    checkBounds(r, 1, 200);
    if (!saved) {
        QCOMPARE(QFileInfo(b.L.IniPath()).size(), before.size());
        QCOMPARE(QFileInfo(b.L.IniPath()).lastModified(), before.lastModified());
    }
}

QTEST_GUILESS_MAIN(TestLimits)
#include "test_limits.moc"
