// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: topic titles of Help.dat on the left, the chosen topic's
// text on the right.
#pragma once

#include "core/files/helpfile.h"
#include "core/ledger.h"

#include <QMainWindow>

class QListWidget;
class QPlainTextEdit;

class frmHelp : public QMainWindow {
    Q_OBJECT
public:
    explicit frmHelp(pinora::Ledger &L, QWidget *parent = nullptr);

    // "ヘルプ　【 ピノラ　Ver 0.9.4 】"
    static QString Caption();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void lstSelect_Click(int row);
    void layoutControls();

    pinora::Ledger &L;
    QWidget *content;
    QListWidget *lstSelect;
    QPlainTextEdit *txtPrint;
    QVector<pinora::HelpTopic> m_topics;
};
