// SPDX-License-Identifier: GPL-3.0-or-later
// The characters Linux input gives where Windows has its own, through the
// text boxes as an input method hands them over: the remark box and the
// class editor take them, and refuse what the files cannot carry.
#include "tests/support/child.h"
#include "tests/support/scripted.h"

#include "core/fullwidth.h"
#include "core/settings.h"
#include "ui/remarkbox.h"
#include "ui/settings/frmClas.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>

using testsupport::Child;

namespace {

// text committed by the input method into edit.
void commit(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(edit, &e);
}

} // namespace

class TestTextBoxes : public QObject {
    Q_OBJECT
private slots:
    void typed_data();
    void typed();
};

void TestTextBoxes::typed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    const char16_t forms[] = {0x301C, 0x2212, 0x2016, 0x00A2, 0x00A3, 0x00AC, 0x2014};
    for (const char16_t c : forms)
        QTest::addRow("U+%04X", unsigned(c)) << QString(QChar(c)) << true;
    QTest::newRow("emoji") << QStringLiteral("\U0001F363") << false;
}

void TestTextBoxes::typed()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    TestBook b(1);
    const QString text = QStringLiteral("1月") + typed + QStringLiteral("3月");
    const QString refused = pinora::StorableProblem(typed);

    RemarkBox box(b.L);
    box.show();
    commit(box.lineEdit(), QStringLiteral("1月"));
    commit(box.lineEdit(), typed + QStringLiteral("3月"));
    QCOMPARE(box.text(), taken ? text : QStringLiteral("1月"));
    QCOMPARE(b.prompt.texts(), taken ? QStringList() : QStringList{refused});

    b.prompt.shown.clear();
    frmClas dlg(b.L);
    dlg.show();
    auto *txt = Child<QLineEdit>(&dlg, "txtInput");
    commit(txt, QStringLiteral("雑") + typed);
    Child<QPushButton>(&dlg, "comAdd")->click();
    QCOMPARE(b.L.ExpenseClasses.size(), taken ? 2 : 1);
    QCOMPARE(b.prompt.texts(), taken ? QStringList() : QStringList{refused});
    if (!taken)
        return;
    // Saved and read again: the code page's own form of the character.
    QVERIFY(SettingsSave(b.L));
    SettingsLoad(b.L);
    QCOMPARE(b.L.ExpenseClasses.size(), 2);
    QCOMPARE(b.L.ExpenseClasses.at(1).Name,
             pinora::FromCp932(pinora::ToCp932(pinora::ToFullWidth(QStringLiteral("雑") + typed))));
    QVERIFY(pinora::IsStorable(b.L.ExpenseClasses.at(1).Name));
}

QTEST_MAIN(TestTextBoxes)
#include "test_textboxes.moc"
