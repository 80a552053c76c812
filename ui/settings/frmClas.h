#pragma once

#include "ledger.h"

#include <QDialog>

class frmClas : public QDialog {
    Q_OBJECT
public:
    explicit frmClas(pinora::Ledger &L, QWidget *parent = nullptr);

private:
    pinora::Ledger &L;
};
