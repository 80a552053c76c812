// SPDX-License-Identifier: GPL-3.0-or-later
// Half-width to full-width conversion of class names.
#pragma once

#include <QString>

namespace pinora {

// Every half-width character that has a full-width form is replaced by it:
// ASCII letters, digits and punctuation become U+FF01..U+FF5E, the space
// becomes U+3000, half-width katakana become full-width katakana with their
// voiced and semi-voiced marks composed (ｶﾞ -> ガ, ﾊﾟ -> パ); a mark that
// cannot be composed becomes the spacing mark ゛ or ゜.  Full-width text and
// every other character stay as they are.
QString ToFullWidth(const QString &text);

} // namespace pinora
