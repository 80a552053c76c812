// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/hostname.h"

#include <QSysInfo>

namespace pinora {

namespace {
// Gives this computer's name, from the system or from a test's override kept in one static string,
// which HostName reads afresh on each call and SetHostNameForTests replaces.
QString &testName()
{
    static QString name;
    return name;
}
} // namespace

QString HostName()
{
    if (!testName().isEmpty())
        return testName();
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("localhost") : name;
}

void SetHostNameForTests(const QString &name)
{
    testName() = name;
}

QString HostNamePart(const QString &host)
{
    return QString::fromLatin1(host.toUtf8().toPercentEncoding("-_."));
}

} // namespace pinora
