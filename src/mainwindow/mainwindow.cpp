#include "mainwindow.h"

#include "ui_mainwindow.h"

#include "aboutdialog.h"
#include "applicationstyle.h"
#include "buttonkeys.h"
#include "dialogfolder.h"
#include "editmodsdialog.h"
#include "filedropfilter.h"
#include "fixedwindow.h"
#include "formscaling.h"
#include "gamefolder.h"
#include "menubarkeys.h"
#include "menubarnames.h"
#include "pngicon.h"
#include "settingsfile.h"
#include "textfitting.h"
#include "windowicon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace {

// One level file, by the suffixes that the level-file dialog offers.
bool isOneLevelFile(const QStringList &paths)
{
    if (paths.size() != 1)
        return false;
    const QFileInfo file(paths.first());
    const QString suffix = file.suffix().toLower();
    return !file.isDir()
           && (suffix == QLatin1String("txt") || suffix == QLatin1String("lvl")
               || suffix == QLatin1String("tlw"));
}

// The window icon at every size that task bars, window switchers and title bars ask for: up to
// 64 px for the first frame, and the 128 and 256 px of the large window switchers after it.
enum class WindowIconSizes { Small, All };

QIcon launcherIcon(WindowIconSizes sizes)
{
    QList<int> larger = {24, 32, 48, 64};
    if (sizes == WindowIconSizes::All)
        larger << 128 << 256;
    return pngIconWithSizes(QStringLiteral(":/icon"), QStringLiteral(":/icon-%1"), larger);
}

QIcon wholeWindowIcon()
{
    return launcherIcon(WindowIconSizes::All);
}

// Gives a window the icon: the small sizes at once, the others after its first frame.
void giveWindowIcon(QWidget *window)
{
    setWindowIconAfterFirstFrame(
        window, launcherIcon(WindowIconSizes::Small), wholeWindowIcon,
        {{QStringLiteral(":/icon-128"), 128}, {QStringLiteral(":/icon-256"), 256}});
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindow>())
    , sourceLanguage(QString::fromLatin1(sourceLanguageCode))
    , settingsPath(QFileInfo(QStringLiteral("settings.ini")).absoluteFilePath())
    , settingsFileUsable(isUsableSettingsFile(settingsPath))
    , settings(settingsFileUsable ? QStringLiteral("settings.ini") : QString(),
               QSettings::IniFormat, this)
    , currentLanguage(sourceLanguage)
    , gameMainFolder(QString(), QDir::currentPath())
{
    useApplicationStyle();
    nameMenuBarEntriesByTheirMenus();
    // The stored language is in place before the form's texts are first set, so that the windows
    // are built in it instead of being built in English and translated again.
    setLanguage(readSettings(settings).language);
    ui->setupUi(this);
    // Set here rather than in the form: see pngIcon().
    giveWindowIcon(this);
    ui->noWarningAtSaveBox->setIcon(pngIcon(QStringLiteral(":/warning")));
    ui->mainWidget->setLayout(ui->mainLayout);
    setFixedSize(480, 420);
    leaveOutMaximizeButton(this);
    scaleForm(this);
    ui->browseEdit->setText(tr("Choose a level file"));
    refitTexts(this);
    loadSettings();

    connect(ui->defineCatsNumberBox, &QCheckBox::toggled, ui->numberOfCatsSpinBox,
            &QWidget::setEnabled);
    connect(ui->defineRWNumberBox, &QCheckBox::toggled, ui->numberOfRWSpinBox,
            &QWidget::setEnabled);
    connect(ui->defineLivesNumberBox, &QCheckBox::toggled, ui->numberOfLivesSpinBox,
            &QWidget::setEnabled);
    connect(ui->defineFpsLimitBox, &QCheckBox::toggled, ui->fpsLimitSpinBox, &QWidget::setEnabled);

    addCommandLineMenu(ui->gameButton, true);
    addCommandLineMenu(ui->editorButton, false);
    pressButtonsOnEnter(this);
    openMenuBarOnF10(ui->menuBar);

    // A level file dragged from the file manager onto the window, or onto the level field, becomes
    // the level text as a pick in the level-file dialog would; the text change runs the button
    // check. The field still takes dragged text as before.
    const auto showLevelFile = [this](const QStringList &paths) {
        ui->browseEdit->setText(gameMainFolder.relativeForm(paths.first()));
    };
    new FileDropFilter(this, isOneLevelFile, showLevelFile);
    new FileDropFilter(ui->browseEdit, isOneLevelFile, showLevelFile, FileDropFilter::Others::Pass);
}

MainWindow::~MainWindow() = default;

EditModsDialog *MainWindow::modsDialog()
{
    if (!editModsDialog) {
        editModsDialog = new EditModsDialog(&gameMainFolder, this);
        giveWindowIcon(editModsDialog);
        editModsDialog->modsList = std::exchange(modsBeforeDialog, {});
        editModsDialog->updateModel();
        connect(editModsDialog, &QDialog::rejected, editModsDialog,
                &EditModsDialog::restoreListFromBackup);
    }
    return editModsDialog;
}

AboutDialog *MainWindow::aboutBox()
{
    if (!aboutDialog) {
        aboutDialog = new AboutDialog(this);
        giveWindowIcon(aboutDialog);
    }
    return aboutDialog;
}

void MainWindow::closeOnRequest()
{
    closingOnRequest = true;
    while (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
        if (popup == QApplication::activePopupWidget())
            break;
    }
    // Innermost first: a file dialog opened from the mods dialog goes before the mods dialog.
    while (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
        dialog->reject();
        if (dialog == QApplication::activeModalWidget())
            break;
    }
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    saveSettings();
    QWidget::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Once the window is there, so that the warning shows over it.
    if (!handWrittenLines.isEmpty() && !handWrittenWarned) {
        handWrittenWarned = true;
        QMetaObject::invokeMethod(this, &MainWindow::warnHandWrittenLines, Qt::QueuedConnection);
    }
}

void MainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Before its form is built the window has no texts to set again.
    if (!ui->mainWidget)
        return;
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        describeLaunchButtons();
    }
    followFormChange(this, event);
}

void MainWindow::on_actionAbout_triggered()
{
    aboutBox()->show();
}

void MainWindow::on_actionAboutQt_triggered()
{
    QApplication::aboutQt();
}

void MainWindow::on_gameButton_clicked()
{
    launch_TLW(true);
}

void MainWindow::on_editorButton_clicked()
{
    launch_TLW(false);
}

void MainWindow::on_editModsButton_clicked()
{
    modsDialog()->exec();
}

void MainWindow::on_resetButton_clicked()
{
    ui->levelXSpinBox->setValue(defaultLevelSize);
    ui->levelYSpinBox->setValue(defaultLevelSize);
}

void MainWindow::on_actionLocation_triggered()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Choose the game main folder"), dialogStart(gameMainFolder.text()),
        QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    gameMainFolder = gameMainFolder.withText(folder);
    lastBrowsePath = folder;
    // The level text is looked up under the new folder: the buttons tell at once whether it is
    // there.
    on_browseEdit_textChanged(ui->browseEdit->text());
}

void MainWindow::on_emptyLevelBox_toggled(bool state)
{
    ui->levelXSpinBox->setEnabled(state);
    ui->levelYSpinBox->setEnabled(state);
    ui->resetButton->setEnabled(state);
    on_browseEdit_textChanged(ui->browseEdit->text());
}

void MainWindow::on_useLesBox_toggled(bool state)
{
    ui->browseLesEdit->setEnabled(state);
    ui->browseLesButton->setEnabled(state);
}

void MainWindow::on_browseButton_clicked()
{
    const QString text = browseForFile(tr("Choose a level file"), tr("Level file"),
                                       QStringLiteral(" (*.txt *.lvl *.tlw);;"));
    if (!text.isNull())
        ui->browseEdit->setText(text);
}

void MainWindow::on_browseLesButton_clicked()
{
    const QString text =
        browseForFile(tr("Choose a LES file"), tr("LES file"), QStringLiteral(" (*.xml);;"));
    if (!text.isNull())
        ui->browseLesEdit->setText(text);
}

QString MainWindow::browseForFile(const QString &caption, const QString &filterName,
                                  const QString &patterns)
{
    const QString filter = filterName + patterns + tr("All files") + QStringLiteral(" (*.*);;");
    const QString picked =
        QFileDialog::getOpenFileName(this, caption, dialogStart(lastBrowsePath), filter);
    if (picked.isEmpty())
        return QString();
    lastBrowsePath = QFileInfo(picked).absolutePath();
    return gameMainFolder.relativeForm(picked);
}

// Enables the launch buttons only while a launch makes sense: the game needs an existing level
// file, the editor needs one or an empty level.
void MainWindow::on_browseEdit_textChanged(QString text)
{
    const bool levelExists = !text.isEmpty() && QFile::exists(gameMainFolder.absolutePath(text));
    ui->gameButton->setEnabled(levelExists);
    ui->editorButton->setEnabled(levelExists || ui->emptyLevelBox->isChecked());
    describeLaunchButtons();
}

// What a screen reader tells besides the names: what each launch button starts, and while Game
// cannot start, what is missing, on the level field that Tab still reaches. The tooltips come
// first, as they were the descriptions before.
void MainWindow::describeLaunchButtons()
{
    const QString text = ui->browseEdit->text();
    QString missing;
    if (!ui->gameButton->isEnabled()) {
        const QString location =
            QStringList{ui->menuFile->title(), ui->menuGame->title(), ui->actionLocation->text()}
                .join(QStringLiteral(" \u203a "))
                .remove(QLatin1Char('&'));
        const QString folder = QDir::toNativeSeparators(gameMainFolder.path());
        if (gameMainFolder.text().isEmpty())
            missing = tr("No game folder is chosen: choose it with %1.").arg(location);
        else if (!QFileInfo(gameMainFolder.path()).isDir())
            missing =
                tr("The game folder %1 is not there: choose it with %2.").arg(folder, location);
        else if (text.isEmpty())
            missing = tr("No level file is chosen.");
        else
            missing = tr("The level file %1 is not there.")
                          .arg(QDir::toNativeSeparators(gameMainFolder.absolutePath(text)));
    }
    ui->browseEdit->setAccessibleDescription(missing);

    const QString program = QDir::toNativeSeparators(gameMainFolder.programPath());
    const QString menu = tr("Shift+F10 opens its menu: copy the command line, or save it as a "
                            "script.");
    for (QPushButton *button : {ui->gameButton, ui->editorButton}) {
        const QString state = button->isEnabled() ? tr("Starts %1.").arg(program) : missing;
        button->setAccessibleDescription(
            QStringList{button->toolTip() + QLatin1Char('.'), state, menu}.join(QLatin1Char(' ')));
    }
}
