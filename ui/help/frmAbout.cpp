#include "frmAbout.h"

frmAbout::frmAbout(pinora::Ledger &L, QWidget *parent) : QDialog(parent), L(L)
{
    setWindowTitle(QStringLiteral("ピノラのﾊﾞｰｼﾞｮﾝ情報"));
}
