// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/statement.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

// 明細の取り込み: the rows of a bank's or card's statement, each with its
// date, text, amount, kind, class and state, checked where they are to go
// into the open month.  取り込み adds the checked rows as one change.
class frmImport : public QDialog {
    Q_OBJECT
public:
    // Reads the statement at path; Problem() tells when it is none.
    frmImport(pinora::Ledger &L, const QString &path, QWidget *parent = nullptr);

    // Why the file cannot be taken in at all; empty when it can.
    QString Problem() const { return m_statement.problem; }
    // The rows as the table shows them now (checks, classes, texts).
    QVector<pinora::ImportRow> Rows() const;
    // After 取り込み: what went in.
    const pinora::ImportOutcome &Outcome() const { return m_outcome; }

    // Table columns.
    enum Column { ColCheck, ColDate, ColText, ColAmount, ColKind, ColClass, ColState, ColumnCount };

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void buildControls();
    void readStatement(const pinora::StatementColumns *chosen);
    void fillColumnChoice();
    void fillTable();
    void showCounts();
    void markText(int row);
    void columnChoice_Change();
    void tblRows_Changed(int row, int column);
    void comImport_Click();

    pinora::Ledger &L;
    QString m_path;
    pinora::Statement m_statement;
    pinora::ImportMemory m_memory;
    QVector<pinora::ImportRow> m_rows;
    pinora::ImportOutcome m_outcome;
    bool m_filling = false;

    QLabel *lblFile = nullptr;
    QLabel *lblLayout = nullptr;
    QLabel *lblEncoding = nullptr;
    QGroupBox *grpColumns = nullptr;
    QComboBox *cmbDateCol = nullptr;
    QComboBox *cmbTextCol = nullptr;
    QComboBox *cmbAmountCol = nullptr;
    QComboBox *cmbOutCol = nullptr;
    QComboBox *cmbInCol = nullptr;
    QCheckBox *chkPositiveExpense = nullptr;
    QLabel *lblCounts = nullptr;
    QTableWidget *tblRows = nullptr;
    QPushButton *comImport = nullptr;
    QPushButton *comCancel = nullptr;
};
