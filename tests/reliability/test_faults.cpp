// SPDX-License-Identifier: GPL-3.0-or-later
// Faults of the file system: each is told in a message, nothing stored is
// lost or changed, what was typed stays in memory, and the program runs on.
// Permissions do not bind root: where a case needs them, the test runs that
// part as the user "nobody" (rely::AsUser) or uses a technique that works
// for root as well (a folder or a pipe in a file's place, a file-size limit).
#include "core/entryinput.h"
#include "core/files/operationini.h"
#include "core/monthfile.h"
#include "core/settings.h"
#include "core/switching.h"
#include "tests/reliability/reliability.h"
#include "tests/support/mainwindow.h"
#include "tests/support/scripted.h"
#include "ui/main/frmMain.h"

#include <QtTest/QtTest>

#include <QRegularExpression>
#include <csignal>
#include <memory>
#include <sys/stat.h>

using namespace pinora;

class TestFaults : public QObject {
    Q_OBJECT
private slots:
    void readOnlyDataFolder();
    void dataFolderIsAFile();
    void fullDisk();
    void unreadableMonthFile_data();
    void unreadableMonthFile();
    void damagedMonthFileKeptFirst_data();
    void damagedMonthFileKeptFirst();
    void unreadableSettingsFile();
    void unwritableSettingsFile_data();
    void unwritableSettingsFile();
    void readOnlyProgramFolder();
    void firstStartInReadOnlyFolder();
};

namespace {

const QString kSaveFailed = QStringLiteral("2024年05月分のファイルを保存できませんでした。");

bool anyStartsWith(const QStringList &texts, const QString &start)
{
    for (const QString &t : texts)
        if (t.startsWith(start))
            return true;
    return false;
}

void setMode(const QString &path, mode_t mode)
{
    QVERIFY(chmod(QFile::encodeName(path).constData(), mode) == 0);
}

} // namespace

void TestFaults::readOnlyDataFolder()
{
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 5, 3);
    const QByteArray old = MonthFileBytes({spend(3, -100, "前から")});
    b.writeFile("data/202405.dat", old);
    MonthFileLoad(b.L);
    b.L.EntryTable.append(spend(3, -200, "新しく"));
    b.L.Modified = true;
    const QStringList before = rely::Snapshot(b.dir.path());

    bool saved = true, confirmed = true;
    QString problem;
    {
        rely::AsUser user(b.dir.path());
        if (!user.ok())
            QSKIP("cannot run as an unprivileged user");
        setMode(b.L.DataDir(), 0555);
        // Given to the user, the file has another status-change time: it
        // is the one the program knows.
        b.L.MonthFileSeen = FileIdentityOf(b.L.MonthPath(QStringLiteral("202405")));
        problem = ProgramFolderProblem(b.L);
        saved = MonthFileSave(b.L);
        b.prompt.answers = {Answer::Yes}; // the save question when leaving
        confirmed = SaveConfirm(b.L);
        setMode(b.L.DataDir(), 0755);
    }
    QVERIFY(problem.startsWith(QStringLiteral("ピノラのフォルダに書きこめません。")));
    QVERIFY(problem.contains(QStringLiteral("data")));
    QVERIFY(!saved);
    QVERIFY2(!confirmed, "leaving the month went on although the save failed");
    QVERIFY(b.L.Modified);
    QCOMPARE(b.L.EntryTable.size(), 2);
    const QStringList texts = b.prompt.texts();
    QCOMPARE(texts.size(), 3); // save failed, the save question, save failed
    QVERIFY(texts.at(0).startsWith(kSaveFailed + QStringLiteral("変更は保存されていません。")));
    QCOMPARE(b.prompt.shown.at(0).icon, Icon::Stop);
    QVERIFY(texts.at(2).startsWith(kSaveFailed));
    QCOMPARE(rely::Snapshot(b.dir.path()), before);
    // Once the folder can be written again, the changes are all still there.
    QVERIFY(MonthFileSave(b.L));
    QCOMPARE(MonthFileParse(b.readFile("data/202405.dat")).rows.size(), 2);
}

void TestFaults::dataFolderIsAFile()
{
    TestBook b(1, false);
    b.writeFile("data", "not a folder");
    b.writeFile("Pinora.ini", "[Opt]\r\nmStart=1\r\n");
    b.L.CurrentDate = QDate(2024, 5, 3);
    QVERIFY(ProgramFolderProblem(b.L).contains(QStringLiteral("data")));
    MonthFileLoad(b.L);
    // No start-day question: the folder cannot be made, the start day stays.
    QCOMPARE(b.prompt.startDialogs, 0);
    QCOMPARE(b.L.MonthStartDay, 1);
    QCOMPARE(b.prompt.texts().size(), 2);
    QVERIFY(b.prompt.texts().at(0).startsWith(QStringLiteral("データフォルダを作成できませんでした。")));
    QVERIFY(b.prompt.texts().at(1).contains(QStringLiteral("見つかりませんでした")));
    b.L.EntryTable.append(spend(3, -200));
    b.L.Modified = true;
    QVERIFY(!MonthFileSave(b.L));
    QVERIFY(b.prompt.texts().last().contains(QStringLiteral("データフォルダを作成できません")));
    b.prompt.answers = {Answer::Yes};
    QVERIFY(!SaveConfirm(b.L));
    QVERIFY(b.L.Modified);
    QCOMPARE(b.readFile("data"), QByteArray("not a folder"));
    QVERIFY(SettingsSave(b.L)); // the settings file does not depend on the folder
}

void TestFaults::fullDisk()
{
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 5, 3);
    const QByteArray oldMonth = MonthFileBytes({spend(3, -100)});
    b.writeFile("data/202405.dat", oldMonth);
    QVERIFY(SettingsSave(b.L));
    const QByteArray oldIni = b.readFile("Pinora.ini");
    for (int i = 0; i < 20000; ++i)
        b.L.EntryTable.append(spend(1 + i % 31, -i, "満杯の時に入力した行"));
    b.L.Modified = true;
    for (int i = 0; i < 999; ++i)
        b.L.ExpenseClasses.append(ClassItem{QStringLiteral("分類%1").arg(i), {}});

    // The disk is full after 4 KB of any file written from now on.
    struct rlimit was {};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &was) == 0);
    struct rlimit small = was;
    small.rlim_cur = 4 * 1024;
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    const bool monthSaved = MonthFileSave(b.L);
    b.prompt.answers = {Answer::Yes};
    const bool confirmed = SaveConfirm(b.L);
    const bool iniSaved = SettingsSave(b.L);
    setrlimit(RLIMIT_FSIZE, &was);
    signal(SIGXFSZ, oldHandler);

    QVERIFY(!monthSaved);
    QVERIFY(!confirmed);
    QVERIFY(!iniSaved);
    QVERIFY(b.L.Modified);
    const QStringList texts = b.prompt.texts();
    QCOMPARE(texts.size(), 4);
    QVERIFY(texts.at(0).startsWith(kSaveFailed + QStringLiteral("変更は保存されていません。")));
    QVERIFY(texts.at(3).startsWith(QStringLiteral("設定ファイルを保存できませんでした。")));
    QCOMPARE(b.readFile("data/202405.dat"), oldMonth);
    QCOMPARE(b.readFile("Pinora.ini"), oldIni);
    // No half-written file is left behind.
    QCOMPARE(QDir(b.L.DataDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"202405.dat"});
    QCOMPARE(QDir(b.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Pinora.ini"});
    // With room again, everything typed is saved.
    QVERIFY(MonthFileSave(b.L));
    QCOMPARE(MonthFileParse(b.readFile("data/202405.dat")).rows.size(), 20000);
    QVERIFY(SettingsSave(b.L));
}

void TestFaults::unreadableMonthFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder in its place") << "folder";
    QTest::newRow("a pipe in its place") << "pipe";
    QTest::newRow("no permission to read") << "unreadable";
}

void TestFaults::unreadableMonthFile()
{
    QFETCH(QString, kind);
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 5, 3);
    const QString path = b.L.MonthPath(QStringLiteral("202405"));
    const QString prevPath = b.L.MonthPath(QStringLiteral("202404"));
    for (const QString &p : {path, prevPath}) {
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(p));
        } else if (kind == QLatin1String("pipe")) {
            QVERIFY(mkfifo(QFile::encodeName(p).constData(), 0644) == 0);
        } else {
            QVERIFY(rely::WriteBytes(p, MonthFileBytes({spend(3, -100, "読めない")})));
            setMode(p, 0);
        }
    }
    const QStringList before = rely::Snapshot(b.dir.path());
    std::unique_ptr<rely::AsUser> user;
    if (kind == QLatin1String("unreadable")) {
        user.reset(new rely::AsUser(b.dir.path()));
        if (!user->ok())
            QSKIP("cannot run as an unprivileged user");
    }
    // Reading a pipe would wait for a writer for ever: the watchdog ends
    // the test instead.
    alarm(20);
    MonthFileLoad(b.L);
    const QStringList afterLoad = b.prompt.texts();
    const int loadedRows = b.L.EntryTable.size();
    const bool damaged = b.L.LoadedFileDamaged;
    // Something typed and saved: the file is not replaced without a yes.
    b.L.EntryTable.append(spend(3, -200));
    b.L.Modified = true;
    b.prompt.answers = {Answer::No};
    const bool saved = MonthFileSave(b.L);
    PrevRemarksRead(b.L);
    // The next month offers the carry-over from the unreadable one.
    b.L.Modified = false;
    b.L.CurrentDate = QDate(2024, 6, 3);
    b.prompt.answers = {Answer::Ok, Answer::Yes};
    MonthFileLoad(b.L);
    alarm(0);
    if (user)
        user->restore();

    QCOMPARE(afterLoad.size(), 1);
    QVERIFY(afterLoad.at(0).startsWith(QStringLiteral("2024年05月分のファイルを正しく読みこめませんでした。")));
    QVERIFY(afterLoad.at(0).contains(QStringLiteral("202405.dat")));
    QCOMPARE(loadedRows, 0);
    QVERIFY(damaged);
    QVERIFY(!saved);
    if (kind == QLatin1String("unreadable")) {
        // A file the program could not read is never replaced: nobody is
        // asked, the save says why it does not go on.
        QVERIFY(afterLoad.at(0).contains(QStringLiteral("（ファイルを開けません：許可されていません）")));
        QVERIFY(b.prompt.texts().at(1).startsWith(QStringLiteral("2024年05月分のファイルを保存できませんでした。")));
        QVERIFY(
            b.prompt.texts().at(1).contains(QStringLiteral("このファイルは読みこめなかったため、上書きしません。")));
        QCOMPARE(b.prompt.shown.at(1).buttons, Buttons::Ok);
    } else {
        // What is not a file is never replaced, and nobody is asked.
        QVERIFY(b.prompt.texts().at(1).startsWith(QStringLiteral("2024年05月分のファイルを保存できませんでした。")));
        QVERIFY(b.prompt.texts().at(1).contains(
            QStringLiteral("202405.dat\r\nこの名前のものは通常のファイルではないため、上書きしません。")));
        QCOMPARE(b.prompt.shown.at(1).buttons, Buttons::Ok);
    }
    QVERIFY(b.prompt.texts().last().startsWith(
        QStringLiteral("先月分のファイルを正しく読みこめなかったため、繰越金は入力しません。")));
    QVERIFY(b.L.EntryTable.isEmpty());
    QCOMPARE(rely::Snapshot(b.dir.path()), before);
    if (kind != QLatin1String("unreadable"))
        return;
    // The way out: with the file moved aside, what was typed is saved as a
    // new file.
    b.L.CurrentDate = QDate(2024, 5, 3);
    b.L.EntryTable = {spend(3, -200)};
    QVERIFY(QFile::rename(path, path + QStringLiteral(".moved")));
    QVERIFY(MonthFileSave(b.L));
    QCOMPARE(b.readFile("data/202405.dat"), MonthFileBytes({spend(3, -200)}));
}

void TestFaults::damagedMonthFileKeptFirst_data()
{
    QTest::addColumn<bool>("backupWritable");
    QTest::newRow("a copy is made, then the file replaced") << true;
    QTest::newRow("no copy can be made: the file stays") << false;
}

void TestFaults::damagedMonthFileKeptFirst()
{
    // A damaged file read in part (four rows of five) is replaced only once
    // a copy of exactly it is in backup/.  Today's copy is there already,
    // of the file as it was before it was damaged, so another is made.
    QFETCH(bool, backupWritable);
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 5, 3);
    b.L.Today = [] { return QDate(2024, 5, 3); };
    QByteArray damaged
        = MonthFileBytes({spend(1, -100), spend(2, -200), spend(3, -300), spend(4, -400), spend(5, -500)});
    damaged.replace("-300", "-3x0");
    b.writeFile("data/202405.dat", damaged);
    b.writeFile("backup/202405.dat.20240503", "earlier today");
    const QString backup = b.dir.path() + QStringLiteral("/backup");
    bool saved = true;
    {
        rely::AsUser user(b.dir.path());
        if (!user.ok())
            QSKIP("cannot run as an unprivileged user");
        if (!backupWritable)
            setMode(backup, 0555);
        MonthFileLoad(b.L);
        b.L.EntryTable.append(spend(6, -600));
        b.L.Modified = true;
        b.prompt.answers = {Answer::Yes}; // replace the damaged file
        saved = MonthFileSave(b.L);
        setMode(backup, 0755);
    }
    const QStringList texts = b.prompt.texts();
    QVERIFY2(texts.size() == (backupWritable ? 2 : 3), qPrintable(texts.join("\n--\n")));
    QVERIFY(texts.at(0).startsWith(QStringLiteral("2024年05月分のファイルを正しく読みこめませんでした。")));
    QVERIFY(texts.at(1).contains(QStringLiteral("上書きしてよろしいですか")));
    QCOMPARE(b.readFile("backup/202405.dat.20240503"), QByteArray("earlier today"));
    QStringList aside = QDir(backup).entryList(QDir::Files | QDir::Hidden);
    aside.removeAll(QStringLiteral("202405.dat.20240503"));
    if (backupWritable) {
        QVERIFY(saved);
        QCOMPARE(MonthFileParse(b.readFile("data/202405.dat")).rows.size(), 5);
        QCOMPARE(aside.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^202405\\.dat\\.20240503-[0-9]{6}$")).match(aside.at(0)).hasMatch(),
                 qPrintable(aside.at(0)));
        QCOMPARE(b.readFile("backup/" + aside.at(0)), damaged);
    } else {
        QVERIFY(!saved);
        QVERIFY(b.L.Modified);
        QVERIFY(texts.at(2).startsWith(QStringLiteral(
            "2024年05月分のファイルのバックアップを作成できなかったため、保存を中止しました。変更は保存されていません。")));
        QCOMPARE(b.prompt.shown.at(2).icon, Icon::Stop);
        QCOMPARE(b.readFile("data/202405.dat"), damaged);
        QCOMPARE(aside, QStringList());
    }
}

void TestFaults::unreadableSettingsFile()
{
    // Settings another user keeps to themselves: the start is not a first
    // start (which would ask for a start day and read every month with it).
    TestBook b(999, false);
    b.writeFile("Pinora.ini", "[Opt]\r\nmStart=25\r\n");
    QVERIFY(SettingsFileProblem(b.L).isEmpty());
    setMode(b.L.IniPath(), 0400);
    setMode(b.dir.path(), 0755); // the folder open to all, the file only to its owner
    QString problem;
    {
        rely::AsUser user;
        if (!user.ok())
            QSKIP("cannot run as an unprivileged user");
        problem = SettingsFileProblem(b.L);
    }
    QVERIFY(problem.startsWith(QStringLiteral("設定ファイルを読みこめません。\r\n") + b.L.IniPath()
                               + QStringLiteral("\r\n（許可されていません）")));
    QVERIFY(problem.contains(QStringLiteral("起動を中止します")));
    // Not a file at all is the same; a first start (nothing there, or a link
    // to a file not made yet) is none.
    QVERIFY(QFile::remove(b.L.IniPath()));
    QVERIFY(SettingsFileProblem(b.L).isEmpty());
    QVERIFY(QFile::link(b.dir.path() + "/elsewhere.ini", b.L.IniPath()));
    QVERIFY(SettingsFileProblem(b.L).isEmpty());
    QVERIFY(QFile::remove(b.L.IniPath()));
    QVERIFY(QDir().mkpath(b.L.IniPath()));
    QVERIFY(SettingsFileProblem(b.L).contains(QStringLiteral("（通常のファイルではありません）")));
}

void TestFaults::unwritableSettingsFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder in its place") << "folder";
    QTest::newRow("read-only file") << "read-only";
    QTest::newRow("unreadable file") << "unreadable";
}

void TestFaults::unwritableSettingsFile()
{
    QFETCH(QString, kind);
    TestBook b(25);
    b.L.ExpenseClasses = {{QStringLiteral("食費"), {}}, {QStringLiteral("交通費"), {}}};
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(b.L.IniPath()));
    } else {
        QVERIFY(SettingsSave(b.L));
        setMode(b.L.IniPath(), kind == QLatin1String("read-only") ? 0444 : 0);
    }
    const QStringList before = rely::Snapshot(b.dir.path());
    std::unique_ptr<rely::AsUser> user;
    if (kind != QLatin1String("folder")) {
        user.reset(new rely::AsUser(b.dir.path()));
        if (!user->ok())
            QSKIP("cannot run as an unprivileged user");
    }
    const QString problem = ProgramFolderProblem(b.L);
    b.L.ExpenseClasses.append(ClassItem{QStringLiteral("娯楽費"), {}});
    const bool saved = SettingsSave(b.L);
    if (user)
        user->restore();

    QVERIFY(!saved);
    QCOMPARE(b.prompt.shown.size(), 1);
    QVERIFY(b.prompt.texts().at(0).startsWith(
        QStringLiteral("設定ファイルを保存できませんでした。分類項目などの設定は保存されていません。")));
    QVERIFY(b.prompt.texts().at(0).contains(QStringLiteral("Pinora.ini")));
    if (kind != QLatin1String("unreadable"))
        QVERIFY(problem.contains(QStringLiteral("Pinora.ini")));
    // The classes stay in memory; nothing on disk changed.
    QCOMPARE(b.L.ExpenseClasses.size(), 3);
    QCOMPARE(rely::Snapshot(b.dir.path()), before);
}

void TestFaults::readOnlyProgramFolder()
{
    // An installed program folder that cannot be written, with its files.
    TestBook b(25);
    b.writeFile(
        "Pinora.ini",
        sjis("[Opt]\r\nRRead=False\r\nmStart=25\r\n[iClas]\r\nNum=1\r\n1=食費\r\n[eClas]\r\nNum=1\r\n1=給与\r\n"));
    const QByteArray month = MonthFileBytes({spend(26, -300, "昼食")});
    b.writeFile("data/202402.dat", month);
    const QStringList before = rely::Snapshot(b.dir.path());
    auto main = std::make_unique<testsupport::MainWindow>(b);
    frmMain *w = main->get();

    bool visibleAfterFailedClose = false, modifiedAfterFailedClose = false, visibleAtEnd = true;
    AddResult added = AddResult::Ignored;
    {
        rely::AsUser user(b.dir.path());
        if (!user.ok())
            QSKIP("cannot run as an unprivileged user");
        setMode(b.L.DataDir(), 0555);
        setMode(b.dir.path(), 0555);
        w->Start(QString(), QDate(2024, 3, 1));
        w->show();
        added = AddEntry(b.L, 1, KindExpense(), QStringLiteral("食費"), QStringLiteral("500"), QStringLiteral("夕食"));
        // The settings message first, then the save question: yes, the save
        // fails and the window stays.
        b.prompt.answers = {Answer::Ok, Answer::Yes};
        w->close();
        visibleAfterFailedClose = w->isVisible();
        modifiedAfterFailedClose = b.L.Modified;
        b.prompt.answers = {Answer::Ok, Answer::No}; // no: the program ends
        w->close();
        visibleAtEnd = w->isVisible();
        setMode(b.dir.path(), 0755);
        setMode(b.L.DataDir(), 0755);
    }
    main.reset();

    QCOMPARE(added, AddResult::Added);
    const QStringList texts = b.prompt.texts();
    QVERIFY(texts.value(0).startsWith(QStringLiteral("ピノラのフォルダに書きこめません。")));
    QVERIFY(anyStartsWith(texts, QStringLiteral("設定ファイルを保存できませんでした。")));
    QVERIFY(anyStartsWith(texts, QStringLiteral("2024年02月分のファイルを保存できませんでした。")));
    QVERIFY2(visibleAfterFailedClose, "the window closed although the month could not be saved");
    QVERIFY(modifiedAfterFailedClose);
    QVERIFY(!visibleAtEnd);
    QCOMPARE(rely::Snapshot(b.dir.path()), before);
}

void TestFaults::firstStartInReadOnlyFolder()
{
    TestBook b(999, false);
    b.prompt.startDays = {25};
    auto main = std::make_unique<testsupport::MainWindow>(b);
    frmMain *w = main->get();
    bool visible = true;
    {
        rely::AsUser user(b.dir.path());
        if (!user.ok())
            QSKIP("cannot run as an unprivileged user");
        setMode(b.dir.path(), 0555);
        w->Start(QString(), QDate(2024, 3, 1));
        w->show();
        w->close();
        visible = w->isVisible();
        setMode(b.dir.path(), 0755);
    }
    const QString caption = w->windowTitle();
    main.reset();

    // One start-day question, and the month of today works in memory.
    QCOMPARE(b.prompt.startDialogs, 1);
    QCOMPARE(b.L.MonthStartDay, 25);
    QCOMPARE(caption, QStringLiteral("ピノラ-2024年02月分-"));
    const QStringList texts = b.prompt.texts();
    QVERIFY(texts.value(0).startsWith(QStringLiteral("ピノラのフォルダに書きこめません。")));
    QVERIFY(anyStartsWith(texts, QStringLiteral("設定ファイルを保存できませんでした。")));
    QVERIFY(anyStartsWith(texts, QStringLiteral("データフォルダを作成できませんでした。")));
    QVERIFY(texts.contains(QStringLiteral("2024年02月分のファイルが見つかりませんでした。新規作成します。")));
    QVERIFY(!visible);
    QCOMPARE(rely::Snapshot(b.dir.path()), QStringList());
}

QTEST_MAIN(TestFaults)
#include "test_faults.moc"
