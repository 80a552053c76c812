// SPDX-License-Identifier: GPL-3.0-or-later
// The search window: every entry of every month that matches the words,
// the kind, the class, an amount and a date range.
#pragma once

#include "core/ledger.h"
#include "core/monthset.h"
#include "core/search.h"

#include <QMainWindow>

class DigitEdit;
class QBoxLayout;
class QLayout;
class QComboBox;
class QLineEdit;
class QListView;
class QPushButton;

namespace reports {
class HitModel;
}

class frmFind : public QMainWindow {
    Q_OBJECT
public:
    explicit frmFind(pinora::Ledger &L, QWidget *parent = nullptr);

    // The words box takes the focus, its text selected.
    void FocusWords();
    // Lists every match of the fields; false (after a message) when a date
    // box holds no date.
    bool comFind_Click();
    const pinora::SearchResult &Result() const { return m_result; }
    // Hands hit r on to whoever shows it (HitChosen).
    void OpenHit(int r);

signals:
    // A hit was chosen (Enter or a double click) to be shown in its month.
    void HitChosen(const pinora::SearchHit &hit);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    // The rows of the window, top to bottom.
    QLayout *buildWordsRow(QWidget *content);
    QLayout *buildKindRow(QWidget *content);
    QLayout *buildRangesRow(QWidget *content);
    void buildHitList(QWidget *content, QBoxLayout *rows);
    void buildMenus();
    void connectControls();
    void fillClasses();
    void mnuClipCopy_Click();

    pinora::Ledger &L;
    QLineEdit *txtWords = nullptr;
    QComboBox *cmbIorE = nullptr;
    QComboBox *cmbClas = nullptr;
    DigitEdit *txtMoneyFrom = nullptr;
    DigitEdit *txtMoneyTo = nullptr;
    QLineEdit *txtDateFrom = nullptr;
    QLineEdit *txtDateTo = nullptr;
    QPushButton *comFind = nullptr;
    QListView *lstHits = nullptr;
    QLineEdit *txtTotal = nullptr;
    reports::HitModel *m_model = nullptr;
    pinora::SearchResult m_result;
    // The months read by the last search, for the next one (held while the
    // window is open).
    pinora::MonthCache m_months;
    quint64 m_choiceEnter = 0; // time of an Enter taken by a combo box's list
};
