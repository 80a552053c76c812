#include "frmClas.h"

frmClas::frmClas(pinora::Ledger &L, QWidget *parent) : QDialog(parent), L(L)
{
    setWindowTitle(QStringLiteral("分類項目設定"));
}
