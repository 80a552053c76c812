// The shortcuts of the settings file and the code page give exactly what
// the general code gives: the profile kept in memory as on the disk, plain
// ASCII converted without the converter.
#include "core/files/codepage.h"
#include "core/files/operationini.h"

#include <QtTest/QtTest>

using namespace pinora;

class TestFastPaths : public QObject {
    Q_OBJECT
private slots:
    void profileInMemoryAsOnDisk();
    void asciiWithoutTheConverter();
};

void TestFastPaths::asciiWithoutTheConverter()
{
    // Every byte below 0x80 alone and in a line, both ways, as the
    // converter itself gives it (0x1A, 0x1C and 0x7F are not ASCII there).
    for (int b = 0; b < 0x80; ++b) {
        const QByteArray bytes = QByteArray("key=") + char(b) + "1";
        QStringDecoder dec("CP932");
        const QString text = dec.decode(bytes);
        bool ok = false;
        QCOMPARE(FromCp932(bytes, &ok), text);
        QVERIFY(ok);
        QCOMPARE(FromCp932(bytes), text);
        QVarLengthArray<char16_t, 4> shortBuffer;
        QCOMPARE(FromCp932(bytes, shortBuffer), QStringView(text));
        QStringEncoder enc("CP932");
        const QByteArray back = enc.encode(text);
        QCOMPARE(ToCp932(text, &ok), back);
        QCOMPARE(ok, !enc.hasError() && back == bytes);
    }
    // Decoded into a buffer, for a look only: the same text as FromCp932,
    // within the buffer's own room and beyond it, a lead byte cut at the end
    // dropped alike, and nothing kept from one text to the next.
    const QByteArray kanji = ToCp932(QStringLiteral("食費 ｶﾚｰ"));
    for (const QByteArray &bytes : {kanji, kanji.repeated(40), QByteArray("\x81"), kanji + "\x81",
                                    QByteArray("\xff\xfe"
                                               "1"),
                                    QByteArray("\x82\xa0") + QByteArray(100, 'a'), QByteArray()}) {
        QVarLengthArray<char16_t, 16> buffer;
        QCOMPARE(FromCp932(bytes, buffer), QStringView(FromCp932(bytes)));
        QCOMPARE(FromCp932(QByteArray("1"), buffer), u"1");
    }
    // The one-pass check of a text gives what the character by character one gives.
    QCOMPARE(StorableProblem(QStringLiteral("昼食 ｶﾚｰ, 100円")), QString());
    QVERIFY(StorableProblem(QStringLiteral("寿司🍣と")).contains(QStringLiteral("🍣")));
    QVERIFY(StorableProblem(QStringLiteral("a\"b")).contains(QStringLiteral("ダブルクォーテーション")));
    QVERIFY(StorableProblem(QStringLiteral("a\tb🍣")).contains(QStringLiteral("制御文字")));
}

void TestFastPaths::profileInMemoryAsOnDisk()
{
    // Sections and keys in any case, repeated (the first counts), a section
    // left and come back to after lines were added above and below it.
    const QByteArray file = QByteArray("[opt]\r\nRRead=True\r\n[ICLAS]\r\nnum=2\r\n1=")
                            + ToCp932(QStringLiteral("食費"))
                            + "\r\n\r\n[eClas]\r\nNum=1\r\n1=a\r\n1=b\r\n[Opt]\r\nmStart=3\r\n[iclas]\r\n2=x\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pinora.ini"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    IniFile disk(path);
    IniFile memory = IniFile::FromBytes(file);
    QVERIFY(memory.Whole());
    const QStringList sections = {"Opt", "iClas", "eClas", "New", "OPT"};
    const QStringList keys = {"RRead", "mStart", "Num", "1", "2", "3"};
    auto values = [&](const IniFile &ini) {
        QStringList out;
        for (const QString &s : sections)
            for (const QString &k : keys)
                out.append(ini.Value(s, k, QStringLiteral("-")));
        return out;
    };
    QCOMPARE(values(memory), values(disk));
    QCOMPARE(memory.Value("iClas", "2", "-"), QStringLiteral("-")); // only the first [iClas] counts
    QCOMPARE(memory.Value("eClas", "1", "-"), QStringLiteral("a"));
    QCOMPARE(memory.Value("Opt", "mStart", "-"), QStringLiteral("-"));
    const struct {
        const char *section, *key, *value;
    } edits[] = {{"iClas", "3", "c"}, {"Opt", "RRead", "False"}, {"eClas", "2", "d"}, {"iClas", "Num", "3"},
                 {"New", "1", "n"},   {"eClas", "1", "a"},       {"opt", "x", "y"},   {"ICLAS", "4", "e"}};
    for (const auto &e : edits) {
        disk.SetValue(e.section, e.key, e.value);
        memory.SetValue(e.section, e.key, e.value);
        QCOMPARE(memory.Value(e.section, e.key, "-"), QString::fromLatin1(e.value));
        QCOMPARE(values(memory), values(disk));
    }
    QCOMPARE(memory.Bytes(), disk.Bytes());
    QCOMPARE(values(IniFile::FromBytes(memory.Bytes())), values(memory));
    // Only a profile read from its file is ever written back.
    QString why;
    QVERIFY(!memory.Save(&why));
    QVERIFY(!why.isEmpty());
    QVERIFY(disk.Save());
    QCOMPARE(IniFile(path).Bytes(), memory.Bytes());
}

QTEST_APPLESS_MAIN(TestFastPaths)
#include "test_fastpaths.moc"
