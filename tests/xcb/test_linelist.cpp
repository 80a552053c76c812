// The line lists' view against Qt's own list view over the same lines: the
// same keys, clicks and scrolling give the same current row, selection,
// scroll bars, pixels and the same rows to assistive tools; and a list of a
// million rows asks its model only for the rows in sight.
#include "core/entryline.h"
#include "tests/support/listlines.h"
#include "ui/linelist.h"
#include "ui/uicommon.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QListView>
#include <QScrollBar>
#include <QSet>
#include <QWheelEvent>
#include <QtTest/QtTest>

#include <functional>

namespace {

// Lines of the day list: amounts and remarks of every width, one line with
// no text, and (when asked) a last line far wider than the list.
QStringList dayLines(int n, bool wideLast = false)
{
    const QStringList remarks = {QString(), QStringLiteral("スーパー　まとめ買い"), QStringLiteral("ﾄﾞﾗｯｸﾞｽﾄｱ"),
                                 QStringLiteral("昼食"), QStringLiteral("水道代（２か月分）　駅前の店で")};
    QStringList out;
    for (int i = 0; i < n; ++i) {
        out.append(i == 7 ? QString()
                          : pinora::EntryLine(i % 9 ? QStringLiteral("支出") : QStringLiteral("収入"),
                                              i % 2 ? QStringLiteral("食費") : QStringLiteral("交通費"),
                                              QString::number(i % 9 ? -(i * 137 % 9000) : 250000), remarks.at(i % 5)));
    }
    if (wideLast && n > 0)
        out.last() += QStringLiteral("　とても長い備考がここに続きます").repeated(4);
    return out;
}

// Qt's list view, set up as NewLineList sets up its own, with Qt's delegate.
QListView *qtList(QWidget *parent)
{
    auto *list = new QListView(parent);
    list->setModel(new ui::LineListModel(list));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setUniformItemSizes(true);
    return list;
}

// The two lists side by side in one active window.
struct Pair {
    QWidget w;
    QListView *ours = ui::NewLineList(&w);
    QListView *qt = qtList(&w);

    Pair()
    {
        auto *row = new QHBoxLayout(&w);
        for (QListView *list : {ours, qt}) {
            list->setFont(ui::MinchoFont(9));
            list->setFixedSize(300, 190);
            row->addWidget(list);
        }
    }
    bool show()
    {
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }
    void setLines(const QStringList &lines)
    {
        for (QListView *list : {ours, qt})
            ui::LinesOf(list)->SetLines(lines);
        QCoreApplication::processEvents();
    }
    void both(const std::function<void(QListView *)> &step)
    {
        step(ours);
        step(qt);
        QCoreApplication::processEvents();
    }
};

QList<int> selectedRows(const QListView *list)
{
    QList<int> rows;
    for (const QModelIndex &i : list->selectionModel()->selectedIndexes())
        rows.append(i.row());
    return rows;
}

// Everything a user or a tool can see of a list, as one text, and its
// picture (with the keyboard focus).
QString state(const QListView *list)
{
    const QScrollBar *v = list->verticalScrollBar();
    const QScrollBar *h = list->horizontalScrollBar();
    QStringList parts = {
        QStringLiteral("current %1").arg(testsupport::CurrentRow(list)),
        QStringLiteral("selected %1")
            .arg(QString::number(selectedRows(list).value(0, -1)) + QLatin1Char('/')
                 + QString::number(selectedRows(list).size())),
        QStringLiteral("vbar %1/%2 page %3 step %4 %5")
            .arg(v->value())
            .arg(v->maximum())
            .arg(v->pageStep())
            .arg(v->singleStep())
            .arg(v->isVisible()),
        QStringLiteral("hbar %1/%2 %3").arg(h->value()).arg(h->maximum()).arg(h->isVisible()),
        QStringLiteral("viewport %1x%2").arg(list->viewport()->width()).arg(list->viewport()->height()),
    };
    const QRect r = list->visualRect(list->currentIndex());
    parts.append(QStringLiteral("current at %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
    for (const QPoint &p : {QPoint(3, 2), QPoint(50, 77), QPoint(200, 150), QPoint(10, 1000)})
        parts.append(QStringLiteral("at %1,%2: %3").arg(p.x()).arg(p.y()).arg(list->indexAt(p).row()));
    // What a screen reader finds: the rows, the line under the pointer, and
    // where the current line is.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(const_cast<QListView *>(list));
    const QPoint spot = list->viewport()->mapToGlobal(QPoint(40, 40));
    const QAccessibleInterface *under = a->childAt(spot.x(), spot.y());
    parts.append(QStringLiteral("accessible role %1, %2 rows, under the pointer %3")
                     .arg(int(a->role()))
                     .arg(a->tableInterface()->rowCount())
                     .arg(under ? under->text(QAccessible::Name) : QStringLiteral("-")));
    if (list->currentIndex().isValid()) {
        const QRect cell = a->tableInterface()->cellAt(list->currentIndex().row(), 0)->rect();
        const QPoint at = cell.topLeft() - list->mapToGlobal(QPoint());
        parts.append(cell.isValid() ? QStringLiteral("its cell at %1,%2").arg(at.x()).arg(at.y())
                                    : QStringLiteral("no cell"));
    }
    return parts.join(QStringLiteral("; "));
}

QImage picture(QListView *list)
{
    list->setFocus();
    QCoreApplication::processEvents();
    return list->grab().toImage();
}

// A model that notes every row it is asked about.
class NotingModel : public QAbstractListModel {
public:
    explicit NotingModel(int rows) : m_rows(rows) {}
    mutable QSet<int> asked;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        asked.insert(row);
        return QAbstractListModel::index(row, column, parent);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        asked.insert(index.row());
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("行 %1").arg(index.row())) : QVariant();
    }

private:
    int m_rows;
};

} // namespace

class TestLineList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "run on_xvfb.sh"); }

    void behavesAsQtsListView_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("wideLast");
        QTest::newRow("a day of 300 lines") << 300 << false;
        QTest::newRow("the last line wider than the list") << 300 << true;
        QTest::newRow("fewer lines than fit") << 5 << false;
    }
    void behavesAsQtsListView()
    {
        QFETCH(int, lines);
        QFETCH(bool, wideLast);
        Pair p;
        p.setLines(dayLines(lines, wideLast));
        QVERIFY(p.show());
        const int h = testsupport::RowRect(p.qt, 0).height();
        QVERIFY(h > 0);
        const auto key = [](Qt::Key k, int times = 1) {
            return [k, times](QListView *list) {
                for (int i = 0; i < times; ++i)
                    QTest::keyClick(list, k);
            };
        };
        const std::pair<const char *, std::function<void(QListView *)>> steps[] = {
            {"shown, focus in", [](QListView *) {}},
            {"Down x3", key(Qt::Key_Down, 3)},
            {"PageDown", key(Qt::Key_PageDown)},
            {"PageDown again", key(Qt::Key_PageDown)},
            {"End", key(Qt::Key_End)},
            {"Down at the end", key(Qt::Key_Down)},
            {"PageUp", key(Qt::Key_PageUp)},
            {"Up", key(Qt::Key_Up)},
            {"Home", key(Qt::Key_Home)},
            {"Up at the top", key(Qt::Key_Up)},
            {"Left and Right",
             [&](QListView *list) {
                 key(Qt::Key_Right)(list);
                 key(Qt::Key_Left)(list);
             }},
            {"scrolled by the bar, then a click",
             [h](QListView *list) {
                 list->verticalScrollBar()->setValue(37);
                 QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 5 * h + h / 2));
             }},
            {"wheel",
             [](QListView *list) {
                 QWheelEvent wheel(QPointF(40, 40), list->viewport()->mapToGlobal(QPointF(40, 40)), QPoint(),
                                   QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                 QCoreApplication::sendEvent(list->viewport(), &wheel);
             }},
            {"current set far below", [](QListView *list) { ui::SetCurrentRow(list, 150); }},
            {"current set above", [](QListView *list) { ui::SetCurrentRow(list, 10); }},
            {"a click below the last line",
             [](QListView *list) {
                 QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                   QPoint(30, list->viewport()->height() - 2));
             }},
            {"scrolled sideways", [](QListView *list) { list->horizontalScrollBar()->setValue(40); }},
            {"none current", [](QListView *list) { ui::SetCurrentRow(list, -1); }},
            {"fewer lines", [](QListView *list) { ui::LinesOf(list)->SetLines(dayLines(12)); }},
            {"no lines", [](QListView *list) { ui::LinesOf(list)->Clear(); }},
        };
        for (const auto &[name, step] : steps) {
            p.both(step);
            const QImage ours = picture(p.ours);
            const QImage qt = picture(p.qt);
            QCOMPARE(state(p.ours) + QStringLiteral(" after ") + QLatin1String(name),
                     state(p.qt) + QStringLiteral(" after ") + QLatin1String(name));
            QVERIFY2(ours == qt, name);
        }
    }

    // Shown, scrolled to the end and back, a list of a million rows asks
    // about the rows it shows and no others.
    void costsTheRowsInSight()
    {
        QWidget w;
        QListView *list = ui::NewLineList(&w);
        NotingModel model(1000000);
        list->setModel(&model);
        list->setGeometry(0, 0, 300, 200);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        list->setFocus();
        QCoreApplication::processEvents();
        const int inSight = list->viewport()->height() / testsupport::RowRect(list, 0).height() + 1;
        QVERIFY2(model.asked.size() <= 2 * inSight, qPrintable(QString::number(model.asked.size())));

        model.asked.clear();
        QTest::keyClick(list, Qt::Key_End);
        QTest::keyClick(list, Qt::Key_PageUp);
        QTest::keyClick(list, Qt::Key_Down);
        QCoreApplication::processEvents();
        const int page = list->viewport()->height() / testsupport::RowRect(list, 0).height();
        QCOMPARE(testsupport::CurrentRow(list), 1000000 - 1 - (page - 1) + 1);
        QVERIFY(list->viewport()->rect().contains(testsupport::RowRect(list, testsupport::CurrentRow(list))));
        QVERIFY(list->indexAt(list->viewport()->rect().center()).row() > 1000000 - 2 * inSight);
        // The rows the list has shown, the last (the size of every row) and
        // the first: none in between.
        QVERIFY2(model.asked.size() <= 6 * inSight, qPrintable(QString::number(model.asked.size())));
        for (int r : std::as_const(model.asked))
            QVERIFY2(r < inSight || r >= 1000000 - 3 * inSight, qPrintable(QString::number(r)));
    }
};

QTEST_MAIN(TestLineList)
#include "test_linelist.moc"
