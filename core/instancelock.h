// SPDX-License-Identifier: GPL-3.0-or-later
// One running copy per folder: an advisory lock (flock) on a file of the
// program's own in that folder, or on the folder itself, so that every copy
// working on the folder sees it, whoever started it and with whatever
// environment.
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

    // Locks the folder itself as it resolves on disk (its real path), with
    // no file put into it, so that copies reaching one folder through
    // different links see each other; a lock this copy still holds there is
    // kept.  A folder that does not exist has nothing to share: Locked, with
    // nothing held.
    Result AcquireResolved(const QString &folder);
    // True while what this copy holds the lock on is still what its name
    // stands for (not removed, with its folder, or replaced).
    bool Holds() const;

    // Removes the lock file (only the one this copy holds) and lets go.
    void Release();

private:
    int m_fd = -1;
    QString m_path;
    bool m_folder = false; // the lock is on the folder m_path itself
    QString m_error;
};

} // namespace pinora
