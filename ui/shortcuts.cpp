// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shortcuts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <QWidget>

namespace ui {

namespace {

enum class Rule { MenuFirst, KeepAll };

// Looks at every ShortcutOverride: Qt sends it to the focus widget before it
// asks the shortcut map, and a widget that accepts it gets the key instead.
class ShortcutFilter : public QObject {
public:
    using QObject::QObject;

    void add(QWidget *window, Rule rule)
    {
        m_windows.removeIf([](const Entry &e) { return e.window.isNull(); });
        m_windows.append({window, rule});
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::ShortcutOverride || !o->isWidgetType())
            return false;
        QWidget *window = static_cast<QWidget *>(o)->window();
        if (inOpenComboList(window, static_cast<QKeyEvent *>(e))) {
            // The list takes Enter (it chooses the item and closes), and
            // accepted the key goes no further: the default button of the
            // window below sees it only when it is pressed again.
            e->accept();
            return false;
        }
        for (const Entry &entry : std::as_const(m_windows)) {
            if (entry.window != window)
                continue;
            auto *k = static_cast<QKeyEvent *>(e);
            if (entry.rule == Rule::KeepAll) {
                // Accepted: the key goes to the focus widget as a key press.
                e->accept();
                return true;
            }
            if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier)
                return false;
            if (typingToUndo(o, k))
                return false;
            if (matchesMenuItem(window, k)) {
                // Not accepted: the shortcut map hands the key to the item.
                e->ignore();
                return true;
            }
            return false;
        }
        return false;
    }

private:
    static bool inOpenComboList(const QWidget *window, const QKeyEvent *k)
    {
        return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && window->isVisible()
               && window == QApplication::activePopupWidget() && qobject_cast<QComboBox *>(window->parentWidget());
    }

    // The undo and redo keys of a text box undo and redo its typing first,
    // as long as it has typing to take back or do again.
    static bool typingToUndo(QObject *o, const QKeyEvent *k)
    {
        auto *edit = qobject_cast<QLineEdit *>(o);
        if (!edit || edit->isReadOnly())
            return false;
        if (k->matches(QKeySequence::Undo))
            return edit->isUndoAvailable();
        if (k->matches(QKeySequence::Redo))
            return edit->isRedoAvailable();
        return false;
    }

    // The window whose menus hold the action (a window opened from this one
    // is among its children, with menus of its own).
    static const QWidget *owningWindow(const QAction *a)
    {
        for (const QObject *p = a->parent(); p; p = p->parent()) {
            if (p->isWidgetType()) {
                auto *w = static_cast<const QWidget *>(p);
                if (w->isWindow() && !qobject_cast<const QMenu *>(w))
                    return w;
            }
        }
        return nullptr;
    }

    static bool matchesMenuItem(QWidget *window, const QKeyEvent *k)
    {
        if (k->key() == Qt::Key_unknown || k->key() == 0)
            return false;
        const QKeySequence typed(k->keyCombination());
        const auto actions = window->findChildren<QAction *>();
        for (const QAction *a : actions) {
            if (!a->isEnabled() || !a->isVisible() || owningWindow(a) != window)
                continue;
            for (const QKeySequence &s : a->shortcuts())
                if (s.matches(typed) == QKeySequence::ExactMatch)
                    return true;
        }
        return false;
    }

    struct Entry {
        QPointer<QWidget> window;
        Rule rule;
    };
    QList<Entry> m_windows;
};

ShortcutFilter *filter()
{
    static QPointer<ShortcutFilter> f;
    if (!f) {
        f = new ShortcutFilter(qApp);
        qApp->installEventFilter(f);
    }
    return f;
}

// Draws the highlighted item as the style draws an opened one, so that the
// user sees which of the items Enter will run.
class SharedKeyMenuBar : public QMenuBar {
public:
    using QMenuBar::QMenuBar;
    void setArmed(bool on)
    {
        m_armed = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QMenuBar::paintEvent(e);
        QAction *a = activeAction();
        if (!m_armed || !a)
            return;
        QPainter p(this);
        QStyleOptionMenuItem opt;
        initStyleOption(&opt, a);
        opt.rect = actionGeometry(a);
        opt.state |= QStyle::State_Selected | QStyle::State_Sunken | QStyle::State_HasFocus;
        style()->drawControl(QStyle::CE_MenuBarItem, &opt, &p, this);
    }

private:
    bool m_armed = false;
};

class AccessKeyCycler : public QObject {
public:
    explicit AccessKeyCycler(SharedKeyMenuBar *bar) : QObject(bar), m_bar(bar) { bar->installEventFilter(this); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o != m_bar)
            return false;
        switch (e->type()) {
        case QEvent::Shortcut: {
            auto *s = static_cast<QShortcutEvent *>(e);
            const QList<QAction *> sharing = sharingKey(s->key());
            if (sharing.size() < 2)
                return false;
            moveOn(sharing);
            return true;
        }
        case QEvent::ShortcutOverride: {
            // While an item is highlighted, Enter and Esc are the menu bar's,
            // not the window's default button.
            const int key = static_cast<QKeyEvent *>(e)->key();
            if (m_armed
                && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Space)) {
                e->accept();
                return true;
            }
            return false;
        }
        case QEvent::KeyPress: {
            if (!m_armed)
                return false;
            auto *k = static_cast<QKeyEvent *>(e);
            switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space: act(); return true;
            case Qt::Key_Escape:
                leave();
                m_bar->setActiveAction(nullptr);
                return true;
            default: break;
            }
            const QKeySequence plain(k->key());
            const QList<QAction *> sharing = sharingKey(QKeySequence(Qt::ALT | Qt::Key(k->key())));
            if (!plain.isEmpty() && sharing.size() >= 2) {
                moveOn(sharing);
                return true;
            }
            return false;
        }
        case QEvent::FocusOut:
            if (static_cast<QFocusEvent *>(e)->reason() != Qt::PopupFocusReason)
                setArmed(false);
            return false;
        default: return false;
        }
    }

private:
    QList<QAction *> sharingKey(const QKeySequence &key) const
    {
        QList<QAction *> out;
        for (QAction *a : m_bar->actions())
            if (a->isVisible() && a->isEnabled() && QKeySequence::mnemonic(a->text()) == key)
                out.append(a);
        return out;
    }

    // Highlights the next of the items after the highlighted one, without
    // running it or opening its menu.
    void moveOn(const QList<QAction *> &sharing)
    {
        const int at = m_armed ? sharing.indexOf(m_bar->activeAction()) : -1;
        QAction *next = sharing.at((at + 1) % sharing.size());
        if (!m_armed) {
            m_before = QApplication::focusWidget();
            setArmed(true);
        }
        m_bar->setFocus(Qt::ShortcutFocusReason);
        // The menu bar highlights the item under the pointer without opening it.
        const QPoint p = m_bar->actionGeometry(next).center();
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(m_bar->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(m_bar, &move);
    }

    void act()
    {
        QAction *a = m_bar->activeAction();
        leave();
        if (!a)
            return;
        if (a->menu())
            m_bar->setActiveAction(a);
        else
            a->trigger();
    }

    void setArmed(bool on)
    {
        m_armed = on;
        m_bar->setArmed(on);
    }

    void leave()
    {
        setArmed(false);
        if (m_before)
            m_before->setFocus(Qt::ShortcutFocusReason);
        else
            m_bar->clearFocus();
        m_before = nullptr;
    }

    SharedKeyMenuBar *m_bar;
    QPointer<QWidget> m_before;
    bool m_armed = false;
};

} // namespace

QMenuBar *NewMenuBarSharingAccessKeys(QWidget *parent)
{
    auto *bar = new SharedKeyMenuBar(parent);
    new AccessKeyCycler(bar);
    return bar;
}

void KeepMenuShortcuts(QWidget *window)
{
    filter()->add(window, Rule::MenuFirst);
}

void KeepKeysInWindow(QWidget *window)
{
    filter()->add(window, Rule::KeepAll);
}

} // namespace ui
