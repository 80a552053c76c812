#pragma once

#include "ledger.h"

#include <QMainWindow>

class frmHelp : public QMainWindow {
    Q_OBJECT
public:
    explicit frmHelp(pinora::Ledger &L, QWidget *parent = nullptr);

private:
    pinora::Ledger &L;
};
