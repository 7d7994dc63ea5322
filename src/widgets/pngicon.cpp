#include "pngicon.h"

#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QResource>
#include <QtEndian>

#include <cmath>
#include <utility>

namespace {

void readAsPng(QImageReader &reader)
{
    // Only a handler for the format given: the toolkit's own PNG reader.
    reader.setAutoDetectImageFormat(false);
}

QSize pngSize(const QString &path)
{
    QImageReader reader(path, "png");
    readAsPng(reader);
    return reader.size();
}

// Raw pixels as the window system takes an icon: 0xAARRGGBB words with straight alpha, stored
// little-endian. Kept uncompressed among the resources, they are used where they lie, in the
// format they have, so that nothing is decoded or converted when the window hands its icon over.
QPixmap rawPixmap(const QString &path, QSize size)
{
    const QResource resource(path);
    const qsizetype bytes = qsizetype(size.width()) * size.height() * 4;
    if (!resource.isValid() || resource.uncompressedSize() != bytes)
        return {};
    QImage image;
    if (resource.compressionAlgorithm() == QResource::NoCompression
        && Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        image = QImage(resource.data(), size.width(), size.height(), QImage::Format_ARGB32);
    } else {
        const QByteArray data = resource.uncompressedData();
        image = QImage(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                line[x] = qFromLittleEndian<quint32>(data.constData()
                                                     + (qsizetype(y) * size.width() + x) * 4);
        }
    }
    return QPixmap::fromImage(image, Qt::NoFormatConversion);
}

// The variants of one image, each decoded only when it is the one drawn. The one drawn is the one
// the toolkit's icon of all of them would pick, and it draws it through such an icon, so that
// both look alike pixel for pixel: a variant of the device's scale where there is one (an "@2x"
// file holds an image for two device pixels per pixel), then the smallest at least as large as
// asked for, or else the largest.
class PngIconEngine : public QIconEngine
{
public:
    PngIconEngine(QString imagePath, QList<std::pair<QString, QSize>> largerImages)
        : path(std::move(imagePath))
        , larger(std::move(largerImages))
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device()->devicePixelRatio();
        if (Variant *variant = bestFor(rect.size() * ratio, ratio))
            iconOf(*variant).paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    // Sizes here are in device pixels already: the icon that holds this engine did the scaling.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        Variant *variant = bestFor(size, 1);
        return variant ? iconOf(*variant).pixmap(size, 1.0, mode, state) : QPixmap();
    }

    // At more than one device pixel per pixel the toolkit asks here, with the size in device
    // pixels.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        Variant *variant = bestFor(size, scale);
        if (!variant)
            return {};
        const QSize logical(qRound(size.width() / scale), qRound(size.height() / scale));
        return iconOf(*variant).pixmap(logical, scale, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const Variant *variant = bestFor(size, 1);
        if (!variant)
            return {};
        QSize actual = variant->size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const Variant &variant : listed())
            sizes.append(variant.size);
        return sizes;
    }

    // An icon (not null) until its image is first looked at.
    bool isNull() override { return listDone && variants.isEmpty(); }

    QIconEngine *clone() const override { return new PngIconEngine(*this); }

private:
    PngIconEngine(const PngIconEngine &other) = default;

    struct Variant
    {
        QString path;
        QSize size;
        qreal scale;
        bool raw;
        QIcon icon;
    };

    const QIcon &iconOf(Variant &variant)
    {
        if (variant.icon.isNull() && variant.raw) {
            variant.icon.addPixmap(rawPixmap(variant.path, variant.size));
        } else if (variant.icon.isNull()) {
            QImageReader reader(variant.path, "png");
            readAsPng(reader);
            // The reader gives an "@2x" file's image two device pixels per pixel.
            variant.icon.addPixmap(QPixmap::fromImageReader(&reader));
        }
        return variant.icon;
    }

    // The variants, their sizes read from their headers alone, or from their names.
    QList<Variant> &listed()
    {
        if (listDone)
            return variants;
        listDone = true;
        const QSize size = pngSize(path);
        if (!size.isValid())
            return variants;
        variants.append({path, size, 1, false, {}});
        if (!larger.isEmpty()) {
            for (const auto &[other, otherSize] : std::as_const(larger))
                variants.append({other, otherSize, 1, true, {}});
            return variants;
        }
        // The toolkit's names of an image at twice its size and more: "@2x" before the suffix.
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        const qsizetype at = dot > path.lastIndexOf(QLatin1Char('/')) ? dot : path.size();
        for (int scale = 2; scale <= 4; ++scale) {
            QString name = path;
            name.insert(at, QStringLiteral("@%1x").arg(scale));
            if (QFile::exists(name))
                variants.append({name, size * scale, qreal(scale), false, {}});
        }
        return variants;
    }

    // The toolkit's choice between two variants for `size` device pixels at `scale`.
    static Variant *better(const QSize &size, qreal scale, Variant *a, Variant *b)
    {
        if (a->scale != b->scale) {
            // Never fewer device pixels per pixel than asked for where there are enough, and
            // otherwise the closest.
            const qreal aScore = a->scale - scale;
            const qreal bScore = b->scale - scale;
            if ((aScore < 0) != (bScore < 0))
                return bScore < 0 ? a : b;
            return std::abs(aScore) < std::abs(bScore) ? a : b;
        }
        const qint64 wanted = qint64(size.width()) * size.height();
        const qint64 aArea = qint64(a->size.width()) * a->size.height();
        const qint64 bArea = qint64(b->size.width()) * b->size.height();
        const qint64 chosen =
            std::min(aArea, bArea) >= wanted ? std::min(aArea, bArea) : std::max(aArea, bArea);
        return chosen == aArea ? a : b;
    }

    Variant *bestFor(const QSize &size, qreal scale)
    {
        Variant *best = nullptr;
        for (Variant &variant : listed())
            best = best ? better(size, scale, &variant, best) : &variant;
        return best;
    }

    QString path;
    QList<std::pair<QString, QSize>> larger;
    QList<Variant> variants;
    bool listDone = false;
};

} // namespace

QPixmap pngPixmap(const QString &path)
{
    QImageReader reader(path, "png");
    readAsPng(reader);
    return QPixmap::fromImageReader(&reader);
}

QIcon pngIcon(const QString &path)
{
    return QIcon(new PngIconEngine(path, {}));
}

QIcon pngIconWithSizes(const QString &path, const QString &largerPaths, const QList<int> &sizes)
{
    QList<std::pair<QString, QSize>> larger;
    for (const int size : sizes)
        larger.append({largerPaths.arg(size), QSize(size, size)});
    return QIcon(new PngIconEngine(path, larger));
}
