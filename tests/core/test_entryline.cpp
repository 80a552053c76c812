// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/entryline.h"

#include <QtTest/QtTest>

using namespace pinora;

// Checks the text of one list line and the comma grouping of amounts. EntryLine joins four columns
// with " | ": the kind padded to 3 characters and the class to 7 with full-width spaces, the
// grouped amount right-aligned in 12, and the remark as it is. Longer values are kept whole and
// push the rest along.
class TestEntryLine : public QObject {
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void thousands_data();
    void thousands();
};

// U+3000, the full-width space that pads the kind and class columns.
static const QString F = QString(QChar(0x3000));

void TestEntryLine::lines_data()
{
    QTest::addColumn<QString>("IorE");
    QTest::addColumn<QString>("Clas");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("Remarks");
    QTest::addColumn<QString>("expected");

    QTest::newRow("expense") << "支出"
                             << "食費"
                             << "-1234"
                             << "昼食" << QString("支出" + F + " | 食費" + F.repeated(5) + " |       -1,234 | 昼食");
    QTest::newRow("day total") << "日集計"
                               << ""
                               << "-1234"
                               << "" << QString("日集計 | " + F.repeated(7) + " |       -1,234 | ");
    QTest::newRow("blank") << ""
                           << ""
                           << ""
                           << "" << QString(F.repeated(3) + " | " + F.repeated(7) + " | " + QString(12, ' ') + " | ");
    QTest::newRow("zero") << "収入"
                          << "給与"
                          << "0"
                          << "" << QString("収入" + F + " | 給与" + F.repeated(5) + " |            0 | ");
    // Padding counts characters, not their width on screen: the four half-width ones of ｼｮｸﾋ get 3
    // full-width spaces.
    QTest::newRow("half-width counts one")
        << "ab"
        << "ｼｮｸﾋ"
        << "5"
        << "," << QString("ab" + F + " | ｼｮｸﾋ" + F.repeated(3) + " |            5 | ,");
    // Eight characters in a column of 7 and 14 in a column of 12: neither is cut.
    QTest::newRow("too long class and amount")
        << "支出"
        << "一二三四五六七八"
        << "-1000000000"
        << "x" << QString("支出" + F + " | 一二三四五六七八 | -1,000,000,000 | x");
    QTest::newRow("nine digits fill the column")
        << "支出"
        << ""
        << "-999999999"
        << "" << QString("支出" + F + " | " + F.repeated(7) + " | -999,999,999 | ");
}

void TestEntryLine::lines()
{
    QFETCH(QString, IorE);
    QFETCH(QString, Clas);
    QFETCH(QString, money);
    QFETCH(QString, Remarks);
    QFETCH(QString, expected);
    QCOMPARE(EntryLine(IorE, Clas, money, Remarks), expected);
}

void TestEntryLine::thousands_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("0") << "0"
                       << "0";
    QTest::newRow("999") << "999"
                         << "999";
    QTest::newRow("1000") << "1000"
                          << "1,000";
    // The sign is not a digit for the grouping; counting it would give -,100,000.
    QTest::newRow("-100000") << "-100000"
                             << "-100,000";
    QTest::newRow("int min") << "-2147483648"
                             << "-2,147,483,648";
    // The lowest 64-bit value has no positive counterpart in 64 bits, so dropping the sign by
    // negating the number would fail here.
    QTest::newRow("64-bit") << "-9223372036854775808"
                            << "-9,223,372,036,854,775,808";
    QTest::newRow("empty") << ""
                           << "";
}

void TestEntryLine::thousands()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(FormatThousands(in), out);
}

QTEST_APPLESS_MAIN(TestEntryLine)
#include "test_entryline.moc"
