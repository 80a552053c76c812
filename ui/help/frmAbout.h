// SPDX-License-Identifier: GPL-3.0-or-later
// The version box: name, version and author, with the web page and the mail
// address to click (opened through L.prompt).
#pragma once

#include "core/ledger.h"

#include <QDialog>
#include <QImage>

class QLineEdit;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(pinora::Ledger &L, QWidget *parent = nullptr);

    // "ﾊﾞｰｼﾞｮﾝ 0.9.4"
    static QString VersionText();
    // The program's icon, 32 x 32: a ledger page with a yen coin.
    static QImage ProgramIconImage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    pinora::Ledger &L;
    QLineEdit *txtUrl;
    QLineEdit *txtMail;
};
