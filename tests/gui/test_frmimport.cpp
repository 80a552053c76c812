// SPDX-License-Identifier: GPL-3.0-or-later
// The import window: what it shows of a statement, a text the month file
// cannot hold, columns chosen for an unknown header and remembered, and the
// ways in from the main window (a dropped file, a file that is no statement).
#include "core/files/codepage.h"
#include "tests/support/mainwindow.h"
#include "tests/support/scripted.h"
#include "ui/import/frmImport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QtTest/QtTest>

using namespace pinora;

namespace {

// PINORA_FIXTURES has to be a string literal supplied by the build, because it is joined to the
// folder name at compile time inside QStringLiteral.
QString fixture(const char *name)
{
    return QStringLiteral(PINORA_FIXTURES "/statements/") + QString::fromUtf8(name);
}

QTableWidget *table(QWidget *w)
{
    return w->findChild<QTableWidget *>(QStringLiteral("tblRows"));
}

// The row and column must name a cell that holds an item: item() gives null for an empty one, and
// the text is read straight from it. Both count from 0.
QString cell(QWidget *w, int row, int column)
{
    return table(w)->item(row, column)->text();
}

// Closes the import window as soon as it is open, after looking at it
// (unless the look took the rows in).
void whenOpen(const std::function<void(frmImport *)> &look)
{
    // A modal window blocks the call that opens it, so the look has to be arranged first: call
    // this before the action that opens the window. The timer then fires inside the window's own
    // event loop, every 20 ms, and does nothing until the active modal widget is a frmImport.
    auto *timer = new QTimer(qApp);
    // The timer is also the context of the connection, so the lambda goes when the timer goes.
    // look is copied in, because whenOpen has returned long before the lambda runs; whatever look
    // itself refers to must outlive the window.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, look] {
        if (auto *d = qobject_cast<frmImport *>(QApplication::activeModalWidget())) {
            // Deletion is deferred because this code runs from the timer's own signal. One call of
            // whenOpen therefore serves one window, and a second window needs a second call.
            timer->deleteLater();
            look(d);
            // A look that clicks the import button may have accepted and hidden the window
            // already. Rejecting it then would replace the accepted result.
            if (d->isVisible())
                d->reject();
        }
    });
    timer->start(20);
}

} // namespace

// Qt Test runs the private slots as separate tests, in the order they are declared. Each one
// builds its own TestBook, so no ledger or settings pass from one to the next.
class TestFrmImport : public QObject {
    Q_OBJECT
private slots:
    void showsTheStatement()
    {
        TestBook b(25);
        // With start day 25, 1 May falls in the period from 25 April to 24 May, which carries the
        // name of April. That is why the counts label below speaks of 2024年04月分 though the date is
        // in May.
        b.L.CurrentDate = QDate(2024, 5, 1);
        // The remark listed under 食費 is the very text of the first statement row. This is how that
        // row gets its class and its tick without a hand touching it.
        b.L.ExpenseClasses = {{QStringLiteral("食費"), {QStringLiteral("ｶｰﾄﾞ ｲﾅｹﾞﾔ")}}};
        frmImport w(b.L, fixture("bank_sjis.csv"));
        QCOMPARE(w.Problem(), QString());
        QCOMPARE(w.windowTitle(), QStringLiteral("明細の取り込み"));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lblFile"))->text(), QStringLiteral("bank_sjis.csv"));
        QVERIFY(w.findChild<QLabel *>(QStringLiteral("lblLayout"))
                    ->text()
                    .startsWith(QStringLiteral("銀行明細（出金・入金）")));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lblEncoding"))->text(), QStringLiteral("Shift_JIS"));
        QVERIFY(w.findChild<QGroupBox *>(QStringLiteral("grpColumns"))->isHidden());
        auto *import = w.findChild<QPushButton *>(QStringLiteral("comImport"));
        QCOMPARE(import->text(), QStringLiteral("取り込み(&I)"));
        QVERIFY(import->isDefault());
        QCOMPARE(w.findChild<QPushButton *>(QStringLiteral("comCancel"))->text(), QStringLiteral("キャンセル"));
        QCOMPARE(table(&w)->rowCount(), 3);
        // The empty first string stands in for the tick column, which the loop skips, so that the
        // index in this list equals the column number. A new column needs an entry here too, since
        // at() stops on an index past the end.
        const QStringList first{
            QString(),     QStringLiteral("2024/04/25"), QStringLiteral("ｶｰﾄﾞ ｲﾅｹﾞﾔ"), QStringLiteral("-1,234"),
            KindExpense(), QStringLiteral("食費"),       QStringLiteral("新規")};
        for (int c = 1; c < frmImport::ColumnCount; ++c)
            QCOMPARE(cell(&w, 0, c), first.at(c));
        QCOMPARE(table(&w)->item(0, frmImport::ColCheck)->checkState(), Qt::Checked);
        QCOMPARE(cell(&w, 1, frmImport::ColAmount), QStringLiteral("250,000"));
        QCOMPARE(cell(&w, 1, frmImport::ColKind), KindIncome());
        // 5/2 lies in the next period (start day 25 → 4/25 - 5/24: in it).
        QCOMPARE(cell(&w, 2, frmImport::ColState), QStringLiteral("新規"));
        // The text with quotation marks is marked and says why.
        QVERIFY(!table(&w)->item(2, frmImport::ColText)->toolTip().isEmpty());
        QVERIFY(table(&w)->item(0, frmImport::ColText)->toolTip().isEmpty());
        QVERIFY(w.findChild<QLabel *>(QStringLiteral("lblCounts"))
                    ->text()
                    .startsWith(QStringLiteral("2024年04月分へ　新規 3 行、取り込み済み 0 行")));
        // Rows were ticked when the window was left, so this shows that a tick alone changes
        // nothing: the ledger stays empty and unmodified.
        w.reject();
        QVERIFY(b.L.EntryTable.isEmpty());
        QVERIFY(!b.L.Modified);
    }

    void aTextTheFileCannotHoldMustBeEditedOrUnchecked()
    {
        TestBook b(25);
        b.L.CurrentDate = QDate(2024, 5, 1);
        // Here 食費 has no remarks, so no row gets its class from the ledger. The row given a class
        // by hand is the one taken in, and the count of 1 at the end relies on that.
        b.L.ExpenseClasses = {{QStringLiteral("食費"), {}}};
        frmImport w(b.L, fixture("bank_sjis.csv"));
        QTableWidget *t = table(&w);
        t->item(2, frmImport::ColClass)->setText(QStringLiteral("食費")); // checks the row
        QCOMPARE(t->item(2, frmImport::ColCheck)->checkState(), Qt::Checked);
        w.findChild<QPushButton *>(QStringLiteral("comImport"))->click();
        QCOMPARE(b.prompt.shown.size(), 1);
        QVERIFY(b.prompt.shown.at(0).text.startsWith(QStringLiteral("4 行目の内容は月のファイルに保存できません。")));
        QVERIFY(b.L.EntryTable.isEmpty());
        QCOMPARE(t->currentRow(), 2);
        // New text is judged at once: the tooltip goes as soon as the text can be stored. The row
        // keeps its tick, so the second click needs no further step.
        t->item(2, frmImport::ColText)->setText(QStringLiteral("ﾃﾞﾝｷﾀﾞｲ 5月分"));
        QVERIFY(t->item(2, frmImport::ColText)->toolTip().isEmpty());
        w.findChild<QPushButton *>(QStringLiteral("comImport"))->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(b.L.EntryTable.size(), 1);
        // The entry keeps just the day of the month, 2 for 2 May, and an expense is stored with a
        // minus sign.
        QCOMPARE(b.L.EntryTable.at(0),
                 (Entry{2, KindExpense(), QStringLiteral("食費"), -8500, QStringLiteral("ﾃﾞﾝｷﾀﾞｲ 5月分")}));
        QCOMPARE(w.Outcome().added, 1);
    }

    void keysInTheTableEnterEndsAnEditSpaceTicks()
    {
        TestBook b(25);
        b.L.CurrentDate = QDate(2024, 5, 1);
        frmImport w(b.L, fixture("bank_sjis.csv"));
        w.show();
        // Keyboard focus exists only in an active window. Without this and the wait below,
        // focusWidget() could not find the cell editor, which has no name to look it up by.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTableWidget *t = table(&w);
        t->setCurrentCell(2, frmImport::ColText);
        t->editItem(t->item(2, frmImport::ColText));
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(edit);
        edit->selectAll();
        edit->insert(QStringLiteral("電気代")); // typed through an input method
        // The import button is the dialog's default, so a Return that got past the editor would
        // press it. The window still being visible, no message shown and the ledger still empty
        // prove that the key ended the edit and did nothing more.
        QTest::keyClick(edit, Qt::Key_Return);
        // The item delegate commits the text after the key event has returned, so the value has to
        // be waited for rather than read at once. The same holds for the focus coming back to the
        // table.
        QTRY_COMPARE(t->item(2, frmImport::ColText)->text(), QStringLiteral("電気代"));
        QVERIFY(w.isVisible());
        // Space ticks the current row from any of its cells, and clears it.
        QTRY_VERIFY(t->hasFocus());
        t->setCurrentCell(2, frmImport::ColClass);
        QTest::keyClick(t, Qt::Key_Space);
        QCOMPARE(t->item(2, frmImport::ColCheck)->checkState(), Qt::Checked);
        QTest::keyClick(t, Qt::Key_Space);
        QCOMPARE(t->item(2, frmImport::ColCheck)->checkState(), Qt::Unchecked);
        QVERIFY(b.prompt.shown.isEmpty());
        QVERIFY(b.L.EntryTable.isEmpty());
    }

    void columnsChosenForAnUnknownHeaderAreRemembered()
    {
        TestBook b(1);
        b.L.CurrentDate = QDate(2024, 4, 1);
        // None of the headings is one the program knows. The first row has its amount in the
        // outgoing column and the second in the incoming one, so both signs are tried with one
        // file.
        b.writeFile(QStringLiteral("s.csv"),
                    sjis("月日,店,支出,収入\r\n2024/04/25,いなげや,500,\r\n2024/04/26,戻り,,80\r\n"));
        const QString path = b.dir.filePath(QStringLiteral("s.csv"));
        {
            // The inner block destroys the first window before the second is made, so what the
            // second shows must come from what was stored and not from a living window.
            frmImport w(b.L, path);
            QVERIFY(!w.findChild<QGroupBox *>(QStringLiteral("grpColumns"))->isHidden());
            QCOMPARE(table(&w)->rowCount(), 0);
            const struct {
                const char *box;
                int column;
            } choices[] = {{"cmbDateCol", 0}, {"cmbTextCol", 1}, {"cmbOutCol", 2}, {"cmbInCol", 3}};
            for (const auto &c : choices) {
                auto *box = w.findChild<QComboBox *>(QLatin1String(c.box));
                // The column number is kept as the item's data, and the position in the box may
                // differ from it, hence findData(). setCurrentIndex() does not send activated(),
                // which Qt keeps for a choice by the user, so it is sent by hand.
                box->setCurrentIndex(box->findData(c.column));
                emit box->activated(box->currentIndex());
            }
            QCOMPARE(table(&w)->rowCount(), 2);
            QCOMPARE(cell(&w, 0, frmImport::ColAmount), QStringLiteral("-500"));
            QCOMPARE(cell(&w, 1, frmImport::ColKind), KindIncome());
            // Setting the class ticks this row. The income row is left without a class and stays
            // out, so one entry is added.
            table(&w)->item(0, frmImport::ColClass)->setText(QStringLiteral("食費"));
            w.findChild<QPushButton *>(QStringLiteral("comImport"))->click();
            QCOMPARE(b.L.EntryTable.size(), 1);
        }
        // The same header again: read with the columns chosen, the class
        // remembered and the row already in.
        frmImport again(b.L, path);
        QVERIFY(
            again.findChild<QLabel *>(QStringLiteral("lblLayout"))->text().startsWith(QStringLiteral("指定した列")));
        QCOMPARE(table(&again)->rowCount(), 2);
        QCOMPARE(cell(&again, 0, frmImport::ColState), QStringLiteral("取り込み済み"));
        QCOMPARE(cell(&again, 0, frmImport::ColClass), QStringLiteral("食費"));
        QCOMPARE(again.findChild<QComboBox *>(QStringLiteral("cmbOutCol"))->currentData().toInt(), 2);
    }

    void waysInFromTheMainWindow()
    {
        TestBook b(1);
        testsupport::MainWindow w(b, QDate(2024, 4, 10));
        // Starting the main window may already have shown messages; they are dropped here so that
        // later counts start from zero.
        b.prompt.shown.clear();
        // A CSV file dropped opens the import window on it.
        QString opened;
        // The label is copied out while the window lives. The look takes nothing in, so whenOpen
        // rejects the window and OpenDropped can return.
        whenOpen([&opened](frmImport *d) { opened = d->findChild<QLabel *>(QStringLiteral("lblFile"))->text(); });
        w->OpenDropped({QUrl::fromLocalFile(fixture("card_utf8bom.csv"))});
        QCOMPARE(opened, QStringLiteral("card_utf8bom.csv"));
        QVERIFY(b.L.EntryTable.isEmpty());

        // A month file dropped still opens its month.
        b.writeFile(QStringLiteral("data/202403.dat"), sjis("1\r\n5,\"支出\",\"食費\",-100,\"\"\r\n"));
        w->OpenDropped({QUrl::fromLocalFile(b.dir.filePath(QStringLiteral("data/202403.dat")))});
        QCOMPARE(b.L.CurrentDate.month(), 3);
        QCOMPARE(b.L.EntryTable.size(), 1);

        // A file that is no statement: its name and why, nothing changed.
        b.writeFile(QStringLiteral("x.csv"), QByteArray("\x00\x01\x02", 3));
        b.prompt.shown.clear();
        w->ImportStatement(b.dir.filePath(QStringLiteral("x.csv")));
        QCOMPARE(b.prompt.shown.size(), 1);
        QVERIFY(b.prompt.shown.at(0).text.contains(QStringLiteral("は明細として読めません。")));
        QVERIFY(b.prompt.shown.at(0).text.contains(QStringLiteral("文字のファイルではありません")));
        QCOMPARE(b.L.EntryTable.size(), 1);
        QVERIFY(!b.L.Modified);
    }

    void aBudgetPassedByTheImportIsTold()
    {
        TestBook b(25);
        b.writeFile(QStringLiteral("Pinora.ini"), sjis("[Opt]\r\nmStart=25\r\n"));
        testsupport::MainWindow w(b, QDate(2024, 5, 1));
        // The entry with day 0 holds the plan for the class, 5,000 yen for 食費, and not a payment.
        // It also counts in the table, so the sizes below include it.
        b.L.EntryTable = {Entry{0, KindExpense(), QStringLiteral("食費"), -5000, QString()}};
        // These remarks give rows of the card statement their class, so that they are ticked when
        // the window opens and the bare click on the import button has something to take in.
        b.L.ExpenseClasses[0].RemarkList = {QStringLiteral("イナゲヤ"), QStringLiteral("ＡＭＡＺＯＮ．ＣＯ．ＪＰ")};
        b.prompt.shown.clear();
        whenOpen([](frmImport *d) { d->findChild<QPushButton *>(QStringLiteral("comImport"))->click(); });
        w->ImportStatement(fixture("card_utf8bom.csv"));
        QCOMPARE(b.L.EntryTable.size(), 2); // 4/30 only: 4/22 is March's, the refund has no class
        QCOMPARE(b.L.EntryTable.at(1).Money, -3980);
        // 3,980 is still below the plan of 5,000, so nothing is said. The second statement brings
        // the sum to 3,980 + 2,000 = 5,980, and that gives the one message.
        QCOMPARE(b.prompt.texts(), QStringList{});
        // A second statement takes 食費 past its plan of 5,000 yen.
        b.writeFile(QStringLiteral("more.csv"),
                    "利用日,利用店名・商品名,利用金額\r\n2024/05/02,イナゲヤ,\"2,000\"\r\n");
        whenOpen([](frmImport *d) { d->findChild<QPushButton *>(QStringLiteral("comImport"))->click(); });
        w->ImportStatement(b.dir.filePath(QStringLiteral("more.csv")));
        QCOMPARE(b.L.EntryTable.size(), 3);
        QCOMPARE(b.prompt.shown.size(), 1);
        QVERIFY2(b.prompt.shown.at(0).text.contains(QStringLiteral("食費")), qPrintable(b.prompt.shown.at(0).text));
    }
};

// The macro supplies main() with a QApplication. The moc file has to be included below because the
// class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestFrmImport)
#include "test_frmimport.moc"
