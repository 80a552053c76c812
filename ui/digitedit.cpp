#include "ui/digitedit.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QValidator>

namespace {

bool isDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19);
}

// Turns full-width digits into half-width ones on every way text comes in
// (typing, an input method's commit, pasting, the program), and refuses
// what the pattern does not allow when there is one.
class DigitValidator : public QValidator {
public:
    DigitValidator(QObject *parent, const QString &pattern) : QValidator(parent)
    {
        if (!pattern.isEmpty())
            m_pattern = QRegularExpression(QStringLiteral("\\A(?:%1)\\z").arg(pattern));
    }
    State validate(QString &input, int &) const override
    {
        input = DigitEdit::HalfWidthDigits(input);
        if (m_pattern.pattern().isEmpty())
            return Acceptable;
        return m_pattern.match(input).hasMatch() ? Acceptable : Invalid;
    }

private:
    QRegularExpression m_pattern;
};

} // namespace

DigitEdit::DigitEdit(QWidget *parent, bool digitsOnlyPaste) : QLineEdit(parent)
{
    // Pasted text may keep a leading minus (an amount copied from an expense
    // row shows one).
    setValidator(new DigitValidator(this, digitsOnlyPaste ? QStringLiteral("-?[0-9]*") : QString()));
    // An input method would show its preedit (５６) and commit full-width
    // text: the box asks for none, and for Latin digits where one is on.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferLatin);
}

void DigitEdit::setNoSign()
{
    setValidator(new DigitValidator(this, QStringLiteral("[0-9]*")));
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
    // Setting the length sets the text again, which empties the box's own
    // undo history: only when it changes.
    const int length = qMax(n, int(text().size()));
    if (maxLength() != length)
        setMaxLength(length);
}

void DigitEdit::setProgramText(const QString &text)
{
    setMaxLength(qMax(m_limit, int(text.size())));
    setText(text);
}

void DigitEdit::keyPressEvent(QKeyEvent *e)
{
    const QString t = e->text();
    // A key with Ctrl or Alt types nothing: it is the box's own binding
    // (Ctrl+Z undoes the typing), whatever text the key carries.
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!t.isEmpty() && !command) {
        const QChar c = t.at(0);
        if (isDigit(c)) {
            // A longer text set by the program may be shortened, not lengthened.
            if (text().size() - selectedText().size() >= m_limit)
                return;
        } else if (c.isPrint()) {
            return; // every other character is dropped
        }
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
    const int room = m_limit - int(text().size() - selectedText().size());
    digits = HalfWidthDigits(digits.left(qMax(0, room)));
    QInputMethodEvent commit;
    commit.setCommitString(digits);
    QLineEdit::inputMethodEvent(&commit);
    e->accept();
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
