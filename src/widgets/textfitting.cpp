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

#include <algorithm>
#include <cmath>
#include <limits>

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
// How far the width of a text may stray from growing in proportion to its point size: the pixel
// sizes of fonts and the advances of glyphs are rounded.
constexpr qreal proportionTolerance = 0.004;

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

// How a text stands in its room at its widget's font: whether it fits, and the factor by which
// the point size may change for the text to just fit (below 1 where it has to shrink), taking the
// width and height of a text to grow in proportion to the point size (an icon beside it keeps its
// size).
struct Fit
{
    bool fits = true;
    qreal scale = std::numeric_limits<qreal>::infinity();
};

// The factor by which `needed` may grow to reach `available`.
qreal growth(qreal available, qreal needed)
{
    return needed > 0 ? std::max<qreal>(available, 0) / needed
                      : std::numeric_limits<qreal>::infinity();
}

// One line of text, after `lead` pixels of icon, drawn into `room` at the vertical `alignment`:
// as wide as the visible part of the room at most, and its ink inside that part from top to
// bottom (a parent's edge may cut off the lower half of a room whose text sits in the middle).
Fit lineFit(const QWidget *widget, const QRect &room, const QString &text, int lead = 0,
            Qt::Alignment alignment = Qt::AlignVCenter)
{
    const QRect visible = unclipped(widget, room);
    const QFontMetricsF metrics(widget->font(), widget);
    const qreal advance = metrics.horizontalAdvance(text);
    Fit result{lead + advance <= visible.width(), growth(visible.width() - lead, advance)};
    qreal lineTop = room.top() + (room.height() - metrics.height()) / 2;
    if (alignment & Qt::AlignTop)
        lineTop = room.top();
    else if (alignment & Qt::AlignBottom)
        lineTop = room.top() + room.height() - metrics.height();
    const qreal visibleBottom = visible.top() + visible.height();
    // The font's line holds the ink of its glyphs: where the whole line shows, the ink does.
    if (lineTop >= visible.top() && lineTop + metrics.height() <= visibleBottom)
        return result;
    const QRectF ink = metrics.tightBoundingRect(text).translated(0, lineTop + metrics.ascent());
    result.fits = result.fits && ink.top() >= visible.top() - inkTolerance
                  && ink.bottom() <= visibleBottom + inkTolerance;
    result.scale =
        std::min(result.scale, growth(visible.height() + 2 * inkTolerance, ink.height()));
    return result;
}

int iconLead(const QIcon &icon, const QSize &iconSize)
{
    return icon.isNull() ? 0 : iconSize.width() + iconSpacing;
}

Fit labelFit(const QLabel *label)
{
    if (label->text().isEmpty())
        return {};
    if (label->wordWrap()) {
        // A wrapped text needs room in both directions: its area grows with the square of the
        // point size.
        const int available = unclipped(label, label->rect()).height();
        const int needed = label->heightForWidth(label->width());
        return {needed <= available, std::sqrt(growth(available, needed))};
    }
    const int margin = label->margin();
    const QString text = label->buddy() ? withoutMnemonics(label->text()) : label->text();
    return lineFit(label, label->contentsRect().adjusted(margin, margin, -margin, -margin), text, 0,
                   label->alignment());
}

Fit buttonFit(const QAbstractButton *button)
{
    const QString text = withoutMnemonics(button->text());
    if (text.isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const int lead = iconLead(option.icon, option.iconSize);
    QStyle *style = button->style();

    if (qobject_cast<const QCheckBox *>(button))
        return lineFit(button, style->subElementRect(QStyle::SE_CheckBoxContents, &option, button),
                       text, lead);
    if (qobject_cast<const QRadioButton *>(button))
        return lineFit(button,
                       style->subElementRect(QStyle::SE_RadioButtonContents, &option, button), text,
                       lead);
    if (const auto *pushButton = qobject_cast<const QPushButton *>(button)) {
        if (pushButton->autoDefault() || pushButton->isDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (pushButton->menu())
            option.features |= QStyleOptionButton::HasMenu;
        return lineFit(button,
                       style->subElementRect(QStyle::SE_PushButtonContents, &option, button), text,
                       lead);
    }
    if (const auto *toolButton = qobject_cast<const QToolButton *>(button)) {
        const Qt::ToolButtonStyle shows = toolButton->toolButtonStyle();
        if (!option.icon.isNull() && shows == Qt::ToolButtonIconOnly)
            return {};
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        return lineFit(button, button->rect().adjusted(frame, frame, -frame, -frame), text,
                       shows == Qt::ToolButtonTextBesideIcon ? lead : 0);
    }
    return lineFit(button, button->rect(), text, lead);
}

Fit groupBoxTitleFit(const QGroupBox *groupBox)
{
    const QString text = withoutMnemonics(groupBox->title());
    if (text.isEmpty())
        return {};
    // The style sizes the title's rectangle to the text's line and draws the text clipped to it
    // only where the line does not fit in it. As for a label, the font's line holds the ink of its
    // glyphs: where the whole line shows, the title does; accents and descenders that a font lets
    // reach beyond its line are no reason to shrink it.
    const QRect title = groupBoxRect(groupBox);
    const QRect visible = unclipped(groupBox, title);
    const QFontMetricsF metrics(groupBox->font(), groupBox);
    // What the style adds around the text keeps its size.
    const qreal advance = metrics.horizontalAdvance(text);
    const qreal padding = title.width() - advance;
    Fit result{visible.width() >= title.width(), growth(visible.width() - padding, advance)};
    // The text's one line, where the style draws it: at the top of the title's rectangle, across
    // as the box aligns its title.
    const Qt::Alignment alignment = groupBox->alignment();
    qreal lineLeft = title.left();
    if (alignment & Qt::AlignRight)
        lineLeft += title.width() - advance;
    else if (alignment & Qt::AlignHCenter)
        lineLeft += (title.width() - advance) / 2;
    const QRectF line(lineLeft, title.top(), advance, metrics.height());
    if (QRectF(visible).contains(line))
        return result;
    // Where the line is cut, by the rectangle or by the edges around it, the ink has to be inside.
    const QRectF ink =
        metrics.tightBoundingRect(text).translated(line.left(), line.top() + metrics.ascent());
    const qreal visibleBottom = visible.top() + visible.height();
    result.fits = result.fits && ink.top() >= visible.top() - inkTolerance
                  && ink.bottom() <= visibleBottom + inkTolerance;
    result.scale =
        std::min(result.scale, growth(visible.height() + 2 * inkTolerance, ink.height()));
    return result;
}

Fit textFit(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return labelFit(label);
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return buttonFit(button);
    if (const auto *groupBox = qobject_cast<const QGroupBox *>(widget))
        return groupBoxTitleFit(groupBox);
    return {};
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

// The largest size in steps of half a point below `size`.
qreal stepBelow(qreal size)
{
    return (std::ceil(size / pointSizeStep - 1e-9) - 1) * pointSizeStep;
}

bool holds(const QLayout *layout, const QWidget *widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget || (item->layout() && holds(item->layout(), widget)))
            return true;
    }
    return false;
}

// Whether a layout places the widget.
bool laidOut(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    return parent && parent->layout() && holds(parent->layout(), widget);
}

// Finds the largest size (in steps of half a point) at which the widget's text fits, from what
// the text needs at the inherited font: the width of a text grows in proportion to its point size,
// so the size it can take follows from one measurement, and a second, at that size, confirms it.
// Each size tried loads a font, so few are.
void shrinkUntilItFits(QWidget *window, const QList<QWidget *> &widgets, QWidget *widget, Fit fit)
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

    // Where a layout places the widget its room may grow with its text, and a wrapped text takes
    // lines in steps: there the size above one that fits is tried as well.
    const auto *label = qobject_cast<const QLabel *>(widget);
    const bool proportional = !laidOut(widget) && !(label && label->wordWrap());
    const int dpi = widget->logicalDpiY();
    // The toolkit draws a font at whole pixels: sizes that round to the same pixel size draw
    // alike.
    const auto pixels = [dpi](qreal pointSize) { return qRound(pointSize * dpi / 72); };
    // The sizes tried so far: the largest that fits, and the smallest that does not.
    qreal fitting = 0;
    qreal tooLarge = inherited.pointSizeF();
    qreal measuredAt = tooLarge;
    QFont font = inherited;
    for (;;) {
        const qreal lowest = std::max(fitting + pointSizeStep, smallestPointSize);
        const qreal highest = stepBelow(tooLarge);
        if (lowest > highest)
            break;
        // The largest size whose pixel size the text is expected to fit at, allowing for what
        // the proportion may be off, so that the size found is the largest, not a step below.
        const qreal limit = pixels(measuredAt) * fit.scale * (1 + proportionTolerance);
        qreal size = highest;
        while (size >= lowest && pixels(size) > limit)
            size -= pointSizeStep;
        if (size < lowest) {
            if (fitting > 0 && proportional)
                break;
            size = lowest;
        }
        font.setPointSizeF(size);
        setFittedFont(widget, font);
        settleLayouts(window, widgets);
        fit = textFit(widget);
        measuredAt = size;
        if (fit.fits)
            fitting = size;
        else
            tooLarge = size;
    }
    // Where nothing fits, the smallest size, which was tried last.
    const qreal kept = fitting > 0 ? fitting : tooLarge;
    if (kept != measuredAt) {
        font.setPointSizeF(kept);
        setFittedFont(widget, font);
        settleLayouts(window, widgets);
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
    return textFit(widget).fits;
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
    for (QWidget *widget : std::as_const(widgets)) {
        const Fit fit = textFit(widget);
        if (!fit.fits)
            shrinkUntilItFits(window, widgets, widget, fit);
    }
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

QRect groupBoxRect(const QGroupBox *groupBox, QStyle::SubControl part)
{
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
    return groupBox->style()->subControlRect(QStyle::CC_GroupBox, &option, part, groupBox);
}
