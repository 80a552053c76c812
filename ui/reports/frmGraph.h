#pragma once

#include "ledger.h"

#include <QMainWindow>

class frmGraph : public QMainWindow {
    Q_OBJECT
public:
    explicit frmGraph(pinora::Ledger &L, QWidget *parent = nullptr);

private:
    pinora::Ledger &L;
};
