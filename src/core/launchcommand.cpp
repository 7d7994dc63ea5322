#include "launchcommand.h"

#include "gamefolder.h"
#include "settingsfile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <algorithm>
#include <iterator>
#include <string>
#endif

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
    // The number counts only while its switch is on, so a value left in a switched-off field does
    // not reach the game. The other manual values below work the same way.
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
    // With the game itself, a ticked empty level and its size are ignored.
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
    return LaunchCommand{gameFolder.programPath(),
                         launchArguments(values, game),
                         gameFolder.path(),
                         LaunchCommand::Start::Directly,
                         QString(),
                         QString()};
}

LaunchCommand onThisSystem(LaunchCommand command, const QString &binfmtFolder)
{
    if (needsWine(command.program, binfmtFolder)) {
        command.start = LaunchCommand::Start::ThroughWine;
        command.wine = findWine();
        command.winePrefix = winePrefixHolding(QFileInfo(command.program).absolutePath());
        const QString chosen = qEnvironmentVariable("WINEPREFIX");
        if (!command.winePrefix.isEmpty() && !chosen.isEmpty())
            command.winePrefix = chosen;
    } else {
        command.start = LaunchCommand::Start::Directly;
        command.wine.clear();
        command.winePrefix.clear();
    }
    return command;
}

QString startedProgram(const LaunchCommand &command)
{
    // Without a default branch, a compiler can warn here when a new way to start is added.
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
        // For the program /g/Tallowick.exe, wine is given /g/Tallowick.exe, -LE, -vsync=0 and so
        // on.
        return QStringList{command.program} + command.arguments;
    }
    return command.arguments;
}

QList<std::pair<QString, QString>> startedVariables(const LaunchCommand &command)
{
    if (command.start == LaunchCommand::Start::ThroughWine && !command.winePrefix.isEmpty())
        return {{QStringLiteral("WINEPREFIX"), command.winePrefix}};
    return {};
}

QProcessEnvironment startedEnvironment(const LaunchCommand &command)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : startedVariables(command))
        environment.insert(name, value);
    return environment;
}

namespace {

// Why the last start of `process` (of `program`) failed, in the system's words. Call it right
// after the failed start.
QString failedStartReason(const QProcess &process, const QString &program)
{
#ifdef Q_OS_WIN
    // The toolkit's error string there says only that the start failed; the system's reason is
    // still the thread's last error. Its text may name the program ("%1").
    Q_UNUSED(process);
    // Read before anything else, since later system calls may overwrite the thread's last error.
    const DWORD error = GetLastError();
    const std::wstring nativeProgram = QDir::toNativeSeparators(program).toStdWString();
    // All nine slots point at the same path, so whichever of %1 to %9 a message uses finds valid
    // text. The string behind them has to live until FormatMessageW returns.
    DWORD_PTR inserts[9];
    std::fill(std::begin(inserts), std::end(inserts),
              reinterpret_cast<DWORD_PTR>(nativeProgram.c_str()));
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // here, which is why the address of the pointer is passed, cast to the type of a buffer. The
    // text has to be released with LocalFree. On failure the length is 0, and the toolkit's own
    // text for the error code is used.
    wchar_t *message = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                                        nullptr, error, 0, reinterpret_cast<LPWSTR>(&message), 0,
                                        reinterpret_cast<va_list *>(inserts));
    const QString reason = length ? QString::fromWCharArray(message, int(length)).trimmed()
                                  : qt_error_string(int(error));
    LocalFree(message);
    return reason;
#else
    Q_UNUSED(program);
    return process.errorString();
#endif
}

} // namespace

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
    if (!startedVariables(command).isEmpty())
        process.setProcessEnvironment(startedEnvironment(command));
    if (process.startDetached())
        return true;
    const QString systemReason = failedStartReason(process, program);
    if (reason)
        *reason = QFileInfo::exists(program) ? systemReason : QString();
    return false;
}
