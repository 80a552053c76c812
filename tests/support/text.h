// Texts the tests compare with what the program puts on the clipboard.
#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// The lines as a clipboard copy holds them: each followed by CR LF.
inline QString CrLf(const QStringList &lines)
{
    QString t;
    for (const QString &l : lines)
        t += l + QStringLiteral("\r\n");
    return t;
}

} // namespace testsupport
