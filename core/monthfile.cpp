#include "core/monthfile.h"

#include "core/carryover.h"
#include "core/daylist.h"
#include "core/entryinput.h"
#include "core/files/backup.h"
#include "core/files/filereplace.h"
#include "core/files/operationini.h"
#include "core/period.h"
#include "core/prompter.h"
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pinora {

namespace {

QString nativePath(const QString &p)
{
    return QDir::toNativeSeparators(p);
}

void tellDamaged(Ledger &L, const Period &period, const QString &path, const MonthFileData &data)
{
    L.prompt->Ask(
        period.text + QStringLiteral("分のファイルを正しく読みこめませんでした。\r\n") + nativePath(path)
            + QStringLiteral("\r\n（") + data.problem
            + QStringLiteral("）\r\n読みこめた所までを表示します。このファイルは確認なしには上書きされません。"),
        Buttons::Ok, Icon::Exclamation);
}

} // namespace

bool MonthFileSave(Ledger &L)
{
    const Period period = OpenPeriod(L);
    const QString path = L.MonthPath(period.key);
    const QString &month = period.text;
    const QString notSaved = month
                             + QStringLiteral("分のファイルを保存できませんでした。変更は保存されていません。\r\n")
                             + nativePath(path) + QStringLiteral("\r\n");
    if (!QDir().mkpath(L.DataDir()) || !QFileInfo(L.DataDir()).isDir()) {
        L.prompt->Ask(month + QStringLiteral("分のファイルを保存できませんでした。\r\nデータフォルダを作成できません：")
                          + nativePath(L.DataDir()),
                      Buttons::Ok, Icon::Stop);
        return false;
    }
    // A pipe, a device or a folder in the file's place is never replaced by
    // a file: it is not the user's month, and may be something of the system.
    if (!IsReplaceable(path)) {
        L.prompt->Ask(notSaved + QStringLiteral("この名前のものは通常のファイルではないため、上書きしません。"),
                      Buttons::Ok, Icon::Stop);
        return false;
    }
    // Someone else wrote the file (another copy of the program, an editor)
    // since it was read here: replacing it would lose what they wrote.
    const FileIdentity onDisk = FileIdentityOf(path);
    if (L.MonthFileSeenPath == path && onDisk != L.MonthFileSeen) {
        L.prompt->Ask(
            notSaved
                + (L.MonthFileSeen.exists ? QStringLiteral("このファイルは読みこんだ後に、ほかで変更されています。")
                                          : QStringLiteral("このファイルは新規作成した後に、ほかで作成されています。"))
                + QStringLiteral("\r\nほかでの変更を失わないよう、上書きしません。入力した内容は画面に残っています。"),
            Buttons::Ok, Icon::Exclamation);
        return false;
    }
    if (L.LoadedFileDamaged && onDisk.exists) {
        const Answer a = L.prompt->AskDefault(
            month
                + QStringLiteral(
                    "分のファイルは読みこみ時に異常があったため、全部を読みこめていない可能性があります。\r\n")
                + nativePath(path) + QStringLiteral("\r\nこのファイルを今の内容で上書きしてよろしいですか？"),
            Buttons::YesNo, Icon::Exclamation, Answer::No);
        if (a != Answer::Yes)
            return false;
    }
    // The file as it was before the day's first save is kept as a copy.  A
    // copy that cannot be made does not stop the save; it is told once per
    // copy, that is once a day for each month.
    const QString backupDir = QFileInfo(L.DataDir()).path() + QStringLiteral("/backup");
    BackupResult backup;
    if (onDisk.exists) {
        backup = MonthBackup(path, backupDir, L.Today ? L.Today() : QDate::currentDate());
        if (!backup.problem.isEmpty() && !L.BackupFailuresShown.contains(backup.copyPath)) {
            L.BackupFailuresShown.append(backup.copyPath);
            L.prompt->Ask(
                month + QStringLiteral("分のファイルのバックアップを作成できませんでした。保存はこのまま行います。\r\n")
                    + nativePath(backup.copyPath) + QStringLiteral("\r\n") + backup.problem,
                Buttons::Ok, Icon::Exclamation);
        }
    }
    // Whole or not at all: a write cut short (a full disk) leaves the file as it was.
    QString why;
    if (!ReplaceFile(path, MonthFileBytes(L.EntryTable), &why)) {
        BackupUndo(backup);
        L.prompt->Ask(notSaved + why, Buttons::Ok, Icon::Stop);
        return false;
    }
    if (backup.madeCopy)
        BackupPrune(path, backupDir);
    L.MonthFileSeenPath = path;
    L.MonthFileSeen = FileIdentityOf(path);
    L.Modified = false;
    L.LoadedFileDamaged = false;
    return true;
}

void MonthFileLoad(Ledger &L)
{
    DataFolderEnsure(L); // may ask for the start day
    const Period period = OpenPeriod(L);
    DayBoxFill(L, period);
    const QString path = L.MonthPath(period.key);
    // Taken before the reading: a change made while it reads shows as a
    // change at the next save.
    L.MonthFileSeenPath = path;
    L.MonthFileSeen = FileIdentityOf(path);
    if (QFileInfo::exists(path)) {
        MonthFileData data = MonthFileRead(path);
        L.EntryTable = std::move(data.rows);
        RemarkRegister(L, L.EntryTable);
        L.LoadedFileDamaged = data.damaged;
        if (data.damaged)
            tellDamaged(L, period, path, data);
    } else {
        L.prompt->Ask(period.text + QStringLiteral("分のファイルが見つかりませんでした。新規作成します。"), Buttons::Ok,
                      Icon::None);
        CarryOverOffer(L, period);
    }
    DayListPrint(L, L.CurrentDate.day());
    L.Modified = false;
}

void PrevRemarksRead(Ledger &L)
{
    if (!QFileInfo(L.DataDir()).isDir())
        return;
    const QString path = L.MonthPath(OpenPeriod(L).prevKey);
    if (!QFileInfo::exists(path))
        return;
    // Only remarks are taken; what a damaged file holds is used as far as it reads.
    const MonthFileData data = MonthFileRead(path);
    RemarkRegister(L, data.rows);
    if (L.view)
        L.view->RemarkBoxClear();
}

} // namespace pinora
