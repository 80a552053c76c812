// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/frmDay.h"

#include "core/period.h"
#include "ui/uicommon.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

// Asks for one day of the open period and changes nothing itself. The constructor fills the box
// from the period's labels, the buttons only accept or reject, and the caller reads Day() after an
// accepted exec() and moves the entry.
frmDay::frmDay(const pinora::Ledger &L, int day, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDay"));
    setWindowTitle(QStringLiteral("日付の変更"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFont(ui::MinchoFont());

    auto *label1 = new QLabel(QStringLiteral("移す先の日"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::Place(label1, 0, 90, 1125, 195);

    cmbDay = new QComboBox(this);
    cmbDay->setObjectName(QStringLiteral("cmbDay"));
    cmbDay->addItems(pinora::OpenPeriod(L).labels);
    // The match is on the whole text, so 1 does not find 11. A day the period does not list gives
    // -1, which qMax turns into the first label.
    cmbDay->setCurrentIndex(qMax(0, cmbDay->findText(QString::number(day))));
    ui::Place(cmbDay, 1140, 30, 795, 300);

    auto *label2 = new QLabel(QStringLiteral("日"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    ui::Place(label2, 1950, 120, 285, 195);

    auto *cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("comCancel"));
    // Keeps this button from becoming the default when it has the focus, so Enter still means OK.
    cancel->setAutoDefault(false);
    ui::Place(cancel, 90, 540, 1140, 285);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("comOK"));
    ok->setDefault(true);
    ui::Place(ok, 1410, 540, 1140, 285);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    ui::NameForReaders(this, {{"cmbDay", "移す先の日"}});
    // Fixed: min = max, so that no window manager stretches it.
    setFixedSize(ui::tw(2640), ui::tw(915));
    if (parent) {
        const QRect pr = parent->frameGeometry();
        move(pr.center() - QPoint(width() / 2, height() / 2));
    }
}

int frmDay::Day() const
{
    // Read from the label and not the position, because a period's first label need not be 1.
    return cmbDay->currentText().toInt();
}
