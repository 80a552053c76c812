// SPDX-License-Identifier: GPL-3.0-or-later
// Where the start-up time goes: the program's start-up steps, as its main()
// takes them, on a program folder given, each timed; then the window is
// closed as the user closes it.  Prints one line "<ms> <step>" a step: the
// time from the start of main() to the end of the step, and its name.
//
//   pinora_startup_phases PROGRAM_FOLDER
#include "core/instancelock.h"
#include "ui/main/frmMain.h"
#include "ui/main/qtprompter.h"
#include "ui/programicon.h"
#include "ui/uicommon.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

QElapsedTimer clock_;

void step(const char *name)
{
    std::printf("%.2f %s\n", clock_.nsecsElapsed() / 1e6, name);
}

// Notes the first exposure of the window, and the end of its first paint.
class ExposeWatch : public QObject {
public:
    explicit ExposeWatch(QWidget *w) : w(w) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (!seen && e->type() == QEvent::Expose && static_cast<QWindow *>(o)->isExposed()) {
            seen = true;
            step("mapped");
            QTimer::singleShot(0, w, [this] {
                step("painted");
                w->close();
            });
        }
        return false;
    }

private:
    QWidget *w;
    bool seen = false;
};

} // namespace

int main(int argc, char **argv)
{
    clock_.start();
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    ui::InstallJapanese(&app);
    QGuiApplication::setWindowIcon(ui::ProgramIcon());
    step("QApplication");

    pinora::Ledger L;
    L.ProgramDir = QString::fromLocal8Bit(argv[1]);
    QtPrompter prompter;
    L.prompt = &prompter;
    // The program's own lock, beside Pinora.ini.
    pinora::InstanceLock lock;
    if (lock.Acquire(L.ProgramDir) != pinora::InstanceLock::Result::Locked) {
        std::fprintf(stderr, "the program folder is locked: %s\n", qPrintable(lock.Error()));
        return 1;
    }
    step("lock");

    frmMain w(L);
    step("window");
    L.view = &w;
    w.Start(QString(), QDate::currentDate());
    step("Start()");
    w.winId();
    ExposeWatch watch(&w);
    w.windowHandle()->installEventFilter(&watch);
    w.show();
    step("show");
    const int rc = app.exec();
    step("closed");
    return rc;
}
