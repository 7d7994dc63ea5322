// Starting the game or its level editor.

#include "mainwindow.h"

#include "launchcommand.h"
#include "messagetexts.h"
#include "settingsfile.h"

#include <QDir>
#include <QMessageBox>

LaunchCommand MainWindow::gameLaunchCommand(bool game) const
{
    return onThisSystem(launchCommand(formValues(), gameMainFolder, game));
}

void MainWindow::launch_TLW(bool game)
{
    const LaunchCommand command = gameLaunchCommand(game);
    QString reason;
    if (startDetached(command, &reason))
        return;
    // A Windows program that only wine can start here, and no wine: say how to get it.
    if (command.start == LaunchCommand::Start::ThroughWine && command.wine.isEmpty())
        reason = tr("This is a Windows program: install wine to start it.");
    QString text = tr("Failed to launch the game, please check the game location")
                   + QStringLiteral("<br />") + tr("Cannot found : ")
                   + QDir::toNativeSeparators(command.program).toHtmlEscaped();
    // A program that is there but does not start: the system's reason tells the user what to mend.
    if (!reason.isEmpty())
        text += QStringLiteral("<br />") + tr("Reason : ") + reason.toHtmlEscaped();
    QMessageBox box(QMessageBox::Critical, tr("Game launching error"), QString(), QMessageBox::Ok,
                    this);
    setMessageTexts(&box, text);
    box.exec();
}
