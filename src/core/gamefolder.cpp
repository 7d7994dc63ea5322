#include "gamefolder.h"

#include <QDir>

namespace {

// `path` resolved against the absolute `base` when relative, and cleaned.
QString resolvedAgainst(const QString &path, const QString &base)
{
    return QDir::cleanPath(QDir(base).absoluteFilePath(path));
}

// The folder followed by "/", as the start of the paths inside it. A root already ends in one.
QString folderPrefix(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

GameFolder::GameFolder(const QString &text, const QString &workingDirectory)
    : storedText(text)
    , launcherFolder(workingDirectory)
    , resolved(resolvedAgainst(text, workingDirectory))
{}

QString GameFolder::programPath() const
{
    return folderPrefix(resolved) + QLatin1String(gameExecutableName);
}

QString GameFolder::relativeForm(const QString &path) const
{
    if (storedText.isEmpty() || path.isEmpty())
        return path;
    const QString prefix = folderPrefix(resolved);
    const QString absolute = resolvedAgainst(path, launcherFolder);
    if (absolute.size() > prefix.size() && absolute.startsWith(prefix, Qt::CaseSensitive))
        return absolute.mid(prefix.size());
    return path;
}

bool GameFolder::isFolderItself(const QString &folder) const
{
    return !storedText.isEmpty() && !folder.isEmpty()
           && resolvedAgainst(folder, launcherFolder) == resolved;
}

QString GameFolder::absolutePath(const QString &path) const
{
    return QDir(resolved).absoluteFilePath(path);
}
