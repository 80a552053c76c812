// SPDX-License-Identifier: GPL-3.0-or-later
// The yardsticks of the start-up benchmark, built with the same compiler and
// Qt as the program:
//
//   pinora_bare_window CAPTION          an empty main window, captioned as given
//   pinora_bare_window --menus CAPTION  the same window in the program's font
//                                       with one list line of text and the
//                                       program's four-menu bar, its items
//                                       and shortcuts made the plain way
#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>

namespace {

QFont listFont()
{
    QFont f(QStringLiteral("IPAMincho"));
    f.setPixelSize(12);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}

void addMenu(QMenuBar *bar, const char *title, std::initializer_list<std::pair<const char *, QKeySequence>> items)
{
    QMenu *m = bar->addMenu(QString::fromUtf8(title));
    for (const auto &[caption, key] : items) {
        if (caption[0] == '-' && caption[1] == 0) {
            m->addSeparator();
            continue;
        }
        QAction *a = m->addAction(QString::fromUtf8(caption));
        a->setShortcut(key);
    }
}

void buildMenus(QMenuBar *bar)
{
    const QKeySequence none;
    addMenu(bar, "ﾌｧｲﾙ(&F)",
            {{"再読みこみ(&R)", none},
             {"保存(&S)", QKeySequence(Qt::CTRL | Qt::Key_S)},
             {"-", none},
             {"作成年月指定(&N)", none},
             {"来月分を作成(&T)", none},
             {"先月分を表示(&B)", none},
             {"-", none},
             {"終了(&X)", none}});
    addMenu(bar, "表示(&V)",
            {{"集計(&O)", QKeySequence(Qt::CTRL | Qt::Key_O)},
             {"予定表(&P)", QKeySequence(Qt::CTRL | Qt::Key_P)},
             {"-", none},
             {"今月分一覧(&A)", QKeySequence(Qt::CTRL | Qt::Key_A)},
             {"-", none},
             {"ｸﾞﾗﾌ(&G)", QKeySequence(Qt::CTRL | Qt::Key_G)}});
    addMenu(bar, "編集(&E)",
            {{"ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ(&C)", none},
             {"-", none},
             {"項目の参照(&T)", none},
             {"項目を上に移動(&U)", QKeySequence(Qt::CTRL | Qt::Key_U)},
             {"項目を下に移動(&D)", QKeySequence(Qt::CTRL | Qt::Key_D)},
             {"項目を削除(&L)", QKeySequence(Qt::Key_Delete)},
             {"-", none},
             {"分類項目設定(&A)", none},
             {"-", none},
             {"先月分の備考を読みこむ(&R)", none}});
    addMenu(bar, "ﾍﾙﾌﾟ(&H)",
            {{"ﾍﾙﾌﾟ(&H)", QKeySequence(Qt::Key_F1)}, {"ﾊﾞｰｼﾞｮﾝ(&V)", none}, {"-", none}, {"作者のHPへ(&U)", none}});
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool menus = argc > 2 && qstrcmp(argv[1], "--menus") == 0;
    QMainWindow w;
    w.setWindowTitle(QString::fromUtf8(argv[argc > 1 ? argc - 1 : 0]));
    if (menus) {
        auto *list = new QListWidget(&w);
        list->setFont(listFont());
        list->addItem(QStringLiteral("  1 支出 食費　　　　　　　　  -1,234 昼食"));
        w.setCentralWidget(list);
        w.menuBar()->setFont(listFont());
        buildMenus(w.menuBar());
        w.resize(461, 353);
    }
    w.show();
    return app.exec();
}
