#pragma once

#include "ledger.h"

#include <QMainWindow>

class frmPlan : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPlan(pinora::Ledger &L, QWidget *parent = nullptr);

private:
    pinora::Ledger &L;
};
