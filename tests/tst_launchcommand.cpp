/*
 * Checks how saved settings become a launch command: first the argument list for the game or the
 * editor, then the program, working folder and start mode. arguments() compares launchArguments()
 * with literal lists, while command() takes that same function as its reference and so relies on
 * arguments() to prove the contents. Both read their rows from the matching _data() slot, which Qt
 * Test calls beforehand. Settings are built from plain() or everything() and altered on a copy by
 * with().
 */
#include "launchcommand.h"

#include "gamefolder.h"
#include "settingsfile.h"
#include "systempaths.h"

#include <QTest>

// Needed for the "values" column; it must come before the first addColumn or QFETCH that names the
// type, and outside any namespace.
Q_DECLARE_METATYPE(SettingsValues)

class tst_LaunchCommand : public QObject
{
    Q_OBJECT

private slots:
    void arguments_data();
    void arguments();
    void command_data();
    void command();
};

namespace {

// A first run's values: the level file "data/1.txt", nothing checked.
SettingsValues plain()
{
    return defaultSettings();
}

// Turns on each checkbox together with the value it governs, for example defineFpsLimit with
// fpsLimit 60. The numbers all differ, so a mix-up between two fields changes the expected list.
SettingsValues everything()
{
    SettingsValues values = plain();
    values.enableVSync = true;
    values.adjustWindowSize = true;
    values.debugMode = true;
    values.defineFpsLimit = true;
    values.fpsLimit = 60;
    values.useLes = true;
    values.lesFile = QStringLiteral("les/a.xml");
    values.mods = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    values.manualNbOfCats = true;
    values.nbOfCats = 3;
    values.manualNbOfRandomWalls = true;
    values.nbOfRandomWalls = 4;
    values.manualNbOfLives = true;
    values.nbOfLives = 5;
    values.emptyLevel = true;
    values.levelX = 23;
    values.levelY = 40;
    values.noWarningAtSave = true;
    return values;
}

// The settings come in by value, so a row can change them freely without affecting another row.
template<typename Change> SettingsValues with(SettingsValues values, Change change)
{
    change(values);
    return values;
}

} // namespace

void tst_LaunchCommand::arguments_data()
{
    QTest::addColumn<SettingsValues>("values");
    QTest::addColumn<bool>("game");
    QTest::addColumn<QStringList>("expected");

    // What a first run passes for the game. Rows that should add nothing compare against this list
    // unchanged, so one extra argument fails them.
    const QStringList gameBase{"-LE",  "-vsync=0", "-adjustWindowSize=0",
                               "-d=0", "-game=1",  "-level=data/1.txt"};
    const QStringList editorBase{"-LE",     "-vsync=0",          "-adjustWindowSize=0", "-d=0",
                                 "-game=0", "-level=data/1.txt", "-noWarningAtSave=0"};

    QTest::newRow("the game with nothing checked gets six arguments")
        << plain() << true << gameBase;
    QTest::newRow("the editor with nothing checked gets seven") << plain() << false << editorBase;
    QTest::newRow("every option for the editor, in order")
        << everything() << false
        << QStringList{"-LE",          "-vsync=1",    "-adjustWindowSize=1", "-d=1",
                       "-limitfps=60", "-game=0",     "-level=data/1.txt",   "-les=les/a.xml",
                       "-mods=A;B",    "-nbOfCats=3", "-nbOfRW=4",           "-nbOfLives=5",
                       "-emptyLevel",  "-levelX=23",  "-levelY=40",          "-noWarningAtSave=1"};
    // The game flag is the only difference from the row above. The empty level, its two sizes and
    // the save warning option disappear, although the settings still hold them.
    QTest::newRow("editor-only options never reach the game")
        << everything() << true
        << QStringList{"-LE",          "-vsync=1",    "-adjustWindowSize=1", "-d=1",
                       "-limitfps=60", "-game=1",     "-level=data/1.txt",   "-les=les/a.xml",
                       "-mods=A;B",    "-nbOfCats=3", "-nbOfRW=4",           "-nbOfLives=5"};
    // Here the checkbox decides, not the number: defineFpsLimit with fpsLimit 0 gives
    // "-limitfps=0". Testing the number for non-zero instead would lose these four arguments.
    QTest::newRow("checked counts of 0 are passed") << with(plain(), [](SettingsValues &v) {
        v.defineFpsLimit = true;
        v.fpsLimit = 0;
        v.manualNbOfCats = true;
        v.nbOfCats = 0;
        v.manualNbOfRandomWalls = true;
        v.nbOfRandomWalls = 0;
        v.manualNbOfLives = true;
        v.nbOfLives = 0;
    }) << true << QStringList{"-LE",         "-vsync=0",    "-adjustWindowSize=0", "-d=0",
                              "-limitfps=0", "-game=1",     "-level=data/1.txt",   "-nbOfCats=0",
                              "-nbOfRW=0",   "-nbOfLives=0"};
    // The reverse case: values are filled in but their checkboxes stay off, so the result is still
    // the editor's base list. The level width of 30 is ignored because emptyLevel is off.
    QTest::newRow("unchecked counts pass nothing, whatever they hold") << with(
        plain(), [](SettingsValues &v) {
            v.fpsLimit = 60;
            v.nbOfCats = 3;
            v.nbOfRandomWalls = 4;
            v.nbOfLives = 5;
            v.lesFile = QStringLiteral("les/a.xml");
            v.levelX = 30;
        }) << false << editorBase;
    QTest::newRow("an empty level without the editor adds nothing") << with(
        plain(), [](SettingsValues &v) {
            v.emptyLevel = true;
            v.levelX = 5;
            v.levelY = 5;
        }) << true << gameBase;
    // With useLes on, an empty file name still yields "-les="; the checkbox alone decides whether
    // the option appears.
    QTest::newRow("empty level and LES texts still pass their options") << with(
        plain(), [](SettingsValues &v) {
            v.levelFile.clear();
            v.useLes = true;
            v.lesFile = QString();
        }) << true << QStringList{"-LE",     "-vsync=0", "-adjustWindowSize=0", "-d=0", "-game=1",
                                  "-level=", "-les="};
    // The mods are joined with ";" and dropped when the result is empty: one empty entry gives "",
    // two give ";". The test is thus on the joined text, not on the number of entries.
    QTest::newRow("one empty mod entry adds no mods option")
        << with(plain(), [](SettingsValues &v) { v.mods = QStringList{QString()}; }) << true
        << gameBase;
    QTest::newRow("two empty mod entries join to the separator") << with(
        plain(), [](SettingsValues &v) {
            v.mods = QStringList{QString(), QString()};
        }) << true << QStringList(gameBase) + QStringList{"-mods=;"};
    QTest::newRow("texts are passed exactly as shown")
        << with(plain(),
                [](SettingsValues &v) {
                    v.levelFile = QStringLiteral(" my levels/\"a\" b.lvl ");
                    v.mods = QStringList{QStringLiteral("-odd mod"), QStringLiteral("$HOME/*")};
                })
        << true
        << QStringList{"-LE",
                       "-vsync=0",
                       "-adjustWindowSize=0",
                       "-d=0",
                       "-game=1",
                       "-level= my levels/\"a\" b.lvl ",
                       "-mods=-odd mod;$HOME/*"};
}

void tst_LaunchCommand::arguments()
{
    QFETCH(SettingsValues, values);
    QFETCH(bool, game);
    QFETCH(QStringList, expected);
    QCOMPARE(launchArguments(values, game), expected);
}

namespace {

// A short name for the path helper that keeps the rows below readable. As it is a plain function
// pointer, default arguments could not be used through it.
constexpr auto p = &TestSupport::systemPath;

} // namespace

// The program and the working folder come from the game folder, both absolute, whatever the
// launcher's own folder; the game main folder text of the values plays no part.
void tst_LaunchCommand::command_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("workingDirectory");

    QTest::newRow("an absolute folder holds the game and is where it runs")
        << p("/games/t") << p("/games/t/Tallowick.exe") << p("/games/t");
    // Resolved against the launcher's folder "/home/me" that command() passes in: "./game/"
    // becomes "/home/me/game", without the dot or the trailing slash.
    QTest::newRow("a relative folder, resolved")
        << "./game/" << p("/home/me/game/Tallowick.exe") << p("/home/me/game");
    QTest::newRow("no folder: the launcher's own")
        << "" << p("/home/me/Tallowick.exe") << p("/home/me");
}

void tst_LaunchCommand::command()
{
    QFETCH(QString, folder);
    QFETCH(QString, program);
    QFETCH(QString, workingDirectory);

    // "/other" matches no expected path in the table, so reading the folder from the settings
    // instead of from GameFolder would fail each row.
    const SettingsValues values =
        with(everything(), [](SettingsValues &v) { v.gameMainFolder = p("/other"); });
    // Game and editor share program, folder and start mode; only the arguments depend on the flag.
    // A failed QCOMPARE leaves the function, so the editor is not tried once the game has failed.
    for (const bool game : {true, false}) {
        const LaunchCommand command =
            launchCommand(values, GameFolder(folder, p("/home/me")), game);
        QCOMPARE(command.program, program);
        QCOMPARE(command.workingDirectory, workingDirectory);
        QCOMPARE(command.arguments, launchArguments(values, game));
        QCOMPARE(command.start, LaunchCommand::Start::Directly);
    }
}

// Runs without an application object, so building a command must not depend on one.
QTEST_APPLESS_MAIN(tst_LaunchCommand)
#include "tst_launchcommand.moc"
