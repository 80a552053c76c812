// SPDX-License-Identifier: GPL-3.0-or-later
// The one place the windows learn of the open month's rows.  Nothing in the
// core draws a list: a window that shows rows connects to the notice of its
// ledger and rebuilds what it shows, its lists and their maps.
//
// Changed comes for every change made through RowsChange (rowedit.h), from
// the watcher the notice adds to L.RowWatchers when it is made; the other
// watchers (the undo history, the recovery journal) may come before or
// after it, which no one sees: a window draws at its next paint, once the
// command is done.  SetAnew comes when the rows were set as a whole, not as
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
