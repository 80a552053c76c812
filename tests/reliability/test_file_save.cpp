// SPDX-License-Identifier: GPL-3.0-or-later
// What a save may replace and what it keeps: never something that is not a
// regular file, a file someone else changed since it was read only after a
// yes and with a copy kept; a file no longer there is written afresh; a link
// stays a link; owner, group and mode stay; and the first save of a day
// keeps the file as it was in backup/.
#include "core/files/backup.h"
#include "core/files/filereplace.h"
#include "core/monthfile.h"
#include "core/settings.h"
#include "tests/reliability/reliability.h"
#include "tests/support/scripted.h"

#include <QtTest/QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

using namespace pinora;

class TestFileSave : public QObject {
    Q_OBJECT
private slots:
    void notARegularFile_data();
    void notARegularFile();
    void throughALink();
    void danglingLink_data();
    void danglingLink();
    void diskStates_data();
    void diskStates();
    void keptAsideByTime();
    void systemErrorsInJapanese();
    void keepsOwnerAndMode();
    void backupOncePerDay();
    void backupKeepsTheNewest();
    void backupThatFails();
};

namespace {

const QByteArray kOld = MonthFileBytes({spend(3, -100)});

// A book on January 2024 with a month file of kOld loaded and one row added.
void loadAndChange(TestBook &b)
{
    b.L.CurrentDate = QDate(2024, 1, 15);
    MonthFileLoad(b.L);
    b.L.EntryTable.append(spend(4, -200));
    b.L.Modified = true;
}

struct stat statOf(const QString &path, bool follow = true)
{
    struct stat st {};
    const QByteArray n = QFile::encodeName(path);
    if ((follow ? ::stat(n.constData(), &st) : ::lstat(n.constData(), &st)) != 0)
        st.st_mode = 0;
    return st;
}

// Files that are neither the month file nor its folder's parts.
QStringList othersIn(const QString &dir, const QString &except)
{
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(except);
    return names;
}

} // namespace

void TestFileSave::notARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("link to a device") << "device";
}

void TestFileSave::notARegularFile()
{
    QFETCH(QString, kind);
    TestBook b(1);
    const QString path = b.L.MonthPath(QStringLiteral("202401"));
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("pipe"))
        QVERIFY(::mkfifo(name.constData(), 0644) == 0);
    else
        QVERIFY(::symlink("/dev/null", name.constData()) == 0);
    const struct stat before = statOf(path, false);
    b.L.CurrentDate = QDate(2024, 1, 15);
    b.L.EntryTable = {spend(3, -100)};
    b.L.Modified = true;
    b.prompt.answers = {Answer::Yes, Answer::Yes}; // a yes, were anything asked

    QVERIFY(!MonthFileSave(b.L));
    QVERIFY(b.L.Modified);
    QCOMPARE(b.prompt.shown.size(), 1);
    QCOMPARE(b.prompt.shown.at(0).buttons, Buttons::Ok);
    QCOMPARE(b.prompt.texts().at(0),
             QStringLiteral("2024年01月分のファイルを保存できませんでした。変更は保存されていません。\r\n") + path
                 + QStringLiteral("\r\nこの名前のものは通常のファイルではないため、上書きしません。"));
    const struct stat after = statOf(path, false);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QVERIFY(S_ISCHR(statOf(QStringLiteral("/dev/null")).st_mode));
    QCOMPARE(othersIn(b.L.DataDir(), QStringLiteral("202401.dat")), QStringList());
    QVERIFY(!b.exists("backup"));
    // The settings file is no different.
    if (kind == QLatin1String("device")) {
        QVERIFY(::symlink("/dev/null", QFile::encodeName(b.L.IniPath()).constData()) == 0);
        QString why;
        QVERIFY(!ReplaceFile(b.L.IniPath(), "[Opt]\r\n", &why));
        QVERIFY(why.contains(QStringLiteral("通常のファイルではない")));
        QVERIFY(S_ISCHR(statOf(QStringLiteral("/dev/null")).st_mode));
    }
}

void TestFileSave::throughALink()
{
    // A month kept elsewhere and linked into the data folder: the save
    // replaces what the link leads to, and the link stays.
    TestBook b(1);
    b.writeFile("elsewhere/real.dat", kOld);
    const QString link = b.L.MonthPath(QStringLiteral("202401"));
    QVERIFY(::symlink("../elsewhere/real.dat", QFile::encodeName(link).constData()) == 0);
    b.L.Today = [] { return QDate(2024, 1, 15); };
    loadAndChange(b);
    QVERIFY(MonthFileSave(b.L));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(b.readFile("elsewhere/real.dat"), MonthFileBytes(b.L.EntryTable));
    QCOMPARE(b.readFile("backup/202401.dat.20240115"), kOld);
    QCOMPARE(othersIn(b.L.DataDir(), QStringLiteral("202401.dat")), QStringList());
    QCOMPARE(othersIn(b.dir.path() + "/elsewhere", QStringLiteral("real.dat")), QStringList());
    // The next save goes the same way: its own save is no change from elsewhere.
    b.L.EntryTable.append(spend(5, -300));
    QVERIFY(MonthFileSave(b.L));
    QCOMPARE(MonthFileParse(b.readFile("elsewhere/real.dat")).rows.size(), 3);
}

void TestFileSave::danglingLink_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("saves");
    QTest::newRow("to a file not there, in a folder that is") << "../elsewhere/real.dat" << true;
    QTest::newRow("into a folder that is not there") << "../nowhere/real.dat" << false;
}

void TestFileSave::danglingLink()
{
    QFETCH(QString, target);
    QFETCH(bool, saves);
    TestBook b(1);
    QVERIFY(QDir().mkpath(b.dir.path() + "/elsewhere"));
    const QString link = b.L.MonthPath(QStringLiteral("202401"));
    QVERIFY(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0);
    b.prompt.answers = {Answer::Ok, Answer::No}; // not found, no carry-over
    loadAndChange(b);
    QCOMPARE(b.prompt.shown.size(), 1); // the month is new
    QCOMPARE(MonthFileSave(b.L), saves);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), QDir::cleanPath(b.L.DataDir() + "/" + target));
    if (saves) {
        // Written where the link leads; the link stays, and saves again.
        QCOMPARE(b.prompt.shown.size(), 1);
        QCOMPARE(b.readFile("elsewhere/real.dat"), MonthFileBytes(b.L.EntryTable));
        b.L.EntryTable.append(spend(5, -300));
        QVERIFY(MonthFileSave(b.L));
        QCOMPARE(MonthFileParse(b.readFile("elsewhere/real.dat")).rows.size(), 2);
        QCOMPARE(othersIn(b.dir.path() + "/elsewhere", QStringLiteral("real.dat")), QStringList());
    } else {
        QVERIFY(b.L.Modified);
        QCOMPARE(b.prompt.shown.size(), 2);
        QCOMPARE(b.prompt.shown.at(1).icon, Icon::Stop);
        QCOMPARE(b.prompt.texts().at(1),
                 QStringLiteral("2024年01月分のファイルを保存できませんでした。変更は保存されていません。\r\n") + link
                     + QStringLiteral("\r\nこの名前のものはリンクで、リンク先のフォルダがないため、保存できません。\r\n"
                                      "リンク先のフォルダ：")
                     + b.dir.path() + QStringLiteral("/nowhere"));
        QVERIFY(!b.exists("nowhere"));
    }
    QCOMPARE(othersIn(b.L.DataDir(), QStringLiteral("202401.dat")), QStringList());
}

void TestFileSave::diskStates_data()
{
    // What happens to the month file (or its folder) after it was read,
    // the answer to the question if one comes, and whether one comes.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    // The answers: No is 上書き, Cancel キャンセル (Yes, 取り込む: test_conflictcopy).
    const auto both = [](const char *name, const char *change) {
        QTest::addRow("%s, overwrite", name) << QString::fromLatin1(change) << int(Answer::No) << true;
        QTest::addRow("%s, cancel", name) << QString::fromLatin1(change) << int(Answer::Cancel) << true;
    };
    QTest::newRow("file removed") << "removed" << int(Answer::No) << false;
    QTest::newRow("data folder removed") << "folder removed" << int(Answer::No) << false;
    QTest::newRow("folder in its place, removed again") << "folder" << int(Answer::No) << false;
    both("same size, later time", "touched");
    both("same size, time set back", "time set back");
    both("other size", "longer");
    both("another file, same size and time", "replaced");
    both("removed, an empty file put back", "emptied");
    both("made while the month was new", "appeared");
}

void TestFileSave::diskStates()
{
    QFETCH(QString, change);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    TestBook b(1);
    b.L.Today = [] { return QDate(2024, 1, 15); };
    const QString path = b.L.MonthPath(QStringLiteral("202401"));
    const QByteArray name = QFile::encodeName(path);
    if (change != QLatin1String("appeared"))
        QVERIFY(rely::WriteBytes(path, kOld));
    b.prompt.answers = {Answer::Ok, Answer::No}; // not found, no carry-over
    loadAndChange(b);
    const QVector<Entry> typed = b.L.EntryTable;
    const int before = b.prompt.shown.size();

    // Another copy of the program, an editor, a sync tool or the user at
    // work on the disk meanwhile.
    QByteArray theirs = change == QLatin1String("longer") ? MonthFileBytes({spend(3, -100), spend(9, -900)})
                                                          : MonthFileBytes({spend(3, -700)});
    const struct stat was = statOf(path);
    const struct timespec times[2] = {was.st_atim, was.st_mtim};
    if (change == QLatin1String("removed")) {
        QVERIFY(QFile::remove(path));
    } else if (change == QLatin1String("folder removed")) {
        QVERIFY(QDir(b.L.DataDir()).removeRecursively());
    } else if (change == QLatin1String("folder")) {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));
        QVERIFY(!MonthFileSave(b.L));
        QVERIFY(b.prompt.texts().last().contains(QStringLiteral("通常のファイルではないため、上書きしません。")));
        QVERIFY(QDir().rmdir(path));
    } else if (change == QLatin1String("replaced")) {
        const QString other = b.dir.path() + "/other.dat";
        QVERIFY(rely::WriteBytes(other, theirs));
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(other).constData(), times, 0) == 0);
        QVERIFY(::rename(QFile::encodeName(other).constData(), name.constData()) == 0);
    } else if (change == QLatin1String("emptied")) {
        QVERIFY(QFile::remove(path));
        theirs.clear();
        QVERIFY(rely::WriteBytes(path, theirs));
    } else {
        QVERIFY(rely::WriteBytes(path, theirs));
        if (change == QLatin1String("touched")) {
            struct timespec later[2] = {was.st_atim, was.st_mtim};
            later[1].tv_sec += 1;
            QVERIFY(::utimensat(AT_FDCWD, name.constData(), later, 0) == 0);
        } else if (change == QLatin1String("time set back")) {
            // As touch -r does: only the status-change time tells.
            QCOMPARE(theirs.size(), kOld.size());
            QVERIFY(::utimensat(AT_FDCWD, name.constData(), times, 0) == 0);
            // The system's clock for file times moves in ticks: within the
            // tick of the read, set the time once more a little later.
            for (int i = 0; i < 100 && statOf(path).st_ctim.tv_nsec == was.st_ctim.tv_nsec
                            && statOf(path).st_ctim.tv_sec == was.st_ctim.tv_sec;
                 ++i) {
                QTest::qWait(5);
                QVERIFY(::utimensat(AT_FDCWD, name.constData(), times, 0) == 0);
            }
            QCOMPARE(statOf(path).st_size, was.st_size);
            QCOMPARE(statOf(path).st_ino, was.st_ino);
            QCOMPARE(statOf(path).st_mtim.tv_nsec, was.st_mtim.tv_nsec);
        }
    }
    const int changeMessages = b.prompt.shown.size() - before;
    b.prompt.answers = {Answer(answer)};
    const bool saved = MonthFileSave(b.L);
    const QList<ShownMessage> shown = b.prompt.shown.mid(before + changeMessages);
    if (!asked) {
        // Nothing of anyone's is there: written afresh, the folder made again.
        QVERIFY(saved);
        QCOMPARE(shown.size(), 0);
        QCOMPARE(b.readFile("data/202401.dat"), MonthFileBytes(typed));
        QVERIFY(!b.L.Modified);
        return;
    }
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).buttons, Buttons::YesNoCancel);
    QCOMPARE(shown.at(0).captions, (QStringList{"取り込む(&M)", "上書き(&O)", "キャンセル"}));
    QCOMPARE(shown.at(0).defaultButton, Answer::Yes);
    QVERIFY2(shown.at(0).text.startsWith(
                 (change == QLatin1String("appeared")
                      ? QStringLiteral("2024年01月分のファイルは新規作成した後に、ほかで作成されています。\r\n")
                      : QStringLiteral("2024年01月分のファイルは読みこんだ後に、ほかで変更されています。\r\n"))
                 + path + QStringLiteral("\r\n「取り込む」")),
             qPrintable(shown.at(0).text));
    const QString backup = b.dir.path() + QStringLiteral("/backup");
    if (Answer(answer) == Answer::Cancel) {
        // Nothing changes; asked again, 上書き saves all the same.
        QVERIFY(!saved);
        QVERIFY(b.L.Modified);
        QCOMPARE(b.L.EntryTable, typed);
        QCOMPARE(b.readFile("data/202401.dat"), theirs);
        QVERIFY(!b.exists("backup"));
        b.prompt.answers = {Answer::No};
        QVERIFY(MonthFileSave(b.L));
    } else {
        QVERIFY(saved);
        QVERIFY(!b.L.Modified);
    }
    // Theirs is kept in backup/ before it was replaced, in a copy named by
    // the time (and, this being the day's first save, in the day's copy).
    QCOMPARE(b.readFile("data/202401.dat"), MonthFileBytes(typed));
    const QRegularExpression byTime(QStringLiteral("^202401\\.dat\\.20240115-[0-9]{6}$"));
    QStringList copies;
    for (const QString &n : QDir(backup).entryList(QDir::Files | QDir::Hidden)) {
        QCOMPARE(b.readFile("backup/" + n), theirs);
        copies << (byTime.match(n).hasMatch() ? QStringLiteral("by time") : n);
    }
    QCOMPARE(copies, (QStringList{"202401.dat.20240115", "by time"}));
    // The next save is this program's own change: no question.
    b.L.EntryTable.append(spend(5, -300));
    const int now = b.prompt.shown.size();
    QVERIFY(MonthFileSave(b.L));
    QCOMPARE(b.prompt.shown.size(), now);
}

void TestFileSave::keptAsideByTime()
{
    // Changed elsewhere after today's copy was made: 上書き keeps their file
    // under a name of its own, by the time of the save.
    TestBook b(1);
    b.L.Today = [] { return QDate(2024, 1, 15); };
    b.writeFile("data/202401.dat", kOld);
    loadAndChange(b);
    QVERIFY(MonthFileSave(b.L));
    const QByteArray theirs = MonthFileBytes({spend(3, -700), spend(8, -800)});
    QVERIFY(rely::WriteBytes(b.L.MonthPath(QStringLiteral("202401")), theirs));
    b.L.EntryTable.append(spend(5, -300));
    for (int round = 0; round < 2; ++round) {
        QVERIFY(rely::WriteBytes(b.L.MonthPath(QStringLiteral("202401")), theirs + QByteArray(round, ' ')));
        b.prompt.answers = {Answer::No}; // 上書き
        QVERIFY(MonthFileSave(b.L));
    }
    QCOMPARE(b.readFile("backup/202401.dat.20240115"), kOld);
    QStringList aside = QDir(b.dir.path() + "/backup").entryList(QDir::Files | QDir::Hidden);
    aside.removeAll(QStringLiteral("202401.dat.20240115"));
    QCOMPARE(aside.size(), 2);
    const QRegularExpression named(QStringLiteral("^202401\\.dat\\.20240115-[0-9]{6}(-2)?$"));
    for (const QString &n : aside)
        QVERIFY2(named.match(n).hasMatch(), qPrintable(n));
    QCOMPARE(QSet<QByteArray>({b.readFile("backup/" + aside.at(0)), b.readFile("backup/" + aside.at(1))}),
             QSet<QByteArray>({theirs, theirs + ' '}));
}

void TestFileSave::systemErrorsInJapanese()
{
    // Whatever the locale (LANG=C gives English), the common reasons are
    // the program's own words; the rest are the system's.
    for (const auto &[code, words] :
         {std::pair{ENOSPC, "ディスクの空きが足りません"}, std::pair{EACCES, "許可されていません"},
          std::pair{EPERM, "許可されていません"}, std::pair{EROFS, "読み取り専用のファイルシステムです"}})
        QCOMPARE(SystemErrorText(code), QString::fromUtf8(words));
    QCOMPARE(SystemErrorText(EIO), QString::fromLocal8Bit(std::strerror(EIO)));
    // As a save reports it: a file in a folder that cannot be written.
    TestBook b(1);
    QString why;
    {
        rely::AsUser user(b.dir.path());
        if (!user.ok())
            QSKIP("cannot run as an unprivileged user");
        QVERIFY(::chmod(QFile::encodeName(b.L.DataDir()).constData(), 0555) == 0);
        QVERIFY(!ReplaceFile(b.L.MonthPath(QStringLiteral("202401")), kOld, &why));
        QVERIFY(::chmod(QFile::encodeName(b.L.DataDir()).constData(), 0755) == 0);
    }
    QCOMPARE(why, QStringLiteral("一時ファイルを作成できません：許可されていません"));
}

void TestFileSave::keepsOwnerAndMode()
{
    TestBook b(1);
    const mode_t oldMask = ::umask(022);
    const QString path = b.L.MonthPath(QStringLiteral("202401"));
    QVERIFY(rely::WriteBytes(path, kOld));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    QVERIFY(SettingsSave(b.L));
    QVERIFY(::chmod(QFile::encodeName(b.L.IniPath()).constData(), 0600) == 0);
    const bool root = ::geteuid() == 0;
    const uid_t user = rely::AsUser::kNobody;
    if (root) {
        QVERIFY(::chown(QFile::encodeName(path).constData(), user, user) == 0);
        QVERIFY(::chown(QFile::encodeName(b.L.IniPath()).constData(), user, user) == 0);
    }
    const struct stat month = statOf(path), ini = statOf(b.L.IniPath());
    b.L.Today = [] { return QDate(2024, 1, 15); };
    loadAndChange(b);
    QVERIFY(MonthFileSave(b.L));
    QVERIFY(SettingsSave(b.L));
    // A month new to the disk gets the usual mode of a new file.
    b.L.CurrentDate = QDate(2024, 2, 15);
    QVERIFY(MonthFileSave(b.L));
    ::umask(oldMask);

    const struct stat copy = statOf(b.dir.path() + "/backup/202401.dat.20240115");
    for (const auto &[now, was] :
         {std::pair{statOf(path), month}, std::pair{statOf(b.L.IniPath()), ini}, std::pair{copy, month}}) {
        QCOMPARE(now.st_mode & 07777, was.st_mode & 07777);
        QCOMPARE(now.st_uid, was.st_uid);
        QCOMPARE(now.st_gid, was.st_gid);
    }
    QCOMPARE(statOf(b.L.MonthPath(QStringLiteral("202402"))).st_mode & 07777, mode_t(0644));
    if (!root)
        QSKIP("the owner of another user's file can be kept only as root");
    QCOMPARE(statOf(path).st_uid, user);
}

void TestFileSave::backupOncePerDay()
{
    TestBook b(1);
    QDate today(2024, 1, 15);
    b.L.Today = [&today] { return today; };
    b.writeFile("data/202401.dat", kOld);
    loadAndChange(b);
    QVERIFY(MonthFileSave(b.L));
    const QByteArray first = b.readFile("data/202401.dat");
    // The copy sits beside data/ and holds the file as it was before the save.
    QCOMPARE(b.readFile("backup/202401.dat.20240115"), kOld);
    // Later saves that day leave it alone.
    b.L.EntryTable.append(spend(5, -300));
    QVERIFY(MonthFileSave(b.L));
    QCOMPARE(b.readFile("backup/202401.dat.20240115"), kOld);
    // The next day's first save keeps what the day before left.
    today = QDate(2024, 1, 16);
    const QByteArray second = b.readFile("data/202401.dat");
    b.L.EntryTable.append(spend(6, -400));
    QVERIFY(MonthFileSave(b.L));
    QCOMPARE(b.readFile("backup/202401.dat.20240116"), second);
    QVERIFY(first != second);
    // A month without a file has nothing to keep.
    b.L.CurrentDate = QDate(2024, 2, 15);
    b.prompt.answers = {Answer::Ok, Answer::No};
    MonthFileLoad(b.L);
    b.L.EntryTable = {spend(1, -1)};
    QVERIFY(MonthFileSave(b.L));
    QCOMPARE(QDir(b.dir.path() + "/backup").entryList(QDir::Files | QDir::Hidden),
             (QStringList{"202401.dat.20240115", "202401.dat.20240116"}));
    QCOMPARE(b.prompt.shown.size(), 2); // only the new month's own questions
}

void TestFileSave::backupKeepsTheNewest()
{
    TestBook b(1);
    b.L.Today = [] { return QDate(2024, 1, 15); };
    b.writeFile("data/202401.dat", kOld);
    // 30 copies already, from 2023-12-01 on; names that only look like copies,
    // and copies of another month.
    QStringList copies;
    for (int i = 0; i < BackupsKept; ++i)
        copies << QStringLiteral("202401.dat.") + QDate(2023, 12, 1).addDays(i).toString("yyyyMMdd");
    const QStringList kept{"202401.dat.20240115.mine",
                           "202402.dat.x",
                           "202401.dat.2023110",
                           "202401.dat.20231399",
                           "202312.dat.20231101",
                           "202401.dat.20231101.bak",
                           "old-202401.dat.20231101",
                           ".202401.dat.20231201.pinora-tmp-AbCdE",
                           ".202312.dat.20231201.pinora-tmp-AbCdEf",
                           ".202401.dat.20231201-0930.pinora-tmp-AbCdEf",
                           "202401.dat.20231201-093000"};
    // Copies the program did not finish: a daily one and one by time.
    const QStringList cutShort{".202401.dat.20231201.pinora-tmp-AbCdEf",
                               ".202401.dat.20231201-093000.pinora-tmp-AbCdEf"};
    for (const QString &n : copies + kept + cutShort)
        b.writeFile("backup/" + n, "copy");
    loadAndChange(b);
    QVERIFY(MonthFileSave(b.L));
    // The 31st copy takes the oldest one's place; nothing else goes.
    QVERIFY(!b.exists("backup/" + copies.first()));
    for (const QString &n : cutShort)
        QVERIFY2(!b.exists("backup/" + n), qPrintable(n));
    for (const QString &n : copies.mid(1) + kept + QStringList{"202401.dat.20240115"})
        QVERIFY2(b.exists("backup/" + n), qPrintable(n));
    QCOMPARE(b.prompt.shown.size(), 0);
}

void TestFileSave::backupThatFails()
{
    // A file where the backup folder would be: no copy can be made there.
    TestBook b(1);
    QDate today(2024, 1, 15);
    b.L.Today = [&today] { return today; };
    b.writeFile("backup", "not a folder");
    b.writeFile("data/202401.dat", kOld);
    loadAndChange(b);
    QVERIFY(MonthFileSave(b.L));
    QVERIFY(!b.L.Modified);
    QCOMPARE(b.readFile("data/202401.dat"), MonthFileBytes(b.L.EntryTable));
    QCOMPARE(b.prompt.shown.size(), 1);
    const ShownMessage m = b.prompt.shown.at(0);
    QVERIFY(m.text.startsWith(
        QStringLiteral("2024年01月分のファイルのバックアップを作成できませんでした。保存はこのまま行います。\r\n")
        + b.dir.path() + "/backup/202401.dat.20240115\r\n"));
    QCOMPARE(m.icon, Icon::Exclamation);
    // Told once a day for each month: the day's later saves say nothing.
    b.L.EntryTable.append(spend(5, -300));
    QVERIFY(MonthFileSave(b.L));
    QCOMPARE(b.prompt.shown.size(), 1);
    today = QDate(2024, 1, 16);
    b.L.EntryTable.append(spend(6, -400));
    QVERIFY(MonthFileSave(b.L));
    QCOMPARE(b.prompt.shown.size(), 2);
    QCOMPARE(b.readFile("backup"), QByteArray("not a folder"));
}

QTEST_GUILESS_MAIN(TestFileSave)
#include "test_file_save.moc"
