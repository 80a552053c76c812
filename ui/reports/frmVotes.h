// SPDX-License-Identifier: GPL-3.0-or-later
// The monthly summary window: the month's totals by class and the plan.
#pragma once

#include "core/ledger.h"

#include <QMainWindow>

class QListWidget;

class frmVotes : public QMainWindow {
    Q_OBJECT
public:
    explicit frmVotes(pinora::Ledger &L, QWidget *parent = nullptr);

    // Sets the caption and rebuilds the list from the ledger.
    void VotesListPrint();

private:
    pinora::Ledger &L;
    QListWidget *lstPrint = nullptr;
    QString m_key; // the month the list was built for (yyyymm)
};
