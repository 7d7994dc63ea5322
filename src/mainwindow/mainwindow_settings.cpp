// Keeping every choice across runs in "settings.ini".

#include "mainwindow.h"

#include "ui_mainwindow.h"

#include "editmodsdialog.h"
#include "handwrittensettings.h"
#include "messagetexts.h"
#include "settingsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSaveFile>

#include <cstdio>

// The values come from the file through the reading rules (settingsfile.h); this only shows them.
void MainWindow::loadSettings()
{
    const SettingsValues values = readSettings(settings);

    // A file written by hand may hold lines that do not read as they were written: the window
    // opens with a warning, and the file as it was is kept before a save rewrites it.
    if (settingsFileUsable) {
        QFile file(settingsPath);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray contents = file.readAll();
            handWrittenLines = changedByReading(contents, [this](const QString &key) {
                return readText(cutAtNul(settings.value(settingsGroup() + QLatin1Char('/') + key)));
            });
            if (!handWrittenLines.isEmpty())
                settingsAsFound = contents;
        }
    }

    if (values.language == QLatin1String("fr"))
        ui->actionFrench->setChecked(true);
    else
        ui->actionEnglish->setChecked(true);
    setLanguage(values.language);

    // The folder must be in place before the level text is set: the text change checks the
    // level file against it.
    gameMainFolder = gameMainFolder.withText(values.gameMainFolder);
    ui->browseEdit->setText(values.levelFile);
    lastBrowsePath = gameMainFolder.absolutePath(ui->browseEdit->text());

    ui->useLesBox->setChecked(values.useLes);
    ui->browseLesEdit->setText(values.lesFile);
    ui->browseLesEdit->setEnabled(values.useLes);
    ui->browseLesButton->setEnabled(values.useLes);

    loadCheckBoxAndSpinBoxes(values.manualNbOfCats, ui->defineCatsNumberBox,
                             ui->numberOfCatsSpinBox, values.nbOfCats);
    loadCheckBoxAndSpinBoxes(values.manualNbOfRandomWalls, ui->defineRWNumberBox,
                             ui->numberOfRWSpinBox, values.nbOfRandomWalls);
    loadCheckBoxAndSpinBoxes(values.manualNbOfLives, ui->defineLivesNumberBox,
                             ui->numberOfLivesSpinBox, values.nbOfLives);

    ui->noWarningAtSaveBox->setChecked(values.noWarningAtSave);

    loadCheckBoxAndSpinBoxes(values.emptyLevel, ui->emptyLevelBox, ui->levelXSpinBox, values.levelX,
                             ui->levelYSpinBox, values.levelY);
    ui->resetButton->setEnabled(ui->emptyLevelBox->isChecked());

    ui->debugModeBox->setChecked(values.debugMode);
    ui->enableVSyncBox->setChecked(values.enableVSync);
    ui->adjustWindowSizeBox->setChecked(values.adjustWindowSize);

    loadCheckBoxAndSpinBoxes(values.defineFpsLimit, ui->defineFpsLimitBox, ui->fpsLimitSpinBox,
                             values.fpsLimit);

    // An empty list leaves the list as it is.
    if (!values.mods.isEmpty()) {
        if (editModsDialog) {
            editModsDialog->modsList = values.mods;
            editModsDialog->updateModel();
        } else {
            modsBeforeDialog = values.mods;
        }
    }
}

// The spin boxes show their values whether or not the check box is checked, and are enabled
// exactly while it is.
void MainWindow::loadCheckBoxAndSpinBoxes(bool checked, QCheckBox *checkBox, QSpinBox *spinBox,
                                          int value, QSpinBox *secondSpinBox, int secondValue)
{
    spinBox->setValue(value);
    spinBox->setEnabled(checked);
    checkBox->setChecked(checked);
    if (secondSpinBox) {
        secondSpinBox->setValue(secondValue);
        secondSpinBox->setEnabled(checked);
    }
}

SettingsValues MainWindow::formValues() const
{
    SettingsValues values;
    values.language = currentLanguage;
    values.gameMainFolder = gameMainFolder.text();
    values.levelFile = ui->browseEdit->text();
    values.useLes = ui->useLesBox->isChecked();
    values.lesFile = ui->browseLesEdit->text();
    values.manualNbOfCats = ui->defineCatsNumberBox->isChecked();
    values.nbOfCats = ui->numberOfCatsSpinBox->value();
    values.manualNbOfRandomWalls = ui->defineRWNumberBox->isChecked();
    values.nbOfRandomWalls = ui->numberOfRWSpinBox->value();
    values.manualNbOfLives = ui->defineLivesNumberBox->isChecked();
    values.nbOfLives = ui->numberOfLivesSpinBox->value();
    values.noWarningAtSave = ui->noWarningAtSaveBox->isChecked();
    values.emptyLevel = ui->emptyLevelBox->isChecked();
    values.levelX = ui->levelXSpinBox->value();
    values.levelY = ui->levelYSpinBox->value();
    values.debugMode = ui->debugModeBox->isChecked();
    values.enableVSync = ui->enableVSyncBox->isChecked();
    values.adjustWindowSize = ui->adjustWindowSizeBox->isChecked();
    values.defineFpsLimit = ui->defineFpsLimitBox->isChecked();
    values.fpsLimit = ui->fpsLimitSpinBox->value();
    values.mods = editModsDialog ? editModsDialog->modsList : modsBeforeDialog;
    return values;
}

void MainWindow::saveSettings()
{
    const SettingsValues values = formValues();
    // Written now rather than when the window is destroyed, so that a failure can still be told.
    // A path that was not a regular file at the start was never opened, and is not written now.
    SettingsSaveFailure failure = SettingsSaveFailure::NotRegularFile;
    if (settingsFileUsable)
        failure = keepHandWrittenFile() ? saveSettingsFile(settings, values)
                                        : SettingsSaveFailure::BackupNotMade;
    if (failure != SettingsSaveFailure::None)
        warnSettingsNotSaved(failure);
}

QString MainWindow::saveFailureReason(SettingsSaveFailure failure) const
{
    switch (failure) {
    case SettingsSaveFailure::None:
        break;
    case SettingsSaveFailure::NotRegularFile:
        return tr("It is not a regular file, and was left as it is.");
    case SettingsSaveFailure::UnusableLock:
        return tr("Its lock file is not a regular file, and was left as it is.");
    case SettingsSaveFailure::Locked:
        return tr("Another program kept it locked.");
    case SettingsSaveFailure::ReadOnlyFile:
        return tr("The file is read-only.");
    case SettingsSaveFailure::ReadOnlyFolder:
        return tr("Its folder is read-only.");
    case SettingsSaveFailure::NotWritten:
        return tr("It could not be written in full (is the disk full?).");
    case SettingsSaveFailure::BackupNotMade:
        return tr("Its copy %1 could not be made, and it was left as it is.")
            .arg(QDir::toNativeSeparators(settingsPath + QLatin1String(".bak")));
    }
    return QString();
}

bool MainWindow::keepHandWrittenFile()
{
    if (settingsAsFound.isEmpty())
        return true;
    QSaveFile backup(settingsPath + QLatin1String(".bak"));
    if (!backup.open(QIODevice::WriteOnly)
        || backup.write(settingsAsFound) != settingsAsFound.size() || !backup.commit())
        return false;
    settingsAsFound.clear();
    return true;
}

void MainWindow::warnHandWrittenLines()
{
    QStringList lines;
    for (const ChangedLine &line : std::as_const(handWrittenLines)) {
        QString cause;
        switch (line.cause) {
        case ChangedLine::Cause::Comment:
            cause = tr("the text after an unquoted \";\" is taken as a comment");
            break;
        case ChangedLine::Cause::Backslash:
            cause = tr("a backslash starts an escape sequence");
            break;
        case ChangedLine::Cause::NotUtf8:
            cause = tr("bytes that are not UTF-8 are lost");
            break;
        }
        lines.append(tr("Line %1, %2: read as \"%3\" (%4).")
                         .arg(QString::number(line.number), line.key, line.readAs, cause));
    }
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Settings written by hand"), QString(),
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    setMessageTexts(box,
                    tr("Some lines of %1 do not read as they were written, and the launcher uses "
                       "them as read. Before its first save it keeps the file as it is now as %2.")
                        .arg(QDir::toNativeSeparators(settingsPath),
                             QDir::toNativeSeparators(settingsPath + QLatin1String(".bak"))),
                    lines.join(QLatin1Char('\n')));
    // Not waited for: the window is usable behind it once it is answered.
    box->open();
}

void MainWindow::warnSettingsNotSaved(SettingsSaveFailure failure)
{
    const QString text = tr("The choices of this run could not be saved to %1.")
                             .arg(QDir::toNativeSeparators(settingsPath));
    const QString reason = saveFailureReason(failure);
    if (!closingOnRequest) {
        QMessageBox box(QMessageBox::Warning, tr("Settings not saved"), QString(), QMessageBox::Ok,
                        this);
        box.setTextFormat(Qt::PlainText);
        setMessageTexts(&box, text, reason);
        box.exec();
    }
    // Ended from outside (a logout, a shutdown), also while the box was up: nobody may be there to
    // answer a box, and the end would wait behind it. The warning goes where the session keeps
    // its messages, and the exit code tells.
    if (closingOnRequest) {
        unsavedOnRequest = true;
        const QString line = QCoreApplication::applicationName() + QLatin1String(": ") + text
                             + QLatin1Char(' ') + reason + QLatin1Char('\n');
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
}
