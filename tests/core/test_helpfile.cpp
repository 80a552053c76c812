// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the help file: topic pairs, damaged files, the delivered manual.
#include "core/files/codepage.h"
#include "core/files/helpfile.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using pinora::HelpTopic;

namespace {
// HelpParse works on raw file bytes, so test text written as a QString must first be encoded the
// way the help file is.
QByteArray sjis(const QString &s)
{
    return pinora::ToCp932(s);
}
// Flattens the topics into one string, title=text joined by |, so that a data row can state its
// whole expected result in a single column. An empty list gives an empty string, and a topic
// without text still shows, as in "二=".
QString topicsText(const QVector<HelpTopic> &topics)
{
    QStringList parts;
    for (const HelpTopic &t : topics)
        parts << t.title + QLatin1Char('=') + t.text;
    return parts.join(QLatin1Char('|'));
}
} // namespace

class TestHelpFile : public QObject {
    Q_OBJECT
private slots:
    void threeTopics();
    void damaged_data();
    void damaged();
    void hugeFileIsCut();
    void endOfFileMark();
    void missingFile();
    void deliveredManual();
    void manualBuiltFromSource();
};

void TestHelpFile::threeTopics()
{
    QVector<HelpTopic> topics;
    QVERIFY(pinora::HelpFileRead(QStringLiteral(PINORA_FIXTURES "/help/three.dat"), &topics));
    // A failed QCOMPARE leaves the function, so the at() calls below never run on a shorter list.
    QCOMPARE(topics.size(), 3);
    QCOMPARE(topics.at(0).title, QStringLiteral("はじめに"));
    QCOMPARE(topics.at(0).text, QStringLiteral("ようこそ、ピノラへ。\n家計簿です。"));
    QCOMPARE(topics.at(1).title, QStringLiteral("入力"));
    // Commas, line breaks and the empty line inside the quotes belong to the text.
    QCOMPARE(topics.at(1).text, QStringLiteral("日付,分類,金額を選びます。\n二行目\n\n四行目"));
    QCOMPARE(topics.at(2).title, QStringLiteral("終わりに"));
    QCOMPARE(topics.at(2).text, QStringLiteral("最後の話題"));
}

void TestHelpFile::damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("only blank lines") << QByteArray("\r\n  \r\n\r\n") << QString();
    QTest::newRow("title without text") << sjis(QStringLiteral("\"一\",\"本文\"\r\n\"二\"\r\n"))
                                        << QStringLiteral("一=本文|二=");
    // An open quotation mark runs to the end of the data, and the topic is kept with what was
    // read. The CR LF inside it becomes a single LF.
    QTest::newRow("unterminated text") << sjis(QStringLiteral("\"一\",\"本文\r\nの続き"))
                                       << QStringLiteral("一=本文\nの続き");
    QTest::newRow("unterminated title") << sjis(QStringLiteral("\"一\",\"本文\"\r\n\"二"))
                                        << QStringLiteral("一=本文|二=");
    // Blanks around an unquoted field are dropped, and the comma or the line end closes it.
    QTest::newRow("unquoted fields") << sjis(QStringLiteral("  一 , 本文 \r\n二,三\r\n"))
                                     << QStringLiteral("一=本文|二=三");
    // A lone LF or CR counts as a line break: inside quotes both become LF, outside they end the
    // topic.
    QTest::newRow("LF and CR line ends") << sjis(QStringLiteral("\"一\",\"a\nb\rc\"\n\"二\",\"d\"\r"))
                                         << QStringLiteral("一=a\nb\nc|二=d");
    // The length 11 has to be given, because QByteArray would otherwise stop at the first NUL of
    // the literal.
    QTest::newRow("NUL dropped") << QByteArray("\"a\0b\",\"c\0\"", 11) << QStringLiteral("ab=c");
    // Invalid code page 932 bytes do not stop the reading.
    QByteArray bad = sjis(QStringLiteral("\"一\",\"x"));
    // These bytes are added raw, since encoding a QString would not produce them.
    bad += "\xff\x80";
    bad += sjis(QStringLiteral("y\"\r\n\"二\",\"z\""));
    QTest::newRow("invalid bytes") << bad << QStringLiteral("一=x%1y|二=z").arg(QStringLiteral("\uFFFD\uFFFD"));
}

void TestHelpFile::damaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QString got = topicsText(pinora::HelpParse(bytes));
    if (QTest::currentDataTag() == QLatin1String("invalid bytes")) {
        // The decoder's stand-in characters may differ; the topics may not.
        got.replace(QRegularExpression(QStringLiteral("x.*y")), QStringLiteral("x\uFFFD\uFFFDy"));
    }
    QCOMPARE(got, expected);
}

// The cut falls inside the long text, so its closing quotation mark and the topic "u" are lost and
// one unterminated topic is left. The five bytes before the text count toward the limit too, which
// is why the text must be strictly shorter than HelpFileMaxBytes.
void TestHelpFile::hugeFileIsCut()
{
    QByteArray bytes = "\"t\",\"";
    bytes += QByteArray(pinora::HelpFileMaxBytes + 1024, 'a');
    bytes += "\"\r\n\"u\",\"v\"\r\n";
    const QVector<HelpTopic> topics = pinora::HelpParse(bytes);
    QCOMPARE(topics.size(), 1);
    QCOMPARE(topics.at(0).title, QStringLiteral("t"));
    QVERIFY(topics.at(0).text.size() < pinora::HelpFileMaxBytes);
}

void TestHelpFile::endOfFileMark()
{
    // An end-of-file mark (0x1A) after the last topic, as old editors write
    // it, is no topic of its own.
    const QByteArray topics = sjis(QStringLiteral("\"一\",\"本文\"\r\n\"二\",\"続き\"\r\n"));
    const QVector<HelpTopic> plain = pinora::HelpParse(topics);
    QCOMPARE(plain.size(), 2);
    const QVector<HelpTopic> marked = pinora::HelpParse(topics + "\x1a");
    QCOMPARE(marked.size(), 2);
    QCOMPARE(marked.at(1).text, plain.at(1).text);
}

void TestHelpFile::missingFile()
{
    QTemporaryDir dir;
    // The list starts with an old topic to show that a failed read empties it and does not leave
    // earlier content behind.
    QVector<HelpTopic> topics{{QStringLiteral("old"), QString()}};
    QVERIFY(!pinora::HelpFileRead(dir.filePath(QStringLiteral("Help.dat")), &topics));
    QVERIFY(topics.isEmpty());
    // A folder of that name is no help file either.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Help.dat")));
    QVERIFY(!pinora::HelpFileRead(dir.filePath(QStringLiteral("Help.dat")), &topics));
}

// The manual delivered beside the program: code page 932 with CR LF, a
// topic for every window and every menu, no empty text.
void TestHelpFile::deliveredManual()
{
    const QString path = QStringLiteral(PINORA_FIXTURES "/../../Help.dat");
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    bool ok = false;
    const QString text = pinora::FromCp932(bytes, &ok);
    QVERIFY(ok);
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\r]\n|\r[^\n]"))));
    QVERIFY(bytes.endsWith("\r\n"));
    // Paths are written with "/": a Japanese font draws a backslash as ¥.
    QVERIFY(!text.contains(QLatin1Char('\\')));

    const QVector<HelpTopic> topics = pinora::HelpParse(bytes);
    QStringList titles;
    for (const HelpTopic &t : topics) {
        titles << t.title;
        QVERIFY2(!t.text.trimmed().isEmpty(), qPrintable(t.title));
        QVERIFY2(!t.title.contains(QLatin1Char('\n')), qPrintable(t.title));
    }
    // Every field is quoted and paired: as many quotation marks as 4 per topic.
    QCOMPARE(int(text.count(QLatin1Char('"'))), 4 * int(topics.size()));
    const QStringList wanted = {
        QStringLiteral("はじめに"),
        QStringLiteral("メイン画面"),
        QStringLiteral("数字入力"),
        QStringLiteral("作成年月指定"),
        QStringLiteral("初回起動"),
        QStringLiteral("予定表"),
        QStringLiteral("集計"),
        QStringLiteral("今月分一覧"),
        QStringLiteral("グラフ"),
        QStringLiteral("分類項目設定"),
        QStringLiteral("ヘルプ"),
        QStringLiteral("バージョン情報"),
        QStringLiteral("ファイルメニュー"),
        QStringLiteral("表示メニュー"),
        QStringLiteral("編集メニュー"),
        QStringLiteral("ヘルプメニュー"),
        QStringLiteral("データファイル"),
        QStringLiteral("項目の変更"),
        QStringLiteral("日付の変更"),
        QStringLiteral("元に戻す"),
        QStringLiteral("予定表の写し"),
    };
    for (const QString &w : wanted) {
        bool found = false;
        for (const QString &t : titles)
            found = found || t.contains(w);
        QVERIFY2(found, qPrintable(w));
    }
    // The titles fit the topic list, the lines the text box, without
    // scrolling sideways (a full-width character takes two cells).
    for (const QString &t : titles)
        QVERIFY2(pinora::ToCp932(t).size() <= 16, qPrintable(t));
    for (const HelpTopic &t : topics)
        for (const QString &line : t.text.split(QLatin1Char('\n')))
            QVERIFY2(pinora::ToCp932(line).size() <= 80, qPrintable(line));
}

// Help.dat is what doc/make_help.py makes of doc/Help.txt: an edit of one
// without the other would ship a manual its source does not hold.
void TestHelpFile::manualBuiltFromSource()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    const QString root = QStringLiteral(PINORA_FIXTURES "/../..");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("doc")));
    QVERIFY(QFile::copy(root + QStringLiteral("/doc/Help.txt"), dir.filePath(QStringLiteral("doc/Help.txt"))));
    QProcess make;
    make.setWorkingDirectory(dir.path());
    make.start(python, {root + QStringLiteral("/doc/make_help.py")});
    QVERIFY(make.waitForFinished(60000));
    QVERIFY2(make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0,
             make.readAllStandardError().constData());
    QFile built(dir.filePath(QStringLiteral("Help.dat")));
    QFile shipped(root + QStringLiteral("/Help.dat"));
    QVERIFY(built.open(QIODevice::ReadOnly));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray b = built.readAll();
    const QByteArray s = shipped.readAll();
    if (b != s) {
        int at = 0;
        while (at < b.size() && at < s.size() && b.at(at) == s.at(at))
            ++at;
        const int line = int(s.left(at).count('\n')) + 1;
        QFAIL(qPrintable(
            QStringLiteral("Help.dat differs from doc/Help.txt from line %1: run python3 doc/make_help.py").arg(line)));
    }
}

QTEST_APPLESS_MAIN(TestHelpFile)
#include "test_helpfile.moc"
