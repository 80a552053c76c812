// SPDX-License-Identifier: GPL-3.0-or-later
// A window's control by its object name, the name the window's code gives it.
#pragma once

#include <QObject>

namespace testsupport {

// The child of w named name; a missing or differently typed child ends the
// test at once with its name, instead of a null pointer further on.
template <class T> T *Child(const QObject *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

} // namespace testsupport
