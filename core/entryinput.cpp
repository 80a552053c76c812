#include "core/entryinput.h"

#include "core/files/codepage.h"
#include "core/prompter.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <limits>
#include <vector>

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

// RemarkRegister for many rows at once, with the same outcome: the class
// of each kind and the remarks already in its list are found through
// hashes, so that a month of many different remarks costs no more than
// their number.
namespace {
class RemarkIndex {
public:
    explicit RemarkIndex(Ledger &L) : L(L) {}
    void Register(const QString &IorE, const QString &Clas, const QString &Remarks)
    {
        if (Remarks.isEmpty())
            return;
        const int kind = IorE == KindExpense() ? 0 : 1;
        QVector<ClassItem> &classes = L.ClassesFor(IorE);
        QHash<QString, int> &names = m_names[kind];
        if (!m_named[kind]) {
            // The first class of a name is the one RemarkRegister takes.
            for (int i = classes.size() - 1; i >= 0; --i)
                names.insert(classes.at(i).Name, i);
            m_named[kind] = true;
        }
        const auto found = names.constFind(Clas);
        if (found == names.cend())
            return;
        ClassItem &c = classes[*found];
        auto known = m_known[kind].find(*found);
        if (known == m_known[kind].end())
            known = m_known[kind].insert(*found, QSet<QString>(c.RemarkList.cbegin(), c.RemarkList.cend()));
        if (known->contains(Remarks))
            return;
        known->insert(Remarks);
        c.RemarkList.append(Remarks);
        m_added.append(Remarks);
    }

    // Every remark that joined a list, in the order it joined.
    const QStringList &Added() const { return m_added; }

private:
    Ledger &L;
    QHash<QString, int> m_names[2];
    bool m_named[2] = {false, false};
    QHash<int, QSet<QString>> m_known[2];
    QStringList m_added;
};
} // namespace

// A row whose kind, class and remark are
// the very strings of a row registered before is skipped: registering it
// again would change nothing.  Reading a file hands repeated texts out as
// one shared string, so most rows of a month are repeats found here without
// searching the remark lists; a repeat missed here is only registered again.
void RemarkRegisterRows(Ledger &L, const QVector<Entry> &rows)
{
    struct Seen {
        const QChar *k = nullptr, *c = nullptr, *r = nullptr;
        qint32 nk = -1, nc = -1, nr = -1;
    };
    std::vector<Seen> seen(256);
    RemarkIndex index(L);
    for (const Entry &e : rows) {
        if (e.Remarks.isEmpty())
            continue; // nothing to register
        const Seen key{e.IorE.constData(),    e.Clas.constData(),    e.Remarks.constData(),
                       qint32(e.IorE.size()), qint32(e.Clas.size()), qint32(e.Remarks.size())};
        const quintptr h = (quintptr(key.k) >> 3) * 31 + (quintptr(key.c) >> 3) * 131 + (quintptr(key.r) >> 3) * 1031;
        Seen &slot = seen[(h ^ (h >> 13)) & (seen.size() - 1)];
        if (slot.k == key.k && slot.c == key.c && slot.r == key.r && slot.nk == key.nk && slot.nc == key.nc
            && slot.nr == key.nr)
            continue;
        slot = key;
        index.Register(e.IorE, e.Clas, e.Remarks);
    }
    // The remark box takes them all at once and sorts once, instead of
    // finding the place of each in its sorted list.
    if (L.view && !index.Added().isEmpty())
        L.view->RemarkBoxAddMany(index.Added());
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
    L.EntryTable.append(e);
    RemarkRegister(L, IorE, Clas, Remarks);
    L.Modified = true;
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
    L.EntryTable.append(e);
    RemarkRegister(L, e.IorE, e.Clas, e.Remarks);
    L.Modified = true;
    return {AddResult::Added, PlanInputField::None};
}

} // namespace pinora
