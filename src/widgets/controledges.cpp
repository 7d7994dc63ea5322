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

// Recolours the edge of what `image` holds, as drawWithEdge() describes, taking the pixels of
// `plain` (in its pixels) to be `plainPixel` whatever it holds there. Leaves the image as it is
// and answers false where the edge would reach into `keepClear`.
bool recolourEdge(QImage &image, const QColor &colour, const QRect &plain, QRgb plainPixel,
                  const QRect &keepClear)
{
    const Opacity opacity(image, plain, qAlpha(plainPixel));
    std::vector<QPoint> ring;
    int strongest = 0;
    opacity.forEachOnRing([&](int x, int y) {
        ring.emplace_back(x, y);
        strongest = std::max(strongest, opacity.at(x, y));
    });
    // Where the outer pixel is only partly covered, the line goes on in the pixel inside it.
    std::vector<QPoint> inner;
    for (const QPoint &point : ring) {
        if (opacity.at(point.x(), point.y()) >= 224)
            continue;
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint next = point + step;
            if (opacity.drawn(next.x(), next.y()) && !opacity.onRing(next.x(), next.y()))
                inner.push_back(next);
        }
    }
    const auto isClear = [&](const QPoint &point) { return keepClear.contains(point); };
    if (!keepClear.isEmpty()
        && (std::any_of(ring.cbegin(), ring.cend(), isClear)
            || std::any_of(inner.cbegin(), inner.cend(), isClear)))
        return false;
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
    for (const QPoint &point : inner)
        recolour(point, false);
    for (const QPoint &point : ring)
        recolour(point, true);
    return true;
}

// Where a run of pixels drawn at least half opaque goes on where the last one in its row ended,
// it joins it; otherwise it is a rectangle of its own, one row high.
void addRun(QList<QRect> &runs, int from, int to, int y)
{
    if (!runs.isEmpty() && runs.last().y() == y && runs.last().right() + 1 == from)
        runs.last().setRight(to - 1);
    else
        runs.append(QRect(from, y, to - from, 1));
}

// Adds the runs of pixels drawn at least half opaque in `line` from `from` to before `to`.
void addRuns(QList<QRect> &runs, const QRgb *line, int from, int to, int y)
{
    for (int x = from; x < to;) {
        if (qAlpha(line[x]) < 128) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < to && qAlpha(line[x]) >= 128)
            ++x;
        addRun(runs, start, x, y);
    }
}

// The runs of pixels drawn at least half opaque in `image`, row by row; those of `plain` all
// alike, covered where `plainPixel` is.
QList<QRect> coveredRuns(const QImage &image, const QRect &plain, QRgb plainPixel)
{
    QList<QRect> runs;
    const bool plainCovered = qAlpha(plainPixel) >= 128;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        const auto [from, to] = columns(plain, y);
        addRuns(runs, line, 0, from, y);
        if (plainCovered && from < to)
            addRun(runs, from, to, y);
        addRuns(runs, line, to, image.width(), y);
    }
    return runs;
}

// What `leaveOut` leaves out of the drawing, given the runs of pixels that it covers (in the
// image's pixels, row by row), in the painter's coordinates.
QRegion cutOf(const QList<QRect> &runs, const QRect &rect, qreal ratio,
              const std::function<QRegion(const QRegion &)> &leaveOut)
{
    QRegion covered;
    covered.setRects(runs.constData(), int(runs.size()));
    if (ratio != 1)
        covered = QTransform::fromScale(1 / ratio, 1 / ratio).map(covered);
    return leaveOut(covered.translated(rect.topLeft()));
}

// Draws `image` at `at` (in the painter's coordinates) in bands of a few rows: the toolkit shares
// the drawing of an image over many rows among worker threads, which it would start for it.
void drawInBands(QPainter *painter, const QPointF &at, const QImage &image, qreal ratio)
{
    constexpr int bandRows = 24;
    for (int top = 0; top < image.height(); top += bandRows) {
        const int rows = std::min(bandRows, image.height() - top);
        painter->drawImage(
            QRectF(at.x(), at.y() + top / ratio, image.width() / ratio, rows / ratio), image,
            QRectF(0, top, image.width(), rows));
    }
}

// Whether `rect`'s part that drawWithEdge() may draw straight onto `painter` (`plain` without its
// outermost pixels) can be drawn so: at a whole device pixel ratio, fully opaque, drawn over.
QRect directPart(const QPainter *painter, const QRect &rect, const QRect &plain, qreal ratio)
{
    if (!plain.isValid() || ratio != std::floor(ratio) || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return {};
    return plain.adjusted(1, 1, -1, -1) & rect.adjusted(1, 1, -1, -1);
}

// A part of `rect` in its image's pixels.
QRect inPixels(const QRect &part, const QRect &rect, qreal ratio)
{
    return part.isEmpty() ? QRect()
                          : QRect((part.topLeft() - rect.topLeft()) * ratio,
                                  QSizeF(part.size() * ratio).toSize());
}

// Where a row or a column of a stretched drawing takes its pixels from in its model: the first
// `lead` as they are, the last `trail` shifted by how much longer the drawing is, and all between
// from the model's pixel `lead`. `lead` and `trail` reach two pixels into the stretched middle,
// so that every pixel of the drawing has around it what its model pixel has.
struct Stretch
{
    int lead;
    int trail;
    int length;
    int modelLength;

    int grown() const { return length - modelLength; }

    // The model's pixel for the drawing's pixel `at`.
    int modelOf(int at) const
    {
        if (at < lead)
            return at;
        if (at >= length - trail)
            return at - grown();
        return lead;
    }

    // The first and the last of the drawing's pixels that take the pixel `at` of the model, or of
    // the model's middle where `at` is one of its pixels: they are all alike.
    int firstOf(int at) const
    {
        if (at < lead)
            return at;
        return at >= modelLength - trail ? at + grown() : lead;
    }
    int lastOf(int at) const
    {
        if (at < lead)
            return at;
        return at >= modelLength - trail ? at + grown() : length - trail - 1;
    }
};

// What `draw` paints of `rect` (in the painter's coordinates), in a transparent image of its own
// at `ratio` device pixels a pixel, with the painter's render hints and font, and only inside
// `clip` where one is given.
QImage drawnAlone(const QPainter *painter, const QRect &rect, qreal ratio,
                  const std::function<void(QPainter *)> &draw, const QRegion &clip = {})
{
    QImage image((QSizeF(rect.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter imagePainter(&image);
    imagePainter.setRenderHints(painter->renderHints());
    imagePainter.setFont(painter->font());
    imagePainter.translate(-rect.topLeft());
    if (!clip.isEmpty())
        imagePainter.setClipRegion(clip);
    draw(&imagePainter);
    imagePainter.end();
    return image;
}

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
    const QRect direct = directPart(painter, rect, plain, ratio);
    const QRect directPixels = inPixels(direct, rect, ratio);
    QImage image = drawnAlone(painter, rect, ratio, draw,
                              direct.isEmpty() ? QRegion() : QRegion(rect) - direct);

    // The plain part's one colour, as its outermost pixels show it.
    const QRgb plainPixel =
        direct.isEmpty() ? 0 : image.pixel(directPixels.topLeft() - QPoint(1, 0));
    // Should the edge reach into what is drawn straight, everything goes through the image.
    if (!recolourEdge(image, colour, directPixels, plainPixel, directPixels)) {
        drawWithEdge(painter, rect, colour, draw, leaveOut);
        return;
    }
    QRegion cut;
    if (leaveOut) {
        cut = cutOf(coveredRuns(image, directPixels, plainPixel), rect, ratio, leaveOut);
    }
    const QRegion shown = QRegion(rect) - cut;
    painter->save();
    if (!cut.isEmpty() || !direct.isEmpty())
        painter->setClipRegion(shown - direct, Qt::IntersectClip);
    drawInBands(painter, rect.topLeft(), image, ratio);
    painter->restore();
    if (!direct.isEmpty()) {
        painter->save();
        painter->setClipRegion(shown & direct, Qt::IntersectClip);
        draw(painter);
        painter->restore();
    }
}

void drawStretchedWithEdge(QPainter *painter, const QRect &rect, const QMargins &fixed,
                           const QSize &smallest, const QColor &colour,
                           const std::function<void(QPainter *)> &draw,
                           const std::function<QRegion(const QRegion &)> &leaveOut,
                           const QRect &plain)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QRect direct = directPart(painter, rect, plain, ratio);
    const QRect directPixels = inPixels(direct, rect, ratio);
    const QSize size = (QSizeF(rect.size()) * ratio).toSize();
    // The model takes the drawing's corners, as far as two pixels into its middles, and one pixel
    // of each middle between them: as the middle's pixels are all alike, each pixel of the model
    // has around it what its pixels of the drawing have.
    constexpr int reach = 2;
    const int lead = int(fixed.left() * ratio) + reach;
    const int trail = int(fixed.right() * ratio) + reach;
    const int top = int(fixed.top() * ratio) + reach;
    const int bottom = int(fixed.bottom() * ratio) + reach;
    const Stretch across{lead, trail, size.width(), lead + 1 + trail};
    const Stretch down{top, bottom, size.height(), top + 1 + bottom};
    // What is drawn straight must lie where the model has it too, reaching into the middles.
    if (direct.isEmpty() || ratio != std::floor(ratio) || rect.width() < smallest.width()
        || rect.height() < smallest.height() || across.grown() < 0 || down.grown() < 0
        || directPixels.left() > across.lead || directPixels.top() > down.lead
        || directPixels.right() < across.length - across.trail - 1
        || directPixels.bottom() < down.length - down.trail - 1) {
        drawWithEdge(painter, rect, colour, draw, leaveOut, plain);
        return;
    }
    // The drawing, only where the model takes its pixels (and not what is drawn straight): the
    // corners, never empty.
    const QImage drawn = drawnAlone(painter, rect, ratio, draw, [&] {
        // In the painter's coordinates, each part as far as whole pixels of it reach.
        const auto logical = [&](int from, int to, bool horizontal) {
            const int start = int(std::floor(from / ratio));
            const int end = int(std::ceil(to / ratio));
            return horizontal ? std::pair(rect.left() + start, end - start)
                              : std::pair(rect.top() + start, end - start);
        };
        const auto [leftX, leftWidth] = logical(0, across.lead + 1, true);
        const auto [rightX, rightWidth] =
            logical(across.length - across.trail, across.length, true);
        const auto [topY, topHeight] = logical(0, down.lead + 1, false);
        const auto [bottomY, bottomHeight] = logical(down.length - down.trail, down.length, false);
        QRegion taken;
        for (const auto &[x, width] :
             {std::pair(leftX, leftWidth), std::pair(rightX, rightWidth)}) {
            taken += QRect(x, topY, width, topHeight);
            taken += QRect(x, bottomY, width, bottomHeight);
        }
        return taken - direct;
    }());
    QImage model(QSize(across.modelLength, down.modelLength), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < model.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(
            drawn.constScanLine(y <= down.lead ? y : y + down.grown()));
        auto *into = reinterpret_cast<QRgb *>(model.scanLine(y));
        std::copy(from, from + across.lead + 1, into);
        std::copy(from + across.length - across.trail, from + across.length,
                  into + across.lead + 1);
    }
    const QRect modelDirect(directPixels.topLeft(),
                            directPixels.size() - QSize(across.grown(), down.grown()));
    // The plain part's one colour, as its outermost pixels show it.
    const QRgb plainPixel = model.pixel(modelDirect.topLeft() - QPoint(1, 0));
    // Should the edge reach into what is drawn straight, everything goes through the image.
    if (!recolourEdge(model, colour, modelDirect, plainPixel, modelDirect)) {
        drawWithEdge(painter, rect, colour, draw, leaveOut);
        return;
    }
    // Writes the drawing's pixels `from` to before `to` of a row whose model row is `line`.
    const auto stretchRow = [&](const QRgb *line, QRgb *into, int from, int to) {
        const int middleFrom = std::max(from, across.lead);
        const int middleTo = std::min(to, across.length - across.trail);
        into = std::copy(line + from, line + std::max(from, std::min(to, across.lead)), into);
        into = std::fill_n(into, std::max(0, middleTo - middleFrom), line[across.lead]);
        const int trailFrom = std::max(from, across.length - across.trail);
        std::copy(line + trailFrom - across.grown(),
                  line + std::max(trailFrom, to) - across.grown(), into);
    };
    // The drawing outside what is drawn straight: the rows above and below it, and beside it.
    struct Piece
    {
        QRect pixels;
        QImage image;
    };
    Piece pieces[] = {
        {QRect(0, 0, size.width(), directPixels.top()), {}},
        {QRect(0, directPixels.top(), directPixels.left(), directPixels.height()), {}},
        {QRect(directPixels.right() + 1, directPixels.top(),
               size.width() - directPixels.right() - 1, directPixels.height()),
         {}},
        {QRect(0, directPixels.bottom() + 1, size.width(),
               size.height() - directPixels.bottom() - 1),
         {}},
    };
    for (Piece &piece : pieces) {
        if (piece.pixels.isEmpty())
            continue;
        piece.image = QImage(piece.pixels.size(), QImage::Format_ARGB32_Premultiplied);
        piece.image.setDevicePixelRatio(ratio);
        for (int y = 0; y < piece.pixels.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(
                model.constScanLine(down.modelOf(piece.pixels.top() + y)));
            stretchRow(line, reinterpret_cast<QRgb *>(piece.image.scanLine(y)), piece.pixels.left(),
                       piece.pixels.right() + 1);
        }
    }
    QRegion cut;
    if (leaveOut) {
        // The runs of each row of the drawing, from those of its model row, in the same order.
        const QList<QRect> modelRuns = coveredRuns(model, modelDirect, plainPixel);
        QList<QRect> runs;
        qsizetype first = 0;
        for (int y = 0; y < size.height(); ++y) {
            const int modelRow = down.modelOf(y);
            while (first < modelRuns.size() && modelRuns[first].y() < modelRow)
                ++first;
            for (qsizetype k = first; k < modelRuns.size() && modelRuns[k].y() == modelRow; ++k)
                addRun(runs, across.firstOf(modelRuns[k].left()),
                       across.lastOf(modelRuns[k].right()) + 1, y);
        }
        cut = cutOf(runs, rect, ratio, leaveOut);
    }
    const QRegion shown = QRegion(rect) - cut;
    painter->save();
    if (!cut.isEmpty())
        painter->setClipRegion(shown, Qt::IntersectClip);
    for (const Piece &piece : pieces) {
        if (!piece.image.isNull())
            drawInBands(painter, QPointF(rect.topLeft()) + QPointF(piece.pixels.topLeft()) / ratio,
                        piece.image, ratio);
    }
    painter->restore();
    painter->save();
    painter->setClipRegion(shown & direct, Qt::IntersectClip);
    draw(painter);
    painter->restore();
}

QImage drawnWithEdge(const QPainter *painter, const QRect &rect, const QColor &colour,
                     const std::function<void(QPainter *)> &draw)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QImage image = drawnAlone(painter, rect, ratio, draw);
    recolourEdge(image, colour, QRect(), 0, QRect());
    return image;
}

void drawEdged(QPainter *painter, const QRect &rect, const QImage &image)
{
    drawInBands(painter, rect.topLeft(), image, image.devicePixelRatio());
}
