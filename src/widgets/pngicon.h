#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>

// The icon of one PNG image among the resources, as QIcon(path) gives it, decoded when it is first
// drawn or measured, and without the work the toolkit spends finding the format of a file: for a
// name without suffix such as ":/icon" it loads the MIME database to tell the format from the
// contents, and for any name it loads every image plugin to ask whether it reads the file. An icon
// set in a form always takes that path at once, so such images are set in code.
//
// The icon holds the image's larger variants as well, so that the toolkit draws it from a source
// of at least as many pixels as it takes on the screen, at any scale and font: those named beside
// the image as the toolkit names them (":/warning@2x", ":/add@2x.png", up to @4x). Only their
// sizes are read at first; each variant is decoded when it is the one drawn, the one the toolkit's
// own icon of them all would draw.
QIcon pngIcon(const QString &path);

// The same for a square icon whose larger sizes are raw pixels as the window system takes them
// (0xAARRGGBB words, straight alpha, little-endian, nothing else), each `sizes` pixels square and
// named by `largerPaths` with the size for "%1": a window icon, which the window system is given
// at every size when the window opens.
QIcon pngIconWithSizes(const QString &path, const QString &largerPaths, const QList<int> &sizes);

// The image of one PNG file as QPixmap(path) gives it, read as the PNG file it is.
QPixmap pngPixmap(const QString &path);
