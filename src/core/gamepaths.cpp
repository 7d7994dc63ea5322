#include "gamepaths.h"

QString pathForGameFolder(const QString &path, const QString &gameMainFolder)
{
    if (gameMainFolder.isEmpty())
        return path;
    const QString prefix = gameMainFolder + QLatin1Char('/');
    if (path.startsWith(prefix, Qt::CaseSensitive))
        return path.mid(prefix.size());
    return path;
}

QString gameProgramPath(const QString &gameMainFolder, const QString &workingDirectory)
{
    const QString folder = gameMainFolder.isEmpty() ? workingDirectory : gameMainFolder;
    return folder + QLatin1Char('/') + QLatin1String(gameExecutableName);
}
