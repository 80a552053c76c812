// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/qtprompter.h"

#include "core/ledger.h"
#include "ui/main/frmStart.h"
#include "ui/merge/frmMerge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

// Brings each kind of line break to a single \n. The \r\n pass has to come before the lone \r
// pass: "a\r\nb" becomes "a\nb", while replacing \r first would give "a\n\nb", an extra blank
// line.
QString QtPrompter::DisplayText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

pinora::Answer QtPrompter::Ask(const QString &text, pinora::Buttons buttons, pinora::Icon icon)
{
    // Both question sets start on Yes, so Return agrees; a caller that wants another button goes
    // through AskDefault.
    return AskDefault(text, buttons, icon, buttons == pinora::Buttons::Ok ? pinora::Answer::Ok : pinora::Answer::Yes);
}

pinora::Answer QtPrompter::AskDefault(const QString &text, pinora::Buttons buttons, pinora::Icon icon,
                                      pinora::Answer defaultButton)
{
    return ask(text, buttons, icon, defaultButton, {});
}

pinora::Answer QtPrompter::AskCaptions(const QString &text, pinora::Icon icon, const QStringList &captions,
                                       pinora::Answer defaultButton)
{
    // The set is fixed to three buttons so that captions 0, 1 and 2 land on yes, no and cancel.
    return ask(text, pinora::Buttons::YesNoCancel, icon, defaultButton, captions);
}

bool QtPrompter::ChooseMergeRows(const pinora::MergeOffer &offer, QVector<bool> &checked)
{
    frmMerge dlg(offer, QApplication::activeWindow());
    dlg.SetChecked(checked);
    // On cancel, checked keeps the caller's marks; it is overwritten only after acceptance.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    checked = dlg.Checked();
    return true;
}

// The common end of Ask, AskDefault and AskCaptions: maps the arguments to Qt's values, runs the
// box modally and maps the pressed button back.
pinora::Answer QtPrompter::ask(const QString &text, pinora::Buttons buttons, pinora::Icon icon,
                               pinora::Answer defaultButton, const QStringList &captions)
{
    QMessageBox::Icon qi = QMessageBox::NoIcon;
    switch (icon) {
    case pinora::Icon::None: qi = QMessageBox::NoIcon; break;
    case pinora::Icon::Information: qi = QMessageBox::Information; break;
    case pinora::Icon::Exclamation: qi = QMessageBox::Warning; break;
    case pinora::Icon::Stop: qi = QMessageBox::Critical; break;
    }
    QMessageBox::StandardButtons sb = QMessageBox::Ok;
    // What Esc or the close box reports: the most cautious answer the set has.
    QMessageBox::StandardButton esc = QMessageBox::Ok;
    switch (buttons) {
    case pinora::Buttons::Ok:
        sb = QMessageBox::Ok;
        esc = QMessageBox::Ok;
        break;
    case pinora::Buttons::YesNo:
        sb = QMessageBox::Yes | QMessageBox::No;
        esc = QMessageBox::No;
        break;
    case pinora::Buttons::YesNoCancel:
        sb = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        esc = QMessageBox::Cancel;
        break;
    }
    QMessageBox box(qi, pinora::AppTitle(), DisplayText(text), sb, QApplication::activeWindow());
    // Without this Qt guesses the format, and text that looks like HTML would be rendered as
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(esc);
    QMessageBox::StandardButton def = QMessageBox::Ok;
    switch (defaultButton) {
    case pinora::Answer::Ok: def = QMessageBox::Ok; break;
    case pinora::Answer::Yes: def = QMessageBox::Yes; break;
    case pinora::Answer::No: def = QMessageBox::No; break;
    case pinora::Answer::Cancel: def = QMessageBox::Cancel; break;
    }
    // A button the box does not have cannot be the default: Ok, or Yes.
    if (!(sb & def))
        def = buttons == pinora::Buttons::Ok ? QMessageBox::Ok : QMessageBox::Yes;
    // For example, Answer::Ok asked for with YesNo has become Yes by now.
    box.setDefaultButton(def);
    // Buttons of their own captions, in the order yes, no, cancel.
    const QMessageBox::StandardButton order[] = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    // With fewer than three captions the remaining buttons keep Qt's own labels; a fourth or later
    // caption is ignored.
    for (int i = 0; i < captions.size() && i < 3; ++i)
        if (QAbstractButton *b = box.button(order[i]))
            b->setText(captions.at(i));
    const int r = box.exec();
    switch (r) {
    case QMessageBox::Yes: return pinora::Answer::Yes;
    case QMessageBox::No: return pinora::Answer::No;
    case QMessageBox::Cancel: return pinora::Answer::Cancel;
    case QMessageBox::Ok: return pinora::Answer::Ok;
    default: break;
    }
    // For a result that is none of the four buttons, the answer matches the escape button chosen
    // above.
    switch (buttons) {
    case pinora::Buttons::Ok: return pinora::Answer::Ok;
    case pinora::Buttons::YesNo: return pinora::Answer::No;
    case pinora::Buttons::YesNoCancel: return pinora::Answer::Cancel;
    }
    return pinora::Answer::Cancel;
}

int QtPrompter::ChooseStartDay()
{
    frmStart dlg;
    // The result can go unchecked: frmStart ignores reject and close until OK is pressed, and
    // StartDay stays within 1..31, starting from 1.
    dlg.exec();
    return dlg.StartDay();
}

bool QtPrompter::OpenAddress(const QString &url)
{
    return QDesktopServices::openUrl(QUrl(url));
}
