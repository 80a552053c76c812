// The settings file reader and writer over any bytes, all in memory: the
// profile is made from the bytes and gives its bytes back by the very code
// that reads and edits Pinora.ini, so no input waits on a disk.
//
// Input: byte 0 picks the section and key to write, byte 1 the length n of
// the value, the last n bytes are the value (code page 932) and the bytes in
// between are the file.  Checked:
// - values read are cut at 254 bytes or are the default, and the numbered
//   keys read together are the ones read one by one;
// - the bytes the writer gives end every line with CR LF and read back to
//   the same lines (a second pass changes nothing) and the same values (a
//   file whose lines all end with CR LF already is given back as it is, and
//   is not read a second time);
// - after SetValue the key reads back as the value written and no other key
//   changes, and the bytes of the edited profile read back to the same
//   values;
// - the settings read from the file (as SettingsLoad takes them, with 7 as
//   the first-run answer) have at most 999 classes per kind and a start day
//   1..31, and writing them as SettingsSave does then reading them again
//   gives the same settings back.
#include "core/files/codepage.h"
#include "core/files/operationini.h"
#include "core/settings.h"
#include "fuzz/fuzzcheck.h"

#include <QVector>

using namespace pinora;

namespace {

const char *const kSections[] = {"Opt", "iClas", "eClas", "New"};
const char *const kKeys[] = {"RRead", "mStart", "Num", "1", "2", "X"};

struct Probe {
    QString section, key;
};

const QVector<Probe> &probes()
{
    static const QVector<Probe> out = [] {
        QVector<Probe> p;
        for (const char *s : kSections)
            for (const char *k : kKeys)
                p.append({QString::fromLatin1(s), QString::fromLatin1(k)});
        return p;
    }();
    return out;
}

const QString &defaultValue()
{
    static const QString d = QStringLiteral("\x01"
                                            "default");
    return d;
}

QStringList values(const IniFile &ini)
{
    QStringList out;
    out.reserve(probes().size());
    for (const Probe &p : probes())
        out.append(ini.Value(p.section, p.key, defaultValue()));
    // Keys 1 and 2 of each section, read together.
    for (int s = 0; s < 4; ++s) {
        const QStringList numbered = ini.NumberedValues(QString::fromLatin1(kSections[s]), 2, defaultValue());
        FUZZ_CHECK(numbered.size() == 2 && numbered.at(0) == out.at(s * 6 + 3) && numbered.at(1) == out.at(s * 6 + 4));
    }
    return out;
}

// Every line ends with CR LF, and nothing follows the last one.
bool crlfLines(const QByteArray &b)
{
    const qsizetype lf = b.count('\n');
    return (b.isEmpty() || b.endsWith("\r\n")) && b.count('\r') == lf && b.count("\r\n") == lf;
}

bool plainName(const QString &s)
{
    return IsStorable(s) && s == s.trimmed();
}

// SettingsLoad over a profile in memory; the first-run dialog answers 7.
Ledger settingsOf(const IniFile &ini)
{
    Ledger L;
    SettingsFromIni(L, ini);
    if (L.MonthStartDay == NoStartDay)
        L.MonthStartDay = 7;
    return L;
}

void sameClasses(const QVector<ClassItem> &back, const QVector<ClassItem> &list)
{
    FUZZ_CHECK(back.size() == list.size());
    for (int i = 0; i < list.size(); ++i)
        FUZZ_CHECK(back.at(i).Name == list.at(i).Name || !plainName(list.at(i).Name));
}

// profile: the file as read, not yet edited.
void settingsRoundTrip(const IniFile &profile)
{
    const Ledger L = settingsOf(profile);
    FUZZ_CHECK(L.ExpenseClasses.size() <= 999 && L.IncomeClasses.size() <= 999);
    FUZZ_CHECK(L.MonthStartDay >= 1 && L.MonthStartDay <= 31);
    // SettingsSave edits the profile as it is in the file.
    IniFile saved = profile;
    SettingsToIni(L, saved);
    const IniFile reread = IniFile::FromBytes(saved.Bytes());
    FUZZ_CHECK(reread.Whole());
    const Ledger back = settingsOf(reread);
    FUZZ_CHECK(back.RemarksAutoRead == L.RemarksAutoRead);
    FUZZ_CHECK(back.MonthStartDay == L.MonthStartDay);
    sameClasses(back.ExpenseClasses, L.ExpenseClasses);
    sameClasses(back.IncomeClasses, L.IncomeClasses);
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
        section = section.toUpper(); // names are compared without regard to case

    IniFile ini = IniFile::FromBytes(file);
    const QStringList before = values(ini);
    for (const QString &v : before)
        FUZZ_CHECK(v == defaultValue() || v.size() <= 254);

    // A second pass through the writer changes nothing.
    const QByteArray bytes = ini.Bytes();
    FUZZ_CHECK(crlfLines(bytes));
    if (bytes != file) {
        const IniFile again = IniFile::FromBytes(bytes);
        FUZZ_CHECK(again.Bytes() == bytes);
        FUZZ_CHECK(values(again) == before);
    }
    // Only the file's own place is ever replaced.
    FUZZ_CHECK(!ini.Save());

    // The settings, from the profile as read.
    settingsRoundTrip(ini);

    if (plainName(value) && ToCp932(value).size() <= 254) {
        ini.SetValue(section, key, value);
        FUZZ_CHECK(ini.Value(section, key, defaultValue()) == value);
        const QVector<Probe> &ps = probes();
        const QStringList after = values(ini);
        for (int i = 0; i < ps.size(); ++i) {
            const bool same = ps.at(i).section.compare(section, Qt::CaseInsensitive) == 0
                              && ps.at(i).key.compare(key, Qt::CaseInsensitive) == 0;
            if (!same)
                FUZZ_CHECK(after.at(i) == before.at(i));
        }
        // What the edited profile answers is what a fresh read of its bytes answers.
        FUZZ_CHECK(values(IniFile::FromBytes(ini.Bytes())) == after);
    }
    return 0;
}
