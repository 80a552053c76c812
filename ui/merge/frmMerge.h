// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rowmerge.h"

#include <QDialog>
#include <QVector>

class QLabel;
class QPushButton;
class QTreeWidget;

// 「別の版の取り込み」: the rows another version of the month has beyond it,
// each with a check box (as offered), above the rows only the month has,
// shown and kept.  取り込み(&I) accepts with the checks as they are left.
class frmMerge : public QDialog {
    Q_OBJECT
public:
    explicit frmMerge(const pinora::MergeOffer &offer, QWidget *parent = nullptr);

    void SetChecked(const QVector<bool> &checked);
    QVector<bool> Checked() const;

    // The columns of a row: date (予定 for a plan row), kind, class, amount, remark.
    static QStringList RowCells(const pinora::MergeOffer &offer, const pinora::Entry &e);

private:
    void checkAll(bool on);
    void showCount();

    const pinora::MergeOffer &m_offer;
    QTreeWidget *lstOther = nullptr;
    QTreeWidget *lstHere = nullptr;
    QLabel *lblCount = nullptr;
    QPushButton *comAll = nullptr;
    QPushButton *comNone = nullptr;
    QPushButton *comImport = nullptr;
    QPushButton *comCancel = nullptr;
};
