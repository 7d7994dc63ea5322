#include "textfitting.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QToolButton>

namespace {

// Marks the widgets whose font this pass set, so that the next pass gives them back the font they
// inherit before it measures again.
const char fittedFontProperty[] = "launcherFittedFont";
constexpr qreal smallestPointSize = 6;
constexpr qreal pointSizeStep = 0.5;
// Less than half a pixel row of ink beyond an edge is at most a faint trace of antialiasing.
constexpr qreal inkTolerance = 0.5;
// Between an icon and the text beside it, as the styles draw buttons.
constexpr int iconSpacing = 4;

QString withoutMnemonics(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&x" shows x underlined, "&&" one "&".
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text.at(i);
    }
    return shown;
}

// The part of `rect` (in the widget's coordinates) that neither the widget's edges nor the widgets
// around it cut away.
QRect unclipped(const QWidget *widget, QRect rect)
{
    rect &= widget->rect();
    QPoint offset;
    for (const QWidget *child = widget; !child->isWindow() && child->parentWidget();
         child = child->parentWidget()) {
        offset += child->pos();
        rect &= child->parentWidget()->rect().translated(-offset);
    }
    return rect;
}

// One line of text, after `lead` pixels of icon, drawn into `room` at the vertical `alignment`:
// as wide as the visible part of the room at most, and its ink inside that part from top to
// bottom (a parent's edge may cut off the lower half of a room whose text sits in the middle).
bool lineFits(const QWidget *widget, const QRect &room, const QString &text, int lead = 0,
              Qt::Alignment alignment = Qt::AlignVCenter)
{
    const QRect visible = unclipped(widget, room);
    const QFontMetricsF metrics(widget->font(), widget);
    if (lead + metrics.horizontalAdvance(text) > visible.width())
        return false;
    qreal lineTop = room.top() + (room.height() - metrics.height()) / 2;
    if (alignment & Qt::AlignTop)
        lineTop = room.top();
    else if (alignment & Qt::AlignBottom)
        lineTop = room.top() + room.height() - metrics.height();
    const qreal visibleBottom = visible.top() + visible.height();
    // The font's line holds the ink of its glyphs: where the whole line shows, the ink does.
    if (lineTop >= visible.top() && lineTop + metrics.height() <= visibleBottom)
        return true;
    const QRectF ink = metrics.tightBoundingRect(text).translated(0, lineTop + metrics.ascent());
    return ink.top() >= visible.top() - inkTolerance
           && ink.bottom() <= visibleBottom + inkTolerance;
}

int iconLead(const QIcon &icon, const QSize &iconSize)
{
    return icon.isNull() ? 0 : iconSize.width() + iconSpacing;
}

bool labelFits(const QLabel *label)
{
    if (label->text().isEmpty())
        return true;
    if (label->wordWrap())
        return label->heightForWidth(label->width()) <= unclipped(label, label->rect()).height();
    const int margin = label->margin();
    const QString text = label->buddy() ? withoutMnemonics(label->text()) : label->text();
    return lineFits(label, label->contentsRect().adjusted(margin, margin, -margin, -margin), text,
                    0, label->alignment());
}

bool buttonFits(const QAbstractButton *button)
{
    const QString text = withoutMnemonics(button->text());
    if (text.isEmpty())
        return true;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const int lead = iconLead(option.icon, option.iconSize);
    QStyle *style = button->style();

    if (qobject_cast<const QCheckBox *>(button))
        return lineFits(button, style->subElementRect(QStyle::SE_CheckBoxContents, &option, button),
                        text, lead);
    if (qobject_cast<const QRadioButton *>(button))
        return lineFits(button,
                        style->subElementRect(QStyle::SE_RadioButtonContents, &option, button),
                        text, lead);
    if (const auto *pushButton = qobject_cast<const QPushButton *>(button)) {
        if (pushButton->autoDefault() || pushButton->isDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (pushButton->menu())
            option.features |= QStyleOptionButton::HasMenu;
        return lineFits(button,
                        style->subElementRect(QStyle::SE_PushButtonContents, &option, button), text,
                        lead);
    }
    if (const auto *toolButton = qobject_cast<const QToolButton *>(button)) {
        const Qt::ToolButtonStyle shows = toolButton->toolButtonStyle();
        if (!option.icon.isNull() && shows == Qt::ToolButtonIconOnly)
            return true;
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        return lineFits(button, button->rect().adjusted(frame, frame, -frame, -frame), text,
                        shows == Qt::ToolButtonTextBesideIcon ? lead : 0);
    }
    return lineFits(button, button->rect(), text, lead);
}

bool groupBoxTitleFits(const QGroupBox *groupBox)
{
    const QString text = withoutMnemonics(groupBox->title());
    if (text.isEmpty())
        return true;
    QStyleOptionGroupBox option;
    option.initFrom(groupBox);
    option.text = groupBox->title();
    option.lineWidth = 1;
    option.textAlignment = groupBox->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (groupBox->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (groupBox->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    // The style sizes the title's rectangle to the text; it fits when nothing cuts that away.
    const QRect title = groupBox->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                          QStyle::SC_GroupBoxLabel, groupBox);
    const QRect visible = unclipped(groupBox, title);
    return visible.width() >= title.width()
           && QFontMetricsF(groupBox->font(), groupBox).tightBoundingRect(text).height()
                  <= visible.height();
}

// Brings every layout of the window up to date, from the outside in, so that the widgets stand
// where they will be shown, also while the window is hidden. Layouts already up to date cost
// nothing.
void settleLayouts(QWidget *window, const QList<QWidget *> &widgets)
{
    if (QLayout *layout = window->layout())
        layout->activate();
    for (QWidget *widget : widgets)
        if (QLayout *layout = widget->layout())
            layout->activate();
}

void setFittedFont(QWidget *widget, const QFont &font)
{
    widget->setFont(font);
    widget->setProperty(fittedFontProperty, true);
}

void shrinkUntilItFits(QWidget *window, const QList<QWidget *> &widgets, QWidget *widget)
{
    const QFont inherited = widget->font();
    if (inherited.pointSizeF() <= smallestPointSize)
        return;
    // What is inside (a group box's widgets) keeps its size. Only the size differs from what they
    // inherit, so only the size is set.
    QFont unchanged = inherited;
    unchanged.setPointSizeF(inherited.pointSizeF());
    for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !child->testAttribute(Qt::WA_SetFont))
            setFittedFont(child, unchanged);

    QFont smaller = inherited;
    for (qreal size = inherited.pointSizeF() - pointSizeStep; size >= smallestPointSize;
         size -= pointSizeStep) {
        smaller.setPointSizeF(size);
        setFittedFont(widget, smaller);
        // A widget in a layout may be given other room for its smaller text.
        settleLayouts(window, widgets);
        if (textFits(widget))
            return;
    }
}

// Runs the pass a hidden window was asked for when the window is shown: its layouts have placed
// every widget by then, and nothing has been painted yet.
class FitWhenShown : public QObject
{
public:
    explicit FitWhenShown(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

    bool pending = true;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (pending && event->type() == QEvent::Show && watched == parent()) {
            pending = false;
            fitTexts(static_cast<QWidget *>(watched));
        }
        return false;
    }
};

} // namespace

bool textFits(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return labelFits(label);
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return buttonFits(button);
    if (const auto *groupBox = qobject_cast<const QGroupBox *>(widget))
        return groupBoxTitleFits(groupBox);
    return true;
}

void fitTexts(QWidget *window)
{
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // Widgets of the window itself, outside in; dialogs are windows of their own.
    widgets.removeIf([window](const QWidget *widget) { return widget->window() != window; });

    for (QWidget *widget : std::as_const(widgets)) {
        if (widget->testAttribute(Qt::WA_SetFont)
            && widget->property(fittedFontProperty).isValid()) {
            widget->setProperty(fittedFontProperty, QVariant());
            widget->setFont(QFont());
        }
    }
    settleLayouts(window, widgets);
    for (QWidget *widget : std::as_const(widgets))
        if (!textFits(widget))
            shrinkUntilItFits(window, widgets, widget);
}

void refitTexts(QWidget *window)
{
    if (window->isVisible()) {
        fitTexts(window);
        return;
    }
    for (QObject *child : window->children()) {
        if (auto *watcher = dynamic_cast<FitWhenShown *>(child)) {
            watcher->pending = true;
            return;
        }
    }
    new FitWhenShown(window);
}
