// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 932 as Windows reads and writes it, and the check that keeps
// texts the files cannot carry out of the ledger.
#include "core/entryinput.h"
#include "core/files/codepage.h"
#include "core/monthfile.h"
#include "core/settings.h"
#include "tests/support/scripted.h"

#include <QtTest/QtTest>

using namespace pinora;

class TestCodePage : public QObject {
    Q_OBJECT
private slots:
    void characters_data();
    void characters();
    void savedAndReadBack_data();
    void savedAndReadBack();
    void controlBytesAsWindows();
    void problemNamed();
};

// Each character typed, the bytes the file gets (empty: refused) and what
// reads back.
void TestCodePage::characters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("back");
    QTest::newRow("wave dash") << QStringLiteral("\u301C") << QByteArray::fromHex("8160") << QStringLiteral("\uFF5E");
    QTest::newRow("minus") << QStringLiteral("\u2212") << QByteArray::fromHex("817C") << QStringLiteral("\uFF0D");
    QTest::newRow("double vertical line")
        << QStringLiteral("\u2016") << QByteArray::fromHex("8161") << QStringLiteral("\u2225");
    QTest::newRow("cent") << QStringLiteral("\u00A2") << QByteArray::fromHex("8191") << QStringLiteral("\uFFE0");
    QTest::newRow("pound") << QStringLiteral("\u00A3") << QByteArray::fromHex("8192") << QStringLiteral("\uFFE1");
    QTest::newRow("not sign") << QStringLiteral("\u00AC") << QByteArray::fromHex("81CA") << QStringLiteral("\uFFE2");
    QTest::newRow("em dash") << QStringLiteral("\u2014") << QByteArray::fromHex("815C") << QStringLiteral("\u2015");
    // The code page's own forms stay as they are.
    QTest::newRow("full-width tilde") << QStringLiteral("\uFF5E") << QByteArray::fromHex("8160")
                                      << QStringLiteral("\uFF5E");
    QTest::newRow("emoji") << QStringLiteral("\U0001F363") << QByteArray() << QString();
    QTest::newRow("hangul") << QStringLiteral("\uD55C") << QByteArray() << QString();
}

void TestCodePage::characters()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, back);
    const QString text = QStringLiteral("1月") + typed + QStringLiteral("3月");
    bool ok = false;
    const QByteArray written = ToCp932(text, &ok);
    QCOMPARE(ok, !bytes.isEmpty());
    QCOMPARE(IsStorable(text), !bytes.isEmpty());
    if (bytes.isEmpty()) {
        QCOMPARE(StorableProblem(text),
                 QStringLiteral("「%1」はShift_JISで表せない文字のため、家計簿ファイルに保存できません。"
                                "別の文字で入力してください。")
                     .arg(typed));
        return;
    }
    QCOMPARE(StorableProblem(text), QString());
    QCOMPARE(written, ToCp932(QStringLiteral("1月")) + bytes + ToCp932(QStringLiteral("3月")));
    QCOMPARE(FromCp932(written, &ok), QStringLiteral("1月") + back + QStringLiteral("3月"));
    QVERIFY(ok);
}

void TestCodePage::savedAndReadBack_data()
{
    characters_data();
}

// A remark added with the character and a class named with it, saved and
// read again: the month file and the settings file get the bytes, the
// ledger the code page's form.
void TestCodePage::savedAndReadBack()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, back);
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 5, 10);
    const QString remark = QStringLiteral("1月") + typed + QStringLiteral("3月");
    const QString name = QStringLiteral("雑") + typed;
    const AddResult added = AddEntry(b.L, 10, KindExpense(), QStringLiteral("食費"), QStringLiteral("500"), remark);
    if (bytes.isEmpty()) {
        QCOMPARE(added, AddResult::Refused);
        QCOMPARE(b.prompt.texts(), QStringList{StorableProblem(remark)});
        QVERIFY(b.L.EntryTable.isEmpty());
        return;
    }
    QCOMPARE(added, AddResult::Added);
    QVERIFY(b.prompt.shown.isEmpty());
    b.L.ExpenseClasses.append(ClassItem{name, {}});
    QVERIFY(MonthFileSave(b.L));
    QVERIFY(SettingsSave(b.L));
    QVERIFY(b.readFile("data/202405.dat").contains(sjis("10,\"支出\",\"食費\",-500,\"1月") + bytes + sjis("3月\"")));
    QVERIFY(b.readFile("Pinora.ini").contains("2=" + sjis("雑") + bytes + "\r\n"));

    SettingsLoad(b.L);
    MonthFileLoad(b.L);
    QVERIFY(!b.L.LoadedFileDamaged);
    QCOMPARE(b.L.ExpenseClasses.at(1).Name, QStringLiteral("雑") + back);
    QCOMPARE(b.L.EntryTable.size(), 1);
    QCOMPARE(b.L.EntryTable.at(0).Remarks, QStringLiteral("1月") + back + QStringLiteral("3月"));
    QVERIFY(b.prompt.shown.isEmpty());
}

// Windows maps every byte below 0x80 to the character of the same number,
// 0x1A, 0x1C and 0x7F too, alone and beside double-byte characters.  A
// remark written by another tool with such a byte keeps it through a save.
void TestCodePage::controlBytesAsWindows()
{
    for (int c = 0; c < 0x80; ++c) {
        const QByteArray bytes = sjis("食") + char(c) + "1";
        const QString text = QStringLiteral("食") + QChar(c) + QStringLiteral("1");
        bool ok = false;
        QCOMPARE(FromCp932(bytes, &ok), text);
        QVERIFY(ok);
        QCOMPARE(FromCp932(QByteArray(1, char(c))), QString(QChar(c)));
        QCOMPARE(ToCp932(text, &ok), bytes);
        QVERIFY(ok);
    }
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 5, 10);
    const QByteArray file = "1\r\n3,\"" + sjis("支出") + "\",\"" + sjis("食費")
                            + "\",-500,\"A\x7f"
                              "B\x1a"
                              "C\x1c"
                              "D\"\r\n";
    b.writeFile("data/202405.dat", file);
    MonthFileLoad(b.L);
    QVERIFY(!b.L.LoadedFileDamaged);
    QCOMPARE(b.L.EntryTable.size(), 1);
    QCOMPARE(b.L.EntryTable.at(0).Remarks, QStringLiteral("A\x7f"
                                                          "B\x1a"
                                                          "C\x1c"
                                                          "D"));
    QVERIFY(MonthFileSave(b.L));
    QCOMPARE(b.readFile("data/202405.dat"), file);
    // Typed, they are still refused as control characters.
    QVERIFY(StorableProblem(QStringLiteral("A\x7f")).contains(QStringLiteral("制御文字")));
}

// The message names the first character the files cannot carry.
void TestCodePage::problemNamed()
{
    QCOMPARE(StorableProblem(QStringLiteral("昼食 ｶﾚｰ, 100円〜")), QString());
    QVERIFY(StorableProblem(QStringLiteral("寿司🍣と")).contains(QStringLiteral("「🍣」")));
    QVERIFY(StorableProblem(QStringLiteral("a\"b")).contains(QStringLiteral("ダブルクォーテーション")));
    QVERIFY(StorableProblem(QStringLiteral("a\tb🍣")).contains(QStringLiteral("制御文字")));
}

QTEST_APPLESS_MAIN(TestCodePage)
#include "test_codepage.moc"
