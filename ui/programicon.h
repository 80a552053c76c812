// The program's icon: a ledger page with a yen coin, drawn at any size.
// The version box shows it, every window carries it, and the install ships
// it as PNGs of the icon theme sizes.
#pragma once

#include <QIcon>
#include <QImage>

class QObject;

namespace ui {

// The icon drawn into a size x size image (transparent around it).
QImage ProgramIconImage(int size);

// The icon for windows, drawn when a window asks for a size.
QIcon ProgramIcon();

// The icon of every window of the program from now on (once).
void EnsureProgramIcon();
// The same once main has painted for the first time: a window takes the
// icon in all its sizes when it is made, and drawing them and handing them
// to the window manager need not hold up the first look at the window.  A
// window shown before then calls EnsureProgramIcon() first.
void ProgramIconAfterFirstPaint(QObject *main);

} // namespace ui
