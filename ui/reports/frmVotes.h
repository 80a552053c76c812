#pragma once

#include "ledger.h"

#include <QMainWindow>

class frmVotes : public QMainWindow {
    Q_OBJECT
public:
    explicit frmVotes(pinora::Ledger &L, QWidget *parent = nullptr);

private:
    pinora::Ledger &L;
};
