#pragma once

#include "ledger.h"
#include "prompter.h"

#include <QMainWindow>

class frmMain : public QMainWindow, public pinora::MainView {
    Q_OBJECT
public:
    explicit frmMain(pinora::Ledger &L, QWidget *parent = nullptr);

private:
    pinora::Ledger &L;
};
