// SPDX-License-Identifier: GPL-3.0-or-later
// A bank's or card company's CSV statement, read as it comes: its encoding
// (Shift_JIS, UTF-8 with or without a byte-order mark, UTF-16 with one), the
// header found by its column names among the lines above it, dates and
// amounts as the statements write them.  The reader asks nothing: what it
// cannot read it reports, a row with its line and the reason, a file that
// is no statement with a message.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace pinora {

// The columns a statement's rows are read from (0-based; -1: none).  Either
// amount, or withdrawal and deposit (either may be missing).
struct StatementColumns {
    int date = -1;
    int text = -1;
    int textFallback = -1; // read where text is empty (摘要 beside 摘要内容)
    int amount = -1;
    int withdrawal = -1;
    int deposit = -1;
    // One amount column: true when a positive amount is money paid (a
    // card's), false when it is money received (a bank's signed 入出金,
    // where a payment is negative).
    bool positiveIsExpense = true;

    bool usable() const { return date >= 0 && (amount >= 0 || withdrawal >= 0 || deposit >= 0); }
    bool operator==(const StatementColumns &o) const
    {
        return date == o.date && text == o.text && textFallback == o.textFallback && amount == o.amount
               && withdrawal == o.withdrawal && deposit == o.deposit && positiveIsExpense == o.positiveIsExpense;
    }
};

// What the header's names made of the statement.
enum class StatementLayout {
    Unknown, // no header recognised: the columns must be chosen
    Card,    // one amount column, paid amounts positive
    Signed,  // one signed amount column, payments negative
    Bank,    // a withdrawal and a deposit column
    Chosen,  // columns given by the user
};

struct StatementRow {
    int line = 0;     // the line of the file the row starts on, from 1
    QDate date;       // valid for a row read
    QString text;     // shop or 摘要, trimmed
    qint64 money = 0; // signed as the ledger keeps it: a payment negative
    QString problem;  // why the row cannot be read; empty for a row read
};

struct Statement {
    // Not a statement at all (empty, binary, no row with a date and an
    // amount, too large): why, in Japanese.  Nothing else is then of use.
    QString problem;
    QString encoding; // "Shift_JIS", "UTF-8", "UTF-8 (BOM)", "UTF-16"
    // Characters that could not be decoded were met (shown as U+FFFD).
    bool encodingDamaged = false;
    StatementLayout layout = StatementLayout::Unknown;
    StatementColumns columns;
    int headerLine = 0;    // from 1; 0: none found
    QStringList header;    // the header's fields as written
    QStringList headerKey; // the same folded, to know the layout again
    // The fields of the first records, for choosing columns when the
    // header was not recognised.
    QVector<QStringList> sample;
    QVector<StatementRow> rows; // rows read and rows that could not be
};

// The largest file taken in: 20 MB.
constexpr qint64 StatementMaxBytes = 20 * 1024 * 1024;

// Reads a statement from its bytes.  chosen: the columns to read instead of
// those the header names (the user's choice); with chosen, a file without
// a recognised header is read from its first line that has a date in the
// date column.  fallbackYear: the year of dates written without one when
// the lines before the header name none.
Statement StatementParse(const QByteArray &bytes, const StatementColumns *chosen = nullptr, int fallbackYear = 0);

// Reads the file at path (at most StatementMaxBytes) and parses it.
Statement StatementRead(const QString &path, const StatementColumns *chosen = nullptr, int fallbackYear = 0);

// The text as column names, known shops and remembered texts are compared:
// NFKC (full-width letters and digits, half-width katakana to their usual
// forms), case folded, spaces run together and trimmed.
QString StatementFold(const QString &text);

// The name of a layout as the import window shows it.
QString StatementLayoutName(StatementLayout layout);

// One date as statements write it: 2024/4/22, 2024/04/22, 2024-04-22,
// 2024.04.22, 20240422, 2024年4月22日 (full-width digits too; a time after
// it is ignored); 4月30日 and 4/30 take year.  Invalid when it is none.
QDate StatementDate(const QString &text, int year);
// One amount: thousands separators, ¥ or 円, full-width digits, a minus
// sign (-, −, ▲, △) or a plus; ok false when it is none.
qint64 StatementAmount(const QString &text, bool *ok);

} // namespace pinora
