// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger.h"

#include <QDialog>

class QComboBox;

// The day picker of "日付の変更": one of the open period's days, as the day
// box lists them, for the selected entry to move to.
class frmDay : public QDialog {
    Q_OBJECT
public:
    // day: the entry's own day, selected first.
    frmDay(const pinora::Ledger &L, int day, QWidget *parent = nullptr);
    // The chosen day number.
    int Day() const;

private:
    QComboBox *cmbDay;
};
