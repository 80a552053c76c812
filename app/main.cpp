#include "frmMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    pinora::Ledger L;
    L.ProgramDir = QCoreApplication::applicationDirPath();
    frmMain w(L);
    w.show();
    return app.exec();
}
