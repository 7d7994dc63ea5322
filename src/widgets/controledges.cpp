#include "controledges.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <algorithm>

namespace {

// A pixel counts as drawn from this opacity on.
constexpr int drawnAlpha = 24;

bool drawn(const QImage &image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height()
           && qAlpha(image.pixel(x, y)) >= drawnAlpha;
}

// A drawn pixel beside one that is not (or beside the image's border).
bool onRing(const QImage &image, int x, int y)
{
    return drawn(image, x, y)
           && (!drawn(image, x - 1, y) || !drawn(image, x + 1, y) || !drawn(image, x, y - 1)
               || !drawn(image, x, y + 1));
}

} // namespace

void drawWithEdge(QPainter *painter, const QRect &rect, const QColor &colour,
                  const std::function<void(QPainter *)> &draw,
                  const std::function<QRegion(const QRegion &)> &leaveOut)
{
    if (rect.isEmpty()) {
        draw(painter);
        return;
    }
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QImage image((QSizeF(rect.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter imagePainter(&image);
        imagePainter.setRenderHints(painter->renderHints());
        imagePainter.setFont(painter->font());
        imagePainter.translate(-rect.topLeft());
        draw(&imagePainter);
    }

    QList<QPoint> ring;
    int strongest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!onRing(image, x, y))
                continue;
            ring.append(QPoint(x, y));
            strongest = std::max(strongest, qAlpha(image.pixel(x, y)));
        }
    }
    // Where the outer pixel is only partly covered, the line goes on in the pixel inside it.
    QList<QPoint> inner;
    for (const QPoint &point : std::as_const(ring)) {
        if (qAlpha(image.pixel(point)) >= 224)
            continue;
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint next = point + step;
            if (drawn(image, next.x(), next.y()) && !onRing(image, next.x(), next.y()))
                inner.append(next);
        }
    }
    // On the outer line, half as strong as the strongest and more is the line itself; less, and
    // the pixels inside it, are the smoothing of a rounded corner, kept as faint as they were.
    const auto recolour = [&](const QPoint &point, bool line) {
        const int alpha = qAlpha(image.pixel(point));
        image.setPixel(point, qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(),
                                                 line && 2 * alpha >= strongest ? 255 : alpha)));
    };
    for (const QPoint &point : std::as_const(inner))
        recolour(point, false);
    for (const QPoint &point : std::as_const(ring))
        recolour(point, true);
    QRegion cut;
    if (leaveOut) {
        // The pixels drawn at least half opaque, row by row.
        QList<QRect> rows;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width();) {
                if (qAlpha(image.pixel(x, y)) < 128) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < image.width() && qAlpha(image.pixel(x, y)) >= 128)
                    ++x;
                rows.append(QRect(start, y, x - start, 1));
            }
        }
        QRegion covered;
        covered.setRects(rows.constData(), int(rows.size()));
        if (ratio != 1)
            covered = QTransform::fromScale(1 / ratio, 1 / ratio).map(covered);
        cut = leaveOut(covered.translated(rect.topLeft()));
    }
    painter->save();
    if (!cut.isEmpty())
        painter->setClipRegion(QRegion(rect) - cut, Qt::IntersectClip);
    // In bands of a few rows: the toolkit shares the drawing of an image over many rows among
    // worker threads, which it would start for it.
    constexpr int bandRows = 24;
    for (int top = 0; top < image.height(); top += bandRows) {
        const int rows = std::min(bandRows, image.height() - top);
        painter->drawImage(
            QRectF(rect.left(), rect.top() + top / ratio, rect.width(), rows / ratio), image,
            QRectF(0, top, image.width(), rows));
    }
    painter->restore();
}
