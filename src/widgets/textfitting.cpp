#include "textfitting.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMap>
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
// Marks the labels whose text this pass moved into the part of their room that shows, with the
// contents margins they had before.
const char shownPartProperty[] = "launcherShownPartMargins";
constexpr qreal smallestPointSize = 6;
constexpr qreal pointSizeStep = 0.5;
// Less than half a pixel row of ink beyond an edge is at most a faint trace of antialiasing.
constexpr qreal inkTolerance = 0.5;
// Between an icon and the text beside it, as the styles draw buttons.
constexpr int iconSpacing = 4;
// How far what a text needs at one size may stray from what its measurement at another leads to
// expect, where the toolkit places glyphs at fractions of a pixel: hinting moves their advances a
// little.
constexpr qreal proportionTolerance = 0.001;
// A fitted text's letters come at most this part of an em closer together.
constexpr qreal tightestSpacingEm = 0.04;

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
    // How many pixels too wide the text's line is, where only its width keeps it from fitting;
    // otherwise 0 (it fits, or is too high, or wraps).
    qreal overflow = 0;
    // For one line: the room its text has across (beside any icon) and the text's width there;
    // 0 for a text that wraps.
    qreal room = 0;
    qreal advance = 0;
    // The factor that the room's height (or, for a text that wraps, its area) allows.
    qreal heightScale = std::numeric_limits<qreal>::infinity();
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
    Fit result{lead + advance <= visible.width(), growth(visible.width() - lead, advance),
               std::max<qreal>(lead + advance - visible.width(), 0), qreal(visible.width() - lead),
               advance};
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
    if (ink.top() < visible.top() - inkTolerance || ink.bottom() > visibleBottom + inkTolerance) {
        result.fits = false;
        result.overflow = 0;
    }
    result.heightScale = growth(visible.height() + 2 * inkTolerance, ink.height());
    result.scale = std::min(result.scale, result.heightScale);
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
        const qreal scale = std::sqrt(growth(available, needed));
        return {needed <= available, scale, 0, 0, 0, scale};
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
    Fit result{visible.width() >= title.width(), growth(visible.width() - padding, advance),
               qreal(std::max(title.width() - visible.width(), 0)), visible.width() - padding,
               advance};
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
    if (ink.top() < visible.top() - inkTolerance || ink.bottom() > visibleBottom + inkTolerance) {
        result.fits = false;
        result.overflow = 0;
    }
    result.heightScale = growth(visible.height() + 2 * inkTolerance, ink.height());
    result.scale = std::min(result.scale, result.heightScale);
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
// nothing. Returns whether any of them placed its widgets anew.
bool settleLayouts(QWidget *window, const QList<QWidget *> &widgets)
{
    bool redone = false;
    if (QLayout *layout = window->layout())
        redone = layout->activate();
    for (QWidget *widget : widgets)
        if (QLayout *layout = widget->layout())
            redone = layout->activate() || redone;
    return redone;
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

// A label that the form places in a room running past an edge of the widgets around it draws its
// line in the part of that room that shows: centred in the whole room, its ink may reach past the
// edge at any size, since the line's middle stays where it is as the text gets smaller. Its
// contents margins take in the hidden parts. Returns whether the text moved.
bool moveIntoTheShownPart(QLabel *label)
{
    if (label->wordWrap() || laidOut(label))
        return false;
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const QRect shown = unclipped(label, room);
    if (shown == room || shown.isEmpty())
        return false;
    const QMargins had = label->contentsMargins();
    label->setProperty(shownPartProperty, QVariant::fromValue(had));
    label->setContentsMargins(had
                              + QMargins(shown.left() - room.left(), shown.top() - room.top(),
                                         room.right() - shown.right(),
                                         room.bottom() - shown.bottom()));
    return true;
}

// The text of a label, button or group box as it shows, each of its characters one glyph
// apart.
QString shownText(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->buddy() ? withoutMnemonics(label->text()) : label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return withoutMnemonics(button->text());
    if (const auto *groupBox = qobject_cast<const QGroupBox *>(widget))
        return withoutMnemonics(groupBox->title());
    return {};
}

// The toolkit's letter spacing is given in pixels at 96 dots per inch (and follows the screen's
// density); a font's em is its size in those pixels.
qreal emInSpacingUnits(qreal pointSize)
{
    return pointSize * 96 / 72;
}

// How finely the toolkit moves this font's letters, in spacing units: by 64ths of a unit where it
// places glyphs at fractions of a pixel, by whole pixels where it rounds each glyph's advance (as
// the Windows font engine does), so that a spacing of less than half a pixel moves nothing there
// and one of a little more moves each letter by a whole pixel.
qreal spacingStep(const QFont &font, const QWidget *widget)
{
    const qreal unitsPerPixel = 96.0 / widget->logicalDpiX();
    QFont moved = font;
    moved.setLetterSpacing(QFont::AbsoluteSpacing, -unitsPerPixel / 4);
    const QString probe = QStringLiteral("nnnn");
    const qreal gained = QFontMetricsF(font, widget).horizontalAdvance(probe)
                         - QFontMetricsF(moved, widget).horizontalAdvance(probe);
    return gained > 0.5 ? qreal(1) / 64 : unitsPerPixel;
}

qreal tightestSpacing(const QFont &font, qreal step)
{
    return -std::floor(tightestSpacingEm * emInSpacingUnits(font.pointSizeF()) / step + 1e-9)
           * step;
}

// The inherited font at `pointSize`, its letters `spacing` closer or further apart.
QFont fittedFont(const QFont &inherited, qreal pointSize, qreal spacing)
{
    QFont font = inherited;
    font.setPointSizeF(pointSize);
    if (spacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

// A widget whose text does not fit at its inherited size even with the tightest spacing: how it
// stands there.
struct Crowded
{
    QWidget *widget;
    QFont inherited;
    Fit fit;
};

// One pass over a window's texts. Measuring a text lays it out anew, and so does every layout a
// font change touches, so the pass measures each widget once at each font it tries (as long as
// no layout moved anything since), brings the layouts up to date only before it measures and only
// after a font changed, and probes once at each size how finely the letters move.
class FittingPass
{
public:
    FittingPass(QWidget *fittedWindow, QList<QWidget *> windowsWidgets)
        : window(fittedWindow)
        , widgets(std::move(windowsWidgets))
    {}

    void run();

private:
    // What the widget's text needs at its current font, where the layouts place it.
    Fit fit(QWidget *widget);
    void setFont(QWidget *widget, const QFont &font);
    void settle();
    qreal step(const QFont &font, const QWidget *widget);
    qreal tightest(const QFont &font, const QWidget *widget)
    {
        return tightestSpacing(font, step(font, widget));
    }
    // The inherited font at `pointSize` with its letters as close as they may come.
    QFont tightestFont(const QFont &inherited, qreal pointSize, const QWidget *widget)
    {
        const QFont font = fittedFont(inherited, pointSize, 0);
        return fittedFont(inherited, pointSize, tightest(font, widget));
    }
    void keepChildrensFont(QWidget *widget, const QFont &inherited);
    bool tightenUntilItFits(QWidget *widget, const QFont &inherited, qreal pointSize, Fit fit);
    qreal expectedScale(const Crowded &one, const Fit &fit, qreal from, qreal to);
    void shrinkTogether(const QList<Crowded> &crowded);

    QWidget *window;
    QList<QWidget *> widgets;
    // A font was set since the layouts were last brought up to date.
    bool unsettled = true;
    // Counts the times a layout placed its widgets anew, a widget that holds others took a font,
    // or a label's room changed: a measurement taken before holds only while it stays the same.
    int placements = 0;
    struct Measured
    {
        const QWidget *widget;
        QFont font;
        int placements;
        Fit fit;
    };
    QList<Measured> measured;
    struct Step
    {
        QFont font;
        int dpi;
        qreal step;
    };
    QList<Step> steps;
};

void FittingPass::settle()
{
    if (!unsettled)
        return;
    unsettled = false;
    if (settleLayouts(window, widgets))
        ++placements;
}

void FittingPass::setFont(QWidget *widget, const QFont &font)
{
    setFittedFont(widget, font);
    unsettled = true;
    // A widget that holds others (a group box) may move them at once, as its frame follows its
    // font, without a layout being brought up to date.
    const QObjectList &children = widget->children();
    if (std::any_of(children.begin(), children.end(), [](const QObject *child) {
            return child->isWidgetType() && !static_cast<const QWidget *>(child)->isWindow();
        }))
        ++placements;
}

Fit FittingPass::fit(QWidget *widget)
{
    settle();
    const QFont font = widget->font();
    for (const Measured &one : std::as_const(measured))
        if (one.widget == widget && one.placements == placements && one.font == font)
            return one.fit;
    const Fit result = textFit(widget);
    measured.append({widget, font, placements, result});
    return result;
}

qreal FittingPass::step(const QFont &font, const QWidget *widget)
{
    const int dpi = widget->logicalDpiX();
    for (const Step &one : std::as_const(steps))
        if (one.dpi == dpi && one.font == font)
            return one.step;
    const qreal result = spacingStep(font, widget);
    steps.append({font, dpi, result});
    return result;
}

// What is inside a widget given a font of its own (a group box's widgets) keeps the font it
// inherited. Only the size and the letter spacing may differ from it, so only they are set.
void FittingPass::keepChildrensFont(QWidget *widget, const QFont &inherited)
{
    QFont unchanged = inherited;
    unchanged.setPointSizeF(inherited.pointSizeF());
    unchanged.setLetterSpacing(inherited.letterSpacingType(), inherited.letterSpacing());
    for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !child->testAttribute(Qt::WA_SetFont))
            setFont(child, unchanged);
}

// Brings the widget's letters at `pointSize` just as much closer together as its text needs to
// fit, up to the tightest spacing, from how far the text at the last spacing tried is too wide:
// each glyph gives its share. Where the text is too high, or wraps, only the tightest is tried.
// Every spacing of a size is drawn by the same font, so trying one costs only the measuring.
// Returns whether the text fits; where it does not, the tightest spacing is left set.
bool FittingPass::tightenUntilItFits(QWidget *widget, const QFont &inherited, qreal pointSize,
                                     Fit fit)
{
    const QFont font = fittedFont(inherited, pointSize, 0);
    const qreal step = this->step(font, widget);
    const qreal tightest = tightestSpacing(font, step);
    const qreal glyphs = qreal(std::max<qsizetype>(shownText(widget).size(), 1));
    const qreal unitsPerPixel = 96.0 / widget->logicalDpiX();
    qreal spacing = 0;
    for (int tries = 0; tries < 3 && spacing > tightest; ++tries) {
        if (fit.overflow > 0) {
            spacing =
                std::floor((spacing - fit.overflow * unitsPerPixel / glyphs) / step + 1e-9) * step;
            spacing = std::max(spacing, tightest);
        } else {
            spacing = tightest;
        }
        setFont(widget, fittedFont(inherited, pointSize, spacing));
        fit = this->fit(widget);
        if (fit.fits)
            return true;
    }
    if (spacing > tightest) {
        setFont(widget, fittedFont(inherited, pointSize, tightest));
        return this->fit(widget).fits;
    }
    return false;
}

// The pixel size the toolkit draws a font of `pointSize` at: it rounds the size in pixels that the
// point size comes to (to hundredths first) to whole pixels.
int drawnPixelSize(qreal pointSize, int dpi)
{
    return qRound(std::floor(pointSize * dpi / 72 * 100 + 0.5) / 100);
}

// How a crowded text that stands as `fit` with the tightest spacing at `from` points is expected
// to stand at `to` points with the tightest spacing there: the factor by which its room exceeds
// what it needs (at least 1 where it fits). Its glyphs grow with the whole pixel size they are
// drawn at, its letter spacing (in units that follow the point size) with the point size.
qreal FittingPass::expectedScale(const Crowded &one, const Fit &fit, qreal from, qreal to)
{
    const int dpi = one.widget->logicalDpiY();
    const qreal ratio = qreal(drawnPixelSize(to, dpi)) / drawnPixelSize(from, dpi);
    qreal scale = fit.heightScale / ratio;
    if (fit.advance > 0) {
        // The step of the size measured, which the spacing at the other size follows too.
        const qreal step = this->step(fittedFont(one.inherited, from, 0), one.widget);
        const qreal pixelsPerUnit = one.widget->logicalDpiX() / 96.0;
        const qreal glyphs = qreal(std::max<qsizetype>(shownText(one.widget).size(), 1));
        const qreal spacingThere =
            tightestSpacing(fittedFont(one.inherited, from, 0), step) * pixelsPerUnit;
        const qreal spacing =
            tightestSpacing(fittedFont(one.inherited, to, 0), step) * pixelsPerUnit;
        scale = std::min(scale, growth(fit.room, (fit.advance - glyphs * spacingThere) * ratio
                                                     + glyphs * spacing));
    }
    return scale;
}

// Gives the crowded widgets that inherit one size the largest smaller size (in steps of half a
// point, not below the smallest) at which every one of their texts fits with the tightest
// spacing, so that a window shows one size besides the one it inherits; then each takes, at that
// size, the least tightening its text needs. Each size tried loads a font, so only sizes it may
// keep are: the largest at which what each text needs where it was measured last says it may fit
// (expectedScale()), and, where that size fits, the next size up only where the texts may fit
// there too, or where they did not stand as expected at the size tried.
void FittingPass::shrinkTogether(const QList<Crowded> &crowded)
{
    const qreal inherited = crowded.first().inherited.pointSizeF();
    // Where a layout places a widget its room may grow with its text, and a wrapped text takes
    // lines in steps: there the size above one that fits is tried as well.
    bool proportional = true;
    QList<Fit> lastFits;
    for (const Crowded &one : crowded) {
        const auto *label = qobject_cast<const QLabel *>(one.widget);
        proportional = proportional && !laidOut(one.widget) && !(label && label->wordWrap());
        lastFits.append(one.fit);
    }
    qreal lastSize = inherited;
    // Allowing for what the expectation may be off, so that the size found is the largest, not a
    // step below.
    const auto allMayFitAt = [&](qreal pointSize) {
        for (qsizetype i = 0; i < crowded.size(); ++i) {
            if (expectedScale(crowded.at(i), lastFits.at(i), lastSize, pointSize)
                    * (1 + proportionTolerance)
                < 1)
                return false;
        }
        return true;
    };
    // The largest size below `above` and not below `lowest` at which all may fit; 0 for none.
    const auto largestThatMayFit = [&](qreal lowest, qreal above) {
        for (qreal size = stepBelow(above); size >= lowest; size -= pointSizeStep)
            if (allMayFitAt(size))
                return size;
        return qreal(0);
    };
    qreal size = std::max(largestThatMayFit(smallestPointSize, inherited), smallestPointSize);
    const auto allFitAt = [&](qreal pointSize) {
        for (const Crowded &one : crowded)
            setFont(one.widget, tightestFont(one.inherited, pointSize, one.widget));
        return std::all_of(crowded.begin(), crowded.end(),
                           [this](const Crowded &one) { return fit(one.widget).fits; });
    };
    // The sizes tried so far: the largest at which all fit, and the smallest at which not all do.
    qreal fitting = 0;
    qreal tooLarge = inherited;
    for (;;) {
        const bool allFit = allFitAt(size);
        // Where the glyphs' advances are rounded to whole pixels (as the Windows font engine
        // rounds them) a text does not grow quite in proportion to its size: where one did not
        // stand as expected, only trying the next size tells.
        bool asExpected = proportional;
        for (qsizetype i = 0; i < crowded.size(); ++i) {
            const qreal expected = expectedScale(crowded.at(i), lastFits.at(i), lastSize, size);
            lastFits[i] = fit(crowded.at(i).widget);
            asExpected =
                asExpected
                && std::abs(lastFits.at(i).scale - expected) <= expected * proportionTolerance;
        }
        lastSize = size;
        if (allFit) {
            fitting = size;
            const qreal next = asExpected ? largestThatMayFit(size + pointSizeStep, tooLarge)
                                          : size + pointSizeStep;
            if (next <= size || next >= tooLarge)
                break;
            size = next;
        } else {
            tooLarge = size;
            if (fitting > 0 || size <= smallestPointSize)
                break;
            const qreal next =
                asExpected ? largestThatMayFit(smallestPointSize, size) : size - pointSizeStep;
            size = std::max(next, smallestPointSize);
        }
    }
    // Where nothing fits, the smallest size, which was tried last.
    const qreal kept = fitting > 0 ? fitting : smallestPointSize;
    for (const Crowded &one : crowded) {
        setFont(one.widget, fittedFont(one.inherited, kept, 0));
        const Fit fit = this->fit(one.widget);
        if (!fit.fits)
            tightenUntilItFits(one.widget, one.inherited, kept, fit);
    }
    // A text given room by a layout may have lost some to another's looser spacing.
    for (const Crowded &one : crowded) {
        if (!fit(one.widget).fits)
            setFont(one.widget, tightestFont(one.inherited, kept, one.widget));
    }
}

void FittingPass::run()
{
    for (QWidget *widget : std::as_const(widgets)) {
        if (widget->testAttribute(Qt::WA_SetFont)
            && widget->property(fittedFontProperty).isValid()) {
            widget->setProperty(fittedFontProperty, QVariant());
            widget->setFont(QFont());
        }
        if (!widget->contentsMargins().isNull() && widget->property(shownPartProperty).isValid()) {
            widget->setContentsMargins(widget->property(shownPartProperty).value<QMargins>());
            widget->setProperty(shownPartProperty, QVariant());
        }
    }
    // The texts that do not fit at their inherited size, at the tightest spacing there, by the
    // size they inherit.
    QMap<qreal, QList<Crowded>> crowded;
    for (QWidget *widget : std::as_const(widgets)) {
        Fit fit = this->fit(widget);
        if (fit.fits)
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget); label && moveIntoTheShownPart(label)) {
            // The label's room changed: what was measured of it no longer holds.
            ++placements;
            if ((fit = this->fit(widget)).fits)
                continue;
        }
        const QFont inherited = widget->font();
        if (inherited.pointSizeF() <= smallestPointSize)
            continue;
        keepChildrensFont(widget, inherited);
        if (!tightenUntilItFits(widget, inherited, inherited.pointSizeF(), fit))
            crowded[inherited.pointSizeF()].append({widget, inherited, this->fit(widget)});
    }
    for (const QList<Crowded> &sameSize : std::as_const(crowded))
        shrinkTogether(sameSize);
    // The window is shown with every layout placing its widgets for the fonts set last.
    settle();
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
    FittingPass(window, std::move(widgets)).run();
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

qreal tightestLetterSpacing(const QFont &font, const QWidget *widget)
{
    return tightestSpacing(font, spacingStep(font, widget));
}
