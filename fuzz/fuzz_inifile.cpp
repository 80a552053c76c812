// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file reader and writer over any bytes, all in memory: the
// profile is made from the bytes and gives its bytes back by the very code
// that reads and edits Pinora.ini, so no input waits on a disk.
//
// Input: byte 0 picks the section and key to write, byte 1 the length n of
// the value (its low six bits) and what is checked (bits 6 and 7), the last
// n bytes are the value (code page 932) and the bytes in between are the
// file.
//
// The editor (bit 6 clear):
// - values read are cut at 254 bytes or are the default, and the numbered
//   keys of the section byte 0 picks, read together, are the ones read one
//   by one;
// - after SetValue the key reads back as the value written and no other key
//   changes; the keys 1 and 2 written together give the bytes that writing
//   them one by one gives;
// - the bytes the writer gives for the profile (edited, when the value could
//   be written) end every line with CR LF and read back to the same lines (a
//   second pass changes nothing) and the same values (a file whose lines all
//   end with CR LF already is given back as it is, and is not read a second
//   time).
// The settings (bit 6 set), read from the file as SettingsLoad takes them
// (with 7 as the first-run answer), from a profile just read (bit 7 clear) or
// from one whose values were all read twice first (bit 7 set, checking that
// they read the same both times and as the editor's first check says):
// - at most 999 classes per kind and a start day 1..31;
// - writing them into the file as SettingsSave does gives bytes whose lines
//   all end with CR LF, and reading those bytes again gives the same
//   settings back.
// Each input takes one of these ways, so that it costs about half of what
// all of them would; from any input the fuzzer reaches the others by a bit.
#include "core/files/codepage.h"
#include "core/files/operationini.h"
#include "core/settings.h"
#include "fuzz/fuzzcheck.h"

#include <array>

using namespace pinora;

namespace {

constexpr int kSectionCount = 4, kKeyCount = 6, kProbeCount = kSectionCount * kKeyCount;

// The sections and keys looked at, made once; the sections also in capitals.
struct Names {
    QString sections[kSectionCount], upperSections[kSectionCount], keys[kKeyCount];
    Names()
    {
        const char *const s[] = {"Opt", "iClas", "eClas", "New"};
        const char *const k[] = {"RRead", "mStart", "Num", "1", "2", "X"};
        for (int i = 0; i < kSectionCount; ++i) {
            sections[i] = QString::fromLatin1(s[i]);
            upperSections[i] = sections[i].toUpper();
        }
        for (int i = 0; i < kKeyCount; ++i)
            keys[i] = QString::fromLatin1(k[i]);
    }
};

const Names &names()
{
    static const Names n;
    return n;
}

const QString &defaultValue()
{
    static const QString d = QStringLiteral("\x01"
                                            "default");
    return d;
}

// The value of every key of every section, section by section.
using Values = std::array<QString, kProbeCount>;

// numbered: the section whose keys 1 and 2 are also read together.
Values values(const IniFile &ini, int numbered = -1)
{
    const Names &n = names();
    Values out;
    for (int s = 0; s < kSectionCount; ++s) {
        QString *v = out.data() + s * kKeyCount;
        for (int k = 0; k < kKeyCount; ++k)
            v[k] = ini.Value(n.sections[s], n.keys[k], defaultValue());
        if (s == numbered) {
            QString both[2] = {defaultValue(), defaultValue()};
            ini.EachNumberedValue(n.sections[s], 2, [&both](int k, const QString &value) { both[k - 1] = value; });
            FUZZ_CHECK(both[0] == v[3] && both[1] == v[4]);
        }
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
    const ClassItem *b = back.constData();
    for (const ClassItem &c : list)
        FUZZ_CHECK((b++)->Name == c.Name || !plainName(c.Name));
}

// SettingsLoad then SettingsSave over profile, which ends up holding what
// the save writes into the file.
void settingsRoundTrip(IniFile &profile)
{
    const Ledger L = settingsOf(profile);
    FUZZ_CHECK(L.ExpenseClasses.size() <= 999 && L.IncomeClasses.size() <= 999);
    FUZZ_CHECK(L.MonthStartDay >= 1 && L.MonthStartDay <= 31);
    SettingsToIni(L, profile);
    const QByteArray bytes = profile.Bytes();
    FUZZ_CHECK(crlfLines(bytes));
    const IniFile reread = IniFile::FromBytes(bytes);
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
    const int pick = data[0];
    const int n = qMin<int>(data[1] % 64, static_cast<int>(size) - 2);
    // The file's bytes as the fuzzer gives them: a read past them is caught.
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char *>(data) + 2, int(size) - 2 - n);
    IniFile ini = IniFile::FromBytes(file);
    // Only the file's own place is ever replaced.
    FUZZ_CHECK(!ini.Save());
    if ((data[1] & 0xc0) == 0x40) {
        // As SettingsSave does it: a profile just read.
        settingsRoundTrip(ini);
        return 0;
    }
    const Values before = values(ini, pick % kSectionCount);
    for (const QString &v : before)
        FUZZ_CHECK(v == defaultValue() || v.size() <= 254);
    if (data[1] & 0x40) {
        // Looked up again, the values are the same, and the settings
        // writer edits a profile that has been read all over.
        FUZZ_CHECK(values(ini) == before);
        settingsRoundTrip(ini);
        return 0;
    }

    // The edit: the value and where it goes.
    const QString value = FromCp932(QByteArrayView(data + size - n, n)).trimmed();
    const int edited = (pick % kSectionCount) * kKeyCount + (pick / kSectionCount) % kKeyCount;
    const Names &names = ::names();
    // Names are compared without regard to case.
    const QString &section = (pick & 0x80 ? names.upperSections : names.sections)[pick % kSectionCount];
    const QString &key = names.keys[(pick / kSectionCount) % kKeyCount];
    Values after = before;
    if (plainName(value) && ToCp932(value).size() <= 254) {
        IniFile together = ini, apart = ini;
        together.SetNumberedValues(section, {value, value});
        apart.SetValue(section, QStringLiteral("1"), value);
        apart.SetValue(section, QStringLiteral("2"), value);
        FUZZ_CHECK(together.Bytes() == apart.Bytes());
        ini.SetValue(section, key, value);
        FUZZ_CHECK(ini.Value(section, key, defaultValue()) == value);
        after = values(ini);
        for (int i = 0; i < kProbeCount; ++i)
            if (i != edited)
                FUZZ_CHECK(after[size_t(i)] == before[size_t(i)]);
    }

    // A second pass through the writer changes nothing: the bytes of the
    // profile (edited or not) read back to the same lines and values.  Bytes
    // that are the file's own need no second look.
    const QByteArray bytes = ini.Bytes();
    FUZZ_CHECK(crlfLines(bytes));
    if (bytes != file) {
        const IniFile again = IniFile::FromBytes(bytes);
        FUZZ_CHECK(again.Bytes() == bytes);
        FUZZ_CHECK(values(again) == after);
    }
    return 0;
}
