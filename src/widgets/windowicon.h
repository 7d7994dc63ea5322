#pragma once

#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

// A square image among the resources as raw pixels, as pngIconWithSizes() takes its larger sizes
// (0xAARRGGBB words, straight alpha, little-endian), stored as it is or compressed with zlib.
struct RawIconImage
{
    QString path;
    int extent;
};

// Gives `window` its icon in two steps: `first` (the small sizes that title bars and task bars
// show) at once, and the whole icon, `first` with the larger sizes, once the window's first frame
// is drawn, so that the first frame does not wait while the window system is handed the large
// sizes. The whole icon follows by itself as soon as the event loop is free after that frame; a
// window never shown keeps `first`.
//
// Under X11 the whole icon goes to the window's _NET_WM_ICON directly: `first`'s sizes and then
// `largerRaw` (the larger sizes of the icon that `whole` makes), sent from where they lie, a
// compressed one inflated a piece at a time. The toolkit would decode the whole icon and copy
// every size twice on the way, over a megabyte for 256 px at the time. The window then keeps
// `first` as its windowIcon(), which is also what the toolkit hands over should it make the
// native window again. Elsewhere the window's icon becomes the one `whole` makes.
void setWindowIconAfterFirstFrame(QWidget *window, const QIcon &first, std::function<QIcon()> whole,
                                  QList<RawIconImage> largerRaw);

// The sizes and pixels of an X11 window's _NET_WM_ICON, in the order stored: what window managers
// and task bars read. Empty where the window has none, or not under X11.
QList<QImage> x11WindowIconImages(const QWidget *window);
