#include "uicommon.h"

#include <QPalette>

namespace ui {

void Place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(tw(left), tw(top), tw(width), tw(height));
}

namespace {
QFont japaneseFont(const QStringList &families, double points)
{
    QFont f;
    f.setFamilies(families);
    // Sized in pixels as the design was at 96 dots per inch.
    f.setPixelSize(qMax(1, qRound(points * 96.0 / 72.0)));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setKerning(false);
    return f;
}
} // namespace

QFont MinchoFont(double points)
{
    // IPAMincho first: on Debian it is the one there, and naming a missing
    // font first makes every window look through all fonts at start-up.
    return japaneseFont({QStringLiteral("IPAMincho"), QStringLiteral("ＭＳ 明朝"), QStringLiteral("MS Mincho"),
                         QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")},
                        points);
}

QFont GothicFont(double points)
{
    return japaneseFont({QStringLiteral("IPAGothic"), QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                         QStringLiteral("IPAMincho"), QStringLiteral("Noto Sans Mono CJK JP")},
                        points);
}

void FixClientSize(QWidget *content)
{
    QRect box;
    for (QObject *o : content->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && !w->isWindow() && !(w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden()))
            box = box.united(w->geometry());
    }
    content->setFixedSize(box.right() + 1, box.bottom() + 1);
}

void SetTextRed(QWidget *w, bool red)
{
    QPalette p = w->palette();
    const QColor c = red ? NegativeRed() : QPalette().color(QPalette::Text);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

} // namespace ui

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

bool InstallJapanese(QCoreApplication *app)
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto *qt = new QTranslator(app);
    const bool ok = qt->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (ok)
        app->installTranslator(qt);
    else
        delete qt;
    return ok;
}

} // namespace ui

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>

namespace ui {

QString ListText(const QListWidget *list, const QStringList &extraLines)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (int i = 0; i < list->count(); ++i)
        text += list->item(i)->text() + crlf;
    for (const QString &line : extraLines)
        text += line + crlf;
    return text;
}

QString ListText(const QAbstractItemView *list, const QStringList &extraLines)
{
    const QString crlf = QStringLiteral("\r\n");
    const QAbstractItemModel *m = list->model();
    QString text;
    const int n = m ? m->rowCount() : 0;
    for (int i = 0; i < n; ++i)
        text += m->index(i, 0).data(Qt::DisplayRole).toString() + crlf;
    for (const QString &line : extraLines)
        text += line + crlf;
    return text;
}

void CopyToClipboard(const QString &text)
{
    QClipboard *cb = QGuiApplication::clipboard();
    cb->clear();
    cb->setText(text);
}

} // namespace ui

#include <QComboBox>
#include <QSignalBlocker>

namespace ui {

void FillClassBox(QComboBox *box, const QVector<pinora::ClassItem> &classes)
{
    const QSignalBlocker block(box);
    box->clear();
    for (const pinora::ClassItem &c : classes)
        box->addItem(c.Name);
    box->setCurrentIndex(classes.isEmpty() ? -1 : 0);
}

} // namespace ui
