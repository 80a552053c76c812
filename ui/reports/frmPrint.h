#pragma once

#include "ledger.h"

#include <QMainWindow>

class frmPrint : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPrint(pinora::Ledger &L, QWidget *parent = nullptr);

private:
    pinora::Ledger &L;
};
