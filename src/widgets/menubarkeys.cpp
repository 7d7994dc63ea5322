#include "menubarkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>

void openMenuBarOnF10(QMenuBar *menuBar)
{
    QWidget *window = menuBar->window();
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_F10), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, menuBar, [menuBar, window] {
        if (menuBar->isHidden() || menuBar->actions().isEmpty())
            return;
        // The menu bar enters its keyboard mode only on a lone Alt, which it watches for on its
        // window, and has no call for it: it is told of one. The same mode then serves F10 with
        // the same keys, the same focus and the same way back, and the style's choice of whether
        // Alt opens the menu bar holds for F10 too.
        QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &release);
    });
}
