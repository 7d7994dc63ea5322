#include "linklabel.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QWindow>

namespace {

QRect globalRect(const QWidget *widget, const QRect &rect)
{
    return QRect(widget->mapToGlobal(rect.topLeft()), rect.size());
}

// The object that stands for the label's link, a child of the label.
class LinkObject : public QObject
{
public:
    using QObject::QObject;
};

QObject *linkOf(const QLabel *label)
{
    for (QObject *child : label->children()) {
        if (dynamic_cast<LinkObject *>(child))
            return child;
    }
    return nullptr;
}

// The anchor of a label's rich text: its text and address.
struct Anchor
{
    QString text;
    QString href;
};

Anchor anchorOf(const QLabel *label)
{
    QTextDocument document;
    document.setHtml(label->text());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isAnchor())
                return Anchor{fragment.fragment().text(), format.anchorHref()};
        }
    }
    return Anchor();
}

// The link of a label, standing for the object that marks it.
class LabelLink : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    LabelLink(QObject *linkObject, QLabel *linkLabel)
        : link(linkObject)
        , label(linkLabel)
    {}

    bool isValid() const override { return link && label; }
    QObject *object() const override { return link; }
    QWindow *window() const override { return label ? label->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(label.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        const Anchor anchor = anchorOf(label);
        if (t == QAccessible::Name)
            return anchor.text;
        if (t == QAccessible::Description || t == QAccessible::Value)
            return anchor.href;
        return QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return globalRect(label, label->contentsRect()); }
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !label->isVisible();
        state.focusable = true;
        state.focused = label->hasFocus();
        state.linked = true;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    QStringList actionNames() const override { return QStringList{pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            QDesktopServices::openUrl(QUrl(anchorOf(label).href));
    }
    QStringList keyBindingsForAction(const QString &) const override { return QStringList(); }

private:
    QPointer<QObject> link;
    QPointer<QLabel> label;
};

// A label with a link: as the toolkit shows a label (static text named by what it shows), with
// the link as its one child.
class LabelWithLink : public QAccessibleWidget
{
public:
    explicit LabelWithLink(QLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty()) {
            QTextDocument document;
            document.setHtml(label()->text());
            text = document.toPlainText();
        }
        return text;
    }
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(linkOf(label())) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == linkOf(label()) ? 0 : -1;
    }
    QAccessibleInterface *focusChild() const override
    {
        return label()->hasFocus() ? child(0) : nullptr;
    }

private:
    QLabel *label() const { return static_cast<QLabel *>(widget()); }
};

QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    if (className == QLatin1String("LinkLabel"))
        return new LabelWithLink(static_cast<QLabel *>(object));
    if (auto *link = dynamic_cast<LinkObject *>(object)) {
        if (auto *label = qobject_cast<QLabel *>(link->parent()))
            return new LabelLink(link, label);
    }
    return nullptr;
}

} // namespace

LinkLabel::LinkLabel(QWidget *parent)
    : QLabel(parent)
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(interfaceFor);
        installed = true;
    }
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    new LinkObject(this);
}

void LinkLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    // The label takes the focus for its link: the link is selected at once, so that one Tab
    // reaches it and Enter opens it, and the next Tab leaves the label (a Shift+Tab that enters
    // it selects the link from the end).
    if (event->reason() != Qt::MouseFocusReason)
        QLabel::focusNextPrevChild(event->reason() != Qt::BacktabFocusReason);
    // Screen readers are told that the link has the focus after the label's own focus event,
    // which follows this handler.
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (hasFocus()) {
                    QAccessibleEvent focus(linkOf(this), QAccessible::Focus);
                    QAccessible::updateAccessibility(&focus);
                }
            },
            Qt::QueuedConnection);
}
