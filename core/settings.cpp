// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings.h"

#include "core/files/filereplace.h"
#include "core/files/operationini.h"
#include "core/prompter.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinora {

namespace {

// Largest class list a settings file may ask for; beyond it "Num" falls back
// to its default.
constexpr int MaxClassCount = 999;

bool readBool(const QString &text, bool def)
{
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok ? n != 0 : def;
}

int readCount(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= MaxClassCount ? n : 1;
}

int readStartDay(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && ((n >= 1 && n <= 31) || n == NoStartDay) ? n : NoStartDay;
}

QVector<ClassItem> readClasses(const IniFile &ini, const QString &section, const QString &defName)
{
    const int n = readCount(ini.Value(section, QStringLiteral("Num"), QStringLiteral("1")));
    QVector<ClassItem> list(n, ClassItem{defName, {}});
    ini.EachNumberedValue(section, n, [&](int k, const QString &name) { list[k - 1].Name = name; });
    return list;
}

// The settings file holds a start day, so it is the one the program started
// from and the class lists can be read back from it.
bool settingsFileUsable(const Ledger &L)
{
    bool ok = false;
    const int day
        = IniRead(L.IniPath(), QStringLiteral("Opt"), QStringLiteral("mStart"), QString()).trimmed().toInt(&ok);
    return ok && day >= 1 && day <= 31;
}

void writeClasses(IniFile &ini, const QString &section, const QVector<ClassItem> &list)
{
    ini.SetValue(section, QStringLiteral("Num"), QString::number(list.size()));
    QStringList names(list.size());
    QString *name = names.data();
    for (const ClassItem &c : list)
        *name++ = c.Name;
    ini.SetNumberedValues(section, names);
}

} // namespace

void SettingsFromIni(Ledger &L, const IniFile &ini)
{
    L.RemarksAutoRead
        = readBool(ini.Value(QStringLiteral("Opt"), QStringLiteral("RRead"), QStringLiteral("False")), false);
    L.ExpenseClasses = readClasses(ini, QStringLiteral("iClas"), QStringLiteral("食費"));
    L.IncomeClasses = readClasses(ini, QStringLiteral("eClas"), QStringLiteral("給与"));
    L.MonthStartDay = readStartDay(ini.Value(QStringLiteral("Opt"), QStringLiteral("mStart"), QStringLiteral("999")));
}

void SettingsToIni(const Ledger &L, IniFile &ini)
{
    ini.SetValue(QStringLiteral("Opt"), QStringLiteral("RRead"),
                 L.RemarksAutoRead ? QStringLiteral("True") : QStringLiteral("False"));
    writeClasses(ini, QStringLiteral("iClas"), L.ExpenseClasses);
    writeClasses(ini, QStringLiteral("eClas"), L.IncomeClasses);
    ini.SetValue(QStringLiteral("Opt"), QStringLiteral("mStart"), QString::number(L.MonthStartDay));
}

void SettingsLoad(Ledger &L)
{
    SettingsFromIni(L, IniFile(L.IniPath()));

    if (L.MonthStartDay == NoStartDay) {
        ChooseStartDay(L);
        if (!QFileInfo(L.DataDir()).isDir())
            QDir().mkpath(L.DataDir());
    }
}

bool SettingsSave(Ledger &L)
{
    IniFile ini(L.IniPath());
    SettingsToIni(L, ini);

    QString error;
    if (ini.Save(&error))
        return true;
    L.prompt->Ask(QStringLiteral("設定ファイルを保存できませんでした。分類項目などの設定は保存されていません。\r\n")
                      + QDir::toNativeSeparators(L.IniPath()) + QStringLiteral("\r\n") + error,
                  Buttons::Ok, Icon::Exclamation);
    return false;
}

void ClassListsRestore(Ledger &L, const QVector<ClassItem> &expenseAtOpen, const QVector<ClassItem> &incomeAtOpen)
{
    // The option and the month start day are not the editors': they keep
    // their values (the main window shows the option, the open month depends
    // on the start day).
    const bool option = L.RemarksAutoRead;
    const int startDay = L.MonthStartDay;
    if (settingsFileUsable(L)) {
        SettingsLoad(L);
    } else {
        // Without a settings file to go back to (removed or damaged while
        // the program runs) the lists return to what they were on opening;
        // reading it would ask for a new start day.
        L.ExpenseClasses = expenseAtOpen;
        L.IncomeClasses = incomeAtOpen;
    }
    L.RemarksAutoRead = option;
    L.MonthStartDay = startDay;
}

void ChooseStartDay(Ledger &L)
{
    const int d = L.prompt->ChooseStartDay();
    L.MonthStartDay = qBound(1, d, 31);
    SettingsSave(L);
}

bool DataFolderEnsure(Ledger &L, bool tell)
{
    const QFileInfo data(L.DataDir());
    if (data.isDir())
        return true;
    // The dialog comes before the folder: a program ended while the dialog
    // is open has made nothing, so the next start asks again.  Where the
    // folder cannot be made at all (a file in its place, a folder that cannot
    // be written) nothing is asked: the start day could not be kept, and
    // every month opened would ask once more.
    const QFileInfo dir(L.ProgramDir);
    if (!data.exists() && !data.isSymLink() && dir.isDir() && dir.isWritable()) {
        ChooseStartDay(L);
        if (QDir().mkpath(L.DataDir()) && QFileInfo(L.DataDir()).isDir())
            return true;
    }
    if (tell)
        L.prompt->Ask(QStringLiteral("データフォルダを作成できませんでした。\r\n")
                          + QDir::toNativeSeparators(L.DataDir())
                          + QStringLiteral("\r\n家計簿を保存するには、このフォルダを作成できるようにしてください。"),
                      Buttons::Ok, Icon::Stop);
    return false;
}

QString SettingsFileUnreadable(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Nothing there, or a link to a file not made yet: a first start.
    if (::lstat(name.constData(), &st) != 0)
        return QString();
    QString why;
    if (::stat(name.constData(), &st) != 0) {
        if (errno == ENOENT)
            return QString();
        why = SystemErrorText(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = QStringLiteral("通常のファイルではありません");
    } else {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        char byte = 0;
        if (fd < 0)
            why = SystemErrorText(errno);
        else if (::read(fd, &byte, 1) < 0)
            why = SystemErrorText(errno);
        if (fd >= 0)
            ::close(fd);
    }
    return why;
}

QString SettingsFileProblem(const Ledger &L)
{
    const QString why = SettingsFileUnreadable(L.IniPath());
    if (why.isEmpty())
        return QString();
    return QStringLiteral("設定ファイルを読みこめません。\r\n") + QDir::toNativeSeparators(L.IniPath())
           + QStringLiteral("\r\n（") + why
           + QStringLiteral("）\r\n月の開始日と分類項目はこのファイルにあるため、起動を中止します。"
                            "このファイルを読みこめるようにしてから、もう一度起動してください。");
}

QString ProgramFolderProblem(const Ledger &L)
{
    const QFileInfo dir(L.ProgramDir);
    const QFileInfo data(L.DataDir());
    const QFileInfo ini(L.IniPath());
    QString what;
    if (!dir.isDir() || !dir.isWritable())
        what = L.ProgramDir;
    else if (data.exists() && (!data.isDir() || !data.isWritable()))
        what = L.DataDir();
    else if (ini.exists() && (!ini.isFile() || !ini.isWritable()))
        what = L.IniPath();
    if (what.isEmpty())
        return QString();
    return QStringLiteral("ピノラのフォルダに書きこめません。\r\n") + QDir::toNativeSeparators(what)
           + QStringLiteral(
               "\r\nこのままでは設定と家計簿を保存できません。書きこめるフォルダにピノラを置くか、フォルダの権限を確認してください。");
}

} // namespace pinora
