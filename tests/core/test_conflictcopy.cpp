// SPDX-License-Identifier: GPL-3.0-or-later
// Two computers on one synced data folder: the names of the copies sync
// tools keep, the comparison of two versions of a month row by row, and
// the copies taken in when their month is opened.
#include "core/conflictcopy.h"
#include "core/csvexport.h"
#include "core/files/monthformat.h"
#include "core/journal.h"
#include "core/monthfile.h"
#include "core/monthset.h"
#include "core/rowmerge.h"
#include "core/undo.h"
#include "tests/support/scripted.h"

#include <QtTest/QtTest>

#include <cstdio>

using namespace pinora;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

Entry income(int day, const char *clas, qint32 money, const char *remark = "")
{
    return row(day, KindIncome(), s(clas), money, s(remark));
}

QVector<Entry> onlyOtherRows(const RowMerge &m)
{
    QVector<Entry> rows;
    for (const MergeRow &r : m.onlyOther)
        rows.append(r.row);
    return rows;
}

// Another program's write of a whole file, in its place at once.
bool rely_write(const QString &path, const QByteArray &bytes)
{
    QFile f(path + ".other");
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    return ::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(path).constData()) == 0;
}

QVector<bool> onlyOtherChecks(const RowMerge &m)
{
    QVector<bool> checks;
    for (const MergeRow &r : m.onlyOther)
        checks.append(r.checked);
    return checks;
}

} // namespace

class TestConflictCopy : public QObject {
    Q_OBJECT
private slots:
    void copyNames_data();
    void copyNames();
    void merge_data();
    void merge();
    void copiesTakenInAtOpening();
    void copiesAreNoMonths();
    void putAwayKeepsWhatIsThere();
    void twoComputersMergeAtSave();
    void mergeAtSaveCancelledOrChangedAgain();
};

void TestConflictCopy::copyNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("month");
    const auto add
        = [](const char *tag, const char *name, const char *month) { QTest::newRow(tag) << s(name) << s(month); };
    add("syncthing", "202401.sync-conflict-20240110-093015-ABCDEFG.dat", "202401");
    add("syncthing, no device (before 0.14)", "202312.sync-conflict-20240110-093015.dat", "202312");
    add("nextcloud / owncloud", "202401 (conflicted copy 2024-01-10 093015).dat", "202401");
    add("owncloud before 2.5", "202401_conflict-20240110-093015.dat", "202401");
    add("dropbox", "202401 (laptop's conflicted copy 2024-01-10).dat", "202401");
    add("dropbox, second of a day", "202401 (Taro Yamada's conflicted copy 2024-01-10 (1)).dat", "202401");
    add("dropbox, typographic apostrophe", "202401 (laptop’s conflicted copy 2024-01-10).dat", "202401");
    add("dropbox in japanese", "202401 (laptop の競合コピー 2024-01-10).dat", "202401");
    add("dropbox in japanese, no space", "202401 (居間のPCの競合コピー 2024-01-10).dat", "202401");
    add("seafile", "202401 (SFConflict taro@example.com 2024-01-10-09-30-15).dat", "202401");
    // Look-alikes, and copies that are not of a month file.
    add("the month file itself", "202401.dat", "");
    add("a copy by hand", "202401-copy.dat", "");
    add("month 13", "202413.sync-conflict-20240110-093015-ABCDEFG.dat", "");
    add("seven digits", "2024011.sync-conflict-20240110-093015-ABCDEFG.dat", "");
    add("no real date", "202401.sync-conflict-20241310-093015-ABCDEFG.dat", "");
    add("no real time", "202401 (conflicted copy 2024-01-10 253015).dat", "");
    add("another extension", "202401.sync-conflict-20240110-093015-ABCDEFG.txt", "");
    add("extension in capitals", "202401 (conflicted copy 2024-01-10 093015).DAT", "");
    add("syncthing temporary", "~syncthing~202401.dat.tmp", "");
    add("syncthing copy of the journal", ".202401.dat.sync-conflict-20240110-093015-ABCDEFG.pinora-journal", "");
    add("copy of a backup", "202401.dat.sync-conflict-20240110-093015-ABCDEFG.20240110", "");
    add("conflicted copy without a date", "202401 (conflicted copy).dat", "");
    add("dropbox without a name", "202401 ('s conflicted copy 2024-01-10).dat", "");
    add("seafile without a moment", "202401 (SFConflict taro@example.com).dat", "");
    add("text after the copy", "202401 (conflicted copy 2024-01-10 093015) 2.dat", "");
}

void TestConflictCopy::copyNames()
{
    QFETCH(QString, name);
    QFETCH(QString, month);
    QCOMPARE(ConflictCopyMonth(name), month);
}

void TestConflictCopy::merge_data()
{
    QTest::addColumn<QVector<Entry>>("here");
    QTest::addColumn<QVector<Entry>>("other");
    QTest::addColumn<QVector<Entry>>("onlyOther");
    QTest::addColumn<QVector<bool>>("checked");
    QTest::addColumn<QVector<Entry>>("onlyHere");
    QTest::addColumn<int>("equal");
    const Entry a = spend(3, -500, s("パン")), b = spend(3, -800), c = spend(10, -1200, s("夕食"));
    const Entry plan = row(0, KindExpense(), s("食費"), -40000, QString());
    const Entry plan2 = row(0, KindIncome(), s("給与"), 250000, QString());
    // Start day 25 in February 2024's month: the form of its carry-over row.
    const Entry carry = income(25, "繰越金", 5000, "2024年01月繰越金");
    const Entry carryOther = income(25, "繰越金", 4200, "2024年01月繰越金");
    const Entry notCarry = income(25, "繰越金", 4200, "手で入れた繰越");

    QTest::newRow("the same rows in another order") << QVector<Entry>{a, b, c} << QVector<Entry>{c, a, b}
                                                    << QVector<Entry>{} << QVector<bool>{} << QVector<Entry>{} << 3;
    QTest::newRow("rows only on either side") << QVector<Entry>{a, b} << QVector<Entry>{b, c} << QVector<Entry>{c}
                                              << QVector<bool>{true} << QVector<Entry>{a} << 1;
    QTest::newRow("an empty month takes every row")
        << QVector<Entry>{} << QVector<Entry>{a, plan} << QVector<Entry>{a, plan} << QVector<bool>{true, true}
        << QVector<Entry>{} << 0;
    // Two equal lunches on one computer, three on the other: one is new.
    QTest::newRow("equal rows counted") << QVector<Entry>{a, a, c} << QVector<Entry>{a, c, a, a} << QVector<Entry>{a}
                                        << QVector<bool>{true} << QVector<Entry>{} << 3;
    QTest::newRow("fewer equal rows there: none removed here")
        << QVector<Entry>{a, a, a} << QVector<Entry>{a} << QVector<Entry>{} << QVector<bool>{} << QVector<Entry>{a, a}
        << 1;
    // Any field apart makes two rows.
    QTest::newRow("compared whole") << QVector<Entry>{a}
                                    << QVector<Entry>{spend(4, -500, s("パン")), spend(3, -501, s("パン")),
                                                      spend(3, -500, s("パン ")),
                                                      row(3, KindExpense(), s("日用品"), -500, s("パン")),
                                                      row(3, KindIncome(), s("食費"), -500, s("パン"))}
                                    << QVector<Entry>{spend(4, -500, s("パン")), spend(3, -501, s("パン")),
                                                      spend(3, -500, s("パン ")),
                                                      row(3, KindExpense(), s("日用品"), -500, s("パン")),
                                                      row(3, KindIncome(), s("食費"), -500, s("パン"))}
                                    << QVector<bool>{true, true, true, true, true} << QVector<Entry>{a} << 0;
    QTest::newRow("plan rows like entries") << QVector<Entry>{plan, a} << QVector<Entry>{plan, plan2, a}
                                            << QVector<Entry>{plan2} << QVector<bool>{true} << QVector<Entry>{} << 2;
    QTest::newRow("the same carry-over on both") << QVector<Entry>{carry, a} << QVector<Entry>{carry, b}
                                                 << QVector<Entry>{b} << QVector<bool>{true} << QVector<Entry>{a} << 1;
    // Each computer carried its own balance over: the other's is shown,
    // unchecked, so that the balance is not counted twice.
    QTest::newRow("another carry-over while the month has one")
        << QVector<Entry>{carry, a} << QVector<Entry>{carryOther, a} << QVector<Entry>{carryOther}
        << QVector<bool>{false} << QVector<Entry>{carry} << 1;
    QTest::newRow("a carry-over the month lacks")
        << QVector<Entry>{a} << QVector<Entry>{carryOther, a} << QVector<Entry>{carryOther} << QVector<bool>{true}
        << QVector<Entry>{} << 1;
    QTest::newRow("a row that only looks like a carry-over")
        << QVector<Entry>{carry} << QVector<Entry>{notCarry} << QVector<Entry>{notCarry} << QVector<bool>{true}
        << QVector<Entry>{carry} << 0;
}

void TestConflictCopy::merge()
{
    QFETCH(QVector<Entry>, here);
    QFETCH(QVector<Entry>, other);
    QFETCH(QVector<Entry>, onlyOther);
    QFETCH(QVector<bool>, checked);
    QFETCH(QVector<Entry>, onlyHere);
    QFETCH(int, equal);
    TestBook book(25);
    book.L.CurrentDate = QDate(2024, 3, 1); // the month named February 2024
    const RowMerge m = RowsMerge(here, other, CarryOverFormOf(book.L));
    QCOMPARE(onlyOtherRows(m), onlyOther);
    QCOMPARE(onlyOtherChecks(m), checked);
    QCOMPARE(m.onlyHere, onlyHere);
    QCOMPARE(m.equal, equal);
    // Every row is told once: equal rows on both sides, the rest on its own.
    QCOMPARE(m.equal + m.onlyHere.size(), here.size());
    QCOMPARE(m.equal + m.onlyOther.size(), other.size());
}

void TestConflictCopy::copiesTakenInAtOpening()
{
    TestBook b(1);
    const Entry mine = spend(5, -300, s("自分の")), both = spend(2, -100);
    const Entry theirs1 = spend(6, -600, s("ノートの")), theirs2 = row(0, KindExpense(), s("食費"), -30000, QString());
    const Entry theirs3 = spend(9, -900, s("3台目の"));
    const QByteArray month = MonthFileBytes({both, mine});
    b.writeFile("data/202401.dat", month);
    const QString syncthing = s("202401.sync-conflict-20240110-093015-ABCDEFG.dat");
    const QString nextcloud = s("202401 (conflicted copy 2024-01-11 101500).dat");
    const QString damaged = s("202401 (laptop's conflicted copy 2024-01-12).dat");
    const QString otherMonth = s("202402.sync-conflict-20240210-093015-ABCDEFG.dat");
    const QByteArray syncthingBytes = MonthFileBytes({both, theirs1, theirs2});
    const QByteArray nextcloudBytes = MonthFileBytes({both, theirs3});
    b.writeFile("data/" + syncthing, syncthingBytes);
    b.writeFile("data/" + nextcloud, nextcloudBytes);
    b.writeFile("data/" + damaged, sjis("3\r\n2,\"支出\",\"食費\",-100,\"\"\r\n"));
    b.writeFile("data/" + otherMonth, MonthFileBytes({theirs1}));
    b.L.CurrentDate = QDate(2024, 1, 20);

    // The damaged copy is named, then the question; the copies come in name
    // order (a space sorts before the dot): Nextcloud's is cancelled,
    // Syncthing's taken in with its plan row left out.
    b.prompt.answers = {Answer::Ok, Answer::Yes};
    b.prompt.mergeAnswers = {[](const MergeOffer &, QVector<bool> &) { return false; },
                             [](const MergeOffer &, QVector<bool> &checked) {
                                 checked[0] = false;
                                 return true;
                             }};
    MonthFileLoad(b.L);
    QCOMPARE(b.prompt.shown.size(), 2);
    QCOMPARE(b.prompt.shown.at(0).icon, Icon::Exclamation);
    QVERIFY2(b.prompt.shown.at(0).text.startsWith(s("2024年01月分のファイルの別の版")),
             qPrintable(b.prompt.texts()[0]));
    QVERIFY(b.prompt.shown.at(0).text.contains(QDir::toNativeSeparators(b.L.DataDir() + '/' + damaged)));
    QVERIFY(b.prompt.shown.at(0).text.contains(s("そのまま残します")));
    QCOMPARE(b.prompt.shown.at(1).buttons, Buttons::YesNo);
    QCOMPARE(b.prompt.shown.at(1).defaultButton, Answer::Yes);
    QVERIFY2(
        b.prompt.shown.at(1).text.startsWith(s("2024年01月分のファイルには、同期ソフトが残した別の版が2個あります")),
        qPrintable(b.prompt.texts()[1]));

    QCOMPARE(b.prompt.merges.size(), 2);
    const MergeOffer &first = b.prompt.merges.at(0);
    QCOMPARE(first.month, s("2024年01月"));
    QCOMPARE(first.otherName, nextcloud);
    QCOMPARE(onlyOtherRows(first.merge), QVector<Entry>{theirs3});
    QCOMPARE(first.merge.onlyHere, QVector<Entry>{mine});
    QCOMPARE(first.merge.equal, 1);
    QCOMPARE(first.dates[6], QDate(2024, 1, 6));
    const MergeOffer &second = b.prompt.merges.at(1);
    QCOMPARE(second.otherName, syncthing);
    QCOMPARE(onlyOtherRows(second.merge), (QVector<Entry>{theirs2, theirs1})); // the file's order
    QCOMPARE(onlyOtherChecks(second.merge), (QVector<bool>{true, true}));
    QCOMPARE(second.merge.onlyHere, QVector<Entry>{mine});

    QCOMPARE(b.L.EntryTable, (QVector<Entry>{both, mine, theirs1}));
    QVERIFY(b.L.Modified);
    QVERIFY(QFileInfo::exists(JournalPathFor(b.L.MonthPath("202401"))));
    // One change: one undo takes it back, and the month is as saved.
    QVERIFY(CanUndo(b.L));
    Undo(b.L);
    QCOMPARE(b.L.EntryTable, (QVector<Entry>{both, mine}));
    QVERIFY(!b.L.Modified);
    QVERIFY(!CanUndo(b.L));
    Redo(b.L);
    QCOMPARE(b.L.EntryTable, (QVector<Entry>{both, mine, theirs1}));

    // Taken in: moved to backup/ under its own name; cancelled, damaged and
    // another month's copy stay; the month file is not written.
    QCOMPARE(b.readFile("backup/" + syncthing), syncthingBytes);
    QVERIFY(!b.exists("data/" + syncthing));
    QCOMPARE(b.readFile("data/" + nextcloud), nextcloudBytes);
    QVERIFY(b.exists("data/" + damaged));
    QVERIFY(b.exists("data/" + otherMonth));
    QCOMPARE(b.readFile("data/202401.dat"), month);

    // The next opening (the change dropped) asks again for what is left.
    JournalLeave(b.L);
    b.prompt.shown.clear();
    b.prompt.merges.clear();
    b.prompt.answers = {Answer::Ok, Answer::No};
    MonthFileLoad(b.L);
    QCOMPARE(b.prompt.shown.size(), 2);
    QVERIFY(b.prompt.shown.at(1).text.contains(s("別の版が1個あります")));
    QCOMPARE(b.prompt.merges.size(), 0);
    QVERIFY(!b.L.Modified);
    QVERIFY(b.exists("data/" + nextcloud));
}

void TestConflictCopy::copiesAreNoMonths()
{
    // A copy is read by nothing that reads months: not the year or the
    // search (the month keys) and not the CSV export.
    TestBook b(1);
    b.writeFile("data/202401.dat", MonthFileBytes({spend(2, -100)}));
    b.writeFile("data/202401.sync-conflict-20240110-093015-ABCDEFG.dat", MonthFileBytes({spend(3, -777)}));
    b.writeFile("data/202402 (conflicted copy 2024-02-11 101500).dat", MonthFileBytes({spend(3, -888)}));
    b.writeFile("data/202403 (SFConflict taro@example.com 2024-03-10-09-30-15).dat", MonthFileBytes({spend(3, -999)}));
    QCOMPARE(MonthFileKeys(b.L), QStringList{"202401"});
    const CsvExportResult csv = CsvExport(b.L.DataDir(), 1);
    QVERIFY(csv.ok());
    QVERIFY(csv.csv.contains("-100"));
    for (const char *amount : {"777", "888", "999"})
        QVERIFY2(!csv.csv.contains(amount), amount);
    // Nor does opening a month that has none leave anything behind.
    b.L.CurrentDate = QDate(2024, 2, 1);
    b.prompt.answers = {Answer::Ok};
    MonthFileLoad(b.L);
    QCOMPARE(b.prompt.merges.size(), 0);
    QVERIFY(b.exists("data/202402 (conflicted copy 2024-02-11 101500).dat"));
}

void TestConflictCopy::putAwayKeepsWhatIsThere()
{
    TestBook b(1);
    const QString name = s("202401 (conflicted copy 2024-01-11 101500).dat");
    b.writeFile("data/" + name, "new");
    b.writeFile("backup/" + name, "older");
    b.writeFile("backup/202401 (conflicted copy 2024-01-11 101500) (2).dat", "oldest");
    QString moved, why;
    QVERIFY2(ConflictCopyPutAway(b.L.DataDir() + '/' + name, b.dir.path() + "/backup", &moved, &why), qPrintable(why));
    QCOMPARE(moved, b.dir.path() + "/backup/202401 (conflicted copy 2024-01-11 101500) (3).dat");
    QCOMPARE(b.readFile("backup/202401 (conflicted copy 2024-01-11 101500) (3).dat"), QByteArray("new"));
    QCOMPARE(b.readFile("backup/" + name), QByteArray("older"));
    QVERIFY(!b.exists("data/" + name));
    // A backup folder that cannot be made: the copy stays.
    b.writeFile("data/" + name, "again");
    b.writeFile("blocked", "a file where the folder would be");
    QVERIFY(!ConflictCopyPutAway(b.L.DataDir() + '/' + name, b.dir.path() + "/blocked", &moved, &why));
    QVERIFY(!why.isEmpty());
    QCOMPARE(b.readFile("data/" + name), QByteArray("again"));
}

namespace {

// The other computer: a ledger of its own on the same data folder, as a
// sync tool makes it look.
struct OtherComputer {
    ScriptedPrompter prompt;
    Ledger L;
    explicit OtherComputer(const TestBook &b)
    {
        L = Ledger();
        L.ProgramDir = b.L.ProgramDir;
        L.prompt = &prompt;
        L.MonthStartDay = b.L.MonthStartDay;
        L.ExpenseClasses = b.L.ExpenseClasses;
        L.IncomeClasses = b.L.IncomeClasses;
        L.CurrentDate = b.L.CurrentDate;
    }
};

void type(Ledger &L, const Entry &e)
{
    RowChange add = RowAppendChange(L, e);
    QVERIFY(RowsChange(L, add));
}

QMultiMap<QString, int> rowsOf(const QVector<Entry> &rows)
{
    QMultiMap<QString, int> m;
    for (const Entry &e : rows)
        m.insert(e.Remarks, e.Money);
    return m;
}

} // namespace

void TestConflictCopy::twoComputersMergeAtSave()
{
    // Both computers open the month; each types and saves in turn, the
    // sync tool carrying each save to the other at once.
    TestBook desk(1);
    desk.L.CurrentDate = QDate(2024, 1, 20);
    desk.L.Today = [] { return QDate(2024, 1, 20); };
    const Entry r = spend(2, -100, s("前から")), a1 = spend(5, -500, s("机1")), b1 = spend(6, -600, s("ノート1"));
    const Entry a2 = spend(7, -700, s("机2")), plan = row(0, KindIncome(), s("給与"), 200000, QString());
    desk.writeFile("data/202401.dat", MonthFileBytes({r}));
    OtherComputer laptop(desk);
    laptop.L.Today = desk.L.Today;
    MonthFileLoad(desk.L);
    MonthFileLoad(laptop.L);

    type(desk.L, a1);
    QVERIFY(MonthFileSave(desk.L));
    QCOMPARE(desk.prompt.shown.size(), 0);

    // The laptop's save finds the desk's: 取り込む, the default.
    type(laptop.L, b1);
    type(laptop.L, plan);
    laptop.prompt.answers = {Answer::Yes};
    laptop.prompt.mergeAnswers = {ScriptedPrompter::TakeAsOffered};
    QVERIFY(MonthFileSave(laptop.L));
    QCOMPARE(laptop.prompt.merges.size(), 1);
    const MergeOffer &offer = laptop.prompt.merges.at(0);
    QVERIFY(offer.atSave);
    QCOMPARE(offer.otherName, s("202401.dat"));
    QCOMPARE(onlyOtherRows(offer.merge), QVector<Entry>{a1});
    QCOMPARE(offer.merge.onlyHere, (QVector<Entry>{b1, plan}));
    QCOMPARE(offer.merge.equal, 1);
    QVERIFY(!laptop.L.Modified);
    QCOMPARE(rowsOf(MonthFileRead(desk.L.MonthPath("202401")).rows), rowsOf({r, a1, b1, plan}));
    // The desk's version was kept before it was saved over.
    const QStringList kept = QDir(desk.dir.path() + "/backup").entryList(QDir::Files);
    bool deskVersionKept = false;
    for (const QString &n : kept)
        deskVersionKept = deskVersionKept || desk.readFile("backup/" + n) == MonthFileBytes({r, a1});
    QVERIFY2(deskVersionKept, qPrintable(kept.join(' ')));
    // The merged rows are one change the laptop can take back.
    Undo(laptop.L);
    QCOMPARE(laptop.L.EntryTable, (QVector<Entry>{r, b1, plan}));
    Redo(laptop.L);
    QVERIFY(!laptop.L.Modified);

    // The desk, still on its own version, types again: the laptop's rows
    // come in at its save.  Every entry of both is in the file.
    type(desk.L, a2);
    desk.prompt.answers = {Answer::Yes};
    desk.prompt.mergeAnswers = {ScriptedPrompter::TakeAsOffered};
    QVERIFY(MonthFileSave(desk.L));
    QCOMPARE(onlyOtherRows(desk.prompt.merges.at(0).merge), (QVector<Entry>{plan, b1}));
    QCOMPARE(rowsOf(MonthFileRead(desk.L.MonthPath("202401")).rows), rowsOf({r, a1, a2, b1, plan}));
    QCOMPARE(rowsOf(desk.L.EntryTable), rowsOf({r, a1, a2, b1, plan}));

    // Saved again with nothing new from elsewhere: no question.
    type(desk.L, spend(8, -800));
    QVERIFY(MonthFileSave(desk.L));
    QCOMPARE(desk.prompt.shown.size(), 1);
}

void TestConflictCopy::mergeAtSaveCancelledOrChangedAgain()
{
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 1, 20);
    const Entry mine = spend(3, -300, s("自分")), theirs = spend(4, -400, s("ほか")), later = spend(5, -5, s("後"));
    b.writeFile("data/202401.dat", MonthFileBytes({}));
    MonthFileLoad(b.L);
    type(b.L, mine);
    const QString path = b.L.MonthPath("202401");
    QVERIFY(rely_write(path, MonthFileBytes({theirs})));

    // キャンセル in the window: nothing saved, nothing changed.
    b.prompt.answers = {Answer::Yes};
    QVERIFY(!MonthFileSave(b.L));
    QCOMPARE(b.prompt.merges.size(), 1);
    QCOMPARE(b.L.EntryTable, QVector<Entry>{mine});
    QVERIFY(b.L.Modified);
    QCOMPARE(b.readFile("data/202401.dat"), MonthFileBytes({theirs}));

    // The file changes again while the window is open: taken in, then asked
    // again about the newer file; 上書き saves the month as it now is.
    b.prompt.answers = {Answer::Yes, Answer::No};
    b.prompt.mergeAnswers = {[&](const MergeOffer &, QVector<bool> &) {
        return rely_write(path, MonthFileBytes({theirs, later}));
    }};
    QVERIFY(MonthFileSave(b.L));
    QCOMPARE(b.prompt.shown.size(), 3);
    QCOMPARE(b.prompt.merges.size(), 2);
    QCOMPARE(b.L.EntryTable, (QVector<Entry>{mine, theirs}));
    QCOMPARE(b.readFile("data/202401.dat"), MonthFileBytes({mine, theirs}));

    // A file that cannot be read is not taken in, and not saved over.
    type(b.L, spend(9, -9));
    QFile large(path);
    QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(MaxMonthFileSize + 1)); // sparse: no disk taken
    large.close();
    b.prompt.answers = {Answer::Yes};
    QVERIFY(!MonthFileSave(b.L));
    QVERIFY(b.prompt.texts().last().contains(s("読みこめないため、取り込めません")));
    QVERIFY(b.L.Modified);
}

QTEST_APPLESS_MAIN(TestConflictCopy)
#include "test_conflictcopy.moc"
