// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/frmMain.h"

#include "core/appinfo.h"
#include "core/budget.h"
#include "core/daylist.h"
#include "core/entryedit.h"
#include "core/entryinput.h"
#include "core/entryline.h"
#include "core/files/codepage.h"
#include "core/journal.h"
#include "core/monthfile.h"
#include "core/monthset.h"
#include "core/period.h"
#include "core/rownotice.h"
#include "core/settings.h"
#include "core/switching.h"
#include "core/undo.h"
#include "core/yearsummary.h"
#include "ui/digitedit.h"
#include "ui/help/frmAbout.h"
#include "ui/help/frmHelp.h"
#include "ui/import/frmImport.h"
#include "ui/lazyiconstyle.h"
#include "ui/linelist.h"
#include "ui/main/frmDate.h"
#include "ui/main/frmDay.h"
#include "ui/main/frmNums.h"
#include "ui/plan/frmPlan.h"
#include "ui/remarkbox.h"
#include "ui/reports/frmFind.h"
#include "ui/reports/frmGraph.h"
#include "ui/reports/frmPrint.h"
#include "ui/reports/frmVotes.h"
#include "ui/reports/frmYear.h"
#include "ui/settings/frmClas.h"
#include "ui/settings/frmRemarks.h"
#include "ui/shortcuts.h"
#include "ui/uicommon.h"
#include "ui/undomenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <iterator>

using namespace pinora;

frmMain::frmMain(Ledger &L, QWidget *parent) : QMainWindow(parent), L(L)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(AppTitle());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setAcceptDrops(true);
    ui::UseLazyStandardIcons(qApp);
    buildControls();
    buildMenus();
    ui::KeepMenuShortcuts(this);
    // A fixed border: the window manager may not stretch the window.
    ui::SetClientSize(centralWidget(), 6915, 5340);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    ui::NameForReaders(this, {{"cmbDay", "日"},
                              {"cmbIorE", "支出/収入"},
                              {"cmbClas", "分類"},
                              {"txtMoney", "金額"},
                              {"cmbRemarksEdit", "備考"},
                              {"cmbRemarksList", "備考"},
                              {"lstPrint", "日の収支一覧"},
                              {"txtDVotes", "日集計"},
                              {"txtMVotes", "月集計"}});
    connect(qApp, &QApplication::focusChanged, this, &frmMain::followFocus);
    // The day list follows the rows (core/rownotice.h).
    connect(RowNoticeOf(L), &RowNotice::SetAnew, this, &frmMain::followRowsSetAnew);
    connect(RowNoticeOf(L), &RowNotice::Changed, this, &frmMain::followRowsChanged);
}

// A month read or set up, or changes given back: the day shown is built anew.
void frmMain::followRowsSetAnew()
{
    if (L.view == this)
        DayListPrint(L, L.CurrentDate.day());
}

// A change of the rows, made here or in another window: the day is built
// again when what it shows is no longer what the rows hold (which ends the
// selection, as a new day does).  A line exchanged with its neighbour (a
// move) moves in place, and a change the day does not show (a plan row's,
// another day's that leaves the totals) leaves the list as it is.
void frmMain::followRowsChanged(const RowChange &change)
{
    if (L.view != this)
        return;
    QVector<int> map;
    const DayView v = DayListCompute(L, L.CurrentDate.day(), &map, false);
    // Two empty maps are the same map: QList's == hands memcmp a null
    // pointer when one of them was emptied (keeping its storage) and the
    // other made empty.
    if (map.isEmpty() ? L.DayListMap.isEmpty() : map == L.DayListMap) {
        const RowStep *swap
            = change.steps.size() == 1 && change.steps.first().op == RowStep::Swap ? &change.steps.first() : nullptr;
        const int a = swap ? int(map.indexOf(swap->at)) : -1;
        const int b = swap ? int(map.indexOf(swap->other)) : -1;
        if (a >= 0 && b >= 0 && qAbs(a - b) == 1 && a < m_dayRows.size() && b < m_dayRows.size()) {
            ui::LinesOf(lstPrint)->MoveLine(a, b);
            m_dayRows.swapItemsAt(a, b);
            return;
        }
        bool same = v.caption == windowTitle() && v.dayLine == txtDVotes->text() && v.monthLine == txtMVotes->text()
                    && m_dayRows.size() == map.size();
        for (int r = 0; same && r < map.size(); ++r)
            same = L.EntryTable.at(map.at(r)) == m_dayRows.at(r);
        if (same)
            return;
    }
    L.DayListMap = map;
    ShowDay(v);
}

frmMain::~frmMain()
{
    // Destroying the children moves the focus: nothing may reach this window then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The ledger outlives the window, so its pointer back must not dangle; a different view that
    // has taken over in the meantime is left in place.
    if (L.view == this)
        L.view = nullptr;
}

// An empty key leaves the item without a shortcut. With the window context a shortcut works
// whichever child of the window has the focus.
QAction *frmMain::addItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &key)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    return a;
}

void frmMain::buildControls()
{
    auto *content = new QWidget(this);
    content->setFont(ui::MinchoFont());
    buildDayChoice(content);
    buildInputRow(content);
    buildDayList(content);
    // Created last so that, when tall, it lies over the entry list.
    cmbRemarks = new RemarkBox(L, content);
    cmbRemarks->setObjectName(QStringLiteral("cmbRemarks"));
    cmbRemarks->place(3600, 525, 2685);
    cmbRemarks->lineEdit()->installEventFilter(this);

    ui::FixClientSize(content);
    setCentralWidget(content);
    buildKeysAndTabOrder();
}

// The day box over the list, its label and the keypad button.
void frmMain::buildDayChoice(QWidget *content)
{
    cmbDay = new QComboBox(content);
    cmbDay->setObjectName(QStringLiteral("cmbDay"));
    ui::Place(cmbDay, 30, 30, 795, 300);
    connect(cmbDay, qOverload<int>(&QComboBox::currentIndexChanged), this, &frmMain::cmbDay_Change);

    auto *label4 = new QLabel(QStringLiteral("日の収支一覧を表示"), content);
    label4->setObjectName(QStringLiteral("Label4"));
    ui::Place(label4, 840, 90, 2400, 240);

    comNums = new QPushButton(QStringLiteral("数字入力"), content);
    comNums->setObjectName(QStringLiteral("comNums"));
    comNums->setAutoDefault(false);
    ui::Place(comNums, 5970, 30, 945, 255);
    connect(comNums, &QPushButton::clicked, this, &frmMain::comNums_Click);
}

// The column heads, the kind, the class, the amount and 追加.
void frmMain::buildInputRow(QWidget *content)
{
    const struct {
        const char *name;
        const char *caption;
        int left, width;
    } heads[] = {{"Label6", "支出/収入", 0, 765},
                 {"Label7", "分類", 780, 1455},
                 {"Label8", "金額", 2250, 1335},
                 {"Label9", "備考", 3600, 2685}};
    for (const auto &h : heads) {
        auto *l = new QLabel(QString::fromUtf8(h.caption), content);
        l->setObjectName(QString::fromLatin1(h.name));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        l->setFont(ui::MinchoFont(8.25));
        ui::Place(l, h.left, 330, h.width, 195);
    }

    cmbIorE = new QComboBox(content);
    cmbIorE->setObjectName(QStringLiteral("cmbIorE"));
    cmbIorE->addItems({KindExpense(), KindIncome()});
    ui::Place(cmbIorE, 0, 525, 765, 300);
    connect(cmbIorE, qOverload<int>(&QComboBox::activated), this, &frmMain::cmbIorE_Click);

    cmbClas = new QComboBox(content);
    cmbClas->setObjectName(QStringLiteral("cmbClas"));
    ui::Place(cmbClas, 780, 525, 1455, 300);
    connect(cmbClas, qOverload<int>(&QComboBox::activated), this, &frmMain::cmbClas_Click);

    txtMoney = new DigitEdit(content);
    txtMoney->setObjectName(QStringLiteral("txtMoney"));
    txtMoney->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtMoney->setTypedLimit(9);
    txtMoney->setText(QStringLiteral("0"));
    ui::Place(txtMoney, 2250, 525, 1335, 300);
    txtMoney->installEventFilter(this);
    connect(txtMoney, &QLineEdit::textChanged, this, &frmMain::txtMoney_Change);
    connect(txtMoney, &DigitEdit::pasteRefused, this,
            [this](const QString &why) { L.prompt->Ask(why, Buttons::Ok, Icon::Exclamation); });

    comAdd = new QPushButton(QStringLiteral("追加"), content);
    comAdd->setObjectName(QStringLiteral("comAdd"));
    comAdd->setDefault(true);
    ui::Place(comAdd, 6300, 540, 615, 285);
    connect(comAdd, &QPushButton::clicked, this, &frmMain::comAdd_Click);
}

// The day list and its two totals lines.
void frmMain::buildDayList(QWidget *content)
{
    lstPrint = ui::NewLineList(content);
    lstPrint->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui::Place(lstPrint, 0, 840, 6915, 3840);
    lstPrint->viewport()->installEventFilter(this);
    ui::RepaintSelectionOnlyOnActivation(lstPrint);
    lstPrint->viewport()->setAcceptDrops(true);
    lstPrint->setAcceptDrops(true);
    lstPrint->setDragDropMode(QAbstractItemView::DropOnly);
    connect(lstPrint, &QListView::doubleClicked, this, &frmMain::lstPrint_DblClick);

    // The texts are set once the boxes have the window's font: a text given
    // to the constructor is laid out first in the default font, whose lack
    // of Japanese letters sends the start-up looking for a fallback font.
    txtDVotes = new QLineEdit(content);
    txtDVotes->setText(QStringLiteral("日集計｜"));
    txtDVotes->setObjectName(QStringLiteral("txtDVotes"));
    txtDVotes->setReadOnly(true);
    ui::Place(txtDVotes, 0, 4680, 6915, 315);

    txtMVotes = new QLineEdit(content);
    txtMVotes->setText(QStringLiteral("月集計｜"));
    txtMVotes->setObjectName(QStringLiteral("txtMVotes"));
    txtMVotes->setReadOnly(true);
    ui::Place(txtMVotes, 0, 4980, 6915, 315);
}

void frmMain::buildKeysAndTabOrder()
{
    // Enter presses the default button anywhere in the window.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto *sc = new QShortcut(QKeySequence(key), this);
        sc->setContext(Qt::WindowShortcut);
        connect(sc, &QShortcut::activated, comAdd, &QPushButton::click);
    }
    // Tab goes round every control in the order they stand: the top row,
    // the input row, the list and the two totals.
    QWidget *const order[]
        = {cmbDay, comNums, cmbIorE, cmbClas, txtMoney, cmbRemarks, comAdd, lstPrint, txtDVotes, txtMVotes};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmMain::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setFont(ui::MinchoFont());
    buildFileMenu(bar);
    buildViewMenu(bar);
    buildEditMenu(bar);
    buildHelpMenu(bar);
}

void frmMain::buildFileMenu(QMenuBar *bar)
{
    QMenu *file = bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->menuAction()->setObjectName(QStringLiteral("mnuFile"));
    connect(addItem(file, "mnuFileRead", QStringLiteral("再読みこみ(&R)")), &QAction::triggered, this,
            [this] { MonthReload(L); });
    connect(addItem(file, "mnuFileSave", QStringLiteral("保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, [this] { MonthFileSave(L); });
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileBer1"));
    connect(addItem(file, "mnuFileNew", QStringLiteral("作成年月指定(&N)")), &QAction::triggered, this, [this] {
        if (SaveConfirm(L)) {
            frmDate dlg(L, this);
            dlg.exec();
        }
    });
    connect(addItem(file, "mnuFileNext", QStringLiteral("来月分を作成(&T)")), &QAction::triggered, this,
            [this] { MonthOpen(L, L.CurrentDate.addMonths(1)); });
    connect(addItem(file, "mnuFileBack", QStringLiteral("先月分を表示(&B)")), &QAction::triggered, this,
            [this] { MonthOpen(L, L.CurrentDate.addMonths(-1)); });
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileBer2"));
    connect(addItem(file, "mnuFileImport", QStringLiteral("明細の取り込み(&I)...")), &QAction::triggered, this,
            [this] { ImportStatement(QString()); });
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileBer3"));
    connect(addItem(file, "mnuFileExit", QStringLiteral("終了(&X)")), &QAction::triggered, this, &QWidget::close);
}

void frmMain::buildViewMenu(QMenuBar *bar)
{
    QMenu *view = bar->addMenu(QStringLiteral("表示(&V)"));
    view->setObjectName(QStringLiteral("mnuView"));
    view->menuAction()->setObjectName(QStringLiteral("mnuView"));
    connect(addItem(view, "mnuViewVotes", QStringLiteral("集計(&O)"), QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, [this] { ShowModeless(m_votes); });
    connect(addItem(view, "mnuViewPlan", QStringLiteral("予定表(&P)"), QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, [this] { ShowModeless(m_plan); });
    view->addSeparator()->setObjectName(QStringLiteral("mnuViewbar"));
    connect(addItem(view, "mnuViewAll", QStringLiteral("今月分一覧(&A)"), QKeySequence(Qt::CTRL | Qt::Key_A)),
            &QAction::triggered, this, [this] { ShowModeless(m_print); });
    view->addSeparator()->setObjectName(QStringLiteral("mnuViewbar2"));
    connect(addItem(view, "mnuViewGraph", QStringLiteral("ｸﾞﾗﾌ(&G)"), QKeySequence(Qt::CTRL | Qt::Key_G)),
            &QAction::triggered, this, [this] { ShowModeless(m_graph); });
    view->addSeparator()->setObjectName(QStringLiteral("mnuViewbar3"));
    connect(addItem(view, "mnuViewYear", QStringLiteral("年間集計(&Y)")), &QAction::triggered, this, [this] {
        // Closing only hides the year window, and opening it again reads
        // the open month's year afresh: a new window would cost more than
        // the twelve months it shows.
        if (m_year && !m_year->isVisible())
            m_year->YearPrint(OpenYear(L));
        ShowModeless(m_year)->setAttribute(Qt::WA_DeleteOnClose, false);
    });
    connect(addItem(view, "mnuViewFind", QStringLiteral("検索(&F)"), QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, &frmMain::mnuViewFind_Click);
}

void frmMain::buildEditMenu(QMenuBar *bar)
{
    mnuEdit = bar->addMenu(QStringLiteral("編集(&E)"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEdit->menuAction()->setObjectName(QStringLiteral("mnuEdit"));
    mnuEditUndo = addItem(mnuEdit, "mnuEditUndo", QStringLiteral("元に戻す(&Z)"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(mnuEditUndo, &QAction::triggered, this, &frmMain::mnuEditUndo_Click);
    mnuEditRedo = addItem(mnuEdit, "mnuEditRedo", QStringLiteral("やり直し(&Y)"));
    mnuEditRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    mnuEditRedo->setShortcutContext(Qt::WindowShortcut);
    connect(mnuEditRedo, &QAction::triggered, this, &frmMain::mnuEditRedo_Click);
    mnuEdit->addSeparator()->setObjectName(QStringLiteral("mnuEditber0"));
    ui::GreyUndoWhileShown(mnuEdit, mnuEditUndo, mnuEditRedo, L);
    connect(addItem(mnuEdit, "mnuClipCopy", QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ(&C)")), &QAction::triggered, this,
            &frmMain::mnuClipCopy_Click);
    mnuEdit->addSeparator()->setObjectName(QStringLiteral("mnuEditber1"));
    connect(addItem(mnuEdit, "mnuEditEdit", QStringLiteral("項目の参照(&T)")), &QAction::triggered, this,
            &frmMain::mnuEditEdit_Click);
    connect(addItem(mnuEdit, "mnuEditChange", QStringLiteral("項目の変更(&M)"), QKeySequence(Qt::CTRL | Qt::Key_E)),
            &QAction::triggered, this, &frmMain::mnuEditChange_Click);
    connect(addItem(mnuEdit, "mnuEditDate", QStringLiteral("日付の変更(&K)")), &QAction::triggered, this,
            &frmMain::mnuEditDate_Click);
    connect(addItem(mnuEdit, "mnuEditUp", QStringLiteral("項目を上に移動(&U)"), QKeySequence(Qt::CTRL | Qt::Key_U)),
            &QAction::triggered, this, &frmMain::mnuEditUp_Click);
    connect(addItem(mnuEdit, "mnuEditDown", QStringLiteral("項目を下に移動(&D)"), QKeySequence(Qt::CTRL | Qt::Key_D)),
            &QAction::triggered, this, &frmMain::mnuEditDown_Click);
    mnuEditDel = addItem(mnuEdit, "mnuEditDel", QStringLiteral("項目を削除(&L)"), QKeySequence(Qt::Key_Delete));
    connect(mnuEditDel, &QAction::triggered, this, &frmMain::mnuEditDel_Click);
    mnuEdit->addSeparator()->setObjectName(QStringLiteral("mnuEditber2"));
    connect(addItem(mnuEdit, "mnuEditClas", QStringLiteral("分類項目設定(&A)")), &QAction::triggered, this, [this] {
        frmClas dlg(L, this);
        dlg.exec();
    });
    QAction *remarks = addItem(mnuEdit, "mnuEditRemarks", QStringLiteral("備考項目設定(&S)"));
    remarks->setVisible(false); // kept in the menu, never shown
    connect(remarks, &QAction::triggered, this, [this] {
        frmRemarks dlg(L, this);
        dlg.exec();
    });
    mnuEdit->addSeparator()->setObjectName(QStringLiteral("mnuEditber3"));
    mnuEditRRead = addItem(mnuEdit, "mnuEditRRead", QStringLiteral("先月分の備考を読みこむ(&R)"));
    mnuEditRRead->setCheckable(true);
    // Kept in the settings file at once, so that a crash keeps it too.
    connect(mnuEditRRead, &QAction::triggered, this, [this](bool checked) {
        L.RemarksAutoRead = checked;
        SettingsSave(L);
    });
}

void frmMain::buildHelpMenu(QMenuBar *bar)
{
    QMenu *help = bar->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->menuAction()->setObjectName(QStringLiteral("mnuHelp"));
    connect(addItem(help, "mnuHelphelp", QStringLiteral("ﾍﾙﾌﾟ(&H)"), QKeySequence(Qt::Key_F1)), &QAction::triggered,
            this, [this] { ShowModeless(m_help); });
    connect(addItem(help, "mnuHelpVer", QStringLiteral("ﾊﾞｰｼﾞｮﾝ(&V)")), &QAction::triggered, this, [this] {
        frmAbout dlg(L, this);
        dlg.exec();
    });
    help->addSeparator()->setObjectName(QStringLiteral("mnuHelpBer"));
    connect(addItem(help, "mnuHelpHP", QStringLiteral("作者のHPへ(&U)")), &QAction::triggered, this,
            [this] { L.prompt->OpenAddress(AuthorHomePage()); });
}

// Shows the one window of its kind, making it if needed. Closing deletes it, which empties the
// QPointer, so the next call builds a fresh one; while it is open the same window is raised again.
// The Qt::Window flag keeps it a window of its own although it has a parent.
template <class W> W *frmMain::ShowModeless(QPointer<W> &slot)
{
    if (!slot) {
        slot = new W(L, this);
        slot->setWindowFlag(Qt::Window, true);
        slot->setAttribute(Qt::WA_DeleteOnClose, true);
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot.data();
}

template frmPlan *frmMain::ShowModeless<frmPlan>(QPointer<frmPlan> &);
template frmVotes *frmMain::ShowModeless<frmVotes>(QPointer<frmVotes> &);
template frmPrint *frmMain::ShowModeless<frmPrint>(QPointer<frmPrint> &);
template frmGraph *frmMain::ShowModeless<frmGraph>(QPointer<frmGraph> &);
template frmHelp *frmMain::ShowModeless<frmHelp>(QPointer<frmHelp> &);
template frmYear *frmMain::ShowModeless<frmYear>(QPointer<frmYear> &);
template frmFind *frmMain::ShowModeless<frmFind>(QPointer<frmFind> &);

void frmMain::mnuViewFind_Click()
{
    const bool made = !m_find;
    frmFind *find = ShowModeless(m_find);
    if (made)
        connect(find, &frmFind::HitChosen, this,
                [this](const SearchHit &h) { ShowEntry(h.key, h.date, h.row, h.entry); });
    find->FocusWords();
}

bool frmMain::ShowEntry(const QString &key, const QDate &date, int row, const Entry &e)
{
    if (OpenMonthKey(L) != key) {
        // A date that the period's own rule places elsewhere (a day the
        // period does not list) opens the month by its first day.
        const QDate at = PeriodOf(date, L.MonthStartDay).key == key ? date : KeyStartDate(key, L.MonthStartDay);
        if (!at.isValid() || !MonthOpen(L, at))
            return false;
        if (OpenMonthKey(L) != key)
            return false;
    } else if (PeriodOf(date, L.MonthStartDay).key == key) {
        L.CurrentDate = date;
        DayBoxFill(L, OpenPeriod(L));
    }
    DayListPrint(L, L.CurrentDate.day());
    int found = -1;
    for (int r = 0; r < L.DayListMap.size() && found < 0; ++r)
        if (L.DayListMap.at(r) == row && L.EntryTable.value(row) == e)
            found = r;
    for (int r = 0; r < L.DayListMap.size() && found < 0; ++r)
        if (L.EntryTable.value(L.DayListMap.at(r)) == e)
            found = r;
    if (found >= 0) {
        const QModelIndex index = lstPrint->model()->index(found, 0);
        lstPrint->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        lstPrint->scrollTo(index);
    }
    show();
    raise();
    activateWindow();
    lstPrint->setFocus();
    return true;
}

// ---------------------------------------------------------------- start, close

void frmMain::Start(const QString &path, const QDate &today)
{
    // Wraps a fixed date as a function, so that both forms run the same start-up.
    Start(path, [today] { return today; });
}

void frmMain::Start(const QString &path, const std::function<QDate()> &today)
{
    // The input row is set afresh at the end, which fills the remark box
    // anew: what the loads would put there before is not added at all.
    m_starting = true;
    const QString problem = ProgramFolderProblem(L);
    if (!problem.isEmpty())
        L.prompt->Ask(problem, Buttons::Ok, Icon::Exclamation);
    SettingsLoad(L);
    // A missing data folder asks for the start day here, before a path is
    // read with it; a failure is told by the month load below.
    DataFolderEnsure(L, false);
    mnuEditRRead->setChecked(L.RemarksAutoRead);
    // Read only now: a first-run dialog left open past midnight opens the
    // period of the day it was closed on.  A clock outside the years 1 to
    // 9999 opens the nearest period a file key can name.
    L.CurrentDate = PeriodClamp(today(), L.MonthStartDay);
    if (!path.isEmpty())
        CommandLineOpen(L, path);
    else
        MonthFileLoad(L);
    // Other months with unsaved changes of this computer's are offered.
    OtherMonthJournalsOffer(L);
    // The month is modified only by changes given back from the recovery
    // journal or by a new month taking the previous month's plan; what
    // follows changes no row.
    const bool modified = L.Modified;
    if (L.RemarksAutoRead)
        PrevRemarksRead(L);
    m_starting = false;
    cmbIorE_Click(0);
    L.Modified = modified;
}

void frmMain::closeEvent(QCloseEvent *e)
{
    SettingsSave(L);
    if (!SaveConfirm(L)) {
        e->ignore();
        return;
    }
    // Saved, nothing changed, or the changes dropped: nothing to recover.
    JournalLeave(L);
    e->accept();
    // Every other window goes with the main window.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && (w->parentWidget() == this))
            w->hide();
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

// ---------------------------------------------------------------- drops

void frmMain::dragEnterEvent(QDragEnterEvent *e)
{
    // Any URL is accepted here; whether one of them is a local file is settled only in
    // OpenDropped().
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent *e)
{
    if (e->mimeData()->hasUrls()) {
        e->acceptProposedAction();
        OpenDropped(e->mimeData()->urls());
    }
}

void frmMain::OpenDropped(const QList<QUrl> &urls)
{
    for (const QUrl &u : urls) {
        if (u.isLocalFile()) {
            // A statement is taken in; a month file (or anything else) opens
            // as it always did.
            const QString path = u.toLocalFile();
            const QString suffix = QFileInfo(path).suffix().toLower();
            if (!PathMonth(L, path).isValid() && (suffix == QLatin1String("csv") || suffix == QLatin1String("txt")))
                ImportStatement(path);
            else
                PathOpen(L, path);
            return;
        }
    }
}

// ---------------------------------------------------------------- statements

void frmMain::ImportStatement(const QString &path)
{
    QString file = path;
    if (file.isEmpty()) {
        QFileDialog dlg(this, QStringLiteral("明細ファイルを開く"));
        dlg.setObjectName(QStringLiteral("dlgImportOpen"));
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setNameFilters(
            {QStringLiteral("明細ファイル (*.csv *.CSV *.txt *.TXT)"), QStringLiteral("すべてのファイル (*)")});
        if (!m_importFolder.isEmpty())
            dlg.setDirectory(m_importFolder);
        // Qt's own dialog (where the desktop offers none): sizes, types and
        // dates shown whole.
        dlg.resize(dlg.sizeHint().expandedTo(QSize(ui::tw(12000), ui::tw(7200))));
        if (auto *files = dlg.findChild<QTreeView *>(QStringLiteral("treeView")))
            for (int c = 1; c < 4; ++c)
                files->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        if (auto *split = dlg.findChild<QSplitter *>(QStringLiteral("splitter")))
            split->setSizes({ui::tw(2100), ui::tw(9000)});
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return;
        file = dlg.selectedFiles().constFirst();
    }
    m_importFolder = QFileInfo(file).absolutePath();
    frmImport dlg(L, file, this);
    if (!dlg.Problem().isEmpty()) {
        L.prompt->Ask(QDir::toNativeSeparators(file) + QStringLiteral("\r\nは明細として読めません。\r\n")
                          + dlg.Problem(),
                      Buttons::Ok, Icon::Exclamation);
        return;
    }
    const int before = int(L.EntryTable.size());
    if (dlg.exec() != QDialog::Accepted || !dlg.Outcome().added || L.EntryTable.size() <= before)
        return;
    // The first row taken in, on its day; then the budgets it passed.
    ShowRows(L.EntryTable.at(before).Day, before);
    BudgetPassedTell(L);
}

// ---------------------------------------------------------------- MainView

void frmMain::SetDayBox(const QStringList &labels, int selected)
{
    // Without the block, clearing and refilling would run cmbDay_Change(), which moves the working
    // date to whatever day is briefly selected and prints that day.
    const QSignalBlocker block(cmbDay);
    cmbDay->clear();
    cmbDay->addItems(labels);
    cmbDay->setCurrentIndex(selected);
}

void frmMain::ShowDay(const DayView &v)
{
    setWindowTitle(v.caption);
    // The day's rows as they are now, kept to see whether a change of the
    // rows leaves them as shown.
    m_dayRows.clear();
    m_dayRows.reserve(L.DayListMap.size());
    for (int i : qAsConst(L.DayListMap))
        m_dayRows.append(L.EntryTable.value(i));
    if (!v.lines.isEmpty() || L.DayListMap.isEmpty()) {
        ui::LinesOf(lstPrint)->SetLines(v.lines);
    } else {
        // A line is made when it is drawn.
        QVector<int> order(m_dayRows.size());
        for (int r = 0; r < order.size(); ++r)
            order[r] = r;
        ui::LinesOf(lstPrint)->SetRows(m_dayRows, order, [](const Entry &e) {
            return EntryLine(e.IorE, e.Clas, QString::number(e.Money), e.Remarks);
        });
    }
    ui::SetCurrentRow(lstPrint, -1);
    txtDVotes->setText(v.dayLine);
    txtMVotes->setText(v.monthLine);
    ui::SetTextRed(txtMVotes, v.monthNegative);
}

void frmMain::RemarkBoxAdd(const QString &remark)
{
    // Dropped during Start(), which fills the box from the chosen class at its end.
    if (!m_starting)
        cmbRemarks->addItem(remark);
}

void frmMain::RemarkBoxAddMany(const QStringList &remarks)
{
    if (!m_starting)
        cmbRemarks->addItems(remarks);
}

void frmMain::RemarkBoxClear()
{
    if (!m_starting)
        cmbRemarks->clearItems();
}

void frmMain::ResetInputRow()
{
    // Selects the first kind, and through it the first class and its remarks; the amount is not
    // touched.
    cmbIorE_Click(0);
}

// ---------------------------------------------------------------- input row

void frmMain::cmbIorE_Click(int index)
{
    {
        const QSignalBlocker block(cmbIorE);
        cmbIorE->setCurrentIndex(index);
    }
    // The classes hang on the kind and the remarks on the class, so a change of kind refills the
    // class box and then goes on as if its first class had been chosen.
    ui::FillClassBox(cmbClas, L.ClassesFor(cmbIorE->currentText()));
    cmbClas_Click(0);
}

// An index outside the box, such as the -1 of a failed findText(), leaves no class chosen and
// empties the remark box.
void frmMain::cmbClas_Click(int index)
{
    {
        const QSignalBlocker block(cmbClas);
        cmbClas->setCurrentIndex(index >= 0 && index < cmbClas->count() ? index : -1);
    }
    const QVector<ClassItem> &classes = L.ClassesFor(cmbIorE->currentText());
    const int i = cmbClas->currentIndex();
    // The box position is used as the index into the ledger's classes, so the class box must keep
    // the order of ClassesFor().
    if (i >= 0 && i < classes.size())
        cmbRemarks->setItems(classes.at(i).RemarkList);
    else
        cmbRemarks->clearAll();
}

void frmMain::cmbDay_Change(int index)
{
    if (index < 0)
        return;
    L.CurrentDate = DayBoxDate(L.CurrentDate, L.MonthStartDay, cmbDay->itemText(index).toInt());
    DayListPrint(L, L.CurrentDate.day());
}

void frmMain::txtMoney_Change()
{
    const QString t = txtMoney->text();
    const QString r = AmountChangeRule(t);
    if (r.size() > txtMoney->maxLength()) {
        txtMoney->setText(QStringLiteral("0"));
        return;
    }
    if (r != t) {
        txtMoney->setText(r);
        txtMoney->setCursorPosition(r.size());
    }
}

void frmMain::comAdd_Click()
{
    if (classUnchosen())
        return;
    const int day = cmbDay->currentIndex() >= 0 ? cmbDay->currentText().toInt() : L.CurrentDate.day();
    const AddResult r
        = AddEntry(L, day, cmbIorE->currentText(), cmbClas->currentText(), txtMoney->text(), cmbRemarks->text());
    if (r != AddResult::Added)
        return;
    m_reference.clear();
    cmbIorE_Click(0);
    txtMoney->setText(QStringLiteral("0"));
    cmbRemarks->setText(QString());
    cmbIorE->setFocus();
    BudgetPassedTell(L);
}

void frmMain::comNums_Click()
{
    if (!m_nums) {
        m_nums = new frmNums(txtMoney, this);
        m_nums->setAttribute(Qt::WA_DeleteOnClose, true);
    }
    // Placed anew on each click, so the pad also follows a main window that has been moved.
    m_nums->PlaceBeside(this);
    m_nums->show();
    m_nums->raise();
}

void frmMain::followFocus(QWidget *, QWidget *now)
{
    if (!now || now->window() != this)
        return; // another window took the focus: keep the state of this one
    const bool remark = cmbRemarks->owns(now);
    const bool amount = now == txtMoney;
    cmbRemarks->followFocus(now);
    // An enabled menu shortcut would take the Delete key before the text box sees it, so Delete in
    // the amount or remark would remove the selected entry and not a character.
    mnuEditDel->setEnabled(!remark && !amount);
}

bool frmMain::eventFilter(QObject *o, QEvent *e)
{
    // The money box and the remark edit are watched as well, and the money box is watched before
    // the list exists, hence the null test. Their events go on to the base class.
    if (lstPrint && o == lstPrint->viewport()) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The right button does not change the selection.
            if (static_cast<QMouseEvent *>(e)->button() == Qt::RightButton)
                return true;
            break;
        case QEvent::MouseButtonRelease: {
            if (lstPrint_MouseUp(static_cast<QMouseEvent *>(e)))
                return true;
            break;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *d = static_cast<QDragMoveEvent *>(e);
            if (d->mimeData()->hasUrls()) {
                d->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto *d = static_cast<QDropEvent *>(e);
            if (d->mimeData()->hasUrls()) {
                d->acceptProposedAction();
                OpenDropped(d->mimeData()->urls());
            }
            // Every drop ends here, with or without URLs, so the list view never tries to insert
            // dropped data into its model.
            return true;
        }
        default: break;
        }
    }
    return QMainWindow::eventFilter(o, e);
}

// The right button opens the edit menu over a selected line.  True when
// the release was the right button's.
bool frmMain::lstPrint_MouseUp(const QMouseEvent *m)
{
    if (m->button() != Qt::RightButton)
        return false;
    // The press of the right button was swallowed in eventFilter(), so the menu acts on the row
    // selected earlier, not on the one under the pointer.
    if (ui::SelectedRow(lstPrint) >= 0)
        mnuEdit->popup(m->globalPosition().toPoint());
    // True even without a selected row, so the list never handles a right-button release.
    return true;
}

void frmMain::lstPrint_DblClick()
{
    mnuEditEdit_Click();
}

// ---------------------------------------------------------------- edit menu

void frmMain::mnuEditEdit_Click()
{
    const int r = ui::SelectedRow(lstPrint);
    if (r < 0 || r >= L.DayListMap.size())
        return;
    const Entry e = L.EntryTable.value(L.DayListMap.at(r));
    const int kind = cmbIorE->findText(e.IorE);
    if (kind >= 0)
        cmbIorE_Click(kind);
    // A class that is no longer in the list leaves the class box empty, so
    // that the add asks for a class instead of taking another one.
    cmbClas_Click(cmbClas->findText(e.Clas));
    const QString money = QString::number(e.Money);
    txtMoney->setProgramText(money);
    cmbRemarks->setText(e.Remarks);
    m_reference.take(L, L.DayListMap.at(r));
    focusAmount();
}

void frmMain::mnuEditUp_Click()
{
    moveSelected(-1);
}

void frmMain::mnuEditDown_Click()
{
    moveSelected(+1);
}

// Exchanges the records of the selected row and its neighbour (the list
// follows, moving the line in place); the moved entry stays selected.
void frmMain::moveSelected(int step)
{
    const int count = qMin(ui::LinesOf(lstPrint)->Count(), int(L.DayListMap.size()));
    const int from = ui::SelectedRow(lstPrint);
    const int to = from + step;
    if (from < 0 || from >= count || to < 0 || to >= count)
        return;
    if (EntrySwap(L, L.DayListMap.at(from), L.DayListMap.at(to)))
        ui::SetCurrentRow(lstPrint, to);
}

void frmMain::mnuEditDel_Click()
{
    const int r = ui::SelectedRow(lstPrint);
    if (r < 0)
        return;
    EntryDelete(L, L.DayListMap, r, true); // the list follows
}

void frmMain::mnuClipCopy_Click()
{
    // Hands over two forms: the list as text with both total lines, and a table of the working
    // date's day.
    ui::CopyToClipboard(ui::ListText(lstPrint, {txtDVotes->text(), txtMVotes->text()}),
                        pinora::DayListTable(L, L.CurrentDate.day()));
}

// ---------------------------------------------------------------- change, day, undo

// True (after telling the user) when the class box offers classes but has
// none chosen while an amount is typed: neither an add nor a change then
// takes another class.
bool frmMain::classUnchosen()
{
    if (cmbClas->currentIndex() < 0 && cmbClas->count() > 0
        && AmountChangeRule(txtMoney->text()) != QLatin1String("0")) {
        L.prompt->Ask(QStringLiteral("分類が選ばれていません。分類を選んでから入力してください。"), Buttons::Ok,
                      Icon::Exclamation);
        return true;
    }
    return false;
}

// The selected entry takes the input row's kind, class, amount and remark;
// it keeps its day and place and stays selected, and the input row is
// reset as after an add.  A row that the input row was not filled from by
// 項目の参照 is only taken in, as the reference does.
void frmMain::mnuEditChange_Click()
{
    const int r = ui::SelectedRow(lstPrint);
    if (r < 0 || r >= L.DayListMap.size())
        return;
    const int index = L.DayListMap.at(r);
    if (!m_reference.holds(L, index)) {
        mnuEditEdit_Click();
        return;
    }
    if (classUnchosen())
        return;
    const AddResult done
        = EntryChange(L, index, cmbIorE->currentText(), cmbClas->currentText(), txtMoney->text(), cmbRemarks->text());
    if (done != AddResult::Added)
        return;
    m_reference.clear();
    cmbIorE_Click(0);
    txtMoney->setText(QStringLiteral("0"));
    cmbRemarks->setText(QString());
    ShowRows(L.EntryTable.at(index).Day, index);
    BudgetPassedTell(L);
}

// The selected entry moves to the day chosen in the day picker, as the
// last entry of that day; that day is shown with the entry selected.
void frmMain::mnuEditDate_Click()
{
    const int r = ui::SelectedRow(lstPrint);
    if (r < 0 || r >= L.DayListMap.size())
        return;
    const int index = L.DayListMap.at(r);
    frmDay dlg(L, L.EntryTable.value(index).Day, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const int moved = EntryDayChange(L, index, dlg.Day());
    if (moved >= 0)
        ShowRows(L.EntryTable.at(moved).Day, moved);
}

void frmMain::mnuEditUndo_Click()
{
    const RowsShown shown = Undo(L);
    ShowRows(shown.day, shown.index);
}

void frmMain::mnuEditRedo_Click()
{
    const RowsShown shown = Redo(L);
    ShowRows(shown.day, shown.index);
}

void frmMain::ShowRows(int day, int index)
{
    if (day < 0)
        return;
    if (day == 0) {
        ShowModeless(m_plan)->SelectPlanRow(index);
        return;
    }
    showDay(day);
    ui::SetCurrentRow(lstPrint, L.DayListMap.indexOf(index));
}

// After a reference the amount is typed anew at once: the box has the
// focus with its whole text selected (a fix is then reference, the amount,
// Ctrl+E).
void frmMain::focusAmount()
{
    txtMoney->setFocus(Qt::OtherFocusReason);
    txtMoney->selectAll();
}

// Chooses day in the day box as the user would, which shows it; the day
// already chosen follows the rows by itself.
void frmMain::showDay(int day)
{
    const int i = cmbDay->findText(QString::number(day));
    if (i >= 0 && i != cmbDay->currentIndex())
        cmbDay->setCurrentIndex(i);
}
