// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/fileidentity.h"

#include <QFile>

#include <sys/stat.h>

namespace pinora {

// Takes one stat of the path and copies its fields into a value that can be compared with a later
// one to notice a change.
FileIdentity FileIdentityOf(const QString &path)
{
    FileIdentity id;
    struct stat st {};
    // Any failure of stat gives exists false, not only a missing file.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return id;
    id.exists = true;
    id.size = qint64(st.st_size);
    id.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
    id.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + qint64(st.st_ctim.tv_nsec);
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    return id;
}

} // namespace pinora
