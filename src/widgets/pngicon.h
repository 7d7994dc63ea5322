#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The icon of one PNG image among the resources, as QIcon(path) gives it, decoded when it is first
// drawn or measured, and without the work the toolkit spends finding the format of a file: for a
// name without suffix such as ":/icon" it loads the MIME database to tell the format from the
// contents, and for any name it loads every image plugin to ask whether it reads the file. An icon
// set in a form always takes that path at once, so such images are set in code.
QIcon pngIcon(const QString &path);

// The image of one PNG file as QPixmap(path) gives it, read as the PNG file it is.
QPixmap pngPixmap(const QString &path);
