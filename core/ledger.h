// SPDX-License-Identifier: GPL-3.0-or-later
// The one in-memory ledger of the program: the rows of the open accounting
// month, the two class lists, the working date and the flags.  Every window
// works on the single instance owned by the application; nothing keeps a copy.
#pragma once

#include "core/version.h"

#include "core/entry.h"
#include "core/files/fileidentity.h"
#include "core/prompter.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace pinora {

struct BudgetState;  // budget.h
struct JournalState; // journal.h
class RowNotice;     // rownotice.h
struct RowChange;    // rowchange.h
struct UndoHistory;  // undo.h
enum class RowOrigin : quint8;
struct Ledger;

// The two watchers every ledger starts with (see RowWatchers).
void UndoHistoryNote(Ledger &L, const RowChange &change, RowOrigin origin); // undo.h
void JournalNote(Ledger &L, const RowChange &change, RowOrigin origin);     // journal.h

inline QString AppTitle()
{
    return QStringLiteral("ピノラ");
}
inline QString KindExpense()
{
    return QStringLiteral("支出");
}
inline QString KindIncome()
{
    return QStringLiteral("収入");
}

// The version as the program shows it: major.minor.revision, e.g. 0.9.4.
inline QString VersionText()
{
    return QString::number(VersionMajor) + QLatin1Char('.') + QString::number(VersionMinor) + QLatin1Char('.')
           + QString::number(VersionRevision);
}
constexpr int NoStartDay = 999; // MonthStartDay before the first-run dialog

// One class of one kind with the remarks offered for it (never stored).
struct ClassItem {
    QString Name;
    QStringList RemarkList;
    int RemarkCount() const { return RemarkList.size(); }
};

struct Ledger {
    // Rows of the open month in table order (0-based internally).
    QVector<Entry> EntryTable;
    QVector<ClassItem> ExpenseClasses; // kind 支出, settings section iClas
    QVector<ClassItem> IncomeClasses;  // kind 収入, settings section eClas
    QDate CurrentDate;
    qint32 MonthStartDay = NoStartDay;
    bool Modified = false;
    bool RemarksAutoRead = false;
    // List row r of the main window's day list shows EntryTable[DayListMap[r]].
    QVector<int> DayListMap;
    // List row r of the plan window's list shows EntryTable[PlanListMap[r]].
    QVector<int> PlanListMap;

    // The open month's file was damaged when it was read: it must not be
    // replaced without asking first, nor before a copy of it is kept.
    bool LoadedFileDamaged = false;
    // Nothing of it could be read at all (it could not be opened): it is
    // never replaced.
    bool LoadedFileUnread = false;

    // The open month's file as this program last read or wrote it: a save
    // never replaces a file that someone else changed (or made) since.
    QString MonthFileSeenPath;
    FileIdentity MonthFileSeen;
    // The calendar day of a save, for its daily backup copy; tests set another.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };
    // Backup copies that could not be made and were reported already.
    QStringList BackupFailuresShown;
    // Asked before a save: true while this copy of the program holds the
    // lock of the data folder as it is on disk now, taking it again when
    // the folder was made anew; false when another copy holds it.  Unset,
    // nothing is locked (tests).
    std::function<bool()> DataFolderLock;

    // The folder of Pinora.ini and data/: where the program file lives, or
    // the user's data folder for a program installed read-only (appdirs.h).
    QString ProgramDir;
    // The help file to read; empty: Help.dat in ProgramDir.
    QString HelpFile;

    // Told of every change of EntryTable made through RowsChange (rowedit.h),
    // after it is made, in this order: first the undo history, which records
    // a command's change and after an undo or redo sets Modified to whether
    // the rows differ from the saved ones, so that whoever follows sees
    // CanUndo and Modified as they now are; then the recovery journal, which
    // puts the change on the disk (once JournalAsk has opened a month) before
    // any window shows it; then whatever is appended (the windows).  A
    // watcher never changes the rows itself.
    QVector<std::function<void(Ledger &, const RowChange &, RowOrigin)>> RowWatchers{&UndoHistoryNote, &JournalNote};
    // The recovery journal of the open month's changes (journal.h).
    std::shared_ptr<JournalState> Journal;
    // Where the windows learn of the rows (rownotice.h); null until one asks.
    std::shared_ptr<RowNotice> Notice;
    // The open month's changes that can be undone and redone (undo.h);
    // null until the first change after a month is opened.
    std::shared_ptr<UndoHistory> History;
    // The budgets already told of as passed in the open month (budget.h).
    std::shared_ptr<BudgetState> Budget;

    // Messages and questions: never null, QuietPrompter until the
    // application or a test installs its own.  The main window's controls
    // that the shared procedures fill: null while there is no main window.
    Prompter *prompt = QuietPrompter::Shared();
    MainView *view = nullptr;

    // 支出 selects the expense classes, any other kind the income classes.
    QVector<ClassItem> &ClassesFor(const QString &IorE)
    {
        return IorE == KindExpense() ? ExpenseClasses : IncomeClasses;
    }
    const QVector<ClassItem> &ClassesFor(const QString &IorE) const
    {
        return IorE == KindExpense() ? ExpenseClasses : IncomeClasses;
    }

    QString DataDir() const { return ProgramDir + QStringLiteral("/data"); }
    QString IniPath() const { return ProgramDir + QStringLiteral("/Pinora.ini"); }
    QString HelpPath() const { return HelpFile.isEmpty() ? ProgramDir + QStringLiteral("/Help.dat") : HelpFile; }
    QString MonthPath(const QString &key) const { return DataDir() + QLatin1Char('/') + key + QStringLiteral(".dat"); }
};

} // namespace pinora
