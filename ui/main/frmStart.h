// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QComboBox;

// First-run dialog: the day on which every accounting month begins.
class frmStart : public QDialog {
    Q_OBJECT
public:
    explicit frmStart(QWidget *parent = nullptr);
    // The chosen start day, 1..31.
    int StartDay() const;
    void reject() override; // neither Esc nor the frame closes it without a day

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    QComboBox *cmbDay;
    int m_day = 1;
};
