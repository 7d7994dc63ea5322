// Handing the game's command line to the user: copied for a shell, or saved as a script that
// starts the game as the launch button would. Both read the very command that a click starts.

#include "mainwindow.h"

#include "dialogfolder.h"
#include "launchcommand.h"
#include "messagetexts.h"
#include "settingsfile.h"
#include "shellquote.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>

namespace {

// Which shell reads what the user copies or saves.
#ifdef Q_OS_WIN
constexpr bool batchFiles = true;
#else
constexpr bool batchFiles = false;
#endif

} // namespace

void MainWindow::addCommandLineMenu(QPushButton *button, bool game)
{
    // A custom menu serves the right mouse button and the keyboard's menu key alike.
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QWidget::customContextMenuRequested, this,
            [this, button, game](const QPoint &position) {
                QMenu commandMenu(this);
                commandMenu.addAction(tr("Copy command line"), this, [this, game] {
                    // Like the script, it changes into the folder where a launch runs, as it is
                    // pasted anywhere.
                    const LaunchCommand command = gameLaunchCommand(game);
                    const QString &folder = command.workingDirectory;
                    const QString program = startedProgram(command);
                    const QStringList arguments = startedArguments(command);
                    QGuiApplication::clipboard()->setText(
                        batchFiles ? windowsCommandLineIn(folder, program, arguments)
                                   : posixShellCommandLineIn(folder, program, arguments,
                                                             startedVariables(command)));
                });
                commandMenu.addAction(tr("Save as script…"), this,
                                      [this, game] { saveCommandLineScript(game); });
                commandMenu.exec(button->mapToGlobal(position));
            });
}

void MainWindow::saveCommandLineScript(bool game)
{
    const LaunchCommand command = gameLaunchCommand(game);
    // The script runs where a launch runs, from wherever it is started.
    const QString &folder = command.workingDirectory;
    const QString program = startedProgram(command);
    const QStringList arguments = startedArguments(command);
    const QString script =
        batchFiles ? batchScript(folder, program, arguments)
                   : posixShellScript(folder, program, arguments, startedVariables(command));
    const auto warn = [this](const QString &text) {
        QMessageBox box(QMessageBox::Warning, tr("Script not saved"), QString(), QMessageBox::Ok,
                        this);
        box.setTextFormat(Qt::PlainText);
        setMessageTexts(&box, text);
        box.exec();
    };
    if (script.isNull()) {
        warn(tr("A batch file cannot carry an argument that holds a line break."));
        return;
    }

    const QString suggested = QDir(dialogStart(folder))
                                  .filePath(QLatin1String(game ? "tallowick" : "tallowick-editor")
                                            + QLatin1String(batchFiles ? ".cmd" : ".sh"));
    const QString filter = batchFiles ? tr("Batch file") + QStringLiteral(" (*.cmd)")
                                      : tr("Shell script") + QStringLiteral(" (*.sh)");
    const QString fileName = QFileDialog::getSaveFileName(
        this, tr("Save the command line as a script"), suggested, filter);
    if (fileName.isEmpty())
        return;

    QSaveFile file(fileName);
    bool saved =
        file.open(QIODevice::WriteOnly) && file.write(script.toUtf8()) >= 0 && file.commit();
    if (saved && !batchFiles) {
        // Runnable by whoever may read it.
        QFile::Permissions permissions = QFile::permissions(fileName) | QFile::ExeOwner;
        if (permissions & QFile::ReadGroup)
            permissions |= QFile::ExeGroup;
        if (permissions & QFile::ReadOther)
            permissions |= QFile::ExeOther;
        saved = QFile::setPermissions(fileName, permissions);
    }
    if (!saved)
        warn(tr("The script could not be written to %1.")
                 .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath())));
}
