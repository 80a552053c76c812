// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/entryinput.h"

#include "core/files/codepage.h"
#include "core/prompter.h"
#include "core/rowedit.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pinora {

// Turns the texts of an input row into ledger rows, for day entries and for plan rows. The add and
// change functions first run a checking helper, which fills an Entry only when its result is
// Added; the row then goes to the table through RowsChange, and its remark to the class's remark
// list. Unusable amounts are ignored silently, whereas refusals are told through the ledger's
// prompter. The amount box's rounding and the sign rule work on text alone and touch no ledger.
void RemarkRegister(Ledger &L, const QString &IorE, const QString &Clas, const QString &Remarks)
{
    // Only kind, class and remark are read from the row, so day and amount can be zero.
    RemarkRegister(L, QVector<Entry>{Entry{0, IorE, Clas, 0, Remarks}});
}

void RemarkRegister(Ledger &L, const QVector<Entry> &rows)
{
    // The remarks of each class met, as a set: a month of many different
    // remarks then costs no more than their number.
    QHash<const ClassItem *, QSet<QString>> known;
    QStringList added;
    for (const Entry &e : rows) {
        if (e.Remarks.isEmpty())
            continue;
        // The first class of the name; a kind other than 支出 is an income.
        QVector<ClassItem> &classes = L.ClassesFor(e.IorE);
        const auto c
            = std::find_if(classes.begin(), classes.end(), [&e](const ClassItem &item) { return item.Name == e.Clas; });
        if (c == classes.end())
            continue;
        // The address of the class item serves as key. It stays valid because the loop lengthens
        // remark lists but never the class vectors themselves.
        auto k = known.find(&*c);
        if (k == known.end())
            k = known.insert(&*c, QSet<QString>(c->RemarkList.cbegin(), c->RemarkList.cend()));
        if (k->contains(e.Remarks))
            continue;
        // Set and list grow together, so a remark repeated in a later row of the same class is
        // found above and added once.
        k->insert(e.Remarks);
        c->RemarkList.append(e.Remarks);
        added.append(e.Remarks);
    }
    // The ledger may have no view; the class lists are filled all the same.
    if (L.view && !added.isEmpty())
        L.view->RemarkBoxAddMany(added);
}

QString AmountChangeRule(const QString &text)
{
    // Digits with an optional sign, decimal part and thousands separators.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?)(\\d[\\d,]*)?(\\.\\d*)?\\s*$"));
    const QRegularExpressionMatch m = number.match(text);
    // Every part of the pattern is optional, so blank text, a lone sign and a lone "." match too;
    // they hold no digit and count as zero. ".5" passes and is read as 0.5.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).size() <= 1))
        return QStringLiteral("0");
    QString digits = m.captured(2);
    digits.remove(QLatin1Char(','));
    const QString plain = m.captured(1) + (digits.isEmpty() ? QStringLiteral("0") : digits) + m.captured(3);
    bool ok = false;
    const double v = plain.toDouble(&ok);
    // Below this bound, just under 2^53, a double holds every whole number exactly and the cast to
    // qint64 is well defined.
    if (!ok || !std::isfinite(v) || std::fabs(v) > 9.0e15)
        return QStringLiteral("0");
    const double r = std::nearbyint(v); // default rounding: halves to even
    // Going through an integer also drops the sign of a negative zero: "-0.4" gives "0", not "-0".
    const qint64 whole = static_cast<qint64>(r);
    return QString::number(whole);
}

QString LimitMessage()
{
    return QStringLiteral("分類の最大値、収入または支出の月の最大値の\r\nいずれかが１０億を超える為入力できません");
}

// For an expense "500" becomes "-500" and "-500" stays as it is; for any other kind "-500" becomes
// "500".
QString SignedAmount(const QString &IorE, const QString &amountText)
{
    QString m = amountText;
    if (IorE == KindExpense()) {
        if (!m.startsWith(QLatin1Char('-')))
            m.prepend(QLatin1Char('-'));
    } else if (m.startsWith(QLatin1Char('-'))) {
        m.remove(0, 1);
    }
    return m;
}

namespace {

// The add's checks of a day entry from the input row; out gets the entry to
// store when the result is Added.  except: the table index of a row the
// entry is to replace, whose amount then leaves the month's totals (-1: none).
AddResult dayEntryOf(Ledger &L, int day, const QString &IorE, const QString &Clas, const QString &amountText,
                     const QString &Remarks, int except, Entry *out)
{
    bool ok = false;
    const qlonglong typed = amountText.toLongLong(&ok);
    if (amountText.isEmpty() || !ok || typed == 0)
        return AddResult::Ignored;
    if (Clas.isEmpty() && L.ClassesFor(IorE).isEmpty()) {
        L.prompt->Ask(
            QStringLiteral(
                "「%1」の分類がありません。\r\n編集メニューの「分類項目設定」で分類を追加してから入力してください。")
                .arg(IorE),
            Buttons::Ok, Icon::Exclamation);
        return AddResult::Refused;
    }
    const QString problem = StorableProblem(Remarks);
    if (!problem.isEmpty()) {
        L.prompt->Ask(problem, Buttons::Ok, Icon::Exclamation);
        return AddResult::Refused;
    }
    const qint64 v = SignedAmount(IorE, amountText).toLongLong();
    // 64 bits wide, since many 32-bit amounts can add up to more than 32 bits hold.
    qint64 classTotal = 0, expenseTotal = 0, incomeTotal = 0;
    for (int i = 0; i < L.EntryTable.size(); ++i) {
        const Entry &e = L.EntryTable.at(i);
        // Plan rows stay out of the month's totals, and so does the row being replaced.
        if (e.Day < 1 || i == except)
            continue;
        if (e.IorE == IorE && e.Clas == Clas)
            classTotal += e.Money;
        if (e.IorE == KindExpense())
            expenseTotal += e.Money;
        else
            incomeTotal += e.Money;
    }
    constexpr qint64 limit = 1000000000;
    // The limit itself is still accepted: a class at 999,999,000 takes 1,000 more, but not 1,001.
    if (std::llabs(expenseTotal + v) > limit || std::llabs(v + classTotal) > limit
        || std::llabs(v + incomeTotal) > limit) {
        L.prompt->Ask(LimitMessage(), Buttons::Ok, Icon::Stop);
        return AddResult::Refused;
    }
    out->Day = day;
    out->IorE = IorE;
    out->Clas = Clas;
    out->Money = static_cast<qint32>(v);
    out->Remarks = Remarks;
    return AddResult::Added;
}

// The add's checks of a plan row from the plan window's input row.
PlanAddOutcome planRowOf(Ledger &L, const PlanInput &in, Entry *out)
{
    bool ok = false;
    const qlonglong typed = in.amountText.toLongLong(&ok);
    if (in.amountText.isEmpty() || !ok || typed == 0)
        return {AddResult::Ignored, PlanInputField::None};
    if (!in.classChosen) {
        // The two cases need different advice: with no class on offer one must be created first,
        // otherwise it is enough to select one.
        const QString text
            = !in.classesOffered
                  ? QStringLiteral(
                        "「%1」の分類がありません。\r\nメイン画面の「編集」メニューの「分類項目設定」で分類を追加してから入力してください。")
                        .arg(in.IorE)
                  : QStringLiteral("分類が選ばれていません。\r\n分類を選んでから追加してください。");
        L.prompt->Ask(text, Buttons::Ok, Icon::Exclamation);
        return {AddResult::Refused, PlanInputField::Class};
    }
    const QString problem = StorableProblem(in.Remarks);
    if (!problem.isEmpty()) {
        L.prompt->Ask(problem, Buttons::Ok, Icon::Exclamation);
        return {AddResult::Refused, PlanInputField::Remarks};
    }
    const qlonglong money = SignedAmount(in.IorE, in.amountText).toLongLong(&ok);
    // Money is a qint32, so the range is checked before the cast. An expense of 3000000000 becomes
    // -3000000000, below -2147483648, and is refused with the focus on the amount.
    if (!ok || money < std::numeric_limits<qint32>::min() || money > std::numeric_limits<qint32>::max()) {
        L.prompt->Ask(QStringLiteral("金額が大きすぎるため追加できません。"), Buttons::Ok, Icon::Exclamation);
        return {AddResult::Refused, PlanInputField::Amount};
    }
    out->Day = 0;
    out->IorE = in.IorE;
    out->Clas = in.Clas;
    out->Money = static_cast<qint32>(money);
    out->Remarks = in.Remarks;
    return {AddResult::Added, PlanInputField::None};
}

} // namespace

AddResult AddEntry(Ledger &L, int day, const QString &IorE, const QString &Clas, const QString &amountText,
                   const QString &Remarks)
{
    Entry e;
    // No table index is -1, so every day entry counts towards the totals.
    const AddResult r = dayEntryOf(L, day, IorE, Clas, amountText, Remarks, -1, &e);
    if (r != AddResult::Added)
        return r;
    RowChange add = RowAppendChange(L, e);
    RowsChange(L, add);
    // Reached only after the checks pass, so refused input leaves no remark behind.
    RemarkRegister(L, IorE, Clas, Remarks);
    return AddResult::Added;
}

AddResult EntryChange(Ledger &L, int index, const QString &IorE, const QString &Clas, const QString &amountText,
                      const QString &Remarks)
{
    if (index < 0 || index >= L.EntryTable.size() || L.EntryTable.at(index).Day < 1)
        return AddResult::Ignored;
    Entry e;
    // Passing index keeps the old amount from counting twice: in a class totalling 900 million,
    // raising a 400 million entry to 450 million is tested as 950 million, not 1,350 million.
    const AddResult r = dayEntryOf(L, L.EntryTable.at(index).Day, IorE, Clas, amountText, Remarks, index, &e);
    if (r != AddResult::Added)
        return r;
    // Equal input makes no RowChange, so saving an untouched row is not handed on as an edit.
    if (!(e == L.EntryTable.at(index))) {
        RowChange change = RowReplaceChange(index, e);
        RowsChange(L, change);
    }
    RemarkRegister(L, IorE, Clas, Remarks);
    return AddResult::Added;
}

PlanAddOutcome PlanRowAdd(Ledger &L, const PlanInput &in)
{
    Entry e;
    const PlanAddOutcome out = planRowOf(L, in, &e);
    if (out.result != AddResult::Added)
        return out;
    RowChange add = RowAppendChange(L, e);
    RowsChange(L, add);
    RemarkRegister(L, e.IorE, e.Clas, e.Remarks);
    return out;
}

PlanAddOutcome PlanRowChange(Ledger &L, int index, const PlanInput &in)
{
    // The index is checked before at() reads the row. Day entries are turned away here, as
    // planRowOf sets Day to 0 and would make them plan rows.
    if (index < 0 || index >= L.EntryTable.size() || L.EntryTable.at(index).Day != 0)
        return {AddResult::Ignored, PlanInputField::None};
    Entry e;
    const PlanAddOutcome out = planRowOf(L, in, &e);
    if (out.result != AddResult::Added)
        return out;
    if (!(e == L.EntryTable.at(index))) {
        RowChange change = RowReplaceChange(index, e);
        RowsChange(L, change);
    }
    RemarkRegister(L, e.IorE, e.Clas, e.Remarks);
    return out;
}

} // namespace pinora
