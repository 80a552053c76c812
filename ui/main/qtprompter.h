// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes and the first-run dialog as real windows.
#pragma once

#include "core/prompter.h"

class QWidget;

class QtPrompter : public pinora::Prompter {
public:
    pinora::Answer Ask(const QString &text, pinora::Buttons buttons, pinora::Icon icon) override;
    pinora::Answer AskDefault(const QString &text, pinora::Buttons buttons, pinora::Icon icon,
                              pinora::Answer defaultButton) override;
    pinora::Answer AskCaptions(const QString &text, pinora::Icon icon, const QStringList &captions,
                               pinora::Answer defaultButton) override;
    // The window 「別の版の取り込み」 (frmMerge).
    bool ChooseMergeRows(const pinora::MergeOffer &offer, QVector<bool> &checked) override;
    int ChooseStartDay() override;
    // QDesktopServices: the user's web browser or mail program.
    bool OpenAddress(const QString &url) override;

    // Line breaks of the program's texts (CR LF, LF CR, LF LF CR) as shown.
    static QString DisplayText(const QString &text);

private:
    static pinora::Answer ask(const QString &text, pinora::Buttons buttons, pinora::Icon icon,
                              pinora::Answer defaultButton, const QStringList &captions);
};
