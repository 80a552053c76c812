// SPDX-License-Identifier: GPL-3.0-or-later
// Taking a statement in: which of its rows belong to the open month, which
// are in it already, the class each is likely to have, and the one change
// that adds the rows the user keeps.  The classes chosen for a text and
// the columns chosen for a header are remembered in PinoraImport.txt
// beside the settings file.
#pragma once

#include "core/files/statementformat.h"
#include "core/ledger.h"

#include <QHash>
#include <QVector>

namespace pinora {

// What the user chose in earlier imports: the class of each text (per
// kind), the columns of each header that was not recognised.
struct ImportMemory {
    QHash<QString, QString> classes;          // kind, tab, folded text -> class name
    QHash<QString, StatementColumns> layouts; // folded header fields joined by tabs -> columns

    QString ClassFor(const QString &kind, const QString &text) const;
    void RememberClass(const QString &kind, const QString &text, const QString &clas);
    const StatementColumns *LayoutFor(const QStringList &headerKey) const;
    void RememberLayout(const QStringList &headerKey, const StatementColumns &columns);

    // The file's lines; a file that is missing or cannot be read gives
    // nothing remembered, lines not understood are passed over.
    static ImportMemory FromBytes(const QByteArray &bytes);
    QByteArray Bytes() const;
};

// PinoraImport.txt beside Pinora.ini.
QString ImportMemoryPath(const Ledger &L);
ImportMemory ImportMemoryLoad(const Ledger &L);
// Replaces the file whole; false, with the reason, when it stays as it was.
bool ImportMemorySave(const Ledger &L, const ImportMemory &m, QString *error = nullptr);

enum class ImportState {
    New,        // 新規
    Imported,   // 取り込み済み: an equal entry is in the month
    OtherMonth, // 他の月: its date lies in another accounting month
    Unreadable, // 読めない
};

struct ImportRow {
    int line = 0;
    QDate date;
    QString text;
    qint64 money = 0; // a payment negative
    QString kind;     // 支出 or 収入, by the sign
    QString clas;     // empty: none chosen yet
    ImportState state = ImportState::New;
    QString note; // 他の月: the month (yyyy年mm月); 読めない: the reason
    bool checked = false;
};

// The text as two rows' texts are compared: as the month file keeps it,
// folded (StatementFold).
QString ImportMatchText(const QString &text);

// The statement's rows against the open month: each row's state, its class
// guessed (the class remembered for its text, else the first class of its
// kind whose remark list holds the text, else none) and checked when it is
// new, has a class and a text the month file can hold.  Equal rows are
// counted: two equal payments in the statement against one entry leave one
// of them new.
QVector<ImportRow> StatementMatch(const Ledger &L, const Statement &s, const ImportMemory &memory);

// The state as the window shows it.
QString ImportStateText(const ImportRow &r);

struct ImportOutcome {
    int added = 0;
    // Checked rows left out, each as "yyyy/mm/dd text amount": those that
    // would break a one-billion limit, and why they were left out.
    QStringList refused;
    QString refusedWhy;
};

// Adds the checked rows that have a class and lie in the open month, in
// order, as one change of the rows (undone whole, journaled, Modified
// set), each after the entries of its day; registers their remarks; a row
// that would take a class total or the month's expense or income total
// beyond 1,000,000,000 yen, or whose text the month file cannot hold, is
// left out and named (the limit message through L.prompt).  memory learns
// the class of every text added.
ImportOutcome StatementImport(Ledger &L, const QVector<ImportRow> &rows, ImportMemory *memory);

} // namespace pinora
