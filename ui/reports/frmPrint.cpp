#include "frmPrint.h"

frmPrint::frmPrint(pinora::Ledger &L, QWidget *parent) : QMainWindow(parent), L(L)
{
    setWindowTitle(QStringLiteral("今月分収支一覧"));
}
