// The yardstick of the start-up benchmark: an empty main window of Qt
// Widgets, captioned as given, and nothing else.
//
//   pinora_bare_window CAPTION
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(argc > 1 ? QString::fromUtf8(argv[1]) : QString());
    w.show();
    return app.exec();
}
