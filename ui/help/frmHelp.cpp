#include "frmHelp.h"

frmHelp::frmHelp(pinora::Ledger &L, QWidget *parent) : QMainWindow(parent), L(L)
{
    setWindowTitle(QStringLiteral("ヘルプ"));
}
