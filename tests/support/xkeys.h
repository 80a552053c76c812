// SPDX-License-Identifier: GPL-3.0-or-later
// Keys pressed and released through the X server's test extension
// (xdotool), as a keyboard would press them.
#pragma once

#include <QProcess>
#include <QStringList>

namespace testsupport {

// xdotool with args; true once it ran and succeeded.
inline bool Xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

// One key or chord: "Return", "alt+Down", "ctrl+shift+z".
inline bool XKey(const QString &key)
{
    return Xdotool({QStringLiteral("key"), key});
}

} // namespace testsupport
