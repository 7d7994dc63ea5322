#include "pngicon.h"

#include "deferredicon.h"

#include <QImageReader>

QPixmap pngPixmap(const QString &path)
{
    QImageReader reader(path, "png");
    // Only a handler for the format given: the toolkit's own PNG reader.
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImageReader(&reader);
}

QIcon pngIcon(const QString &path)
{
    return deferredIcon([path] {
        QIcon icon;
        icon.addPixmap(pngPixmap(path));
        return icon;
    });
}
