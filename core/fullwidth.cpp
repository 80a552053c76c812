// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fullwidth.h"

#include <memory>

#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace pinora {

namespace {

inline bool isHalfwidthKana(QChar c)
{
    return c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F;
}

// ICU's Halfwidth-Fullwidth does the whole job except for a lone voiced
// mark, which it turns into the combining mark U+3099 / U+309A; those have
// no code page 932 form, so they become the spacing marks.
const icu::Transliterator *widener()
{
    static const std::unique_ptr<icu::Transliterator> t = [] {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parse;
        std::unique_ptr<icu::Transliterator> p(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Halfwidth-Fullwidth"), UTRANS_FORWARD, parse, status));
        if (U_FAILURE(status))
            p.reset();
        return p;
    }();
    return t.get();
}

QString widenAscii(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c == QLatin1Char(' '))
            c = QChar(0x3000);
        else if (c.unicode() >= 0x21 && c.unicode() <= 0x7E)
            c = QChar(c.unicode() - 0x21 + 0xFF01);
    }
    return out;
}

QString widenRun(const QString &run, bool kana)
{
    const icu::Transliterator *t = widener();
    if (!t)
        return kana ? run : widenAscii(run);
    icu::UnicodeString u(reinterpret_cast<const UChar *>(run.utf16()), run.size());
    t->transliterate(u);
    QString out(reinterpret_cast<const QChar *>(u.getBuffer()), u.length());
    if (kana) {
        out.replace(QChar(0x3099), QChar(0x309B));
        out.replace(QChar(0x309A), QChar(0x309C));
    }
    return out;
}

} // namespace

QString ToFullWidth(const QString &text)
{
    // Runs of half-width katakana are widened apart from the rest, so that a
    // combining mark the user typed elsewhere stays untouched.
    QString out;
    out.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        const bool kana = isHalfwidthKana(text.at(i));
        int j = i + 1;
        while (j < text.size() && isHalfwidthKana(text.at(j)) == kana)
            ++j;
        out += widenRun(text.mid(i, j - i), kana);
        i = j;
    }
    return out;
}

} // namespace pinora
