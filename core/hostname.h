// SPDX-License-Identifier: GPL-3.0-or-later
// The name of this computer, as the files of the program's own in a data
// folder shared by several computers (the recovery journals, the marker of
// a running copy) name the computer they belong to.
#pragma once

#include <QString>

namespace pinora {

// The system's host name (QSysInfo::machineHostName), or the one a test
// set; never empty.
QString HostName();

// Tests act as another computer; an empty name gives the system's again.
void SetHostNameForTests(const QString &name);

// A host name as a part of a file name: letters, digits, '-', '_' and '.'
// as they are, every other byte of its UTF-8 as %XX.
QString HostNamePart(const QString &host);

} // namespace pinora
