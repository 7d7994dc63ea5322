/*
 * Builds the argument list from a plain snapshot of the options, appending in a fixed sequence.
 * Switches are written as 1 or 0 even when off, while optional values are left out altogether when
 * unset. Each element is a whole argument, so paths with blanks need no quoting here.
 */
#include "launcharguments.h"

namespace {

QString flag(bool on)
{
    return QString::number(on ? 1 : 0);
}

} // namespace

QStringList launchArguments(const LaunchOptions &options)
{
    QStringList args;
    args << QStringLiteral("-LE");
    args << QStringLiteral("-vsync=") + flag(options.vsync);
    args << QStringLiteral("-adjustWindowSize=") + flag(options.adjustWindowSize);
    args << QStringLiteral("-d=") + flag(options.debugMode);
    // The test is for presence, not for the number: a limit of 0 is still passed, as
    // "-limitfps=0".
    if (options.fpsLimit)
        args << QStringLiteral("-limitfps=") + QString::number(*options.fpsLimit, 10);
    args << QStringLiteral("-game=") + flag(options.game);
    args << QStringLiteral("-level=") + options.levelFile;
    if (options.lesFile)
        args << QStringLiteral("-les=") + *options.lesFile;
    // Folders "a" and "b" become "-mods=a;b"; an empty list joins to an empty text and gives no
    // argument.
    const QString mods = options.mods.join(modsSeparator);
    if (!mods.isEmpty())
        args << QStringLiteral("-mods=") + mods;
    if (options.nbOfCats)
        args << QStringLiteral("-nbOfCats=") + QString::number(*options.nbOfCats, 10);
    if (options.nbOfRandomWalls)
        args << QStringLiteral("-nbOfRW=") + QString::number(*options.nbOfRandomWalls, 10);
    if (options.nbOfLives)
        args << QStringLiteral("-nbOfLives=") + QString::number(*options.nbOfLives, 10);
    if (!options.game) {
        if (options.emptyLevel) {
            args << QStringLiteral("-emptyLevel");
            args << QStringLiteral("-levelX=") + QString::number(options.emptyLevel->x, 10);
            args << QStringLiteral("-levelY=") + QString::number(options.emptyLevel->y, 10);
        }
        args << QStringLiteral("-noWarningAtSave=") + flag(options.noWarningAtSave);
    }
    return args;
}
