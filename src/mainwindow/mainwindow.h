#pragma once

// The launcher's one window and the owner of all its state.
//
// The form (mainwindow.ui) gives the widgets; this class reacts to them through slots connected by
// name. The state lives in the widgets plus a few members: the game main folder (gamefolder.h), the
// language in effect and the mods list, held by the mods dialog once it is built. Together they
// make one record of values (SettingsValues, settingsfile.h), read from the window in one place
// (formValues) and shown in one place (loadSettings, from "settings.ini" at construction). Closing
// saves that record; a launch, the copied command line and the saved script all turn it into the
// one launch command (launchcommand.h). A language switch swaps the translators; each window then
// retranslates itself in its changeEvent.
//
// The class is split over files by concern: mainwindow.cpp (construction, the form's behaviour),
// mainwindow_settings.cpp, mainwindow_launch.cpp, mainwindow_commandline.cpp (the launch buttons'
// context menu) and mainwindow_language.cpp.

#include "gamefolder.h"
#include "handwrittensettings.h"

#include <QMainWindow>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>

class AboutDialog;
class EditModsDialog;
class QCheckBox;
class QPushButton;
class QSpinBox;
namespace Ui {
class MainWindow;
}
enum class SettingsSaveFailure;
struct CommandLineExcess;
struct LaunchCommand;
struct SettingsValues;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Closes the window as Quit does, for a request from outside it (a termination signal). Open
    // dialogs and menus are cancelled first, so that the close never waits behind one, and what
    // they hold unconfirmed is dropped as Cancel drops it. A failed save is told on the standard
    // error output instead of in a box.
    void closeOnRequest();
    // The program's exit code once the window has closed: 1 when a close asked for from outside
    // could not save the choices, otherwise 0.
    int exitCode() const { return unsavedOnRequest ? 1 : 0; }

    // The mods dialog and the about box, each built when it is first needed (opened, or asked
    // for here), in the language, colours and scale in effect then: the window's first frame
    // does not wait for windows that most runs never open.
    EditModsDialog *modsDialog();
    AboutDialog *aboutBox();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_actionAbout_triggered();
    void on_actionAboutQt_triggered();
    void on_gameButton_clicked();
    void on_editorButton_clicked();
    void on_editModsButton_clicked();
    void on_resetButton_clicked();
    void launch_TLW(bool game);
    void on_actionLocation_triggered();
    void on_actionEnglish_triggered(bool state);
    void on_actionFrench_triggered(bool state);
    void on_emptyLevelBox_toggled(bool state);
    void on_useLesBox_toggled(bool state);
    void on_browseButton_clicked();
    void on_browseLesButton_clicked();
    void on_browseEdit_textChanged(QString text);

private:
    void loadSettings();
    void saveSettings();
    void loadCheckBoxAndSpinBoxes(bool checked, QCheckBox *checkBox, QSpinBox *spinBox, int value,
                                  QSpinBox *secondSpinBox = nullptr, int secondValue = 0);
    void warnSettingsNotSaved(SettingsSaveFailure failure);
    void warnHandWrittenLines();
    bool keepHandWrittenFile();
    QString saveFailureReason(SettingsSaveFailure failure) const;

    void setLanguage(const QString &code);
    void describeLaunchButtons();

    // What the window shows right now, enabled or not, the mods list included.
    SettingsValues formValues() const;
    // What a click on a launch button starts, as this system starts it: the launch itself and the
    // copied or saved command line all take it from here.
    LaunchCommand gameLaunchCommand(bool game) const;
    // The failed start's reason for a command that passes the system's limits, in the language in
    // effect; empty when it fits.
    QString commandTooLong(const QStringList &arguments, const CommandLineExcess &excess) const;

    // The launch buttons' context menu: copy the command line, or save it as a script.
    void addCommandLineMenu(QPushButton *button, bool game);
    void saveCommandLineScript(bool game);

    // Shows a file dialog for a level or LES file and returns the pick as it is to be shown, or a
    // null string when cancelled.
    QString browseForFile(const QString &caption, const QString &filterName,
                          const QString &patterns);

    // The form, built by setupUi; its widgets belong to the window.
    const std::unique_ptr<Ui::MainWindow> ui;
    const QString sourceLanguage;
    QTranslator translator;
    // "settings.ini" by its absolute path, and whether it may be opened: one that is not a
    // regular file is never opened nor written, and the settings object then reads no file.
    const QString settingsPath;
    const bool settingsFileUsable;
    QSettings settings;
    QString currentLanguage;
    QString lastBrowsePath;
    GameFolder gameMainFolder;
    EditModsDialog *editModsDialog = nullptr;
    AboutDialog *aboutDialog = nullptr;
    // The mods list until the mods dialog is built; from then on the dialog holds it.
    QStringList modsBeforeDialog;
    // The toolkit's own texts (standard buttons and dialogs) in the language in effect.
    QTranslator qtTranslator;
    // The lines of a hand-written "settings.ini" that do not read as written, and the file as it
    // was, kept beside it as "settings.ini.bak" before the first save overwrites it.
    QList<ChangedLine> handWrittenLines;
    QByteArray settingsAsFound;
    bool handWrittenWarned = false;
    bool closingOnRequest = false;
    bool unsavedOnRequest = false;
};
