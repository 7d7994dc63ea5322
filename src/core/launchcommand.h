#pragma once

// How a launch starts the game: one function turns the window's values into the command, and the
// launch button, the copied command line and the saved script all take it from there, so that
// they cannot disagree.

#include <QString>
#include <QStringList>

class GameFolder;
struct SettingsValues;

struct LaunchCommand
{
    // How the program is started. The system runs it itself; other ways of starting it come in
    // as further values.
    enum class Start {
        Directly,
    };

    QString program;
    QStringList arguments; // one element per argument of the started program
    QString workingDirectory;
    Start start = Start::Directly;
};

// The game's argument list for the values that the window shows, enabled or not, in the order
// the game expects. `game` false starts the level editor. The game main folder plays no part.
QStringList launchArguments(const SettingsValues &values, bool game);

// The whole command: the game's program in `gameFolder` and the arguments above, both paths
// absolute, since the start changes into the working directory before it looks for the program,
// and a saved script or a pasted line runs from anywhere.
LaunchCommand launchCommand(const SettingsValues &values, const GameFolder &gameFolder, bool game);

// Starts the command detached and returns at once; the launcher never waits for it. False when it
// could not be started; `reason` then gets the system's reason when the program is there (it is
// not executable, not a program, a folder), and an empty text when it is missing.
bool startDetached(const LaunchCommand &command, QString *reason = nullptr);
