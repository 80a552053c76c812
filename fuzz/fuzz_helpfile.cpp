// SPDX-License-Identifier: GPL-3.0-or-later
// The help file reader over any bytes: no crash, no hang, and the topics it
// gives hold no NUL and no carriage return (line ends become "\n").  The
// bytes of one input in sixteen are also put in a file in memory (/dev/shm
// where there is one, else the temporary folder) and read by HelpFileRead,
// as the help window reads Help.dat: it gives the same topics; a missing
// file and a folder give none.  The file is removed again after each read.
#include "core/files/helpfile.h"
#include "fuzz/fuzzcheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using namespace pinora;

namespace {
const QString &helpPath()
{
    static const QString path = [] {
        const QString base
            = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        return base + QStringLiteral("/pinora-fuzz-help-") + QString::number(getpid()) + QStringLiteral(".dat");
    }();
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const QVector<HelpTopic> topics = HelpParse(bytes);
    // At least one byte per field: a title, then its text.
    FUZZ_CHECK(static_cast<size_t>(topics.size()) <= size);
    for (const HelpTopic &t : topics) {
        for (const QString *s : {&t.title, &t.text}) {
            FUZZ_CHECK(!s->contains(QChar(0)));
            FUZZ_CHECK(!s->contains(QLatin1Char('\r')));
        }
    }

    // Files cost far more than the parsing: one input in sixteen (by its
    // length) goes through one, enough for every path of the file reader.
    if (size % 16 != 0)
        return 0;
    QVector<HelpTopic> read{HelpTopic{QStringLiteral("x"), QString()}};
    FUZZ_CHECK(!HelpFileRead(helpPath() + QStringLiteral(".missing"), &read) && read.isEmpty());
    read = topics;
    FUZZ_CHECK(!HelpFileRead(QFileInfo(helpPath()).path(), &read) && read.isEmpty());
    {
        QFile f(helpPath());
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(f.write(bytes) == bytes.size());
    }
    FUZZ_CHECK(HelpFileRead(helpPath(), &read));
    // Nothing is left behind in memory once the fuzzer ends.
    FUZZ_CHECK(QFile::remove(helpPath()));
    FUZZ_CHECK(read.size() == topics.size());
    for (int i = 0; i < topics.size(); ++i)
        FUZZ_CHECK(read.at(i).title == topics.at(i).title && read.at(i).text == topics.at(i).text);
    return 0;
}
