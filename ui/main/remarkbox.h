// A simple combo box: an edit field with its sorted item list always open
// below it.  The owner changes its height (the list shows when it is tall).
#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;

class RemarkBox : public QWidget {
    Q_OBJECT
public:
    explicit RemarkBox(QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QListWidget *list() const { return m_list; }

    QString text() const;
    void setText(const QString &t);
    void addItem(const QString &t);
    void clearItems();
    QStringList items() const;
    // True when w is this box or one of its parts.
    bool owns(const QWidget *w) const;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QLineEdit *m_edit;
    QListWidget *m_list;
};
