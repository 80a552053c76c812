// SPDX-License-Identifier: GPL-3.0-or-later
// The application's style, with its standard icons read when first drawn.
#pragma once

class QApplication;

namespace ui {

// Puts the application's own style behind a proxy that hands out its
// standard icons unread: a QMenuBar asks for the icon of its extension
// button (never shown in a window of fixed size) when it is made, and
// reading that one PNG file loads every image-format plugin at start-up.
// The icons look as before once they are drawn.  Once per application;
// later calls do nothing.
void UseLazyStandardIcons(QApplication *app);

} // namespace ui
