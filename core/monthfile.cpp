// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/monthfile.h"

#include "core/carryover.h"
#include "core/conflictcopy.h"
#include "core/daylist.h"
#include "core/entryinput.h"
#include "core/files/backup.h"
#include "core/files/filereplace.h"
#include "core/files/operationini.h"
#include "core/hostname.h"
#include "core/journal.h"
#include "core/period.h"
#include "core/prompter.h"
#include "core/rowmerge.h"
#include "core/rownotice.h"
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

namespace {

// One save of the open month, as its steps see it.
struct MonthSave {
    QString path;
    QString month;    // the period as the messages name it
    QString notSaved; // the first lines of every message of a refused save
    FileIdentity onDisk;
    bool theirs = false;  // someone else wrote the file since it was read here
    bool damaged = false; // it was damaged when read here
    bool unread = false;  // nothing of it could be read
    QString backupDir;
    QDate today;
    BackupResult backup; // the day's copy
    BackupResult aside;  // the copy of someone else's (or a damaged) file
};

MonthSave saveBegin(const Ledger &L)
{
    MonthSave s;
    const Period period = OpenPeriod(L);
    s.path = L.MonthPath(period.key);
    s.month = period.text;
    s.notSaved = s.month + QStringLiteral("分のファイルを保存できませんでした。変更は保存されていません。\r\n")
                 + nativePath(s.path) + QStringLiteral("\r\n");
    s.backupDir = QFileInfo(L.DataDir()).path() + QStringLiteral("/backup");
    s.today = L.Today ? L.Today() : QDate::currentDate();
    return s;
}

// The refusals that need no look at the file: no data folder, another copy
// of the program in it, a link into a missing folder, something in the
// file's place that is not a file.  Tells why and returns true.
bool saveRefusedForPlace(Ledger &L, const MonthSave &s)
{
    // A data folder removed meanwhile is made again, as for a first save.
    if (!QDir().mkpath(L.DataDir()) || !QFileInfo(L.DataDir()).isDir()) {
        L.prompt->Ask(s.month
                          + QStringLiteral("分のファイルを保存できませんでした。\r\nデータフォルダを作成できません：")
                          + nativePath(L.DataDir()),
                      Buttons::Ok, Icon::Stop);
        return true;
    }
    if (L.DataFolderLock && !L.DataFolderLock()) {
        L.prompt->Ask(s.notSaved
                          + QStringLiteral("ほかのピノラがこのデータフォルダを使っているため、保存しません。"
                                           "入力した内容は画面に残っています。"),
                      Buttons::Ok, Icon::Stop);
        return true;
    }
    const QString linkFolder = MissingLinkFolder(s.path);
    if (!linkFolder.isEmpty()) {
        L.prompt->Ask(
            s.notSaved + QStringLiteral("この名前のものはリンクで、リンク先のフォルダがないため、保存できません。\r\n")
                + QStringLiteral("リンク先のフォルダ：") + nativePath(linkFolder),
            Buttons::Ok, Icon::Stop);
        return true;
    }
    // A pipe, a device or a folder in the file's place is never replaced by
    // a file: it is not the user's month, and may be something of the system.
    if (!IsReplaceable(s.path)) {
        L.prompt->Ask(s.notSaved + QStringLiteral("この名前のものは通常のファイルではないため、上書きしません。"),
                      Buttons::Ok, Icon::Stop);
        return true;
    }
    return false;
}

// What is on disk now against what was read here.  A file no longer there
// (removed, with its folder or alone) is written afresh: nothing of
// anyone's is lost.
void saveLookAtDisk(const Ledger &L, MonthSave &s)
{
    s.onDisk = FileIdentityOf(s.path);
    const bool seenHere = L.MonthFileSeenPath.isEmpty() || L.MonthFileSeenPath == s.path;
    s.theirs = seenHere && s.onDisk.exists && !L.MonthFileSeenPath.isEmpty() && s.onDisk != L.MonthFileSeen;
    s.unread = !s.theirs && seenHere && s.onDisk.exists && L.LoadedFileUnread;
    s.damaged = !s.theirs && seenHere && s.onDisk.exists && L.LoadedFileDamaged;
}

// A file someone else wrote since it was read here (the other computer's
// save through a sync tool, another copy of the program, an editor) is
// replaced only after a choice, and kept aside first: 取り込む (the
// default) first takes in the rows it has and the open month has not, in
// the window 「別の版の取り込み」; 上書き replaces it as it is.  A file that
// changes again while its rows are looked at is asked about again.
bool saveChangedOnDiskAllowed(Ledger &L, MonthSave &s)
{
    for (;;) {
        const Answer a = L.prompt->AskCaptions(
            s.month
                + (L.MonthFileSeen.exists
                       ? QStringLiteral("分のファイルは読みこんだ後に、ほかで変更されています。\r\n")
                       : QStringLiteral("分のファイルは新規作成した後に、ほかで作成されています。\r\n"))
                + nativePath(s.path)
                + QStringLiteral(
                    "\r\n「取り込む」：そのファイルにだけある行を確かめてこの月に加え、"
                    "そのファイルをバックアップフォルダに残してから保存します。\r\n"
                    "「上書き」：そのファイルをバックアップフォルダに残してから、画面の内容で保存します。\r\n"
                    "「キャンセル」：保存しません。入力した内容は画面に残ります。"),
            Icon::Exclamation,
            {QStringLiteral("取り込む(&M)"), QStringLiteral("上書き(&O)"), QStringLiteral("キャンセル")}, Answer::Yes);
        if (a == Answer::No)
            return true;
        if (a != Answer::Yes)
            return false;
        const FileIdentity read = FileIdentityOf(s.path);
        const MonthFileData data = MonthFileRead(s.path);
        if (data.unread) {
            L.prompt->Ask(s.notSaved + QStringLiteral("ほかで変更されたファイルを読みこめないため、取り込めません。（")
                              + data.problem + QStringLiteral("）"),
                          Buttons::Ok, Icon::Stop);
            return false;
        }
        if (data.damaged)
            L.prompt->Ask(s.month + QStringLiteral("分のほかで変更されたファイルを正しく読みこめませんでした。\r\n")
                              + nativePath(s.path) + QStringLiteral("\r\n（") + data.problem
                              + QStringLiteral("）\r\n読みこめた所までを表示します。"),
                          Buttons::Ok, Icon::Exclamation);
        MergeOffer offer = MergeOfferFor(L, s.path, data.rows);
        offer.atSave = true;
        if (!RowsMergeOffer(L, offer))
            return false;
        s.onDisk = FileIdentityOf(s.path);
        if (s.onDisk == read)
            return true;
        if (!s.onDisk.exists) {
            s.theirs = false; // gone meanwhile: written afresh
            return true;
        }
    }
}

// What was read of the file is not all it holds: a file nothing could be
// read of is never replaced, a damaged one only after a yes.
bool saveIncompleteReadAllowed(Ledger &L, const MonthSave &s)
{
    if (s.unread) {
        L.prompt->Ask(
            s.notSaved
                + QStringLiteral("このファイルは読みこめなかったため、上書きしません。"
                                 "入力した内容は画面に残っています。\r\n"
                                 "このファイルを別の名前にするか別の場所に移すと、新しいファイルとして保存できます。"),
            Buttons::Ok, Icon::Stop);
        return false;
    }
    if (!s.damaged)
        return true;
    const Answer a = L.prompt->AskDefault(
        s.month
            + QStringLiteral("分のファイルは読みこみ時に異常があったため、全部を読みこめていない可能性があります。\r\n")
            + nativePath(s.path) + QStringLiteral("\r\nこのファイルを今の内容で上書きしてよろしいですか？"),
        Buttons::YesNo, Icon::Exclamation, Answer::No);
    return a == Answer::Yes;
}

// The file as it was before the day's first save is kept as a copy.  A
// copy that cannot be made does not stop the save; it is told once per
// copy, that is once a day for each month.  Someone else's file is
// replaced only once it is kept in a copy of its own, named by the time;
// a damaged one once a copy of exactly it is there.  Returns false (told,
// nothing left behind) when that copy could not be made.
bool saveBackupsMade(Ledger &L, MonthSave &s)
{
    if (!s.onDisk.exists)
        return true;
    s.backup = MonthBackup(s.path, s.backupDir, s.today);
    if (s.theirs || (s.damaged && !s.backup.madeCopy)) {
        s.aside = MonthBackupAside(s.path, s.backupDir, QDateTime(s.today, QTime::currentTime()));
        if (!s.aside.problem.isEmpty()) {
            BackupUndo(s.backup);
            L.prompt->Ask(s.month
                              + QStringLiteral("分のファイルのバックアップを作成できなかったため、保存を中止しました。"
                                               "変更は保存されていません。\r\n")
                              + nativePath(s.aside.copyPath) + QStringLiteral("\r\n") + s.aside.problem,
                          Buttons::Ok, Icon::Stop);
            return false;
        }
    } else if (!s.backup.problem.isEmpty() && !L.BackupFailuresShown.contains(s.backup.copyPath)) {
        L.BackupFailuresShown.append(s.backup.copyPath);
        L.prompt->Ask(
            s.month + QStringLiteral("分のファイルのバックアップを作成できませんでした。保存はこのまま行います。\r\n")
                + nativePath(s.backup.copyPath) + QStringLiteral("\r\n") + s.backup.problem,
            Buttons::Ok, Icon::Exclamation);
    }
    return true;
}

// Whole or not at all: a write cut short (a full disk) leaves the file as
// it was, and the copies this save made are taken back.
bool saveFileReplaced(Ledger &L, MonthSave &s)
{
    QString why;
    const QByteArray bytes = MonthFileBytes(L.EntryTable);
    JournalSaving(L, bytes);
    if (ReplaceFile(s.path, bytes, &why))
        return true;
    BackupUndo(s.backup);
    BackupUndo(s.aside);
    L.prompt->Ask(s.notSaved + why, Buttons::Ok, Icon::Stop);
    return false;
}

// After the replacement: old copies pruned, the file as written is the one
// seen here, the month is unmodified, and the undo history and the journal
// know it is saved.
void saveBookkeeping(Ledger &L, const MonthSave &s)
{
    if (s.backup.madeCopy)
        BackupPrune(s.path, s.backupDir);
    L.MonthFileSeenPath = s.path;
    L.MonthFileSeen = FileIdentityOf(s.path);
    L.Modified = false;
    L.LoadedFileDamaged = false;
    L.LoadedFileUnread = false;
    UndoHistorySaved(L);
    JournalSaved(L);
}

} // namespace

bool MonthFileSave(Ledger &L)
{
    MonthSave s = saveBegin(L);
    if (saveRefusedForPlace(L, s))
        return false;
    saveLookAtDisk(L, s);
    if (s.theirs && !saveChangedOnDiskAllowed(L, s))
        return false;
    if (!saveIncompleteReadAllowed(L, s))
        return false;
    if (!saveBackupsMade(L, s))
        return false;
    if (!saveFileReplaced(L, s))
        return false;
    saveBookkeeping(L, s);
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
    RowsSetAnew(L);
    // Not modified, unless a new month took the previous month's plan.
    L.Modified = !UndoAtSaved(L);
    JournalReplay(L, journal);
    CarryOverCheck(L, period);
    ConflictCopiesOffer(L);
}

void MonthSaveLeftoversRemove(const Ledger &L)
{
    // The month files, and this computer's journals (another's may be being
    // written there): one reading of the folder for both.
    RemoveSaveLeftoversIn(L.DataDir(), QStringLiteral("[0-9]{6}\\.dat|\\.[0-9]{6}\\.dat\\.")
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
