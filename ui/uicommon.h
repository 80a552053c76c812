// SPDX-License-Identifier: GPL-3.0-or-later
// Shared look of every window: twips, the fixed-pitch Japanese fonts.
//
// Names in ui/: a control keeps the name the design gives it (cmbDay,
// txtMoney, lstPrint, mnuEditUp), without a prefix; every other member
// starts with m_, but for L, the ledger every window works on.  What a
// control runs is named <control>_<Event> (comAdd_Click, mnuEditUp_Click,
// txtMoney_Change, lstPrint_DblClick; Form_<Event> for the window itself),
// so that a search for a control finds its handlers; Qt's own event
// functions (closeEvent, eventFilter) keep their names.  Other private
// functions are named by what they do (buildControls, fillClasses,
// moveSelected).
#pragma once

#include "core/htmltable.h"
#include "core/ledger.h"

#include <QFont>
#include <QWidget>

#include <initializer_list>
#include <utility>

class QAbstractItemView;
class QComboBox;
class QCoreApplication;
class QListWidget;

namespace ui {

// Twips to pixels at 96 dots per inch (15 twips to the pixel).
inline int tw(int twips)
{
    return (twips + 7) / 15;
}

// Places w at left, top with size width x height, all in twips.
void Place(QWidget *w, int left, int top, int width, int height);

// "ＭＳ 明朝": a fixed-pitch Japanese font in which a full-width character is
// exactly two half-width cells (IPAMincho where the Windows font is missing).
QFont MinchoFont(double points = 9.0);
// "ＭＳ ゴシック", the same for the help window.
QFont GothicFont(double points = 9.0);

// Sizes a window's client area to hold all its child widgets (the menu bar
// of a main window comes on top of that) and fixes it.
void FixClientSize(QWidget *content);

// The client area (below a menu bar) of the design's size in twips, or
// larger where the child widgets need it; fixed.
void SetClientSize(QWidget *content, int widthTwips, int heightTwips);

// The red of negative totals.
inline QColor NegativeRed()
{
    return QColor(255, 0, 0);
}
// Sets the text colour of an edit or label (red or the window-text colour).
void SetTextRed(QWidget *w, bool red);

// Qt's own texts (message box buttons, edit menus) in Japanese.
bool InstallJapanese(QCoreApplication *app);

// Every row of the list, then each of the extra lines, each followed by CR LF.
QString ListText(const QListWidget *list, const QStringList &extraLines = {});
// The same for a list view: the text of every row of its model.
QString ListText(const QAbstractItemView *list, const QStringList &extraLines = {});
// Empties the clipboard, then puts text on it as plain text.
void CopyToClipboard(const QString &text);
// The same, with the table as text/html beside it when it holds the very
// lines of text (a spreadsheet then pastes cells and numbers).
void CopyToClipboard(const QString &text, const pinora::ClipTable &table);

// Replaces the items of a class box by the class names, in list order, and
// selects the first (none when the list is empty), without a choice event.
void FillClassBox(QComboBox *box, const QVector<pinora::ClassItem> &classes);

// Names for screen readers, taken from the headings the eye reads: each
// child of window with the object name gets the accessible name (a text
// box, list or totals line) or, for a combo box, the accessible description
// (its name stays the choice it shows).  Missing children are skipped.
void NameForReaders(QWidget *window, std::initializer_list<std::pair<const char *, const char *>> names);

// The window of view coming to the front or going behind another redraws
// only the view's selected cells (their colours may change), not the whole
// view as Qt's item views do, where the palette's active and inactive
// colours of everything else are the same.
void RepaintSelectionOnlyOnActivation(QAbstractItemView *view);
} // namespace ui
