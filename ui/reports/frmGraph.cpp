#include "frmGraph.h"

frmGraph::frmGraph(pinora::Ledger &L, QWidget *parent) : QMainWindow(parent), L(L)
{
    setWindowTitle(QStringLiteral("グラフ"));
}
