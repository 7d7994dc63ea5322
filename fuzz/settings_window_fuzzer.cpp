// Feeds arbitrary bytes to the launcher window as its "settings.ini" and checks the window's side
// of loading and saving: it shows exactly what the settings rules read from the file (every spin
// box with its key's range), one language checked, each dependent widget enabled exactly with its
// check box, and its close writes back what it shows. It builds a whole window per input, so it is
// slow; settings_fuzzer covers the rules themselves at speed. A broken guarantee aborts, so that
// libFuzzer keeps the input as a reproducer.

#include "editmodsdialog.h"
#include "fuzzchecks.h"
#include "mainwindow.h"
#include "settingsfile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// The spin box that shows each number.
const std::pair<const char *, const char *> spinBoxOfKey[] = {
    {"nbOfCats", "numberOfCatsSpinBox"},   {"nbOfRandomWalls", "numberOfRWSpinBox"},
    {"nbOfLives", "numberOfLivesSpinBox"}, {"levelX", "levelXSpinBox"},
    {"levelY", "levelYSpinBox"},           {"fpsLimit", "fpsLimitSpinBox"}};

const SettingKey &settingKey(const char *name)
{
    for (const SettingKey &key : settingsKeys()) {
        if (qstrcmp(key.name, name) == 0)
            return key;
    }
    std::abort();
}

// Each check box and the widgets it enables.
struct Dependency
{
    const char *checkBox;
    QStringList widgets;
};

const Dependency dependencies[] = {
    {"defineCatsNumberBox", {QStringLiteral("numberOfCatsSpinBox")}},
    {"defineRWNumberBox", {QStringLiteral("numberOfRWSpinBox")}},
    {"defineLivesNumberBox", {QStringLiteral("numberOfLivesSpinBox")}},
    {"defineFpsLimitBox", {QStringLiteral("fpsLimitSpinBox")}},
    {"emptyLevelBox",
     {QStringLiteral("levelXSpinBox"), QStringLiteral("levelYSpinBox"),
      QStringLiteral("resetButton")}},
    {"useLesBox", {QStringLiteral("browseLesEdit"), QStringLiteral("browseLesButton")}}};

template<typename T> T *child(const QObject &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    REQUIRE(found, QStringLiteral("no widget named %1").arg(QLatin1String(name)));
    return found;
}

EditModsDialog *modsDialog(MainWindow &window)
{
    auto *dialog = window.modsDialog();
    REQUIRE(dialog, QStringLiteral("no mods dialog"));
    return dialog;
}

void checkLoaded(MainWindow &window, const SettingsValues &expected)
{
    for (const auto &[keyName, boxName] : spinBoxOfKey) {
        const SettingKey &key = settingKey(keyName);
        const auto *box = child<QSpinBox>(window, boxName);
        REQUIRE(box->minimum() == key.minimum && box->maximum() == key.maximum,
                QStringLiteral("%1 has the range %2..%3")
                    .arg(QLatin1String(boxName))
                    .arg(box->minimum())
                    .arg(box->maximum()));
        const int value = expected.*std::get<int SettingsValues::*>(key.field);
        REQUIRE(box->value() == value, QStringLiteral("%1 shows %2 instead of %3")
                                           .arg(QLatin1String(boxName))
                                           .arg(box->value())
                                           .arg(value));
    }

    const bool english = child<QAction>(window, "actionEnglish")->isChecked();
    const bool french = child<QAction>(window, "actionFrench")->isChecked();
    REQUIRE(english != french,
            QStringLiteral("English checked: %1, French checked: %2").arg(english).arg(french));
    REQUIRE(french == (expected.language == QLatin1String("fr")),
            QStringLiteral("French checked: %1 for the language %2")
                .arg(french)
                .arg(expected.language));

    for (const Dependency &dependency : dependencies) {
        const bool checked = child<QCheckBox>(window, dependency.checkBox)->isChecked();
        for (const QString &name : dependency.widgets) {
            const auto *widget = child<QWidget>(window, qPrintable(name));
            REQUIRE(widget->isEnabled() == checked,
                    QStringLiteral("%1 enabled: %2 while %3 checked: %4")
                        .arg(name)
                        .arg(widget->isEnabled())
                        .arg(QLatin1String(dependency.checkBox))
                        .arg(checked));
        }
    }

    REQUIRE(modsDialog(window)->modsList == expected.mods,
            QStringLiteral("the mods dialog holds %1 entries instead of %2")
                .arg(modsDialog(window)->modsList.size())
                .arg(expected.mods.size()));
}

QTemporaryDir *workArea;
// libFuzzer reads inputs and writes reproducers relative to the folder it was started in.
QString startFolder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "settings_window_fuzzer";
    static char *argv[] = {name, nullptr};
    // Lives for the whole run: libFuzzer ends the process with exit().
    new QApplication(argc, argv);
    startFolder = QDir::currentPath();
    workArea = makeWorkArea();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A fresh folder for every input: the settings reader caches files by path, so reusing one
    // path could hand the launcher a previous input.
    static int run = 0;
    const QString folder = workArea->filePath(QString::number(++run));
    REQUIRE(QDir().mkpath(folder) && QDir::setCurrent(folder),
            QStringLiteral("cannot enter %1").arg(folder));
    const QString fileName = QDir(folder).filePath(QStringLiteral("settings.ini"));
    writeInput(fileName, data, size);

    {
        QSettings stored(fileName, QSettings::IniFormat);
        const SettingsValues expected = readSettings(stored);
        MainWindow window;
        checkLoaded(window, expected);

        // The file is always writable here, so the save warning must not show. Should it show, its
        // nested event loop runs this timer, which reports instead of waiting for a click forever.
        QTimer modalGuard;
        modalGuard.setInterval(0);
        QObject::connect(&modalGuard, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                fail(QStringLiteral("a modal window \"%1\" opened on close")
                         .arg(modal->windowTitle()));
        });
        modalGuard.start();
        window.close();
        modalGuard.stop();
        checkWrittenBack(fileName, expected);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    QDir::setCurrent(startFolder);
    QDir(folder).removeRecursively();
    return 0;
}
