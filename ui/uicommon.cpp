// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uicommon.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QPalette>
#include <QSignalBlocker>
#include <QTranslator>

namespace ui {

// Helpers for windows: they place controls from twips, choose fixed-pitch fonts, fix the client
// size, and carry list rows to the clipboard. ListText builds the text that either CopyToClipboard
// can take. SetClientSize builds on FixClientSize, which reads the children's geometry, so
// controls must be placed first. The font functions remember the family they found, and the
// activation filter lives on as a child of its view.
void Place(QWidget *w, int left, int top, int width, int height)
{
    // Each value is rounded on its own, so edges can drift by a pixel: left 22 and width 22 give 1
    // + 1 = 2, while tw(44) is 3.
    w->setGeometry(tw(left), tw(top), tw(width), tw(height));
}

namespace {
// 9 points become 12 pixels (9 * 96 / 72); the size never falls below 1, since Qt refuses a pixel
// size of zero.
QFont sizedFont(const QStringList &families, double points)
{
    QFont f;
    f.setFamilies(families);
    // Sized in pixels as the design was at 96 dots per inch.
    f.setPixelSize(qMax(1, qRound(points * 96.0 / 72.0)));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    // Kerning would shift glyphs off the half-width and full-width cells that columns rely on.
    f.setKerning(false);
    return f;
}

// The first of the families that is installed, found once: every control
// then names that one family, and the font matching does not walk the list
// of wished-for families (and the fallbacks behind them) again and again.
QFont japaneseFont(QString &resolved, const QStringList &families, double points)
{
    // resolved is the caller's static string, so the lookup runs once per font function. QFontInfo
    // reports the family really matched, which may be none of the list when no listed one is
    // installed.
    if (resolved.isEmpty())
        resolved = QFontInfo(sizedFont(families, points)).family();
    return sizedFont({resolved}, points);
}
} // namespace

QFont MinchoFont(double points)
{
    // IPAMincho first: on Debian it is the one there, and naming a missing
    // font first makes every window look through all fonts at start-up.
    static QString family;
    return japaneseFont(family,
                        {QStringLiteral("IPAMincho"), QStringLiteral("ＭＳ 明朝"), QStringLiteral("MS Mincho"),
                         QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")},
                        points);
}

QFont GothicFont(double points)
{
    static QString family;
    return japaneseFont(family,
                        {QStringLiteral("IPAGothic"), QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                         QStringLiteral("IPAMincho"), QStringLiteral("Noto Sans Mono CJK JP")},
                        points);
}

void FixClientSize(QWidget *content)
{
    QRect box;
    // isHidden() is also true for a child not yet shown, so only one hidden by an explicit call is
    // left out. Child windows are skipped because their geometry is in screen coordinates.
    for (QObject *o : content->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && !w->isWindow() && !(w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden()))
            box = box.united(w->geometry());
    }
    // QRect::right() is left + width - 1: a child at 10 with width 100 gives 109, hence 110 here.
    // With no children the size is 0 x 0.
    content->setFixedSize(box.right() + 1, box.bottom() + 1);
}

void SetClientSize(QWidget *content, int widthTwips, int heightTwips)
{
    FixClientSize(content);
    // FixClientSize has already resized content, so width() and height() are now the least the
    // children need.
    content->setFixedSize(qMax(content->width(), tw(widthTwips)), qMax(content->height(), tw(heightTwips)));
}

void SetTextRed(QWidget *w, bool red)
{
    QPalette p = w->palette();
    // The plain colour comes from the application's default palette, because w's own may still
    // hold the red.
    const QColor c = red ? NegativeRed() : QPalette().color(QPalette::Text);
    p.setColor(QPalette::Text, c);
    // Edits draw with Text, labels with WindowText; setting both serves either.
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

bool InstallJapanese(QCoreApplication *app)
{
    // The default locale changes even when the translation below fails to load.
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
    // A view without a model counts as having no rows.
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

void CopyToClipboard(const QString &text, const pinora::ClipTable &table)
{
    auto *data = new QMimeData;
    data->setText(text);
    const QString html = pinora::HtmlMatching(text, table);
    if (!html.isEmpty())
        data->setHtml(html);
    QClipboard *cb = QGuiApplication::clipboard();
    cb->clear();
    cb->setMimeData(data); // the clipboard owns it from here
}

void FillClassBox(QComboBox *box, const QVector<pinora::ClassItem> &classes)
{
    // Signals stay blocked until return, so the caller must itself refresh whatever depends on the
    // choice.
    const QSignalBlocker block(box);
    box->clear();
    for (const pinora::ClassItem &c : classes)
        box->addItem(c.Name);
    box->setCurrentIndex(classes.isEmpty() ? -1 : 0);
}

void NameForReaders(QWidget *window, std::initializer_list<std::pair<const char *, const char *>> names)
{
    for (const auto &n : names) {
        const QString text = QString::fromUtf8(n.second);
        const auto found = window->findChildren<QWidget *>(QString::fromLatin1(n.first));
        for (QWidget *w : found) {
            // findChildren also descends into child windows; their controls are passed over.
            // window must be top-level, or nothing matches.
            if (w->window() != window)
                continue;
            if (qobject_cast<QComboBox *>(w))
                w->setAccessibleDescription(text);
            else
                w->setAccessibleName(text);
        }
    }
}

namespace {
class ActivationRepaint : public QObject {
public:
    explicit ActivationRepaint(QAbstractItemView *view) : QObject(view), m_view(view) {}

protected:
    // Returning true keeps the event from the viewport and the view, whose own handling would
    // redraw everything. If any listed colour differs between active and inactive, false lets that
    // full redraw happen; the highlight colours are not compared, since selected cells are redrawn
    // anyway.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::WindowActivate && event->type() != QEvent::WindowDeactivate)
            return false;
        const QPalette &p = m_view->viewport()->palette();
        for (auto role : {QPalette::Base, QPalette::AlternateBase, QPalette::Text, QPalette::Window,
                          QPalette::WindowText, QPalette::Button, QPalette::ButtonText})
            if (p.color(QPalette::Active, role) != p.color(QPalette::Inactive, role))
                return false;
        if (QItemSelectionModel *s = m_view->selectionModel())
            for (const QModelIndex &i : s->selectedIndexes())
                m_view->viewport()->update(m_view->visualRect(i));
        // The current cell's focus mark, where the style draws one.
        if (m_view->currentIndex().isValid())
            m_view->viewport()->update(m_view->visualRect(m_view->currentIndex()));
        Q_UNUSED(watched);
        return true;
    }

private:
    QAbstractItemView *m_view;
};
} // namespace

void RepaintSelectionOnlyOnActivation(QAbstractItemView *view)
{
    // The latest filter runs first, so this one acts before the view's own.
    view->viewport()->installEventFilter(new ActivationRepaint(view));
}

} // namespace ui
