// Starting the game or its level editor.

#include "mainwindow.h"

#include "editmodsdialog.h"
#include "gamepaths.h"
#include "launcharguments.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>

// What the window shows right now, enabled or not: that is what the game gets, saved or not.
LaunchOptions MainWindow::launchOptions(bool game) const
{
    const auto optionalValue = [](const QCheckBox *box, const QSpinBox *spinBox) {
        return box->isChecked() ? std::optional<int>(spinBox->value()) : std::nullopt;
    };

    LaunchOptions options;
    options.game = game;
    options.vsync = enableVSyncBox->isChecked();
    options.adjustWindowSize = adjustWindowSizeBox->isChecked();
    options.debugMode = debugModeBox->isChecked();
    options.fpsLimit = optionalValue(defineFpsLimitBox, fpsLimitSpinBox);
    options.levelFile = browseEdit->text();
    if (useLesBox->isChecked())
        options.lesFile = browseLesEdit->text();
    options.mods = editModsDialog->modsList;
    options.nbOfCats = optionalValue(defineCatsNumberBox, numberOfCatsSpinBox);
    options.nbOfRandomWalls = optionalValue(defineRWNumberBox, numberOfRWSpinBox);
    options.nbOfLives = optionalValue(defineLivesNumberBox, numberOfLivesSpinBox);
    if (emptyLevelBox->isChecked())
        options.emptyLevel =
            LaunchOptions::LevelSize{levelXSpinBox->value(), levelYSpinBox->value()};
    options.noWarningAtSave = noWarningAtSaveBox->isChecked();
    return options;
}

MainWindow::LaunchCommand MainWindow::launchCommand(bool game) const
{
    // Both paths absolute: the start changes into the working directory before it looks for the
    // program, and a saved script or a pasted line runs from anywhere.
    const QString workingDirectory = QDir::currentPath();
    return LaunchCommand{gameProgramPath(gameMainFolder, workingDirectory),
                         launchArguments(launchOptions(game)),
                         gameFolderPath(gameMainFolder, workingDirectory)};
}

void MainWindow::launch_TLW(bool game)
{
    const LaunchCommand command = launchCommand(game);
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(command.workingDirectory);
    if (process.startDetached())
        return;
    QString text = tr("Failed to launch the game, please check the game location")
                   + QStringLiteral("<br />") + tr("Cannot found : ")
                   + command.program.toHtmlEscaped();
    // A program that is there but does not start (not executable, not a program, a folder): the
    // system's reason tells the user what to mend.
    if (QFileInfo::exists(command.program))
        text += QStringLiteral("<br />") + tr("Reason : ") + process.errorString().toHtmlEscaped();
    QMessageBox::critical(this, tr("Game launching error"), text);
}
