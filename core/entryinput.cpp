#include "entryinput.h"

#include "prompter.h"

namespace pinora {

void RemarkRegister(Ledger &L, const QString &IorE, const QString &Clas, const QString &Remarks)
{
    QVector<ClassItem> &classes = L.ClassesFor(IorE);
    for (ClassItem &c : classes) {
        if (c.Name != Clas)
            continue;
        if (Remarks.isEmpty() || c.RemarkList.contains(Remarks))
            return;
        c.RemarkList.append(Remarks);
        if (L.view)
            L.view->RemarkBoxAdd(Remarks);
        return;
    }
}

} // namespace pinora

#include "codepage.h"

#include <QRegularExpression>
#include <cmath>

namespace pinora {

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
    const double r = std::nearbyint(v);   // default rounding: halves to even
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
        L.prompt->Ask(QStringLiteral("「%1」の分類がありません。\r\n編集メニューの「分類項目設定」で分類を追加してから入力してください。").arg(IorE),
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
    L.EntryTable.append(e);
    RemarkRegister(L, IorE, Clas, Remarks);
    L.Modified = true;
    return AddResult::Added;
}

} // namespace pinora
