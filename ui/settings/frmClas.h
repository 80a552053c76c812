// SPDX-License-Identifier: GPL-3.0-or-later
// The class list editor: appends, deletes and orders the expense and income
// classes.  OK writes the settings file, Cancel reads it again.
#pragma once

#include "ui/settings/listeditor.h"

class QComboBox;

class frmClas : public ListEditorDialog {
    Q_OBJECT
public:
    explicit frmClas(pinora::Ledger &L, QWidget *parent = nullptr);

protected:
    int itemCount() const override;
    void swapItems(int a, int b) override;
    void removeItem(int row) override;
    void comAdd_Click() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVector<pinora::ClassItem> &classes();
    const QVector<pinora::ClassItem> &classes() const;
    void fillList();

    QComboBox *cmbIorE;
};
