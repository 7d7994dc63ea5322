#include "controledges.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <QtAlgorithms>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// A pixel counts as drawn from this opacity on.
constexpr int drawnAlpha = 24;

// The columns of `rect` in row `y`: from its left to past its right, or none (0, 0).
std::pair<int, int> columns(const QRect &rect, int y)
{
    if (y < rect.top() || y > rect.bottom())
        return {0, 0};
    return {rect.left(), rect.right() + 1};
}

// The opacity of every pixel of an image, read once, and which pixels count as drawn, a bit a
// pixel: the edge is found by looking at each pixel's neighbours, and reading them through the
// image one by one would cost many times more than the drawing itself. The pixels of `plain`
// (in the image's pixels) are taken to have the opacity `plainAlpha`, whatever the image holds.
class Opacity
{
public:
    Opacity(const QImage &image, const QRect &plain, int plainAlpha)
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
            const auto [from, to] = columns(plain, y);
            read(line, row, bits, 0, from);
            std::fill(row + from, row + to, uchar(plainAlpha));
            if (plainAlpha >= drawnAlpha)
                markDrawn(bits, from, to);
            read(line, row, bits, to, width);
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
    // Reads the pixels from `from` to before `to` of an image's row `line`.
    static void read(const QRgb *line, uchar *row, quint64 *bits, int from, int to)
    {
        for (int x = from; x < to; ++x) {
            const int alpha = qAlpha(line[x]);
            row[x] = uchar(alpha);
            if (alpha >= drawnAlpha)
                bits[x / 64] |= quint64(1) << (x % 64);
        }
    }

    // Marks the pixels from `from` to before `to` as drawn in a row's `bits`, a word at a time.
    static void markDrawn(quint64 *bits, int from, int to)
    {
        for (int x = from; x < to;) {
            const int bit = x % 64;
            const int count = std::min(64 - bit, to - x);
            bits[x / 64] |= (count == 64 ? ~quint64(0) : (quint64(1) << count) - 1) << bit;
            x += count;
        }
    }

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
                  const std::function<QRegion(const QRegion &)> &leaveOut, const QRect &plain)
{
    if (rect.isEmpty()) {
        draw(painter);
        return;
    }
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The part of `plain` drawn straight onto the painter, which then draws it as the image would
    // have: all but its outermost pixels, which the image keeps, as what lies beside the edge.
    QRect direct;
    if (plain.isValid() && ratio == std::floor(ratio) && painter->opacity() == 1.0
        && painter->compositionMode() == QPainter::CompositionMode_SourceOver)
        direct = plain.adjusted(1, 1, -1, -1) & rect.adjusted(1, 1, -1, -1);
    const QRect directPixels = direct.isEmpty() ? QRect()
                                                : QRect((direct.topLeft() - rect.topLeft()) * ratio,
                                                        QSizeF(direct.size() * ratio).toSize());
    QImage image((QSizeF(rect.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter imagePainter(&image);
        imagePainter.setRenderHints(painter->renderHints());
        imagePainter.setFont(painter->font());
        imagePainter.translate(-rect.topLeft());
        if (!direct.isEmpty())
            imagePainter.setClipRegion(QRegion(rect) - direct);
        draw(&imagePainter);
    }

    // The plain part's one colour, as its outermost pixels show it.
    const QRgb plainPixel =
        direct.isEmpty() ? 0 : image.pixel(directPixels.topLeft() - QPoint(1, 0));
    const Opacity opacity(image, directPixels, qAlpha(plainPixel));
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
    // Should the edge reach into what is drawn straight, everything goes through the image.
    const auto isDirect = [&](const QPoint &point) { return directPixels.contains(point); };
    if (!direct.isEmpty()
        && (std::any_of(ring.cbegin(), ring.cend(), isDirect)
            || std::any_of(inner.cbegin(), inner.cend(), isDirect))) {
        drawWithEdge(painter, rect, colour, draw, leaveOut);
        return;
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
        // The pixels drawn at least half opaque, row by row; the plain part's all alike.
        QList<QRect> rows;
        const int width = image.width();
        const bool plainCovered = qAlpha(plainPixel) >= 128;
        // A run that goes on where the last one ended joins it.
        const auto add = [&](int from, int to, int y) {
            if (!rows.isEmpty() && rows.last().y() == y && rows.last().right() + 1 == from)
                rows.last().setRight(to - 1);
            else
                rows.append(QRect(from, y, to - from, 1));
        };
        const auto read = [&](const QRgb *line, int from, int to, int y) {
            for (int x = from; x < to;) {
                if (qAlpha(line[x]) < 128) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < to && qAlpha(line[x]) >= 128)
                    ++x;
                add(start, x, y);
            }
        };
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            const auto [from, to] = columns(directPixels, y);
            read(line, 0, from, y);
            if (plainCovered && from < to)
                add(from, to, y);
            read(line, to, width, y);
        }
        QRegion covered;
        covered.setRects(rows.constData(), int(rows.size()));
        if (ratio != 1)
            covered = QTransform::fromScale(1 / ratio, 1 / ratio).map(covered);
        cut = leaveOut(covered.translated(rect.topLeft()));
    }
    const QRegion shown = QRegion(rect) - cut;
    painter->save();
    if (!cut.isEmpty() || !direct.isEmpty())
        painter->setClipRegion(shown - direct, Qt::IntersectClip);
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
    if (!direct.isEmpty()) {
        painter->save();
        painter->setClipRegion(shown & direct, Qt::IntersectClip);
        draw(painter);
        painter->restore();
    }
}
