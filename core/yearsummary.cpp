// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/yearsummary.h"

#include "core/csvexport.h"

#include "core/arith.h"
#include "core/entryline.h"
#include "core/files/operationini.h"
#include "core/monthset.h"
#include "core/period.h"
#include "core/settings.h"

#include <QDir>
#include <QHash>

#include <cstdio>

namespace pinora {

namespace {

// Sums a year's entries into one line per class and turns the result into a table, a graph or
// standard output. YearSummaryCompute walks the twelve months, collects the class lines through
// KindLines, and derives the totals lines from them. The table, the graph and the command's output
// then read that finished summary alone and go back to no month file. Amounts keep the sign they
// have in the entries, expenses being negative, so the balance is a plain sum and the graph
// negates expenses before drawing them.
QString carryClass()
{
    return QStringLiteral("繰越金");
}

// The class lines of one kind: those of the settings first, then the ones
// met only in the month files.
struct KindLines {
    QVector<YearLine> lines;
    // Maps a class name to its index in lines. An index stays right when an append moves the
    // vector's storage, where a pointer would not.
    QHash<QString, int> at;

    // Each listed class gets its line before any month is read, so it shows in the year even when
    // no entry uses it.
    KindLines(const QString &kind, const QVector<ClassItem> &classes)
    {
        for (const ClassItem &c : classes) {
            if (at.contains(c.Name))
                continue; // a name listed twice collects on its first line
            at.insert(c.Name, int(lines.size()));
            YearLine l;
            l.kind = kind;
            l.label = c.Name;
            lines.append(l);
        }
    }
    // Gives the line of clas, adding one marked unlisted when the name is new. The reference holds
    // only until the next call, as an append may move the lines; the callers add to it at once and
    // keep nothing.
    YearLine &lineOf(const QString &kind, const QString &clas)
    {
        auto found = at.constFind(clas);
        if (found != at.constEnd())
            return lines[found.value()];
        at.insert(clas, int(lines.size()));
        YearLine l;
        l.kind = kind;
        l.label = clas;
        l.unlisted = true;
        lines.append(l);
        return lines.last();
    }
};

// Run this only once the line's months are all summed, since total and average come from them as
// they stand. Rounding goes down for negative amounts too: -100 over 3 months gives -34, not -33.
void finish(YearLine &l, int monthsPresent)
{
    l.total = 0;
    for (qint64 v : l.months)
        l.total += v;
    l.average = monthsPresent > 0 ? FloorDiv(l.total, monthsPresent) : 0;
}

void writeTo(std::FILE *to, const QByteArray &b)
{
    std::fwrite(b.constData(), 1, size_t(b.size()), to);
}

} // namespace

QVector<YearLine> YearSummary::Lines() const
{
    QVector<YearLine> all = classes;
    all.append(expense);
    all.append(income);
    all.append(balance);
    all.append(carry);
    return all;
}

QString YearCaption(int year)
{
    return QStringLiteral("年間集計 -%1年-").arg(year, 4, 10, QLatin1Char('0'));
}

// With no month open the key is empty and today's calendar year is taken. Otherwise the key's
// first four characters are the year, 2024 for 202403.
int OpenYear(const Ledger &L)
{
    const QString key = OpenMonthKey(L);
    return key.isEmpty() ? QDate::currentDate().year() : key.left(4).toInt();
}

YearSummary YearSummaryCompute(const Ledger &L, int year, MonthCache *cache)
{
    YearSummary s;
    s.year = year;
    s.caption = YearCaption(year);
    const QString expenseKind = KindExpense();
    const QString incomeKind = KindIncome();
    KindLines expenses(expenseKind, L.ExpenseClasses);
    KindLines incomes(incomeKind, L.IncomeClasses);
    s.expense.label = QStringLiteral("支出計");
    s.income.label = QStringLiteral("収入計");
    s.balance.label = QStringLiteral("収支");
    s.carry.label = carryClass();
    const QString carry = carryClass();

    for (int m = 0; m < 12; ++m) {
        // Both numbers are padded with zeros, so year 2024 with m = 0 gives 202401.
        const QString key
            = QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(m + 1, 2, 10, QLatin1Char('0'));
        const MonthRows rows = cache ? cache->Rows(L, key) : MonthRowsOf(L, key);
        if (!rows.present)
            continue;
        // A damaged month counts as present as well: the rows that could be read go into the sums,
        // and the month into the divisor of the averages.
        s.present[size_t(m)] = true;
        ++s.monthsPresent;
        if (rows.damaged)
            s.problems.append(key + QStringLiteral(".dat: ") + rows.problem);
        // The kind is tested before the class, so an expense row whose class happens to be 繰越金
        // stays among the expenses; only rows of another kind reach the carry-over line.
        for (const Entry &e : rows.rows) {
            if (e.Day <= 0)
                continue; // plan rows are no entries
            // Any kind but 支出 is income, as everywhere in the program; the
            // carry-over rows are last month's balance, no income of the year.
            if (e.IorE == expenseKind)
                expenses.lineOf(expenseKind, e.Clas).months[size_t(m)] += e.Money;
            else if (e.Clas == carry)
                s.carry.months[size_t(m)] += e.Money;
            else
                incomes.lineOf(incomeKind, e.Clas).months[size_t(m)] += e.Money;
        }
    }
    s.classes = expenses.lines + incomes.lines;
    for (YearLine &l : s.classes) {
        finish(l, s.monthsPresent);
        for (int m = 0; m < 12; ++m)
            (l.kind == expenseKind ? s.expense : s.income).months[size_t(m)] += l.months[size_t(m)];
    }
    // The expense months are negative, so adding them subtracts: 300000 and -250000 leave 50000.
    for (int m = 0; m < 12; ++m)
        s.balance.months[size_t(m)] = s.income.months[size_t(m)] + s.expense.months[size_t(m)];
    // These averages are rounded from their own totals, not added up from the classes. Two classes
    // of -100 over 3 months show -34 each, while their sum line shows -67.
    for (YearLine *l : {&s.expense, &s.income, &s.balance, &s.carry})
        finish(*l, s.monthsPresent);
    return s;
}

// The number of headings sets how many cells YearSummaryTable makes per line, and their order must
// match the column numbers in YearCellText.
QStringList YearHeadings()
{
    QStringList h{QStringLiteral("区分"), QStringLiteral("分類")};
    for (int m = 1; m <= 12; ++m)
        h.append(QString::number(m) + QStringLiteral("月"));
    h.append(QStringLiteral("合計"));
    h.append(QStringLiteral("平均"));
    return h;
}

QString YearCellText(const YearSummary &s, const YearLine &line, int column)
{
    switch (column) {
    case 0: return line.kind;
    case 1: return line.label;
    case 14: return FormatThousands(QString::number(line.total));
    case 15: return s.monthsPresent > 0 ? FormatThousands(QString::number(line.average)) : QString();
    default: break;
    }
    // The range test comes first because it guards the index into present. A month with a file but
    // no amount shows 0, one without a file stays empty.
    if (column < 2 || column > 13 || !s.present[size_t(column - 2)])
        return QString();
    return FormatThousands(QString::number(line.months[size_t(column - 2)]));
}

ClipTable YearSummaryTable(const YearSummary &s)
{
    ClipTable t;
    const QStringList headings = YearHeadings();
    t.AddRow(headings.join(QLatin1Char('\t')));
    for (const QString &h : headings)
        t.AddText(h);
    for (const YearLine &l : s.Lines()) {
        QStringList cells;
        for (int c = 0; c < headings.size(); ++c)
            cells.append(YearCellText(s, l, c));
        t.AddRow(cells.join(QLatin1Char('\t')));
        for (int c = 0; c < headings.size(); ++c) {
            // An empty cell is still added, as text, so that the cells after it keep their
            // columns.
            if (c < 2 || cells.at(c).isEmpty())
                t.AddText(cells.at(c));
            else if (c == 14)
                t.AddNumber(l.total);
            else if (c == 15)
                t.AddNumber(l.average);
            else
                t.AddNumber(l.months[size_t(c - 2)]);
        }
    }
    return t;
}

QVector<GraphOp> YearGraphOps(const YearSummary &s, int width, int height)
{
    // The amounts' labels take the 64 pixels at the left, 【月】 the 36 at
    // the right; the key and 【金額】 the top line, the months the bottom one.
    width = qMax(width, 300);
    height = qMax(height, 200);
    constexpr int left = 70, top = 16;
    // The division drops the remainder, and right is set from whole slots. At width 443 a slot is
    // 337 / 12 = 28 pixels and right is 406.
    const int slot = (width - left - 36) / 12;
    const int right = left + 12 * slot;
    const int bottom = height - 14;
    QVector<GraphOp> ops;
    ops.append(GraphOp{});
    ops.append(GraphOp::MakeLabel(QStringLiteral("【金額】"), 0, 0, 40, 10));
    ops.append(GraphOp::MakeLabel(QStringLiteral("【月】"), right + 6, bottom + 1, 30, 10));
    // The key: 支出 red, 収入 blue, 平均 dotted, at the right of the top line.
    const int key = right - 140;
    ops.append(GraphOp::MakeRect(key, 2, key + 6, 8, GraphColor::Red, 1));
    ops.append(GraphOp::MakeLabel(QStringLiteral("支出"), key + 9, 0, 24, 10));
    ops.append(GraphOp::MakeRect(key + 42, 2, key + 48, 8, GraphColor::Blue, 1));
    ops.append(GraphOp::MakeLabel(QStringLiteral("収入"), key + 51, 0, 24, 10));
    ops.append(GraphOp::MakeLine(key + 84, 5, key + 104, 5, GraphColor::Black, 1, true));
    ops.append(GraphOp::MakeLabel(QStringLiteral("平均"), key + 107, 0, 24, 10));

    // Expenses are drawn by their size, upwards like the income.
    qint64 max = 0, min = 0;
    // Both bounds start at 0, so the zero line is always on the scale. A month whose expenses sum
    // to a positive amount gives a negative size here and pulls min below zero.
    for (int m = 0; m < 12; ++m) {
        if (!s.present[size_t(m)])
            continue;
        for (qint64 v : {-s.expense.months[size_t(m)], s.income.months[size_t(m)]}) {
            max = qMax(max, v);
            min = qMin(min, v);
        }
    }
    // A grid line about every 40 pixels, at a round amount (1, 2 or 5 times
    // a power of ten), the scale reaching the next one past the largest.
    const int lines = qMax(2, (bottom - top) / 40);
    // The added 1 makes up for the division rounding down and keeps wanted above zero. With a
    // largest amount of 300000 and 7 lines it is 42858, and the loop below settles on a step of
    // 50000.
    const qint64 wanted = qMax<qint64>(1, (max - min) / lines + 1);
    qint64 step = 1;
    for (qint64 p = 1;; p *= 10) {
        if (p >= wanted) {
            step = p;
            break;
        }
        if (2 * p >= wanted) {
            step = 2 * p;
            break;
        }
        if (5 * p >= wanted) {
            step = 5 * p;
            break;
        }
    }
    // Always above max, even when max is itself a multiple of step: 300000 with step 50000 gives
    // 350000. With no amounts at all it is 1, so the division for perYen never meets a zero range.
    const qint64 high = (FloorDiv(max, step) + 1) * step;
    const qint64 low = min < 0 ? FloorDiv(min, step) * step : 0;
    const double perYen = double(bottom - top) / double(high - low);
    // Maps low to bottom and high to top, as pixel rows grow downwards. Adding 0.5 rounds to the
    // nearest pixel, which holds because no amount drawn lies below low.
    const auto y = [&](qint64 a) { return bottom - int(double(a - low) * perYen + 0.5); };

    for (int m = 0; m <= 12; ++m) {
        const int x = left + m * slot;
        const bool edge = m == 0 || m == 12;
        ops.append(GraphOp::MakeLine(x, top, x, bottom, edge ? GraphColor::Black : GraphColor::ButtonFace, 1, !edge));
        if (m < 12) {
            const QString month = QString::number(m + 1);
            ops.append(GraphOp::MakeLabel(month, x + (slot - 6 * int(month.size())) / 2, bottom + 1, 12, 10));
        }
    }
    // low is a multiple of step, so the loop meets 0 exactly; that line is drawn solid and longer
    // than the others.
    for (qint64 a = low; a <= high; a += step) {
        const int gy = y(a);
        ops.append(
            GraphOp::MakeLine(a == 0 ? 40 : 60, gy, a == 0 ? right + 6 : right, gy, GraphColor::Black, 1, a != 0));
        // Right-aligned in the fixed-pitch digits, with thousands separators.
        ops.append(GraphOp::MakeLabel(FormatThousands(QString::number(a)).rightJustified(11, QLatin1Char(' ')), 0,
                                      gy - 5, 60, 10));
    }
    const int bar = qMax(3, slot * 3 / 10);
    // Spreads what the two bars leave over three gaps. A slot of 28 gives bars of 8 and gaps of 4,
    // so the bars span 4 to 12 and 16 to 24.
    const int gap = qMax(1, (slot - 2 * bar) / 3);
    for (int m = 0; m < 12; ++m) {
        if (!s.present[size_t(m)])
            continue;
        const int x = left + m * slot;
        ops.append(
            GraphOp::MakeRect(x + gap, y(-s.expense.months[size_t(m)]), x + gap + bar, y(0), GraphColor::Red, 1));
        ops.append(GraphOp::MakeRect(x + 2 * gap + bar, y(s.income.months[size_t(m)]), x + 2 * gap + 2 * bar, y(0),
                                     GraphColor::Blue, 1));
    }
    // Averages need no part in the scale: each lies between the smallest and largest month it is
    // taken from.
    if (s.monthsPresent > 0) {
        ops.append(
            GraphOp::MakeLine(left, y(-s.expense.average), right, y(-s.expense.average), GraphColor::Red, 2, true));
        ops.append(GraphOp::MakeLine(left, y(s.income.average), right, y(s.income.average), GraphColor::Blue, 2, true));
    }
    return ops;
}

int YearSummaryCommand(const QString &dataRoot, int year)
{
    Ledger L;
    L.ProgramDir = dataRoot;
    // Asked before the settings are read, so that an unreadable file gets its own message instead
    // of the one about a missing start day.
    const QString unreadable = SettingsFileUnreadable(L.IniPath());
    if (!unreadable.isEmpty()) {
        writeTo(stderr, (QStringLiteral("pinora: 設定ファイルを読みこめません（") + unreadable + QStringLiteral("）: ")
                         + QDir::toNativeSeparators(L.IniPath()) + QLatin1Char('\n'))
                            .toLocal8Bit());
        return CsvNoStartDay;
    }
    SettingsFromIni(L, IniFile(L.IniPath()));
    if (L.MonthStartDay < 1 || L.MonthStartDay > 31) {
        writeTo(stderr,
                (QStringLiteral("pinora: 月開始日が設定されていません（先にピノラを起動して設定してください）: ")
                 + QDir::toNativeSeparators(L.IniPath()) + QLatin1Char('\n'))
                    .toLocal8Bit());
        return CsvNoStartDay;
    }
    // No month is open: every month counts as its file is.
    const YearSummary s = YearSummaryCompute(L, year);
    for (const QString &p : s.problems)
        writeTo(stderr, (QStringLiteral("pinora: ") + QDir::toNativeSeparators(L.DataDir() + QLatin1Char('/') + p)
                         + QLatin1Char('\n'))
                            .toLocal8Bit());
    const QByteArray out = YearSummaryTable(s).Text().toUtf8();
    writeTo(stdout, out);
    // Output may still sit in the buffer until here, so the flush is what brings a full disk or
    // closed pipe to light. That status goes before the one for damaged months.
    if (std::fflush(stdout) != 0) {
        writeTo(stderr, QStringLiteral("pinora: 標準出力に書きこめませんでした\n").toLocal8Bit());
        return CsvCannotWrite;
    }
    return s.problems.isEmpty() ? CsvExported : CsvMonthDamaged;
}

} // namespace pinora
