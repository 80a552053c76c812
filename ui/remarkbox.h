// SPDX-License-Identifier: GPL-3.0-or-later
// A simple combo box: an edit field with its sorted item list always open
// below it; the list shows below the first 300 twips.  The box opens over
// what lies below it while it holds the focus and closes to a little more
// than the edit field when the focus leaves.  Text the files cannot carry
// is refused as it is typed or pasted.
#pragma once

#include "core/ledger.h"

#include <QWidget>

class QLineEdit;
class QListWidget;

class RemarkBox : public QWidget {
    Q_OBJECT
public:
    explicit RemarkBox(pinora::Ledger &L, QWidget *parent = nullptr);
    QLineEdit *lineEdit() const { return m_edit; }
    QListWidget *list() const { return m_list; }
    QString text() const;
    void setText(const QString &text);
    // Replaces the items (shown sorted) and empties the edit text.
    void setItems(const QStringList &items);
    void clearAll();
    // The items one by one (kept sorted) and their removal; the edit text stays.
    void addItem(const QString &text);
    void addItems(const QStringList &texts);
    void clearItems();
    QStringList items() const;
    // True when w is this box or one of its parts.
    bool owns(const QWidget *w) const;
    // Places the box (in twips) at its first height, the edit field alone.
    void place(int left, int top, int width);
    // Opens the box (raised over its neighbours) when now is the box or one
    // of its parts, closes it otherwise; the owner hands on the focus
    // changes that concern its window.
    void followFocus(const QWidget *now);
    // True while an input method composes text in the edit field.
    bool composing() const { return m_composing; }

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void cmbRemarksEdit_Change(const QString &edited);
    void pickRow(int row);

    pinora::Ledger &L;
    QLineEdit *m_edit;
    QListWidget *m_list;
    QString m_lastGood;
    bool m_composing = false;
    bool m_open = false;
};
