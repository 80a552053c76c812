// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help/frmAbout.h"

#include "core/appinfo.h"
#include "ui/programicon.h"
#include "ui/uicommon.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog's colours (black title, blue links, a grey and white rule) are
// those of a light window; under a dark theme each comes from the palette
// instead, its text and its background alike, so that nothing is dark on
// dark.
bool lightWindow(const QPalette &p)
{
    return qGray(p.color(QPalette::Window).rgb()) >= 128;
}

// The palette's link colour, or its text colour where the link colour is
// hard to read on the background.
QColor darkThemeLink(const QPalette &p)
{
    const QColor link = p.color(QPalette::Link);
    const QColor back = p.color(QPalette::Button);
    return qAbs(qGray(link.rgb()) - qGray(back.rgb())) >= 100 ? link : p.color(QPalette::ButtonText);
}

QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    ui::Place(l, left, top, width, height);
    return l;
}

// A rule of the etched line: a strip of one colour.
void rule(QWidget *parent, const char *name, int left, int top, int right, int pixels, const QColor &colour)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    // Both ends are converted and then subtracted, so the two rules, which start at 270 and 285,
    // still end on the same pixel for their common right end 4260. The height is in pixels already
    // and is not converted.
    w->setGeometry(ui::tw(left), ui::tw(top), ui::tw(right) - ui::tw(left), pixels);
}

QLineEdit *link(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFrame(false);
    e->setTextMargins(0, 0, 0, 0);
    e->setCursor(Qt::PointingHandCursor);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    p.setColor(QPalette::Text, lightWindow(p) ? QColor(0, 0, 255) : darkThemeLink(p));
    e->setPalette(p);
    QFont f = e->font();
    f.setUnderline(true);
    e->setFont(f);
    ui::Place(e, left, top, width, height);
    return e;
}

} // namespace

frmAbout::frmAbout(pinora::Ledger &L, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      L(L)
{
    setWindowTitle(QStringLiteral("ピノラのﾊﾞｰｼﾞｮﾝ情報"));
    const QPixmap icon = QPixmap::fromImage(ProgramIconImage());
    setWindowIcon(QIcon(icon));

    auto *content = new QWidget(this);
    content->setFont(ui::MinchoFont(9));

    auto *picIcon = label(content, "picIcon", QString(), 240, 240, 540, 540);
    picIcon->setPixmap(icon);
    picIcon->setAlignment(Qt::AlignCenter);

    QLabel *lblTitle = label(content, "lblTitle", pinora::AppTitle(), 1050, 240, 3225, 480);
    QFont titleFont = ui::MinchoFont(20.25);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    QPalette black = lblTitle->palette();
    if (lightWindow(black))
        black.setColor(QPalette::WindowText, Qt::black);
    lblTitle->setPalette(black);

    QLabel *lblVersion = label(content, "lblVersion", QString(), 1050, 780, 3225, 225);
    QFont bold = ui::MinchoFont(9);
    bold.setBold(true);
    lblVersion->setFont(bold);

    const QPalette theme = content->palette();
    const bool light = lightWindow(theme);
    rule(content, "Line1(1)", 270, 1155, 4260, 1, light ? QColor(128, 128, 128) : theme.color(QPalette::Dark));
    rule(content, "Line1(0)", 285, 1170, 4260, 2, light ? QColor(Qt::white) : theme.color(QPalette::Midlight));

    // "メールアドレス　：" needs nine full-width cells; the two addresses
    // start right after it so that no caption is cut.
    label(content, "Label1", QStringLiteral("製作者：ほのり"), 60, 1320, 1665, 225);
    label(content, "Label2", QStringLiteral("ほのり喫茶　："), 60, 1590, 1650, 225);
    txtUrl = link(content, "txtUrl", pinora::AuthorHomePage(), 1710, 1590, 2745, 225);
    label(content, "Label3", QStringLiteral("メールアドレス　："), 60, 1860, 1650, 225);
    txtMail = link(content, "txtMail", pinora::AuthorMail(), 1710, 1860, 2745, 225);
    txtUrl->setAccessibleName(QStringLiteral("ほのり喫茶"));
    txtMail->setAccessibleName(QStringLiteral("メールアドレス"));

    auto *cmdOK = new QPushButton(QStringLiteral("OK"), content);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    ui::Place(cmdOK, 3120, 2190, 1305, 345);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // Enough room on the right and below for the margins of the design.
    auto *margin = new QWidget(content);
    ui::Place(margin, 4425, 2535, 60, 60);

    ui::FixClientSize(content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    txtUrl->installEventFilter(this);
    txtMail->installEventFilter(this);

    // Loading sets the version text.
    lblVersion->setText(VersionText());
    cmdOK->setFocus();
}

QString frmAbout::VersionText()
{
    // The namespace is needed: a bare VersionText() would be this method again and never return.
    return QStringLiteral("ﾊﾞｰｼﾞｮﾝ ") + pinora::VersionText();
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // A double click is a press, a release, a double-click press and a
    // second release: only the first release opens the address.
    if ((watched == txtUrl || watched == txtMail) && event->type() == QEvent::MouseButtonDblClick)
        watched->setProperty("pinoraSecondRelease", true);
    // The mark is a property of the box itself, so the two boxes do not disturb each other; a box
    // never double-clicked has none, which reads as false. For a double click the first release
    // opens the address, the double-click press sets the mark, and the second release clears it
    // and stops here.
    if (event->type() == QEvent::MouseButtonRelease && watched->property("pinoraSecondRelease").toBool()) {
        watched->setProperty("pinoraSecondRelease", false);
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == txtUrl)
            L.prompt->OpenAddress(txtUrl->text());
        else if (watched == txtMail)
            L.prompt->OpenAddress(QStringLiteral("mailto:") + txtMail->text());
    }
    // The event is passed on even after an address was opened, so the box still does its own mouse
    // handling, such as selecting text.
    return QDialog::eventFilter(watched, event);
}

QImage frmAbout::ProgramIconImage()
{
    return ui::ProgramIconImage(32);
}
