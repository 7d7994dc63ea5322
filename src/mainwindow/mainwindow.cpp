#include "mainwindow.h"

#include "aboutdialog.h"
#include "deferringstyle.h"
#include "editmodsdialog.h"
#include "filedropfilter.h"
#include "gamefolder.h"
#include "pngicon.h"
#include "settingsfile.h"
#include "textfitting.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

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

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , sourceLanguage(QString::fromLatin1(sourceLanguageCode))
    , settingsPath(QFileInfo(QStringLiteral("settings.ini")).absoluteFilePath())
    , settingsFileUsable(isUsableSettingsFile(settingsPath))
    , settings(settingsFileUsable ? QStringLiteral("settings.ini") : QString(),
               QSettings::IniFormat, this)
    , currentLanguage(sourceLanguage)
    , gameMainFolder(QString(), QDir::currentPath())
{
    useDeferringStyle();
    setupUi(this);
    // Set here rather than in the form: see pngIcon().
    setWindowIcon(pngIcon(QStringLiteral(":/icon")));
    noWarningAtSaveBox->setIcon(pngIcon(QStringLiteral(":/warning")));
    mainWidget->setLayout(mainLayout);
    setFixedSize(480, 420);
    browseEdit->setText(tr("Choose a level file"));
    refitTexts(this);
    editModsDialog = new EditModsDialog(&gameMainFolder, this);
    aboutDialog = new AboutDialog(this);
    loadSettings();

    connect(defineCatsNumberBox, &QCheckBox::toggled, numberOfCatsSpinBox, &QWidget::setEnabled);
    connect(defineRWNumberBox, &QCheckBox::toggled, numberOfRWSpinBox, &QWidget::setEnabled);
    connect(defineLivesNumberBox, &QCheckBox::toggled, numberOfLivesSpinBox, &QWidget::setEnabled);
    connect(defineFpsLimitBox, &QCheckBox::toggled, fpsLimitSpinBox, &QWidget::setEnabled);
    connect(editModsDialog, &QDialog::rejected, editModsDialog,
            &EditModsDialog::restoreListFromBackup);

    addCommandLineMenu(gameButton, true);
    addCommandLineMenu(editorButton, false);

    // A level file dragged from the file manager onto the window, or onto the level field, becomes
    // the level text as a pick in the level-file dialog would; the text change runs the button
    // check. The field still takes dragged text as before.
    const auto showLevelFile = [this](const QStringList &paths) {
        browseEdit->setText(gameMainFolder.relativeForm(paths.first()));
    };
    new FileDropFilter(this, isOneLevelFile, showLevelFile);
    new FileDropFilter(browseEdit, isOneLevelFile, showLevelFile, FileDropFilter::Others::Pass);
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

void MainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi(this);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange)
        refitTexts(this);
}

void MainWindow::on_actionAbout_triggered()
{
    aboutDialog->show();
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
    editModsDialog->exec();
}

void MainWindow::on_resetButton_clicked()
{
    levelXSpinBox->setValue(defaultLevelSize);
    levelYSpinBox->setValue(defaultLevelSize);
}

void MainWindow::on_actionLocation_triggered()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Choose the game main folder"), gameMainFolder.text(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    gameMainFolder = gameMainFolder.withText(folder);
    lastBrowsePath = folder;
    // The level text is looked up under the new folder: the buttons tell at once whether it is
    // there.
    on_browseEdit_textChanged(browseEdit->text());
}

void MainWindow::on_emptyLevelBox_toggled(bool state)
{
    levelXSpinBox->setEnabled(state);
    levelYSpinBox->setEnabled(state);
    resetButton->setEnabled(state);
    on_browseEdit_textChanged(browseEdit->text());
}

void MainWindow::on_useLesBox_toggled(bool state)
{
    browseLesEdit->setEnabled(state);
    browseLesButton->setEnabled(state);
}

void MainWindow::on_browseButton_clicked()
{
    const QString text = browseForFile(tr("Choose a level file"), tr("Level file"),
                                       QStringLiteral(" (*.txt *.lvl *.tlw);;"));
    if (!text.isNull())
        browseEdit->setText(text);
}

void MainWindow::on_browseLesButton_clicked()
{
    const QString text =
        browseForFile(tr("Choose a LES file"), tr("LES file"), QStringLiteral(" (*.xml);;"));
    if (!text.isNull())
        browseLesEdit->setText(text);
}

QString MainWindow::browseForFile(const QString &caption, const QString &filterName,
                                  const QString &patterns)
{
    const QString filter = filterName + patterns + tr("All files") + QStringLiteral(" (*.*);;");
    const QString picked = QFileDialog::getOpenFileName(this, caption, lastBrowsePath, filter);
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
    gameButton->setEnabled(levelExists);
    editorButton->setEnabled(levelExists || emptyLevelBox->isChecked());
}
