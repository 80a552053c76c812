// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its files.  A program folder that holds the
// settings or the data folder, or that can be written, keeps everything
// beside the program file.  An installed program (its folder read-only and
// empty of the user's files) keeps them in the user's data folder instead,
// $XDG_DATA_HOME/pinora, and finds the help file beside the program file or
// in the installed share/pinora.  A program built for a system install
// (bin/ beside share/) never keeps anything beside itself: whoever runs it,
// root or a user with --prefix ~/.local, its files are in the user's data
// folder.
#pragma once

#include <QString>

namespace pinora {

struct AppDirs {
    QString dataRoot;        // holds Pinora.ini, data/ and the lock file
    QString helpPath;        // Help.dat to read
    bool userFolder = false; // dataRoot is the user's data folder
};

enum class Layout : bool { ProgramFolder, System };

// userDataHome: the folder for user data ($XDG_DATA_HOME, else
// ~/.local/share); empty asks QStandardPaths.
AppDirs ChooseAppDirs(const QString &programDir, const QString &userDataHome = QString(),
                      Layout layout = Layout::ProgramFolder);

// The one-time note shown on the first start in the user's data folder.
QString UserFolderNotice(const QString &dataRoot, Layout layout = Layout::ProgramFolder);

} // namespace pinora
