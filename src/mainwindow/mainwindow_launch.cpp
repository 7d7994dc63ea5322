// Starting the game or its level editor.

#include "mainwindow.h"

#include "commandlinelimits.h"
#include "launchcommand.h"
#include "messagetexts.h"
#include "settingsfile.h"

#include <QDir>
#include <QLocale>
#include <QMessageBox>

LaunchCommand MainWindow::gameLaunchCommand(bool game) const
{
    return onThisSystem(launchCommand(formValues(), gameMainFolder, game));
}

QString MainWindow::commandTooLong(const QStringList &arguments,
                                   const CommandLineExcess &excess) const
{
    if (excess.kind == CommandLineExcess::Kind::None)
        return QString();
    const QLocale locale(currentLanguage == QLatin1String("fr") ? QLocale::French
                                                                : QLocale::English);
    const bool mods =
        excess.argument >= 0 && arguments.at(excess.argument).startsWith(QLatin1String("-mods="));
    const QString size = locale.toString(excess.size);
    const QString limit = locale.toString(excess.limit);
    if (excess.kind == CommandLineExcess::Kind::Argument)
        return (mods ? tr("the mods list is too long for the system: %1 bytes, where one argument "
                          "can hold at most %2.")
                     : tr("an argument is too long for the system: %1 bytes, where one argument "
                          "can hold at most %2."))
            .arg(size, limit);
#ifdef Q_OS_WIN
    return (mods ? tr("the mods list makes the command line too long for the system: %1 "
                      "characters, where it can hold at most %2.")
                 : tr("the command line is too long for the system: %1 characters, where it can "
                      "hold at most %2."))
        .arg(size, limit);
#else
    return (mods ? tr("the mods list makes the command line too long for the system: %1 bytes, "
                      "where it can hold at most %2.")
                 : tr("the command line is too long for the system: %1 bytes, where it can hold "
                      "at most %2."))
        .arg(size, limit);
#endif
}

void MainWindow::launch_TLW(bool game)
{
    const LaunchCommand command = gameLaunchCommand(game);
    // A command longer than the system takes would be refused as a whole: say what is too long,
    // by how much, and start nothing.
    QString reason =
        commandTooLong(startedArguments(command),
                       commandLineExcess(startedProgram(command), startedArguments(command),
                                         startedEnvironment(command)));
    if (reason.isEmpty()) {
        if (startDetached(command, &reason))
            return;
        // A Windows program that only wine can start here, and no wine: say how to get it.
        if (command.start == LaunchCommand::Start::ThroughWine && command.wine.isEmpty())
            reason = tr("This is a Windows program: install wine to start it.");
    }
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
