// SPDX-License-Identifier: GPL-3.0-or-later
// Half-width to full-width conversion of class names.
#include "core/files/codepage.h"
#include "core/fullwidth.h"

#include <QtTest/QtTest>

class TestFullWidth : public QObject {
    Q_OBJECT
private slots:
    void convert_data();
    void convert();
    void everyAsciiCharacter();
};

void TestFullWidth::convert_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    auto row = [](const char *name, const char *in, const char *out) {
        QTest::newRow(name) << QString::fromUtf8(in) << QString::fromUtf8(out);
    };
    row("katakana", "ｼｮｸﾋ", "ショクヒ");
    row("letters", "abc", "ａｂｃ");
    row("capitals and digits", "ABC012", "ＡＢＣ０１２");
    row("space", "a b", "ａ　ｂ");
    row("punctuation", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
        "！＂＃＄％＆＇（）＊＋，－．／：；＜＝＞？＠［＼］＾＿｀｛｜｝～");
    row("voiced", "ｶﾞｷﾞｸﾞｹﾞｺﾞｳﾞ", "ガギグゲゴヴ");
    row("semi-voiced", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", "パピプペポ");
    row("small and long", "ｧｨｩｪｫｯｬｭｮｰ", "ァィゥェォッャュョー");
    row("kana punctuation", "｡｢｣､･", "。「」、・");
    row("mark that cannot compose", "ｱﾞ", "ア゛");
    row("lone marks", "ﾞﾟ", "゛゜");
    row("mixed", "ｶﾞｽ代 1", "ガス代　１");
    row("full width unchanged", "食費ショクヒａｂｃ　！ガ", "食費ショクヒａｂｃ　！ガ");
    row("hiragana and kanji unchanged", "こづかい交通費", "こづかい交通費");
    row("empty", "", "");
    // A combining mark typed after full-width kana is not turned into the
    // spacing one.
    QTest::newRow("combining kept") << (QStringLiteral("カ") + QChar(0x3099)) << (QStringLiteral("カ") + QChar(0x3099));
}

void TestFullWidth::convert()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(pinora::ToFullWidth(in), out);
}

// Every printable ASCII character goes to its full-width form, and each of
// those can be stored in the files.
void TestFullWidth::everyAsciiCharacter()
{
    for (ushort c = 0x21; c <= 0x7E; ++c) {
        const QString wide = pinora::ToFullWidth(QString(QChar(c)));
        QCOMPARE(wide, QString(QChar(c - 0x21 + 0xFF01)));
        QVERIFY2(pinora::IsStorable(wide), qPrintable(wide));
    }
    QCOMPARE(pinora::ToFullWidth(QStringLiteral(" ")), QString(QChar(0x3000)));
    QVERIFY(pinora::IsStorable(pinora::ToFullWidth(QStringLiteral("ｱﾞﾞﾟ"))));
}

QTEST_APPLESS_MAIN(TestFullWidth)
#include "test_fullwidth.moc"
