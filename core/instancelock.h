// One running copy per data folder: an advisory lock (flock) on a file of
// the program's own in that folder, so that every copy working on the
// folder sees it, whoever started it and with whatever environment.
#pragma once

#include <QString>

namespace pinora {

class InstanceLock {
public:
    enum class Result { Locked, Busy, Failed };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // The lock file of folder.
    static QString PathIn(const QString &folder);

    // Takes the lock of folder without waiting.  Busy: another copy holds
    // it.  Failed: no lock could be made (Error() says why).  A lock file
    // left behind by a copy that has ended, whatever it holds, is taken
    // over: the lock belongs to the open file, not to what is written in it.
    Result Acquire(const QString &folder);
    QString Error() const { return m_error; }

    // Removes the lock file (only the one this copy holds) and lets go.
    void Release();

private:
    int m_fd = -1;
    QString m_path;
    QString m_error;
};

} // namespace pinora
