#include "pngicon.h"

#include <QImageReader>
#include <QPixmap>

QIcon pngIcon(const QString &path)
{
    QImageReader reader(path, "png");
    // Only a handler for the format given: the toolkit's own PNG reader.
    reader.setAutoDetectImageFormat(false);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImageReader(&reader));
    return icon;
}
