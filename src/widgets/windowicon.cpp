#include "windowicon.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include <utility>
#include <vector>

#ifdef LAUNCHER_X11_WINDOW_ICON
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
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

xcb_atom_t netWmIconAtom(xcb_connection_t *connection)
{
    static constexpr char name[] = "_NET_WM_ICON";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb()->internAtomReply(connection, xcb()->internAtom(connection, 0, sizeof(name) - 1, name),
                               nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// One ChangeProperty request whose data are gathered from each image's own pixels, so that
// nothing is copied on this side: for each size its width and height, then its 0xAARRGGBB words
// row by row, as _NET_WM_ICON holds them.
bool giveX11WindowIcon(const QWidget *window, const QIcon &icon)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window->testAttribute(Qt::WA_WState_Created))
        return false;
    const xcb_atom_t property = netWmIconAtom(connection);
    if (property == XCB_ATOM_NONE)
        return false;

    std::vector<QImage> images;
    for (const QSize &size : icon.availableSizes()) {
        QImage image = icon.pixmap(size, 1.0).toImage();
        if (image.format() != QImage::Format_ARGB32)
            image = image.convertToFormat(QImage::Format_ARGB32);
        if (!image.isNull())
            images.push_back(std::move(image));
    }
    std::vector<std::array<quint32, 2>> extents;
    extents.reserve(images.size());
    quint64 words = 0;
    for (const QImage &image : images) {
        extents.push_back({quint32(image.width()), quint32(image.height())});
        words += 2 + quint64(image.width()) * quint64(image.height());
    }
    // The request's own six words and the length word of a big request besides. A server that
    // takes no request this long gets none: sending it would end the connection.
    if (images.empty() || words + 7 > xcb()->maximumRequestLength(connection))
        return false;

    xcb_change_property_request_t request = {};
    request.mode = XCB_PROP_MODE_REPLACE;
    request.window = xcb_window_t(window->winId());
    request.property = property;
    request.type = XCB_ATOM_CARDINAL;
    request.format = 32;
    request.data_len = quint32(words);
    // The library fills the two parts before the request's first (the length of a big request).
    std::vector<iovec> parts(3);
    parts[2] = {&request, sizeof(request)};
    for (size_t i = 0; i < images.size(); ++i) {
        parts.push_back({extents[i].data(), sizeof(extents[i])});
        // ARGB32 rows are whole words: the pixels lie without gaps.
        parts.push_back(
            {const_cast<uchar *>(images[i].constBits()), size_t(images[i].sizeInBytes())});
    }
    const xcb_protocol_request_t kind = {parts.size() - 2, nullptr, XCB_CHANGE_PROPERTY, 1};
    // Sent in full, or copied into the library's buffer, before it returns.
    xcb()->sendRequest(connection, 0, parts.data() + 2, &kind);
    xcb()->flush(connection);
    return true;
}

#else

bool giveX11WindowIcon(const QWidget *, const QIcon &)
{
    return false;
}

#endif

class WholeIconAfterFirstFrame : public QObject
{
public:
    WholeIconAfterFirstFrame(QWidget *window, std::function<QIcon()> makeWhole)
        : QObject(window)
        , whole(std::move(makeWhole))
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
                    const QIcon icon = whole();
                    if (!giveX11WindowIcon(window, icon))
                        window->setWindowIcon(icon);
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<QIcon()> whole;
};

} // namespace

void setWindowIconAfterFirstFrame(QWidget *window, const QIcon &first, std::function<QIcon()> whole)
{
    window->setWindowIcon(first);
    new WholeIconAfterFirstFrame(window, std::move(whole));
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
