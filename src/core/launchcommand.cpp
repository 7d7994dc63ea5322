#include "launchcommand.h"

#include "gamefolder.h"
#include "settingsfile.h"

#include <QFileInfo>
#include <QProcess>

namespace {

QString flag(bool on)
{
    return QString::number(on ? 1 : 0);
}

QString number(int value)
{
    return QString::number(value, 10);
}

} // namespace

QStringList launchArguments(const SettingsValues &values, bool game)
{
    QStringList args;
    args << QStringLiteral("-LE");
    args << QStringLiteral("-vsync=") + flag(values.enableVSync);
    args << QStringLiteral("-adjustWindowSize=") + flag(values.adjustWindowSize);
    args << QStringLiteral("-d=") + flag(values.debugMode);
    if (values.defineFpsLimit)
        args << QStringLiteral("-limitfps=") + number(values.fpsLimit);
    args << QStringLiteral("-game=") + flag(game);
    args << QStringLiteral("-level=") + values.levelFile;
    if (values.useLes)
        args << QStringLiteral("-les=") + values.lesFile;
    const QString mods = values.mods.join(modsSeparator);
    if (!mods.isEmpty())
        args << QStringLiteral("-mods=") + mods;
    if (values.manualNbOfCats)
        args << QStringLiteral("-nbOfCats=") + number(values.nbOfCats);
    if (values.manualNbOfRandomWalls)
        args << QStringLiteral("-nbOfRW=") + number(values.nbOfRandomWalls);
    if (values.manualNbOfLives)
        args << QStringLiteral("-nbOfLives=") + number(values.nbOfLives);
    if (!game) {
        if (values.emptyLevel) {
            args << QStringLiteral("-emptyLevel");
            args << QStringLiteral("-levelX=") + number(values.levelX);
            args << QStringLiteral("-levelY=") + number(values.levelY);
        }
        args << QStringLiteral("-noWarningAtSave=") + flag(values.noWarningAtSave);
    }
    return args;
}

LaunchCommand launchCommand(const SettingsValues &values, const GameFolder &gameFolder, bool game)
{
    return LaunchCommand{gameFolder.programPath(), launchArguments(values, game), gameFolder.path(),
                         LaunchCommand::Start::Directly};
}

bool startDetached(const LaunchCommand &command, QString *reason)
{
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(command.workingDirectory);
    if (process.startDetached())
        return true;
    if (reason)
        *reason = QFileInfo::exists(command.program) ? process.errorString() : QString();
    return false;
}
