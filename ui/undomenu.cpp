// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/undomenu.h"

#include "core/undo.h"

#include <QAction>
#include <QMenu>

namespace ui {

// Reads the undo state afresh from L at each opening of the menu; L and redo must live as long as
// both menu and undo do.
void GreyUndoWhileShown(QMenu *menu, QAction *undo, QAction *redo, const pinora::Ledger &L)
{
    QObject::connect(menu, &QMenu::aboutToShow, undo, [undo, redo, &L] {
        undo->setEnabled(pinora::CanUndo(L));
        redo->setEnabled(pinora::CanRedo(L));
    });
    QObject::connect(menu, &QMenu::aboutToHide, undo, [undo, redo] {
        undo->setEnabled(true);
        redo->setEnabled(true);
    });
}

} // namespace ui
