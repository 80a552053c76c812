#include "core/entryinput.h"

#include "core/files/codepage.h"
#include "core/kindclassmemo.h"
#include "core/prompter.h"
#include "core/rowedit.h"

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

    // The class RemarkRegister would add a remark of this kind and class
    // to: its kind (0 expense, 1 income) times 2^24 plus its place, or -1.
    int ClassOf(const QString &IorE, const QString &Clas)
    {
        const int kind = IorE == KindExpense() ? 0 : 1;
        QHash<QString, int> &names = m_names[kind];
        if (!m_named[kind]) {
            // The first class of a name is the one RemarkRegister takes.
            const QVector<ClassItem> &classes = kind == 0 ? L.ExpenseClasses : L.IncomeClasses;
            for (int i = classes.size() - 1; i >= 0; --i)
                names.insert(classes.at(i).Name, i);
            m_named[kind] = true;
        }
        const auto found = names.constFind(Clas);
        return found == names.cend() ? -1 : (kind << 24) + *found;
    }

    // Adds a remark (not empty) to the class ClassOf gave, unless it is there.
    void Register(int code, const QString &Remarks)
    {
        ClassItem &c = (code >> 24 == 0 ? L.ExpenseClasses : L.IncomeClasses)[code & 0xffffff];
        auto known = m_known.find(code);
        if (known == m_known.end())
            known = m_known.insert(code, QSet<QString>(c.RemarkList.cbegin(), c.RemarkList.cend()));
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
    QHash<int, QSet<QString>> m_known;
    QStringList m_added;
};

// Slots of the memo of remarks met: a power of two, some more than the
// different remarks of a large month.
size_t remarkSlots(qsizetype rows)
{
    size_t n = 256;
    while (n < 8192 && n < size_t(rows))
        n *= 2;
    return n;
}
} // namespace

// Rows read from a file share their texts (each different text is one
// string), so most rows are repeats found by the strings' data alone: the
// class of a kind and class pair is remembered (KindClassMemo), and a
// remark already registered for that class is skipped without searching
// its list.  A repeat missed here is only looked up again.
void RemarkRegisterRows(Ledger &L, const QVector<Entry> &rows)
{
    struct Seen {
        const QChar *r = nullptr;
        qint32 nr = -1;
        qint32 code = -1;
    };
    std::vector<Seen> seen(remarkSlots(rows.size()));
    KindClassMemo<int, 64> classes;
    RemarkIndex index(L);
    for (const Entry &e : rows) {
        if (e.Remarks.isEmpty())
            continue; // nothing to register
        const int code = classes.Find(e, [&] { return index.ClassOf(e.IorE, e.Clas); });
        if (code < 0)
            continue; // no such class
        const Seen key{e.Remarks.constData(), qint32(e.Remarks.size()), code};
        const quint64 h = (quint64(quintptr(key.r)) ^ quint64(code) << 40) * 0x9e3779b97f4a7c15ULL;
        Seen &slot = seen[size_t(h >> 40) & (seen.size() - 1)];
        if (slot.r == key.r && slot.nr == key.nr && slot.code == key.code)
            continue;
        slot = key;
        index.Register(code, e.Remarks);
    }
    // The remark box takes them all at once and sorts once, instead of
    // finding the place of each in its sorted list.
    if (L.view && !index.Added().isEmpty())
        L.view->RemarkBoxAddMany(index.Added());
}

QVector<Entry> RemarkRowsOf(const QVector<Entry> &rows)
{
    struct Seen {
        const QChar *k = nullptr, *c = nullptr, *r = nullptr;
        qint32 nk = -1, nc = -1, nr = -1;
    };
    std::vector<Seen> seen(remarkSlots(rows.size()));
    QVector<Entry> out;
    for (const Entry &e : rows) {
        if (e.Remarks.isEmpty())
            continue;
        const Seen key{e.IorE.constData(),    e.Clas.constData(),    e.Remarks.constData(),
                       qint32(e.IorE.size()), qint32(e.Clas.size()), qint32(e.Remarks.size())};
        const quint64 h = (quint64(quintptr(key.k)) * 31 + quint64(quintptr(key.c)) * 131 + quint64(quintptr(key.r)))
                          * 0x9e3779b97f4a7c15ULL;
        Seen &slot = seen[size_t(h >> 40) & (seen.size() - 1)];
        if (slot.k == key.k && slot.c == key.c && slot.r == key.r && slot.nk == key.nk && slot.nc == key.nc
            && slot.nr == key.nr)
            continue;
        slot = key;
        // Not worth a list of its own when it would hold much of the month.
        if (out.size() > rows.size() / 4 + 64)
            return rows;
        out.append(e);
    }
    return out;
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
    qint64 classTotal = 0, expenseTotal = 0, incomeTotal = 0;
    for (int i = 0; i < L.EntryTable.size(); ++i) {
        const Entry &e = L.EntryTable.at(i);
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
    const AddResult r = dayEntryOf(L, day, IorE, Clas, amountText, Remarks, -1, &e);
    if (r != AddResult::Added)
        return r;
    RowChange add = RowAppendChange(L, e);
    RowsChange(L, add);
    RemarkRegister(L, IorE, Clas, Remarks);
    return AddResult::Added;
}

AddResult EntryChange(Ledger &L, int index, const QString &IorE, const QString &Clas, const QString &amountText,
                      const QString &Remarks)
{
    if (index < 0 || index >= L.EntryTable.size() || L.EntryTable.at(index).Day < 1)
        return AddResult::Ignored;
    Entry e;
    const AddResult r = dayEntryOf(L, L.EntryTable.at(index).Day, IorE, Clas, amountText, Remarks, index, &e);
    if (r != AddResult::Added)
        return r;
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
