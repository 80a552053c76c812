// SPDX-License-Identifier: GPL-3.0-or-later
// The reports on paper: a PDF of a month read back with pdftotext holds the
// summary's and the listing's very lines as text, in embedded fonts, the
// graph as lines and text; long reports go on over numbered pages; the
// report windows' print preview and PDF commands.
#include "core/entryline.h"
#include "core/summary.h"
#include "core/yearsummary.h"
#include "tests/support/child.h"
#include "tests/support/listlines.h"
#include "tests/support/scripted.h"
#include "ui/print/reportprint.h"
#include "ui/reports/frmGraph.h"
#include "ui/reports/frmPrint.h"
#include "ui/reports/frmVotes.h"
#include "ui/reports/frmYear.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QtTest>

using namespace pinora;

namespace {

const QString Food = QStringLiteral("食費");

// A month of start day 25 (the period named January 2024 runs from 25
// January): a plan, an income, expenses with remarks over both calendar months.
void smallMonth(TestBook &b)
{
    b.L.MonthStartDay = 25;
    b.L.CurrentDate = QDate(2024, 2, 3);
    b.L.ExpenseClasses = {{Food, {}}, {QStringLiteral("日用品"), {}}};
    b.L.EntryTable
        = {row(0, KindExpense(), Food, -40000),
           row(25, KindIncome(), QStringLiteral("給与"), 250000, QStringLiteral("一月分")),
           spend(3, -1234, QStringLiteral("昼食, 駅前")), row(28, KindExpense(), QStringLiteral("日用品"), -398),
           spend(3, -41200, QStringLiteral("まとめ買い"))};
}

QString tool(const char *name)
{
    const QString path = QStandardPaths::findExecutable(QLatin1String(name));
    if (path.isEmpty())
        qWarning("%s is missing (poppler-utils)", name);
    return path;
}

// What a reader gets out of the file: one text per page.
QStringList pdfPages(const QString &file)
{
    QProcess p;
    p.start(tool("pdftotext"),
            {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Lines compared without their spacing (the reader puts its own).
QString bare(const QString &s)
{
    QString out;
    for (QChar c : s) {
        if (!c.isSpace())
            out.append(c);
    }
    return out;
}

QStringList bareLines(const QString &text)
{
    QStringList out;
    for (const QString &l : text.split(QLatin1Char('\n'))) {
        const QString b = bare(l);
        if (!b.isEmpty())
            out.append(b);
    }
    return out;
}

// True when want's lines stand in got, in order and one after another.
bool holdsInOrder(const QStringList &got, const QStringList &want)
{
    QStringList w;
    for (const QString &l : want) {
        if (!bare(l).isEmpty())
            w.append(bare(l));
    }
    for (int from = 0; from + w.size() <= got.size(); ++from) {
        if (got.mid(from, w.size()) == w)
            return true;
    }
    return false;
}

QByteArray fontsOf(const QString &file)
{
    QProcess p;
    p.start(tool("pdffonts"), {file});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

QString writePdf(const QTemporaryDir &dir, const printing::Report &r, const QString &name = "report.pdf")
{
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(printing::PdfBytes(r));
    return path;
}

// The PDF command of a window, the file dialog answered with path.
void savePdfFrom(QWidget *w, const QString &path)
{
    printing::SetPdfNameAsker([path](QWidget *, const QString &) { return path; });
    testsupport::Child<QAction>(w, "mnuPdf")->trigger();
    printing::SetPdfNameAsker(nullptr);
}

} // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(!tool("pdftotext").isEmpty() && !tool("pdffonts").isEmpty(),
                 "pdftotext and pdffonts (poppler-utils) are needed");
    }

    // The month's report as pinora --pdf writes it: the summary, the
    // listing and the graph on one page, each line as the windows show it.
    void monthReportReadsBackAsText()
    {
        TestBook b;
        smallMonth(b);
        QTemporaryDir dir;
        const QString file = writePdf(dir, printing::MonthReport(b.L));
        const QStringList pages = pdfPages(file);
        QCOMPARE(pages.size(), 1);
        const QStringList got = bareLines(pages.first());
        const VotesList summary = VotesListCompute(b.L);
        QVERIFY(holdsInOrder(got, QStringList{summary.caption, printing::ListHeadings()} + summary.lines));
        const QStringList listing{QStringLiteral(" 3日") + EntryLine(KindExpense(), Food, "-1234", "昼食, 駅前"),
                                  QStringLiteral(" 3日") + EntryLine(KindExpense(), Food, "-41200", "まとめ買い"),
                                  QStringLiteral("25日") + EntryLine(KindIncome(), "給与", "250000", "一月分"),
                                  QStringLiteral("28日") + EntryLine(KindExpense(), "日用品", "-398", "")};
        QVERIFY(holdsInOrder(
            got, QStringList{QStringLiteral("今月分収支一覧 -2024年01月分-"), printing::ListingHeadings()} + listing));
        // The graph: its labels are text, and it is drawn, not pasted as a picture.
        QVERIFY(holdsInOrder(got, {QStringLiteral("グラフ -2024年01月分-"),
                                   QStringLiteral("全て・全て　総金額グラフ（折線）"), QStringLiteral("【金額】")}));
        QVERIFY(got.contains(QStringLiteral("【日付】")));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("/Subtype /Image"));
        // Every font is in the file.
        const QList<QByteArray> fonts = fontsOf(file).split('\n').mid(2);
        int embedded = 0;
        for (const QByteArray &l : fonts) {
            if (l.trimmed().isEmpty())
                continue;
            QVERIFY2(l.contains(" yes "), l.constData());
            ++embedded;
        }
        QVERIFY(embedded >= 1);
    }

    // A listing longer than a page goes on with its title and headings, the
    // pages numbered; a remark longer than the line goes on under itself.
    void longListingOverPages()
    {
        TestBook b;
        b.L.CurrentDate = QDate(2024, 2, 3);
        const QString longRemark = QString(60, QChar(0x3042)) + QStringLiteral("末尾");
        for (int i = 0; i < 150; ++i)
            b.L.EntryTable.append(spend(1 + i % 28, -(i + 1), i == 0 ? longRemark : QString::number(i)));
        QTemporaryDir dir;
        printing::Report r{QStringLiteral("test"), {printing::ListingPart(b.L)}};
        const QStringList pages = pdfPages(writePdf(dir, r));
        QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
        int lines = 0;
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList got = bareLines(pages.at(p));
            QCOMPARE(got.first(), bare(p == 0 ? QStringLiteral("今月分収支一覧 -2024年02月分-")
                                              : QStringLiteral("今月分収支一覧 -2024年02月分-（続き）")));
            QCOMPARE(got.at(1), bare(printing::ListingHeadings()));
            QCOMPARE(got.last(), QString::number(p + 1) + QLatin1Char('/') + QString::number(pages.size()));
            lines += got.size() - 3;
        }
        QCOMPARE(lines, 150 + 1); // the long remark takes two lines
        const QStringList first = bareLines(pages.first());
        QVERIFY(first.at(2).startsWith(bare(QStringLiteral(" 1日") + EntryLine(KindExpense(), Food, "-1", ""))));
        QVERIFY(first.at(3).endsWith(QStringLiteral("末尾")));
        QCOMPARE(bare(first.at(2) + first.at(3)),
                 bare(QStringLiteral(" 1日") + EntryLine(KindExpense(), Food, "-1", longRemark)));
    }

    // The year's table is cut into groups of columns that fit the page,
    // the kind and class in front of each.
    void yearTableInColumnGroups()
    {
        YearSummary s;
        s.year = 2024;
        s.caption = YearCaption(2024);
        s.present.fill(true);
        s.monthsPresent = 12;
        YearLine food{KindExpense(), Food, false, {}, 0, 0};
        food.months.fill(-123456789);
        food.total = -1481481468;
        food.average = -123456789;
        s.classes = {food};
        s.expense.label = QStringLiteral("支出計");
        QTemporaryDir dir;
        const QStringList pages = pdfPages(writePdf(dir, {s.caption, {printing::YearParts(s).first()}}));
        QVERIFY(!pages.isEmpty());
        const QStringList words = pages.join(QLatin1Char(' ')).split(QRegularExpression(QStringLiteral("\\s+")));
        // Each heading once, some of them in a second group after 区分 and 分類 again.
        for (const QString &h : YearHeadings().mid(2))
            QCOMPARE(words.count(h), 1);
        QVERIFY(words.count(QStringLiteral("区分")) >= 2);
        QCOMPARE(words.count(QStringLiteral("区分")), words.count(QStringLiteral("分類")));
        QCOMPARE(words.count(QStringLiteral("-123,456,789")), 13);
        QCOMPARE(words.count(QStringLiteral("-1,481,481,468")), 1);
    }

    // The windows write what they show; a file that cannot be written is told.
    void windowsSavePdf()
    {
        TestBook b;
        smallMonth(b);
        QTemporaryDir dir;
        frmVotes votes(b.L);
        frmPrint listing(b.L);
        frmGraph graph(b.L);
        // Changed after the windows were built: they print as they show.
        b.L.EntryTable.append(spend(4, -7777, QStringLiteral("後から")));

        savePdfFrom(&votes, dir.path() + QStringLiteral("/votes"));
        const QStringList votesText = bareLines(pdfPages(dir.path() + QStringLiteral("/votes.pdf")).join(QString()));
        QVERIFY(holdsInOrder(votesText,
                             QStringList{votes.windowTitle(), printing::ListHeadings()}
                                 + testsupport::ListLines(testsupport::Child<QAbstractItemView>(&votes, "lstPrint"))));

        savePdfFrom(&listing, dir.path() + QStringLiteral("/listing.PDF"));
        const QStringList listingText
            = bareLines(pdfPages(dir.path() + QStringLiteral("/listing.PDF")).join(QString()));
        QVERIFY(holdsInOrder(listingText,
                             testsupport::ListLines(testsupport::Child<QAbstractItemView>(&listing, "lstPrint"))));
        QVERIFY(!listingText.join(QString()).contains(QStringLiteral("後から")));

        savePdfFrom(&graph, dir.path() + QStringLiteral("/graph.pdf"));
        QVERIFY(bareLines(pdfPages(dir.path() + QStringLiteral("/graph.pdf")).join(QString()))
                    .contains(bare(graph.windowTitle())));

        frmYear year(b.L);
        savePdfFrom(&year, dir.path() + QStringLiteral("/year.pdf"));
        QVERIFY(pdfPages(dir.path() + QStringLiteral("/year.pdf")).join(QString()).contains(year.Summary().caption));
        QCOMPARE(b.prompt.shown.size(), 0);

        // Cancelled: nothing written, nothing said.
        savePdfFrom(&votes, QString());
        QCOMPARE(b.prompt.shown.size(), 0);
        savePdfFrom(&votes, dir.path() + QStringLiteral("/missing/votes.pdf"));
        QCOMPARE(b.prompt.shown.size(), 1);
        QVERIFY(b.prompt.shown.first().text.startsWith(QStringLiteral("PDFファイルを保存できませんでした。")));
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/missing")));
    }

    // Every menu bar item stays in sight beside 印刷, the narrowest window's too.
    void menuBarsHoldTheirItems()
    {
        TestBook b;
        smallMonth(b);
        frmVotes votes(b.L);
        frmPrint listing(b.L);
        frmGraph graph(b.L);
        frmYear year(b.L);
        for (QMainWindow *w : std::initializer_list<QMainWindow *>{&votes, &listing, &graph, &year}) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            auto *ext = w->menuBar()->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
            QVERIFY2(!ext || !ext->isVisible(), qPrintable(w->objectName()));
            QAction *print = testsupport::Child<QAction>(w, "mnuPrintMenuItem");
            QVERIFY(w->menuBar()->actionGeometry(print).right() < w->menuBar()->width());
            QCOMPARE(testsupport::Child<QMenu>(w, "mnuPrintMenu")->actions(),
                     (QList<QAction *>{testsupport::Child<QAction>(w, "mnuPrint"),
                                       testsupport::Child<QAction>(w, "mnuPdf")}));
        }
    }

    // The print preview shows the pages of the window's report.
    void printPreview()
    {
        TestBook b;
        smallMonth(b);
        frmVotes votes(b.L);
        votes.show();
        int pages = -1;
        QString title;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            if (dialog) {
                title = dialog->windowTitle();
                if (auto *view = dialog->findChild<QPrintPreviewWidget *>())
                    pages = view->pageCount();
                dialog->reject();
            }
        });
        testsupport::Child<QAction>(&votes, "mnuPrint")->trigger();
        QCOMPARE(pages, 1);
        QVERIFY(title.startsWith(votes.windowTitle()));
    }
};

QTEST_MAIN(TestPrint)
#include "test_print.moc"
