// SPDX-License-Identifier: GPL-3.0-or-later
// The amount box's change rule over any text (the bytes read as UTF-8 and,
// separately, as UTF-16 so that every character can occur): the result is
// always a decimal integer text without leading zeros or "-0", short enough
// for the box, and applying the rule again leaves it unchanged.
#include "core/entryinput.h"
#include "fuzz/fuzzcheck.h"

#include <QRegularExpression>

#include <cstring>

using namespace pinora;

namespace {
void check(const QString &text)
{
    static const QRegularExpression integer(QStringLiteral("^(0|-?[1-9][0-9]*)$"));
    const QString out = AmountChangeRule(text);
    FUZZ_CHECK(integer.match(out).hasMatch());
    FUZZ_CHECK(out.size() <= 17);
    FUZZ_CHECK(AmountChangeRule(out) == out);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    check(QString::fromUtf8(bytes));
    QString wide(bytes.size() / 2, Qt::Uninitialized);
    std::memcpy(wide.data(), bytes.constData(), static_cast<size_t>(wide.size()) * 2);
    check(wide);
    return 0;
}
