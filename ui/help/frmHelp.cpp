// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help/frmHelp.h"

#include "core/prompter.h"
#include "ui/uicommon.h"

#include <QAction>
#include <QEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>

namespace {
// Outer size of the window in twips, and what the frame and the caption
// take of it, in pixels.
constexpr int OuterWidth = 10380;
constexpr int OuterHeight = 6750;
constexpr int FrameWidth = 8;
constexpr int FrameHeight = 30;

constexpr int ListLeft = 15, ListTop = 15, ListWidth = 1725;
constexpr int TextLeft = 1785, TextTop = 15, Gap = 50;
} // namespace

frmHelp::frmHelp(pinora::Ledger &L, QWidget *parent) : QMainWindow(parent), L(L)
{
    QAction *mnuQuit = menuBar()->addAction(QStringLiteral("閉じる(&Q)"));
    mnuQuit->setObjectName(QStringLiteral("mnuQuit"));
    connect(mnuQuit, &QAction::triggered, this, &QWidget::close);

    content = new QWidget(this);
    lstSelect = new QListWidget(content);
    lstSelect->setObjectName(QStringLiteral("lstSelect"));
    lstSelect->setFont(ui::GothicFont(9));
    lstSelect->setSelectionMode(QAbstractItemView::SingleSelection);
    txtPrint = new QPlainTextEdit(content);
    txtPrint->setObjectName(QStringLiteral("txtPrint"));
    txtPrint->setFont(ui::GothicFont(9.75));
    txtPrint->setReadOnly(true);
    // Comes after setReadOnly, which sets interaction flags of its own. With these the text can be
    // selected and copied by mouse or keyboard, but not edited.
    txtPrint->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtPrint->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtPrint->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtPrint->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setCentralWidget(content);

    // Small enough for any screen, large enough that both controls show.
    content->setMinimumSize(ui::tw(TextLeft + 1500), ui::tw(1500));
    content->installEventFilter(this);
    // resize() takes the size without the window frame, so the frame's share is taken off the
    // outer size first.
    resize(ui::tw(OuterWidth) - FrameWidth, ui::tw(OuterHeight) - FrameHeight);

    connect(lstSelect, &QListWidget::currentRowChanged, this, [this](int row) { lstSelect_Click(row); });
    ui::NameForReaders(this, {{"lstSelect", "ヘルプの項目"}, {"txtPrint", "ヘルプ"}});
    load();
}

QString frmHelp::Caption()
{
    return QStringLiteral("ヘルプ　【 ") + pinora::AppTitle() + QStringLiteral("　Ver ") + pinora::VersionText()
           + QStringLiteral(" 】");
}

void frmHelp::load()
{
    // The caption is the same whether or not the file is there.
    setWindowTitle(Caption());
    if (!pinora::HelpFileRead(L.HelpPath(), &m_topics)) {
        L.prompt->Ask(QStringLiteral("ヘルプファイルが見つかりません。") + QLatin1Char('\n') + QLatin1Char('\r')
                          + QStringLiteral("『Help.dat』を入手してから実行してください。"),
                      pinora::Buttons::Ok, pinora::Icon::None);
        return;
    }
    for (const pinora::HelpTopic &t : m_topics)
        lstSelect->addItem(t.title);
    if (!m_topics.isEmpty())
        lstSelect->setCurrentRow(0);
    layoutControls();
}

void frmHelp::lstSelect_Click(int row)
{
    // The list reports row -1 when it has no current item; the text shown before then stays.
    if (row < 0 || row >= m_topics.size())
        return;
    txtPrint->setPlainText(m_topics.at(row).text);
}

bool frmHelp::eventFilter(QObject *watched, QEvent *event)
{
    // content is watched rather than the window, because its size is what remains once the menu
    // bar has taken its part.
    if (watched == content && event->type() == QEvent::Resize)
        layoutControls();
    return QMainWindow::eventFilter(watched, event);
}

void frmHelp::layoutControls()
{
    if (isMinimized())
        return;
    const int w = content->width();
    const int h = content->height();
    // When the titles do not all fit in the list's height, its scroll bar
    // takes room of its own beside them instead of the titles' last
    // characters: the list and the text move over by the bar's width.
    const int rows = lstSelect->count();
    const int rowsHeight = rows > 0 ? lstSelect->sizeHintForRow(0) * rows + 2 * lstSelect->frameWidth() : 0;
    const int bar
        = rowsHeight > h ? lstSelect->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lstSelect) : 0;
    const int listWidth = ui::tw(ListWidth) + bar;
    lstSelect->setGeometry(ui::tw(ListLeft), ui::tw(ListTop), listWidth, h);
    txtPrint->setGeometry(ui::tw(TextLeft) + bar, ui::tw(TextTop), qMax(0, w - listWidth - ui::tw(Gap)), h);
}
