// SPDX-License-Identifier: GPL-3.0-or-later
// What the reliability tests share: running a piece of work in a child
// process to measure its time and peak memory, taking away root's power
// over permissions for a while, and small file helpers.
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>
#include <grp.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rely {

// Sanitizers and unoptimised builds are slower and larger; the bounds of
// the size tests are stretched for them.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kInstrumented = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kInstrumented = true;
#else
constexpr bool kInstrumented = false;
#endif
#else
constexpr bool kInstrumented = false;
#endif
#ifdef NDEBUG
constexpr bool kOptimised = true;
#else
constexpr bool kOptimised = false;
#endif
constexpr double kTimeFactor = kInstrumented ? 10.0 : kOptimised ? 1.0 : 4.0;
constexpr double kMemoryFactor = kInstrumented ? 3.0 : 1.0;

// The sanitizer's runtime has it; elsewhere it is null.
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

// Gives the memory freed so far back to the system.  A forked child starts
// with its parent's resident pages and counts them in its peak; after the
// large cases the allocator (the sanitizer's even more, with its quarantine)
// would keep hundreds of megabytes resident that belong to no later case.
inline void ReleaseFreedMemory()
{
    if (__sanitizer_purge_allocator)
        __sanitizer_purge_allocator();
    else
        malloc_trim(0);
}

struct ChildResult {
    bool exited = false; // ended normally (no crash, no signal)
    int status = -1;     // exit status: 0 when every check held
    qint64 elapsedMs = 0;
    qint64 peakRssMb = 0;
    QString message; // what the child reported
};

// Runs work in a forked child: time and peak resident memory of that work
// alone.  work returns an empty text when all its checks held, else what
// failed.
inline ChildResult RunInChild(const std::function<QString()> &work)
{
    int fds[2];
    ChildResult r;
    if (pipe(fds) != 0)
        return r;
    ReleaseFreedMemory();
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const QByteArray msg = work().toUtf8();
        qsizetype done = 0;
        while (done < msg.size()) {
            const ssize_t n = write(fds[1], msg.constData() + done, size_t(msg.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        close(fds[1]);
        _exit(msg.isEmpty() ? 0 : 1);
    }
    close(fds[1]);
    QByteArray msg;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        msg.append(buf, int(n));
    close(fds[0]);
    int status = 0;
    struct rusage ru {};
    wait4(pid, &status, 0, &ru);
    r.elapsedMs = t.elapsed();
    r.exited = WIFEXITED(status);
    r.status = r.exited ? WEXITSTATUS(status) : -WTERMSIG(status);
    r.peakRssMb = ru.ru_maxrss / 1024;
    r.message = QString::fromUtf8(msg);
    return r;
}

// Permissions do not bind root.  While an AsUser lives, the process runs
// as the unprivileged user "nobody" (real and effective ids; root stays the
// saved id so that it comes back), so a read-only folder is read-only.
// Everything under root (the test's own folder) is given to that user first.
class AsUser {
public:
    static constexpr uid_t kNobody = 65534;
    explicit AsUser(const QString &tree = QString())
    {
        if (geteuid() != 0) {
            m_ok = true;
            return;
        }
        if (!tree.isEmpty())
            chownTree(tree);
        const gid_t g = kNobody;
        m_ok = setgroups(1, &g) == 0 && setresgid(kNobody, kNobody, 0) == 0 && setresuid(kNobody, kNobody, 0) == 0;
        m_dropped = true;
    }
    ~AsUser() { restore(); }
    void restore()
    {
        if (!m_dropped)
            return;
        const gid_t g = 0;
        if (setresuid(0, 0, 0) == 0 && setresgid(0, 0, 0) == 0)
            setgroups(1, &g);
        m_dropped = false;
    }
    // False when the ids could not be changed (the test must then skip).
    bool ok() const { return m_ok; }

private:
    static void chownTree(const QString &path)
    {
        if (chown(QFile::encodeName(path).constData(), kNobody, kNobody) != 0)
            return;
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            for (const QString &e :
                 QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                chownTree(path + QLatin1Char('/') + e);
    }
    bool m_ok = false;
    bool m_dropped = false;
};

inline QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Names, sizes and contents of everything under a folder: equal snapshots
// mean nothing in it changed.
inline QStringList Snapshot(const QString &dir)
{
    QStringList out;
    const QFileInfo info(dir);
    if (!info.exists())
        return {QStringLiteral("(missing)")};
    if (!info.isDir()) {
        const QByteArray h = QCryptographicHash::hash(ReadBytes(dir), QCryptographicHash::Sha1).toHex();
        return {QStringLiteral("file %1 %2").arg(info.size()).arg(QString::fromLatin1(h))};
    }
    const QStringList names
        = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &n : names) {
        const QString p = dir + QLatin1Char('/') + n;
        const QFileInfo fi(p);
        if (fi.isDir() && !fi.isSymLink()) {
            for (const QString &s : Snapshot(p))
                out << n + QLatin1Char('/') + s;
        } else if (fi.isFile()) {
            const QByteArray h = QCryptographicHash::hash(ReadBytes(p), QCryptographicHash::Sha1).toHex();
            out << QStringLiteral("%1 %2 %3").arg(n).arg(fi.size()).arg(QString::fromLatin1(h));
        } else {
            out << n + QStringLiteral(" (special)");
        }
    }
    return out;
}

} // namespace rely
