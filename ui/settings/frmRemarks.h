// SPDX-License-Identifier: GPL-3.0-or-later
// The remarks list editor: appends, deletes and orders the remarks offered
// for one class.  The remark lists live in memory only.
#pragma once

#include "ui/settings/listeditor.h"

class QComboBox;

class frmRemarks : public ListEditorDialog {
    Q_OBJECT
public:
    explicit frmRemarks(pinora::Ledger &L, QWidget *parent = nullptr);

protected:
    int itemCount() const override;
    void swapItems(int a, int b) override;
    void removeItem(int row) override;
    void comAdd_Click() override;

private:
    // The class worked on; null when the chosen list has no class.
    pinora::ClassItem *target();
    const pinora::ClassItem *target() const;
    void fillClasses();
    void cmbClas_Click();

    QComboBox *cmbIorE;
    QComboBox *cmbClas;
    int m_class = -1; // row of cmbClas last chosen
};
