/*
 * Checks launchArguments() against complete expected argument lists, one table row per case.
 * arguments_data() fills the table, and Qt Test then runs arguments() once for each row. Rows
 * start from plain() or everything() and change single fields through with(), so a row states only
 * what differs from a known start. Lists are compared element by element, which makes order, count
 * and exact spelling all part of what is tested.
 */
#include "launcharguments.h"

#include <QTest>

// Makes the struct usable as a test data column; the macro has to stand at global scope, before
// addColumn and QFETCH name the type.
Q_DECLARE_METATYPE(LaunchOptions)

class tst_LaunchArguments : public QObject
{
    Q_OBJECT

private slots:
    void arguments_data();
    void arguments();
};

namespace {

// Sets only the program choice and the level file. The other fields keep the defaults of
// LaunchOptions, so both base lists below also pin those defaults.
LaunchOptions plain(bool game)
{
    LaunchOptions options;
    options.game = game;
    options.levelFile = QStringLiteral("data/1.txt");
    return options;
}

// Gives the numbers distinct values (60, 3, 4, 5, 23, 40), so two swapped fields would show up in
// the expected list.
LaunchOptions everything(bool game)
{
    LaunchOptions options = plain(game);
    options.vsync = true;
    options.adjustWindowSize = true;
    options.debugMode = true;
    options.fpsLimit = 60;
    options.lesFile = QStringLiteral("les/a.xml");
    options.mods = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    options.nbOfCats = 3;
    options.nbOfRandomWalls = 4;
    options.nbOfLives = 5;
    options.emptyLevel = LaunchOptions::LevelSize{23, 40};
    options.noWarningAtSave = true;
    return options;
}

// Takes the options by value: the change works on a copy, and the caller's object stays as it was.
template<typename Change> LaunchOptions with(LaunchOptions options, Change change)
{
    change(options);
    return options;
}

} // namespace

void tst_LaunchArguments::arguments_data()
{
    QTest::addColumn<LaunchOptions>("options");
    QTest::addColumn<QStringList>("expected");

    const QStringList gameBase{"-LE",  "-vsync=0", "-adjustWindowSize=0",
                               "-d=0", "-game=1",  "-level=data/1.txt"};
    // Differs from the game's list by "-game=0" and by the save warning option, which the editor
    // gets even when it is off.
    const QStringList editorBase{"-LE",     "-vsync=0",          "-adjustWindowSize=0", "-d=0",
                                 "-game=0", "-level=data/1.txt", "-noWarningAtSave=0"};

    QTest::newRow("the game with nothing checked gets six arguments") << plain(true) << gameBase;
    QTest::newRow("the editor with nothing checked gets seven") << plain(false) << editorBase;
    QTest::newRow("every option for the editor, in order")
        << everything(false)
        << QStringList{"-LE",          "-vsync=1",    "-adjustWindowSize=1", "-d=1",
                       "-limitfps=60", "-game=0",     "-level=data/1.txt",   "-les=les/a.xml",
                       "-mods=A;B",    "-nbOfCats=3", "-nbOfRW=4",           "-nbOfLives=5",
                       "-emptyLevel",  "-levelX=23",  "-levelY=40",          "-noWarningAtSave=1"};
    // Same input as the row above apart from the game flag: of the 16 arguments, the last four
    // drop out and 12 remain.
    QTest::newRow("editor-only options never reach the game")
        << everything(true)
        << QStringList{"-LE",          "-vsync=1",    "-adjustWindowSize=1", "-d=1",
                       "-limitfps=60", "-game=1",     "-level=data/1.txt",   "-les=les/a.xml",
                       "-mods=A;B",    "-nbOfCats=3", "-nbOfRW=4",           "-nbOfLives=5"};
    // A count set to 0 must not be mistaken for one never set, which passes nothing, as the first
    // row shows.
    QTest::newRow("checked counts of 0 are passed") << with(plain(true), [](LaunchOptions &o) {
        o.fpsLimit = 0;
        o.nbOfCats = 0;
        o.nbOfRandomWalls = 0;
        o.nbOfLives = 0;
    }) << QStringList{"-LE",         "-vsync=0",    "-adjustWindowSize=0", "-d=0",
                      "-limitfps=0", "-game=1",     "-level=data/1.txt",   "-nbOfCats=0",
                      "-nbOfRW=0",   "-nbOfLives=0"};
    QTest::newRow("an empty level without the editor adds nothing") << with(
        plain(true), [](LaunchOptions &o) {
            o.emptyLevel = LaunchOptions::LevelSize{5, 5};
        }) << gameBase;
    // A text that is set but empty gives "-les="; left alone, it gives no such argument.
    QTest::newRow("empty level and LES texts still pass their options") << with(
        plain(true), [](LaunchOptions &o) {
            o.levelFile.clear();
            o.lesFile = QString();
        }) << QStringList{"-LE",     "-vsync=0", "-adjustWindowSize=0", "-d=0", "-game=1",
                          "-level=", "-les="};
    // One empty entry joins to an empty string, the same as having no mods; two join to ";", which
    // is text and is passed.
    QTest::newRow("one empty mod entry adds no mods option")
        << with(plain(true), [](LaunchOptions &o) { o.mods = QStringList{QString()}; }) << gameBase;
    QTest::newRow("two empty mod entries join to the separator") << with(
        plain(true), [](LaunchOptions &o) {
            o.mods = QStringList{QString(), QString()};
        }) << QStringList(gameBase) + QStringList{"-mods=;"};
    QTest::newRow("texts are passed exactly as shown")
        << with(plain(true),
                [](LaunchOptions &o) {
                    o.levelFile = QStringLiteral(" my levels/\"a\" b.lvl ");
                    o.mods = QStringList{QStringLiteral("-odd mod"), QStringLiteral("$HOME/*")};
                })
        << QStringList{"-LE",
                       "-vsync=0",
                       "-adjustWindowSize=0",
                       "-d=0",
                       "-game=1",
                       "-level= my levels/\"a\" b.lvl ",
                       "-mods=-odd mod;$HOME/*"};
}

void tst_LaunchArguments::arguments()
{
    QFETCH(LaunchOptions, options);
    QFETCH(QStringList, expected);
    QCOMPARE(launchArguments(options), expected);
}

// Creates no application object, so launchArguments() has to work without one.
QTEST_APPLESS_MAIN(tst_LaunchArguments)
#include "tst_launcharguments.moc"
