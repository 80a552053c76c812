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
    LazyIconEngine(QStyle *style, QStyle::StandardPixmap which, const QStyleOption *option, const QWidget *widget)
        : style_(style), which_(which), widget_(const_cast<QWidget *>(widget)), rtl_(option && option->direction == Qt::RightToLeft)
    {
    }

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
    QIconEngine *clone() const override
    {
        auto *e = new LazyIconEngine(style_, which_, nullptr, widget_);
        e->rtl_ = rtl_;
        e->icon_ = icon_;
        e->read_ = read_;
        return e;
    }

private:
    const QIcon &real()
    {
        if (!read_) {
            read_ = true;
            if (style_) {
                QStyleOption option;
                option.direction = rtl_ ? Qt::RightToLeft : Qt::LeftToRight;
                icon_ = style_->standardIcon(which_, &option, widget_);
            }
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    QPointer<QWidget> widget_;
    bool rtl_;
    bool read_ = false;
    QIcon icon_;
};

class LazyIconStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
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
    if (!base)
        return;
    QApplication::setStyle(new LazyIconStyle(base));
}

} // namespace ui
