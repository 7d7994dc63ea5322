#include "controledges.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <QtAlgorithms>

#include <algorithm>
#include <vector>

namespace {

// A pixel counts as drawn from this opacity on.
constexpr int drawnAlpha = 24;

// The opacity of every pixel of an image, read once, and which pixels count as drawn, a bit a
// pixel: the edge is found by looking at each pixel's neighbours, and reading them through the
// image one by one would cost many times more than the drawing itself.
class Opacity
{
public:
    explicit Opacity(const QImage &image)
        : width(image.width())
        , height(image.height())
        , words((width + 63) / 64)
        , alphas(std::size_t(width) * std::size_t(height))
        , drawnBits(std::size_t(words) * std::size_t(height))
    {
        for (int y = 0; y < height; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            uchar *row = alphas.data() + std::size_t(y) * std::size_t(width);
            quint64 *bits = drawnBits.data() + std::size_t(y) * std::size_t(words);
            for (int x = 0; x < width; ++x) {
                const int alpha = qAlpha(line[x]);
                row[x] = uchar(alpha);
                if (alpha >= drawnAlpha)
                    bits[x / 64] |= quint64(1) << (x % 64);
            }
        }
    }

    int at(int x, int y) const
    {
        return alphas[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }

    bool drawn(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height
               && (word(y, x / 64) >> (x % 64) & 1) != 0;
    }

    // A drawn pixel beside one that is not (or beside the image's border).
    bool onRing(int x, int y) const
    {
        return drawn(x, y)
               && (!drawn(x - 1, y) || !drawn(x + 1, y) || !drawn(x, y - 1) || !drawn(x, y + 1));
    }

    // Calls `found(x, y)` for every pixel on the ring, row by row, 64 pixels at a time.
    template<typename Found> void forEachOnRing(Found found) const
    {
        for (int y = 0; y < height; ++y) {
            for (int k = 0; k < words; ++k) {
                const quint64 here = word(y, k);
                if (here == 0)
                    continue;
                // Outside the image counts as not drawn: the words past its edges are zero.
                const quint64 left = here << 1 | word(y, k - 1) >> 63;
                const quint64 right = here >> 1 | word(y, k + 1) << 63;
                quint64 ring = here & ~(left & right & word(y - 1, k) & word(y + 1, k));
                while (ring != 0) {
                    found(k * 64 + int(qCountTrailingZeroBits(ring)), y);
                    ring &= ring - 1;
                }
            }
        }
    }

    const int width;
    const int height;

private:
    quint64 word(int y, int k) const
    {
        if (y < 0 || y >= height || k < 0 || k >= words)
            return 0;
        return drawnBits[std::size_t(y) * std::size_t(words) + std::size_t(k)];
    }

    const int words;
    std::vector<uchar> alphas;
    std::vector<quint64> drawnBits;
};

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

    const Opacity opacity(image);
    QList<QPoint> ring;
    int strongest = 0;
    opacity.forEachOnRing([&](int x, int y) {
        ring.append(QPoint(x, y));
        strongest = std::max(strongest, opacity.at(x, y));
    });
    // Where the outer pixel is only partly covered, the line goes on in the pixel inside it.
    QList<QPoint> inner;
    for (const QPoint &point : std::as_const(ring)) {
        if (opacity.at(point.x(), point.y()) >= 224)
            continue;
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint next = point + step;
            if (opacity.drawn(next.x(), next.y()) && !opacity.onRing(next.x(), next.y()))
                inner.append(next);
        }
    }
    // On the outer line, half as strong as the strongest and more is the line itself; less, and
    // the pixels inside it, are the smoothing of a rounded corner, kept as faint as they were.
    const QRgb opaque = colour.rgb();
    uchar *const pixels = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const auto recolour = [&](const QPoint &point, bool line) {
        const int alpha = opacity.at(point.x(), point.y());
        reinterpret_cast<QRgb *>(pixels + point.y() * bytesPerLine)[point.x()] =
            qPremultiply(qRgba(qRed(opaque), qGreen(opaque), qBlue(opaque),
                               line && 2 * alpha >= strongest ? 255 : alpha));
    };
    for (const QPoint &point : std::as_const(inner))
        recolour(point, false);
    for (const QPoint &point : std::as_const(ring))
        recolour(point, true);
    QRegion cut;
    if (leaveOut) {
        // The pixels drawn at least half opaque, row by row.
        QList<QRect> rows;
        const int width = image.width();
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < width;) {
                if (qAlpha(line[x]) < 128) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < width && qAlpha(line[x]) >= 128)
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
