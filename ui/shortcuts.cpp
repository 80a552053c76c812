#include "shortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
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
        windows_.removeIf([](const Entry &e) { return e.window.isNull(); });
        windows_.append({window, rule});
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::ShortcutOverride || !o->isWidgetType())
            return false;
        QWidget *window = static_cast<QWidget *>(o)->window();
        for (const Entry &entry : std::as_const(windows_)) {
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
    static bool matchesMenuItem(QWidget *window, const QKeyEvent *k)
    {
        if (k->key() == Qt::Key_unknown || k->key() == 0)
            return false;
        const QKeySequence typed(k->keyCombination());
        const auto actions = window->findChildren<QAction *>();
        for (const QAction *a : actions) {
            if (!a->isEnabled() || !a->isVisible())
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
    QList<Entry> windows_;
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

} // namespace

void KeepMenuShortcuts(QWidget *window)
{
    filter()->add(window, Rule::MenuFirst);
}

void KeepKeysInWindow(QWidget *window)
{
    filter()->add(window, Rule::KeepAll);
}

} // namespace ui
