#include "fixedwindow.h"

#include <QWidget>

void leaveOutMaximizeButton(QWidget *window)
{
    // The hints are given in full: without them, the platforms add their default buttons, a
    // maximise button among them.
    Qt::WindowFlags flags = window->windowType() | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (window->windowType() == Qt::Window)
        flags |= Qt::WindowMinimizeButtonHint;
    window->setWindowFlags(flags);
}
