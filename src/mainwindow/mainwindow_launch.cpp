// Starting the game or its level editor.

#include "mainwindow.h"

#include "launchcommand.h"
#include "settingsfile.h"

#include <QMessageBox>

void MainWindow::launch_TLW(bool game)
{
    const LaunchCommand command = launchCommand(formValues(), gameMainFolder, game);
    QString reason;
    if (startDetached(command, &reason))
        return;
    QString text = tr("Failed to launch the game, please check the game location")
                   + QStringLiteral("<br />") + tr("Cannot found : ")
                   + command.program.toHtmlEscaped();
    // A program that is there but does not start: the system's reason tells the user what to mend.
    if (!reason.isEmpty())
        text += QStringLiteral("<br />") + tr("Reason : ") + reason.toHtmlEscaped();
    QMessageBox::critical(this, tr("Game launching error"), text);
}
