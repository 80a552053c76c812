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
constexpr int kEditHeight = 300;   // twips
} // namespace

RemarkBox::RemarkBox(pinora::Ledger &L, QWidget *parent) : QWidget(parent), L(L)
{
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("cmbRemarksEdit"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("cmbRemarksList"));
    list_->setSortingEnabled(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusProxy(edit_);
    edit_->installEventFilter(this);

    connect(edit_, &QLineEdit::textEdited, this, &RemarkBox::onEdited);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) { pickRow(list_->row(it)); });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (list_->hasFocus())
            pickRow(row);
    });
}

QString RemarkBox::text() const
{
    return edit_->text();
}

void RemarkBox::setText(const QString &text)
{
    edit_->setText(text);
    lastGood_ = text;
}

void RemarkBox::setItems(const QStringList &items)
{
    clearAll();
    addItems(items);
}

void RemarkBox::clearAll()
{
    const QSignalBlocker block(list_);
    list_->clear();
    setText(QString());
}

void RemarkBox::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    const int editHeight = qMin(height(), ui::tw(kEditHeight));
    edit_->setGeometry(0, 0, width(), editHeight);
    list_->setGeometry(0, editHeight, width(), qMax(0, height() - editHeight));
    list_->setVisible(height() > editHeight);
}

bool RemarkBox::eventFilter(QObject *o, QEvent *e)
{
    if (o == edit_ && e->type() == QEvent::InputMethod)
        composing_ = !static_cast<QInputMethodEvent *>(e)->preeditString().isEmpty();
    else if (o == edit_ && e->type() == QEvent::FocusOut)
        composing_ = false;
    // Return while a preedit is open commits it; it does not press the
    // window's default button.
    if (o == edit_ && composing_ && e->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            e->accept();
            return true;
        }
    }
    // Up and Down in the edit field walk the list, as in a simple combo box.
    if (o == edit_ && e->type() == QEvent::KeyPress && list_->count() > 0) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->modifiers() == Qt::NoModifier && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
            int row = list_->currentRow();
            if (k->key() == Qt::Key_Down)
                row = row < 0 ? 0 : qMin(row + 1, list_->count() - 1);
            else
                row = qMax(row - 1, 0);
            const QSignalBlocker block(list_);
            list_->setCurrentRow(row);
            pickRow(row);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void RemarkBox::onEdited(const QString &text)
{
    const QString problem = pinora::StorableProblem(text);
    if (!problem.isEmpty()) {
        // The files cannot carry it: give the text back as it was.
        const int pos = qMin(edit_->cursorPosition(), int(lastGood_.size()));
        edit_->setText(lastGood_);
        edit_->setCursorPosition(pos);
        L.prompt->Ask(problem, pinora::Buttons::Ok, pinora::Icon::Exclamation);
        return;
    }
    lastGood_ = text;
    // Show the first item that begins with the text.
    const QSignalBlocker block(list_);
    for (int i = 0; i < list_->count(); ++i) {
        if (!text.isEmpty() && list_->item(i)->text().startsWith(text)) {
            list_->setCurrentRow(i);
            list_->scrollToItem(list_->item(i));
            return;
        }
    }
    list_->setCurrentRow(-1);
}

void RemarkBox::pickRow(int row)
{
    if (row < 0 || row >= list_->count())
        return;
    setText(list_->item(row)->text());
    edit_->selectAll();
}

void RemarkBox::addItem(const QString &text)
{
    list_->addItem(text);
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
    std::vector<QListWidgetItem *> order;
    order.reserve(list_->count() + texts.size());
    for (int i = 0; i < list_->count(); ++i)
        order.push_back(list_->item(i));
    const auto less = [](const QListWidgetItem *a, const QListWidgetItem *b) { return *a < *b; };
    for (const QString &t : texts) {
        added.push_back(std::make_unique<QListWidgetItem>(t));
        order.insert(std::lower_bound(order.begin(), order.end(), added.back().get(), less), added.back().get());
    }
    QStringList all;
    all.reserve(int(order.size()));
    for (const QListWidgetItem *it : order)
        all.append(it->text());
    const int current = list_->currentRow();
    const QString currentText = current >= 0 ? list_->item(current)->text() : QString();
    const QSignalBlocker block(list_);
    list_->setSortingEnabled(false);
    list_->clear();
    list_->addItems(all);
    list_->setSortingEnabled(true);
    if (current >= 0) {
        const auto found = std::find_if(order.begin(), order.end(), [&](const QListWidgetItem *it) {
            return it->text() == currentText;
        });
        list_->setCurrentRow(int(found - order.begin()));
    }
}

void RemarkBox::clearItems()
{
    const QSignalBlocker block(list_);
    list_->clear();
}

QStringList RemarkBox::items() const
{
    QStringList out;
    for (int i = 0; i < list_->count(); ++i)
        out.append(list_->item(i)->text());
    return out;
}

bool RemarkBox::owns(const QWidget *w) const
{
    return w && (w == this || isAncestorOf(w));
}
