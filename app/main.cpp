// SPDX-License-Identifier: GPL-3.0-or-later
// ピノラ: a household account book.  The program keeps Pinora.ini and the
// month files in data/ beside its own executable, or, installed where it
// cannot write, in the user's data folder (core/appdirs.h).
#include "app/signals.h"
#include "core/appdirs.h"
#include "core/commandline.h"
#include "core/csvexport.h"
#include "core/instancelock.h"
#include "core/monthfile.h"
#include "core/openmarker.h"
#include "core/settings.h"
#include "core/yearsummary.h"
#include "ui/desktopstart.h"
#include "ui/main/frmMain.h"
#include "ui/main/qtprompter.h"
#include "ui/print/reportprint.h"
#include "ui/programicon.h"
#include "ui/reports/frmYear.h"
#include "ui/uicommon.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>

namespace {

#ifdef PINORA_SYSTEM_LAYOUT
constexpr pinora::Layout layout = pinora::Layout::System;
#else
constexpr pinora::Layout layout = pinora::Layout::ProgramFolder;
#endif

void print(std::FILE *to, const QString &text)
{
    const QByteArray b = text.toLocal8Bit();
    std::fwrite(b.constData(), 1, size_t(b.size()), to);
}

// The options that end at once, answered before any window system is
// touched, so they work without a display.  Returns the exit status.
int runCommand(const pinora::CommandLine &cmd, char **argv)
{
    switch (cmd.action) {
    case pinora::CommandLine::Action::Help: print(stdout, pinora::UsageText()); return 0;
    case pinora::CommandLine::Action::Version: print(stdout, pinora::VersionLine() + QLatin1Char('\n')); return 0;
    case pinora::CommandLine::Action::Refuse:
        print(stderr, QStringLiteral("pinora: 使えない引数です: ") + cmd.refused + QStringLiteral("\n\n")
                          + pinora::UsageText());
        return 2;
    case pinora::CommandLine::Action::ExportCsv: {
        int qtArgc = 1;
        QCoreApplication core(qtArgc, argv);
        const pinora::AppDirs dirs = pinora::ChooseAppDirs(QCoreApplication::applicationDirPath(), QString(), layout);
        return pinora::CsvExportCommand(dirs.dataRoot, cmd.path);
    }
    case pinora::CommandLine::Action::YearSummary: {
        int qtArgc = 1;
        QCoreApplication core(qtArgc, argv);
        const pinora::AppDirs dirs = pinora::ChooseAppDirs(QCoreApplication::applicationDirPath(), QString(), layout);
        return pinora::YearSummaryCommand(dirs.dataRoot, cmd.year);
    }
    case pinora::CommandLine::Action::Pdf: {
        // Pages are laid out with the fonts of the system, never on a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        int qtArgc = 1;
        QGuiApplication gui(qtArgc, argv);
        const pinora::AppDirs dirs = pinora::ChooseAppDirs(QCoreApplication::applicationDirPath(), QString(), layout);
        return printing::PdfCommand(dirs.dataRoot, cmd.month, cmd.path);
    }
    case pinora::CommandLine::Action::Run: break;
    }
    return 0;
}

// The program's name, icon and Japanese texts for the desktop.
void presentToDesktop(QApplication &app)
{
    // The desktop entry dist/jp.example.pinora.desktop: a Wayland shell takes
    // it as the app id, an X11 dock matches its StartupWMClass to the class.
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.example.pinora"));
    ui::InstallJapanese(&app);
    QGuiApplication::setWindowIcon(ui::ProgramIcon());
}

// One copy per program folder, and one per data folder as it is on disk:
// program folders whose data/ leads to one folder share its lock.  Returns
// the exit status when this copy may not go on (told why), else -1; a data
// folder made (or made again) later is locked before a save.  sole: no
// other copy works on these folders.
int lockFolders(const pinora::AppDirs &dirs, pinora::Ledger &L, pinora::InstanceLock &lock,
                pinora::InstanceLock &dataLock, bool &sole)
{
    const QString rootOnDisk = QFileInfo(dirs.dataRoot).canonicalFilePath();
    const auto lockData = [&L, &dataLock, rootOnDisk]() {
        const QString data = QFileInfo(L.DataDir()).canonicalFilePath();
        if (data.isEmpty() || data == rootOnDisk)
            return pinora::InstanceLock::Result::Locked;
        return dataLock.AcquireResolved(L.DataDir());
    };
    const pinora::InstanceLock::Result results[2] = {lock.Acquire(dirs.dataRoot), lockData()};
    const QString lockedNames[2] = {pinora::InstanceLock::PathIn(dirs.dataRoot), L.DataDir()};
    const QString errors[2] = {lock.Error(), dataLock.Error()};
    bool locked = true;
    for (int i = 0; i < 2; ++i) {
        if (results[i] == pinora::InstanceLock::Result::Busy) {
            // The running copy comes to the front, under the message and
            // again after it.
            const QString running = i == 0 ? dirs.dataRoot : L.DataDir();
            ui::RaiseRunningCopy(running);
            L.prompt->Ask(pinora::AppTitle() + QStringLiteral("はすでに起動されています。"), pinora::Buttons::Ok,
                          pinora::Icon::Exclamation);
            ui::RaiseRunningCopy(running);
            return 0;
        }
        locked = locked && results[i] == pinora::InstanceLock::Result::Locked;
        // In a folder that cannot be written nothing can be saved over
        // another copy's work; the start says that the folder is read-only.
        if (results[i] == pinora::InstanceLock::Result::Failed && pinora::ProgramFolderProblem(L).isEmpty()) {
            L.prompt->Ask(
                (i == 0 ? QStringLiteral("ピノラの起動中を示すファイルを作成できません。\r\n")
                        : QStringLiteral("ピノラの起動中を示すロックをデータフォルダにかけられません。\r\n"))
                    + QDir::toNativeSeparators(lockedNames[i]) + QStringLiteral("\r\n") + errors[i]
                    + QStringLiteral(
                        "\r\n同じフォルダで二つのピノラが動くと保存した内容が失われるため、起動を中止します。"),
                pinora::Buttons::Ok, pinora::Icon::Stop);
            return 1;
        }
    }
    L.DataFolderLock = [lockData] { return lockData() != pinora::InstanceLock::Result::Busy; };
    sole = locked;
    return -1;
}

// The main window on the month of cmd.path (or today's), then the statement
// of --import, until it is closed.
// A signal or a logout closes it as the user would: settings written, the
// save question asked.  Returns the exit status.
int runMainWindow(QApplication &app, pinora::Ledger &L, const pinora::CommandLine &cmd, bool sole)
{
    // A data folder shared with another computer through a sync tool: the
    // book open there too is told, and this computer's marker put beside it.
    const QDateTime started = QDateTime::currentDateTime();
    pinora::OpenElsewhereTell(L.DataDir(), *L.prompt, started);

    frmMain w(L);
    L.view = &w;
    // A later start on these folders brings this copy to the front.
    const ui::RunningCopyListener raiseOnSecondStart(L.ProgramDir, L.DataDir(), &w);
    w.Start(cmd.path, &QDate::currentDate);
    w.show();
    // Written once the window is up: its disk syncs cost the start nothing.
    // Then, when no other copy works on these folders, what its saves cut
    // short left behind goes (no start step reads those names; a start
    // closed sooner leaves them to the next).
    QTimer::singleShot(1000, &w, [&L, started, sole] {
        pinora::OpenMarkerWrite(L.DataDir(), started);
        if (sole)
            pinora::MonthSaveLeftoversRemove(L);
    });
    // The year window's texts drawn ahead, long after the first paint and
    // before a person can reach the 表示 menu.
    QTimer::singleShot(250, &w, [&L] { frmYear::PrepareGlyphs(L); });
    if (!cmd.statement.isEmpty()) {
        const QString statement = QFileInfo(cmd.statement).absoluteFilePath();
        QTimer::singleShot(0, &w, [&w, statement] { w.ImportStatement(statement); });
    }

    SignalClose closeOnSignal([&w] { w.close(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &w, [&w, &L](QSessionManager &manager) {
        if (!w.isVisible())
            return;
        if (!manager.allowsInteraction()) {
            pinora::SettingsSave(L);
            return;
        }
        const bool closed = w.close();
        manager.release();
        if (!closed)
            manager.cancel();
    });
    const int status = app.exec();
    pinora::OpenMarkerRemove(L.DataDir());
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    IgnoreFileSizeSignal();

    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const pinora::CommandLine cmd = pinora::ParseCommandLine(args);
    if (cmd.action != pinora::CommandLine::Action::Run)
        return runCommand(cmd, argv);

    // Qt sees only the program's name: the arguments are ours and parsed
    // already, and a month file named like one of Qt's options stays a file.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    presentToDesktop(app);

    const pinora::AppDirs dirs = pinora::ChooseAppDirs(QCoreApplication::applicationDirPath(), QString(), layout);
    pinora::Ledger L;
    L.ProgramDir = dirs.dataRoot;
    L.HelpFile = dirs.helpPath;
    QtPrompter prompter;
    L.prompt = &prompter;

    const bool firstInUserFolder = dirs.userFolder && !QFileInfo::exists(L.IniPath());
    if (dirs.userFolder)
        QDir().mkpath(dirs.dataRoot);

    pinora::InstanceLock lock, dataLock;
    bool sole = false;
    if (const int refused = lockFolders(dirs, L, lock, dataLock, sole); refused >= 0)
        return refused;

    const QString unreadable = pinora::SettingsFileProblem(L);
    if (!unreadable.isEmpty()) {
        prompter.Ask(unreadable, pinora::Buttons::Ok, pinora::Icon::Stop);
        return 1;
    }
    if (firstInUserFolder)
        prompter.Ask(pinora::UserFolderNotice(dirs.dataRoot, layout), pinora::Buttons::Ok, pinora::Icon::Information);
    const QString noFont = ui::JapaneseFontProblem();
    if (!noFont.isEmpty()) {
        print(stderr, QStringLiteral("pinora: ") + QString(noFont).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                          + QLatin1Char('\n'));
        prompter.Ask(noFont, pinora::Buttons::Ok, pinora::Icon::Exclamation);
    }
    return runMainWindow(app, L, cmd, sole);
}
