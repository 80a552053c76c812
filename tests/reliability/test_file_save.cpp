// What a save may replace and what it keeps: never something that is not a
// regular file, never a file someone else changed since it was read; a link
// stays a link; owner, group and mode stay; and the first save of a day
// keeps the file as it was in backup/.
#include "core/files/backup.h"
#include "core/files/filereplace.h"
#include "core/monthfile.h"
#include "core/settings.h"
#include "tests/reliability/reliability.h"
#include "tests/support/scripted.h"

#include <QtTest/QtTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace pinora;

class TestFileSave : public QObject {
    Q_OBJECT
private slots:
    void notARegularFile_data();
    void notARegularFile();
    void throughALink();
    void changedOnDisk_data();
    void changedOnDisk();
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
    QTest::newRow("link that leads nowhere") << "dangling";
}

void TestFileSave::notARegularFile()
{
    QFETCH(QString, kind);
    TestBook b(1);
    const QString path = b.L.MonthPath(QStringLiteral("202401"));
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("pipe"))
        QVERIFY(::mkfifo(name.constData(), 0644) == 0);
    else if (kind == QLatin1String("device"))
        QVERIFY(::symlink("/dev/null", name.constData()) == 0);
    else
        QVERIFY(::symlink("nowhere/202401.dat", name.constData()) == 0);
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

void TestFileSave::changedOnDisk_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("same size, later time") << "touched";
    QTest::newRow("other size") << "longer";
    QTest::newRow("another file, same size and time") << "replaced";
    QTest::newRow("made while the month was new") << "appeared";
}

void TestFileSave::changedOnDisk()
{
    QFETCH(QString, change);
    TestBook b(1);
    const QString path = b.L.MonthPath(QStringLiteral("202401"));
    if (change != QLatin1String("appeared"))
        QVERIFY(rely::WriteBytes(path, kOld));
    b.prompt.answers = {Answer::Ok, Answer::No}; // not found, no carry-over
    loadAndChange(b);
    const QVector<Entry> typed = b.L.EntryTable;

    // Another copy of the program, or an editor, writes the file meanwhile.
    const QByteArray theirs = change == QLatin1String("longer") ? MonthFileBytes({spend(3, -100), spend(9, -900)})
                                                                : MonthFileBytes({spend(3, -700)});
    QCOMPARE(theirs.size() == kOld.size(), change != QLatin1String("longer"));
    const struct stat was = statOf(path);
    if (change == QLatin1String("replaced")) {
        const QString other = b.dir.path() + "/other.dat";
        QVERIFY(rely::WriteBytes(other, theirs));
        const struct timespec times[2] = {was.st_atim, was.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(other).constData(), times, 0) == 0);
        QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
    } else {
        QVERIFY(rely::WriteBytes(path, theirs));
        if (change == QLatin1String("touched")) {
            struct timespec times[2] = {was.st_atim, was.st_mtim};
            times[1].tv_sec += 1;
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
        }
    }
    const int before = b.prompt.shown.size();
    QVERIFY(!MonthFileSave(b.L));
    QVERIFY(b.L.Modified);
    QCOMPARE(b.L.EntryTable, typed);
    QCOMPARE(b.readFile("data/202401.dat"), theirs);
    QVERIFY(!b.exists("backup"));
    QCOMPARE(b.prompt.shown.size(), before + 1);
    const QString said = b.prompt.texts().last();
    QVERIFY(said.startsWith(
        QStringLiteral("2024年01月分のファイルを保存できませんでした。変更は保存されていません。\r\n") + path));
    QVERIFY(said.contains(QStringLiteral("ほかで")));
    // Asked again, it still refuses; read anew, the month saves again.
    QVERIFY(!MonthFileSave(b.L));
    MonthFileLoad(b.L);
    b.L.EntryTable.append(spend(4, -200));
    QVERIFY(MonthFileSave(b.L));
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
                           ".202312.dat.20231201.pinora-tmp-AbCdEf"};
    const QString cutShort = ".202401.dat.20231201.pinora-tmp-AbCdEf"; // a copy the program did not finish
    for (const QString &n : copies + kept + QStringList{cutShort})
        b.writeFile("backup/" + n, "copy");
    loadAndChange(b);
    QVERIFY(MonthFileSave(b.L));
    // The 31st copy takes the oldest one's place; nothing else goes.
    QVERIFY(!b.exists("backup/" + copies.first()));
    QVERIFY(!b.exists("backup/" + cutShort));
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
