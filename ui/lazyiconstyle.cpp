// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lazyiconstyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace ui {
namespace {

// An icon that asks the style for the real one the first time it is used.
class LazyIconEngine : public QIconEngine {
public:
    // Of the option only the direction is kept, as the caller's object may be gone by the time the
    // icon is drawn.
    LazyIconEngine(QStyle *style, QStyle::StandardPixmap which, const QStyleOption *option, const QWidget *widget)
        : m_style(style), m_which(which), m_widget(const_cast<QWidget *>(widget)),
          m_rtl(option && option->direction == Qt::RightToLeft)
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return real().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return real().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return real().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return real().availableSizes(mode, state);
    }
    bool isNull() override { return real().isNull(); }
    QString key() const override { return QStringLiteral("pinora.lazy"); }
    // QIcon clones its engine when a shared icon is changed. The direction is copied by hand
    // because no option is passed, and an icon already read is taken along, so the copy does not
    // read it again.
    QIconEngine *clone() const override
    {
        auto *e = new LazyIconEngine(m_style, m_which, nullptr, m_widget);
        e->m_rtl = m_rtl;
        e->m_icon = m_icon;
        e->m_read = m_read;
        return e;
    }

private:
    // All drawing and size queries come through here, and the first of them reads the icon. m_read
    // is set even if the style is gone or has no such icon; the result is then a null icon and is
    // not asked for again.
    const QIcon &real()
    {
        if (!m_read) {
            m_read = true;
            if (m_style) {
                QStyleOption option;
                option.direction = m_rtl ? Qt::RightToLeft : Qt::LeftToRight;
                m_icon = m_style->standardIcon(m_which, &option, m_widget);
            }
        }
        return m_icon;
    }

    // Style and widget may be deleted before the first drawing; QPointer turns null then, and
    // real() tests the style before using it.
    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QPointer<QWidget> m_widget;
    bool m_rtl;
    bool m_read = false;
    QIcon m_icon;
};

class LazyIconStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        // The engine gets the base style, not this proxy: asking the proxy would return another
        // lazy icon, and so on without end.
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new LazyIconEngine(baseStyle(), which, option, widget));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

void UseLazyStandardIcons(QApplication *app)
{
    Q_UNUSED(app);
    if (dynamic_cast<LazyIconStyle *>(QApplication::style()))
        return;
    // A fresh copy of the style in use, so that the proxy owns its base.
    QStyle *base = QStyleFactory::create(QApplication::style()->name());
    // The factory returns null for a style it cannot make by name; the application then keeps the
    // style it has.
    if (!base)
        return;
    QApplication::setStyle(new LazyIconStyle(base));
}

} // namespace ui
