// Feeds arbitrary bytes to the launcher as its "settings.ini" and checks what loading and saving
// must guarantee whatever the file holds: every spin box in its range, one language checked, each
// dependent widget enabled exactly with its check box, the mods list as stored, and a file written
// back on close that parses and holds every key. A broken guarantee aborts, so that libFuzzer keeps
// the input as a reproducer.

#include "editmodsdialog.h"
#include "mainwindow.h"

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

namespace {

const QStringList settingsKeys{QStringLiteral("language"),
                               QStringLiteral("gameMainFolder"),
                               QStringLiteral("levelFile"),
                               QStringLiteral("useLes"),
                               QStringLiteral("lesFile"),
                               QStringLiteral("manualNbOfCats"),
                               QStringLiteral("nbOfCats"),
                               QStringLiteral("manualNbOfRandomWalls"),
                               QStringLiteral("nbOfRandomWalls"),
                               QStringLiteral("manualNbOfLives"),
                               QStringLiteral("nbOfLives"),
                               QStringLiteral("noWarningAtSave"),
                               QStringLiteral("emptyLevel"),
                               QStringLiteral("levelX"),
                               QStringLiteral("levelY"),
                               QStringLiteral("debugMode"),
                               QStringLiteral("enableVSync"),
                               QStringLiteral("adjustWindowSize"),
                               QStringLiteral("defineFpsLimit"),
                               QStringLiteral("fpsLimit"),
                               QStringLiteral("mods")};

struct SpinBoxRange
{
    const char *name;
    const char *key;
    int minimum;
    int maximum;
};

const SpinBoxRange spinBoxRanges[] = {
    {"numberOfCatsSpinBox", "nbOfCats", 0, 999},   {"numberOfRWSpinBox", "nbOfRandomWalls", 0, 999},
    {"numberOfLivesSpinBox", "nbOfLives", 0, 999}, {"levelXSpinBox", "levelX", 5, 999},
    {"levelYSpinBox", "levelY", 5, 999},           {"fpsLimitSpinBox", "fpsLimit", 0, 99999}};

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

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "settings_fuzzer: broken guarantee: %s\n", qPrintable(what));
    std::fflush(stderr);
    std::abort();
}

void require(bool condition, const QString &what)
{
    if (!condition)
        fail(what);
}

template<typename T> T *child(const QObject &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    require(found, QStringLiteral("no widget named %1").arg(QLatin1String(name)));
    return found;
}

// The stored text as the launcher reads it: a hand-written `a, b` comes back from the INI reader as
// a list, which stands for the text it was written as.
QString storedText(const QSettings &stored, const QString &key)
{
    const QVariant value = stored.value(QStringLiteral("Settings/") + key);
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

EditModsDialog *modsDialog(const MainWindow &window)
{
    auto *dialog = window.findChild<EditModsDialog *>();
    require(dialog, QStringLiteral("no mods dialog"));
    return dialog;
}

void checkLoaded(const MainWindow &window, const QSettings &stored)
{
    for (const SpinBoxRange &range : spinBoxRanges) {
        const auto *box = child<QSpinBox>(window, range.name);
        require(box->minimum() == range.minimum && box->maximum() == range.maximum,
                QStringLiteral("%1 has the range %2..%3")
                    .arg(QLatin1String(range.name))
                    .arg(box->minimum())
                    .arg(box->maximum()));
        require(box->value() >= range.minimum && box->value() <= range.maximum,
                QStringLiteral("%1 shows %2, out of its range")
                    .arg(QLatin1String(range.name))
                    .arg(box->value()));
    }

    const bool english = child<QAction>(window, "actionEnglish")->isChecked();
    const bool french = child<QAction>(window, "actionFrench")->isChecked();
    require(english != french,
            QStringLiteral("English checked: %1, French checked: %2").arg(english).arg(french));
    const bool storedFrench = storedText(stored, QStringLiteral("language")) == QLatin1String("fr");
    require(french == storedFrench, QStringLiteral("French checked: %1 for the stored language %2")
                                        .arg(french)
                                        .arg(storedText(stored, QStringLiteral("language"))));

    for (const Dependency &dependency : dependencies) {
        const bool checked = child<QCheckBox>(window, dependency.checkBox)->isChecked();
        for (const QString &name : dependency.widgets) {
            const auto *widget = child<QWidget>(window, qPrintable(name));
            require(widget->isEnabled() == checked,
                    QStringLiteral("%1 enabled: %2 while %3 checked: %4")
                        .arg(name)
                        .arg(widget->isEnabled())
                        .arg(QLatin1String(dependency.checkBox))
                        .arg(checked));
        }
    }

    const QString mods = storedText(stored, QStringLiteral("mods"));
    const QStringList expected = mods.isEmpty() ? QStringList() : mods.split(QLatin1Char(';'));
    const QStringList shown = modsDialog(window)->modsList;
    require(shown == expected, QStringLiteral("mods list of %1 entries for the stored text \"%2\"")
                                   .arg(shown.size())
                                   .arg(mods.left(200)));
}

void checkSaved(const MainWindow &window, const QString &fileName)
{
    const QSettings written(fileName, QSettings::IniFormat);
    require(written.status() == QSettings::NoError,
            QStringLiteral("the file written back does not parse"));
    for (const QString &key : settingsKeys)
        require(written.contains(QStringLiteral("Settings/") + key),
                QStringLiteral("the file written back lacks %1").arg(key));
    for (const SpinBoxRange &range : spinBoxRanges) {
        const int shown = child<QSpinBox>(window, range.name)->value();
        const QVariant saved =
            written.value(QStringLiteral("Settings/") + QLatin1String(range.key));
        require(saved.toInt() == shown, QStringLiteral("%1 shows %2 but %3 was saved")
                                            .arg(QLatin1String(range.name))
                                            .arg(shown)
                                            .arg(saved.toString()));
    }
    const QStringList shownMods = modsDialog(window)->modsList;
    require(written.value(QStringLiteral("Settings/mods")).toString()
                == shownMods.join(QLatin1Char(';')),
            QStringLiteral("the mods saved differ from the list"));
}

QTemporaryDir *workArea;
// libFuzzer reads inputs and writes reproducers relative to the folder it was started in.
QString startFolder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "settings_fuzzer";
    static char *argv[] = {name, nullptr};
    // Lives for the whole run: libFuzzer ends the process with exit().
    new QApplication(argc, argv);
    startFolder = QDir::currentPath();
    workArea = new QTemporaryDir;
    if (!workArea->isValid())
        fail(QStringLiteral("no temporary folder"));
    std::atexit([] { delete workArea; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A fresh folder for every input: the settings reader caches files by path, so reusing one
    // path could hand the launcher a previous input.
    static int run = 0;
    const QString folder = workArea->filePath(QString::number(++run));
    require(QDir().mkpath(folder) && QDir::setCurrent(folder),
            QStringLiteral("cannot enter %1").arg(folder));
    const QString fileName = QDir(folder).filePath(QStringLiteral("settings.ini"));
    {
        QFile file(fileName);
        require(file.open(QIODevice::WriteOnly)
                    && file.write(reinterpret_cast<const char *>(data), qint64(size))
                           == qint64(size),
                QStringLiteral("cannot write %1").arg(fileName));
    }

    {
        const QSettings stored(fileName, QSettings::IniFormat);
        MainWindow window;
        checkLoaded(window, stored);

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
        checkSaved(window, fileName);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    QDir::setCurrent(startFolder);
    QDir(folder).removeRecursively();
    return 0;
}
