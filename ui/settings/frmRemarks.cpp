#include "frmRemarks.h"

frmRemarks::frmRemarks(pinora::Ledger &L, QWidget *parent) : QDialog(parent), L(L)
{
    setWindowTitle(QStringLiteral("備考項目設定"));
}
