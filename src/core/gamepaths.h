#pragma once

#include <QString>

// The game main folder is kept as text: as the settings stored it or the folder chooser gave it,
// and that is what the window shows and saves again. Every use of it goes through the folder
// resolved against the launcher's working directory and cleaned (gameFolderPath), so that a
// relative folder ("game", "./game", ".") names one place wherever the game, a saved script or a
// pasted command line runs from, and a trailing "/" changes nothing. The launcher never changes
// its own working directory, so the resolution is the same for the whole run.

// The name of the game's executable inside the game main folder; the same program runs the game
// and its level editor.
inline constexpr char gameExecutableName[] = "Tallowick.exe";

// The game main folder as an absolute, clean path without "." or ".." parts and without a
// trailing "/" (a root keeps its own). A relative folder is taken relative to `workingDirectory`,
// the launcher's (an absolute path); an empty folder stands for that directory itself. This is
// where the game runs.
QString gameFolderPath(const QString &gameMainFolder, const QString &workingDirectory);

// The game's program path: the game main folder, resolved, followed by "/Tallowick.exe".
QString gameProgramPath(const QString &gameMainFolder, const QString &workingDirectory);

// A path as the launcher shows and stores it: relative to the game main folder when it lies inside
// that folder (compared case-sensitively with the resolved folder, both cleaned), otherwise
// unchanged. The folder itself stays unchanged too. An empty game main folder keeps every path
// unchanged.
QString pathForGameFolder(const QString &path, const QString &gameMainFolder,
                          const QString &workingDirectory);

// Whether `folder` (resolved against `workingDirectory` when relative) is the game main folder
// itself. Never true while the game main folder is empty.
bool isGameFolder(const QString &folder, const QString &gameMainFolder,
                  const QString &workingDirectory);

// Where a path that the launcher shows lies: a relative one taken relative to the game main
// folder, resolved; an absolute one as it is.
QString absoluteGamePath(const QString &path, const QString &gameMainFolder,
                         const QString &workingDirectory);
