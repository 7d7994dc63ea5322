#pragma once

#include <QString>

// The name of the game's executable inside the game main folder; the same program runs the game
// and its level editor.
inline constexpr char gameExecutableName[] = "Tallowick.exe";

// A path as the launcher shows and stores it: relative to the game main folder when it lies inside
// that folder (it starts with the folder followed by "/", compared case-sensitively), otherwise
// whole. An empty game main folder keeps every path whole.
QString pathForGameFolder(const QString &path, const QString &gameMainFolder);

// The game's program path: the game main folder followed by "/Tallowick.exe". An empty game main
// folder stands for the launcher's working directory, given here as an absolute path.
QString gameProgramPath(const QString &gameMainFolder, const QString &workingDirectory);
