// SPDX-License-Identifier: GPL-3.0-or-later
// Texts the tests compare with what the program puts on the clipboard.
#pragma once

#include "core/listing.h"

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

// The same of the listing's lines.
inline QString CrLf(const pinora::MonthListing &m)
{
    QString t;
    for (qsizetype k = 0; k < m.size(); ++k) {
        t += m.line(k);
        t += QStringLiteral("\r\n");
    }
    return t;
}

} // namespace testsupport
