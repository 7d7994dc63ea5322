#include "deferredicon.h"

#include <QIconEngine>
#include <QPainter>

#include <utility>

namespace {

class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::function<QIcon()> makeIcon)
        : make(std::move(makeIcon))
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    // Sizes here are in device pixels already: the icon that holds this engine did the scaling.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }

    // At more than one device pixel per pixel the toolkit asks here, with the size in device
    // pixels, so that an icon with larger images gives the one that fits the device.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        const QSize logical(qRound(size.width() / scale), qRound(size.height() / scale));
        return icon().pixmap(logical, scale, mode, state);
    }

    // Measured on the pixmap itself, so asking for a size already runs `make`.
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }

    QString iconName() override { return icon().name(); }

    // Does not run `make`: false until the icon is resolved, then whatever the real one says.
    bool isNull() override { return resolved && real.isNull(); }

    // A copy made before the first use calls `make` again for itself.
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    DeferredIconEngine(const DeferredIconEngine &other) = default;

    const QIcon &icon()
    {
        if (!resolved) {
            real = make();
            resolved = true;
        }
        return real;
    }

    std::function<QIcon()> make;
    QIcon real;
    bool resolved = false;
};

} // namespace

QIcon deferredIcon(std::function<QIcon()> make)
{
    return QIcon(new DeferredIconEngine(std::move(make)));
}
