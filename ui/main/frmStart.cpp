// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/frmStart.h"

#include "ui/uicommon.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

frmStart::frmStart(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStart"));
    setWindowTitle(QStringLiteral("初期設定 -月開始日の設定-"));
    // No close box: the dialog ends only with a chosen day.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(ui::MinchoFont());

    auto *text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("Text1"));
    text->setReadOnly(true);
    text->setFrameShape(QFrame::NoFrame);
    text->setFocusPolicy(Qt::NoFocus);
    text->setBackgroundRole(QPalette::Button);
    text->viewport()->setBackgroundRole(QPalette::Button);
    text->viewport()->setAutoFillBackground(true);
    text->setPlainText(QStringLiteral("月開始日の設定を行います。\r\n"
                                      "この設定はデータを削除しない限り、変更出来ません。\r\n"
                                      "変更する場合には、出来るだけデータを入力する前に行ってください。\r\n"
                                      "\r\n"
                                      "この設定を行うことによって、月の開始日を設定できます。\r\n"
                                      "例えば、「給料日」である「２５日」を設定する事により\r\n"
                                      "家計簿の一ヶ月を「２５日～次の月の２４日まで」とする事が出来ます。\r\n"
                                      "\r\n"
                                      "基本的には「給料日」等の固定収入がある日\r\n"
                                      "または「１日」にする事をお勧めします。\r\n"));
    ui::Place(text, 75, 45, 6540, 1830);
    // The ten lines must show whole in whatever font stands in for the
    // Windows one: the box grows and the row below moves down with it.
    const int needed = text->fontMetrics().lineSpacing() * 10 + 2 * int(text->document()->documentMargin()) + 4;
    const int extra = qMax(0, needed - text->height());
    text->resize(text->width(), text->height() + extra);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    cmbDay = new QComboBox(this);
    cmbDay->setObjectName(QStringLiteral("cmbDay"));
    for (int d = 1; d <= 31; ++d)
        cmbDay->addItem(QString::number(d));
    cmbDay->setCurrentIndex(0);
    ui::Place(cmbDay, 1710, 2100, 795, 300);
    cmbDay->move(cmbDay->x(), cmbDay->y() + extra);

    auto *label = new QLabel(QStringLiteral("日を家計簿の月開始日とする。"), this);
    label->setObjectName(QStringLiteral("Label4"));
    ui::Place(label, 2505, 2175, 2625, 195);
    label->move(label->x(), label->y() + extra);
    label->adjustSize();

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("comOK"));
    ok->setDefault(true);
    ui::Place(ok, 5190, 2130, 1365, 285);
    ok->move(ok->x(), ok->y() + extra);
    connect(ok, &QPushButton::clicked, this, [this] {
        m_day = cmbDay->currentIndex() + 1;
        accept();
    });
    ui::NameForReaders(this, {{"Text1", "初期設定"}, {"cmbDay", "月開始日"}});
    // The design's client area, taller when the text needs more lines.
    setFixedSize(ui::tw(6735), qMax(ui::tw(2610), ok->geometry().bottom() + ui::tw(150)));
}

int frmStart::StartDay() const
{
    return qBound(1, m_day, 31);
}

void frmStart::reject()
{
    // Esc and the window frame do not end the dialog: only OK gives a start day.
}

void frmStart::closeEvent(QCloseEvent *e)
{
    if (result() != QDialog::Accepted)
        e->ignore();
}
