// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/monthfile.h"

#include "core/carryover.h"
#include "core/daylist.h"
#include "core/entryinput.h"
#include "core/files/backup.h"
#include "core/files/filereplace.h"
#include "core/files/operationini.h"
#include "core/hostname.h"
#include "core/journal.h"
#include "core/period.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "core/undo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace pinora {

namespace {

QString nativePath(const QString &p)
{
    return QDir::toNativeSeparators(p);
}

void tellDamaged(Ledger &L, const Period &period, const QString &path, const MonthFileData &data)
{
    L.prompt->Ask(period.text + QStringLiteral("分のファイルを正しく読みこめませんでした。\r\n") + nativePath(path)
                      + QStringLiteral("\r\n（") + data.problem
                      + (data.unread
                             ? QStringLiteral("）\r\n何も読みこめなかったため、このファイルは上書きしません。")
                             : QStringLiteral(
                                 "）\r\n読みこめた所までを表示します。このファイルは確認なしには上書きされません。")),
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
    // A data folder removed meanwhile is made again, as for a first save.
    if (!QDir().mkpath(L.DataDir()) || !QFileInfo(L.DataDir()).isDir()) {
        L.prompt->Ask(month + QStringLiteral("分のファイルを保存できませんでした。\r\nデータフォルダを作成できません：")
                          + nativePath(L.DataDir()),
                      Buttons::Ok, Icon::Stop);
        return false;
    }
    if (L.DataFolderLock && !L.DataFolderLock()) {
        L.prompt->Ask(notSaved
                          + QStringLiteral("ほかのピノラがこのデータフォルダを使っているため、保存しません。"
                                           "入力した内容は画面に残っています。"),
                      Buttons::Ok, Icon::Stop);
        return false;
    }
    const QString linkFolder = MissingLinkFolder(path);
    if (!linkFolder.isEmpty()) {
        L.prompt->Ask(
            notSaved + QStringLiteral("この名前のものはリンクで、リンク先のフォルダがないため、保存できません。\r\n")
                + QStringLiteral("リンク先のフォルダ：") + nativePath(linkFolder),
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
    // A file no longer there (removed, with its folder or alone) is written
    // afresh: nothing of anyone's is lost.  One that someone else wrote
    // since it was read here (another copy of the program, an editor) is
    // replaced only after a yes, and kept aside first.
    const FileIdentity onDisk = FileIdentityOf(path);
    const bool seenHere = L.MonthFileSeenPath.isEmpty() || L.MonthFileSeenPath == path;
    const bool theirs = seenHere && onDisk.exists && !L.MonthFileSeenPath.isEmpty() && onDisk != L.MonthFileSeen;
    if (theirs) {
        const Answer a = L.prompt->AskDefault(
            month
                + (L.MonthFileSeen.exists ? QStringLiteral("分のファイルは読みこんだ後に、ほかで変更されています。")
                                          : QStringLiteral("分のファイルは新規作成した後に、ほかで作成されています。"))
                + QStringLiteral("上書きしますか？\r\n") + nativePath(path)
                + QStringLiteral("\r\n「はい」を選ぶと、今あるファイルをバックアップフォルダに残してから保存します。"
                                 "「いいえ」では保存せず、入力した内容は画面に残ります。"),
            Buttons::YesNo, Icon::Exclamation, Answer::No);
        if (a != Answer::Yes)
            return false;
    }
    // What was read of the file is not all it holds: a file nothing could be
    // read of is never replaced, a damaged one only after a yes and a copy.
    const bool unread = !theirs && seenHere && onDisk.exists && L.LoadedFileUnread;
    const bool damaged = !theirs && seenHere && onDisk.exists && L.LoadedFileDamaged;
    if (unread) {
        L.prompt->Ask(
            notSaved
                + QStringLiteral("このファイルは読みこめなかったため、上書きしません。"
                                 "入力した内容は画面に残っています。\r\n"
                                 "このファイルを別の名前にするか別の場所に移すと、新しいファイルとして保存できます。"),
            Buttons::Ok, Icon::Stop);
        return false;
    }
    if (damaged) {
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
    // copy, that is once a day for each month.  Someone else's file is
    // replaced only once it is kept in a copy of its own, named by the time;
    // a damaged one once a copy of exactly it is there.
    const QString backupDir = QFileInfo(L.DataDir()).path() + QStringLiteral("/backup");
    const QDate today = L.Today ? L.Today() : QDate::currentDate();
    BackupResult backup, aside;
    if (onDisk.exists) {
        backup = MonthBackup(path, backupDir, today);
        if (theirs || (damaged && !backup.madeCopy)) {
            aside = MonthBackupAside(path, backupDir, QDateTime(today, QTime::currentTime()));
            if (!aside.problem.isEmpty()) {
                BackupUndo(backup);
                L.prompt->Ask(
                    month
                        + QStringLiteral("分のファイルのバックアップを作成できなかったため、保存を中止しました。"
                                         "変更は保存されていません。\r\n")
                        + nativePath(aside.copyPath) + QStringLiteral("\r\n") + aside.problem,
                    Buttons::Ok, Icon::Stop);
                return false;
            }
        } else if (!backup.problem.isEmpty() && !L.BackupFailuresShown.contains(backup.copyPath)) {
            L.BackupFailuresShown.append(backup.copyPath);
            L.prompt->Ask(
                month + QStringLiteral("分のファイルのバックアップを作成できませんでした。保存はこのまま行います。\r\n")
                    + nativePath(backup.copyPath) + QStringLiteral("\r\n") + backup.problem,
                Buttons::Ok, Icon::Exclamation);
        }
    }
    // Whole or not at all: a write cut short (a full disk) leaves the file as it was.
    QString why;
    const QByteArray bytes = MonthFileBytes(L.EntryTable);
    JournalSaving(L, bytes);
    if (!ReplaceFile(path, bytes, &why)) {
        BackupUndo(backup);
        BackupUndo(aside);
        L.prompt->Ask(notSaved + why, Buttons::Ok, Icon::Stop);
        return false;
    }
    if (backup.madeCopy)
        BackupPrune(path, backupDir);
    L.MonthFileSeenPath = path;
    L.MonthFileSeen = FileIdentityOf(path);
    L.Modified = false;
    L.LoadedFileDamaged = false;
    L.LoadedFileUnread = false;
    UndoHistorySaved(L);
    JournalSaved(L);
    return true;
}

void MonthFileLoad(Ledger &L)
{
    DataFolderEnsure(L); // may ask for the start day
    const Period period = OpenPeriod(L);
    DayBoxFill(L, period);
    const QString path = L.MonthPath(period.key);
    JournalOffer journal = JournalAsk(L);
    // Taken before the reading: a change made while it reads shows as a
    // change at the next save.
    L.MonthFileSeenPath = path;
    L.MonthFileSeen = FileIdentityOf(path);
    UndoHistoryClear(L);
    if (QFileInfo::exists(path)) {
        MonthFileData data = MonthFileRead(path);
        L.EntryTable = std::move(data.rows);
        RemarkRegister(L, L.EntryTable);
        L.LoadedFileDamaged = data.damaged;
        L.LoadedFileUnread = data.unread;
        if (data.damaged)
            tellDamaged(L, period, path, data);
    } else if (!journal.newMonth) {
        L.prompt->Ask(period.text + QStringLiteral("分のファイルが見つかりませんでした。新規作成します。"), Buttons::Ok,
                      Icon::None);
        CarryOverOffer(L, period);
    }
    DayListPrint(L, L.CurrentDate.day());
    // Not modified, unless a new month took the previous month's plan.
    L.Modified = !UndoAtSaved(L);
    JournalReplay(L, journal);
}

void MonthSaveLeftoversRemove(const Ledger &L)
{
    RemoveSaveLeftoversIn(L.DataDir(), QStringLiteral("[0-9]{6}\\.dat"));
    // This computer's journals (another's may be being written there).
    RemoveSaveLeftoversIn(L.DataDir(), QStringLiteral("\\.[0-9]{6}\\.dat\\.")
                                           + QRegularExpression::escape(HostNamePart(HostName()))
                                           + QStringLiteral("\\.pinora-journal"));
    RemoveSaveLeftovers(L.IniPath());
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
