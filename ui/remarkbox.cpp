// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/remarkbox.h"

#include "core/files/codepage.h"
#include "core/prompter.h"
#include "ui/uicommon.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QResizeEvent>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// Heights in twips: the edit field (and the box before its first focus),
// the box while it has the focus (its list open) and after.
constexpr int kEditHeight = 300;
constexpr int kOpenHeight = 2340;
constexpr int kClosedHeight = 350;
// The longest remark the box takes: a line edit's usual limit.  The edit
// itself takes one character more, so that a longer paste shows as one.
constexpr int kRemarkMax = 32767;
} // namespace

RemarkBox::RemarkBox(pinora::Ledger &L, QWidget *parent) : QWidget(parent), L(L)
{
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("cmbRemarksEdit"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("cmbRemarksList"));
    m_list->setSortingEnabled(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list is the edit field's, as in a simple combo box: a click on an
    // item takes it and the focus stays in the field, where Up and Down
    // walk the list.  As a focus stop of its own the list would make an
    // item current, and so fill in a remark, when Tab or Shift+Tab passes.
    m_list->setFocusPolicy(Qt::NoFocus);
    // The box is one stop of its window's Tab order, passed to the edit
    // field; it is placed in that order as a whole (QWidget::setTabOrder
    // leaves a widget without a focus policy where it was made).
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_edit);
    m_edit->setMaxLength(kRemarkMax + 1);
    m_edit->installEventFilter(this);

    connect(m_edit, &QLineEdit::textEdited, this, &RemarkBox::cmbRemarksEdit_Change);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) {
        m_edit->setFocus(Qt::MouseFocusReason);
        pickRow(m_list->row(it));
    });
}

QString RemarkBox::text() const
{
    return m_edit->text();
}

void RemarkBox::setText(const QString &text)
{
    m_edit->setText(text.left(kRemarkMax));
    m_lastGood = m_edit->text();
}

void RemarkBox::setItems(const QStringList &items)
{
    clearAll();
    addItems(items);
}

void RemarkBox::clearAll()
{
    const QSignalBlocker block(m_list);
    m_list->clear();
    setText(QString());
}

void RemarkBox::place(int left, int top, int width)
{
    ui::Place(this, left, top, width, kEditHeight);
}

void RemarkBox::followFocus(const QWidget *now)
{
    const bool open = owns(now);
    if (open == m_open)
        return;
    m_open = open;
    setGeometry(x(), y(), this->width(), ui::tw(open ? kOpenHeight : kClosedHeight));
    if (open)
        raise();
}

void RemarkBox::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    const int editHeight = qMin(height(), ui::tw(kEditHeight));
    m_edit->setGeometry(0, 0, width(), editHeight);
    m_list->setGeometry(0, editHeight, width(), qMax(0, height() - editHeight));
    // Closed, the box is a little taller than its field: the list stays
    // hidden rather than show its top edge over the entry list below.
    m_list->setVisible(m_open && height() > editHeight);
}

bool RemarkBox::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_edit && e->type() == QEvent::InputMethod)
        m_composing = !static_cast<QInputMethodEvent *>(e)->preeditString().isEmpty();
    else if (o == m_edit && e->type() == QEvent::FocusOut)
        m_composing = false;
    // Return while a preedit is open commits it; it does not press the
    // window's default button.
    if (o == m_edit && m_composing && e->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            e->accept();
            return true;
        }
    }
    // Up and Down in the edit field walk the list, as in a simple combo box.
    if (o == m_edit && e->type() == QEvent::KeyPress && m_list->count() > 0) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->modifiers() == Qt::NoModifier && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
            int row = m_list->currentRow();
            if (k->key() == Qt::Key_Down)
                row = row < 0 ? 0 : qMin(row + 1, m_list->count() - 1);
            else
                row = qMax(row - 1, 0);
            const QSignalBlocker block(m_list);
            m_list->setCurrentRow(row);
            pickRow(row);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void RemarkBox::cmbRemarksEdit_Change(const QString &edited)
{
    QString text = edited;
    if (text.size() > kRemarkMax) {
        // More than the box takes came in at the cursor: what does not fit
        // is cut from the end of what came in.  A paste is told so; a
        // character typed at the limit is just not taken.
        const int excess = int(text.size()) - kRemarkMax;
        const int cursor = m_edit->cursorPosition();
        const bool typed = m_lastGood.size() == kRemarkMax && text.size() == kRemarkMax + 1;
        text.remove(qMax(0, cursor - excess), excess);
        m_edit->setText(text);
        m_edit->setCursorPosition(qMax(0, cursor - excess));
        if (!typed)
            L.prompt->Ask(QStringLiteral("備考は%1文字までです。入りきらない部分は切り捨てました。").arg(kRemarkMax),
                          pinora::Buttons::Ok, pinora::Icon::Exclamation);
    }
    const QString problem = pinora::StorableProblem(text);
    if (!problem.isEmpty()) {
        // The files cannot carry it: give the text back as it was.
        const int pos = qMin(m_edit->cursorPosition(), int(m_lastGood.size()));
        m_edit->setText(m_lastGood);
        m_edit->setCursorPosition(pos);
        L.prompt->Ask(problem, pinora::Buttons::Ok, pinora::Icon::Exclamation);
        return;
    }
    m_lastGood = text;
    // Show the first item that begins with the text.
    const QSignalBlocker block(m_list);
    for (int i = 0; i < m_list->count(); ++i) {
        if (!text.isEmpty() && m_list->item(i)->text().startsWith(text)) {
            m_list->setCurrentRow(i);
            m_list->scrollToItem(m_list->item(i));
            return;
        }
    }
    m_list->setCurrentRow(-1);
}

void RemarkBox::pickRow(int row)
{
    if (row < 0 || row >= m_list->count())
        return;
    setText(m_list->item(row)->text());
    m_edit->selectAll();
}

void RemarkBox::addItem(const QString &text)
{
    m_list->addItem(text);
}

void RemarkBox::addItems(const QStringList &texts)
{
    if (texts.isEmpty())
        return;
    // The sorted list would place every item on its own, telling the view
    // each time.  The same places are worked out here on bare items, by the
    // list's own order and with each new item going before the items equal
    // to it, as the sorted insertion does; then the list is filled once.
    std::vector<std::unique_ptr<QListWidgetItem>> added;
    added.reserve(texts.size());
    // The list's own items are deleted when it is cleared: everything
    // needed of them afterwards is taken as text before.
    std::vector<QListWidgetItem *> order;
    order.reserve(m_list->count() + texts.size());
    for (int i = 0; i < m_list->count(); ++i)
        order.push_back(m_list->item(i));
    const auto less = [](const QListWidgetItem *a, const QListWidgetItem *b) { return *a < *b; };
    for (const QString &t : texts) {
        added.push_back(std::make_unique<QListWidgetItem>(t));
        order.insert(std::lower_bound(order.begin(), order.end(), added.back().get(), less), added.back().get());
    }
    QStringList all;
    all.reserve(int(order.size()));
    for (const QListWidgetItem *it : order)
        all.append(it->text());
    order.clear();
    const int current = m_list->currentRow();
    const QString currentText = current >= 0 ? m_list->item(current)->text() : QString();
    const QSignalBlocker block(m_list);
    m_list->setSortingEnabled(false);
    m_list->clear();
    m_list->addItems(all);
    m_list->setSortingEnabled(true);
    for (int i = 0; current >= 0 && i < m_list->count(); ++i) {
        if (m_list->item(i)->text() == currentText) {
            m_list->setCurrentRow(i);
            break;
        }
    }
}

void RemarkBox::clearItems()
{
    const QSignalBlocker block(m_list);
    m_list->clear();
}

QStringList RemarkBox::items() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out.append(m_list->item(i)->text());
    return out;
}

bool RemarkBox::owns(const QWidget *w) const
{
    return w && (w == this || isAncestorOf(w));
}
