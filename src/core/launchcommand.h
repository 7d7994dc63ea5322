#pragma once

// How a launch starts the game: one function turns the window's values into the command, and the
// launch button, the copied command line and the saved script all take it from there, so that
// they cannot disagree.

#include "windowsprogram.h"

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <utility>

class GameFolder;
struct SettingsValues;

struct LaunchCommand
{
    // How the program is started.
    enum class Start {
        // The system runs it itself.
        Directly,
        // Through wine, as a Windows program on a system that cannot run it itself: wine gets the
        // program's path as its first argument, then the arguments unchanged.
        ThroughWine,
    };

    QString program;
    QStringList arguments; // one element per argument of the started program
    QString workingDirectory;
    Start start = Start::Directly;
    // The wine that starts it through wine, an absolute path; empty when none was found.
    QString wine;
    // The wine prefix that a start through wine runs it in, named by the start and by its command
    // line: for a game that lies inside a prefix, that prefix, unless the user has set WINEPREFIX,
    // which stands. Empty for a game outside any prefix: wine then takes the user's WINEPREFIX or
    // its default prefix as ever.
    QString winePrefix;
};

// The game's argument list for the values that the window shows, enabled or not, in the order
// the game expects. `game` false starts the level editor. The game main folder plays no part.
QStringList launchArguments(const SettingsValues &values, bool game);

// The whole command: the game's program in `gameFolder` and the arguments above, both paths
// absolute, since the start changes into the working directory before it looks for the program,
// and a saved script or a pasted line runs from anywhere.
LaunchCommand launchCommand(const SettingsValues &values, const GameFolder &gameFolder, bool game);

// The command as this system starts it: through wine, the one findWine() finds, when its program
// is a Windows program that the system cannot start itself (needsWine, with `binfmtFolder`), in
// the prefix that holds the program's folder (winePrefixHolding), otherwise directly.
LaunchCommand onThisSystem(LaunchCommand command,
                           const QString &binfmtFolder = QLatin1String(binfmtMiscFolder));

// What the system is asked to start, and with which arguments: the program itself with its
// arguments, or wine with the program's path first. Without a wine found, wine is named "wine",
// for a shell to look up once it is installed.
QString startedProgram(const LaunchCommand &command);
QStringList startedArguments(const LaunchCommand &command);
// The variables that the start sets on top of the launcher's environment, name and value:
// WINEPREFIX for a start through wine in a prefix.
QList<std::pair<QString, QString>> startedVariables(const LaunchCommand &command);
// The launcher's environment with those variables set: what the started program gets.
QProcessEnvironment startedEnvironment(const LaunchCommand &command);

// Starts the command detached and returns at once; the launcher never waits for it. False when it
// could not be started; `reason` then gets the system's reason when the program started is there
// (it is not executable, not a program, a folder), and an empty text when it is missing. A command
// through wine without a wine found is not tried.
bool startDetached(const LaunchCommand &command, QString *reason = nullptr);
