// Keeping every choice across runs in "settings.ini".

#include "mainwindow.h"

#include "editmodsdialog.h"
#include "launcharguments.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

const QString settingsGroup = QStringLiteral("Settings");
constexpr int spinBoxMinimum = -9999; // stands for the spin box's own minimum

// An integer value. A number beyond the range of int is taken as the nearest int, so that the spin
// box clamps it to the nearer end of its range; the toolkit's own conversion would keep only the
// low bits and turn 4294967299 into 3. A non-numeric text reads as 0.
int readInt(const QSettings &settings, const QString &key, int defaultValue)
{
    const QVariant value = settings.value(key, defaultValue);
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (ok)
        return int(std::clamp<qlonglong>(number, std::numeric_limits<int>::min(),
                                         std::numeric_limits<int>::max()));
    // Too long even for 64 bits: only its sign matters.
    static const QRegularExpression digitsOnly(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = value.toString().trimmed();
    if (digitsOnly.match(text).hasMatch())
        return text.startsWith(QLatin1Char('-')) ? std::numeric_limits<int>::min()
                                                 : std::numeric_limits<int>::max();
    return 0;
}

} // namespace

// A text value. A hand-written value such as `a, b` reads back as a list; it is taken as the text
// it was meant to be rather than dropped.
QString MainWindow::readText(const QString &key, const QString &defaultValue) const
{
    const QVariant value = settings.value(key, defaultValue);
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

void MainWindow::loadSettings()
{
    settings.beginGroup(settingsGroup);

    QString language = readText(QStringLiteral("language"), sourceLanguage);
    if (language == QLatin1String("fr")) {
        actionFrench->setChecked(true);
    } else {
        if (language != QLatin1String("en"))
            language = sourceLanguage;
        actionEnglish->setChecked(true);
    }
    setLanguage(language);

    // The folder must be in place before the level text is set: the text change checks the
    // level file against it.
    gameMainFolder = readText(QStringLiteral("gameMainFolder"));
    browseEdit->setText(readText(QStringLiteral("levelFile"), QStringLiteral("data/1.txt")));
    lastBrowsePath = QDir(gameMainFolder).absoluteFilePath(browseEdit->text());

    loadCheckBox(QStringLiteral("useLes"), useLesBox);
    const bool useLes = useLesBox->isChecked();
    browseLesEdit->setText(readText(QStringLiteral("lesFile")));
    browseLesEdit->setEnabled(useLes);
    browseLesButton->setEnabled(useLes);

    loadCheckBoxAndSpinBoxes(QStringLiteral("manualNbOfCats"), QStringLiteral("nbOfCats"),
                             defineCatsNumberBox, numberOfCatsSpinBox);
    loadCheckBoxAndSpinBoxes(QStringLiteral("manualNbOfRandomWalls"),
                             QStringLiteral("nbOfRandomWalls"), defineRWNumberBox,
                             numberOfRWSpinBox);
    loadCheckBoxAndSpinBoxes(QStringLiteral("manualNbOfLives"), QStringLiteral("nbOfLives"),
                             defineLivesNumberBox, numberOfLivesSpinBox);

    loadCheckBox(QStringLiteral("noWarningAtSave"), noWarningAtSaveBox);

    loadCheckBoxAndSpinBoxes(QStringLiteral("emptyLevel"), QStringLiteral("levelX"), emptyLevelBox,
                             levelXSpinBox, QStringLiteral("levelY"), levelYSpinBox,
                             defaultLevelSize);
    resetButton->setEnabled(emptyLevelBox->isChecked());

    loadCheckBox(QStringLiteral("debugMode"), debugModeBox);
    loadCheckBox(QStringLiteral("enableVSync"), enableVSyncBox);
    loadCheckBox(QStringLiteral("adjustWindowSize"), adjustWindowSizeBox);

    loadCheckBoxAndSpinBoxes(QStringLiteral("defineFpsLimit"), QStringLiteral("fpsLimit"),
                             defineFpsLimitBox, fpsLimitSpinBox);

    const QString mods = readText(QStringLiteral("mods"));
    if (!mods.isEmpty()) {
        editModsDialog->modsList = mods.split(modsSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
        editModsDialog->updateModel();
    }

    settings.endGroup();
}

void MainWindow::loadCheckBox(const QString &key, QCheckBox *box)
{
    box->setChecked(settings.value(key, false).toBool());
}

void MainWindow::loadCheckBoxAndSpinBoxes(const QString &checkKey, const QString &valueKey,
                                          QCheckBox *checkBox, QSpinBox *spinBox,
                                          const QString &secondValueKey, QSpinBox *secondSpinBox,
                                          int defaultValue)
{
    const auto defaultFor = [defaultValue](const QSpinBox *box) {
        return defaultValue == spinBoxMinimum ? box->minimum() : defaultValue;
    };

    const bool checked = settings.value(checkKey, false).toBool();
    spinBox->setValue(readInt(settings, valueKey, defaultFor(spinBox)));
    spinBox->setEnabled(checked);
    checkBox->setChecked(checked);
    if (!secondValueKey.isEmpty() && secondSpinBox) {
        secondSpinBox->setValue(readInt(settings, secondValueKey, defaultFor(secondSpinBox)));
        secondSpinBox->setEnabled(checked);
    }
}

void MainWindow::saveSettings()
{
    settings.beginGroup(settingsGroup);
    settings.setValue(QStringLiteral("language"), currentLanguage);
    settings.setValue(QStringLiteral("gameMainFolder"), gameMainFolder);
    settings.setValue(QStringLiteral("levelFile"), browseEdit->text());
    settings.setValue(QStringLiteral("useLes"), useLesBox->isChecked());
    settings.setValue(QStringLiteral("lesFile"), browseLesEdit->text());
    settings.setValue(QStringLiteral("manualNbOfCats"), defineCatsNumberBox->isChecked());
    settings.setValue(QStringLiteral("nbOfCats"), numberOfCatsSpinBox->value());
    settings.setValue(QStringLiteral("manualNbOfRandomWalls"), defineRWNumberBox->isChecked());
    settings.setValue(QStringLiteral("nbOfRandomWalls"), numberOfRWSpinBox->value());
    settings.setValue(QStringLiteral("manualNbOfLives"), defineLivesNumberBox->isChecked());
    settings.setValue(QStringLiteral("nbOfLives"), numberOfLivesSpinBox->value());
    settings.setValue(QStringLiteral("noWarningAtSave"), noWarningAtSaveBox->isChecked());
    settings.setValue(QStringLiteral("emptyLevel"), emptyLevelBox->isChecked());
    settings.setValue(QStringLiteral("levelX"), levelXSpinBox->value());
    settings.setValue(QStringLiteral("levelY"), levelYSpinBox->value());
    settings.setValue(QStringLiteral("debugMode"), debugModeBox->isChecked());
    settings.setValue(QStringLiteral("enableVSync"), enableVSyncBox->isChecked());
    settings.setValue(QStringLiteral("adjustWindowSize"), adjustWindowSizeBox->isChecked());
    settings.setValue(QStringLiteral("defineFpsLimit"), defineFpsLimitBox->isChecked());
    settings.setValue(QStringLiteral("fpsLimit"), fpsLimitSpinBox->value());
    settings.setValue(QStringLiteral("mods"), editModsDialog->modsList.join(modsSeparator));
    settings.endGroup();

    // Write now rather than when the window is destroyed, so that a failure can still be told.
    // A file that could not be parsed at load keeps reporting that, never a later write failure,
    // so ask about writability as well.
    settings.sync();
    if (settings.status() == QSettings::AccessError || !settings.isWritable())
        warnSettingsNotSaved();
}

void MainWindow::warnSettingsNotSaved()
{
    QMessageBox box(
        QMessageBox::Warning, tr("Settings not saved"),
        tr("The choices of this run could not be saved to %1.")
            .arg(QDir::toNativeSeparators(QFileInfo(settings.fileName()).absoluteFilePath())),
        QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
