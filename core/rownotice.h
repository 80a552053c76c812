// SPDX-License-Identifier: GPL-3.0-or-later
// The one place the windows learn of the open month's rows.  Nothing in the
// core draws a list: a window that shows rows connects to the notice of its
// ledger and rebuilds what it shows, its lists and their maps.
//
// Changed comes for every change made through RowsChange (rowedit.h), from
// the watcher the notice adds to L.RowWatchers when it is made, after the
// undo history and the recovery journal (the order is kept in ledger.h): a
// window told sees CanUndo and Modified as they now are, and the change is
// on the disk already.  SetAnew comes when the rows were set as a whole, not as
// a change: a month read or set up, changes given back from the journal.
#pragma once

#include "core/ledger.h"
#include "core/rowedit.h"

#include <QObject>

namespace pinora {

class RowNotice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void Changed(const pinora::RowChange &change, pinora::RowOrigin origin);
    void SetAnew();
};

// L's notice, made at the first call.
RowNotice *RowNoticeOf(Ledger &L);

// Tells whoever shows L's rows that they were set anew as a whole.
void RowsSetAnew(Ledger &L);

} // namespace pinora
