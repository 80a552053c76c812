// SPDX-License-Identifier: GPL-3.0-or-later
// Keys pressed and released through the X server's test extension
// (xdotool), as a keyboard would press them.
#pragma once

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QtTest/QtTest>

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

// For initTestCase: the test runs on xcb (on_xvfb.sh starts it there) and is
// skipped where xdotool is missing.
#define PINORA_REQUIRE_XDOTOOL()                                                                                       \
    do {                                                                                                               \
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "run on_xvfb.sh");                           \
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())                                       \
            QSKIP("xdotool is not installed");                                                                         \
    } while (false)
