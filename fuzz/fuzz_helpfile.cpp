// The help file reader over any bytes: no crash, no hang, and the topics it
// gives hold no NUL and no carriage return (line ends become "\n").
#include "fuzz/fuzzcheck.h"
#include "core/files/helpfile.h"

using namespace pinora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QVector<HelpTopic> topics = HelpParse(FuzzBytes(data, size));
    // At least one byte per field: a title, then its text.
    FUZZ_CHECK(static_cast<size_t>(topics.size()) <= size);
    for (const HelpTopic &t : topics) {
        for (const QString *s : {&t.title, &t.text}) {
            FUZZ_CHECK(!s->contains(QChar(0)));
            FUZZ_CHECK(!s->contains(QLatin1Char('\r')));
        }
    }
    return 0;
}
