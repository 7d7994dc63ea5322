#include "formscaling.h"

#include "textfitting.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLayout>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The font the forms are drawn for, in pixels: 9 pt at 96 dots per inch.
constexpr double referencePixelSize = 12;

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

    void drawAt(QWidget *window, double newScale)
    {
        if (newScale == scale)
            return;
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

} // namespace

double formScale(const QFont &font, const QWidget *widget)
{
    double pixelSize = font.pixelSize();
    if (font.pointSizeF() > 0)
        pixelSize = font.pointSizeF() * widget->logicalDpiY() / 72.0;
    return std::max(1.0, pixelSize / referencePixelSize);
}

void scaleForm(QWidget *window)
{
    FormAtReference *form = nullptr;
    for (QObject *child : window->children()) {
        if ((form = dynamic_cast<FormAtReference *>(child)))
            break;
    }
    const double scale = formScale(window->font(), window);
    // Until the form is first drawn larger, the window holds it as drawn.
    if (!form && scale > 1)
        form = new FormAtReference(window);
    if (form)
        form->drawAt(window, scale);
}

void followFormChange(QWidget *window, const QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        scaleForm(window);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange)
        refitTexts(window);
}
