// Handing the game's command line to the user: copied for a shell, or saved as a script that
// starts the game as the launch button would. Both read the very command that a click starts.

#include "mainwindow.h"

#include "dialogfolder.h"
#include "launchcommand.h"
#include "messagetexts.h"
#include "settingsfile.h"
#include "shellquote.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>

#include <functional>
#include <utility>

namespace {

// Which shell reads what the user copies or saves.
#ifdef Q_OS_WIN
constexpr bool batchFiles = true;
#else
constexpr bool batchFiles = false;
#endif

// Opens the launch buttons' menu: on the right mouse button, the keyboard's menu key and
// Shift+F10. Opened from the keyboard, its first entry is selected, so that a screen reader says
// where the keys are and Enter takes it at once.
class CommandMenuKeys : public QObject
{
public:
    CommandMenuKeys(QPushButton *button, std::function<void(const QPoint &, bool)> opener)
        : QObject(button)
        , open(std::move(opener))
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *button = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::ContextMenu) {
            const auto *request = static_cast<QContextMenuEvent *>(event);
            open(request->globalPos(), request->reason() != QContextMenuEvent::Mouse);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_F10
                && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
                open(button->mapToGlobal(button->rect().center()), true);
                return true;
            }
        }
        return false;
    }

private:
    std::function<void(const QPoint &, bool)> open;
};

} // namespace

void MainWindow::addCommandLineMenu(QPushButton *button, bool game)
{
    new CommandMenuKeys(button, [this, game](const QPoint &position, bool byKeyboard) {
        QMenu commandMenu(this);
        QAction *first = commandMenu.addAction(tr("Copy command line"), this, [this, game] {
            // Like the script, it changes into the folder where a launch runs, as it is pasted
            // anywhere.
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
        if (byKeyboard)
            commandMenu.setActiveAction(first);
        commandMenu.exec(position);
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
