// SPDX-License-Identifier: GPL-3.0-or-later
// What a file is on the disk: enough to tell whether someone else changed
// it since the program last read or wrote it.
#pragma once

#include <QString>

namespace pinora {

// Size, modification and status-change times, device and inode.  The
// status-change time is set by the system on every write, rename or change
// of mode; no copy or sync tool can set it back, so a change that keeps the
// size and puts the old modification time back still shows.
struct FileIdentity {
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const FileIdentity &o) const
    {
        return exists == o.exists && size == o.size && mtimeNs == o.mtimeNs && ctimeNs == o.ctimeNs
               && device == o.device && inode == o.inode;
    }
    bool operator!=(const FileIdentity &o) const { return !(*this == o); }
};

// The identity of the file at path (through symbolic links); not existing
// when there is nothing there.
FileIdentity FileIdentityOf(const QString &path);

} // namespace pinora
