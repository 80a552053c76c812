#pragma once

#include "ledger.h"

#include <QDialog>

class frmRemarks : public QDialog {
    Q_OBJECT
public:
    explicit frmRemarks(pinora::Ledger &L, QWidget *parent = nullptr);

private:
    pinora::Ledger &L;
};
