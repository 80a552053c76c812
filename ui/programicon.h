// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon: a ledger page with a yen coin, drawn at any size.
// The version box shows it, every window carries it, and the install ships
// it as PNGs of the icon theme sizes.
#pragma once

#include <QIcon>
#include <QImage>

namespace ui {

// The icon drawn into a size x size image (transparent around it).
QImage ProgramIconImage(int size);

// The icon for windows, drawn when a window asks for a size.
QIcon ProgramIcon();

} // namespace ui
