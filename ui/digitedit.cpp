// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/digitedit.h"

#include "core/entryinput.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QValidator>

namespace {

bool isDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19);
}

int digitCount(const QString &text)
{
    int n = 0;
    for (const QChar c : text)
        n += isDigit(c) ? 1 : 0;
    return n;
}

// The full-width forms of what a number is written with, as half-width
// ones: digits, the thousands separator, signs, the decimal point, spaces.
QString halfWidthNumber(const QString &text)
{
    QString out = DigitEdit::HalfWidthDigits(text);
    for (QChar &c : out) {
        switch (c.unicode()) {
        case 0xFF0C: c = QLatin1Char(','); break; // ，
        case 0xFF0D:                              // －
        case 0x2212: c = QLatin1Char('-'); break; // −
        case 0xFF0B: c = QLatin1Char('+'); break; // ＋
        case 0xFF0E: c = QLatin1Char('.'); break; // ．
        case 0x3000: c = QLatin1Char(' '); break; // the full-width space
        default: break;
        }
    }
    return out;
}

// Turns full-width digits into half-width ones on every way text comes in
// (typing, an input method's commit, pasting, the program), and refuses
// what the pattern does not allow when there is one.  What comes in other
// than by typing (a paste, a drop) is taken whole: with the pattern its
// thousands separators and the spaces around it are dropped; a number of
// more digits than the box takes is refused.  The line edit takes back a
// refused paste whole.
class DigitValidator : public QValidator {
public:
    DigitValidator(DigitEdit *box, const QString &pattern) : QValidator(box), m_box(box)
    {
        if (!pattern.isEmpty())
            m_pattern = QRegularExpression(QStringLiteral("\\A(?:%1)\\z").arg(pattern));
    }
    State validate(QString &input, int &pos) const override
    {
        m_tooLong = false;
        input = halfWidthNumber(input);
        if (m_pattern.pattern().isEmpty())
            return amount(input);
        // Separators and spaces go; the cursor keeps its place among the rest.
        QString kept;
        int keptPos = 0;
        const QString trimmed = input.trimmed();
        const int lead = int(input.indexOf(trimmed.isEmpty() ? input : trimmed));
        for (int i = 0; i < input.size(); ++i) {
            const bool drop = input.at(i) == QLatin1Char(',') || i < lead || i >= lead + int(trimmed.size());
            if (!drop)
                kept += input.at(i);
            if (!drop && i < pos)
                ++keptPos;
        }
        if (!m_pattern.match(kept).hasMatch())
            return Invalid;
        if (digitCount(kept) > m_box->typedLimit()) {
            m_tooLong = true;
            return Invalid;
        }
        input = kept;
        pos = keptPos;
        return Acceptable;
    }
    // The last text refused had too many digits.
    bool refusedAsTooLong() const { return m_tooLong; }

private:
    // The amount box's change rule takes any text; only a number that does
    // not fit is refused.
    State amount(const QString &input) const
    {
        static const QRegularExpression number(QStringLiteral("^\\s*[+-]?([0-9][0-9,]*)?(\\.[0-9]*)?\\s*$"));
        const QRegularExpressionMatch m = number.match(input);
        if (!m.hasMatch())
            return Acceptable;
        QString whole = m.captured(1);
        whole.remove(QLatin1Char(','));
        while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
            whole.remove(0, 1);
        // Rounding may carry into one more digit (999999999.5).
        const int digits = whole.size() > 15 ? int(whole.size()) : digitCount(pinora::AmountChangeRule(input));
        if (digits > m_box->typedLimit()) {
            m_tooLong = true;
            return Invalid;
        }
        return Acceptable;
    }

    DigitEdit *m_box;
    QRegularExpression m_pattern;
    mutable bool m_tooLong = false;
};

} // namespace

DigitEdit::DigitEdit(QWidget *parent, bool digitsOnlyPaste) : QLineEdit(parent)
{
    // Pasted text may keep a leading minus (an amount copied from an expense
    // row shows one).
    useValidator(digitsOnlyPaste ? QStringLiteral("-?[0-9]*") : QString());
    // An input method would show its preedit (５６) and commit full-width
    // text: the box asks for none, and for Latin digits where one is on.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferLatin);
    // The line edit's own length limit would cut a paste before its
    // separators are dropped (12,345,678 into 12,345,67): the digits are
    // counted here instead, on every way in.
    setMaxLength(32767);
    connect(this, &QLineEdit::inputRejected, this, [this] {
        const auto *v = static_cast<const DigitValidator *>(validator());
        if (m_programText || !v->refusedAsTooLong())
            return;
        // Told at once; the line edit takes the paste back when this returns.
        emit pasteRefused(
            QStringLiteral(
                "貼り付けようとした数は%1桁を超えるため、貼り付けませんでした。\r\nこの欄には%1桁までの数を入力できます。")
                .arg(m_limit));
    });
}

void DigitEdit::useValidator(const QString &pattern)
{
    QValidator *old = const_cast<QValidator *>(validator());
    setValidator(new DigitValidator(this, pattern));
    delete old;
}

void DigitEdit::setNoSign()
{
    useValidator(QStringLiteral("[0-9]*"));
}

QString DigitEdit::HalfWidthDigits(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            c = QChar(c.unicode() - 0xFF10 + '0');
    return out;
}

QVariant DigitEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnabled)
        return false;
    if (query == Qt::ImHints)
        return int(Qt::ImhDigitsOnly | Qt::ImhPreferLatin);
    return QLineEdit::inputMethodQuery(query);
}

void DigitEdit::setTypedLimit(int n)
{
    m_limit = n;
}

QString DigitEdit::withinLimit(const QString &text) const
{
    QString out;
    int digits = 0;
    for (const QChar c : text) {
        if (isDigit(c) && ++digits > m_limit)
            break;
        out += c;
    }
    return out;
}

void DigitEdit::setProgramText(const QString &text)
{
    m_programText = true;
    setText(text);
    m_programText = false;
}

void DigitEdit::keyPressEvent(QKeyEvent *e)
{
    const QString t = e->text();
    // Ctrl+V, Shift+Insert and the other commands of the box pass; their
    // text is no typing.
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)
                         || e->matches(QKeySequence::Paste);
    if (!t.isEmpty() && !command) {
        const QChar c = t.at(0);
        if (isDigit(c)) {
            // A longer text set by the program may be shortened, not lengthened.
            if (digitCount(text()) - digitCount(selectedText()) >= m_limit)
                return;
            stepOverSign();
        } else if (c.isPrint()) {
            return; // every other character is dropped
        }
    } else if (e->matches(QKeySequence::Paste)) {
        stepOverSign();
    }
    QLineEdit::keyPressEvent(e);
}

void DigitEdit::inputMethodEvent(QInputMethodEvent *e)
{
    // Nothing is composed here; of a commit only the digits count, as if
    // they had been typed one by one.
    QString digits;
    for (const QChar c : e->commitString())
        if (isDigit(c))
            digits += c;
    const int room = m_limit - (digitCount(text()) - digitCount(selectedText()));
    digits = HalfWidthDigits(digits.left(qMax(0, room)));
    if (!digits.isEmpty())
        stepOverSign();
    QInputMethodEvent commit;
    commit.setCommitString(digits);
    QLineEdit::inputMethodEvent(&commit);
    e->accept();
}

// Digits that would go in before the minus sign (the cursor at the box's
// left end after a click or Home) go in after it: in front of the sign
// they would make the text no number, and the change rule would make that
// 0, an amount nobody typed.
void DigitEdit::stepOverSign()
{
    if (!hasSelectedText() && cursorPosition() == 0 && text().startsWith(QLatin1Char('-')))
        setCursorPosition(1);
}

void DigitEdit::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    // After the mouse press that may have brought the focus has placed the cursor.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            selectAll();
    });
}
