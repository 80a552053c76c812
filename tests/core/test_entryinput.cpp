// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/entryinput.h"
#include "tests/support/scripted.h"

#include <QtTest/QtTest>

using namespace pinora;

// Checks how typed amounts become entries: AmountChangeRule normalises the text, AddEntry adds a
// day entry and PlanRowAdd a plan row with day 0, both reporting whether it was added, ignored or
// refused. The sign comes from the kind, not from the text, and the one-billion limit holds for
// day entries but not for plan rows. Added entries pass their remark on to the class's RemarkList,
// which RemarkRegister also fills directly, singly or from a whole vector. The tests read the
// outcome from the book's table, its Modified flag, the recorded prompts and the view's remark
// box.
class TestEntryInput : public QObject {
    Q_OBJECT
private slots:
    void changeRule_data();
    void changeRule();
    void limits_data();
    void limits();
    void signAndRemarks();
    void refusals();
    void planRowAdd_data();
    void planRowAdd();
    void registerRows_data();
    void registerRows();
};

void TestEntryInput::changeRule_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("leading zero") << "05"
                                  << "5";
    QTest::newRow("zero then digit") << "07"
                                     << "7";
    QTest::newRow("zeros") << "000"
                           << "0";
    QTest::newRow("empty") << ""
                           << "0";
    // One bad character spoils the whole text: the result is 0, not the leading 12.
    QTest::newRow("letters") << "12a"
                             << "0";
    QTest::newRow("signed") << "-300"
                            << "-300";
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding halves up would
    // give 3 and 4.
    QTest::newRow("half to even down") << "2.5"
                                       << "2";
    QTest::newRow("half to even up") << "3.5"
                                     << "4";
    QTest::newRow("separators") << "1,234"
                                << "1234";
    QTest::newRow("spaces") << " 42 "
                            << "42";
    QTest::newRow("lone minus") << "-"
                                << "0";
    QTest::newRow("lone point") << "."
                                << "0";
}

void TestEntryInput::changeRule()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(AmountChangeRule(in), out);
}

void TestEntryInput::limits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("clas");
    QTest::addColumn<int>("existing"); // one entry of this kind and class
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("added");
    // The limit itself is allowed: -999999000 with 1000 more spent comes to exactly -1000000000.
    QTest::newRow("expense to exactly -1e9") << "支出"
                                             << "食費" << -999999000 << "1000" << true;
    QTest::newRow("expense one over") << "支出"
                                      << "食費" << -1000000000 << "1" << false;
    QTest::newRow("income to exactly 1e9") << "収入"
                                           << "給与" << 999999999 << "1" << true;
    QTest::newRow("income one over") << "収入"
                                     << "給与" << 1000000000 << "1" << false;
    // The class total of 雑費 would only be -1; the total of the kind decides, -999999999 - 1 =
    // -1000000000, which is still allowed. With 2 in the next row it is -1000000001 and refused.
    QTest::newRow("other class, kind total at exactly -1e9") << "支出"
                                                             << "雑費" << -999999999 << "1" << true;
    QTest::newRow("other class, kind total over") << "支出"
                                                  << "雑費" << -999999999 << "2" << false;
}

void TestEntryInput::limits()
{
    QFETCH(QString, kind);
    QFETCH(QString, clas);
    QFETCH(int, existing);
    QFETCH(QString, amount);
    QFETCH(bool, added);
    TestBook b(1);
    b.L.ExpenseClasses = {{"食費", {}}, {"雑費", {}}};
    // The existing entry goes to 食費 or 給与 whatever class the row names, so the 雑費 rows test the
    // kind total alone. The second row has day 0: if its -2000000000 counted, the expenses that
    // must pass would be refused and the income that must fail would get through.
    b.L.EntryTable = {{3, kind, kind == KindExpense() ? QStringLiteral("食費") : QStringLiteral("給与"), existing, ""},
                      {0, kind, clas, -2000000000, "plan rows do not count"}};
    const AddResult r = AddEntry(b.L, 4, kind, clas, amount, QString());
    QCOMPARE(r == AddResult::Added, added);
    QCOMPARE(b.L.EntryTable.size(), added ? 3 : 2);
    QCOMPARE(b.L.Modified, added);
    if (!added) {
        QCOMPARE(b.prompt.texts(),
                 QStringList{"分類の最大値、収入または支出の月の最大値の\r\nいずれかが１０億を超える為入力できません"});
        QCOMPARE(b.prompt.shown.at(0).icon, Icon::Stop);
        QCOMPARE(b.prompt.shown.at(0).buttons, Buttons::Ok);
    }
}

void TestEntryInput::signAndRemarks()
{
    TestBook b(1);
    // The typed minus is dropped for an income, and an expense comes out as -300 whether typed as
    // -300 or 300.
    QCOMPARE(AddEntry(b.L, 5, KindIncome(), "給与", "-300", "賞与"), AddResult::Added);
    QCOMPARE(AddEntry(b.L, 5, KindExpense(), "食費", "-300", "昼食"), AddResult::Added);
    QCOMPARE(AddEntry(b.L, 5, KindExpense(), "食費", "300", "昼食"), AddResult::Added);
    // Zero and empty text are not errors: nothing is added and the result is Ignored, not Refused.
    QCOMPARE(AddEntry(b.L, 5, KindExpense(), "食費", "0", ""), AddResult::Ignored);
    QCOMPARE(AddEntry(b.L, 5, KindExpense(), "食費", "", ""), AddResult::Ignored);
    QCOMPARE(b.L.EntryTable.at(0).Money, 300);
    QCOMPARE(b.L.EntryTable.at(1).Money, -300);
    QCOMPARE(b.L.EntryTable.at(2).Money, -300);
    QCOMPARE(b.L.ExpenseClasses.at(0).RemarkList, QStringList{"昼食"});
    QCOMPARE(b.L.IncomeClasses.at(0).RemarkList, QStringList{"賞与"});
    // One box for both kinds, in the order of registration; the second 昼食 adds no line.
    QCOMPARE(b.view.remarkBox, (QStringList{"賞与", "昼食"}));
    // A class not in the list registers nothing; neither does an empty remark.
    RemarkRegister(b.L, KindExpense(), "無い分類", "x");
    RemarkRegister(b.L, KindExpense(), "食費", "");
    QCOMPARE(b.L.ExpenseClasses.at(0).RemarkList, QStringList{"昼食"});
    // Any kind other than 支出 goes to the income classes.
    RemarkRegister(b.L, "その他", "給与", "x");
    QCOMPARE(b.L.IncomeClasses.at(0).RemarkList, (QStringList{"賞与", "x"}));
}

void TestEntryInput::refusals()
{
    TestBook b(1);
    b.L.ExpenseClasses.clear();
    QCOMPARE(AddEntry(b.L, 5, KindExpense(), "", "100", ""), AddResult::Refused);
    QVERIFY(b.prompt.shown.at(0).text.contains(QStringLiteral("分類がありません")));
    // Here the class exists and only the double quote in the remark stands in the way; both
    // refusals leave the table and the flag untouched.
    QCOMPARE(AddEntry(b.L, 5, KindIncome(), "給与", "100", "a\"b"), AddResult::Refused);
    QVERIFY(b.L.EntryTable.isEmpty());
    QVERIFY(!b.L.Modified);
}

// Both types travel as column values, so Qt's meta-type system has to know them; the macro belongs
// at global scope, ahead of the functions that use them.
Q_DECLARE_METATYPE(pinora::AddResult)
Q_DECLARE_METATYPE(pinora::PlanInputField)

// The plan window's add button without the window.
void TestEntryInput::planRowAdd_data()
{
    QTest::addColumn<QString>("kind");
    // chosen says whether a class is selected, offered whether the kind has classes to choose
    // from; the messages for the two cases differ.
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<AddResult>("result");
    QTest::addColumn<PlanInputField>("focus");
    QTest::addColumn<qint32>("money"); // of the added row
    QTest::addColumn<QString>("told"); // part of the message, empty: none
    const QString ex = KindExpense(), in = KindIncome();
    using F = PlanInputField;
    QTest::newRow("expense made negative") << ex << true << true << "300"
                                           << "昼食" << AddResult::Added << F::None << -300 << "";
    QTest::newRow("income made positive") << in << true << true << "-300"
                                          << "" << AddResult::Added << F::None << 300 << "";
    // 2000000000 is beyond AddEntry's one billion but fits in 32 bits once negated, so a plan row
    // takes it.
    QTest::newRow("no one-billion limit") << ex << true << true << "2000000000"
                                          << "" << AddResult::Added << F::None << -2000000000 << "";
    // The range holds for the signed value: -2147483648 is the lowest 32-bit number, while the
    // same digits as an income are refused further down, since 2147483647 is the highest.
    QTest::newRow("lowest 32-bit") << ex << true << true << "2147483648"
                                   << "" << AddResult::Added << F::None << qint32(INT32_MIN) << "";
    QTest::newRow("empty ignored") << ex << true << true << ""
                                   << "" << AddResult::Ignored << F::None << 0 << "";
    QTest::newRow("zero ignored") << ex << true << true << "0"
                                  << "" << AddResult::Ignored << F::None << 0 << "";
    QTest::newRow("no number ignored") << ex << true << true << "1x"
                                       << "" << AddResult::Ignored << F::None << 0 << "";
    // Ignored before anything else is looked at.
    QTest::newRow("zero, no class") << ex << false << false << "0"
                                    << "a\"b" << AddResult::Ignored << F::None << 0 << "";
    // With no classes at all the message names the kind; when classes exist but none is chosen,
    // another text is shown. The focus goes to the class field in both cases.
    QTest::newRow("no classes") << in << false << false << "5"
                                << "" << AddResult::Refused << F::Class << 0 << "「収入」の分類がありません";
    QTest::newRow("none chosen") << ex << false << true << "5"
                                 << "" << AddResult::Refused << F::Class << 0 << "分類が選ばれていません";
    QTest::newRow("quote in remark") << ex << true << true << "5"
                                     << "a\"b" << AddResult::Refused << F::Remarks << 0 << "\"";
    QTest::newRow("beyond 32 bits") << in << true << true << "2147483648"
                                    << "" << AddResult::Refused << F::Amount << 0 << "金額が大きすぎる";
    QTest::newRow("far beyond 32 bits") << ex << true << true << "9223372036854775807"
                                        << "" << AddResult::Refused << F::Amount << 0 << "金額が大きすぎる";
}

void TestEntryInput::planRowAdd()
{
    QFETCH(QString, kind);
    QFETCH(bool, chosen);
    QFETCH(bool, offered);
    QFETCH(QString, amount);
    QFETCH(QString, remark);
    QFETCH(AddResult, result);
    QFETCH(PlanInputField, focus);
    QFETCH(qint32, money);
    QFETCH(QString, told);
    TestBook b(1);
    // A day entry is already there, so an added row must land at index 1 and a refusal must leave
    // one row.
    b.L.EntryTable = {row(3, KindExpense(), "食費", -100)};
    const QString clas = kind == KindExpense() ? QStringLiteral("食費") : QStringLiteral("給与");
    const PlanAddOutcome out
        = PlanRowAdd(b.L, PlanInput{kind, chosen ? clas : QString(), chosen, offered, amount, remark});
    QCOMPARE(out.result, result);
    QCOMPARE(out.focus, focus);
    // Ignored and added rows are silent; each refusal shows one message.
    QCOMPARE(b.prompt.shown.size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty())
        QVERIFY2(b.prompt.shown.at(0).text.contains(told), qPrintable(b.prompt.shown.at(0).text));
    QCOMPARE(b.L.Modified, result == AddResult::Added);
    if (result != AddResult::Added) {
        QCOMPARE(b.L.EntryTable.size(), 1);
        return;
    }
    QCOMPARE(b.L.EntryTable.size(), 2);
    QCOMPARE(b.L.EntryTable.at(1), row(0, kind, clas, money, remark));
    // The remark is offered for the class from now on.
    QCOMPARE(b.L.ClassesFor(kind).at(0).RemarkList, remark.isEmpty() ? QStringList() : QStringList{remark});
}

// Rows are written "kind|class|remark".
void TestEntryInput::registerRows_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("before"); // remarks already in 食費's list
    const QString e = KindExpense(), i = KindIncome();
    auto r = [](const QString &k, const QString &c, const QString &m) { return k + '|' + c + '|' + m; };
    QTest::newRow("duplicates in one class")
        << QStringList{r(e, "食費", "昼食"), r(e, "食費", "夕食"), r(e, "食費", "昼食")} << QStringList{};
    QTest::newRow("already in the list") << QStringList{r(e, "食費", "昼食"), r(e, "食費", "朝食")}
                                         << QStringList{"朝食"};
    QTest::newRow("empty remarks") << QStringList{r(e, "食費", ""), r(i, "給与", ""), r(e, "食費", "x")}
                                   << QStringList{};
    // Four different kind and class pairs share one text, so a duplicate check on the remark alone
    // would drop three of them.
    QTest::newRow("same text, other class or kind")
        << QStringList{r(e, "食費", "x"), r(e, "雑費", "x"), r(i, "給与", "x"), r(i, "食費", "x")} << QStringList{};
    // 無い matches no class and registers nothing. The two rows of kind その他 go to the income
    // classes, so c lands in the income class 食費, not in the expense class of that name.
    QTest::newRow("unknown class, other kind text")
        << QStringList{r(e, "無い", "a"), r("その他", "給与", "b"), r("その他", "食費", "c")} << QStringList{};
    QTest::newRow("two classes of one name: the first")
        << QStringList{r(e, "重複", "a"), r(e, "重複", "b")} << QStringList{};
    // Half-width and full-width forms, and upper and lower case, are different texts here; the
    // bulk call has to keep them apart and in order, as the single calls do.
    QTest::newRow("order of first sight, not sorted")
        << QStringList{r(e, "食費", "ﾊﾞｽ"),  r(e, "食費", "バス"), r(e, "食費", "Bus"), r(e, "食費", "bus"),
                       r(e, "食費", "１０"), r(e, "食費", "10"),   r(e, "食費", "あ"),  r(e, "食費", "亜")}
        << QStringList{"ｚ"};
}

void TestEntryInput::registerRows()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, before);
    QVector<Entry> entries;
    for (const QString &row : rows) {
        // split keeps empty parts, so a row with an empty remark still yields three fields and
        // f[2] exists.
        const QStringList f = row.split('|');
        // Each text its own string, as no file reader would share them.
        entries.append({1, QString(f[0].constData(), f[0].size()), QString(f[1].constData(), f[1].size()), -1,
                        QString(f[2].constData(), f[2].size())});
    }
    TestBook one(1), bulk(1);
    for (TestBook *b : {&one, &bulk}) {
        b->L.ExpenseClasses = {{"食費", before}, {"雑費", {}}, {"重複", {}}, {"重複", {"z"}}};
        b->L.IncomeClasses = {{"給与", {}}, {"食費", {}}};
    }
    for (const Entry &x : entries)
        RemarkRegister(one.L, x.IorE, x.Clas, x.Remarks);
    // Twice, as a month loaded again: the second time adds nothing.
    RemarkRegister(bulk.L, entries);
    RemarkRegister(bulk.L, entries);
    // Compared by index because 重複 appears twice and a lookup by name could not tell the two
    // apart.
    for (int k = 0; k < one.L.ExpenseClasses.size(); ++k)
        QCOMPARE(bulk.L.ExpenseClasses.at(k).RemarkList, one.L.ExpenseClasses.at(k).RemarkList);
    for (int k = 0; k < one.L.IncomeClasses.size(); ++k)
        QCOMPARE(bulk.L.IncomeClasses.at(k).RemarkList, one.L.IncomeClasses.at(k).RemarkList);
    // The box has one order across classes and kinds, so bulk registration must follow the order
    // of the entries, not go class by class.
    QCOMPARE(bulk.view.remarkBox, one.view.remarkBox);
}

QTEST_APPLESS_MAIN(TestEntryInput)
#include "test_entryinput.moc"
