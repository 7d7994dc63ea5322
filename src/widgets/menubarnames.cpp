#include "menubarnames.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QWindow>

namespace {

QRect globalRect(const QWidget *widget, const QRect &rect)
{
    return QRect(widget->mapToGlobal(rect.topLeft()), rect.size());
}

// The menu whose title `action` is, and the menu bar that shows it; null when it is none.
QMenu *titledMenu(QAction *action)
{
    auto *menu = qobject_cast<QMenu *>(action->parent());
    return menu && menu->menuAction() == action ? menu : nullptr;
}

QMenuBar *menuBarOf(QAction *action)
{
    for (QObject *object : action->associatedObjects()) {
        if (auto *bar = qobject_cast<QMenuBar *>(object))
            return bar;
    }
    return nullptr;
}

// A menu bar's entry as the toolkit shows it, named by its menu.
class MenuBarEntry : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    MenuBarEntry(QMenuBar *menuBar, QAction *title, QMenu *titledMenu)
        : bar(menuBar)
        , action(title)
        , menu(titledMenu)
    {}

    bool isValid() const override { return bar && action && menu; }
    QObject *object() const override { return action; }
    QWindow *window() const override { return bar ? bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(bar.data());
    }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(menu.data()) : nullptr;
    }
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == menu ? 0 : -1;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QString();
        const QString name = menu->accessibleName();
        return name.isEmpty() ? QString(action->text()).remove(QLatin1Char('&')) : name;
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return globalRect(bar, bar->actionGeometry(action)); }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !bar->isVisible() || !action->isVisible();
        state.focused = bar->activeAction() == action;
        state.disabled = !action->isEnabled();
        state.hotTracked = bar->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, bar);
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    QStringList actionNames() const override
    {
        return action->isEnabled() ? QStringList{showMenuAction()} : QStringList();
    }
    void doAction(const QString &name) override
    {
        if (name != showMenuAction() || !action->isEnabled())
            return;
        if (menu->isVisible())
            menu->hide();
        else
            bar->setActiveAction(action);
    }
    QStringList keyBindingsForAction(const QString &) const override { return QStringList(); }

private:
    QPointer<QMenuBar> bar;
    QPointer<QAction> action;
    QPointer<QMenu> menu;
};

QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    if (className == QLatin1String("QAction")) {
        auto *action = static_cast<QAction *>(object);
        QMenu *menu = titledMenu(action);
        QMenuBar *bar = menuBarOf(action);
        if (menu && bar && !menu->accessibleName().isEmpty())
            return new MenuBarEntry(bar, action, menu);
    }
    return nullptr;
}

} // namespace

void nameMenuBarEntriesByTheirMenus()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(interfaceFor);
        installed = true;
    }
}
