#include "dialogfolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A folder as the system names it, links resolved; as written (cleaned) when it is not there.
QString systemName(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

} // namespace

QString perUserSettingsFolder(const QString &xdgConfigHome, const QString &home)
{
    const QLatin1String name("/tallowick-launcher");
    if (!xdgConfigHome.isEmpty() && QDir::isAbsolutePath(xdgConfigHome))
        return xdgConfigHome + name;
    if (!home.isEmpty() && QDir::isAbsolutePath(home))
        return home + QLatin1String("/.config") + name;
    return QString();
}

QString dialogStart(const QString &start, const QString &workingDirectory,
                    const QString &settingsFolder, const QString &home)
{
    const QString target = QDir::cleanPath(QDir(workingDirectory).absoluteFilePath(start));
    // The nearest part of the start that is there: a level file not yet made opens in its folder,
    // or the nearest one that is there, rather than wherever the dialog falls back to.
    QString existing = target;
    while (!QFileInfo::exists(existing) && QFileInfo(existing).path() != existing)
        existing = QFileInfo(existing).path();
    const QString here = systemName(workingDirectory);
    if (!settingsFolder.isEmpty() && !home.isEmpty() && here == systemName(settingsFolder)) {
        const QString lies = systemName(existing);
        if (lies == here || lies.startsWith(here + QLatin1Char('/')))
            return home;
    }
    if (start.isEmpty() || QFileInfo::exists(target))
        return start;
    return existing;
}

QString dialogStart(const QString &start)
{
    return dialogStart(start, QDir::currentPath(),
                       perUserSettingsFolder(qEnvironmentVariable("XDG_CONFIG_HOME"),
                                             qEnvironmentVariable("HOME")),
                       QDir::homePath());
}
