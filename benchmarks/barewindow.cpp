// The yardstick of the start-up and memory benchmarks: the least a Qt Widgets program shows, a main
// window with one label of text.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Tallowick"), &window));
    window.show();
    return app.exec();
}
