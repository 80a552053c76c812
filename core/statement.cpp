// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/statement.h"

#include "core/entryinput.h"
#include "core/entryline.h"
#include "core/files/codepage.h"
#include "core/files/filereplace.h"
#include "core/period.h"
#include "core/rowedit.h"

#include <QFile>

#include <algorithm>

namespace pinora {

namespace {

// Upper bound for one read of the memory file: 4 * 1024 * 1024 = 4194304 bytes. ImportMemoryLoad
// passes it to read(), so a huge file cannot fill the memory.
constexpr qint64 MemoryMaxBytes = 4 * 1024 * 1024;
// Bytes writes this line first. FromBytes needs no special case for it: it holds no tab, so it
// splits into a single field and matches neither the C nor the L form.
const char MemoryFirstLine[] = "# ピノラ: 明細の取り込みで選んだ分類と列 (UTF-8)";

QString classKey(const QString &kind, const QString &text)
{
    // The kind comes first and holds no tab, because Bytes cuts the key at its first tab. The text
    // is folded here, so callers of ClassFor and RememberClass pass it as it stands in the
    // statement.
    return kind + QLatin1Char('\t') + StatementFold(text);
}

QString columnsText(const StatementColumns &c)
{
    // Seven fields in the order FromBytes reads them back: six column numbers at 1 to 6 of the
    // line, then the sign flag at 7. A change of order or number here must be made there too.
    return QStringList{QString::number(c.date),
                       QString::number(c.text),
                       QString::number(c.textFallback),
                       QString::number(c.amount),
                       QString::number(c.withdrawal),
                       QString::number(c.deposit),
                       c.positiveIsExpense ? QStringLiteral("1") : QStringLiteral("0")}
        .join(QLatin1Char('\t'));
}

// The date lies in the open accounting month, by the start day as every
// entry's day does.
// open: the 1st of the calendar month the open period is named by.
bool inPeriodNamed(const QDate &date, int startDay, const QDate &open)
{
    // Year and month are both compared, so the same month of another year does not match. For an
    // invalid date the result of PeriodMonth is dropped by the isValid test.
    const QDate m = PeriodMonth(date, startDay, -1);
    return date.isValid() && m.year() == open.year() && m.month() == open.month();
}

QString rowName(const ImportRow &r)
{
    return r.date.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(' ') + r.text + QLatin1Char(' ')
           + FormatThousands(QString::number(r.money));
}

} // namespace

QString ImportMemory::ClassFor(const QString &kind, const QString &text) const
{
    // An unknown text gives an empty string, which StatementMatch takes as "nothing remembered".
    return classes.value(classKey(kind, text));
}

void ImportMemory::RememberClass(const QString &kind, const QString &text, const QString &clas)
{
    // A text that folds to nothing would give all blank texts of a kind one shared class, and an
    // empty class could not be told from a missing one. A text already known takes the newer
    // class.
    if (!StatementFold(text).isEmpty() && !clas.isEmpty())
        classes.insert(classKey(kind, text), clas);
}

const StatementColumns *ImportMemory::LayoutFor(const QStringList &headerKey) const
{
    // The pointer leads into the hash itself, so it holds only until layouts is changed or the
    // memory goes away. Null means the header is not known.
    const auto it = layouts.constFind(headerKey.join(QLatin1Char('\t')));
    return it == layouts.constEnd() ? nullptr : &*it;
}

void ImportMemory::RememberLayout(const QStringList &headerKey, const StatementColumns &columns)
{
    if (!headerKey.isEmpty())
        layouts.insert(headerKey.join(QLatin1Char('\t')), columns);
}

ImportMemory ImportMemory::FromBytes(const QByteArray &bytes)
{
    ImportMemory m;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    // Each line stands alone: one that does not fit is dropped without losing the others. The copy
    // is by value because a trailing carriage return is cut off, which also lets a file with CRLF
    // line ends be read.
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Nothing the program writes holds a control character but the tabs.
        if (std::any_of(line.cbegin(), line.cend(),
                        [](QChar c) { return c < QLatin1Char(' ') && c != QLatin1Char('\t'); }))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        // A class line is C, kind, class, folded text: exactly four fields. The key is put
        // together as classKey does it, but without folding, since the file already holds the
        // folded text.
        if (f.size() == 4 && f.at(0) == QLatin1String("C") && !f.at(2).isEmpty() && !f.at(3).isEmpty()) {
            // The class stands between the two halves of the key in the file, hence field 1 and
            // field 3 for the key and field 2 for the value.
            m.classes.insert(f.at(1) + QLatin1Char('\t') + f.at(3), f.at(2));
        } else if (f.size() >= 9 && f.at(0) == QLatin1String("L")) {
            // A layout line is L, six column numbers, the flag and then the header fields. The
            // header has tabs of its own, so at least nine fields are asked for and everything
            // from field 8 on is joined again.
            StatementColumns c;
            int *cols[] = {&c.date, &c.text, &c.textFallback, &c.amount, &c.withdrawal, &c.deposit};
            bool ok = true;
            for (int i = 0; i < 6 && ok; ++i) {
                *cols[i] = f.at(1 + i).toInt(&ok);
                // Numbers from -1 to 999 are accepted. The first bad one ends the loop, and ok
                // then keeps the whole line out.
                ok = ok && *cols[i] >= -1 && *cols[i] < 1000;
            }
            c.positiveIsExpense = f.at(7) != QLatin1String("0");
            if (ok && c.usable())
                m.layouts.insert(f.mid(8).join(QLatin1Char('\t')), c);
        }
    }
    return m;
}

QByteArray ImportMemory::Bytes() const
{
    QStringList lines;
    for (auto it = classes.constBegin(); it != classes.constEnd(); ++it) {
        // Turns the key round for the file: "kind, tab, text" with its class becomes C, kind,
        // class, text, the order FromBytes expects.
        const qsizetype tab = it.key().indexOf(QLatin1Char('\t'));
        lines.append(QStringLiteral("C\t") + it.key().left(tab) + QLatin1Char('\t') + it.value() + QLatin1Char('\t')
                     + it.key().mid(tab + 1));
    }
    for (auto it = layouts.constBegin(); it != layouts.constEnd(); ++it)
        lines.append(QStringLiteral("L\t") + columnsText(it.value()) + QLatin1Char('\t') + it.key());
    // A QHash has no fixed order, so without sorting the same memory could give different bytes at
    // each save.
    std::sort(lines.begin(), lines.end());
    QByteArray out = QByteArray(MemoryFirstLine) + '\n';
    for (const QString &l : lines)
        out += l.toUtf8() + '\n';
    return out;
}

QString ImportMemoryPath(const Ledger &L)
{
    return L.ProgramDir + QStringLiteral("/PinoraImport.txt");
}

ImportMemory ImportMemoryLoad(const Ledger &L)
{
    QFile f(ImportMemoryPath(L));
    // A file that cannot be opened, as before the first import, gives an empty memory and no
    // message.
    if (!f.open(QIODevice::ReadOnly))
        return ImportMemory();
    return ImportMemory::FromBytes(f.read(MemoryMaxBytes));
}

bool ImportMemorySave(const Ledger &L, const ImportMemory &m, QString *error)
{
    return ReplaceFile(ImportMemoryPath(L), m.Bytes(), error, L.IniPath());
}

QString ImportMatchText(const QString &text)
{
    // An entry read from the month file has been through CP932, a statement's text has not.
    // Sending both through the same conversion lets them compare equal. A text CP932 cannot hold
    // is only folded.
    return StatementFold(IsStorable(text) ? FromCp932(ToCp932(text)) : text);
}

QVector<ImportRow> StatementMatch(const Ledger &L, const Statement &s, const ImportMemory &memory)
{
    const QDate open = OpenPeriod(L).month;
    // The month's day entries by day, amount and text, counted.
    QHash<QString, int> inMonth;
    // The amount keeps its sign, so a payment (-500) and a deposit (500) of the same day and text
    // stay apart. No month is needed in the key: entries hold only a day, and rows are looked up
    // after the period check.
    auto key = [](int day, qint64 money, const QString &text) {
        return QString::number(day) + QLatin1Char('\t') + QString::number(money) + QLatin1Char('\t')
               + ImportMatchText(text);
    };
    for (const Entry &e : L.EntryTable)
        if (e.Day >= 1)
            ++inMonth[key(e.Day, e.Money, e.Remarks)];

    // The remark lists' texts, folded, to the first class holding each.
    QHash<QString, QString> byRemark[2];
    // Index 0 is expense and 1 income, the same order the lookup for a row uses further down. When
    // two classes hold the same remark, the first in the list keeps it.
    for (int k = 0; k < 2; ++k) {
        const QVector<ClassItem> &classes = k == 0 ? L.ExpenseClasses : L.IncomeClasses;
        for (const ClassItem &c : classes)
            for (const QString &r : c.RemarkList) {
                const QString f = StatementFold(r);
                if (!f.isEmpty() && !byRemark[k].contains(f))
                    byRemark[k].insert(f, c.Name);
            }
    }
    // A remembered class may have been renamed or removed since. Without this test a row could be
    // given a class the ledger no longer has.
    auto hasClass = [&L](const QString &kind, const QString &name) {
        const QVector<ClassItem> &classes = L.ClassesFor(kind);
        return std::any_of(classes.cbegin(), classes.cend(), [&name](const ClassItem &c) { return c.Name == name; });
    };

    QVector<ImportRow> out;
    out.reserve(s.rows.size());
    for (const StatementRow &r : s.rows) {
        ImportRow row;
        row.line = r.line;
        row.date = r.date;
        row.text = r.text;
        row.money = r.money;
        // An unreadable row is still listed, with its reason, but gets no kind or class and stays
        // unchecked. Leaving the loop here also keeps it from using up an entry's count.
        if (!r.problem.isEmpty()) {
            row.state = ImportState::Unreadable;
            row.note = QStringLiteral("%1 行目: %2").arg(r.line).arg(r.problem);
            out.append(row);
            continue;
        }
        // The sign alone decides the kind. Zero falls to income here, and StatementImport leaves
        // such rows out.
        row.kind = r.money < 0 ? KindExpense() : KindIncome();
        const QString remembered = memory.ClassFor(row.kind, row.text);
        if (!remembered.isEmpty() && hasClass(row.kind, remembered))
            row.clas = remembered;
        else
            row.clas = byRemark[row.kind == KindExpense() ? 0 : 1].value(StatementFold(row.text));
        if (!inPeriodNamed(r.date, L.MonthStartDay, open)) {
            row.state = ImportState::OtherMonth;
            row.note = FormatYmText(PeriodMonth(r.date, L.MonthStartDay, -1));
        } else {
            // A key not met before starts at 0. With one entry of -500 on the 5th and two such
            // rows, the first row finds 1, is Imported and lowers it to 0; the second finds 0 and
            // is New.
            int &count = inMonth[key(r.date.day(), r.money, r.text)];
            if (count > 0) {
                --count;
                row.state = ImportState::Imported;
            } else {
                row.state = ImportState::New;
                row.checked = !row.clas.isEmpty() && IsStorable(row.text);
            }
        }
        out.append(row);
    }
    return out;
}

QString ImportStateText(const ImportRow &r)
{
    switch (r.state) {
    case ImportState::New: return QStringLiteral("新規");
    case ImportState::Imported: return QStringLiteral("取り込み済み");
    case ImportState::OtherMonth: return QStringLiteral("他の月（%1）").arg(r.note);
    case ImportState::Unreadable: return QStringLiteral("読めない（%1）").arg(r.note);
    }
    // Reached only by a value outside the enum, as every state returns above.
    return QString();
}

ImportOutcome StatementImport(Ledger &L, const QVector<ImportRow> &rows, ImportMemory *memory)
{
    ImportOutcome out;
    const QDate open = OpenPeriod(L).month;

    // The month's totals as the add checks them, kept up to date row by row.
    qint64 expenseTotal = 0, incomeTotal = 0;
    QHash<QString, qint64> classTotals;
    auto classKeyOf = [](const QString &kind, const QString &clas) { return kind + QLatin1Char('\t') + clas; };
    for (const Entry &e : L.EntryTable) {
        // Only day entries count towards the limits; rows with a day below 1 are passed over, as
        // in StatementMatch.
        if (e.Day < 1)
            continue;
        classTotals[classKeyOf(e.IorE, e.Clas)] += e.Money;
        if (e.IorE == KindExpense())
            expenseTotal += e.Money;
        else
            incomeTotal += e.Money;
    }
    constexpr qint64 limit = 1000000000;

    RowChange change;
    QVector<Entry> added;
    QStringList overLimit, unstorable;
    for (const ImportRow &r : rows) {
        // The period is tested again besides the state, since the state was set when the rows were
        // matched. Imported is not among the states refused, so a row the user checks in spite of
        // it is added.
        if (!r.checked || r.clas.isEmpty() || r.state == ImportState::Unreadable || r.state == ImportState::OtherMonth
            || !inPeriodNamed(r.date, L.MonthStartDay, open) || r.money == 0)
            continue;
        // Comes before the totals are touched, so a row left out here takes nothing from the
        // limit.
        if (!IsStorable(r.text)) {
            unstorable.append(rowName(r));
            continue;
        }
        const QString kind = r.money < 0 ? KindExpense() : KindIncome();
        qint64 &classTotal = classTotals[classKeyOf(kind, r.clas)];
        const qint64 v = r.money;
        // Totals are signed, hence the absolute values. An expense total of -999,999,000 takes a
        // row of -1,000, reaching the limit exactly, but not one of -2,000.
        if (std::llabs(expenseTotal + v) > limit || std::llabs(classTotal + v) > limit
            || std::llabs(incomeTotal + v) > limit) {
            overLimit.append(rowName(r));
            continue;
        }
        // Later rows are measured against the rows accepted so far: of two deposits of 600,000,000
        // in an empty month the second is refused. A refused row leaves the totals alone, so a
        // smaller one after it may still fit.
        classTotal += v;
        (kind == KindExpense() ? expenseTotal : incomeTotal) += v;
        RowStep step;
        step.op = RowStep::Insert;
        // Each queued step makes the table one longer by the time the next is applied. With 10
        // entries the first row goes to position 10, the third to 12.
        step.at = int(L.EntryTable.size() + added.size());
        step.row = Entry{r.date.day(), kind, r.clas, qint32(v), r.text};
        change.steps.append(step);
        added.append(step.row);
    }
    // The message names at most 20 rows and counts the rest, 23 giving 3 more; out.refused holds
    // them all.
    if (!overLimit.isEmpty()) {
        out.refused = overLimit;
        out.refusedWhy = LimitMessage();
        L.prompt->Ask(
            LimitMessage() + QStringLiteral("\r\n\r\n次の行は取り込みませんでした。\r\n")
                + overLimit.mid(0, 20).join(QStringLiteral("\r\n"))
                + (overLimit.size() > 20 ? QStringLiteral("\r\n…ほか %1 行").arg(overLimit.size() - 20) : QString()),
            Buttons::Ok, Icon::Stop);
    }
    if (!unstorable.isEmpty()) {
        out.refused += unstorable;
        L.prompt->Ask(QStringLiteral("月のファイルに保存できない文字を含むため、次の行は取り込みませんでした。\r\n")
                          + unstorable.mid(0, 20).join(QStringLiteral("\r\n")),
                      Buttons::Ok, Icon::Exclamation);
    }
    if (change.steps.isEmpty())
        return out;
    // When the change is not made, added stays 0 and neither the remark lists nor the memory learn
    // anything. The refused rows are still handed back.
    if (!RowsChange(L, change))
        return out;
    RemarkRegister(L, added);
    out.added = int(added.size());
    // The memory may be null. Where one text was added with two classes, the later row's class is
    // kept.
    if (memory)
        for (const Entry &e : added)
            memory->RememberClass(e.IorE, e.Remarks, e.Clas);
    return out;
}

} // namespace pinora
