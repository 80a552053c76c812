// SPDX-License-Identifier: GPL-3.0-or-later
// Which window a key belongs to: a menu shortcut of the window, or the text
// field that has the focus.
#pragma once

class QMenuBar;
class QWidget;

namespace ui {

// The menu shortcuts of window act wherever the focus is in it: a text
// field's own key bindings (Ctrl+U deletes the line, Ctrl+A selects all,
// Ctrl+D deletes a character under X11) give way to an enabled menu item
// with the same key.  Del alone is left to the field, whose window disables
// its Del item while a field holds the focus; the undo and redo keys
// (Ctrl+Z, and Ctrl+Shift+Z where the platform redoes with it) are the
// field's while it has typing to undo or redo, and the menu's after.  One
// filter on the application serves every window that asks for it; it also
// keeps Enter in an open drop-down list of any combo box, which chooses the
// item there and does not press the default button of the window below.
void KeepMenuShortcuts(QWidget *window);

// Every key typed in window stays in it: no shortcut of its owner (or any
// other window) sees it, and the window's keyPressEvent decides alone.
void KeepKeysInWindow(QWidget *window);

// A menu bar on which two items may share one access key: Alt+key moves
// the highlight between them instead of running the first one, and Enter
// runs (or opens) the highlighted one; Esc leaves the menu bar.
QMenuBar *NewMenuBarSharingAccessKeys(QWidget *parent);

} // namespace ui
