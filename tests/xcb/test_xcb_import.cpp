// SPDX-License-Identifier: GPL-3.0-or-later
// A card statement taken in with the keyboard on a real X display (keys
// through the X server's test extension): the File menu, the file dialog,
// a class chosen in the table's drop-down (Enter there chooses and does not
// take the rows in), 取り込み, one Ctrl+Z and Ctrl+Shift+Z, and the month
// saved with each payment on its day under its class.
#include "core/files/codepage.h"
#include "tests/support/activate.h"
#include "tests/support/mainwindow.h"
#include "tests/support/scripted.h"
#include "tests/support/xkeys.h"
#include "ui/import/frmImport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QtTest>

#include <functional>

using namespace pinora;

namespace {

bool key(const char *k)
{
    return testsupport::XKey(QString::fromLatin1(k));
}

// Steps run from the event loop, each once its condition holds: the file
// dialog and the import window run loops of their own, which a test
// waiting in its own code would block.
class Script : public QObject {
public:
    struct Step {
        const char *what;
        std::function<bool()> ready;
        std::function<bool()> act; // false: the script fails here
    };
    explicit Script(QVector<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
        m_clock.start();
    }
    bool done() const { return m_at >= m_steps.size(); }
    bool failed() const { return !m_failure.isEmpty(); }
    QString where() const
    {
        return m_failure.isEmpty() && !done() ? QString::fromUtf8(m_steps.at(m_at).what) : m_failure;
    }

private:
    void tick()
    {
        if (!failed() && !done() && m_clock.elapsed() > 45000)
            m_failure = QStringLiteral("timed out at: ") + QString::fromUtf8(m_steps.at(m_at).what);
        if (failed()) {
            // The windows' own loops end, so that the test's wait ends too.
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->reject();
            return;
        }
        if (done() || m_busy)
            return;
        const Step &s = m_steps.at(m_at);
        if (!s.ready())
            return;
        m_busy = true;
        const bool ok = s.act();
        m_busy = false;
        if (!ok)
            m_failure = QStringLiteral("failed: ") + QString::fromUtf8(s.what);
        else
            ++m_at;
    }
    QVector<Step> m_steps;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_at = 0;
    bool m_busy = false;
    QString m_failure;
};

template <class T> T *modal()
{
    QWidget *w = QApplication::activeModalWidget();
    return w && w->isActiveWindow() ? qobject_cast<T *>(w) : nullptr;
}

QComboBox *openList()
{
    QWidget *popup = QApplication::activePopupWidget();
    return popup && popup->isVisible() ? qobject_cast<QComboBox *>(popup->parentWidget()) : nullptr;
}

} // namespace

class TestXcbImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PINORA_REQUIRE_XDOTOOL(); }

    void cardStatementFromTheFileMenuToTheSavedMonth()
    {
        TestBook b(25);
        b.writeFile(QStringLiteral("Pinora.ini"),
                    sjis("[Opt]\r\nRRead=False\r\nmStart=25\r\n[iClas]\r\nNum=2\r\n1=食費\r\n"
                         "2=日用品\r\n[eClas]\r\nNum=2\r\n1=給与\r\n2=返金\r\n"));
        QTemporaryDir statements;
        QVERIFY(QFile::copy(QStringLiteral(PINORA_FIXTURES "/statements/card_utf8bom.csv"),
                            statements.filePath(QStringLiteral("card.csv"))));
        const QString keepCurrent = QDir::currentPath();
        QDir::setCurrent(statements.path()); // where the file dialog opens
        testsupport::MainWindow w(b, QDate(2024, 5, 1));
        // The refund's text is a remark of 返金 already: its class is guessed.
        b.L.IncomeClasses[1].RemarkList = {QStringLiteral("返品, AMAZON")};
        QVERIFY(testsupport::Activate(w.get()));

        QFileDialog *dialog = nullptr;
        frmImport *import = nullptr;
        QTableWidget *table = nullptr;
        QStringList statesShown;
        Script script({
            {"File menu", [&] { return w->isActiveWindow(); }, [] { return key("alt+f"); }},
            {"its import item",
             [] {
                 auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                 return m && m->objectName() == QLatin1String("mnuFile");
             },
             [] { return key("i"); }},
            {"the file dialog", [&] { return (dialog = modal<QFileDialog>()) != nullptr; },
             [&] {
                 return dialog->windowTitle() == QStringLiteral("明細ファイルを開く")
                        && testsupport::Xdotool({QStringLiteral("type"), QStringLiteral("--delay"),
                                                 QStringLiteral("20"), QStringLiteral("card.csv")});
             }},
            {"the name typed, Enter",
             [&] {
                 auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                 return name && name->text() == QLatin1String("card.csv");
             },
             [&] {
                 // A completion list over the name is closed first.
                 if (QApplication::activePopupWidget())
                     return key("Escape") && key("Return");
                 return key("Return");
             }},
            {"the import window, F2 on the new row's class", [&] { return (import = modal<frmImport>()) != nullptr; },
             [&] {
                 table = import->findChild<QTableWidget *>(QStringLiteral("tblRows"));
                 for (int r = 0; r < table->rowCount(); ++r)
                     statesShown.append(table->item(r, frmImport::ColState)->text());
                 return table->currentRow() == 1 && table->currentColumn() == frmImport::ColClass && key("F2");
             }},
            {"the drop-down open", [] { return openList() != nullptr; }, [] { return key("Down"); }},
            {"日用品 highlighted, Enter", [] { return openList() && openList()->view()->currentIndex().row() == 1; },
             [] { return key("Return"); }},
            {"chosen and checked, the window still open",
             [&] {
                 return !openList() && table->item(1, frmImport::ColClass)->text() == QStringLiteral("日用品")
                        && table->item(1, frmImport::ColCheck)->checkState() == Qt::Checked;
             },
             [&] {
                 QTest::qWait(200); // time for anything the same Enter would set off
                 return import->isVisible() && b.L.EntryTable.isEmpty() && table->hasFocus() && key("Return");
             }},
            {"taken in", [&] { return !modal<QDialog>() && b.L.EntryTable.size() == 2; },
             [&] {
                 // As a window manager gives the focus back (Xvfb runs none).
                 w->activateWindow();
                 return true;
             }},
            {"back in the main window, Ctrl+Z", [&] { return w->isActiveWindow(); }, [] { return key("ctrl+z"); }},
            {"undone whole, Ctrl+Shift+Z", [&] { return b.L.EntryTable.isEmpty(); },
             [] { return key("ctrl+shift+z"); }},
            {"done again, Ctrl+S", [&] { return b.L.EntryTable.size() == 2 && b.L.Modified; },
             [] { return key("ctrl+s"); }},
            {"saved", [&] { return !b.L.Modified; }, [] { return true; }},
        });
        QTRY_VERIFY_WITH_TIMEOUT(script.done() || script.failed(), 60000);
        QDir::setCurrent(keepCurrent);
        QVERIFY2(script.done(), qPrintable(script.where()));

        QCOMPARE(statesShown,
                 (QStringList{QStringLiteral("他の月（2024年03月）"), QStringLiteral("新規"), QStringLiteral("新規")}));
        // Each payment on its day under its class, the refund as income.
        QCOMPARE(b.readFile(QStringLiteral("data/202404.dat")),
                 sjis("2\r\n"
                      "1,\"収入\",\"返金\",980,\"返品, ＡＭＡＺＯＮ\"\r\n"
                      "30,\"支出\",\"日用品\",-3980,\"ＡＭＡＺＯＮ．ＣＯ．ＪＰ\"\r\n"));
        // The class chosen is remembered for the next statement.
        QCOMPARE(ImportMemoryLoad(b.L).ClassFor(KindExpense(), QStringLiteral("amazon.co.jp")),
                 QStringLiteral("日用品"));
        QVERIFY(b.prompt.shown.size() <= 1); // the new month's message only
    }
};

QTEST_MAIN(TestXcbImport)
#include "test_xcb_import.moc"
