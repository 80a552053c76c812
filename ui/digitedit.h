// SPDX-License-Identifier: GPL-3.0-or-later
// The amount and day-count boxes of the input rows.
#pragma once

#include <QLineEdit>

// A text box that takes only the digits 0-9 and Backspace from the keyboard
// and selects its whole text when it gets the focus.  It takes no text from
// an input method; full-width digits ０-９ that still arrive (committed,
// pasted, typed) count as the digits 0-9.  A paste (or a drop) comes in
// whole, its thousands separators dropped, or not at all: one whose number
// has more digits than the box takes is refused with a message, never cut
// into another number.
class DigitEdit : public QLineEdit {
    Q_OBJECT
public:
    // digitsOnlyPaste: pasted text must be digits too (an optional leading
    // minus kept); otherwise the owner's change rule deals with it.
    explicit DigitEdit(QWidget *parent = nullptr, bool digitsOnlyPaste = false);
    // Sets the text even when it is longer than the box takes from the
    // keyboard (an amount copied from a row, e.g. -99999999).
    void setProgramText(const QString &text);
    // At most n digits come in by typing, an input method, the keypad or a
    // paste; a leading minus is no digit.
    void setTypedLimit(int n);
    int typedLimit() const { return m_limit; }
    // Pasted text may not carry a minus sign either (a count of days).
    void setNoSign();
    // text with the digits beyond the limit dropped from its end, as typing
    // them one by one would drop them.
    QString withinLimit(const QString &text) const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The text with every full-width digit made its half-width one.
    static QString HalfWidthDigits(const QString &text);

signals:
    // A paste was refused because its number does not fit; message says so.
    void pasteRefused(const QString &message);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;

private:
    void useValidator(const QString &pattern);
    void stepOverSign();
    int m_limit = 32767;
    bool m_programText = false; // in setProgramText
};
