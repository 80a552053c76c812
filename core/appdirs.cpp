// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/appdirs.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace pinora {

namespace {

// Making a file in a folder takes both write and search permission, hence the two flags. A missing
// path or a plain file gives false.
bool writableFolder(const QString &dir)
{
    // access() asks the file system itself, so a read-only mount counts as
    // read-only even for root.
    return QFileInfo(dir).isDir() && ::access(QFile::encodeName(dir).constData(), W_OK | X_OK) == 0;
}

} // namespace

AppDirs ChooseAppDirs(const QString &programDir, const QString &userDataHome, Layout layout)
{
    AppDirs dirs;
    const QString beside = programDir + QStringLiteral("/Help.dat");
    const QString installed = QDir::cleanPath(programDir + QStringLiteral("/../share/pinora/Help.dat"));
    // With neither file present this stays the path beside the program, so helpPath is never empty
    // but may name a missing file.
    dirs.helpPath = !QFileInfo::exists(beside) && QFileInfo::exists(installed) ? installed : beside;

    // Either one is enough, and it outweighs the write test: a folder that has become read-only
    // still opens the user's existing books.
    const bool usersFiles = QFileInfo::exists(programDir + QStringLiteral("/Pinora.ini"))
                            || QFileInfo::exists(programDir + QStringLiteral("/data"));
    if (layout == Layout::ProgramFolder && (usersFiles || writableFolder(programDir))) {
        dirs.dataRoot = programDir;
        return dirs;
    }
    QString home = userDataHome;
    if (home.isEmpty())
        home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    // cleanPath drops a doubled slash: "/x/share/" gives "/x/share/pinora".
    dirs.dataRoot = QDir::cleanPath(home + QStringLiteral("/pinora"));
    dirs.userFolder = true;
    return dirs;
}

QString UserFolderNotice(const QString &dataRoot, Layout layout)
{
    // Layout::System skips the write test, so the notice gives no such reason there.
    const QString why = layout == Layout::System ? QString() : QStringLiteral("ピノラのフォルダには書きこめないため、");
    return why + QStringLiteral("設定と家計簿は次のフォルダに保存します。\r\n") + QDir::toNativeSeparators(dataRoot);
}

} // namespace pinora
