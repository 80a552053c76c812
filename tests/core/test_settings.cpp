// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/operationini.h"
#include "core/monthfile.h"
#include "core/settings.h"
#include "tests/support/scripted.h"

#include <QtTest/QtTest>
#include <unistd.h>

using namespace pinora;

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void exampleFileByteForByte();
    void defaultsAndFirstRun();
    void dataFolderMadeAfterTheDialog_data();
    void dataFolderMadeAfterTheDialog();
    void profileSemantics();
    void valueCutAt254Bytes();
    void windowsWrittenFile();
    void profileInMemoryAsOnDisk();
    void unusableValues_data();
    void unusableValues();
    void shrinkKeepsOldKeys();
    void unwritableSettingsFileIsReported();
    void cancelRestore_data();
    void cancelRestore();
    void quietWithoutPrompter();
};

void TestSettings::exampleFileByteForByte()
{
    // The book brings one class in each list, which is where both Num=1 lines come from, and its
    // start day 25 becomes mStart.
    TestBook b(25);
    QVERIFY(SettingsSave(b.L));
    // The section names are easy to mix up: iClas holds the expense classes and eClas the income
    // classes. Lines end in CR LF and the names are stored as Shift_JIS bytes, so the comparison
    // is made on bytes and not on text.
    const QByteArray expected = QByteArray("[Opt]\r\nRRead=False\r\nmStart=25\r\n[iClas]\r\nNum=1\r\n1=") + sjis("食費")
                                + "\r\n[eClas]\r\nNum=1\r\n1=" + sjis("給与") + "\r\n";
    QCOMPARE(b.readFile("Pinora.ini"), expected);
    // Saving over the file just written must replace each value where it stands. A save that
    // appended keys or sections would still load, but the bytes would differ here.
    QVERIFY(SettingsSave(b.L));
    QCOMPARE(b.readFile("Pinora.ini"), expected);
}

void TestSettings::defaultsAndFirstRun()
{
    // 999 is the value of a start day not chosen yet, and false leaves the book without its data
    // folder, as on a first run.
    TestBook b(999, false);
    // Turned on beforehand, so that finding it off below shows the load sets the option even when
    // there is no file to read it from.
    b.L.RemarksAutoRead = true;
    b.prompt.startDays = {25};
    SettingsLoad(b.L);
    QCOMPARE(b.prompt.startDialogs, 1);
    QVERIFY(!b.L.RemarksAutoRead);
    QCOMPARE(b.L.ExpenseClasses.size(), 1);
    QCOMPARE(b.L.ExpenseClasses.at(0).Name, QStringLiteral("食費"));
    QCOMPARE(b.L.IncomeClasses.at(0).Name, QStringLiteral("給与"));
    // The day picked in the dialog has to reach the ledger, the file and, through the finished
    // load, the making of the data folder. With the day stored and the folder there, the second
    // load has no reason to ask.
    QCOMPARE(b.L.MonthStartDay, 25);
    QVERIFY(b.readFile("Pinora.ini").contains("mStart=25"));
    QVERIFY(QFileInfo(b.L.DataDir()).isDir());
    // The next start asks nothing.
    SettingsLoad(b.L);
    QCOMPARE(b.prompt.startDialogs, 1);
}

void TestSettings::profileSemantics()
{
    TestBook b;
    const QString p = b.L.IniPath();
    // One key written as the profile function writes it: read, edited, saved.
    auto write = [&p](const QString &section, const QString &key, const QString &value) {
        IniFile ini(p);
        ini.SetValue(section, key, value);
        return ini.Save();
    };
    QCOMPARE(IniRead(p, "Opt", "RRead", "dflt"), QStringLiteral("dflt")); // no file
    QVERIFY(write("Opt", "RRead", "True"));
    QVERIFY(write("iClas", "Num", "2"));
    QVERIFY(write("OPT", "mStart", "25"));   // existing section, other case
    QVERIFY(write("opt", "rread", "False")); // existing key, other case
    QCOMPARE(b.readFile("Pinora.ini"), QByteArray("[Opt]\r\nRRead=False\r\nmStart=25\r\n[iClas]\r\nNum=2\r\n"));
    QCOMPARE(IniRead(p, "oPt", "MSTART", ""), QStringLiteral("25"));
    QCOMPARE(IniRead(p, "iClas", "1", "食費"), QStringLiteral("食費")); // missing key
    QCOMPARE(IniRead(p, "none", "Num", "x"), QStringLiteral("x"));      // missing section
    QVERIFY(write("iClas", "1", "娯楽費"));
    QCOMPARE(IniRead(p, "iClas", "1", ""), QStringLiteral("娯楽費"));
    QVERIFY(b.readFile("Pinora.ini").endsWith("1=" + sjis("娯楽費") + "\r\n"));
}

void TestSettings::valueCutAt254Bytes()
{
    TestBook b;
    const QString p = b.L.IniPath();
    // The last line holds a zero byte: the literal is taken with its length.
    const char withNul[] = "\r\nc=ab\0cd\r\n";
    const QByteArray file = "[s]\r\na=" + QByteArray(300, 'x') + "\r\nb=" + QByteArray(253, 'y') + sjis("漢字")
                            + QByteArray(withNul, sizeof withNul - 1);
    QVERIFY(file.endsWith(QByteArray("c=ab\0cd\r\n", 9)));
    b.writeFile("Pinora.ini", file);
    QCOMPARE(IniRead(p, "s", "a", "").size(), 254);
    // A double-byte character cut in half is dropped.
    QCOMPARE(IniRead(p, "s", "b", ""), QString(253, 'y'));
    QCOMPARE(IniRead(p, "s", "c", ""), QStringLiteral("ab"));
}

void TestSettings::windowsWrittenFile()
{
    TestBook b;
    // A file may hold comments, blank lines, spaces inside the brackets and around the equals
    // sign, and quotes around a value. The reader has to see through these: the second expense
    // class comes out without its quotes.
    b.writeFile("Pinora.ini", "; comment\r\n\r\n[Opt]\r\nRRead = True \r\n\r\n[ iClas ]\r\nNum = 2\r\n1 = "
                                  + sjis("食費") + "\r\n2=\"" + sjis("交通費") + "\"\r\n\r\n[eClas]\r\nNum=1\r\n");
    SettingsLoad(b.L);
    QVERIFY(b.L.RemarksAutoRead);
    QCOMPARE(b.L.ExpenseClasses.size(), 2);
    QCOMPARE(b.L.ExpenseClasses.at(1).Name, QStringLiteral("交通費"));
    // The eClas section promises one class but has no key 1, so the default name fills the gap.
    QCOMPARE(b.L.IncomeClasses.at(0).Name, QStringLiteral("給与"));
    QCOMPARE(b.prompt.startDialogs, 1); // no mStart yet
    // A new key goes to the end of its section, before the blank line.
    IniFile ini(b.L.IniPath());
    ini.SetValue("Opt", "New", "1");
    // Two keys were added after RRead: mStart by the load, once the dialog had given day 1, and
    // New by SetValue. The comment, the blank lines and the odd heading [ iClas ] stay as they
    // were, while the rewritten RRead line loses its spaces.
    QVERIFY(ini.Bytes().startsWith("; comment\r\n\r\n[Opt]\r\nRRead=True\r\nmStart=1\r\nNew=1\r\n\r\n[ iClas ]"));
}

void TestSettings::profileInMemoryAsOnDisk()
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

void TestSettings::unusableValues_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("rread");
    QTest::addColumn<int>("expenseCount");
    // A 999 in this column means the file gives no usable start day, so the test expects the
    // dialog and its answer instead.
    QTest::addColumn<int>("start");
    // An empty or unreadable Num counts as a missing one and gives the single default class, not
    // an empty list.
    QTest::newRow("empty values") << QByteArray("[Opt]\r\nRRead=\r\nmStart=\r\n[iClas]\r\nNum=\r\n") << false << 1
                                  << 999;
    QTest::newRow("non-numeric") << QByteArray("[Opt]\r\nRRead=yes\r\nmStart=abc\r\n[iClas]\r\nNum=x\r\n") << false << 1
                                 << 999;
    QTest::newRow("negative") << QByteArray("[Opt]\r\nmStart=-5\r\n[iClas]\r\nNum=-3\r\n") << false << 1 << 999;
    // The count is a valid 32-bit number but no believable list length. It is turned down as a
    // whole, which leaves the default class.
    QTest::newRow("absurdly large") << QByteArray("[Opt]\r\nmStart=2147483647\r\n[iClas]\r\nNum=2147483647\r\n")
                                    << false << 1 << 999;
    // One past the highest day of a month; the next row shows that 31 is still taken.
    QTest::newRow("start 32") << QByteArray("[Opt]\r\nmStart=32\r\n") << false << 1 << 999;
    // A number other than zero, here -1, turns the option on. Num=0 is a real count, so the list
    // ends up empty, unlike in the rows where Num cannot be used.
    QTest::newRow("numeric RRead, zero classes")
        << QByteArray("[Opt]\r\nRRead=-1\r\nmStart=31\r\n[iClas]\r\nNum=0\r\n") << true << 0 << 31;
    QTest::newRow("true in lower case") << QByteArray("[Opt]\r\nRRead=true\r\nmStart=1\r\n") << true << 1 << 1;
}

void TestSettings::unusableValues()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, rread);
    QFETCH(int, expenseCount);
    QFETCH(int, start);
    TestBook b(999);
    b.writeFile("Pinora.ini", file);
    // No row has 7 as its start day, so a 7 in the ledger can have come from the dialog alone.
    b.prompt.startDays = {7};
    QElapsedTimer t;
    t.start();
    SettingsLoad(b.L);
    // Guards against a load that walks through as many keys as Num claims: with 2147483647 it
    // would run far beyond two seconds.
    QVERIFY(t.elapsed() < 2000);
    QCOMPARE(b.L.RemarksAutoRead, rread);
    QCOMPARE(b.L.ExpenseClasses.size(), expenseCount);
    // For mStart=32 the table says 999, so day 7 and one dialog are expected. For mStart=31 the
    // file's own day stands and no dialog may open.
    QCOMPARE(b.L.MonthStartDay, start == 999 ? 7 : start);
    QCOMPARE(b.prompt.startDialogs, start == 999 ? 1 : 0);
}

void TestSettings::shrinkKeepsOldKeys()
{
    TestBook b(1);
    b.L.ExpenseClasses = {{"Ａ", {}}, {"Ｂ", {}}, {"Ｃ", {}}};
    QVERIFY(SettingsSave(b.L));
    b.L.ExpenseClasses.removeLast();
    b.L.RemarksAutoRead = true;
    QVERIFY(SettingsSave(b.L));
    const QByteArray f = b.readFile("Pinora.ini");
    QVERIFY(f.contains("Num=2\r\n"));
    // Saving a shorter list lowers Num but leaves the surplus key behind. Num alone decides how
    // many classes are read, so key 3 does no harm while Num is 2.
    QVERIFY(f.contains("3=" + sjis("Ｃ")));
    QVERIFY(f.contains("RRead=True\r\n"));
    b.L.ExpenseClasses.clear();
    // A class with a remark is planted so that the load has something to replace. Two classes with
    // empty remark lists must come back, not three and not a mixture with the planted one.
    b.L.ExpenseClasses.append(ClassItem{"x", {"remark"}});
    SettingsLoad(b.L);
    QCOMPARE(b.L.ExpenseClasses.size(), 2);
    QVERIFY(b.L.ExpenseClasses.at(0).RemarkList.isEmpty());
    QVERIFY(b.L.RemarksAutoRead);
}

void TestSettings::unwritableSettingsFileIsReported()
{
    // Root may write whatever the permission bits say, so the save would succeed and the test
    // would prove nothing.
    if (geteuid() == 0)
        QSKIP("permissions do not bind root");
    TestBook b(1);
    QVERIFY(SettingsSave(b.L));
    const QByteArray before = b.readFile("Pinora.ini");
    // Write permission is taken from the folder, while the file's own permissions stay untouched.
    // The save is still expected to fail, so it depends on being able to write in the folder.
    QFile::setPermissions(b.dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    b.L.RemarksAutoRead = true;
    const bool ok = SettingsSave(b.L);
    const QString problem = ProgramFolderProblem(b.L);
    // Both results are kept in variables and checked after the permissions are back. A failing
    // QVERIFY leaves the function at once and would otherwise leave the folder read-only.
    QFile::setPermissions(b.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!ok);
    // Two calls met the problem but one box was shown: SettingsSave tells the user itself, while
    // ProgramFolderProblem hands its text back to the caller.
    QCOMPARE(b.prompt.shown.size(), 1);
    QVERIFY(b.prompt.shown.at(0).text.startsWith(QStringLiteral("設定ファイルを保存できませんでした。")));
    QVERIFY(problem.startsWith(QStringLiteral("ピノラのフォルダに書きこめません。")));
    // A failed save must leave the earlier settings whole, not a cut or empty file.
    QCOMPARE(b.readFile("Pinora.ini"), before);
}

namespace {
// The first-run dialog, noting whether the data folder was already there
// while it was open.
struct WatchingPrompter : ScriptedPrompter {
    QString dataDir;
    QList<bool> folderDuringDialog;
    int ChooseStartDay() override
    {
        // The folder is looked at before the base class hands out its queued day. The base class
        // still does the counting, so startDialogs stays valid for this prompter too.
        folderDuringDialog.append(QFileInfo(dataDir).isDir());
        return ScriptedPrompter::ChooseStartDay();
    }
};
} // namespace

void TestSettings::dataFolderMadeAfterTheDialog_data()
{
    QTest::addColumn<QByteArray>("ini"); // empty: no settings file
    QTest::newRow("first start") << QByteArray();
    // A start day is stored but the folder is gone, and this counts as a first start: the dialog
    // opens and its 25 replaces the stored 10.
    QTest::newRow("data folder removed") << QByteArray("[Opt]\r\nmStart=10\r\n");
}

void TestSettings::dataFolderMadeAfterTheDialog()
{
    QFETCH(QByteArray, ini);
    TestBook b(999, false);
    WatchingPrompter p;
    p.dataDir = b.L.DataDir();
    p.startDays = {25};
    // From here the ledger asks through p, so the questions are recorded there and not in
    // b.prompt. It has to be in place before the load.
    b.L.prompt = &p;
    if (!ini.isEmpty())
        b.writeFile("Pinora.ini", ini);
    // With start day 25, 10 February belongs to the period that began on 25 January. That is why
    // the message below names month 01.
    b.L.CurrentDate = QDate(2024, 2, 10);
    SettingsLoad(b.L);
    MonthFileLoad(b.L);
    // A program ended while the dialog is open has no folder yet and asks again.
    QCOMPARE(p.folderDuringDialog, QList<bool>{false});
    QVERIFY(QFileInfo(b.L.DataDir()).isDir());
    QCOMPARE(b.L.MonthStartDay, 25);
    QVERIFY(b.readFile("Pinora.ini").contains("mStart=25"));
    QCOMPARE(p.texts(), QStringList{"2024年01月分のファイルが見つかりませんでした。新規作成します。"});
    // Once the folder is there, nothing is asked.
    QVERIFY(DataFolderEnsure(b.L));
    SettingsLoad(b.L);
    MonthFileLoad(b.L);
    // Still one dialog in total, after a further check of the folder, a second load of the
    // settings and a second load of the month.
    QCOMPARE(p.startDialogs, 1);
}

// Makes a main function without an application object. The slots defined below this line run as
// well, since the class declares them.
QTEST_APPLESS_MAIN(TestSettings)
// The class and remark editors' Cancel.  The ledger has been edited: other
// lists, the option turned on and another start day; what comes back is the
// file's lists (remark lists empty) or, without a file holding a start day,
// the lists at the editor's opening.  The option and start day stay edited.
void TestSettings::cancelRestore_data()
{
    QTest::addColumn<QByteArray>("file");     // empty: no settings file
    QTest::addColumn<QString>("expense");     // the first expense class after Cancel
    QTest::addColumn<QStringList>("remarks"); // its remark list
    QTest::addColumn<QString>("income");      // the income class after Cancel
    const QByteArray lists
        = "[iClas]\r\nNum=1\r\n1=" + sjis("娯楽費") + "\r\n[eClas]\r\nNum=1\r\n1=" + sjis("賞与") + "\r\n";
    QTest::newRow("from the file") << "[Opt]\r\nmStart=10\r\n" + lists << "娯楽費" << QStringList() << "賞与";
    QTest::newRow("no file") << QByteArray() << "食費" << QStringList{"昼食"} << "給与";
    // The file has usable lists, yet with 999 as its start day it counts as no settings file, so
    // the lists kept at the opening come back with their remarks.
    QTest::newRow("start day unset") << "[Opt]\r\nmStart=999\r\n" + lists << "食費" << QStringList{"昼食"} << "給与";
    QTest::newRow("start day damaged") << "[Opt]\r\nmStart=x\r\n" + lists << "食費" << QStringList{"昼食"} << "給与";
}

void TestSettings::cancelRestore()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expense);
    QFETCH(QStringList, remarks);
    QFETCH(QString, income);
    TestBook b(10);
    if (!file.isEmpty())
        b.writeFile("Pinora.ini", file);
    b.L.ExpenseClasses = {{QStringLiteral("食費"), {QStringLiteral("昼食")}}};
    // Copies taken before the edits, as an editor would hold them; the changes below must not
    // reach them.
    const QVector<ClassItem> expenseAtOpen = b.L.ExpenseClasses, incomeAtOpen = b.L.IncomeClasses;
    b.L.ExpenseClasses = {{QStringLiteral("新しい分類"), {}}, {QStringLiteral("食費"), {}}};
    b.L.IncomeClasses.clear();
    b.L.RemarksAutoRead = true;
    // Neither the book's start day nor the one in the first row's file is 20, so a restore that
    // also reloaded the start day would be noticed.
    b.L.MonthStartDay = 20;
    const QByteArray before = b.readFile("Pinora.ini");

    ClassListsRestore(b.L, expenseAtOpen, incomeAtOpen);
    QCOMPARE(b.L.ExpenseClasses.size(), 1);
    QCOMPARE(b.L.ExpenseClasses.at(0).Name, expense);
    QCOMPARE(b.L.ExpenseClasses.at(0).RemarkList, remarks);
    QCOMPARE(b.L.IncomeClasses.size(), 1);
    QCOMPARE(b.L.IncomeClasses.at(0).Name, income);
    QVERIFY(b.L.RemarksAutoRead);
    QCOMPARE(b.L.MonthStartDay, 20);
    // Nothing is asked and nothing written.
    QVERIFY(b.prompt.shown.isEmpty());
    QCOMPARE(b.prompt.startDialogs, 0);
    QCOMPARE(b.readFile("Pinora.ini"), before);
}

// A ledger given no prompter runs the asking paths as if every box were
// closed: the first-run dialog gives day 1, nothing fails for want of a box.
void TestSettings::quietWithoutPrompter()
{
    QTemporaryDir dir;
    Ledger L;
    L.ProgramDir = dir.path();
    QVERIFY(L.prompt);
    QVERIFY(!L.prompt->OpenAddress(QStringLiteral("https://example.invalid/")));
    // A closed box answers Cancel where there is such a button and No where there is not. The next
    // line shows that a default of Yes does not change this.
    QCOMPARE(L.prompt->Ask(QStringLiteral("?"), Buttons::YesNoCancel, Icon::None), Answer::Cancel);
    QCOMPARE(L.prompt->AskDefault(QStringLiteral("?"), Buttons::YesNo, Icon::None, Answer::Yes), Answer::No);
    // The folder is missing and no start day is set, so this call goes through the first-run path:
    // it takes day 1, stores it in the settings file and makes the folder.
    QVERIFY(DataFolderEnsure(L));
    QCOMPARE(L.MonthStartDay, 1);
    QCOMPARE(IniRead(L.IniPath(), QStringLiteral("Opt"), QStringLiteral("mStart"), QString()), QStringLiteral("1"));
    // A file in the data folder's place: told to nobody, and false.
    QVERIFY(QDir(L.DataDir()).removeRecursively());
    // The folder had to be removed first, since a file cannot take the name of a folder that is
    // still there.
    QFile blocker(L.DataDir());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!DataFolderEnsure(L));
}

#include "test_settings.moc"
