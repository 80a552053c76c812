#include "frmPlan.h"

frmPlan::frmPlan(pinora::Ledger &L, QWidget *parent) : QMainWindow(parent), L(L)
{
    setWindowTitle(QStringLiteral("予定表"));
}
