// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger.h"

#include <QDialog>

class QComboBox;

// The month picker of "作成年月指定".
class frmDate : public QDialog {
    Q_OBJECT
public:
    explicit frmDate(pinora::Ledger &L, QWidget *parent = nullptr);

private:
    void comOK_Click();
    pinora::Ledger &L;
    QComboBox *cmbYear;
    QComboBox *cmbMonth;
};
