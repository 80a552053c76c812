// ピノラ: a household account book.  The program keeps Pinora.ini and the
// month files in data/ beside its own executable.
#include "frmMain.h"
#include "qtprompter.h"
#include "uicommon.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace {

// One running copy per program folder and user.
QString lockPath(const QString &programDir)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QByteArray id = QCryptographicHash::hash(QDir(programDir).canonicalPath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return base + QStringLiteral("/pinora-") + QString::fromLatin1(id) + QStringLiteral(".lock");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::InstallJapanese(&app);

    pinora::Ledger L;
    L.ProgramDir = QCoreApplication::applicationDirPath();
    QtPrompter prompter;
    L.prompt = &prompter;

    QLockFile lock(lockPath(L.ProgramDir));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        prompter.Ask(pinora::AppTitle() + QStringLiteral("はすでに起動されています。"), pinora::Buttons::Ok,
                     pinora::Icon::Exclamation);
        return 0;
    }

    frmMain w(L);
    L.view = &w;
    const QStringList args = QCoreApplication::arguments();
    w.Start(args.size() > 1 ? args.at(1) : QString(), &QDate::currentDate);
    w.show();
    return app.exec();
}
