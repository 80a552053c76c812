#include "frmVotes.h"

frmVotes::frmVotes(pinora::Ledger &L, QWidget *parent) : QMainWindow(parent), L(L)
{
    setWindowTitle(QStringLiteral("集計"));
}
