#include "entryinput.h"
#include "scripted.h"

#include <QtTest/QtTest>

using namespace pinora;

class TestEntryInput : public QObject {
    Q_OBJECT
private slots:
    void changeRule_data();
    void changeRule();
    void limits_data();
    void limits();
    void signAndRemarks();
    void refusals();
};

void TestEntryInput::changeRule_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("leading zero") << "05" << "5";
    QTest::newRow("zero then digit") << "07" << "7";
    QTest::newRow("zeros") << "000" << "0";
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("letters") << "12a" << "0";
    QTest::newRow("signed") << "-300" << "-300";
    QTest::newRow("half to even down") << "2.5" << "2";
    QTest::newRow("half to even up") << "3.5" << "4";
    QTest::newRow("separators") << "1,234" << "1234";
    QTest::newRow("spaces") << " 42 " << "42";
    QTest::newRow("lone minus") << "-" << "0";
    QTest::newRow("lone point") << "." << "0";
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
    QTest::addColumn<int>("existing");   // one entry of this kind and class
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("added");
    QTest::newRow("expense to exactly -1e9") << "支出" << "食費" << -999999000 << "1000" << true;
    QTest::newRow("expense one over") << "支出" << "食費" << -1000000000 << "1" << false;
    QTest::newRow("income to exactly 1e9") << "収入" << "給与" << 999999999 << "1" << true;
    QTest::newRow("income one over") << "収入" << "給与" << 1000000000 << "1" << false;
    QTest::newRow("other class, kind total at exactly -1e9") << "支出" << "雑費" << -999999999 << "1" << true;
    QTest::newRow("other class, kind total over") << "支出" << "雑費" << -999999999 << "2" << false;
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
    b.L.EntryTable = {{3, kind, kind == KindExpense() ? QStringLiteral("食費") : QStringLiteral("給与"), existing, ""},
                      {0, kind, clas, -2000000000, "plan rows do not count"}};
    const AddResult r = AddEntry(b.L, 4, kind, clas, amount, QString());
    QCOMPARE(r == AddResult::Added, added);
    QCOMPARE(b.L.EntryTable.size(), added ? 3 : 2);
    QCOMPARE(b.L.Modified, added);
    if (!added) {
        QCOMPARE(b.prompt.texts(), QStringList{"分類の最大値、収入または支出の月の最大値の\r\nいずれかが１０億を超える為入力できません"});
        QCOMPARE(b.prompt.shown.at(0).icon, Icon::Stop);
        QCOMPARE(b.prompt.shown.at(0).buttons, Buttons::Ok);
    }
}

void TestEntryInput::signAndRemarks()
{
    TestBook b(1);
    QCOMPARE(AddEntry(b.L, 5, KindIncome(), "給与", "-300", "賞与"), AddResult::Added);
    QCOMPARE(AddEntry(b.L, 5, KindExpense(), "食費", "-300", "昼食"), AddResult::Added);
    QCOMPARE(AddEntry(b.L, 5, KindExpense(), "食費", "300", "昼食"), AddResult::Added);
    QCOMPARE(AddEntry(b.L, 5, KindExpense(), "食費", "0", ""), AddResult::Ignored);
    QCOMPARE(AddEntry(b.L, 5, KindExpense(), "食費", "", ""), AddResult::Ignored);
    QCOMPARE(b.L.EntryTable.at(0).Money, 300);
    QCOMPARE(b.L.EntryTable.at(1).Money, -300);
    QCOMPARE(b.L.EntryTable.at(2).Money, -300);
    QCOMPARE(b.L.ExpenseClasses.at(0).RemarkList, QStringList{"昼食"});
    QCOMPARE(b.L.IncomeClasses.at(0).RemarkList, QStringList{"賞与"});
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
    QCOMPARE(AddEntry(b.L, 5, KindIncome(), "給与", "100", "a\"b"), AddResult::Refused);
    QVERIFY(b.L.EntryTable.isEmpty());
    QVERIFY(!b.L.Modified);
}

QTEST_APPLESS_MAIN(TestEntryInput)
#include "test_entryinput.moc"
