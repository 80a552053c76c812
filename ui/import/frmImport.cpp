// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/import/frmImport.h"

#include "core/entryline.h"
#include "core/files/codepage.h"
#include "core/period.h"
#include "ui/shortcuts.h"
#include "ui/uicommon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace pinora;

namespace {

// The class column's drop-down: the classes of the row's kind, opened at
// once; a choice closes it and is kept.
class ClassDelegate : public QStyledItemDelegate {
public:
    ClassDelegate(Ledger &L, QObject *parent) : QStyledItemDelegate(parent), L(L) {}

    // The view calls setEditorData after this, so the box is filled here but its current class is
    // set there. The kind is read from the same row's ColKind cell, which keeps the list right for
    // each row.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("cmbClas"));
        const QString kind = index.sibling(index.row(), frmImport::ColKind).data().toString();
        for (const ClassItem &c : L.ClassesFor(kind))
            box->addItem(c.Name);
        // activated comes from a user's choice, even of the item already current, so picking the
        // same class again still closes the editor. createEditor is const while the two signals
        // are not, hence the cast.
        connect(box, qOverload<int>(&QComboBox::activated), this, [this, box] {
            auto *self = const_cast<ClassDelegate *>(this);
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        // The view places and shows the editor after createEditor returns, so the popup waits for
        // the next turn of the event loop. With box as the context, the call is dropped if the
        // editor is deleted first.
        QTimer::singleShot(0, box, [box] {
            if (box->isVisible())
                box->showPopup();
        });
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        // findText gives -1 for an empty class or one not in the list, and the box then starts
        // with nothing chosen.
        box->setCurrentIndex(box->findText(index.data().toString()));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        // With nothing chosen the cell keeps the class it had; writing currentText here would
        // blank it.
        if (box->currentIndex() >= 0)
            model->setData(index, box->currentText());
    }

private:
    Ledger &L;
};

QString amountText(qint64 money)
{
    return FormatThousands(QString::number(money));
}

} // namespace

frmImport::frmImport(Ledger &L, const QString &path, QWidget *parent) : QDialog(parent), L(L), m_path(path)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("明細の取り込み"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setModal(true);
    setFont(ui::MinchoFont());
    // The order matters: readStatement looks up remembered columns and matches rows with m_memory,
    // and it writes into the controls that buildControls makes.
    m_memory = ImportMemoryLoad(L);
    buildControls();
    ui::KeepMenuShortcuts(this);
    readStatement(nullptr);
    // The focus on the first new row, in its class: F2 opens the drop-down.
    int first = -1;
    for (int r = 0; r < m_rows.size() && first < 0; ++r)
        if (m_rows.at(r).state == ImportState::New && (m_rows.at(r).clas.isEmpty() || r + 1 == m_rows.size()))
            first = r;
    for (int r = 0; r < m_rows.size() && first < 0; ++r)
        if (m_rows.at(r).state == ImportState::New)
            first = r;
    // With no new row, first is still -1 and the cursor goes to row 0. An empty table gets no
    // current cell.
    if (m_rows.size())
        tblRows->setCurrentCell(qMax(0, first), ColClass);
    tblRows->setFocus();
}

void frmImport::buildControls()
{
    auto *top = new QVBoxLayout(this);
    auto *info = new QGridLayout;
    const char *heads[] = {"ファイル:", "形式:", "文字コード:"};
    // Addresses of the member pointers, so that one loop can create each label and store it in its
    // member; the three arrays must keep the same order.
    QLabel **values[] = {&lblFile, &lblLayout, &lblEncoding};
    const char *names[] = {"lblFile", "lblLayout", "lblEncoding"};
    for (int i = 0; i < 3; ++i) {
        info->addWidget(new QLabel(QString::fromUtf8(heads[i]), this), i, 0);
        *values[i] = new QLabel(this);
        (*values[i])->setObjectName(QString::fromLatin1(names[i]));
        (*values[i])->setTextInteractionFlags(Qt::TextSelectableByMouse);
        info->addWidget(*values[i], i, 1);
    }
    info->setColumnStretch(1, 1);
    top->addLayout(info);

    grpColumns = new QGroupBox(QStringLiteral("列の指定（見出しから列が分からない明細です）"), this);
    grpColumns->setObjectName(QStringLiteral("grpColumns"));
    auto *cols = new QGridLayout(grpColumns);
    const struct {
        const char *caption;
        const char *name;
        QComboBox **box;
    } choices[] = {{"日付の列(&D)", "cmbDateCol", &cmbDateCol},
                   {"内容の列(&T)", "cmbTextCol", &cmbTextCol},
                   {"金額の列(&M)", "cmbAmountCol", &cmbAmountCol},
                   {"出金の列(&O)", "cmbOutCol", &cmbOutCol},
                   {"入金の列(&N)", "cmbInCol", &cmbInCol}};
    int at = 0;
    for (const auto &c : choices) {
        auto *label = new QLabel(QString::fromUtf8(c.caption), grpColumns);
        *c.box = new QComboBox(grpColumns);
        (*c.box)->setObjectName(QString::fromLatin1(c.name));
        (*c.box)->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        (*c.box)->setMinimumContentsLength(10);
        label->setBuddy(*c.box);
        cols->addWidget(label, at / 3, (at % 3) * 2);
        cols->addWidget(*c.box, at / 3, (at % 3) * 2 + 1);
        // activated is not raised when code sets the index, so fillColumnChoice can fill the boxes
        // without starting another reading.
        connect(*c.box, qOverload<int>(&QComboBox::activated), this, &frmImport::columnChoice_Change);
        ++at;
    }
    chkPositiveExpense = new QCheckBox(QStringLiteral("正の金額は支出(&E)"), grpColumns);
    chkPositiveExpense->setObjectName(QStringLiteral("chkPositiveExpense"));
    // Set before toggled is connected, as columnChoice_Change would run while tblRows is still
    // null.
    chkPositiveExpense->setChecked(true);
    cols->addWidget(chkPositiveExpense, 1, 4, 1, 2);
    cols->setColumnStretch(6, 1);
    connect(chkPositiveExpense, &QCheckBox::toggled, this, &frmImport::columnChoice_Change);
    top->addWidget(grpColumns);

    lblCounts = new QLabel(this);
    lblCounts->setObjectName(QStringLiteral("lblCounts"));
    lblCounts->setWordWrap(true);
    top->addWidget(lblCounts);

    tblRows = new QTableWidget(0, ColumnCount, this);
    tblRows->setObjectName(QStringLiteral("tblRows"));
    tblRows->setHorizontalHeaderLabels({QStringLiteral("取込"), QStringLiteral("日付"), QStringLiteral("内容"),
                                        QStringLiteral("金額"), QStringLiteral("種類"), QStringLiteral("分類"),
                                        QStringLiteral("状態")});
    tblRows->verticalHeader()->hide();
    tblRows->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblRows->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the buttons instead of walking through its cells.
    tblRows->setTabKeyNavigation(false);
    tblRows->setWordWrap(false);
    tblRows->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::SelectedClicked);
    tblRows->setItemDelegateForColumn(ColClass, new ClassDelegate(L, tblRows));
    tblRows->setAccessibleName(QStringLiteral("明細の行"));
    const QFontMetrics fm(tblRows->font());
    const int cell = fm.horizontalAdvance(QLatin1Char('0'));
    tblRows->verticalHeader()->setDefaultSectionSize(fm.height() + 8);
    QHeaderView *h = tblRows->horizontalHeader();
    h->setSectionResizeMode(QHeaderView::Interactive);
    // This has to follow the call for all sections, which would otherwise set this column back to
    // Interactive.
    h->setSectionResizeMode(ColText, QHeaderView::Stretch);
    // Widths in digits of the table's font, one for each column in the order of the Column enum; 0
    // leaves the column to the stretch. With a digit 7 pixels wide, the date column gets 12 * 7 +
    // 12 = 96 pixels, or more if its heading needs it.
    const int widths[] = {6, 12, 0, 13, 6, 16, 30};
    for (int c = 0; c < ColumnCount; ++c)
        if (widths[c])
            h->resizeSection(c, qMax(widths[c] * cell + 12, h->sectionSizeHint(c)));
    tblRows->setMinimumWidth(cell * 130);
    top->addWidget(tblRows, 1);
    connect(tblRows, &QTableWidget::cellChanged, this, &frmImport::tblRows_Changed);
    // Lets eventFilter see Space before the table handles it.
    tblRows->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    auto *note = new QLabel(QStringLiteral("分類は行をダブルクリックするか F2 で選べます。"), this);
    note->setObjectName(QStringLiteral("lblNote"));
    buttons->addWidget(note, 1);
    comImport = new QPushButton(QStringLiteral("取り込み(&I)"), this);
    comImport->setObjectName(QStringLiteral("comImport"));
    // Enter in the dialog presses this button, which is why keyPressEvent holds back an Enter that
    // belongs to a cell editor.
    comImport->setDefault(true);
    comCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    comCancel->setObjectName(QStringLiteral("comCancel"));
    // Keeps the default on comImport when the focus moves to this button.
    comCancel->setAutoDefault(false);
    for (QPushButton *b : {comImport, comCancel}) {
        b->setMinimumWidth(qMax(b->sizeHint().width(), cell * 14));
        buttons->addWidget(b);
    }
    top->addLayout(buttons);
    connect(comImport, &QPushButton::clicked, this, &frmImport::comImport_Click);
    connect(comCancel, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(cmbDateCol, cmbTextCol);
    setTabOrder(cmbTextCol, cmbAmountCol);
    setTabOrder(cmbAmountCol, cmbOutCol);
    setTabOrder(cmbOutCol, cmbInCol);
    setTabOrder(cmbInCol, chkPositiveExpense);
    setTabOrder(chkPositiveExpense, tblRows);
    setTabOrder(tblRows, comImport);
    setTabOrder(comImport, comCancel);
    resize(cell * 150, fm.height() * 36);
}

// Reads the file anew and refreshes everything shown from it. A null chosen means that the columns
// are to be found from the file itself, or from m_memory if that fails; columnChoice_Change passes
// the user's columns instead. The pointer is used during the call and not kept.
void frmImport::readStatement(const StatementColumns *chosen)
{
    const StatementColumns *columns = chosen;
    m_statement = StatementRead(m_path, columns, L.CurrentDate.year());
    // Memory is asked after a first reading because its key, headerKey, comes out of that reading.
    // If nothing is remembered for the header, the layout stays Unknown and the column choice is
    // shown.
    if (!columns && m_statement.problem.isEmpty() && m_statement.layout == StatementLayout::Unknown) {
        // A header whose columns the user chose before.
        columns = m_memory.LayoutFor(m_statement.headerKey);
        if (columns)
            m_statement = StatementRead(m_path, columns, L.CurrentDate.year());
    }
    lblFile->setText(QFileInfo(m_path).fileName());
    lblFile->setToolTip(m_path);
    QString layout = StatementLayoutName(m_statement.layout);
    if (m_statement.headerLine > 0)
        layout += QStringLiteral("　見出しは %1 行目").arg(m_statement.headerLine);
    lblLayout->setText(layout);
    lblEncoding->setText(m_statement.encoding
                         + (m_statement.encodingDamaged ? QStringLiteral("（読めない文字があります）") : QString()));
    // Chosen counts too, so the boxes stay in view after a choice or a remembered layout and can
    // still be corrected.
    const bool choose = m_statement.layout == StatementLayout::Unknown || m_statement.layout == StatementLayout::Chosen;
    grpColumns->setVisible(choose);
    if (choose)
        fillColumnChoice();
    // The rows are matched from scratch. Checks, texts and classes edited in the table are not
    // part of m_rows, so they do not survive a change of columns.
    m_rows = StatementMatch(L, m_statement, m_memory);
    fillTable();
}

// Offers every column that the header or a sample row has, and selects those in
// m_statement.columns. The item data is the column's index from 0, or -1 for none, and
// columnChoice_Change reads it back.
void frmImport::fillColumnChoice()
{
    int count = int(m_statement.header.size());
    // Sample rows may be wider than the header: a header of 3 cells and a sample row of 5 give 5
    // columns to choose from.
    for (const QStringList &r : std::as_const(m_statement.sample))
        count = qMax(count, int(r.size()));
    const StatementColumns &c = m_statement.columns;
    const struct {
        QComboBox *box;
        int selected;
    } boxes[] = {{cmbDateCol, c.date},
                 {cmbTextCol, c.text},
                 {cmbAmountCol, c.amount},
                 {cmbOutCol, c.withdrawal},
                 {cmbInCol, c.deposit}};
    for (const auto &b : boxes) {
        const QSignalBlocker block(b.box);
        b.box->clear();
        b.box->addItem(QStringLiteral("（なし）"), -1);
        for (int i = 0; i < count; ++i) {
            // value(i) gives an empty string past the end, so a column without a heading is named
            // after its cell in the first sample row, if there is one.
            QString name = m_statement.header.value(i);
            if (name.isEmpty() && !m_statement.sample.isEmpty())
                name = m_statement.sample.first().value(i).trimmed();
            // Shown from 1 but stored from 0: the third column reads "3: ..." and carries 2. The
            // name is put in last, so a "%1" inside it is left as it is.
            b.box->addItem(QStringLiteral("%1: %2").arg(i + 1).arg(name.left(16)), i);
        }
        // An index that is not among the items falls back to item 0, the entry for no column.
        b.box->setCurrentIndex(qMax(0, b.box->findData(b.selected)));
    }
    // Without the blocker a changed check would raise toggled, and columnChoice_Change would read
    // the statement again from inside this reading.
    const QSignalBlocker block(chkPositiveExpense);
    chkPositiveExpense->setChecked(c.positiveIsExpense);
    // The sign rule applies to a single amount column; with separate withdrawal and deposit
    // columns the box is disabled.
    chkPositiveExpense->setEnabled(c.amount >= 0);
}

// Builds the columns from the boxes and reads the statement again once they suffice. Runs on each
// user choice in a box and each toggle of the sign check.
void frmImport::columnChoice_Change()
{
    StatementColumns c;
    c.date = cmbDateCol->currentData().toInt();
    c.text = cmbTextCol->currentData().toInt();
    c.amount = cmbAmountCol->currentData().toInt();
    c.withdrawal = cmbOutCol->currentData().toInt();
    c.deposit = cmbInCol->currentData().toInt();
    c.positiveIsExpense = chkPositiveExpense->isChecked();
    // An amount column wins over the other two: with amount at 3 and withdrawal at 4, withdrawal
    // and deposit both become -1.
    if (c.amount >= 0)
        c.withdrawal = c.deposit = -1;
    chkPositiveExpense->setEnabled(c.amount >= 0);
    // Too few columns yet, so the file is not read. The columns are still stored, because
    // showCounts asks m_statement.columns whether to show the request to choose them, and the old
    // rows go, since they came from another choice.
    if (!c.usable()) {
        m_statement.columns = c;
        m_rows.clear();
        fillTable();
        return;
    }
    // Remembered so that the refill leaves the user on the control just used, ready for the next
    // choice.
    QWidget *focus = focusWidget();
    readStatement(&c);
    if (focus)
        focus->setFocus();
}

// Rebuilds the table from m_rows, table row r standing for m_rows[r]. Rows() and tblRows_Changed
// rely on that match, so m_rows must not change without a call to this.
void frmImport::fillTable()
{
    // Putting items in and marking them raises cellChanged. While this is set tblRows_Changed
    // ignores it; otherwise it would look for cells of the row that do not exist yet.
    m_filling = true;
    tblRows->setUpdatesEnabled(false);
    tblRows->clearContents();
    tblRows->setRowCount(int(m_rows.size()));
    const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    for (int r = 0; r < m_rows.size(); ++r) {
        const ImportRow &row = m_rows.at(r);
        // New and already imported rows can be checked and edited; rows of another month and
        // unreadable ones are shown for information. eventFilter tests the checkable flag set from
        // this.
        const bool usable = row.state == ImportState::New || row.state == ImportState::Imported;
        auto *check = new QTableWidgetItem;
        check->setFlags(usable ? shown | Qt::ItemIsUserCheckable : Qt::ItemIsSelectable);
        check->setCheckState(row.checked ? Qt::Checked : Qt::Unchecked);
        tblRows->setItem(r, ColCheck, check);
        auto *date
            = new QTableWidgetItem(row.date.isValid() ? row.date.toString(QStringLiteral("yyyy/MM/dd")) : QString());
        date->setFlags(shown);
        tblRows->setItem(r, ColDate, date);
        auto *text = new QTableWidgetItem(row.text);
        text->setFlags(usable ? shown | Qt::ItemIsEditable : shown);
        tblRows->setItem(r, ColText, text);
        // An unreadable row gets a blank amount rather than a figure that was not read.
        auto *amount = new QTableWidgetItem(row.state == ImportState::Unreadable ? QString() : amountText(row.money));
        amount->setFlags(shown);
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (row.money < 0)
            amount->setForeground(ui::NegativeRed());
        tblRows->setItem(r, ColAmount, amount);
        auto *kind = new QTableWidgetItem(row.kind);
        kind->setFlags(shown);
        tblRows->setItem(r, ColKind, kind);
        auto *clas = new QTableWidgetItem(row.clas);
        clas->setFlags(usable ? shown | Qt::ItemIsEditable : shown);
        tblRows->setItem(r, ColClass, clas);
        auto *state = new QTableWidgetItem(ImportStateText(row));
        state->setFlags(shown);
        if (row.state == ImportState::Unreadable) {
            state->setForeground(ui::NegativeRed());
            state->setToolTip(state->text());
        }
        tblRows->setItem(r, ColState, state);
        // The items are fresh and carry no mark, so markText is needed just for a text that cannot
        // be stored.
        if (usable && !IsStorable(row.text))
            markText(r);
    }
    // The state column as wide as its longest text (a reason may be long).
    const QFontMetrics fm(tblRows->font());
    // Starts from the present width, so short texts do not narrow the column. The cap is 70
    // digits: at 7 pixels a digit, 490 pixels; the tool tip holds the full reason of an unreadable
    // row.
    int stateWidth = tblRows->horizontalHeader()->sectionSize(ColState);
    for (int r = 0; r < tblRows->rowCount(); ++r)
        if (m_rows.at(r).state == ImportState::Unreadable || m_rows.at(r).state == ImportState::OtherMonth)
            stateWidth = qMax(stateWidth, fm.horizontalAdvance(tblRows->item(r, ColState)->text()) + 16);
    tblRows->horizontalHeader()->resizeSection(ColState, qMin(stateWidth, fm.horizontalAdvance(QLatin1Char('0')) * 70));
    tblRows->setUpdatesEnabled(true);
    m_filling = false;
    showCounts();
}

// Colours the text cell and explains why its text cannot be stored, or removes both once it can.
void frmImport::markText(int row)
{
    QTableWidgetItem *text = tblRows->item(row, ColText);
    const QString problem = StorableProblem(text->text());
    // Outside fillTable, setting the colour or the tip raises cellChanged and leads back here
    // through tblRows_Changed. The nested call sets equal values, which the item drops without a
    // signal, so this ends. The values must therefore depend on the text alone.
    text->setBackground(problem.isEmpty() ? QBrush() : QBrush(QColor(255, 224, 224)));
    text->setToolTip(
        problem.isEmpty() ? QString() : problem + QStringLiteral("\r\n内容を直すか、取込のチェックを外してください。"));
}

void frmImport::showCounts()
{
    // Indexed by the value of ImportState, in the order new, imported, other month, unreadable
    // used by the message below. A further state would need a larger array.
    int counts[4] = {0, 0, 0, 0};
    for (const ImportRow &r : std::as_const(m_rows))
        ++counts[int(r.state)];
    // arg fills the lowest number left, so %5, though first in the sentence, gets the period's
    // text from the last call.
    QString t = QStringLiteral("%5分へ　新規 %1 行、取り込み済み %2 行、他の月 %3 行、読めない %4 行。")
                    .arg(counts[0])
                    .arg(counts[1])
                    .arg(counts[2])
                    .arg(counts[3])
                    .arg(OpenPeriod(L).text);
    if (counts[2])
        t += QStringLiteral("他の月の行は、その月を開いて同じ明細をもう一度取り込むと入ります。");
    // Replaces the counts altogether, since without usable columns they would all say 0.
    if (!m_statement.columns.usable())
        t = QStringLiteral("日付の列と、金額の列（または出金・入金の列）を指定してください。");
    lblCounts->setText(t);
}

// Reacts to edits in the table. Nothing is copied to m_rows here; the edits stay in the cells
// until Rows() collects them.
void frmImport::tblRows_Changed(int row, int column)
{
    if (m_filling)
        return;
    if (column == ColText) {
        markText(row);
    } else if (column == ColClass) {
        // A class chosen for a new row checks it.
        QTableWidgetItem *check = tblRows->item(row, ColCheck);
        // A row already imported is not checked by choosing a class; taking it in again needs its
        // own tick. The check raises cellChanged for ColCheck, which neither branch handles, so
        // there is no loop.
        if (m_rows.at(row).state == ImportState::New && !tblRows->item(row, ColClass)->text().isEmpty()
            && check->checkState() == Qt::Unchecked)
            check->setCheckState(Qt::Checked);
    }
}

// Starts from a copy of m_rows, which holds what the table cannot change, such as date and money,
// and lays the three editable cells over it. The table is not sortable, so the row numbers agree.
QVector<ImportRow> frmImport::Rows() const
{
    QVector<ImportRow> rows = m_rows;
    for (int r = 0; r < rows.size() && r < tblRows->rowCount(); ++r) {
        rows[r].checked = tblRows->item(r, ColCheck)->checkState() == Qt::Checked;
        rows[r].text = tblRows->item(r, ColText)->text();
        rows[r].clas = tblRows->item(r, ColClass)->text();
    }
    return rows;
}

void frmImport::comImport_Click()
{
    const QVector<ImportRow> rows = Rows();
    // A row counts when it is both checked and has a class. One such row is enough to go on, even
    // if other checked rows lack a class.
    const bool any
        = std::any_of(rows.cbegin(), rows.cend(), [](const ImportRow &r) { return r.checked && !r.clas.isEmpty(); });
    if (!any) {
        L.prompt->Ask(
            QStringLiteral("取り込む行がありません。\r\n取り込む行に分類を選び、取込にチェックを付けてください。"),
            Buttons::Ok, Icon::Exclamation);
        tblRows->setFocus();
        return;
    }
    // Every checked text is tested before StatementImport runs, so one that cannot be stored stops
    // the import with nothing added. The first such row is made current for correction; unchecked
    // rows do not matter.
    for (int r = 0; r < rows.size(); ++r) {
        if (!rows.at(r).checked)
            continue;
        const QString problem = StorableProblem(rows.at(r).text);
        if (!problem.isEmpty()) {
            tblRows->setCurrentCell(r, ColText);
            tblRows->scrollToItem(tblRows->item(r, ColText));
            L.prompt->Ask(QStringLiteral("%1 行目の内容は月のファイルに保存できません。\r\n%2\r\n"
                                         "内容を直すか、取込のチェックを外してください。")
                              .arg(rows.at(r).line)
                              .arg(problem),
                          Buttons::Ok, Icon::Exclamation);
            tblRows->setFocus();
            return;
        }
    }
    // The memory goes in by pointer, so the import can change it, and it is saved further down.
    m_outcome = StatementImport(L, rows, &m_memory);
    // Stored under the key that readStatement looks up, so the next statement with this header
    // finds its columns. This waits for the import: cancelling the dialog remembers nothing.
    if (m_statement.layout == StatementLayout::Chosen)
        m_memory.RememberLayout(m_statement.headerKey, m_statement.columns);
    QString error;
    // With no row added and a layout that was recognised by itself, the file is not written. A
    // failed save is reported, but the dialog still closes as accepted, since the import has
    // already been done.
    if ((m_outcome.added || m_statement.layout == StatementLayout::Chosen) && !ImportMemorySave(L, m_memory, &error))
        L.prompt->Ask(QStringLiteral("取り込みで選んだ分類を覚えておくファイルを保存できませんでした。\r\n")
                          + QDir::toNativeSeparators(ImportMemoryPath(L)) + QStringLiteral("\r\n") + error,
                      Buttons::Ok, Icon::Exclamation);
    accept();
}

bool frmImport::eventFilter(QObject *o, QEvent *e)
{
    // Space ticks or clears the current row, whichever of its cells is current.
    if (o == tblRows && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // currentRow is -1 when there is no current cell, as in an empty table; check is then null
        // and the key goes on to the table.
        QTableWidgetItem *check = tblRows->currentRow() >= 0 ? tblRows->item(tblRows->currentRow(), ColCheck) : nullptr;
        if (k->key() == Qt::Key_Space && k->modifiers() == Qt::NoModifier && check
            && (check->flags() & Qt::ItemIsUserCheckable)) {
            // Returning true keeps the key from the table, which would toggle the check a second
            // time when the check cell itself is current.
            check->setCheckState(check->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmImport::keyPressEvent(QKeyEvent *e)
{
    // Enter that closes a class drop-down (or ends typing a text) in the
    // table ends that edit only; 取り込み needs an Enter of its own.
    const QWidget *focus = focusWidget();
    // Cell editors are children of the table's viewport. The table itself is not, so Enter on a
    // row that is not being edited still reaches QDialog and presses the default button.
    const bool editing = focus && tblRows->viewport()->isAncestorOf(focus);
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && editing) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
