#include "frmMain.h"

frmMain::frmMain(pinora::Ledger &L, QWidget *parent) : QMainWindow(parent), L(L)
{
    setWindowTitle(pinora::AppTitle());
}
