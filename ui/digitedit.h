// The amount and day-count boxes of the input rows.
#pragma once

#include <QLineEdit>

// A text box that takes only the digits 0-9 and Backspace from the keyboard
// and selects its whole text when it gets the focus.  It takes no text from
// an input method; full-width digits ０-９ that still arrive (committed,
// pasted, typed) count as the digits 0-9.
class DigitEdit : public QLineEdit {
    Q_OBJECT
public:
    // digitsOnlyPaste: pasted text must be digits too (an optional leading
    // minus kept); otherwise the owner's change rule deals with it.
    explicit DigitEdit(QWidget *parent = nullptr, bool digitsOnlyPaste = false);
    // Sets the text even when it is longer than the box takes from the
    // keyboard (an amount copied from a row, e.g. -99999999).
    void setProgramText(const QString &text);
    void setTypedLimit(int n);
    // Pasted text may not carry a minus sign either (a count of days).
    void setNoSign();

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The text with every full-width digit made its half-width one.
    static QString HalfWidthDigits(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;

private:
    int m_limit = 32767;
};
