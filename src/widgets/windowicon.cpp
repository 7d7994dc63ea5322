#include "windowicon.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QWidget>

#include <utility>
#include <vector>

#ifdef LAUNCHER_X11_WINDOW_ICON
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <dlfcn.h>
#include <zlib.h>

#include <QResource>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#endif

namespace {

#ifdef LAUNCHER_X11_WINDOW_ICON

// The functions of the X11 connection library that the toolkit's X11 platform has loaded, looked
// up when first needed: linked into the program, the library would lengthen every symbol lookup
// when the program starts.
struct Xcb
{
    decltype(&xcb_intern_atom) internAtom = nullptr;
    decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype(&xcb_get_maximum_request_length) maximumRequestLength = nullptr;
    decltype(&xcb_send_request) sendRequest = nullptr;
    decltype(&xcb_flush) flush = nullptr;
    decltype(&xcb_change_property) changeProperty = nullptr;
    decltype(&xcb_rotate_properties) rotateProperties = nullptr;
    decltype(&xcb_delete_property) deleteProperty = nullptr;
    decltype(&xcb_get_property) getProperty = nullptr;
    decltype(&xcb_get_property_reply) getPropertyReply = nullptr;
    decltype(&xcb_get_property_value) propertyValue = nullptr;
    decltype(&xcb_get_property_value_length) propertyValueLength = nullptr;
};

template<typename Function> bool resolve(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const Xcb *xcb()
{
    static const std::optional<Xcb> functions = []() -> std::optional<Xcb> {
        // Only the library already there: never a second copy beside the toolkit's.
        void *library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
        if (!library)
            return std::nullopt;
        Xcb found;
        if (resolve(library, "xcb_intern_atom", found.internAtom)
            && resolve(library, "xcb_intern_atom_reply", found.internAtomReply)
            && resolve(library, "xcb_get_maximum_request_length", found.maximumRequestLength)
            && resolve(library, "xcb_send_request", found.sendRequest)
            && resolve(library, "xcb_flush", found.flush)
            && resolve(library, "xcb_change_property", found.changeProperty)
            && resolve(library, "xcb_rotate_properties", found.rotateProperties)
            && resolve(library, "xcb_delete_property", found.deleteProperty)
            && resolve(library, "xcb_get_property", found.getProperty)
            && resolve(library, "xcb_get_property_reply", found.getPropertyReply)
            && resolve(library, "xcb_get_property_value", found.propertyValue)
            && resolve(library, "xcb_get_property_value_length", found.propertyValueLength))
            return found;
        return std::nullopt;
    }();
    return functions ? &*functions : nullptr;
}

xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !xcb())
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb()->internAtomReply(connection,
                               xcb()->internAtom(connection, 0, uint16_t(std::strlen(name)), name),
                               nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_atom_t netWmIconAtom(xcb_connection_t *connection)
{
    return atom(connection, "_NET_WM_ICON");
}

// The functions of the compression library that the toolkit has loaded, as for the X11 library.
struct Zlib
{
    decltype(&inflateInit_) init = nullptr;
    decltype(&inflate) inflateSome = nullptr;
    decltype(&inflateEnd) end = nullptr;
};

const Zlib *zlib()
{
    static const std::optional<Zlib> functions = []() -> std::optional<Zlib> {
        void *library = dlopen("libz.so.1", RTLD_LAZY | RTLD_NOLOAD);
        Zlib found;
        if (library && resolve(library, "inflateInit_", found.init)
            && resolve(library, "inflate", found.inflateSome)
            && resolve(library, "inflateEnd", found.end))
            return found;
        return std::nullopt;
    }();
    return functions ? &*functions : nullptr;
}

// Calls `append` with the raw pixels of a square image among the resources (0xAARRGGBB words,
// little-endian), a piece at a time where the resource is compressed, so that the whole image is
// never in memory at once. False where it cannot be read so, or is not `extent` pixels square.
bool forEachPiece(const QString &path, int extent,
                  const std::function<void(const uchar *, size_t)> &append)
{
    const QResource resource(path);
    const size_t bytes = size_t(extent) * size_t(extent) * 4;
    if (!resource.isValid() || size_t(resource.uncompressedSize()) != bytes)
        return false;
    const auto *data = resource.data();
    if (resource.compressionAlgorithm() == QResource::NoCompression) {
        append(data, bytes);
        return true;
    }
    // Compressed as qCompress() does: the size in four bytes, big-endian, then a zlib stream.
    if (resource.compressionAlgorithm() != QResource::ZlibCompression || !zlib()
        || resource.size() < 4 || qFromBigEndian<quint32>(data) != bytes)
        return false;
    z_stream stream = {};
    stream.next_in = const_cast<Bytef *>(data + 4);
    stream.avail_in = uInt(resource.size() - 4);
    if (zlib()->init(&stream, ZLIB_VERSION, int(sizeof(stream))) != Z_OK)
        return false;
    std::vector<uchar> piece(64 * 1024);
    size_t given = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = piece.data();
        stream.avail_out = uInt(piece.size());
        status = zlib()->inflateSome(&stream, Z_NO_FLUSH);
        const size_t made = piece.size() - stream.avail_out;
        if ((status != Z_OK && status != Z_STREAM_END) || given + made > bytes) {
            status = Z_DATA_ERROR;
            break;
        }
        if (made > 0)
            append(piece.data(), made);
        given += made;
    }
    zlib()->end(&stream);
    return status == Z_STREAM_END && given == bytes;
}

// The icon's sizes, then the larger raw images, gathered into a property of the launcher's own a
// piece at a time and only then swapped in as the window's _NET_WM_ICON in one step, so that the
// window manager reads it once, whole: nothing is copied on this side, and a compressed image is
// never in memory whole. For each size its width and height, then its 0xAARRGGBB words row by
// row, as _NET_WM_ICON holds them. False where any of it cannot be sent (nothing changes then).
bool giveX11WindowIcon(const QWidget *window, const QIcon &icon,
                       const QList<RawIconImage> &largerRaw)
{
    // The raw images are little-endian words, the words of the property those of this machine.
    if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return false;
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window->testAttribute(Qt::WA_WState_Created))
        return false;
    const xcb_atom_t property = netWmIconAtom(connection);
    const xcb_atom_t gathered = atom(connection, "_TALLOWICK_LAUNCHER_WINDOW_ICON");
    if (property == XCB_ATOM_NONE || gathered == XCB_ATOM_NONE)
        return false;
    const auto id = xcb_window_t(window->winId());

    // In requests of at most 64 KiB, which every server takes.
    constexpr size_t pieceBytes = 64 * 1024;
    uint8_t mode = XCB_PROP_MODE_REPLACE;
    const auto append = [&](const uchar *data, size_t bytes) {
        do {
            const size_t piece = std::min(bytes, pieceBytes);
            xcb()->changeProperty(connection, mode, id, gathered, XCB_ATOM_CARDINAL, 32,
                                  uint32_t(piece / 4), data);
            mode = XCB_PROP_MODE_APPEND;
            data += piece;
            bytes -= piece;
        } while (bytes > 0);
    };
    const auto appendExtent = [&](int width, int height) {
        const std::array<quint32, 2> extent = {quint32(width), quint32(height)};
        append(reinterpret_cast<const uchar *>(extent.data()), sizeof(extent));
    };
    bool whole = true;
    for (const QSize &size : icon.availableSizes()) {
        QImage image = icon.pixmap(size, 1.0).toImage();
        if (image.format() != QImage::Format_ARGB32)
            image = image.convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            continue;
        appendExtent(image.width(), image.height());
        // ARGB32 rows are whole words: the pixels lie without gaps.
        append(image.constBits(), size_t(image.sizeInBytes()));
    }
    for (const RawIconImage &raw : largerRaw) {
        appendExtent(raw.extent, raw.extent);
        if (!forEachPiece(raw.path, raw.extent, append)) {
            whole = false;
            break;
        }
    }
    if (whole) {
        // The swap needs both properties; the toolkit has set the window's icon since it made
        // the window, unless that icon was empty.
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> present(
            xcb()->getPropertyReply(
                connection, xcb()->getProperty(connection, 0, id, property, XCB_ATOM_ANY, 0, 0),
                nullptr),
            &std::free);
        if (!present || present->type == XCB_ATOM_NONE)
            xcb()->changeProperty(connection, XCB_PROP_MODE_REPLACE, id, property,
                                  XCB_ATOM_CARDINAL, 32, 0, nullptr);
        // The value of the first becomes the second's.
        const std::array<xcb_atom_t, 2> swapped = {gathered, property};
        xcb()->rotateProperties(connection, id, uint16_t(swapped.size()), 1, swapped.data());
    }
    xcb()->deleteProperty(connection, id, gathered);
    xcb()->flush(connection);
    return whole;
}

#else

bool giveX11WindowIcon(const QWidget *, const QIcon &, const QList<RawIconImage> &)
{
    return false;
}

#endif

class WholeIconAfterFirstFrame : public QObject
{
public:
    WholeIconAfterFirstFrame(QWidget *window, const QIcon &firstIcon,
                             std::function<QIcon()> makeWhole, QList<RawIconImage> largerRaw)
        : QObject(window)
        , first(firstIcon)
        , whole(std::move(makeWhole))
        , larger(std::move(largerRaw))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == parent()) {
            watched->removeEventFilter(this);
            // After the frame is painted and flushed: queued behind it.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    auto *window = static_cast<QWidget *>(parent());
                    if (!giveX11WindowIcon(window, first, larger))
                        window->setWindowIcon(whole());
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QIcon first;
    std::function<QIcon()> whole;
    QList<RawIconImage> larger;
};

} // namespace

void setWindowIconAfterFirstFrame(QWidget *window, const QIcon &first, std::function<QIcon()> whole,
                                  QList<RawIconImage> largerRaw)
{
    window->setWindowIcon(first);
    new WholeIconAfterFirstFrame(window, first, std::move(whole), std::move(largerRaw));
}

QList<QImage> x11WindowIconImages(const QWidget *window)
{
    QList<QImage> images;
#ifdef LAUNCHER_X11_WINDOW_ICON
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window->testAttribute(Qt::WA_WState_Created))
        return images;
    const xcb_atom_t property = netWmIconAtom(connection);
    if (property == XCB_ATOM_NONE)
        return images;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb()->getPropertyReply(connection,
                                xcb()->getProperty(connection, 0, xcb_window_t(window->winId()),
                                                   property, XCB_ATOM_CARDINAL, 0, UINT32_MAX / 4),
                                nullptr),
        &std::free);
    if (!reply || reply->format != 32)
        return images;
    const auto *words = static_cast<const quint32 *>(xcb()->propertyValue(reply.get()));
    const quint64 count = quint64(xcb()->propertyValueLength(reply.get())) / 4;
    quint64 at = 0;
    while (at + 2 <= count) {
        const quint64 width = words[at];
        const quint64 height = words[at + 1];
        at += 2;
        if (width == 0 || height == 0 || width * height > count - at)
            break;
        QImage image(int(width), int(height), QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            std::copy_n(words + at + quint64(y) * width, width,
                        reinterpret_cast<quint32 *>(image.scanLine(y)));
        images.append(image);
        at += width * height;
    }
#else
    Q_UNUSED(window);
#endif
    return images;
}
