// SPDX-License-Identifier: GPL-3.0-or-later
// A save cut short at any moment by the end of the process leaves the month
// file whole: the old content or the new one, never a mixture.  What such a
// save leaves beside the file is never read as a month and goes with the
// next save of that month.
#include "core/files/operationini.h"
#include "core/monthfile.h"
#include "core/settings.h"
#include "core/switching.h"
#include "tests/reliability/reliability.h"
#include "tests/reliability/tornrows.h"
#include "tests/support/scripted.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest/QtTest>

#include <csignal>
#include <fcntl.h>

using namespace pinora;

class TestTornWrites : public QObject {
    Q_OBJECT
private slots:
    void killedWhileSaving();
    void leftoversNeverReadAndRemovedBySave();
};

namespace {

// Starts the saver on programDir; returns its pid and the read end of its output.
pid_t startSaver(const QString &programDir, int *out)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const QByteArray exe = QByteArrayLiteral(RELIABILITY_SAVER);
    const QByteArray dir = QFile::encodeName(programDir);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        execl(exe.constData(), exe.constData(), dir.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    *out = fds[0];
    return pid;
}

// Reads the saver's output up to "ready"; false when it ended first.
bool waitReady(int fd, QByteArray *seen)
{
    char c;
    while (read(fd, &c, 1) == 1) {
        seen->append(c);
        if (seen->endsWith("ready\n"))
            return true;
    }
    return false;
}

// Reads the saver's output up to the next "saved" line; false when it ended first.
bool waitSaved(int fd, QByteArray *seen)
{
    char c;
    const qsizetype from = seen->size();
    while (read(fd, &c, 1) == 1) {
        seen->append(c);
        if (c == '\n' && seen->indexOf("saved", from) >= 0)
            return true;
    }
    return false;
}

const QRegularExpression kLeftover(QStringLiteral("^\\.202401\\.dat\\.pinora-tmp-[A-Za-z0-9]{6}$"));

} // namespace

void TestTornWrites::killedWhileSaving()
{
    TestBook b(1);
    b.L.CurrentDate = rely::TornDate();
    const QString file = b.L.MonthPath(QStringLiteral("202401"));
    const QByteArray old = MonthFileBytes(rely::TornContent(0));
    const QByteArray fresh = MonthFileBytes(rely::TornContent(1));
    QVERIFY(old != fresh);
    QVERIFY(rely::WriteBytes(file, old));

    // How long one save takes in this build: the kills are spread over the
    // start and the first saves.
    qint64 saveUs = 0;
    {
        int out = -1;
        const pid_t pid = startSaver(b.dir.path(), &out);
        QVERIFY(pid > 0);
        QByteArray said;
        QVERIFY(waitReady(out, &said));
        QVERIFY(waitSaved(out, &said));
        QElapsedTimer t;
        t.start();
        QVERIFY(waitSaved(out, &said));
        QVERIFY(waitSaved(out, &said));
        saveUs = t.nsecsElapsed() / 2000;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(out);
        QVERIFY(rely::WriteBytes(file, old));
    }
    const quint32 spread = quint32(qBound(qint64(20000), 3 * saveUs, qint64(2000000)));

    QRandomGenerator rng(20240115);
    int kills = 0, seenOld = 0, seenNew = 0, leftovers = 0, midSave = 0;
    for (int round = 0; round < 200; ++round) {
        int out = -1;
        const pid_t pid = startSaver(b.dir.path(), &out);
        QVERIFY(pid > 0);
        QByteArray said;
        QVERIFY2(waitReady(out, &said), said.constData());
        // The delays fall before, inside and between the first saves.
        QThread::usleep(rng.bounded(spread));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ++kills;
        char buf[256];
        ssize_t n;
        while ((n = read(out, buf, sizeof buf)) > 0)
            said.append(buf, int(n));
        close(out);
        QVERIFY2(!said.contains("message"), said.constData());

        const QByteArray now = rely::ReadBytes(file);
        QVERIFY2(now == old || now == fresh,
                 qPrintable(
                     QStringLiteral("round %1: month file of %2 bytes is neither content").arg(round).arg(now.size())));
        (now == old ? seenOld : seenNew)++;
        const int saves = int(said.count("saved"));
        // The file holds the last save reported or the one under way.
        const QByteArray lastSaved = saves == 0 ? old : saves % 2 ? fresh : old;
        if (now != lastSaved)
            ++midSave;
        const MonthFileData back = MonthFileParse(now);
        QVERIFY(!back.damaged);
        QCOMPARE(back.rows.size(), now == old ? 20000 : 30000);

        const QStringList others = QDir(b.L.DataDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString &name : others) {
            if (name == QLatin1String("202401.dat"))
                continue;
            QVERIFY2(kLeftover.match(name).hasMatch(), qPrintable(name));
            ++leftovers;
        }
    }
    qInfo("one save takes %lld ms; kills within %u ms of the start", saveUs / 1000, spread / 1000);
    qInfo(
        "%d kills: %d left the old content, %d the new; %d fell after a commit not yet reported; %d leftover files seen",
        kills, seenOld, seenNew, midSave, leftovers);
    // Both outcomes occurred: the kills did fall during the saving.
    QVERIFY(seenOld > 0 && seenNew > 0);

    // Whatever the kills left beside the file goes with the next save.
    b.L.EntryTable = rely::TornContent(0);
    QVERIFY(MonthFileSave(b.L));
    QCOMPARE(QDir(b.L.DataDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"202401.dat"});
    QCOMPARE(rely::ReadBytes(file), old);
}

void TestTornWrites::leftoversNeverReadAndRemovedBySave()
{
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 1, 15);
    const QVector<Entry> month{{3, KindExpense(), QStringLiteral("食費"), -100, QStringLiteral("本物")}};
    const QVector<Entry> stray{{4, KindExpense(), QStringLiteral("食費"), -999, QStringLiteral("残り物")}};
    b.writeFile("data/202401.dat", MonthFileBytes(month));
    b.writeFile("data/202312.dat", MonthFileBytes(month));
    // What cut-short saves leave (the program's own name for its temporary
    // files), and names a person might give a copy, or that only look alike.
    const QStringList leftovers{".202401.dat.pinora-tmp-QwErTy", ".202401.dat.pinora-tmp-ab12CD"};
    const QStringList kept{"202401.dat.backup",
                           "202401.dat.before",
                           "202401.dat.QwErTy",
                           "202401.dat.bak",
                           "202312.dat.QwErTy",
                           ".202312.dat.pinora-tmp-QwErTy",
                           ".202401.dat.pinora-tmp-QwErT",
                           ".202401.dat.pinora-tmp-QwErTy1",
                           ".202401.dat.pinora-tmp-Qw_rTy",
                           "202401.dat.pinora-tmp-QwErTy",
                           "x.202401.dat.pinora-tmp-QwErTy",
                           "202401.datQwErTy"};
    for (const QString &n : leftovers + kept)
        b.writeFile("data/" + n, MonthFileBytes(stray));

    // Loading, opening a copy's own path, the previous month's
    // remarks and the carry-over read the month files only.
    MonthFileLoad(b.L);
    QCOMPARE(b.L.EntryTable, month);
    b.prompt.answers = {Answer::Ok};
    QVERIFY(PathOpen(b.L, b.L.DataDir() + "/202401.dat.backup"));
    QCOMPARE(b.L.EntryTable, month);
    b.L.CurrentDate = QDate(2024, 2, 15);
    b.prompt.answers = {Answer::Ok, Answer::Yes};
    MonthFileLoad(b.L);
    QCOMPARE(b.L.EntryTable.size(), 1);
    QCOMPARE(b.L.EntryTable.at(0).Money, -100);
    PrevRemarksRead(b.L);
    QVERIFY(!b.L.ExpenseClasses.at(0).RemarkList.contains(QStringLiteral("残り物")));

    // A save of another month leaves them; the save of their month removes
    // exactly them.
    b.L.EntryTable = month;
    QVERIFY(MonthFileSave(b.L));
    for (const QString &n : leftovers + kept)
        QVERIFY2(b.exists("data/" + n), qPrintable(n));
    b.L.CurrentDate = QDate(2024, 1, 15);
    QVERIFY(MonthFileSave(b.L));
    for (const QString &n : leftovers)
        QVERIFY2(!b.exists("data/" + n), qPrintable(n));
    for (const QString &n : kept)
        QVERIFY2(b.exists("data/" + n), qPrintable(n));

    // The same for the settings file, which is written at every close.
    const QStringList iniKept{"Pinora.ini.backup", "Pinora.ini.before", "Pinora.ini.AbCdEf",
                              ".Pinora.ini.pinora-tmp-AbCdE"};
    for (const QString &n : iniKept + QStringList{".Pinora.ini.pinora-tmp-AbCdEf"})
        b.writeFile(n, "[Opt]\r\nmStart=3\r\n");
    QVERIFY(SettingsSave(b.L));
    QVERIFY(!b.exists(".Pinora.ini.pinora-tmp-AbCdEf"));
    for (const QString &n : iniKept)
        QVERIFY2(b.exists(n), qPrintable(n));
    SettingsLoad(b.L);
    QCOMPARE(b.L.MonthStartDay, 1);
}

QTEST_GUILESS_MAIN(TestTornWrites)
#include "test_torn_writes.moc"
