// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

class QLineEdit;
class QPushButton;

// The keypad: types into the main window's amount box.
class frmNums : public QMainWindow {
    Q_OBJECT
public:
    explicit frmNums(QLineEdit *target, QWidget *parent = nullptr);

    // The button of the given index (0..12).
    void comNum_Click(int index);
    // Top at the main window's top, left edge at its right edge.
    void PlaceBeside(QWidget *mainWindow);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void write(const QString &text);
    QLineEdit *m_target;
};
