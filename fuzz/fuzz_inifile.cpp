// The settings file reader and writer over any bytes.
//
// Input: byte 0 picks the section and key to write, byte 1 the length n of
// the value, the last n bytes are the value (code page 932) and the bytes in
// between are the file.  Checked:
// - values read are cut at 254 bytes or are the default;
// - the file the writer gives reads back to the same lines (a second pass
//   changes nothing) and the same values;
// - after SetValue the key reads back as the value written and no other key
//   changes; Save writes exactly Bytes(), and reading that file gives the
//   same values as the edited profile;
// - SettingsLoad gives at most 999 classes per kind and a start day 1..31
//   (the first-run answer), and SettingsSave then SettingsLoad gives the same
//   settings back.
#include "core/files/codepage.h"
#include "fuzz/fuzzcheck.h"
#include "core/files/operationini.h"
#include "core/prompter.h"
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QVector>

#include <unistd.h>

using namespace pinora;

namespace {

const char *const kSections[] = {"Opt", "iClas", "eClas", "New"};
const char *const kKeys[] = {"RRead", "mStart", "Num", "1", "2", "X"};
const QString kDefault = QStringLiteral("\x01" "default");

struct Probe {
    QString section, key;
};

QVector<Probe> probes()
{
    QVector<Probe> out;
    for (const char *s : kSections)
        for (const char *k : kKeys)
            out.append({QString::fromLatin1(s), QString::fromLatin1(k)});
    return out;
}

QStringList values(const IniFile &ini)
{
    QStringList out;
    for (const Probe &p : probes())
        out.append(ini.Value(p.section, p.key, kDefault));
    return out;
}

QString workDir()
{
    static const QString dir = [] {
        const QString d = QDir::tempPath() + QStringLiteral("/pinora-fuzz-ini-") + QString::number(getpid());
        QDir().mkpath(d);
        return d;
    }();
    return dir;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(bytes) == bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

class Stub : public Prompter {
public:
    Answer Ask(const QString &, Buttons, Icon) override { return Answer::Ok; }
    int ChooseStartDay() override { return 7; }
};

bool plainName(const QString &s)
{
    return IsStorable(s) && s == s.trimmed();
}

void settingsRoundTrip(const QByteArray &file)
{
    const QString prog = workDir() + QStringLiteral("/prog");
    QDir(prog).removeRecursively();
    QDir().mkpath(prog);
    Stub stub;
    Ledger L;
    L.ProgramDir = prog;
    L.prompt = &stub;
    writeFile(L.IniPath(), file);
    SettingsLoad(L);
    FUZZ_CHECK(L.ExpenseClasses.size() <= 999 && L.IncomeClasses.size() <= 999);
    FUZZ_CHECK(L.MonthStartDay >= 1 && L.MonthStartDay <= 31);
    FUZZ_CHECK(SettingsSave(L));
    Ledger back;
    back.ProgramDir = prog;
    back.prompt = &stub;
    SettingsLoad(back);
    FUZZ_CHECK(back.RemarksAutoRead == L.RemarksAutoRead);
    FUZZ_CHECK(back.MonthStartDay == L.MonthStartDay);
    FUZZ_CHECK(back.ExpenseClasses.size() == L.ExpenseClasses.size());
    FUZZ_CHECK(back.IncomeClasses.size() == L.IncomeClasses.size());
    for (int i = 0; i < L.ExpenseClasses.size(); ++i)
        if (plainName(L.ExpenseClasses.at(i).Name))
            FUZZ_CHECK(back.ExpenseClasses.at(i).Name == L.ExpenseClasses.at(i).Name);
    for (int i = 0; i < L.IncomeClasses.size(); ++i)
        if (plainName(L.IncomeClasses.at(i).Name))
            FUZZ_CHECK(back.IncomeClasses.at(i).Name == L.IncomeClasses.at(i).Name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray all = FuzzBytes(data, size);
    const int pick = data[0];
    const int n = qMin<int>(data[1] % 64, static_cast<int>(size) - 2);
    const QByteArray file = all.mid(2, all.size() - 2 - n);
    QString value = FromCp932(all.right(n)).trimmed();
    QString section = QString::fromLatin1(kSections[pick % 4]);
    const QString key = QString::fromLatin1(kKeys[(pick / 4) % 6]);
    if (pick & 0x80)
        section = section.toUpper();   // names are compared without regard to case

    const QString path = workDir() + QStringLiteral("/Pinora.ini");
    writeFile(path, file);
    IniFile ini(path);
    const QStringList before = values(ini);
    for (const QString &v : before)
        FUZZ_CHECK(v == kDefault || v.size() <= 254);

    // A second pass through the writer changes nothing.
    const QByteArray bytes = ini.Bytes();
    writeFile(path, bytes);
    const IniFile again(path);
    FUZZ_CHECK(again.Bytes() == bytes);
    FUZZ_CHECK(values(again) == before);

    if (plainName(value) && ToCp932(value).size() <= 254) {
        ini.SetValue(section, key, value);
        FUZZ_CHECK(ini.Value(section, key, kDefault) == value);
        const QVector<Probe> ps = probes();
        const QStringList after = values(ini);
        for (int i = 0; i < ps.size(); ++i) {
            const bool same = ps.at(i).section.compare(section, Qt::CaseInsensitive) == 0
                && ps.at(i).key.compare(key, Qt::CaseInsensitive) == 0;
            if (!same)
                FUZZ_CHECK(after.at(i) == before.at(i));
        }
        FUZZ_CHECK(ini.Save());
        FUZZ_CHECK(readFile(path) == ini.Bytes());
        // What the edited profile answers is what a fresh read of it answers.
        FUZZ_CHECK(values(IniFile(path)) == after);
    }

    settingsRoundTrip(file);
    return 0;
}
