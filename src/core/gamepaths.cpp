/*
 * Turns the folder text and the paths a user picks into absolute, cleaned paths, and paths inside
 * the folder back into short relative ones. Both sides of a comparison are resolved against the
 * same working directory, so spellings such as "./game" and "game/" come out equal. This is work
 * on text alone: links are not followed and nothing has to exist.
 */
#include "gamepaths.h"

#include <QDir>

namespace {

// `path` resolved against the absolute `base` when relative, and cleaned.
QString resolved(const QString &path, const QString &base)
{
    return QDir::cleanPath(QDir(base).absoluteFilePath(path));
}

// The folder followed by "/", as the start of the paths inside it. A root already ends in one.
QString folderPrefix(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString gameFolderPath(const QString &gameMainFolder, const QString &workingDirectory)
{
    return resolved(gameMainFolder, workingDirectory);
}

QString gameProgramPath(const QString &gameMainFolder, const QString &workingDirectory)
{
    return folderPrefix(gameFolderPath(gameMainFolder, workingDirectory))
           + QLatin1String(gameExecutableName);
}

QString pathForGameFolder(const QString &path, const QString &gameMainFolder,
                          const QString &workingDirectory)
{
    if (gameMainFolder.isEmpty() || path.isEmpty())
        return path;
    const QString prefix = folderPrefix(gameFolderPath(gameMainFolder, workingDirectory));
    const QString absolute = resolved(path, workingDirectory);
    // With the folder "/g" the prefix is "/g/": "/g/a" becomes "a", while "/g2/a" does not match
    // because of the slash. The length test matters for a root, which equals its own prefix and
    // would otherwise become an empty text.
    if (absolute.size() > prefix.size() && absolute.startsWith(prefix, Qt::CaseSensitive))
        return absolute.mid(prefix.size());
    return path;
}

bool isGameFolder(const QString &folder, const QString &gameMainFolder,
                  const QString &workingDirectory)
{
    return !gameMainFolder.isEmpty() && !folder.isEmpty()
           && resolved(folder, workingDirectory)
                  == gameFolderPath(gameMainFolder, workingDirectory);
}

QString absoluteGamePath(const QString &path, const QString &gameMainFolder,
                         const QString &workingDirectory)
{
    return QDir(gameFolderPath(gameMainFolder, workingDirectory)).absoluteFilePath(path);
}
