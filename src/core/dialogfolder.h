#pragma once

#include <QString>

// Where the launcher's file dialogs first open.
//
// Started from the desktop menu, the launcher runs in its per-user settings folder (made by the
// desktop entry's wrapper), a hidden folder the user never chose: a dialog that would open there,
// or in a place below it, because nothing was chosen yet, opens in the user's home folder instead.

// The per-user settings folder as the wrapper makes it: "tallowick-launcher" in $XDG_CONFIG_HOME
// when that is an absolute path, otherwise in "$HOME/.config"; empty when HOME is not absolute
// either.
QString perUserSettingsFolder(const QString &xdgConfigHome, const QString &home);

// The folder or file a dialog is to open at: `start` (relative to `workingDirectory`, the
// launcher's, when relative; empty for that directory), or, when that is not there, the nearest
// folder above it that is; but `home` when the launcher runs in `settingsFolder` and the start lies
// in it. Folders are compared as the system names them, links resolved.
QString dialogStart(const QString &start, const QString &workingDirectory,
                    const QString &settingsFolder, const QString &home);

// dialogStart() for this process: its working directory, environment and home folder.
QString dialogStart(const QString &start);
