// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/reports/frmFind.h"

#include "core/monthset.h"
#include "ui/digitedit.h"
#include "ui/reports/reportwindow.h"
#include "ui/shortcuts.h"
#include "ui/uicommon.h"

#include <QAbstractListModel>
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace reports {

// The hits as lines, each made when the view asks for it.
class HitModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The list is swapped inside a model reset, which makes the view forget its current line. A
    // caller that wants a current line sets it after this call, as comFind_Click does.
    void SetHits(const QVector<pinora::SearchHit> &hits)
    {
        beginResetModel();
        m_hits = hits;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A flat list has rows only under the root, which is the invalid index. A count for a
        // valid parent would claim that each line has children.
        return parent.isValid() ? 0 : int(m_hits.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_hits.size())
            return QVariant();
        return pinora::SearchHitLine(m_hits.at(index.row()));
    }

private:
    // A copy of the hits of frmFind's m_result in the same order, so that a row number of the view
    // is also an index into m_result.hits.
    QVector<pinora::SearchHit> m_hits;
};

} // namespace reports

namespace {

QLabel *label(QWidget *parent, const QString &text, QWidget *buddy)
{
    // The buddy takes the focus when the Alt key is pressed with the letter after the & in the
    // text.
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

// A calendar date as typed: 2024/1/5, 2024-01-05 or 20240105, in half- or
// full-width digits.  Empty gives an invalid date and ok.
QDate typedDate(const QString &text, bool *ok)
{
    // Form KC turns full-width digits and the full-width slash into their ASCII forms. The
    // patterns below need this, as \d matches ASCII digits alone here.
    const QString t = text.normalized(QString::NormalizationForm_KC).trimmed();
    *ok = true;
    if (t.isEmpty())
        return QDate();
    // The year is taken as typed: 24/1/5 is the year 24, not 2024. The two separators need not be
    // the same, so 2024/1-5 passes as well.
    static const QRegularExpression parts(QStringLiteral("^(\\d{1,4})[/.\\-](\\d{1,2})[/.\\-](\\d{1,2})$"));
    // Without separators all eight digits are needed: 20240105 is split into 2024, 01 and 05.
    static const QRegularExpression digits(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    QRegularExpressionMatch m = parts.match(t);
    if (!m.hasMatch())
        m = digits.match(t);
    // QDate checks the calendar too: 2024/2/30 fits the pattern but gives an invalid date, so ok
    // becomes false. An empty text has left above with an invalid date and ok true, which is how
    // the caller tells the two apart.
    const QDate d = m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
    *ok = d.isValid();
    return d;
}

// Unlike a bad date, a text that is not a number raises no message: toLongLong fails on it as on
// an empty text, and both give nullopt. The sign is dropped, so -500 gives 500.
std::optional<qint64> typedAmount(const QString &text)
{
    bool ok = false;
    const qint64 v = DigitEdit::HalfWidthDigits(text).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(qAbs(v)) : std::nullopt;
}

} // namespace

// The build functions set the widget pointers, so they run before connectControls, which connects
// those widgets and puts event filters on them.
frmFind::frmFind(pinora::Ledger &L, QWidget *parent) : QMainWindow(parent), L(L)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("検索"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinMaxButtonsHint);
    setFont(ui::MinchoFont(9));

    auto *content = new QWidget(this);
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(6, 6, 6, 6);
    rows->setSpacing(4);
    rows->addLayout(buildWordsRow(content));
    rows->addLayout(buildKindRow(content));
    rows->addLayout(buildRangesRow(content));
    buildHitList(content, rows);
    setCentralWidget(content);

    buildMenus();
    connectControls();
    // The kind box got its first index when its items were added, before its signal was connected,
    // so the classes are filled by hand this once.
    fillClasses();
    txtTotal->setText(QString());
    txtWords->setFocus();
}

QLayout *frmFind::buildWordsRow(QWidget *content)
{
    txtWords = new QLineEdit(content);
    txtWords->setObjectName(QStringLiteral("txtWords"));
    comFind = new QPushButton(QStringLiteral("検索"), content);
    comFind->setObjectName(QStringLiteral("comFind"));
    comFind->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addWidget(label(content, QStringLiteral("語句(&W)"), txtWords));
    row->addWidget(txtWords, 1);
    row->addWidget(comFind);
    return row;
}

QLayout *frmFind::buildKindRow(QWidget *content)
{
    cmbIorE = new QComboBox(content);
    cmbIorE->setObjectName(QStringLiteral("cmbIorE"));
    // The order counts: fillClasses and comFind_Click go by the index, 0 for both kinds, 1 for
    // expense and 2 for income.
    cmbIorE->addItems({QStringLiteral("両方"), pinora::KindExpense(), pinora::KindIncome()});
    cmbClas = new QComboBox(content);
    cmbClas->setObjectName(QStringLiteral("cmbClas"));
    cmbClas->setMinimumContentsLength(8);
    auto *row = new QHBoxLayout;
    row->addWidget(label(content, QStringLiteral("支出/収入(&K)"), cmbIorE));
    row->addWidget(cmbIorE);
    row->addSpacing(12);
    row->addWidget(label(content, QStringLiteral("分類(&L)"), cmbClas));
    row->addWidget(cmbClas);
    row->addStretch(1);
    return row;
}

// The amount range and the date range.
QLayout *frmFind::buildRangesRow(QWidget *content)
{
    const auto amountBox = [content](const char *name) {
        auto *e = new DigitEdit(content, true);
        e->setObjectName(QLatin1String(name));
        e->setNoSign();
        e->setTypedLimit(10);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for ten digits, the same number as the typed limit above, and 10 pixels more.
        e->setFixedWidth(QFontMetrics(ui::MinchoFont(9)).horizontalAdvance(QStringLiteral("0000000000")) + 10);
        return e;
    };
    const auto dateBox = [content](const char *name) {
        auto *e = new QLineEdit(content);
        e->setObjectName(QLatin1String(name));
        e->setPlaceholderText(QStringLiteral("yyyy/mm/dd"));
        // Ten characters are just enough for a full date such as 2024/01/31.
        e->setMaxLength(10);
        e->setFixedWidth(QFontMetrics(ui::MinchoFont(9)).horizontalAdvance(QStringLiteral("0000/00/00")) + 12);
        return e;
    };
    txtMoneyFrom = amountBox("txtMoneyFrom");
    txtMoneyTo = amountBox("txtMoneyTo");
    txtDateFrom = dateBox("txtDateFrom");
    txtDateTo = dateBox("txtDateTo");
    auto *row = new QHBoxLayout;
    row->addWidget(label(content, QStringLiteral("金額(&M)"), txtMoneyFrom));
    row->addWidget(txtMoneyFrom);
    row->addWidget(new QLabel(QStringLiteral("～"), content));
    row->addWidget(txtMoneyTo);
    row->addSpacing(12);
    row->addWidget(label(content, QStringLiteral("日付(&D)"), txtDateFrom));
    row->addWidget(txtDateFrom);
    row->addWidget(new QLabel(QStringLiteral("～"), content));
    row->addWidget(txtDateTo);
    row->addStretch(1);
    return row;
}

// The list of hits and the line of their number and total under it.
void frmFind::buildHitList(QWidget *content, QBoxLayout *rows)
{
    lstHits = new QListView(content);
    lstHits->setObjectName(QStringLiteral("lstHits"));
    lstHits->setFont(ui::MinchoFont(9));
    // The view measures one line and takes the others to be as high, so it need not ask the model
    // for the text of every hit to lay out a long list.
    lstHits->setUniformItemSizes(true);
    lstHits->setSelectionMode(QAbstractItemView::SingleSelection);
    lstHits->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstHits->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The view does not own a model set on it; the model is made its child so that it is deleted
    // along with the view.
    m_model = new reports::HitModel(lstHits);
    lstHits->setModel(m_model);
    // The filter sees Enter before the list does and opens the current hit.
    lstHits->installEventFilter(this);
    // Wide enough for a line with a remark of twenty characters.
    lstHits->setMinimumWidth(QFontMetrics(ui::MinchoFont(9)).horizontalAdvance(QString(92, QLatin1Char('0'))));
    lstHits->setMinimumHeight(QFontMetrics(ui::MinchoFont(9)).height() * 16);
    rows->addWidget(lstHits, 1);

    txtTotal = new QLineEdit(content);
    txtTotal->setObjectName(QStringLiteral("txtTotal"));
    txtTotal->setReadOnly(true);
    // Tab passes this field by, but a click still lets its text be selected and copied.
    txtTotal->setFocusPolicy(Qt::ClickFocus);
    rows->addWidget(txtTotal);
}

void frmFind::buildMenus()
{
    connect(reports::MenuBarItem(this, "mnuExit", QStringLiteral("閉じる(&E)")), &QAction::triggered, this,
            &QWidget::close);
    connect(reports::MenuBarItem(this, "mnuClipCopy", QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ(&C)")), &QAction::triggered,
            this, &frmFind::mnuClipCopy_Click);
    // Ctrl+F here goes back to the words.
    auto *again = new QAction(this);
    again->setObjectName(QStringLiteral("mnuFindWords"));
    again->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    again->setShortcutContext(Qt::WindowShortcut);
    // The action is in no menu; its shortcut works only once the action belongs to a widget.
    addAction(again);
    connect(again, &QAction::triggered, this, &frmFind::FocusWords);
    ui::KeepMenuShortcuts(this);
}

void frmFind::connectControls()
{
    connect(comFind, &QPushButton::clicked, this, [this] { comFind_Click(); });
    // Each change of kind rebuilds the classes and so puts the class back to すべて.
    connect(cmbIorE, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { fillClasses(); });
    connect(lstHits, &QListView::doubleClicked, this, [this](const QModelIndex &i) { OpenHit(i.row()); });
    // The lists that drop down from the two boxes are watched so that an Enter pressed in them can
    // be told from one that starts a search.
    for (QComboBox *c : {cmbIorE, cmbClas})
        c->view()->installEventFilter(this);
    ui::NameForReaders(this, {{"txtWords", "語句"},
                              {"cmbIorE", "支出/収入"},
                              {"cmbClas", "分類"},
                              {"txtMoneyFrom", "金額から"},
                              {"txtMoneyTo", "金額まで"},
                              {"txtDateFrom", "日付から"},
                              {"txtDateTo", "日付まで"},
                              {"lstHits", "見つかった収支"},
                              {"txtTotal", "件数と合計"}});
}

void frmFind::FocusWords()
{
    txtWords->setFocus(Qt::ShortcutFocusReason);
    txtWords->selectAll();
}

// Each class carries its kind as item data, so a name that stands in both lists appears twice and
// can still be told apart. The first item, すべて, carries none.
void frmFind::fillClasses()
{
    const QSignalBlocker block(cmbClas);
    cmbClas->clear();
    cmbClas->addItem(QStringLiteral("すべて"));
    const int kind = cmbIorE->currentIndex();
    // Index 0 passes this test and the one below and lists both kinds, expense first; 1 passes
    // only this one and 2 only the other.
    if (kind != 2)
        for (const pinora::ClassItem &c : L.ExpenseClasses)
            cmbClas->addItem(c.Name, pinora::KindExpense());
    if (kind != 1)
        for (const pinora::ClassItem &c : L.IncomeClasses)
            cmbClas->addItem(c.Name, pinora::KindIncome());
    cmbClas->setCurrentIndex(0);
}

// The fields are gathered into a query first. A bad date leaves before m_result is touched, so the
// list and the total line go on showing the search before.
bool frmFind::comFind_Click()
{
    pinora::SearchQuery q;
    q.words = txtWords->text();
    q.kind = cmbIorE->currentIndex() == 1   ? pinora::SearchQuery::Kind::Expense
             : cmbIorE->currentIndex() == 2 ? pinora::SearchQuery::Kind::Income
                                            : pinora::SearchQuery::Kind::Both;
    // Index 0 is すべて and sets no class. For the others the kind goes along with the name, as the
    // name alone may stand for an expense and an income class.
    if (cmbClas->currentIndex() > 0) {
        q.clas = cmbClas->currentText();
        q.classKind = cmbClas->currentData().toString();
    }
    q.amountFrom = typedAmount(txtMoneyFrom->text());
    q.amountTo = typedAmount(txtMoneyTo->text());
    // The from box is checked first, so with two bad dates the message and the focus go to that
    // one. An empty box passes and puts an invalid date into the query.
    for (QLineEdit *box : {txtDateFrom, txtDateTo}) {
        bool ok = false;
        const QDate d = typedDate(box->text(), &ok);
        if (!ok) {
            L.prompt->Ask(QStringLiteral("日付は 2024/01/31 のように入力してください。"), pinora::Buttons::Ok,
                          pinora::Icon::Exclamation);
            box->setFocus();
            box->selectAll();
            return false;
        }
        (box == txtDateFrom ? q.dateFrom : q.dateTo) = d;
    }
    m_result = pinora::SearchMonths(L, q, &m_months);
    // The model has to get the new hits whenever m_result changes, since OpenHit uses a row of the
    // view as an index into m_result.
    m_model->SetHits(m_result.hits);
    QString total = pinora::SearchTotalLine(m_result);
    // Files with problems do not stop the search: the hits found are listed, and the files are
    // named after the total.
    if (!m_result.problems.isEmpty())
        total += QStringLiteral("　読みこめなかった所のあるファイル: ") + m_result.problems.join(QStringLiteral("　"));
    txtTotal->setText(total);
    // The line may be longer than the field; this keeps its beginning in view.
    txtTotal->setCursorPosition(0);
    // Called after every search, so that the red of an earlier one goes away when there are no
    // problems.
    ui::SetTextRed(txtTotal, !m_result.problems.isEmpty());
    if (!m_result.hits.isEmpty()) {
        // The newest hit is the last line: it is current, in sight.
        const QModelIndex last = m_model->index(int(m_result.hits.size()) - 1, 0);
        lstHits->selectionModel()->setCurrentIndex(last, QItemSelectionModel::ClearAndSelect);
        lstHits->scrollTo(last);
    }
    return true;
}

void frmFind::OpenHit(int r)
{
    // An invalid index has row -1, as when Enter is pressed in a list without a current line;
    // nothing is opened then.
    if (r < 0 || r >= m_result.hits.size())
        return;
    // A copy: showing the hit may open another month, which may search again.
    const pinora::SearchHit h = m_result.hits.at(r);
    emit HitChosen(h);
}

// Copies the whole result of the last search, whichever line is selected and whatever has been
// typed into the fields since.
void frmFind::mnuClipCopy_Click()
{
    const pinora::ClipTable t = pinora::SearchTable(m_result);
    ui::CopyToClipboard(t.Text(), t);
}

// An Enter in the hit list is used up here, so it never reaches keyPressEvent and starts no
// search. One in a combo box's list is only noted by its time and goes on to that list.
bool frmFind::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && o == lstHits) {
            OpenHit(lstHits->currentIndex().row());
            return true;
        }
        // Enter that chooses in a combo box's list is not a search.
        if (enter && o != lstHits)
            m_choiceEnter = k->timestamp();
    }
    return QMainWindow::eventFilter(o, e);
}

void frmFind::keyPressEvent(QKeyEvent *e)
{
    // Enter on the number pad carries the keypad modifier, which is masked out so that both keys
    // count. With Ctrl, Shift or Alt held, the key is left to the base class.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // The same time means the same key press, handed on by a combo box's list: an Enter noted
        // at 5000 does nothing here, the next at 5400 searches. A time of 0 tells nothing, and
        // m_choiceEnter starts at 0, so such an Enter always searches.
        if (e->timestamp() != m_choiceEnter || e->timestamp() == 0)
            comFind_Click();
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}
