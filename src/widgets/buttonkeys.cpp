#include "buttonkeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace {

class EnterPressesButton : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = static_cast<QAbstractButton *>(watched);
        // A held key presses once, as a held Space does.
        if (!key->isAutoRepeat() && button->isEnabled())
            button->click();
        return true;
    }
};

} // namespace

void pressButtonsOnEnter(QWidget *window)
{
    auto *filter = new EnterPressesButton(window);
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->window() == window
            && (qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)))
            button->installEventFilter(filter);
    }
}
