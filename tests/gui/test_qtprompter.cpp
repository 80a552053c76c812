// SPDX-License-Identifier: GPL-3.0-or-later
// The message boxes as shown: the button Enter presses is the one asked
// for, so that a question whose Yes replaces a file needs a deliberate yes.
#include "ui/main/qtprompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

using namespace pinora;

// Each data row is run against a message box that blocks its caller. A zero-delay timer is queued
// first; the box's own event loop then fires it, and the callback notes the default button and
// presses Return. The prompter call returns after that, so the test can compare both the button
// shown as default and the answer handed back.
class TestQtPrompter : public QObject {
    Q_OBJECT
private slots:
    void enterPressesTheDefault_data();
    void enterPressesTheDefault();
};

void TestQtPrompter::enterPressesTheDefault_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("asked"); // -1: Ask without a default
    QTest::addColumn<int>("shownDefault");
    QTest::addColumn<int>("answer");
    QTest::newRow("yes/no, no asked") << int(Buttons::YesNo) << int(Answer::No) << int(QMessageBox::No)
                                      << int(Answer::No);
    QTest::newRow("yes/no, plain question") << int(Buttons::YesNo) << -1 << int(QMessageBox::Yes) << int(Answer::Yes);
    QTest::newRow("yes/no/cancel, cancel asked")
        << int(Buttons::YesNoCancel) << int(Answer::Cancel) << int(QMessageBox::Cancel) << int(Answer::Cancel);
    // No is not among the buttons of this box, so the request cannot be met: Ok is expected as the
    // default and as the answer.
    QTest::newRow("ok, no asked: the box has only ok")
        << int(Buttons::Ok) << int(Answer::No) << int(QMessageBox::Ok) << int(Answer::Ok);
}

void TestQtPrompter::enterPressesTheDefault()
{
    QFETCH(int, buttons);
    QFETCH(int, asked);
    QFETCH(int, shownDefault);
    QFETCH(int, answer);
    // -2 survives if the timer met no visible box, while -1 stands for a box without a default
    // button, so a failure tells the two apart.
    int seen = -2;
    QTimer::singleShot(0, [&seen] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            seen = box->defaultButton() ? box->standardButton(box->defaultButton()) : -1;
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    QtPrompter p;
    const Answer a = asked < 0
                         ? p.Ask(QStringLiteral("上書きしてよろしいですか？"), Buttons(buttons), Icon::Exclamation)
                         : p.AskDefault(QStringLiteral("上書きしてよろしいですか？"), Buttons(buttons),
                                        Icon::Exclamation, Answer(asked));
    QCOMPARE(seen, shownDefault);
    QCOMPARE(int(a), answer);
}

QTEST_MAIN(TestQtPrompter)
#include "test_qtprompter.moc"
