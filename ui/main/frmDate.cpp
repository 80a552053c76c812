// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/frmDate.h"

#include "core/period.h"
#include "core/switching.h"
#include "ui/uicommon.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

// Lets the user choose a year and month, then opens that month in the ledger. The constructor only
// reads the ledger, to fill the boxes and preselect the working date's year and month, and
// cancelling leaves the ledger as it was. OK leads to comOK_Click, which turns the two box texts
// back into a date and hands it to MonthOpen before the dialog closes.
frmDate::frmDate(pinora::Ledger &L, QWidget *parent) : QDialog(parent), L(L)
{
    setObjectName(QStringLiteral("frmDate"));
    setWindowTitle(QStringLiteral("作成年月の指定"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFont(ui::MinchoFont());

    auto *label2 = new QLabel(QStringLiteral("対象年月日"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::Place(label2, 0, 90, 945, 195);

    cmbYear = new QComboBox(this);
    cmbYear->setObjectName(QStringLiteral("cmbYear"));
    ui::Place(cmbYear, 930, 30, 795, 300);

    auto *label3 = new QLabel(QStringLiteral("年"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    ui::Place(label3, 1710, 120, 285, 195);

    cmbMonth = new QComboBox(this);
    cmbMonth->setObjectName(QStringLiteral("cmbMonth"));
    for (int m = 1; m <= 12; ++m)
        cmbMonth->addItem(QString::number(m));
    ui::Place(cmbMonth, 1980, 30, 795, 300);

    auto *label1 = new QLabel(QStringLiteral("月"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    ui::Place(label1, 2760, 120, 285, 195);

    auto *cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("comCancel"));
    ui::Place(cancel, 90, 540, 1365, 285);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("comOK"));
    ok->setDefault(true);
    ui::Place(ok, 1920, 540, 1365, 285);
    connect(ok, &QPushButton::clicked, this, [this] { comOK_Click(); });

    // Load: five years around the working date, its calendar year and month.
    // At the calendar's ends fewer years are offered; a working date in the
    // year after 9999 (the last days of December 9999's period) selects 9999.
    const QVector<int> years = pinora::MonthPickerYears(L.CurrentDate);
    int selected = years.isEmpty() ? -1 : 0;
    for (int i = 0; i < years.size(); ++i) {
        cmbYear->addItem(QString::number(years.at(i)));
        // The last year not after the working year wins, so the years must come in ascending
        // order: with 2022 to 2026 and a working year of 2024, selected ends at 2.
        if (years.at(i) <= L.CurrentDate.year())
            selected = i;
    }
    cmbYear->setCurrentIndex(selected);
    // Months count from 1 but box positions from 0, so March is position 2.
    cmbMonth->setCurrentIndex(L.CurrentDate.month() - 1);

    ui::NameForReaders(this, {{"cmbYear", "対象年月日 年"}, {"cmbMonth", "対象年月日 月"}});
    setFixedSize(ui::tw(3390), ui::tw(915));
    if (parent) {
        // Needs the fixed size set above, since width() and height() are halved to centre the
        // dialog on its parent.
        const QRect pr = parent->frameGeometry();
        move(pr.center() - QPoint(width() / 2, height() / 2));
    }
}

void frmDate::comOK_Click()
{
    const int year = cmbYear->currentText().toInt();
    const int month = cmbMonth->currentText().toInt();
    // The period's start day completes the date: 2024 and 3 with a start day of 25 ask for 25
    // March 2024. The dialog closes whatever MonthOpen returns.
    pinora::MonthOpen(L, pinora::MakeDate(year, month, L.MonthStartDay));
    accept();
}
