#pragma once

#include <QIcon>
#include <QString>

// The icon of one PNG image among the resources, as QIcon(path) gives it, without the work the
// toolkit spends finding the format of a name without suffix such as ":/icon": it loads the MIME
// database to tell it from the contents, and asks every image plugin whether it reads the file.
// An icon set in a form always takes that path, so such images are set in code.
QIcon pngIcon(const QString &path);
