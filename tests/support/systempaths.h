#pragma once

#include <QString>

namespace TestSupport {

// The absolute path of this system for a Unix-style one such as "/home/me": on Windows the same on
// the drive C:, since a path that starts with "/" lies on the working directory's drive there.
inline QString systemPath(const char *path)
{
#ifdef Q_OS_WIN
    return QLatin1String("C:") + QString::fromUtf8(path);
#else
    return QString::fromUtf8(path);
#endif
}

} // namespace TestSupport
