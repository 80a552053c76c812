// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery journal: changes typed since the last save survive the
// process being killed.  A child process makes the changes through the
// ledger and is killed with SIGKILL after the last one; the next opening of
// the month offers them back, and はい gives exactly the rows the child had
// (a save then writes the file a save before the kill would have written).
// いいえ leaves the month file as it was and the journal in backup/.  A
// journal cut anywhere in its last change gives the changes before it; a
// month file changed under the journal takes what still fits and tells the
// rest; a full disk or a read-only folder is told once and typing goes on.
// A save killed between any two of its steps never has its changes offered
// again once the file is replaced.  Journals and the running-copy marker
// belong to their computer (the host name set by the test): another's is
// told of and left alone.  Other months' journals are offered at the start;
// replay keeps the month's limits; what cannot be moved aside is told.
#include "core/entryinput.h"
#include "core/files/filereplace.h"
#include "core/hostname.h"
#include "core/journal.h"
#include "core/monthfile.h"
#include "core/openmarker.h"
#include "core/period.h"
#include "core/rowedit.h"
#include "core/settings.h"
#include "core/switching.h"
#include "tests/reliability/reliability.h"
#include "tests/support/scripted.h"
#include "ui/main/frmMain.h"

#include <QRandomGenerator>
#include <QtTest/QtTest>

#include <csignal>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace pinora;

// A case of the kill table: the month file (empty: none), the month before
// it (empty: none), the answer to the carry-over question, the changes.
struct Case {
    QByteArray month;
    QByteArray prev;
    bool carryOver = false;
    QString words;
};
Q_DECLARE_METATYPE(Case)

// Where a save was cut (the program killed, or the power gone once what
// came before is on the disk): before the journal noted the save, after
// it, with the new file written under its temporary name, after the rename,
// after the journal's removal.
enum class Cut { BeforeSaveLine, SaveLine, Temporary, Renamed, Removed };
struct SaveCut {
    QByteArray month; // empty: a new month
    QString words;    // ending in K, or going on after it
    Cut cut;
    int asked; // the changes offered at the next start (0: no question)
};
Q_DECLARE_METATYPE(SaveCut)

class TestJournal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetHostNameForTests(QStringLiteral("desk")); }
    void killedAndRecovered_data();
    void killedAndRecovered();
    void cutBetweenTheSaveSteps_data();
    void cutBetweenTheSaveSteps();
    void cutInItsLastChange();
    void monthFileChangedUnderIt();
    void removedWhenChangesEnd();
    void recoveredAtStart();
    void otherComputers();
    void otherMonthsAtStart();
    void notTheProgramsOwn();
    void cannotBeMovedAside_data();
    void cannotBeMovedAside();
    void replayKeepsTheLimits();
    void openOnAnotherComputer();
    void fullDisk();
    void readOnlyDataFolder();
};

namespace {

const QDate kToday(2024, 5, 3);
const QString kAsk = QStringLiteral("前回保存されなかった変更が%1件あります。復元しますか？");
const QString kLost = QStringLiteral("保存するまで、変更は失われる可能性があります");

QString monthPath(const QString &dir)
{
    return dir + QStringLiteral("/data/202405.dat");
}
QString journalPath(const QString &dir)
{
    return dir + QStringLiteral("/data/.202405.dat.desk.pinora-journal");
}

struct Book {
    ScriptedPrompter prompt;
    RecordingView view;
    Ledger L;
    explicit Book(const QString &dir)
    {
        L.ProgramDir = dir;
        L.prompt = &prompt;
        L.view = &view;
        view.Follow(L);
        L.MonthStartDay = 1;
        L.ExpenseClasses = {{QStringLiteral("食費"), {}}};
        L.IncomeClasses = {{QStringLiteral("給与"), {}}};
        L.CurrentDate = kToday;
    }
};

// A sequence of changes, one letter and its arguments a word:
//   aD     a day-D expense (through the add button's rule)
//   p      a plan row
//   dI     delete the row at table index I
//   sIJ    exchange the rows at I and J
//   rI     the row at I changed in place (day 9, another amount)
//   m      one change of three steps: two rows in, the first row out
//   S      save (the month file is written; the table keeps its order)
//   K      save, keeping the files it replaces and removes (hard links)
int applyWord(Ledger &L, const QString &w, int serial)
{
    const QChar op = w.at(0);
    const QString rest = w.mid(1);
    const QString remark = QStringLiteral("備考 %1, 「メモ」").arg(serial);
    if (op == QLatin1Char('a'))
        return AddEntry(L, rest.toInt(), KindExpense(), QStringLiteral("食費"), QString::number(100 + serial), remark)
               == AddResult::Added;
    if (op == QLatin1Char('p')) {
        PlanInput in{KindIncome(), QStringLiteral("給与"), true, true, QString::number(5000 + serial), remark};
        return PlanRowAdd(L, in).result == AddResult::Added;
    }
    RowChange c;
    if (op == QLatin1Char('d'))
        c = RowRemoveChange(rest.toInt());
    else if (op == QLatin1Char('s'))
        c = RowSwapChange(rest.left(1).toInt(), rest.mid(1).toInt());
    else if (op == QLatin1Char('r'))
        c = RowReplaceChange(rest.toInt(), row(9, KindExpense(), QStringLiteral("食費"), -7 - serial, remark));
    else if (op == QLatin1Char('m')) {
        RowStep a, b, d;
        a.op = b.op = RowStep::Insert;
        a.at = 0;
        a.row = spend(2, -20 - serial, QStringLiteral("先頭へ"));
        b.at = L.EntryTable.size() + 1;
        b.row = spend(4, -40 - serial);
        d.op = RowStep::Remove;
        d.at = 1;
        c.steps = {a, b, d};
    } else if (op == QLatin1Char('S')) {
        return MonthFileSave(L) ? 2 : 0;
    } else if (op == QLatin1Char('K')) {
        // A save whose journal and month file are kept under second names
        // (hard links) as they are when it replaces the file: what a kill
        // between its steps leaves is put together from them.
        const QString month = L.MonthPath(OpenPeriod(L).key), journal = JournalPathFor(month);
        ::link(QFile::encodeName(journal).constData(), QFile::encodeName(journal + ".kept").constData());
        ::link(QFile::encodeName(month).constData(), QFile::encodeName(month + ".old").constData());
        if (L.MonthFileSeen.exists) // the link is no change of anyone else's (it changed the file's status time)
            L.MonthFileSeen = FileIdentityOf(month);
        return MonthFileSave(L) ? 2 : 0;
    }
    return RowsChange(L, c);
}

// The child: opens the month, makes the changes, writes the bytes a save
// would write after each change to expected.N beside the program folder,
// and is killed.  Never returns.
[[noreturn]] void childRun(const QString &dir, const Case &c)
{
    Book b(dir);
    if (c.month.isEmpty())
        b.prompt.answers = {Answer::Ok, c.carryOver ? Answer::Yes : Answer::No};
    MonthFileLoad(b.L);
    int changes = 0;
    int serial = 0;
    for (const QString &w : c.words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int r = applyWord(b.L, w, ++serial);
        if (r == 0)
            _exit(3);
        changes = r == 2 ? 0 : changes + 1;
        rely::WriteBytes(dir + QStringLiteral("/expected.%1").arg(changes), MonthFileBytes(b.L.EntryTable));
    }
    rely::WriteBytes(dir + QStringLiteral("/count"), QByteArray::number(changes));
    ::raise(SIGKILL);
    _exit(4);
}

// Sets up the program folder, runs the child and waits for its kill.
bool runKilled(const QString &dir, const Case &c)
{
    QDir().mkpath(dir + QStringLiteral("/data"));
    if (!c.month.isEmpty())
        rely::WriteBytes(monthPath(dir), c.month);
    if (!c.prev.isEmpty())
        rely::WriteBytes(dir + QStringLiteral("/data/202404.dat"), c.prev);
    rely::ReleaseFreedMemory();
    const pid_t pid = fork();
    if (pid == 0)
        childRun(dir, c);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

QStringList backupJournals(const QString &dir)
{
    return QDir(dir + QStringLiteral("/backup")).entryList({QStringLiteral("202405.dat.*.pinora-journal")});
}

} // namespace

void TestJournal::killedAndRecovered_data()
{
    QTest::addColumn<Case>("c");
    const QByteArray three = MonthFileBytes(
        {spend(1, -100, QStringLiteral("一")), spend(3, -300), row(0, KindIncome(), QStringLiteral("給与"), 250000)});
    const QByteArray prev = MonthFileBytes({row(1, KindIncome(), QStringLiteral("給与"), 300000), spend(2, -1234)});
    QTest::newRow("adds") << Case{three, {}, false, "a3 a1 a31"};
    QTest::newRow("delete, exchange, add") << Case{three, {}, false, "d1 s01 a5 d0"};
    QTest::newRow("plan rows") << Case{three, {}, false, "p a2 p s03 d2 p"};
    QTest::newRow("change in place, three steps in one") << Case{three, {}, false, "r0 m a7 r2"};
    QTest::newRow("after a save out of day order") << Case{three, {}, false, "a5 a2 p S a1 s04 d2 r1"};
    QTest::newRow("one change") << Case{three, {}, false, "s12"};
    QTest::newRow("new month") << Case{{}, {}, false, "a3 p a1 d0"};
    QTest::newRow("new month, carry-over") << Case{{}, prev, true, "a3 s01 p"};
    QTest::newRow("new month, carry-over refused") << Case{{}, prev, false, "a4 a2 s01"};
    QTest::newRow("new month, carry-over, saved, more") << Case{{}, prev, true, "a8 S d0 a9"};
    QTest::newRow("empty month file") << Case{MonthFileBytes({}), {}, false, "p a1"};
}

void TestJournal::killedAndRecovered()
{
    QFETCH(Case, c);
    QTemporaryDir tmp;
    const QString yes = tmp.path() + QStringLiteral("/yes"), no = tmp.path() + QStringLiteral("/no");
    QVERIFY(runKilled(yes, c));
    QVERIFY(runKilled(no, c));
    const int n = rely::ReadBytes(yes + QStringLiteral("/count")).toInt();
    const QByteArray expected = rely::ReadBytes(yes + QStringLiteral("/expected.%1").arg(n));
    QVERIFY(n > 0);
    QVERIFY(QFileInfo::exists(journalPath(yes)));

    // はい: the rows as they were, modified, nothing written yet.
    {
        const QByteArray monthBefore = rely::ReadBytes(monthPath(yes));
        Book b(yes);
        b.prompt.answers = {Answer::Yes};
        MonthFileLoad(b.L);
        QCOMPARE(b.prompt.texts(), QStringList{kAsk.arg(n)});
        QCOMPARE(b.prompt.shown.first().defaultButton, Answer::Yes);
        QVERIFY(b.L.Modified);
        QCOMPARE(rely::ReadBytes(monthPath(yes)), monthBefore);
        QCOMPARE(MonthFileBytes(b.L.EntryTable), expected);
        QCOMPARE(b.view.day.caption.isEmpty(), false);
        QVERIFY(MonthFileSave(b.L));
        QCOMPARE(rely::ReadBytes(monthPath(yes)), expected);
        QVERIFY(!QFileInfo::exists(journalPath(yes)));
    }
    // いいえ: the month as it is on disk; the journal kept in backup/.
    {
        const QByteArray monthBefore = rely::ReadBytes(monthPath(no));
        const QByteArray journal = rely::ReadBytes(journalPath(no));
        Book b(no);
        b.prompt.answers = {Answer::No};
        MonthFileLoad(b.L);
        QCOMPARE(b.prompt.texts().first(), kAsk.arg(n));
        QVERIFY(!b.L.Modified);
        QCOMPARE(rely::ReadBytes(monthPath(no)), monthBefore);
        QVERIFY(!QFileInfo::exists(journalPath(no)));
        const QStringList kept = backupJournals(no);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(rely::ReadBytes(no + QStringLiteral("/backup/") + kept.first()), journal);
        if (monthBefore.isEmpty()) // a new month: not found, and the carry-over asked again when there is one
            QVERIFY(b.prompt.texts().at(1).endsWith(QStringLiteral("新規作成します。")));
        else
            QCOMPARE(MonthFileBytes(b.L.EntryTable), monthBefore);
    }
}

void TestJournal::cutBetweenTheSaveSteps_data()
{
    QTest::addColumn<SaveCut>("c");
    const QByteArray two = MonthFileBytes({spend(3, -300), spend(1, -100)});
    QTest::newRow("before the save line") << SaveCut{two, "a5 p a2 K", Cut::BeforeSaveLine, 3};
    QTest::newRow("save line on the disk") << SaveCut{two, "a5 p a2 K", Cut::SaveLine, 3};
    QTest::newRow("new file written") << SaveCut{two, "a5 p a2 K", Cut::Temporary, 3};
    QTest::newRow("renamed") << SaveCut{two, "a5 p a2 K", Cut::Renamed, 0};
    QTest::newRow("journal removed") << SaveCut{two, "a5 p a2 K", Cut::Removed, 0};
    QTest::newRow("new month, save line on the disk") << SaveCut{{}, "a5 p K", Cut::SaveLine, 2};
    QTest::newRow("new month, renamed") << SaveCut{{}, "a5 p K", Cut::Renamed, 0};
    // The journal still there after the rename, and typing went on (a save
    // told as failed once the file was replaced): only what came after it.
    QTest::newRow("renamed, two changes after") << SaveCut{two, "a5 p a2 s01 K a4 s13", Cut::Renamed, 2};
}

// The journal of before a save left beside the month file the save wrote
// is never replayed: the entries are never doubled, whatever step the
// program or the power stopped at.
void TestJournal::cutBetweenTheSaveSteps()
{
    QFETCH(SaveCut, c);
    QTemporaryDir tmp;
    const QString dir = tmp.path(), month = monthPath(dir), journal = journalPath(dir);
    QVERIFY(runKilled(dir, Case{c.month, {}, false, c.words}));
    const int n = rely::ReadBytes(dir + QStringLiteral("/count")).toInt();
    const QByteArray atKill = rely::ReadBytes(dir + QStringLiteral("/expected.%1").arg(n));
    const QByteArray saved = rely::ReadBytes(month);
    const QByteArray kept = rely::ReadBytes(journal + ".kept");
    QCOMPARE(JournalParse(kept).saves.size(), 1);
    QByteArray left = kept;
    if (c.cut == Cut::BeforeSaveLine)
        left.truncate(kept.lastIndexOf('\n', kept.size() - 2) + 1);
    if (c.cut == Cut::Removed)
        left.clear();
    if (QFileInfo::exists(journal)) { // the journal of the changes after the save
        const QByteArray after = rely::ReadBytes(journal);
        left += after.mid(after.indexOf('\n') + 1);
    }
    if (c.cut <= Cut::Temporary) {
        QFile::remove(month);
        if (QFileInfo::exists(month + ".old"))
            QVERIFY(QFile::rename(month + ".old", month));
    }
    if (c.cut == Cut::Temporary)
        QVERIFY(rely::WriteBytes(TemporaryPrefix(month) + QStringLiteral("a1b2c3"), saved));
    QFile::remove(month + ".old");
    QFile::remove(journal + ".kept");
    QFile::remove(journal);
    if (!left.isEmpty())
        QVERIFY(rely::WriteBytes(journal, left));
    const QByteArray monthBefore = rely::ReadBytes(month);

    Book b(dir);
    b.prompt.answers = {Answer::Yes};
    MonthSaveLeftoversRemove(b.L); // as the start does
    MonthFileLoad(b.L);
    if (c.asked) {
        QCOMPARE(b.prompt.texts(), QStringList{kAsk.arg(c.asked)});
        QVERIFY(b.L.Modified);
    } else {
        QVERIFY2(b.prompt.texts().isEmpty(), qPrintable(b.prompt.texts().join('|')));
        QVERIFY(!b.L.Modified);
        QVERIFY(!QFileInfo::exists(journal));
    }
    QCOMPARE(MonthFileBytes(b.L.EntryTable), atKill);
    QCOMPARE(rely::ReadBytes(month), monthBefore);
    QVERIFY(backupJournals(dir).isEmpty());
    QCOMPARE(QDir(b.L.DataDir()).entryList({QStringLiteral("*.pinora-tmp-*")}, QDir::Files | QDir::Hidden),
             QStringList());
}

void TestJournal::cutInItsLastChange()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    const Case c{MonthFileBytes({spend(1, -100), spend(2, -200)}), {}, false, "a5 a2 p S a1 s02 d1 a4"};
    QVERIFY(runKilled(dir, c));
    const int n = rely::ReadBytes(dir + QStringLiteral("/count")).toInt();
    const QByteArray whole = rely::ReadBytes(journalPath(dir));
    const QByteArray before = rely::ReadBytes(dir + QStringLiteral("/expected.%1").arg(n - 1));
    const QByteArray monthBefore = rely::ReadBytes(monthPath(dir));
    const qsizetype last = whole.lastIndexOf('\n', whole.size() - 2) + 1;
    QVERIFY(last > 0);
    for (qsizetype cut = last; cut < whole.size(); ++cut) {
        QVERIFY(rely::WriteBytes(journalPath(dir), whole.left(cut)));
        Book b(dir);
        b.prompt.answers = {Answer::Yes};
        MonthFileLoad(b.L);
        const QString asked = b.prompt.texts().value(0);
        QVERIFY2(asked.startsWith(kAsk.arg(n - 1)), qPrintable(asked));
        QCOMPARE(asked.contains(QStringLiteral("途中で切れていた")), cut > last);
        QCOMPARE(MonthFileBytes(b.L.EntryTable), before);
        QCOMPARE(rely::ReadBytes(monthPath(dir)), monthBefore);
        // What the next start finds is whole again.
        QVERIFY(!rely::ReadBytes(journalPath(dir)).isEmpty());
        QCOMPARE(JournalParse(rely::ReadBytes(journalPath(dir))).cut, false);
        QCOMPARE(JournalParse(rely::ReadBytes(journalPath(dir))).changes.size(), n - 1);
    }
    // Any bytes changed anywhere: read and replayed without a crash, never
    // more changes than the whole journal holds.
    QRandomGenerator rng(26);
    const JournalData wholeData = JournalParse(whole);
    QVector<Entry> base = MonthFileParse(monthBefore).rows;
    for (int round = 0; round < 1000; ++round) {
        QByteArray mutated = whole;
        for (int k = 1 + int(rng.bounded(4)); k > 0; --k)
            mutated[int(rng.bounded(int(mutated.size())))] = char(rng.bounded(256));
        if (round % 3 == 0)
            mutated.truncate(int(rng.bounded(int(mutated.size()))));
        const JournalData d = JournalParse(mutated);
        QVERIFY(d.changes.size() <= wholeData.changes.size());
        QVector<Entry> rows = base;
        JournalReplayOnto(rows, d.changes);
    }

    // A byte changed inside a change ends the journal before it.
    QByteArray bad = whole;
    bad[last + 4] = bad[last + 4] == '1' ? '2' : '1';
    QVERIFY(rely::WriteBytes(journalPath(dir), bad));
    Book b(dir);
    b.prompt.answers = {Answer::Yes};
    MonthFileLoad(b.L);
    QCOMPARE(MonthFileBytes(b.L.EntryTable), before);
}

void TestJournal::monthFileChangedUnderIt()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    const Entry a = spend(1, -100, QStringLiteral("A")), bRow = spend(2, -200, QStringLiteral("B")),
                c = spend(3, -300, QStringLiteral("C"));
    // Delete B, then add, then exchange the first two.
    QVERIFY(runKilled(dir, Case{MonthFileBytes({a, bRow, c}), {}, false, "d1 a7 s01"}));
    // Meanwhile another copy of the book put X where B was.
    const Entry x = spend(3, -999, QStringLiteral("X"));
    QVERIFY(rely::WriteBytes(monthPath(dir), MonthFileBytes({a, c, x})));
    {
        Book b(dir);
        b.prompt.answers = {Answer::Yes};
        MonthFileLoad(b.L);
        const QStringList t = b.prompt.texts();
        QCOMPARE(t.size(), 2);
        QVERIFY2(t.at(0).contains(QStringLiteral("ほかで変更されています")), qPrintable(t.at(0)));
        QVERIFY(t.at(0).contains(QStringLiteral("変更が3件")));
        // The deletion of B does not fit; the add and the exchange do.
        QVERIFY2(t.at(1).contains(QStringLiteral("3件のうち1件")), qPrintable(t.at(1)));
        QVERIFY(t.at(1).contains(QStringLiteral("1件目　削除：2日 支出 食費 -200 B")));
        QCOMPARE(b.L.EntryTable.size(), 4);
        QCOMPARE(b.L.EntryTable.at(0), c);
        QCOMPARE(b.L.EntryTable.at(1), a);
        QCOMPARE(b.L.EntryTable.at(2), x);
        QCOMPARE(b.L.EntryTable.at(3).Day, 7);
        QVERIFY(b.L.Modified);
    }
    // The journal now holds what was replayed, on the file as it is now.
    const QByteArray now = rely::ReadBytes(monthPath(dir));
    Book b(dir);
    b.prompt.answers = {Answer::Yes};
    MonthFileLoad(b.L);
    QCOMPARE(b.prompt.texts(), QStringList{kAsk.arg(2)});
    QCOMPARE(b.L.EntryTable.size(), 4);
    QCOMPARE(b.L.EntryTable.at(0), c);
    QCOMPARE(rely::ReadBytes(monthPath(dir)), now);

    // A change of several steps whose last does not fit leaves no step of it.
    {
        const QString other = dir + QStringLiteral("/other");
        QVERIFY(runKilled(other, Case{MonthFileBytes({a, bRow, c}), {}, false, "m a6"}));
        const QVector<Entry> changed{spend(1, -1, QStringLiteral("not A")), bRow, c};
        QVERIFY(rely::WriteBytes(monthPath(other), MonthFileBytes(changed)));
        Book o(other);
        o.prompt.answers = {Answer::Yes};
        MonthFileLoad(o.L);
        QVERIFY(o.prompt.texts().value(1).contains(QStringLiteral("2件のうち1件")));
        QCOMPARE(o.L.EntryTable.size(), 4);
        QCOMPARE(o.L.EntryTable.mid(0, 3), changed);
        QCOMPARE(o.L.EntryTable.at(3).Day, 6);
    }

    // A file removed since: its changes go onto an empty month.
    QVERIFY(QFile::remove(monthPath(dir)));
    Book gone(dir);
    gone.prompt.answers = {Answer::Yes};
    MonthFileLoad(gone.L);
    QVERIFY(gone.prompt.texts().value(0).contains(QStringLiteral("削除されています")));
    QVERIFY(!gone.prompt.texts().join(QString()).contains(QStringLiteral("新規作成します")));
    QCOMPARE(gone.L.EntryTable.size(), 1); // the added row; the exchange found no second row
    QCOMPARE(gone.L.EntryTable.at(0).Day, 7);
}

void TestJournal::removedWhenChangesEnd()
{
    TestBook b(1);
    b.L.CurrentDate = kToday;
    b.writeFile("data/202405.dat", MonthFileBytes({spend(1, -100)}));
    const QString journal = journalPath(b.dir.path());
    MonthFileLoad(b.L);
    QVERIFY(!QFileInfo::exists(journal));
    AddEntry(b.L, 2, KindExpense(), QStringLiteral("食費"), QStringLiteral("5"), QString());
    QVERIFY(QFileInfo::exists(journal));
    // The reload question answered いいえ keeps the changes, and their journal.
    b.prompt.answers = {Answer::No, Answer::No};
    MonthReload(b.L);
    QVERIFY(b.L.Modified);
    QVERIFY(QFileInfo::exists(journal));
    // A save removes it; the next change makes it again.
    QVERIFY(MonthFileSave(b.L));
    QVERIFY(!QFileInfo::exists(journal));
    AddEntry(b.L, 3, KindExpense(), QStringLiteral("食費"), QStringLiteral("6"), QString());
    QVERIFY(QFileInfo::exists(journal));
    // Leaving the month with いいえ drops the changes and the journal.
    b.prompt.answers = {Answer::No, Answer::Ok};
    QVERIFY(MonthOpen(b.L, kToday.addMonths(1)));
    QVERIFY(!QFileInfo::exists(journal));
    const QString next = b.dir.path() + QStringLiteral("/data/.202406.dat.desk.pinora-journal");
    AddEntry(b.L, 3, KindExpense(), QStringLiteral("食費"), QStringLiteral("7"), QString());
    QVERIFY(QFileInfo::exists(next));
    // The end with いいえ, as the main window's closing does.
    b.prompt.answers = {Answer::No};
    QVERIFY(SaveConfirm(b.L));
    JournalLeave(b.L);
    QVERIFY(!QFileInfo::exists(next));
    QCOMPARE(QDir(b.L.DataDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"202405.dat"});

    // A new month set up with the carry-over row is not a change of the
    // user's: no journal until one is made, so a kill right after the set-up
    // asks nothing at the next start.
    b.L.CurrentDate = kToday.addMonths(1);
    b.prompt.answers = {Answer::Ok, Answer::Yes};
    MonthFileLoad(b.L);
    QCOMPARE(b.L.EntryTable.size(), 1);
    QVERIFY(!b.L.Modified);
    QVERIFY(!QFileInfo::exists(next));
    AddEntry(b.L, 3, KindExpense(), QStringLiteral("食費"), QStringLiteral("8"), QString());
    QVERIFY(QFileInfo::exists(next));
}

// The main window's start: the question before the window, the month
// modified after はい; the end with いいえ to the save question drops the
// changes and their journal.
void TestJournal::recoveredAtStart()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    const QByteArray month = MonthFileBytes({spend(1, -100), spend(3, -300)});
    QVERIFY(runKilled(dir, Case{month, {}, false, "a3 p s01"}));
    const QByteArray expected = rely::ReadBytes(dir + QStringLiteral("/expected.3"));
    Book b(dir);
    QVERIFY(SettingsSave(b.L));
    b.prompt.answers = {Answer::Yes};
    auto *w = new frmMain(b.L);
    b.L.view = w;
    w->Start(QString(), kToday);
    QCOMPARE(b.prompt.texts(), QStringList{kAsk.arg(3)});
    QVERIFY(b.L.Modified);
    QCOMPARE(MonthFileBytes(b.L.EntryTable), expected);
    w->show();
    b.prompt.answers = {Answer::No};
    QVERIFY(w->close());
    b.L.view = nullptr;
    delete w;
    QVERIFY(b.prompt.texts().last().endsWith(QStringLiteral("保存しますか？")));
    QVERIFY(!QFileInfo::exists(journalPath(dir)));
    QCOMPARE(rely::ReadBytes(monthPath(dir)), month);
}

// A journal written on another computer (a data folder kept in step by a
// sync tool) is told of once with that computer's name, and never
// replayed, moved or removed here; there, it is offered as always.
void TestJournal::otherComputers()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    const QByteArray month = MonthFileBytes({spend(1, -100)});
    SetHostNameForTests(QStringLiteral("laptop"));
    QVERIFY(runKilled(dir, Case{month, {}, false, "a3 p a2"}));
    SetHostNameForTests(QStringLiteral("desk"));
    const QString laptop = dir + QStringLiteral("/data/.202405.dat.laptop.pinora-journal");
    QVERIFY(!QFileInfo::exists(journalPath(dir)));
    const QByteArray theirs = rely::ReadBytes(laptop);
    QCOMPARE(JournalParse(theirs).host, QStringLiteral("laptop"));
    // A sync tool's conflict copy of it is no third computer.
    const QString copy
        = dir + QStringLiteral("/data/.202405.dat.laptop.sync-conflict-20240503-101500-ABCDEFG.pinora-journal");
    QVERIFY(QFile::copy(laptop, copy));
    const QString told
        = QStringLiteral("2024年05月分には、別のコンピュータ「laptop」で保存されていない変更が3件あります。\r\n"
                         "この変更は、そのコンピュータでピノラを起動すると復元できます。"
                         "このコンピュータでは復元も削除もしません。");
    {
        Book b(dir);
        MonthFileLoad(b.L);
        QCOMPARE(b.prompt.texts(), QStringList{told});
        QCOMPARE(b.prompt.shown.first().buttons, Buttons::Ok);
        QCOMPARE(MonthFileBytes(b.L.EntryTable), month);
        QVERIFY(!b.L.Modified);
        // This computer's change has a journal of its own; the month opened
        // again tells nothing more; a save and the end leave the other's.
        QCOMPARE(applyWord(b.L, QStringLiteral("a9"), 1), 1);
        QVERIFY(QFileInfo::exists(journalPath(dir)));
        QVERIFY(MonthFileSave(b.L));
        MonthFileLoad(b.L);
        QCOMPARE(b.prompt.texts().size(), 1);
        JournalLeave(b.L);
    }
    QCOMPARE(rely::ReadBytes(laptop), theirs);
    QCOMPARE(rely::ReadBytes(copy), theirs);
    QVERIFY(backupJournals(dir).isEmpty());
    {
        // Back on the laptop: its three changes go onto the month as the
        // desk saved it.
        SetHostNameForTests(QStringLiteral("laptop"));
        Book l(dir);
        l.prompt.answers = {Answer::Yes};
        MonthFileLoad(l.L);
        SetHostNameForTests(QStringLiteral("desk"));
        QCOMPARE(l.prompt.texts().size(), 1);
        QVERIFY(l.prompt.texts().first().contains(QStringLiteral("ほかで変更されています")));
        QVERIFY(l.prompt.texts().first().contains(QStringLiteral("変更が3件")));
        QCOMPARE(l.L.EntryTable.size(), 5);
    }
    // A journal of the name before journals named their computer is this
    // computer's: offered, and written on under this computer's name.
    QTemporaryDir old;
    QVERIFY(runKilled(old.path(), Case{month, {}, false, "a3 a4"}));
    const QString oldName = old.path() + QStringLiteral("/data/.202405.dat.pinora-journal");
    QVERIFY(QFile::rename(journalPath(old.path()), oldName));
    Book b(old.path());
    b.prompt.answers = {Answer::Yes};
    MonthFileLoad(b.L);
    QCOMPARE(b.prompt.texts(), QStringList{kAsk.arg(2)});
    QCOMPARE(b.L.EntryTable.size(), 3);
    QVERIFY(!QFileInfo::exists(oldName));
    QCOMPARE(JournalParse(rely::ReadBytes(journalPath(old.path()))).changes.size(), 2);
}

// At start, every other month with unsaved changes of this computer's is
// told with the offer to open it; はい opens it and its journal is offered.
void TestJournal::otherMonthsAtStart()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    QDir().mkpath(dir + QStringLiteral("/data"));
    // Changes left by a kill: the ledger goes without its journal's removal.
    auto left = [&](const QDate &day, int changes) {
        Book b(dir);
        b.L.CurrentDate = day;
        b.prompt.answers = {Answer::Ok};
        MonthFileLoad(b.L);
        for (int i = 0; i < changes; ++i)
            AddEntry(b.L, day.day(), KindExpense(), QStringLiteral("食費"), QString::number(10 + i), QString());
    };
    SetHostNameForTests(QStringLiteral("laptop"));
    left(QDate(2024, 2, 10), 1);
    SetHostNameForTests(QStringLiteral("desk"));
    left(QDate(2024, 3, 5), 2);
    left(QDate(2024, 1, 20), 1);
    left(QDate(2024, 4, 2), 0); // opened, nothing changed

    Book b(dir);
    QVERIFY(SettingsSave(b.L));
    b.prompt.answers = {Answer::Ok, Answer::No, Answer::Yes, Answer::Yes};
    auto *w = new frmMain(b.L);
    b.L.view = w;
    w->Start(QString(), kToday);
    const QString offer = QStringLiteral("%1分に、前回保存されなかった変更が%2件あります。\r\nこの月を開きますか？");
    QCOMPARE(b.prompt.texts(),
             (QStringList{QStringLiteral("2024年05月分のファイルが見つかりませんでした。新規作成します。"),
                          offer.arg(QStringLiteral("2024年01月")).arg(1),
                          offer.arg(QStringLiteral("2024年03月")).arg(2), kAsk.arg(2)}));
    QCOMPARE(b.prompt.shown.at(1).defaultButton, Answer::Yes);
    QCOMPARE(OpenPeriod(b.L).key, QStringLiteral("202403"));
    QCOMPARE(b.L.EntryTable.size(), 2);
    QVERIFY(b.L.Modified);
    b.L.view = nullptr;
    delete w;
}

// A journal of another user's, or readable by others, is written anew as
// the program's own once it is replayed.
void TestJournal::notTheProgramsOwn()
{
    if (geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    QVERIFY(runKilled(dir, Case{MonthFileBytes({spend(1, -100)}), {}, false, "a3"}));
    const QByteArray name = QFile::encodeName(journalPath(dir));
    QVERIFY(::chown(name.constData(), rely::AsUser::kNobody, rely::AsUser::kNobody) == 0);
    QVERIFY(::chmod(name.constData(), 0666) == 0);
    Book b(dir);
    b.prompt.answers = {Answer::Yes};
    MonthFileLoad(b.L);
    QCOMPARE(b.L.EntryTable.size(), 2);
    QCOMPARE(applyWord(b.L, QStringLiteral("a4"), 1), 1);
    struct stat st {};
    QVERIFY(::lstat(name.constData(), &st) == 0);
    QVERIFY(S_ISREG(st.st_mode));
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    QCOMPARE(st.st_uid, geteuid());
    QCOMPARE(JournalParse(rely::ReadBytes(journalPath(dir))).changes.size(), 2);
}

void TestJournal::cannotBeMovedAside_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("moved");
    QTest::newRow("a folder in its place") << "folder" << false;
    QTest::newRow("a pipe in its place") << "pipe" << false;
    QTest::newRow("backup/ is a file") << "backup file" << false;
    QTest::newRow("backup/ on another file system") << "backup mount" << true;
}

// What cannot be moved to backup/ stays as it is, and is told: typing goes
// on unjournaled, which the message says, instead of silently.
void TestJournal::cannotBeMovedAside()
{
    QFETCH(QString, what);
    QFETCH(bool, moved);
    QTemporaryDir tmp;
    const QString dir = tmp.path(), journal = journalPath(dir), backup = dir + QStringLiteral("/backup");
    QVERIFY(runKilled(dir, Case{MonthFileBytes({spend(1, -100)}), {}, false, "a3"}));
    QStringList expected;
    if (what == QLatin1String("folder") || what == QLatin1String("pipe")) {
        QVERIFY(QFile::remove(journal));
        QVERIFY(what == QLatin1String("folder") ? QDir().mkdir(journal)
                                                : ::mkfifo(QFile::encodeName(journal).constData(), 0600) == 0);
    } else {
        expected << kAsk.arg(1);
        if (what == QLatin1String("backup file")) {
            QVERIFY(rely::WriteBytes(backup, "not a folder"));
        } else {
            QDir().mkpath(backup);
            if (::mount("tmpfs", QFile::encodeName(backup).constData(), "tmpfs", 0, "size=64k") != 0)
                QSKIP("cannot mount a tmpfs here (needs root)");
        }
    }
    struct Unmount {
        QByteArray d;
        ~Unmount() { ::umount2(d.constData(), MNT_DETACH); }
    } unmount{what == QLatin1String("backup mount") ? QFile::encodeName(backup) : QByteArray()};
    if (!moved)
        expected << QStringLiteral("前回保存されなかった変更の記録を、バックアップのフォルダへ移せませんでした。\r\n")
                        + journal
                        + QStringLiteral("\r\nこの記録を残すため、2024年05月分の変更はこれから記録しません。"
                                         "保存するまで、変更は失われる可能性があります。");
    // What is in the journal's place: its kind and inode.
    auto place = [&journal] {
        struct stat st {};
        return ::lstat(QFile::encodeName(journal).constData(), &st) == 0
                   ? QStringLiteral("%1 %2").arg(st.st_mode & S_IFMT).arg(st.st_ino)
                   : QString();
    };
    const QString before = place();
    Book b(dir);
    b.prompt.answers = {Answer::No};
    MonthFileLoad(b.L);
    QCOMPARE(b.prompt.texts(), expected);
    QCOMPARE(QFileInfo::exists(journal) || QFileInfo(journal).isSymLink(), !moved);
    QCOMPARE(backupJournals(dir).size(), moved ? 1 : 0);
    QCOMPARE(applyWord(b.L, QStringLiteral("a4"), 1), 1);
    QCOMPARE(b.prompt.texts(), expected);
    if (!moved)
        QCOMPARE(place(), before);
}

// A journal never gives a month its reader would refuse: a change that
// would take it past the rows a month file holds is left out.
void TestJournal::replayKeepsTheLimits()
{
    const rely::ChildResult r = rely::RunInChild([] {
        QVector<Entry> rows(MaxMonthRows - 1, spend(1, -1));
        auto appends = [](int n) {
            RowChange c;
            for (int i = 0; i < n; ++i) {
                RowStep s;
                s.at = -1;
                s.row = spend(2, -2);
                c.steps.append(s);
            }
            return c;
        };
        RowChange remove = RowRemoveChange(0);
        remove.steps[0].row = spend(1, -1);
        const JournalReplayed done = JournalReplayOnto(rows, {appends(2), appends(1), appends(1), remove, appends(1)});
        if (done.applied != QVector<int>{1, 3, 4} || done.overLimit != QVector<int>{1, 3} || !done.left.isEmpty())
            return QStringLiteral("applied or left out wrong");
        return rows.size() == MaxMonthRows ? QString() : QStringLiteral("rows: %1").arg(rows.size());
    });
    QVERIFY2(r.exited && r.status == 0, qPrintable(r.message));
}

// The marker of a copy running on another computer: told once at the
// start while younger than a week; the normal end removes only this
// computer's.  Every name starts with a dot.
void TestJournal::openOnAnotherComputer()
{
    QTemporaryDir tmp;
    const QString data = tmp.path() + QStringLiteral("/data");
    QVERIFY(!OpenMarkerWrite(data, QDateTime::currentDateTime())); // no data folder yet: nothing made
    QDir().mkpath(data);
    const QDateTime started(QDate(2024, 1, 10), QTime(9, 0));
    SetHostNameForTests(QStringLiteral("laptop"));
    QVERIFY(OpenMarkerWrite(data, started));
    SetHostNameForTests(QStringLiteral("desk"));
    QVERIFY(OpenMarkerWrite(data, started.addDays(1)));
    const QStringList names = QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(names, (QStringList{".pinora-open.desk", ".pinora-open.laptop"}));
    const QString told
        = QStringLiteral("ピノラは別のコンピュータ「laptop」でも開かれています（2024/01/10 09:00から）。\r\n"
                         "あちらで保存していない変更や、同期の済んでいない変更は、こちらには見えません。");
    const struct {
        QDateTime now;
        QStringList texts;
    } cases[] = {{started.addDays(2), {told}}, {started.addDays(7).addSecs(-60), {told}}, {started.addDays(8), {}}};
    for (const auto &c : cases) {
        ScriptedPrompter p;
        OpenElsewhereTell(data, p, c.now);
        QCOMPARE(p.texts(), c.texts);
        for (const ShownMessage &m : p.shown)
            QCOMPARE(m.buttons, Buttons::Ok);
    }
    OpenMarkerRemove(data);
    QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{".pinora-open.laptop"});
    // A name that is no file name of its own stays one file in the folder.
    SetHostNameForTests(QStringLiteral("a/b c"));
    QVERIFY(OpenMarkerWrite(data, started));
    QVERIFY(QFileInfo::exists(data + QStringLiteral("/.pinora-open.a%2Fb%20c")));
    SetHostNameForTests(QStringLiteral("desk"));
    ScriptedPrompter p;
    OpenElsewhereTell(data, p, started.addDays(1));
    QCOMPARE(p.texts().size(), 2);
    QVERIFY(p.texts().at(0).contains(QStringLiteral("「a/b c」"))
            || p.texts().at(1).contains(QStringLiteral("「a/b c」")));
}

void TestJournal::fullDisk()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + QStringLiteral("/small");
    QDir().mkpath(dir);
    if (::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("cannot mount a small tmpfs here (needs root)");
    struct Unmount {
        QByteArray d;
        ~Unmount() { ::umount2(d.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(dir)};
    QDir().mkpath(dir + QStringLiteral("/data"));
    const QByteArray month = MonthFileBytes({spend(1, -100)});
    QVERIFY(rely::WriteBytes(monthPath(dir), month));
    QVector<QByteArray> expected;
    int journaled = 0;
    {
        Book b(dir);
        MonthFileLoad(b.L);
        expected.append(MonthFileBytes(b.L.EntryTable));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(applyWord(b.L, QStringLiteral("a2"), i), 1);
            expected.append(MonthFileBytes(b.L.EntryTable));
        }
        // The disk is full now; the journal fills the rest of its last page.
        QFile fill(dir + QStringLiteral("/fill"));
        QVERIFY(fill.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'x');
        while (fill.write(block) == block.size() && fill.flush()) {
        }
        fill.close();
        for (int i = 2; i < 80; ++i) {
            QCOMPARE(applyWord(b.L, QStringLiteral("a3"), i), 1);
            expected.append(MonthFileBytes(b.L.EntryTable));
        }
        QCOMPARE(b.L.EntryTable.size(), 81);
        QCOMPARE(b.prompt.shown.size(), 1);
        QVERIFY2(b.prompt.texts().first().contains(kLost), qPrintable(b.prompt.texts().first()));
        QVERIFY(b.prompt.texts().first().contains(QStringLiteral("ディスクの空きが足りません")));
        const JournalData d = JournalParse(rely::ReadBytes(journalPath(dir)));
        QVERIFY(!d.cut);
        journaled = d.changes.size();
        QVERIFY(journaled >= 2 && journaled < 80);
        // A save on the full disk fails and says so; the journal stays whole.
        QVERIFY(!MonthFileSave(b.L));
        QVERIFY(b.prompt.texts().last().contains(QStringLiteral("保存できませんでした。変更は保存されていません")));
        QCOMPARE(rely::ReadBytes(monthPath(dir)), month);
        QCOMPARE(JournalParse(rely::ReadBytes(journalPath(dir))).changes.size(), journaled);
        // Killed here: the journal holds the whole changes before the disk filled.
    }
    {
        Book b(dir);
        b.prompt.answers = {Answer::Yes};
        MonthFileLoad(b.L);
        QCOMPARE(b.prompt.texts().value(0), kAsk.arg(journaled));
        QCOMPARE(MonthFileBytes(b.L.EntryTable), expected.at(journaled));
        QVERIFY(QFile::remove(dir + QStringLiteral("/fill")));
        QVERIFY(MonthFileSave(b.L));
        QVERIFY(!QFileInfo::exists(journalPath(dir)));
        // Full before the first change: told, and no empty journal is left.
        QFile fill(dir + QStringLiteral("/fill"));
        QVERIFY(fill.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'x');
        while (fill.write(block) == block.size() && fill.flush()) {
        }
        fill.close();
        QCOMPARE(applyWord(b.L, QStringLiteral("a4"), 1), 1);
        QCOMPARE(b.prompt.texts().size(), 2);
        QVERIFY(b.prompt.texts().last().contains(kLost));
        QVERIFY(!QFileInfo::exists(journalPath(dir)));
    }
}

void TestJournal::readOnlyDataFolder()
{
    TestBook b(1);
    b.L.CurrentDate = kToday;
    b.writeFile("data/202405.dat", MonthFileBytes({spend(1, -100)}));
    MonthFileLoad(b.L);
    {
        rely::AsUser user(b.dir.path());
        if (!user.ok())
            QSKIP("cannot run as an unprivileged user");
        QVERIFY(chmod(QFile::encodeName(b.L.DataDir()).constData(), 0555) == 0);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(applyWord(b.L, QStringLiteral("a2"), i), 1);
        QVERIFY(chmod(QFile::encodeName(b.L.DataDir()).constData(), 0755) == 0);
    }
    QCOMPARE(b.L.EntryTable.size(), 4);
    QCOMPARE(b.prompt.shown.size(), 1);
    QVERIFY(b.prompt.texts().first().contains(kLost));
    QVERIFY(!QFileInfo::exists(journalPath(b.dir.path())));
    // Once the month is saved the journal works again.  (Handing the
    // folder to another user changed the month file's status, so the save
    // asks whether to replace it: 上書き.)
    b.prompt.answers = {Answer::No};
    QVERIFY(MonthFileSave(b.L));
    const auto shown = b.prompt.shown.size();
    QCOMPARE(applyWord(b.L, QStringLiteral("a4"), 9), 1);
    QVERIFY(QFileInfo::exists(journalPath(b.dir.path())));
    QCOMPARE(b.prompt.shown.size(), shown);
}

QTEST_MAIN(TestJournal)
#include "test_journal.moc"
