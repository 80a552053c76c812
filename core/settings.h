// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the settings (option, class names, month start day) between the
// settings file and the ledger.
#pragma once

#include "core/ledger.h"

namespace pinora {

// Reads the option, both class lists (names only, empty remark lists) and the
// month start day; on the first start asks for the start day (first-run
// dialog) and creates the data folder.
void SettingsLoad(Ledger &L);

// Writes every setting.  Returns false, after telling the user, when the
// settings file could not be written.
bool SettingsSave(Ledger &L);

class IniFile;

// The moves of SettingsLoad and SettingsSave between the ledger and a
// profile, whether read from the file or held in memory; nothing is asked
// and no file is touched.
void SettingsFromIni(Ledger &L, const IniFile &ini);
void SettingsToIni(const Ledger &L, IniFile &ini);

// Cancel of the class and remark editors: every edit is undone by reading
// the class lists from the settings file again, so the remark lists start
// empty until the next month file is read.  Without a settings file holding
// a start day (removed or damaged meanwhile) the lists become the ones given,
// those on the editor's opening.  The option and the start day keep their
// values.
void ClassListsRestore(Ledger &L, const QVector<ClassItem> &expenseAtOpen, const QVector<ClassItem> &incomeAtOpen);

// The first-run dialog's work: ask for a start day, keep it and save.
void ChooseStartDay(Ledger &L);

// A missing data folder means the start day is chosen anew: the first-run
// dialog, then the folder is made.  Where the folder cannot be made nothing
// is asked, and with tell the user is told so.  True when the folder exists
// afterwards.
bool DataFolderEnsure(Ledger &L, bool tell = true);

// Empty when the settings file can be read or is not there (a first
// start); otherwise the message that names it and why it cannot be read.
// A start goes no further then: with the defaults every month would be
// read with another start day.
QString SettingsFileProblem(const Ledger &L);
// Why the settings file at path exists but cannot be read (the system's
// reason in the program's words); empty when it reads or is not there.
QString SettingsFileUnreadable(const QString &path);

// Empty when the program folder can be written; otherwise the message that
// says so (settings and month files could not be saved there).
QString ProgramFolderProblem(const Ledger &L);

} // namespace pinora
