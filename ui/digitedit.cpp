#include "digitedit.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

DigitEdit::DigitEdit(QWidget *parent, bool digitsOnlyPaste) : QLineEdit(parent)
{
    // Pasted text may keep a leading minus (an amount copied from an expense
    // row shows one).
    if (digitsOnlyPaste)
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), this));
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void DigitEdit::setTypedLimit(int n)
{
    limit_ = n;
    setMaxLength(qMax(n, text().size()));
}

void DigitEdit::setProgramText(const QString &text)
{
    setMaxLength(qMax(limit_, int(text.size())));
    setText(text);
}

void DigitEdit::keyPressEvent(QKeyEvent *e)
{
    const QString t = e->text();
    if (!t.isEmpty()) {
        const QChar c = t.at(0);
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (digit) {
            // A longer text set by the program may be shortened, not lengthened.
            if (text().size() - selectedText().size() >= limit_)
                return;
        } else if (c.isPrint()) {
            return;   // every other character is dropped
        }
    }
    QLineEdit::keyPressEvent(e);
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
