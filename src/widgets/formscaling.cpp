#include "formscaling.h"

#include "stylegrowth.h"
#include "textfitting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

// The font the forms are drawn for, in pixels: 9 pt at 96 dots per inch.
constexpr double referencePixelSize = 12;

// The smallest point size that a window's font is brought down to so that the window fits its
// screen; below it texts would no longer read well, and the window stays larger than the screen.
constexpr double smallestFittedPointSize = 7;

// The frame that a window manager puts around a window before it has told its real one: a title
// bar and thin borders.
constexpr QMargins assumedFrame(8, 32, 8, 8);

int scaled(int length, double scale)
{
    return int(std::lround(length * scale));
}

// Edges rather than sizes are scaled, so that rectangles that meet at the reference font still
// meet.
QRect scaled(const QRect &rect, double scale)
{
    const int left = scaled(rect.left(), scale);
    const int top = scaled(rect.top(), scale);
    return QRect(left, top, scaled(rect.left() + rect.width(), scale) - left,
                 scaled(rect.top() + rect.height(), scale) - top);
}

QSize scaled(const QSize &size, double scale)
{
    return QSize(scaled(size.width(), scale), scaled(size.height(), scale));
}

QMargins scaled(const QMargins &margins, double scale)
{
    return QMargins(scaled(margins.left(), scale), scaled(margins.top(), scale),
                    scaled(margins.right(), scale), scaled(margins.bottom(), scale));
}

// The sizes of a form as it was drawn for the reference font, taken from the window the first
// time it is scaled, and the factor it is drawn at now.
class FormAtReference : public QObject
{
public:
    explicit FormAtReference(QWidget *window)
        : QObject(window)
    {
        if (window->minimumSize() == window->maximumSize())
            fixedSize = window->minimumSize();
        const QList<QLayout *> windowLayouts = window->findChildren<QLayout *>();
        QList<const QWidget *> managed;
        for (const QLayout *layout : windowLayouts) {
            managed.append(layout->menuBar());
            for (int i = 0; i < layout->count(); ++i)
                managed.append(layout->itemAt(i)->widget());
        }
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            // The form's own widgets, each named by it; the parts that a widget makes and places
            // itself (a spin box's line edit, a list's viewport) are left to it.
            const QString name = widget->objectName();
            if (widget->window() != window || name.isEmpty()
                || name.startsWith(QLatin1String("qt_")))
                continue;
            // A widget that no layout manages stands in the rectangle that the form gives it.
            if (!managed.contains(widget))
                rectangles.append({widget, widget->geometry()});
            if (auto *button = qobject_cast<QAbstractButton *>(widget))
                iconSizes.append({button, button->iconSize()});
        }
        for (QLayout *layout : windowLayouts) {
            if (layout->parentWidget() && layout->parentWidget()->window() != window)
                continue;
            LayoutSizes sizes{layout, layout->contentsMargins(), layout->spacing(), -1, -1, {}};
            if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
                sizes.horizontalSpacing = grid->horizontalSpacing();
                sizes.verticalSpacing = grid->verticalSpacing();
            }
            for (int i = 0; i < layout->count(); ++i) {
                if (QSpacerItem *spacer = layout->itemAt(i)->spacerItem())
                    sizes.spacers.append({spacer, spacer->sizeHint(), spacer->sizePolicy()});
            }
            layouts.append(sizes);
        }
    }

    QSize sizeAtReference() const { return fixedSize; }

    // Whether anything moved.
    bool drawAt(QWidget *window, double newScale)
    {
        if (newScale == scale)
            return false;
        scale = newScale;
        if (fixedSize.isValid())
            window->setFixedSize(scaled(fixedSize, scale));
        for (const auto &[widget, rect] : std::as_const(rectangles)) {
            if (widget)
                widget->setGeometry(scaled(rect, scale));
        }
        for (const auto &[button, size] : std::as_const(iconSizes)) {
            if (button)
                button->setIconSize(scaled(size, scale));
        }
        for (const LayoutSizes &sizes : std::as_const(layouts)) {
            if (!sizes.layout)
                continue;
            sizes.layout->setContentsMargins(scaled(sizes.margins, scale));
            if (auto *grid = qobject_cast<QGridLayout *>(sizes.layout.data())) {
                grid->setHorizontalSpacing(scaled(sizes.horizontalSpacing, scale));
                grid->setVerticalSpacing(scaled(sizes.verticalSpacing, scale));
            } else {
                sizes.layout->setSpacing(scaled(sizes.spacing, scale));
            }
            for (const SpacerSize &spacer : sizes.spacers) {
                const QSize size = scaled(spacer.size, scale);
                spacer.item->changeSize(size.width(), size.height(),
                                        spacer.policy.horizontalPolicy(),
                                        spacer.policy.verticalPolicy());
            }
            sizes.layout->invalidate();
        }
        return true;
    }

private:
    struct SpacerSize
    {
        QSpacerItem *item;
        QSize size;
        QSizePolicy policy;
    };
    struct LayoutSizes
    {
        QPointer<QLayout> layout;
        QMargins margins;
        int spacing;
        int horizontalSpacing;
        int verticalSpacing;
        QList<SpacerSize> spacers;
    };

    QSize fixedSize;
    QList<std::pair<QPointer<QWidget>, QRect>> rectangles;
    QList<std::pair<QPointer<QAbstractButton>, QSize>> iconSizes;
    QList<LayoutSizes> layouts;
    double scale = 1;
};

bool drawForm(QWidget *window);

// How a fixed-size window keeps fitting the available area of its screen: it watches the window
// for the screen it is on, that screen's changes of size and scale and the frame the window
// manager gives it, draws the form again when one of them changes, and brings the window's font
// down to the size that matches a form drawn smaller than its font asks for.
class ScreenFit : public QObject
{
public:
    explicit ScreenFit(QWidget *fixedWindow)
        : QObject(fixedWindow)
        , window(fixedWindow)
    {
        window->installEventFilter(this);
    }

    static ScreenFit *of(QWidget *window)
    {
        for (QObject *child : window->children()) {
            if (auto *fit = dynamic_cast<ScreenFit *>(child))
                return fit;
        }
        return new ScreenFit(window);
    }

    bool settingFont() const { return ownFontChange; }

    // The window's font as it would be without the smaller font set here.
    QFont naturalFont() const
    {
        QFont font = window->font();
        if (fittedPointSize > 0 && font.pointSizeF() == fittedPointSize)
            font.setPointSizeF(keptFont ? keptFont->pointSizeF()
                                        : QApplication::font(window).pointSizeF());
        return font;
    }

    // The largest factor at which a window of `size` at the reference font fits, with its frame,
    // in the available area of its screen.
    double screenCap(QSize size)
    {
        const QScreen *screen = window->screen();
        if (!screen || size.isEmpty())
            return std::numeric_limits<double>::infinity();
        const QRect area = screen->availableGeometry();
        usedFrame = frame();
        // Half a pixel less, so that the rounded size still fits.
        const double width =
            (area.width() - usedFrame.left() - usedFrame.right() - 0.5) / size.width();
        const double height =
            (area.height() - usedFrame.top() - usedFrame.bottom() - 0.5) / size.height();
        return std::min(width, height);
    }

    // Gives the window its font brought down to `pointSize`, or its own font again for 0.
    void fitFont(double pointSize)
    {
        if (fittedPointSize > 0 && window->font().pointSizeF() != fittedPointSize) {
            // Someone gave the window a font of its own since: it replaced the fitted one.
            fittedPointSize = 0;
            keptFont.reset();
        }
        if (pointSize == fittedPointSize)
            return;
        ownFontChange = true;
        if (pointSize > 0) {
            if (fittedPointSize == 0 && window->testAttribute(Qt::WA_SetFont))
                keptFont = window->font();
            QFont fitted = keptFont ? *keptFont : QFont();
            fitted.setPointSizeF(pointSize);
            window->setFont(fitted);
        } else {
            window->setFont(keptFont ? *keptFont : QFont());
            keptFont.reset();
        }
        fittedPointSize = pointSize;
        ownFontChange = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != window)
            return false;
        switch (event->type()) {
        case QEvent::ApplicationFontChange:
            // The fitted font's size is the window's own, so the new desktop font reaches the
            // window as no font change of its own.
            if (fittedPointSize > 0)
                refit();
            break;
        case QEvent::Show:
            followScreen();
            refit();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // The window manager's frame becomes known once the window is shown.
            if (window->isVisible() && frame() != usedFrame)
                refit();
            else if (window->isVisible())
                keepOnScreen();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QMargins frame() const
    {
        const QWindow *handle = window->windowHandle();
        const QMargins known = handle ? handle->frameMargins() : QMargins();
        return known.isNull() ? assumedFrame : known;
    }

    void followScreen()
    {
        QWindow *handle = window->windowHandle();
        if (!handle || handle == followedWindow)
            return;
        followedWindow = handle;
        connect(handle, &QWindow::screenChanged, this, [this](QScreen *) {
            watchScreen();
            refit();
        });
        watchScreen();
    }

    void watchScreen()
    {
        QScreen *screen = window->screen();
        if (screen == watchedScreen)
            return;
        disconnect(screenConnections[0]);
        disconnect(screenConnections[1]);
        disconnect(screenConnections[2]);
        watchedScreen = screen;
        if (!screen)
            return;
        screenConnections[0] =
            connect(screen, &QScreen::availableGeometryChanged, this, [this] { refit(); });
        screenConnections[1] =
            connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { refit(); });
        screenConnections[2] =
            connect(screen, &QScreen::physicalDotsPerInchChanged, this, [this] { refit(); });
    }

    void refit()
    {
        // A new font fits the texts again through the window's font change.
        if (drawForm(window))
            refitTexts(window);
        keepOnScreen();
    }

    // A window that fits its screen's available area but stands partly outside it is moved in.
    void keepOnScreen()
    {
        const QScreen *screen = window->screen();
        if (!screen || !window->isVisible() || frame() == assumedFrame)
            return;
        const QRect area = screen->availableGeometry();
        const QRect frameRect = window->frameGeometry();
        if (area.contains(frameRect) || frameRect.width() > area.width()
            || frameRect.height() > area.height())
            return;
        QPoint to = frameRect.topLeft();
        to.setX(std::clamp(to.x(), area.left(), area.right() + 1 - frameRect.width()));
        to.setY(std::clamp(to.y(), area.top(), area.bottom() + 1 - frameRect.height()));
        window->move(to);
    }

    QWidget *window;
    QPointer<QWindow> followedWindow;
    QPointer<QScreen> watchedScreen;
    QMetaObject::Connection screenConnections[3];
    QMargins usedFrame;
    std::optional<QFont> keptFont;
    double fittedPointSize = 0;
    bool ownFontChange = false;
};

} // namespace

double formScale(const QFont &font, const QWidget *widget)
{
    double pixelSize = font.pixelSize();
    if (font.pointSizeF() > 0)
        pixelSize = font.pointSizeF() * widget->logicalDpiY() / 72.0;
    return std::max(1.0, pixelSize / referencePixelSize);
}

namespace {

// scaleForm(), saying whether the form moved.
bool drawForm(QWidget *window)
{
    ScreenFit *fit =
        window->minimumSize() == window->maximumSize() ? ScreenFit::of(window) : nullptr;
    if (fit && fit->settingFont())
        return false;
    FormAtReference *form = nullptr;
    for (QObject *child : window->children()) {
        if ((form = dynamic_cast<FormAtReference *>(child)))
            break;
    }
    const QFont font = fit ? fit->naturalFont() : window->font();
    // The form grows with the font, and again where the window's style needs more room for its
    // controls than the form gives them.
    const double growth = formScale(font, window) * styleGrowth(window);
    double scale = growth;
    double fittedPointSize = 0;
    if (fit) {
        // The screen's cap comes after every growth: whatever makes the form larger, the window
        // stays within its screen, down to the smallest font that still reads well. A form drawn
        // at a scale holds the font that would grow it to that scale: below the reference font,
        // which the form does not grow for, that is more than the font brought down in
        // proportion, and a font it holds stays as it is.
        const double pointsPerScale =
            referencePixelSize * 72 / window->logicalDpiY() / styleGrowth(window);
        const QSize size = form ? form->sizeAtReference() : window->minimumSize();
        const double smallest = smallestFittedPointSize / pointsPerScale;
        const double cap = std::max(fit->screenCap(size), std::min(smallest, growth));
        if (font.pointSizeF() > 0 && cap < growth) {
            scale = cap;
            const double held = std::round(cap * pointsPerScale * 10) / 10;
            if (held < font.pointSizeF())
                fittedPointSize = held;
        }
    }
    // Until the form is first drawn at another size, the window holds it as drawn.
    if (!form && scale != 1)
        form = new FormAtReference(window);
    const bool moved = form && form->drawAt(window, scale);
    if (fit)
        fit->fitFont(fittedPointSize);
    return moved;
}

} // namespace

void scaleForm(QWidget *window)
{
    drawForm(window);
}

void followFormChange(QWidget *window, const QEvent *event)
{
    // A style change reaches a window that is still being built too (the application's style is
    // set before its form); the form is drawn for the style once the window is polished.
    const bool styleChange =
        event->type() == QEvent::StyleChange && window->testAttribute(Qt::WA_WState_Polished);
    if (event->type() == QEvent::FontChange || styleChange)
        scaleForm(window);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange
        || styleChange)
        refitTexts(window);
}
