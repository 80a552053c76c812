#pragma once

#include "ledger.h"

#include <QDialog>

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(pinora::Ledger &L, QWidget *parent = nullptr);

private:
    pinora::Ledger &L;
};
