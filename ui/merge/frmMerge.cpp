// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/merge/frmMerge.h"

#include "core/entryline.h"
#include "ui/uicommon.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace pinora;

namespace {

// Builds both lists of the dialog, so that they get the same five columns, in the order in which
// RowCells returns its cells.
QTreeWidget *newRowList(QWidget *parent, const char *name)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels({QStringLiteral("日付"), QStringLiteral("支出/収入"), QStringLiteral("分類"),
                           QStringLiteral("金額"), QStringLiteral("備考")});
    // Column 3 is the amount. The header is aligned here and each item in addRow, so that heading
    // and figures line up at the right.
    list->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    list->header()->setStretchLastSection(true);
    list->header()->setSectionsMovable(false);
    return list;
}

// Giving the list as parent appends the item at its end and hands it to the list to own.
QTreeWidgetItem *addRow(QTreeWidget *list, const QStringList &cells)
{
    auto *item = new QTreeWidgetItem(list, cells);
    // These flags replace the default ones, so a row starts without a check box that can be
    // clicked. The constructor adds that flag for the rows on offer.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// The buddy makes the access key in the text, such as Alt+O, move the focus to the list. The list
// must therefore exist before its heading, although the heading goes into the layout first.
QLabel *heading(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

} // namespace

// Day 0 keeps the plan word as its date. Any other day is looked up in offer.dates, which is
// indexed by the day itself and not from 0.
QStringList frmMerge::RowCells(const MergeOffer &offer, const Entry &e)
{
    QString date = QStringLiteral("予定");
    if (e.Day != 0) {
        // The range test comes before the lookup, so a day outside 1 to 31 never becomes an index.
        // Such a day, or one without a valid date, is shown as its bare number: Day 31 with no
        // valid dates[31] gives "31日".
        const QDate d = e.Day >= 1 && e.Day <= 31 ? offer.dates[size_t(e.Day)] : QDate();
        date = d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString::number(e.Day) + QStringLiteral("日");
    }
    return {date, e.IorE, e.Clas, FormatThousands(QString::number(e.Money)), e.Remarks};
}

// Fills the window from the offer once, but keeps only a reference to it, and showCount reads it
// again at each change of a check. The offer must therefore outlive the dialog.
frmMerge::frmMerge(const MergeOffer &offer, QWidget *parent) : QDialog(parent), m_offer(offer)
{
    setObjectName(QStringLiteral("frmMerge"));
    setWindowTitle(QStringLiteral("別の版の取り込み"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setFont(ui::MinchoFont());
    setSizeGripEnabled(true);

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(8, 8, 8, 8);
    rows->setSpacing(4);

    auto *source = new QLabel(this);
    source->setObjectName(QStringLiteral("lblSource"));
    source->setWordWrap(true);
    // Plain text keeps a file name with characters such as "<" or "&" from being read as markup.
    source->setTextFormat(Qt::PlainText);
    source->setText((offer.atSave ? offer.month + QStringLiteral("分の、ほかで保存されたファイル：")
                                  : offer.month + QStringLiteral("分の別の版（同期ソフトが残したファイル）："))
                    + offer.otherName);
    source->setToolTip(QDir::toNativeSeparators(offer.otherPath));
    rows->addWidget(source);
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    rows->addWidget(lblCount);
    rows->addSpacing(4);

    lstOther = newRowList(this, "lstOther");
    rows->addWidget(heading(this,
                            (offer.atSave ? QStringLiteral("ほかで保存されたファイルにだけある行(&O)")
                                          : QStringLiteral("別の版にだけある行(&O)"))
                                + QStringLiteral("　チェックした行をこの月に加えます"),
                            lstOther));
    bool secondCarry = false;
    for (const MergeRow &r : offer.merge.onlyOther) {
        QTreeWidgetItem *item = addRow(lstOther, RowCells(offer, r.row));
        // Adds to the flags from addRow. Rows stay in the order of onlyOther and nothing sorts the
        // list, so item i stands for onlyOther[i]; SetChecked and Checked depend on that.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, r.checked ? Qt::Checked : Qt::Unchecked);
        if (r.secondCarryOver) {
            secondCarry = true;
            item->setToolTip(0, QStringLiteral("この月にも繰越金の行があります"));
        }
    }
    if (lstOther->topLevelItemCount() > 0)
        lstOther->setCurrentItem(lstOther->topLevelItem(0));
    // Height to spare is shared 3 to 2 between this list and the lower one.
    rows->addWidget(lstOther, 3);
    // The two reasons for a note exclude each other, as secondCarry needs at least one row.
    // Testing for the empty list is thus enough to pick the text.
    if (offer.merge.onlyOther.isEmpty() || secondCarry) {
        auto *note = new QLabel(this);
        note->setObjectName(QStringLiteral("lblNote"));
        note->setWordWrap(true);
        note->setText(offer.merge.onlyOther.isEmpty()
                          ? QStringLiteral("この月にない行はありません。")
                          : QStringLiteral("繰越金の行は、この月にも繰越金があり二重になるため、"
                                           "チェックを外してあります。"));
        rows->addWidget(note);
    }

    comAll = new QPushButton(QStringLiteral("すべて選択(&A)"), this);
    comAll->setObjectName(QStringLiteral("comAll"));
    // Buttons in a dialog are auto-default unless told otherwise and would take over Enter while
    // focused. Switching this off here, and on the other two, leaves Enter to comImport.
    comAll->setAutoDefault(false);
    comNone = new QPushButton(QStringLiteral("すべて解除(&N)"), this);
    comNone->setObjectName(QStringLiteral("comNone"));
    comNone->setAutoDefault(false);
    comAll->setEnabled(!offer.merge.onlyOther.isEmpty());
    comNone->setEnabled(!offer.merge.onlyOther.isEmpty());
    auto *checks = new QHBoxLayout;
    checks->addWidget(comAll);
    checks->addWidget(comNone);
    checks->addStretch(1);
    rows->addLayout(checks);
    connect(comAll, &QPushButton::clicked, this, [this] { checkAll(true); });
    connect(comNone, &QPushButton::clicked, this, [this] { checkAll(false); });
    rows->addSpacing(4);

    lstHere = newRowList(this, "lstHere");
    rows->addWidget(heading(this, QStringLiteral("この月にだけある行(&H)　そのまま残ります"), lstHere));
    for (const Entry &e : offer.merge.onlyHere)
        addRow(lstHere, RowCells(offer, e));
    // Only shown: nothing there to choose.
    lstHere->setSelectionMode(QAbstractItemView::NoSelection);
    rows->addWidget(lstHere, 2);

    auto *after = new QLabel(this);
    after->setObjectName(QStringLiteral("lblAfter"));
    after->setWordWrap(true);
    after->setText(offer.atSave ? QStringLiteral("「取り込み」で、チェックした行を加えてからファイルに保存します。"
                                                 "「キャンセル」では保存しません。")
                                : QStringLiteral("「取り込み」で、チェックした行をこの月に加え、この版はバックアップ"
                                                 "フォルダに移します。「キャンセル」では何もせず、この版は残ります。"));
    rows->addWidget(after);

    comImport = new QPushButton(QStringLiteral("取り込み(&I)"), this);
    comImport->setObjectName(QStringLiteral("comImport"));
    comImport->setDefault(true);
    comCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    comCancel->setObjectName(QStringLiteral("comCancel"));
    comCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(comImport);
    buttons->addWidget(comCancel);
    rows->addLayout(buttons);
    // Both buttons only close the dialog with a result. No row is added here; the choice is read
    // through Checked().
    connect(comImport, &QPushButton::clicked, this, &QDialog::accept);
    connect(comCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the rows are filled, so that filling does not trigger a recount for each
    // row. The first count is made by the direct call at the end.
    connect(lstOther, &QTreeWidget::itemChanged, this, [this] { showCount(); });

    // Columns as wide as their widest text in either list, the remark the rest.
    for (int c = 0; c < 4; ++c) {
        lstOther->resizeColumnToContents(c);
        lstHere->resizeColumnToContents(c);
        // Widths of 70 and 90 become 98 in both lists, which keeps their columns in line with each
        // other.
        const int w = qMax(lstOther->columnWidth(c), lstHere->columnWidth(c)) + 8;
        lstOther->setColumnWidth(c, w);
        lstHere->setColumnWidth(c, w);
    }

    // Each call places the second widget after the first, so the pairs have to be made in this
    // order to form one chain.
    setTabOrder(lstOther, comAll);
    setTabOrder(comAll, comNone);
    setTabOrder(comNone, lstHere);
    setTabOrder(lstHere, comImport);
    setTabOrder(comImport, comCancel);
    lstOther->setFocus();
    showCount();
    resize(ui::tw(10500), ui::tw(7200));
}

// Goes by position and stops at the shorter side: with three rows and two values the third row
// keeps its check, and surplus values are ignored. Rows that change refresh the count through
// itemChanged.
void frmMerge::SetChecked(const QVector<bool> &checked)
{
    for (int i = 0; i < lstOther->topLevelItemCount() && i < checked.size(); ++i)
        lstOther->topLevelItem(i)->setCheckState(0, checked.at(i) ? Qt::Checked : Qt::Unchecked);
}

// One value per offered row, in the order of onlyOther, unchecked rows included; empty when
// nothing was offered.
QVector<bool> frmMerge::Checked() const
{
    QVector<bool> checked;
    for (int i = 0; i < lstOther->topLevelItemCount(); ++i)
        checked.append(lstOther->topLevelItem(i)->checkState(0) == Qt::Checked);
    return checked;
}

// Every row whose state really changes emits itemChanged, so the count follows without a call
// here.
void frmMerge::checkAll(bool on)
{
    for (int i = 0; i < lstOther->topLevelItemCount(); ++i)
        lstOther->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// Counts the checks afresh from the items instead of keeping a running number, so it is right
// after a click, checkAll or SetChecked alike.
void frmMerge::showCount()
{
    int chosen = 0;
    for (int i = 0; i < lstOther->topLevelItemCount(); ++i)
        chosen += lstOther->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
    const auto n = [](qsizetype count) { return QString::number(count) + QStringLiteral("件"); };
    lblCount->setText(QStringLiteral("同じ行：") + n(m_offer.merge.equal) + QStringLiteral("　加える行：") + n(chosen)
                      + QStringLiteral("／") + n(m_offer.merge.onlyOther.size())
                      + QStringLiteral("　この月にだけある行：") + n(m_offer.merge.onlyHere.size()));
}
