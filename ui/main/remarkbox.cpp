/*
 * Joins an edit field and a sorted list into one widget in which picking a list item copies its
 * text into the field, while filling or clearing the list leaves the field as it is.
 */
#include "remarkbox.h"

#include <QLineEdit>
#include <QListWidget>
#include <QResizeEvent>

RemarkBox::RemarkBox(QWidget *parent) : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("cmbRemarksEdit"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("cmbRemarksList"));
    m_list->setSortingEnabled(true);
    m_list->setFocusPolicy(Qt::ClickFocus);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) { m_edit->setText(it->text()); });
    // Arrow keys in the list land here. The current item also changes when the program fills or
    // clears the list, with a null item if none is left; the focus test keeps that out of the
    // field.
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *it) {
        if (it && m_list->hasFocus())
            m_edit->setText(it->text());
    });
    setFocusProxy(m_edit);
}

QString RemarkBox::text() const
{
    return m_edit->text();
}

void RemarkBox::setText(const QString &t)
{
    m_edit->setText(t);
}

void RemarkBox::addItem(const QString &t)
{
    m_list->addItem(t);
}

void RemarkBox::clearItems()
{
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

void RemarkBox::resizeEvent(QResizeEvent *e)
{
    const int editHeight = qMin(e->size().height(), 20);
    m_edit->setGeometry(0, 0, e->size().width(), editHeight);
    const int rest = e->size().height() - editHeight;
    m_list->setGeometry(0, editHeight, e->size().width(), qMax(0, rest));
    // At height 24 the field takes 20 and the remaining 4 are too few, so the list hides; at 25 it
    // shows.
    m_list->setVisible(rest > 4);
}
