// SPDX-License-Identifier: GPL-3.0-or-later
// Bringing a window to the front on a real X display, where the window
// manager gives it the focus in its own time.
#pragma once

#include <QWidget>
#include <QtTest/QtTest>

namespace testsupport {

// Shows, raises and activates w; true once it is the active window.
inline bool Activate(QWidget *w)
{
    w->show();
    w->raise();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

} // namespace testsupport
