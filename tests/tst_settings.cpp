// Keeping the window's choices in "settings.ini": read once while the window is built, written at
// every close. Each test builds real windows in a fresh working directory.

#include "editmodsdialog.h"
#include "linebreaks.h"
#include "mainwindow.h"
#include "settingsfile.h"
#include "settingsfilegenerator.h"
#include "spinboxranges.h"
#include "testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStringListModel>
#include <QTest>

#include <type_traits>
#include <utility>

namespace {

// Settings keys and their values as text, as the file holds them.
using Values = QMap<QString, QString>;

// No widget shows this key, so shown() leaves it out. Expectations compared with shown() must drop
// it through without(), or differences() reports it as missing.
const QString folderKey = QStringLiteral("gameMainFolder");

// What the first close writes when there was no file and nothing was changed.
const Values firstRunValues = {
    {"language", "en"},
    {"gameMainFolder", ""},
    {"levelFile", "data/1.txt"},
    {"useLes", "false"},
    {"lesFile", ""},
    {"manualNbOfCats", "false"},
    {"nbOfCats", "0"},
    {"manualNbOfRandomWalls", "false"},
    {"nbOfRandomWalls", "0"},
    {"manualNbOfLives", "false"},
    {"nbOfLives", "0"},
    {"noWarningAtSave", "false"},
    {"emptyLevel", "false"},
    {"levelX", "23"},
    {"levelY", "23"},
    {"debugMode", "false"},
    {"enableVSync", "false"},
    {"adjustWindowSize", "false"},
    {"defineFpsLimit", "false"},
    {"fpsLimit", "0"},
    {"mods", ""},
};

// The keys that a form widget shows. The language shows in the menu, the mods in the mods dialog
// and the game main folder nowhere.
const std::pair<const char *, const char *> widgetOfKey[] = {
    {"levelFile", "browseEdit"},
    {"useLes", "useLesBox"},
    {"lesFile", "browseLesEdit"},
    {"manualNbOfCats", "defineCatsNumberBox"},
    {"nbOfCats", "numberOfCatsSpinBox"},
    {"manualNbOfRandomWalls", "defineRWNumberBox"},
    {"nbOfRandomWalls", "numberOfRWSpinBox"},
    {"manualNbOfLives", "defineLivesNumberBox"},
    {"nbOfLives", "numberOfLivesSpinBox"},
    {"noWarningAtSave", "noWarningAtSaveBox"},
    {"emptyLevel", "emptyLevelBox"},
    {"levelX", "levelXSpinBox"},
    {"levelY", "levelYSpinBox"},
    {"debugMode", "debugModeBox"},
    {"enableVSync", "enableVSyncBox"},
    {"adjustWindowSize", "adjustWindowSizeBox"},
    {"defineFpsLimit", "defineFpsLimitBox"},
    {"fpsLimit", "fpsLimitSpinBox"},
};

// Check box and the widget that is enabled exactly while it is checked.
const std::pair<const char *, const char *> dependents[] = {
    {"defineCatsNumberBox", "numberOfCatsSpinBox"},
    {"defineRWNumberBox", "numberOfRWSpinBox"},
    {"defineLivesNumberBox", "numberOfLivesSpinBox"},
    {"defineFpsLimitBox", "fpsLimitSpinBox"},
    {"emptyLevelBox", "levelXSpinBox"},
    {"emptyLevelBox", "levelYSpinBox"},
    {"emptyLevelBox", "resetButton"},
    {"useLesBox", "browseLesEdit"},
    {"useLesBox", "browseLesButton"},
};

// Looks the object up by its object name among all descendants. qFatal() ends the whole test
// program when nothing matches, so callers use the result without a null check. T may be a base
// class: child<QWidget>() also finds a check box of that name.
template<typename T> T *child(const QObject &window, const char *name)
{
    T *object = window.findChild<T *>(QLatin1String(name));
    if (!object)
        qFatal("the window has no %s named %s", T::staticMetaObject.className(), name);
    return object;
}

EditModsDialog *modsDialog(MainWindow &window)
{
    return window.modsDialog();
}

// Works on a copy of `values`, so firstRunValues and the other constants stay as they are. Where
// both maps hold a key the change wins, and a key only in `changes` is added: {"levelX", "30"}
// over the first-run values replaces 23 and keeps the other 20 keys.
Values merged(Values values, const Values &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        values[it.key()] = it.value();
    return values;
}

Values without(Values values, const QString &key)
{
    values.remove(key);
    return values;
}

// The values as the window shows them, keyed like the file; all keys but the game main folder.
Values shown(MainWindow &window)
{
    Values values;
    values["language"] = child<QAction>(window, "actionFrench")->isChecked() ? "fr" : "en";
    for (const auto &[key, name] : widgetOfKey) {
        QObject *widget = child<QObject>(window, name);
        if (const auto *box = qobject_cast<QCheckBox *>(widget))
            values[key] = box->isChecked() ? "true" : "false";
        else if (const auto *spinBox = qobject_cast<QSpinBox *>(widget))
            values[key] = QString::number(spinBox->value());
        else
            values[key] = qobject_cast<QLineEdit *>(widget)->text();
    }
    values["mods"] = modsDialog(window)->modsList.join(';');
    return values;
}

// Every key of "settings.ini" as it is on disk, those of the [Settings] section as
// "Settings/<key>". It is read through a copy: settings objects on the same file share what they
// hold in memory, and the test must see what was written.
Values fileOnDisk()
{
    // Numbering gives each call a path not used before: QFile::copy() refuses to overwrite an
    // existing file, and a reused path could bring back shared values from memory. The copies land
    // in the current working directory, beside "settings.ini".
    static int copies = 0;
    const QString copy = QStringLiteral("read-back-%1.ini").arg(++copies);
    // Without a "settings.ini" to copy the result is an empty map, which a comparison then reports
    // as every expected key missing.
    if (!QFile::copy(QStringLiteral("settings.ini"), copy))
        return {};
    QSettings file(copy, QSettings::IniFormat);
    Values values;
    const QStringList keys = file.allKeys();
    // QSettings reads an unquoted comma as a list separator, and a list of several texts converts
    // to an empty string. A path with a comma therefore compares equal only when the launcher
    // wrote it quoted.
    for (const QString &key : keys)
        values[key] = file.value(key).toString();
    return values;
}

// How the INI reader compares the names of sections and keys: on Windows regardless of case.
#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity iniNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity iniNameCase = Qt::CaseSensitive;
#endif

// The [Settings] section of the file on disk.
Values written()
{
    // Keeps the keys of one section and cuts the nine characters of "Settings/" off, so
    // "Settings/levelX" becomes "levelX" and can be compared with shown(). Keys of other sections
    // are dropped here; a test that cares about them compares fileOnDisk() instead.
    const Values all = fileOnDisk();
    const QString prefix = QStringLiteral("Settings/");
    Values values;
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it.key().startsWith(prefix, iniNameCase))
            values[it.key().mid(prefix.size())] = it.value();
    }
    return values;
}

// The reverse of what written() does: puts the section name back in front of each key, for
// comparisons with the whole file.
Values inSettingsSection(const Values &values)
{
    Values prefixed;
    for (auto it = values.begin(); it != values.end(); ++it)
        prefixed[QStringLiteral("Settings/") + it.key()] = it.value();
    return prefixed;
}

// The keys whose values differ, one line each; empty when both agree. Long values are shown
// around the first character that differs.
QString differences(const Values &actual, const Values &expected)
{
    // The union of both key lists, so that a key held by only one side is reported too, as "not
    // expected" or "missing".
    QStringList keys = actual.keys() + expected.keys();
    keys.removeDuplicates();
    QStringList lines;
    for (const QString &key : std::as_const(keys)) {
        if (!actual.contains(key) || !expected.contains(key)) {
            lines << key + (actual.contains(key) ? ": not expected" : ": missing");
            continue;
        }
        const QString &a = actual[key];
        const QString &e = expected[key];
        if (a == e)
            continue;
        // Finds the first differing character. When one text is the start of the other, the loop
        // stops at the end of the shorter one.
        int from = 0;
        while (from < a.size() && from < e.size() && a[from] == e[from])
            ++from;
        // Steps back 20 characters for context. Two texts that first differ at index 100 are both
        // shown from 80 to 139, and the message says 80; a difference at index 5 gives 0.
        from = qMax(0, from - 20);
        // Both excerpts go into one arg() call. With chained calls a "%4" inside the first excerpt
        // would be taken as a place marker and replaced.
        lines << QStringLiteral("%1 (from character %2): \"%3\" instead of \"%4\"")
                     .arg(key)
                     .arg(from)
                     .arg(a.mid(from, 60), e.mid(from, 60));
    }
    return lines.join('\n');
}

// A macro and not a function because QVERIFY2 leaves the function it is expanded in: the test
// itself has to stop, and a helper would only return to it. It therefore fits only functions that
// return void. Commas inside a braced list must also be enclosed by parentheses, as in
// merged(values, {...}), since the preprocessor splits arguments at the others.
#define COMPARE_VALUES(actual, expected)                                                           \
    do {                                                                                           \
        const QString diff = differences(actual, expected);                                        \
        QVERIFY2(diff.isEmpty(), qPrintable('\n' + diff));                                         \
    } while (false)

// What breaks the rules that tie widgets together; empty when none is broken.
QString brokenInvariants(const MainWindow &window)
{
    // Collects the broken rules instead of stopping at the first, so one failure message shows the
    // whole state.
    QStringList broken;
    for (const auto &[box, widget] : dependents) {
        if (child<QWidget>(window, widget)->isEnabled()
            != child<QCheckBox>(window, box)->isChecked())
            broken << QStringLiteral("%1 does not follow %2").arg(widget, box);
    }
    // The limits set on the widget must equal those in spinBoxRanges(), and the value must lie
    // between them. The message gives only the value, so a sensible number there points to wrong
    // limits on the spin box.
    for (const SpinBoxRange &range : spinBoxRanges()) {
        const QSpinBox *spinBox = child<QSpinBox>(window, range.spinBox);
        if (spinBox->minimum() != range.minimum || spinBox->maximum() != range.maximum
            || spinBox->value() < range.minimum || spinBox->value() > range.maximum)
            broken << QStringLiteral("%1 holds %2").arg(range.spinBox).arg(spinBox->value());
    }
    // Equal states mean that both languages are checked or neither is; both cases are wrong.
    if (child<QAction>(window, "actionEnglish")->isChecked()
        == child<QAction>(window, "actionFrench")->isChecked())
        broken << QStringLiteral("not exactly one language is checked");
    return broken.join('\n');
}

// Stores the values the way the launcher itself writes them.
void store(const Values &values)
{
    // Values go in as texts, so "true" or "3" reaches the writer as a string and not as a bool or
    // an int.
    QVariantMap stored;
    for (auto it = values.begin(); it != values.end(); ++it)
        stored.insert(it.key(), it.value());
    TestSupport::writeSettings(QStringLiteral("settings.ini"), stored);
}

// The values as the window must show and save them, keyed like the file.
Values asText(const SettingsValues &values)
{
    // Each key carries a pointer to its member of SettingsValues, held in a variant. std::visit
    // calls the lambda with the pointer's real type, and `values.*field` then reads that member,
    // so a key added to settingsKeys() is covered here without further code if its type is one of
    // those handled.
    Values text;
    for (const SettingKey &key : settingsKeys()) {
        text[QLatin1String(key.name)] = std::visit(
            [&](auto field) -> QString {
                using T = std::decay_t<decltype(values.*field)>;
                // The branches have to be `if constexpr`: in a generic lambda the ones not chosen
                // are not instantiated, and the code for a bool or a list would not compile for
                // the other types. The last branch takes what is left as a QString.
                if constexpr (std::is_same_v<T, bool>)
                    return values.*field ? QStringLiteral("true") : QStringLiteral("false");
                else if constexpr (std::is_same_v<T, int>)
                    return QString::number(values.*field);
                else if constexpr (std::is_same_v<T, QStringList>)
                    return (values.*field).join(QLatin1Char(';'));
                else
                    return values.*field;
            },
            key.field);
    }
    return text;
}

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot ending in _data supplies
// the rows for the slot of the same name. The class has no fields: what a test shares with its
// windows lies in the files of its working directory.
class tst_Settings : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application object, so set-up that must come
    // earlier than that object belongs here.
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void firstRun_data();
    void firstRun();
    void roundTrip();
    void language_data();
    void language();
    void loadAndSave_data();
    void loadAndSave();
    void mods_data();
    void mods();
    void foreignSectionsAndKeysSurvive();
    void failedSave_data();
    void failedSave();
    void quitShortcutSavesLikeClose();
    void generatedFiles_data();
    void generatedFiles();
    void handWrittenLines_data();
    void handWrittenLines();
};

void tst_Settings::firstRun_data()
{
    QTest::addColumn<bool>("levelFileExists");

    QTest::newRow("without data/1.txt the launch buttons are disabled") << false;
    QTest::newRow("with data/1.txt the launch buttons are enabled") << true;
}

// Starts with no "settings.ini" at all, checks the defaults on screen, then closes and checks that
// the same defaults reach the disk.
void tst_Settings::firstRun()
{
    QFETCH(bool, levelFileExists);
    // Declared before the window, so it is destroyed after it: the window's whole life, including
    // the save at its close, passes in this directory. The other tests keep the same order.
    TestSupport::ScopedWorkingDirectory workingDirectory;
    if (levelFileExists)
        TestSupport::writeFile(QStringLiteral("data/1.txt"), "level");

    MainWindow window;
    COMPARE_VALUES(shown(window), without(firstRunValues, folderKey));
    QVERIFY(child<QAction>(window, "actionEnglish")->isChecked());
    QVERIFY(!child<QAction>(window, "actionFrench")->isChecked());
    QCOMPARE(child<QAction>(window, "actionQuit")->text(), QStringLiteral("Quit"));
    QVERIFY(modsDialog(window)->modsList.isEmpty());
    // Two groups: the launch buttons follow the level file, and the others belong to check boxes
    // that start unchecked. The name is used as the failure message because the loop checks them
    // all on one line.
    const std::pair<const char *, bool> enabled[] = {
        {"gameButton", levelFileExists}, {"editorButton", levelFileExists},
        {"browseLesEdit", false},        {"browseLesButton", false},
        {"numberOfCatsSpinBox", false},  {"numberOfRWSpinBox", false},
        {"numberOfLivesSpinBox", false}, {"levelXSpinBox", false},
        {"levelYSpinBox", false},        {"resetButton", false},
        {"fpsLimitSpinBox", false},
    };
    for (const auto &[name, expected] : enabled)
        QVERIFY2(child<QWidget>(window, name)->isEnabled() == expected, name);

    // The comparison below needs this close first, as it is the close that creates the file.
    QVERIFY(window.close());
    // Only the [Settings] section, with exactly its keys.
    COMPARE_VALUES(fileOnDisk(), inSettingsSection(firstRunValues));
}

void tst_Settings::roundTrip()
{
    TestSupport::ScopedWorkingDirectory workingDirectory;
    TestSupport::writeFile(workingDirectory.filePath("game/levels/a.txt"), "level");
    // Each value differs from its first-run value, so a key that is not read shows up as a
    // difference instead of passing by its default. Some sit on a limit, such as 5 for levelX and
    // 99999 for fpsLimit. The texts hold a semicolon, a comma and non-ASCII letters, which the INI
    // format has to quote or encode.
    const Values stored = {
        {"language", "fr"},
        {"gameMainFolder", workingDirectory.filePath("game")},
        {"levelFile", "levels/a.txt"},
        {"useLes", "true"},
        {"lesFile", "descriptions/citt\u00e0; old, new.xml"},
        {"manualNbOfCats", "true"},
        {"nbOfCats", "3"},
        {"manualNbOfRandomWalls", "true"},
        {"nbOfRandomWalls", "999"},
        {"manualNbOfLives", "true"},
        {"nbOfLives", "1"},
        {"noWarningAtSave", "true"},
        {"emptyLevel", "true"},
        {"levelX", "5"},
        {"levelY", "999"},
        {"debugMode", "true"},
        {"enableVSync", "true"},
        {"adjustWindowSize", "true"},
        {"defineFpsLimit", "true"},
        {"fpsLimit", "99999"},
        {"mods", "zeta;alpha;mods/\u00fcn\u00ef"},
    };
    store(stored);

    {
        // The inner block destroys this window before the next one is built, so the second window
        // starts from what the first one saved.
        MainWindow window;
        COMPARE_VALUES(shown(window), without(stored, folderKey));
        QCOMPARE(modsDialog(window)->modsList,
                 QStringList({"zeta", "alpha", QStringLiteral("mods/\u00fcn\u00ef")}));
        // The level text is looked up under the game main folder, and the level dialog opens
        // beside that file.
        QVERIFY(child<QPushButton>(window, "gameButton")->isEnabled());
        QString directory;
        // Must be in place before the click, because it deals with the next file dialog to open
        // and the click opens it. `directory` receives the folder the dialog starts in.
        const auto answered = TestSupport::answerNextFileDialog(QString(), nullptr, &directory);
        child<QAbstractButton>(window, "browseButton")->click();
        QVERIFY(answered.handled());
        QCOMPARE(directory, workingDirectory.filePath("game/levels"));
        QVERIFY(window.close());
        // Also shows that the file dialog above, answered with an empty path, left the level file
        // alone.
        COMPARE_VALUES(written(), stored);
    }

    // A new window shows it all again, and its close saves what it shows at that moment.
    MainWindow window;
    COMPARE_VALUES(shown(window), without(stored, folderKey));
    // Three kinds of change from the stored state: French to English, a click that turns debugMode
    // from true to false, and levelX from 5 to 42. The expected file is the stored one with just
    // these three replaced.
    child<QAction>(window, "actionEnglish")->trigger();
    child<QCheckBox>(window, "debugModeBox")->click();
    child<QSpinBox>(window, "levelXSpinBox")->setValue(42);
    QVERIFY(window.close());
    COMPARE_VALUES(written(),
                   merged(stored, {{"language", "en"}, {"debugMode", "false"}, {"levelX", "42"}}));
}

void tst_Settings::language_data()
{
    // `expected` is used twice: as the language the window must start in and as the code its close
    // must write. The "FR" and "de" rows thus also say that such a code is replaced by "en" in the
    // file.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("expected");

    QTest::newRow("fr starts in French") << QByteArray("language=fr") << "fr";
    QTest::newRow("en starts in English") << QByteArray("language=en") << "en";
    QTest::newRow("a missing language starts in English") << QByteArray() << "en";
    QTest::newRow("FR in capitals is not French") << QByteArray("language=FR") << "en";
    QTest::newRow("an unknown code starts in English") << QByteArray("language=de") << "en";
}

void tst_Settings::language()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, expected);
    TestSupport::ScopedWorkingDirectory workingDirectory;
    TestSupport::writeSettingsText(QStringLiteral("settings.ini"), "[Settings]\n" + line + '\n');

    MainWindow window;
    const bool french = expected == QLatin1String("fr");
    QCOMPARE(child<QAction>(window, "actionFrench")->isChecked(), french);
    QCOMPARE(child<QAction>(window, "actionEnglish")->isChecked(), !french);
    // Polled, unlike the check marks above: Qt hands a language change to windows through posted
    // events, so the new text may need a turn of the event loop.
    QTRY_COMPARE(child<QAction>(window, "actionQuit")->text(),
                 french ? QStringLiteral("Quitter") : QStringLiteral("Quit"));
    QVERIFY(window.close());
    QCOMPARE(written().value("language"), expected);
}

// One shape for the edge cases: a hand-written file, the values the window then shows and writes
// back (changes to the first-run values), and the launch buttons. "data/1.txt" exists in every
// row.
void tst_Settings::loadAndSave_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<Values>("changes");
    QTest::addColumn<bool>("gameEnabled");
    QTest::addColumn<bool>("editorEnabled");

    // The number is kept although its check box is off, so that ticking the box later brings it
    // back.
    QTest::newRow("a disabled spin box still shows its stored value and saves it")
        << QByteArray("[Settings]\nmanualNbOfCats=false\nnbOfCats=7\n") << Values{{"nbOfCats", "7"}}
        << true << true;
    QTest::newRow("an empty level without sizes is 23 by 23 with its widgets enabled")
        << QByteArray("[Settings]\nemptyLevel=true\n") << Values{{"emptyLevel", "true"}} << true
        << true;
    QTest::newRow("a level width below 5 loads as 5")
        << QByteArray("[Settings]\nlevelX=4\n") << Values{{"levelX", "5"}} << true << true;
    QTest::newRow("a count of cats above 999 loads as 999")
        << QByteArray("[Settings]\nnbOfCats=1000\n") << Values{{"nbOfCats", "999"}} << true << true;
    QTest::newRow("a frame-rate limit above 99999 loads as 99999")
        << QByteArray("[Settings]\nfpsLimit=100000\n") << Values{{"fpsLimit", "99999"}} << true
        << true;
    QTest::newRow("a negative count of lives loads as 0")
        << QByteArray("[Settings]\nnbOfLives=-3\n") << Values{{"nbOfLives", "0"}} << true << true;
    // The default of 23 is only for a key that is absent. A key that is present but holds no
    // number ends at the lower limit.
    QTest::newRow("a non-numeric level width loads as 5, not 23")
        << QByteArray("[Settings]\nlevelX=wide\n") << Values{{"levelX", "5"}} << true << true;
    // 4294967299 is 2^32 + 3. Cut to 32 bits it would be 3, a valid count that nobody would
    // notice, so the row tells limiting from truncation.
    QTest::newRow("a count too large for int loads as the maximum, not its low bits")
        << QByteArray("[Settings]\nnbOfCats=4294967299\n") << Values{{"nbOfCats", "999"}} << true
        << true;
    // This number has 30 digits and a 64-bit integer at most 20, so converting it to a wide
    // integer is not enough to tell which limit applies.
    QTest::newRow("a number beyond 64 bits loads as the maximum")
        << QByteArray("[Settings]\nfpsLimit=123456789012345678901234567890\n")
        << Values{{"fpsLimit", "99999"}} << true << true;
    QTest::newRow("a hugely negative number loads as the minimum")
        << QByteArray("[Settings]\nlevelY=-4294967299\n") << Values{{"levelY", "5"}} << true
        << true;
    // QVariant takes a text as false when it is empty, "0" or "false" in any case, and as true
    // otherwise. The "False" row entry equals the default and so is not among the changes. The
    // close writes the plain spelling, "true" for both "TRUE" and "1".
    QTest::newRow("booleans are read with the toolkit's conversion")
        << QByteArray("[Settings]\ndebugMode=TRUE\nuseLes=1\nenableVSync=False\n")
        << Values{{"debugMode", "true"}, {"useLes", "true"}} << true << true;
    // An empty value differs from a missing key: it stays empty and does not fall back to
    // "data/1.txt".
    QTest::newRow("an empty level file disables both launch buttons")
        << QByteArray("[Settings]\nlevelFile=\n") << Values{{"levelFile", ""}} << false << false;
    // The editor can start without a level file when it is to open an empty level; the game
    // cannot.
    QTest::newRow("an empty level file with an empty level enables only the editor")
        << QByteArray("[Settings]\nlevelFile=\nemptyLevel=true\n")
        << Values{{"levelFile", ""}, {"emptyLevel", "true"}} << false << true;
    // The default level "data/1.txt" exists in the working directory, but it is looked up under
    // the game main folder, so both buttons stay disabled.
    QTest::newRow("a game main folder that does not exist loads, and no level is found in it")
        << QByteArray("[Settings]\ngameMainFolder=no/such/folder\n")
        << Values{{"gameMainFolder", "no/such/folder"}} << false << false;
    // QSettings splits the text into "C:/Games" and "Inc"; the launcher has to join them with a
    // comma again. The next row shows the limit of this: the reader has already trimmed the
    // blanks, so "a, b" can only come back as "a,b".
    QTest::newRow("an unquoted path with a comma is taken as the path")
        << QByteArray("[Settings]\ngameMainFolder=C:/Games,Inc\n")
        << Values{{"gameMainFolder", "C:/Games,Inc"}} << false << false;
    QTest::newRow("the blanks around an unquoted comma are lost, the comma is kept")
        << QByteArray("[Settings]\nlesFile=a, b\n") << Values{{"lesFile", "a,b"}} << true << true;
    QTest::newRow("a file cut off inside a section name keeps the keys before it")
        << QByteArray("[Settings]\nemptyLevel=true\nlevelX=7\n[Sett")
        << Values{{"emptyLevel", "true"}, {"levelX", "7"}} << true << true;
    QTest::newRow("a file cut off inside a value keeps what was read")
        << QByteArray("[Settings]\nmanualNbOfLives=true\nnbOfLives=4")
        << Values{{"manualNbOfLives", "true"}, {"nbOfLives", "4"}} << true << true;
    // The toolkit deserialises such a value and reserves room for the element count it reads,
    // here about 1.7 billion strings: the allocation fails and the value reads as nothing.
    QTest::newRow("a serialised value claiming a huge list loads as the minimum")
        << QByteArray("[Settings]\nlevelY=@Variant(\\0\\0\\0\\xbgMod)\n") << Values{{"levelY", "5"}}
        << true << true;
    QTest::newRow("a binary file gives the first-run values")
        << QByteArray::fromHex("00ff13fe5b00536574740a3d3d9fc328ffd8ffe000104a464946") << Values()
        << true << true;
}

void tst_Settings::loadAndSave()
{
    QFETCH(QByteArray, contents);
    QFETCH(Values, changes);
    QFETCH(bool, gameEnabled);
    QFETCH(bool, editorEnabled);
    TestSupport::ScopedWorkingDirectory workingDirectory;
    TestSupport::writeFile(QStringLiteral("data/1.txt"), "level");
    TestSupport::writeSettingsText(QStringLiteral("settings.ini"), contents);
    // Rows name only what differs from a first run, so the keys they do not mention are checked
    // too, against their defaults.
    const Values expected = merged(firstRunValues, changes);

    MainWindow window;
    COMPARE_VALUES(shown(window), without(expected, folderKey));
    const QString broken = brokenInvariants(window);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
    QCOMPARE(child<QPushButton>(window, "gameButton")->isEnabled(), gameEnabled);
    QCOMPARE(child<QPushButton>(window, "editorButton")->isEnabled(), editorEnabled);

    // Nothing was changed in the window, so the close must write back what was loaded, with
    // limited values such as 999 in place of the 1000 in the file.
    QVERIFY(window.close());
    COMPARE_VALUES(written(), expected);
}

void tst_Settings::mods_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("expected");

    // The list is quoted in the file because an unquoted ";" would start a comment and cut it
    // after "B".
    QTest::newRow("two names keep their order")
        << QByteArray("mods=\"B;A\"") << QStringList{"B", "A"};
    QTest::newRow("two separators in a row give an empty entry")
        << QByteArray("mods=\"A;;B\"") << QStringList{"A", "", "B"};
    QTest::newRow("an empty text leaves the list empty") << QByteArray("mods=") << QStringList();
    QTest::newRow("a missing key leaves the list empty") << QByteArray() << QStringList();
    QTest::newRow("an unquoted comma makes one mod of the whole text")
        << QByteArray("mods=a,b") << QStringList{"a,b"};
    // The file holds the names as raw UTF-8 bytes, and the expectation gives the characters they
    // stand for.
    QTest::newRow("non-ASCII names come through")
        << QByteArray("mods=\"caf\xc3\xa9;\xe7\x8c\xab\"")
        << QStringList{QStringLiteral("caf\u00e9"), QStringLiteral("\u732b")};
    // Large enough to show a length limit or a lost tail in reading, in the dialog's model or in
    // writing, since the test compares the full list at each of these points.
    QStringList many;
    for (int i = 0; i < 100000; ++i)
        many << QStringLiteral("mods/%1").arg(i);
    QTest::newRow("100,000 entries load intact")
        << "mods=\"" + many.join(';').toUtf8() + '"' << many;
}

void tst_Settings::mods()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, expected);
    TestSupport::ScopedWorkingDirectory workingDirectory;
    TestSupport::writeSettingsText(QStringLiteral("settings.ini"), "[Settings]\n" + line + '\n');

    MainWindow window;
    QCOMPARE(modsDialog(window)->modsList, expected);
    // The dialog's list shows them as well.
    const auto *model =
        qobject_cast<QStringListModel *>(modsDialog(window)->findChild<QListView *>()->model());
    // The cast gives null if the view ever gets another kind of model; this check turns that into
    // a failure instead of a crash on the next line.
    QVERIFY(model);
    QCOMPARE(model->stringList(), expected);
    QVERIFY(window.close());
    QCOMPARE(written().value("mods"), expected.join(';'));
}

void tst_Settings::foreignSectionsAndKeysSurvive()
{
    TestSupport::ScopedWorkingDirectory workingDirectory;
    // Three things the launcher does not know: a key and a whole section of others, an unknown key
    // in its own section, and "LevelY", which differs from levelY only in case.
    TestSupport::writeSettingsText(QStringLiteral("settings.ini"),
                                   "[General]\nowner=someone\n"
                                   "[Settings]\nlevelX=30\nfutureOption=on\nLevelY=6\n"
                                   "[Window]\nstate=42\n");

    MainWindow window;
#ifdef Q_OS_WIN
    // Keys are case-insensitive there: "LevelY" is levelY, and keeps the name it was read under.
    COMPARE_VALUES(shown(window),
                   without(merged(firstRunValues, {{"levelX", "30"}, {"levelY", "6"}}), folderKey));
    QVERIFY(window.close());
    COMPARE_VALUES(fileOnDisk(),
                   merged(without(inSettingsSection(merged(firstRunValues, {{"levelX", "30"}})),
                                  "Settings/levelY"),
                          {{"owner", "someone"},
                           {"Settings/futureOption", "on"},
                           {"Settings/LevelY", "6"},
                           {"Window/state", "42"}}));
#else
    // Keys are case-sensitive: "LevelY" is not levelY.
    COMPARE_VALUES(shown(window), without(merged(firstRunValues, {{"levelX", "30"}}), folderKey));
    QVERIFY(window.close());
    // The file ends up with both levelY at its default of 23 and the foreign "LevelY" at 6.
    // QSettings lists keys of [General] without a section name, which is why "owner" has no
    // prefix.
    COMPARE_VALUES(fileOnDisk(),
                   merged(inSettingsSection(merged(firstRunValues, {{"levelX", "30"}})),
                          {{"owner", "someone"},
                           {"Settings/futureOption", "on"},
                           {"Settings/LevelY", "6"},
                           {"Window/state", "42"}}));
#endif
}

void tst_Settings::failedSave_data()
{
    QTest::addColumn<bool>("fileIsFolder");

    QTest::newRow("settings.ini being a folder warns and the window still closes") << true;
    QTest::newRow("a normal close shows no box") << false;
}

void tst_Settings::failedSave()
{
    QFETCH(bool, fileIsFolder);
    TestSupport::ScopedWorkingDirectory workingDirectory;
    // A folder of that name cannot be opened as a file, so the save at the close must fail.
    if (fileIsFolder)
        QVERIFY(QDir().mkdir(QStringLiteral("settings.ini")));

    MainWindow window;
    window.show();
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The handler runs while close() is still waiting for the message box, so it copies what the
    // checks need into local variables and then presses OK, which lets close() return.
    const TestSupport::NextModal<QMessageBox> handled([&](QMessageBox *box) {
        title = box->windowTitle();
        text = withoutLineBreaks(box->text());
        format = box->textFormat();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());

    // The row for the normal case ends here: no box, and a file that really was written. The
    // checks after it are only for the warning.
    if (!fileIsFolder) {
        QVERIFY(handled.noDialogAppeared());
        QCOMPARE(written().value("levelX"), QStringLiteral("23"));
        return;
    }
    QVERIFY(handled.handled());
    QCOMPARE(title, QStringLiteral("Settings not saved"));
    QCOMPARE(text, QStringLiteral("The choices of this run could not be saved to %1.")
                       .arg(QDir::toNativeSeparators(
                           QFileInfo(workingDirectory.settingsFile()).absoluteFilePath())));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(icon, QMessageBox::Warning);
    // The failed save must not have removed or replaced the folder.
    QVERIFY(QFileInfo(workingDirectory.settingsFile()).isDir());
}

void tst_Settings::quitShortcutSavesLikeClose()
{
    // Indexed by the loop's bool: files[0] comes from close(), files[1] from the shortcut. Each
    // pass has its own working directory, so the second cannot read what the first saved.
    QByteArray files[2];
    for (const bool shortcut : {false, true}) {
        TestSupport::ScopedWorkingDirectory workingDirectory;
        MainWindow window;
        window.show();
        // A shortcut only works in the active window; without this wait the key press could be
        // lost.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        child<QCheckBox>(window, "debugModeBox")->click();
        if (shortcut)
            QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
        else
            QVERIFY(window.close());
        QVERIFY(!window.isVisible());
        QFile file(QStringLiteral("settings.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        files[shortcut] = file.readAll();
    }
    // Makes sure the click before closing was saved. The comparison that follows would also hold
    // if both ways had lost it.
    QVERIFY(files[0].contains("debugMode=true"));
    QCOMPARE(files[1], files[0]);
}

void tst_Settings::generatedFiles_data()
{
    QTest::addColumn<quint32>("seed");
    // Two rows of ten files each. A failure message names the seed and the file's index, which are
    // what is needed to find the file again.
    for (const quint32 seed : {1u, 2024u})
        QTest::addRow("seed %u", seed) << seed;
}

// A few whole windows for made-up files (tst_settingsfile reads many more through the rules
// alone): the window opens in a consistent state showing what the rules read, its close writes
// that, and the launch buttons follow the level file.
void tst_Settings::generatedFiles()
{
    QFETCH(quint32, seed);
    SettingsFileGenerator generator(seed);

    for (int i = 0; i < 10; ++i) {
        const QByteArray contents = generator.next();
        // The contents are inserted last, so a "%1" among the random characters is not replaced by
        // a later arg(). Only the first 600 bytes are shown to keep the message readable.
        const QString context = QStringLiteral("file %1 of seed %2:\n%3\n")
                                    .arg(i)
                                    .arg(seed)
                                    .arg(printable(contents.left(600)));
        TestSupport::ScopedWorkingDirectory workingDirectory;
        TestSupport::writeFile(QStringLiteral("data/1.txt"), "level");
        workingDirectory.writeSettingsText(contents);
        Values expected;
        {
            // Read through a copy: settings objects on one path share what they hold in memory.
            QVERIFY(QFile::copy(QStringLiteral("settings.ini"), QStringLiteral("expected.ini")));
            QSettings stored(QStringLiteral("expected.ini"), QSettings::IniFormat);
            // The expectation comes from readSettings() itself, so this test does not judge the
            // reading rules. It checks that the window shows, and its close saves, what those
            // rules give.
            expected = asText(readSettings(stored));
        }

        MainWindow window;
        const QString broken = brokenInvariants(window);
        QVERIFY2(broken.isEmpty(), qPrintable(context + broken));
        QString diff = differences(shown(window), without(expected, folderKey));
        QVERIFY2(diff.isEmpty(), qPrintable(context + diff));

        // The launch buttons: the level text is looked up under the game main folder.
        const QString level = expected["levelFile"];
        // The empty text needs its own test: resolved against a folder it would name the folder,
        // which exists. A relative level such as "data/1.txt" is looked up under the game main
        // folder, or under the working directory when that is empty.
        const bool levelExists =
            !level.isEmpty() && QFile::exists(QDir(expected[folderKey]).absoluteFilePath(level));
        QVERIFY2(child<QPushButton>(window, "gameButton")->isEnabled() == levelExists,
                 qPrintable(context));
        QVERIFY2(child<QPushButton>(window, "editorButton")->isEnabled()
                     == (levelExists || expected["emptyLevel"] == QLatin1String("true")),
                 qPrintable(context));

        QVERIFY2(window.close(), qPrintable(context));
        // Other keys of the section may come from the random bytes; they are kept, not checked.
        Values saved = written();
        // keys() returns a separate list, so removing entries from the map does not disturb the
        // loop. Keys that are expected but absent from the file remain a difference.
        for (const QString &key : saved.keys()) {
            if (!expected.contains(key))
                saved.remove(key);
        }
        diff = differences(saved, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(context + diff));
    }
}

// main() needs only the class declaration above, so slots may still be defined after this line.
QTEST_MAIN(tst_Settings)
void tst_Settings::handWrittenLines_data()
{
    QTest::addColumn<QByteArray>("contents"); // null: written by the launcher's own writer
    QTest::addColumn<QStringList>("told");    // the warning's lines; empty: no warning

    // Builds a line of the warning as the launcher words it. The number counts all lines of the
    // file from 1, including section headers and comments.
    const auto line = [](int number, const char *key, const QString &readAs, const char *cause) {
        return QStringLiteral("Line %1, %2: read as \"%3\" (%4).")
            .arg(QString::number(number), QLatin1String(key), readAs, QLatin1String(cause));
    };
    const char *comment = "the text after an unquoted \";\" is taken as a comment";
    const char *backslash = "a backslash starts an escape sequence";
    QTest::newRow("an unquoted \";\" cuts the mods list")
        << QByteArray("[Settings]\nmods=modA;modB\n")
        << QStringList{line(2, "mods", "modA", comment)};
    // The reader drops an unknown escape together with its letter: "\G" and "\l" vanish, and
    // "C:\Games\les.xml" becomes "C:ameses.xml". The line levelX=7 reads as written and is not
    // told.
    QTest::newRow("backslashes in a Windows path are escapes")
        << QByteArray("[Settings]\nlevelX=7\nlesFile=C:\\Games\\les.xml\n")
        << QStringList{line(3, "lesFile", "C:ameses.xml", backslash)};
    QTest::newRow("a Latin-1 byte is lost")
        << QByteArray("[Settings]\nlevelFile=caf\xe9.txt\n")
        << QStringList{line(2, "levelFile", QStringLiteral("caf\ufffd.txt"),
                            "bytes that are not UTF-8 are lost")};
    QTest::newRow("every such line is told, in order")
        << QByteArray("[Settings]\r\nmods=a;b\r\n; a note\r\ngameMainFolder=D:\\T\r\n")
        << QStringList{line(2, "mods", "a", comment), line(4, "gameMainFolder", "D:", backslash)};
    QTest::newRow("quoted values, comment lines and other sections are read as written")
        << QByteArray("; note\n[Other]\nx=a;b\n[Settings]\n# note\nmods=\"a;b\"\nlevelFile=a#b\n")
        << QStringList();
    QTest::newRow("a file the launcher wrote, with quotes, backslashes and line breaks")
        << QByteArray() << QStringList();
}

// A hand-written file whose lines the reader would cut or change: one warning when the window
// opens, naming each line, its key and what was read, and the file as it was kept beside it as
// settings.ini.bak before the close rewrites it. A file the launcher wrote is never told about.
void tst_Settings::handWrittenLines()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, told);
    TestSupport::ScopedWorkingDirectory workingDirectory;
    // isNull() holds for a default-made QByteArray, not for an empty text such as "", so an empty
    // hand-written file could still be added as a row.
    if (contents.isNull()) {
        workingDirectory.writeSettings(
            {{"mods", "a;b\\c;\"d\""},
             {"lesFile", "C:\\Games\\les.xml"},
             {"levelFile", QStringLiteral("two\nlines\t\u00e9\\x41.txt")},
             {"gameMainFolder", "semi;colon\\"}});
        // This local file hides the function written() inside this block only; the last check of
        // the test calls the function.
        QFile written(workingDirectory.settingsFile());
        QVERIFY(written.open(QIODevice::ReadOnly));
        contents = written.readAll();
    } else {
        workingDirectory.writeSettingsText(contents);
    }

    QString title;
    QString text;
    QString lines;
    // Set up before the window exists, because the box opens on its own once the window is shown,
    // with no click from the test.
    const TestSupport::NextModal<QMessageBox> warning([&](QMessageBox *box) {
        title = box->windowTitle();
        text = withoutLineBreaks(box->text());
        lines = withoutLineBreaks(box->informativeText());
        box->button(QMessageBox::Ok)->click();
    });
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The warning is posted when the window shows.
        QCoreApplication::sendPostedEvents();
        // Rows that expect no warning do not wait. The posted events have just been run, so a box
        // that was wrongly posted would already have met the handler.
        if (!told.isEmpty())
            QTRY_VERIFY(warning.handled());
        QVERIFY(window.close());
    }
    const QString bak = workingDirectory.settingsFile() + QLatin1String(".bak");
    // With nothing to tell there must be no copy either, although the close has saved the
    // settings.
    if (told.isEmpty()) {
        QVERIFY(warning.noDialogAppeared());
        QVERIFY(!QFile::exists(bak));
        return;
    }
    QCOMPARE(title, QStringLiteral("Settings written by hand"));
    QCOMPARE(text, QStringLiteral("Some lines of %1 do not read as they were written, and the "
                                  "launcher uses them as read. Before its first save it keeps the "
                                  "file as it is now as %1.bak.")
                       .arg(QDir::toNativeSeparators(workingDirectory.settingsFile())));
    // Compares the number and the order of the lines as well as their wording. withoutLineBreaks()
    // has to keep the line feeds between them for this split to work.
    QCOMPARE(lines.split(QLatin1Char('\n')), told);
    QFile kept(bak);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // Compared byte for byte, so "\r\n" endings and the byte that is not UTF-8 must survive in the
    // copy.
    QCOMPARE(kept.readAll(), contents);
    // Shows that the close did rewrite "settings.ini" after the copy was made: the file of the
    // first row, for one, held only the mods line.
    QVERIFY(written().contains(QStringLiteral("levelX")));
}

#include "tst_settings.moc"
