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

void RemarkRegister(Ledger &L, const QString &IorE, const QString &Clas, const QString &Remarks)
{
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
        auto k = known.find(&*c);
        if (k == known.end())
            k = known.insert(&*c, QSet<QString>(c->RemarkList.cbegin(), c->RemarkList.cend()));
        if (k->contains(e.Remarks))
            continue;
        k->insert(e.Remarks);
        c->RemarkList.append(e.Remarks);
        added.append(e.Remarks);
    }
    if (L.view && !added.isEmpty())
        L.view->RemarkBoxAddMany(added);
}

QString AmountChangeRule(const QString &text)
{
    // Digits with an optional sign, decimal part and thousands separators.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?)(\\d[\\d,]*)?(\\.\\d*)?\\s*$"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).size() <= 1))
        return QStringLiteral("0");
    QString digits = m.captured(2);
    digits.remove(QLatin1Char(','));
    const QString plain = m.captured(1) + (digits.isEmpty() ? QStringLiteral("0") : digits) + m.captured(3);
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 9.0e15)
        return QStringLiteral("0");
    const double r = std::nearbyint(v); // default rounding: halves to even
    const qint64 whole = static_cast<qint64>(r);
    return QString::number(whole);
}

QString LimitMessage()
{
    return QStringLiteral("分類の最大値、収入または支出の月の最大値の\r\nいずれかが１０億を超える為入力できません");
}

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

AddResult AddEntry(Ledger &L, int day, const QString &IorE, const QString &Clas, const QString &amountText,
                   const QString &Remarks)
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
    qint64 classTotal = 0, expenseTotal = 0, incomeTotal = 0;
    for (const Entry &e : qAsConst(L.EntryTable)) {
        if (e.Day < 1)
            continue;
        if (e.IorE == IorE && e.Clas == Clas)
            classTotal += e.Money;
        if (e.IorE == KindExpense())
            expenseTotal += e.Money;
        else
            incomeTotal += e.Money;
    }
    constexpr qint64 limit = 1000000000;
    if (std::llabs(expenseTotal + v) > limit || std::llabs(v + classTotal) > limit
        || std::llabs(v + incomeTotal) > limit) {
        L.prompt->Ask(LimitMessage(), Buttons::Ok, Icon::Stop);
        return AddResult::Refused;
    }
    Entry e;
    e.Day = day;
    e.IorE = IorE;
    e.Clas = Clas;
    e.Money = static_cast<qint32>(v);
    e.Remarks = Remarks;
    RowChange add = RowAppendChange(L, e);
    RowsChange(L, add);
    RemarkRegister(L, IorE, Clas, Remarks);
    return AddResult::Added;
}

PlanAddOutcome PlanRowAdd(Ledger &L, const PlanInput &in)
{
    bool ok = false;
    const qlonglong typed = in.amountText.toLongLong(&ok);
    if (in.amountText.isEmpty() || !ok || typed == 0)
        return {AddResult::Ignored, PlanInputField::None};
    if (!in.classChosen) {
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
    if (!ok || money < std::numeric_limits<qint32>::min() || money > std::numeric_limits<qint32>::max()) {
        L.prompt->Ask(QStringLiteral("金額が大きすぎるため追加できません。"), Buttons::Ok, Icon::Exclamation);
        return {AddResult::Refused, PlanInputField::Amount};
    }
    Entry e;
    e.Day = 0;
    e.IorE = in.IorE;
    e.Clas = in.Clas;
    e.Money = static_cast<qint32>(money);
    e.Remarks = in.Remarks;
    RowChange add = RowAppendChange(L, e);
    RowsChange(L, add);
    RemarkRegister(L, e.IorE, e.Clas, e.Remarks);
    return {AddResult::Added, PlanInputField::None};
}

} // namespace pinora
