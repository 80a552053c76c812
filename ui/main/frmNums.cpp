// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/frmNums.h"

#include "ui/digitedit.h"
#include "ui/shortcuts.h"
#include "ui/uicommon.h"

#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace {
struct Key {
    int index;
    const char *caption;
    int left, top, width, height;
};
const Key kKeys[] = {
    {0, "0", 45, 1380, 1020, 405},       {1, "1", 45, 930, 480, 405},      {2, "2", 585, 930, 480, 405},
    {3, "3", 1125, 930, 480, 405},       {4, "4", 45, 495, 480, 405},      {5, "5", 585, 495, 480, 405},
    {6, "6", 1125, 495, 480, 405},       {7, "7", 45, 45, 480, 405},       {8, "8", 585, 45, 480, 405},
    {9, "9", 1125, 45, 480, 405},        {10, "00", 1140, 1380, 465, 405}, {11, "C", 1695, 45, 480, 405},
    {12, "\u2190", 1695, 930, 480, 870},
};
} // namespace

frmNums::frmNums(QLineEdit *target, QWidget *parent) : QMainWindow(parent), m_target(target)
{
    setObjectName(QStringLiteral("frmNums"));
    setWindowTitle(QStringLiteral("数字入力"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(ui::MinchoFont());

    QAction *close = menuBar()->addAction(QStringLiteral("閉じる"));
    close->setObjectName(QStringLiteral("mnuClose"));
    connect(close, &QAction::triggered, this, &QWidget::close);

    auto *content = new QWidget(this);
    for (const Key &k : kKeys) {
        auto *b = new QPushButton(QString::fromUtf8(k.caption), content);
        b->setObjectName(QStringLiteral("comNum"));
        b->setProperty("Index", k.index);
        b->setFocusPolicy(Qt::NoFocus); // keys go to the window, never to a button
        ui::Place(b, k.left, k.top, k.width, k.height);
        const int index = k.index;
        connect(b, &QPushButton::clicked, this, [this, index] { comNum_Click(index); });
    }
    // The client area below the menu bar, with the margin right of and
    // below the buttons that the margin left of and above them has.
    content->setFixedSize(ui::tw(2205), ui::tw(1830));
    setCentralWidget(content);
    // Fixed: a window manager may not stretch it (minimum = maximum).
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setFocusPolicy(Qt::StrongFocus);
    // The keypad is a tool window of the main window: without this, Return,
    // Del and the main window's Ctrl keys typed here would act over there.
    ui::KeepKeysInWindow(this);
}

void frmNums::write(const QString &text)
{
    // The amount box's limit drops what would not fit; its change rule does the rest.
    const auto *digits = qobject_cast<DigitEdit *>(m_target);
    m_target->setText(digits ? digits->withinLimit(text) : text.left(m_target->maxLength()));
}

void frmNums::comNum_Click(int index)
{
    const QString t = m_target->text();
    if (index >= 0 && index <= 9)
        write(t + QString::number(index));
    else if (index == 10)
        write(t + QStringLiteral("00"));
    else if (index == 11)
        write(QString());
    else if (index == 12 && !t.isEmpty())
        write(t.left(t.size() - 1));
}

void frmNums::keyPressEvent(QKeyEvent *e)
{
    const QString t = e->text();
    if (e->key() == Qt::Key_Backspace)
        comNum_Click(12);
    else if (t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9'))
        comNum_Click(t.at(0).unicode() - '0');
    else if (t == QLatin1String("."))
        comNum_Click(10);
    e->accept();
}

void frmNums::PlaceBeside(QWidget *mainWindow)
{
    const QRect g = mainWindow->frameGeometry();
    move(g.left() + g.width(), g.top());
}
