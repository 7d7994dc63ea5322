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
                         LaunchCommand::Start::Directly, QString()};
}

LaunchCommand onThisSystem(LaunchCommand command, const QString &binfmtFolder)
{
    if (needsWine(command.program, binfmtFolder)) {
        command.start = LaunchCommand::Start::ThroughWine;
        command.wine = findWine();
    } else {
        command.start = LaunchCommand::Start::Directly;
        command.wine.clear();
    }
    return command;
}

QString startedProgram(const LaunchCommand &command)
{
    switch (command.start) {
    case LaunchCommand::Start::Directly:
        break;
    case LaunchCommand::Start::ThroughWine:
        return command.wine.isEmpty() ? QStringLiteral("wine") : command.wine;
    }
    return command.program;
}

QStringList startedArguments(const LaunchCommand &command)
{
    switch (command.start) {
    case LaunchCommand::Start::Directly:
        break;
    case LaunchCommand::Start::ThroughWine:
        return QStringList{command.program} + command.arguments;
    }
    return command.arguments;
}

bool startDetached(const LaunchCommand &command, QString *reason)
{
    if (reason)
        reason->clear();
    if (command.start == LaunchCommand::Start::ThroughWine && command.wine.isEmpty())
        return false;
    const QString program = startedProgram(command);
    QProcess process;
    process.setProgram(program);
    process.setArguments(startedArguments(command));
    process.setWorkingDirectory(command.workingDirectory);
    if (process.startDetached())
        return true;
    if (reason)
        *reason = QFileInfo::exists(program) ? process.errorString() : QString();
    return false;
}
