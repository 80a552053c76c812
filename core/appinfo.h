// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own addresses, shown in the version box and opened from the
// help menu.  Neutral values; change them here only.
#pragma once

#include <QString>

namespace pinora {

inline QString AuthorHomePage()
{
    return QStringLiteral("https://pinora.example.jp/");
}
inline QString AuthorMail()
{
    return QStringLiteral("pinora@example.jp");
}

} // namespace pinora
