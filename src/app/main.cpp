#include "colourscheme.h"
#include "mainwindow.h"
#include "terminationsignals.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The desktop entry's name: the window's application id under Wayland, by which docks find
    // the entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(LAUNCHER_DESKTOP_ID));
    // Ended from outside (kill, shutdown, a closed terminal), the launcher closes as on Quit, so
    // that the choices of the run are saved; the exit code is 1 when they could not be.
    TerminationSignals terminationSignals;
    // Before the first window, so that its first frame has the scheme's colours.
    followSystemColourScheme();
    MainWindow window;
    QObject::connect(&terminationSignals, &TerminationSignals::received, &window,
                     &MainWindow::closeOnRequest);
    window.show();
    const int result = app.exec();
    return result != 0 ? result : window.exitCode();
}
