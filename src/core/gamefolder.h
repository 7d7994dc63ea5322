#pragma once

#include <QString>

// The name of the game's executable inside the game main folder; the same program runs the game
// and its level editor.
inline constexpr char gameExecutableName[] = "Tallowick.exe";

// The game main folder, built once from its text and the launcher's working directory.
//
// The text is kept as the settings stored it or the folder chooser gave it: that is what the
// window shows and saves again, and what folder choosers open at. Every other use goes through the
// folder resolved against the working directory and cleaned, so that a relative folder ("game",
// "./game", ".") names one place wherever the game, a saved script or a pasted command line runs
// from, and a trailing "/" changes nothing. The launcher never changes its own working directory,
// so the resolution holds for the whole run.
class GameFolder
{
public:
    // `workingDirectory` is the launcher's, an absolute path. An empty text stands for that
    // directory itself.
    GameFolder(const QString &text, const QString &workingDirectory);

    // The same working directory with another text, as a folder chooser gives it.
    GameFolder withText(const QString &text) const { return GameFolder(text, launcherFolder); }

    // The folder as stored and shown; empty when none was chosen.
    const QString &text() const { return storedText; }

    // The folder as an absolute, clean path without "." or ".." parts and without a trailing "/"
    // (a root keeps its own). This is where the game runs.
    const QString &path() const { return resolved; }

    // The game's program path: the resolved folder followed by "/Tallowick.exe".
    QString programPath() const;

    // A picked path as the launcher shows and stores it: relative to the folder when it lies
    // inside it (compared case-sensitively, both resolved and cleaned), otherwise unchanged. The
    // folder itself stays unchanged too. While the text is empty every path stays unchanged.
    QString relativeForm(const QString &path) const;

    // Whether `folder` (resolved against the working directory when relative) is this folder
    // itself. Never true while the text is empty.
    bool isFolderItself(const QString &folder) const;

    // Where a path that the launcher shows lies: a relative one taken relative to the resolved
    // folder; an absolute one as it is.
    QString absolutePath(const QString &path) const;

private:
    QString storedText;
    QString launcherFolder;
    QString resolved;
};
