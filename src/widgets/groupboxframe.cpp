#include "groupboxframe.h"

#include <QColor>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPixmap>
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

// What a drawing of Fusion's frame shows, asked once per style.
struct FusionProbe
{
    // The colour of the inside, where the style draws the frame where it is expected and its
    // inside all in one colour that a fill draws the same.
    std::optional<QColor> inside;
    // Whether the frame only stretches between its edges: all its rows between the top and the
    // bottom edge alike, and all its columns between the left and the right edge.
    bool stretches = false;
    // The size of the image that the style stretches.
    QSize imageSize;
};

// The image that Fusion stretches over a group box.
const QString &fusionImage()
{
    static const QString path =
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
    return path;
}

// Whether the pixels from `from` to before `to` of `image`'s row `y` are all alike.
bool alike(const QImage &image, int y, int from, int to)
{
    const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    return std::all_of(line + from, line + to, [&](QRgb pixel) { return pixel == line[from]; });
}

FusionProbe probeFusion(const QStyle *fusion)
{
    static QPointer<const QStyle> probed;
    static FusionProbe probe;
    if (probed == fusion)
        return probe;
    probed = fusion;
    probe = {};
    QStyleOptionFrame frame;
    frame.state = QStyle::State_Enabled;
    const QRect lined = fusionFrame(fusion, QRect(), frame.fontMetrics, false);
    // Larger than the frame's image (which the style draws from the application's pixmap cache),
    // so that each of its pixels shows.
    const QSize imageSize = QPixmap(fusionImage()).size();
    if (imageSize.isEmpty())
        return probe;
    frame.rect = QRect(0, 0, imageSize.width() + 2, lined.top() + imageSize.height() + 2);
    QImage drawn(frame.rect.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        for (int top = 0; top < frame.rect.height(); top += bandRows) {
            painter.setClipRect(QRect(0, top, frame.rect.width(), bandRows));
            fusion->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, nullptr);
        }
    }
    const QRect inside = fusionFrame(fusion, frame.rect, frame.fontMetrics, false)
                             .adjusted(edge, edge, -edge, -edge);
    if (!inside.isValid() || inside.top() < edge + 1)
        return probe;
    // The frame's image leaves its top row empty and draws its line below it.
    const int middle = inside.center().x();
    if (qAlpha(drawn.pixel(middle, inside.top() - edge)) != 0
        || qAlpha(drawn.pixel(middle, inside.top() - edge + 1)) == 0)
        return probe;
    const QRgb colour = drawn.pixel(inside.topLeft());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        if (!alike(drawn, y, inside.left(), inside.right() + 1)
            || drawn.pixel(inside.left(), y) != colour)
            return probe;
    }
    // A fill of that colour must draw it again exactly.
    QImage filled(1, 1, QImage::Format_ARGB32_Premultiplied);
    filled.fill(Qt::transparent);
    {
        QPainter painter(&filled);
        painter.fillRect(filled.rect(), QColor::fromRgba(colour));
    }
    if (qAlpha(colour) == 0 || filled.pixel(0, 0) != colour)
        return probe;
    probe.inside = QColor::fromRgba(colour);
    probe.imageSize = imageSize;
    probe.stretches = true;
    for (int y = 0; y < drawn.height() && probe.stretches; ++y) {
        if (y < inside.top() || y > inside.bottom())
            probe.stretches = alike(drawn, y, inside.left(), inside.right() + 1);
        else
            probe.stretches =
                std::equal(drawn.constScanLine(y), drawn.constScanLine(y) + drawn.bytesPerLine(),
                           drawn.constScanLine(inside.top()));
    }
    return probe;
}

} // namespace

QRect groupBoxFrameInside(const QStyle *base, const QStyleOption *option, const QWidget *widget)
{
    if (!isFusion(base) || option->rect.height() <= bandRows || !probeFusion(base).inside)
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
        // A translucent fill is shared among the threads as well. A band that the clip leaves
        // nothing of is not filled at all.
        const QColor colour = *probeFusion(base).inside;
        const QRegion given = painter->hasClipping() ? painter->clipRegion() : QRegion(rect);
        for (int top = inside.top(); top <= inside.bottom(); top += bandRows) {
            const QRect band =
                inside.intersected(QRect(inside.left(), top, inside.width(), bandRows));
            if (given.intersects(band))
                painter->fillRect(band, colour);
        }
        painter->setClipRegion(QRegion(rect) - inside, Qt::IntersectClip);
    }
    const QRegion clipped = painter->hasClipping() ? painter->clipRegion() : QRegion(rect);
    // A clip of few rows (the corners that drawStretchedWithEdge() takes) needs no bands: each of
    // its rectangles gives the stretched image a span a row at most.
    int spans = 0;
    for (const QRect &part : clipped)
        spans += part.intersected(rect).height();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    if (spans * ratio < 4 * bandRows) {
        if (spans > 0)
            drawFrame(painter);
        painter->restore();
        return;
    }
    // A band that the clip leaves nothing of (inside the frame, where drawWithEdge() draws only
    // the inside) is not drawn at all.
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

GroupBoxFrameStretch groupBoxFrameStretch(const QStyle *base, const QStyleOption *option,
                                          const QWidget *widget)
{
    if (!isFusion(base))
        return {};
    const FusionProbe probe = probeFusion(base);
    if (!probe.stretches)
        return {};
    const auto *groupBox = qobject_cast<const QGroupBox *>(widget);
    const int top = fusionFrame(base, option->rect, option->fontMetrics,
                                groupBox && !groupBox->isCheckable() && groupBox->title().isEmpty())
                        .top()
                    - option->rect.top();
    // As large as the image: smaller, the style shrinks it, which the toolkit samples with less
    // precision when smoothing, a little differently for each size.
    return {{edge, top + edge, edge, edge}, probe.imageSize + QSize(0, top)};
}
