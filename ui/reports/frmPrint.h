// SPDX-License-Identifier: GPL-3.0-or-later
// The month listing window: every day entry of the month, day 1 to 31.
#pragma once

#include "core/ledger.h"

#include <QMainWindow>

class QListView;

class frmPrint : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPrint(pinora::Ledger &L, QWidget *parent = nullptr);

    // Sets the caption and rebuilds the listing from the ledger.
    void MonthListPrint();

private:
    pinora::Ledger &L;
    QListView *lstPrint = nullptr;
    QString m_key; // the month the listing was built for (yyyymm)
};
