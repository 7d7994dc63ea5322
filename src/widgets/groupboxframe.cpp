#include "groupboxframe.h"

#include <QColor>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <optional>

namespace {

// How wide the edges of Fusion's frame image are.
constexpr int edge = 6;

// The toolkit shares a fill of more than 96 spans; a row gives one span, or a few where the
// clip cuts it (the title's gap, a control that meets the line).
constexpr int bandRows = 24;

bool isFusion(const QStyle *style)
{
    return style && qstrcmp(style->metaObject()->className(), "QFusionStyle") == 0;
}

// Where Fusion puts a group box's frame in `rect`: below the title's line, or a little below the
// top of a box with neither title nor check box.
QRect fusionFrame(const QStyle *fusion, const QRect &rect, const QFontMetrics &metrics, bool bare)
{
    constexpr int topMargin = 3;
    const int top =
        bare ? topMargin
             : std::max(fusion->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight), metrics.height())
                   + topMargin;
    return rect.adjusted(0, top, 0, 0);
}

// The colour of the inside of Fusion's frame, where the style draws the frame where it is
// expected and its inside all in one colour that a fill draws the same; asked once per style.
std::optional<QColor> fusionInside(const QStyle *fusion)
{
    static QPointer<const QStyle> probed;
    static std::optional<QColor> colour;
    if (probed == fusion)
        return colour;
    probed = fusion;
    colour.reset();
    QImage probe(64, 64, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    QStyleOptionFrame frame;
    frame.rect = probe.rect();
    frame.state = QStyle::State_Enabled;
    {
        QPainter painter(&probe);
        fusion->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, nullptr);
    }
    const QRect inside = fusionFrame(fusion, frame.rect, frame.fontMetrics, false)
                             .adjusted(edge, edge, -edge, -edge);
    if (!inside.isValid() || inside.top() < edge + 1)
        return colour;
    // The frame's image leaves its top row empty and draws its line below it.
    if (qAlpha(probe.pixel(32, inside.top() - edge)) != 0
        || qAlpha(probe.pixel(32, inside.top() - edge + 1)) == 0)
        return colour;
    const QRgb drawn = probe.pixel(inside.topLeft());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (probe.pixel(x, y) != drawn)
                return colour;
        }
    }
    // A fill of that colour must draw it again exactly.
    QImage filled(1, 1, QImage::Format_ARGB32_Premultiplied);
    filled.fill(Qt::transparent);
    {
        QPainter painter(&filled);
        painter.fillRect(filled.rect(), QColor::fromRgba(drawn));
    }
    if (qAlpha(drawn) > 0 && filled.pixel(0, 0) == drawn)
        colour = QColor::fromRgba(drawn);
    return colour;
}

} // namespace

QRect groupBoxFrameInside(const QStyle *base, const QStyleOption *option, const QWidget *widget)
{
    if (!isFusion(base) || option->rect.height() <= bandRows || !fusionInside(base))
        return {};
    const auto *groupBox = qobject_cast<const QGroupBox *>(widget);
    return fusionFrame(base, option->rect, option->fontMetrics,
                       groupBox && !groupBox->isCheckable() && groupBox->title().isEmpty())
        .adjusted(edge, edge, -edge, -edge);
}

void drawGroupBoxFrameLightly(const QStyle *base, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget,
                              const std::function<void(QPainter *)> &drawFrame)
{
    const QRect rect = option->rect;
    if (!isFusion(base) || rect.height() <= bandRows) {
        drawFrame(painter);
        return;
    }
    painter->save();
    const QRect inside = groupBoxFrameInside(base, option, widget);
    if (inside.isValid()) {
        // A translucent fill is shared among the threads as well.
        const QColor colour = *fusionInside(base);
        for (int top = inside.top(); top <= inside.bottom(); top += bandRows)
            painter->fillRect(
                inside.intersected(QRect(inside.left(), top, inside.width(), bandRows)), colour);
        painter->setClipRegion(QRegion(rect) - inside, Qt::IntersectClip);
    }
    // A band that the clip leaves nothing of (inside the frame, where drawWithEdge() draws only
    // the inside) is not drawn at all.
    const QRegion clipped = painter->hasClipping() ? painter->clipRegion() : QRegion(rect);
    for (int top = rect.top(); top <= rect.bottom(); top += bandRows) {
        const QRect band(rect.left(), top, rect.width(), bandRows);
        if (!clipped.intersects(band))
            continue;
        painter->save();
        painter->setClipRect(band, Qt::IntersectClip);
        drawFrame(painter);
        painter->restore();
    }
    painter->restore();
}
