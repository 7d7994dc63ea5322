/*
 * Checks how GameFolder turns the text of a folder setting into paths, always against one fixed
 * launcher folder, so the results don't hang on where the test runs. Each data function fills a
 * table of rows, and the slot of the same name builds a new GameFolder per row and compares a
 * single result, or three in the case of path(). The tables for path() and programPath() fix how
 * the text is resolved and cleaned; those for relativeForm(), isFolderItself() and absolutePath()
 * fix how other paths are related to the resolved folder.
 */
#include "gamefolder.h"

#include "systempaths.h"

#include <QTest>

// Qt Test calls the private slots in the order they are declared and runs a slot once per row of
// its "_data" partner. The pairing is by name alone, so renaming one of the two without the other
// leaves the test without its rows.
class tst_GameFolder : public QObject
{
    Q_OBJECT

private slots:
    void path_data();
    void path();
    void programPath_data();
    void programPath();
    void relativeForm_data();
    void relativeForm();
    void isFolderItself_data();
    void isFolderItself();
    void absolutePath_data();
    void absolutePath();
};

namespace {

// Rooted paths go through this function on both sides of a row, input and expectation alike, so
// that a row holds on systems with and without drive letters. Relative inputs and rows that spell
// out their own drive are given as plain literals.
constexpr auto p = &TestSupport::systemPath;

// Handed to every GameFolder here as the base for relative folders. The Windows rows count on it
// being on drive C: "jeux\T" has to give "C:/home/me/jeux/T".
const QString launcherFolder = p("/home/me");

} // namespace

void tst_GameFolder::path_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("an absolute folder stays as it is") << p("/games/t") << p("/games/t");
    QTest::newRow("a relative folder lies below the launcher's") << "game" << p("/home/me/game");
    QTest::newRow("a leading ./ changes nothing") << "./game" << p("/home/me/game");
    QTest::newRow("a trailing / is dropped") << "game/" << p("/home/me/game");
    QTest::newRow("a trailing / of an absolute folder too") << p("/games/t/") << p("/games/t");
    QTest::newRow("a dot is the launcher's folder") << "." << p("/home/me");
    QTest::newRow("an empty folder is the launcher's folder") << "" << p("/home/me");
    // Resolved step by step: "/home/me/../me//game/./x/.." goes up to "/home" and back to
    // "/home/me", enters "game", and "x/.." cancels itself out, which leaves "/home/me/game".
    QTest::newRow("dot-dot parts and doubled slashes are cleaned")
        << "../me//game/./x/.." << p("/home/me/game");
    // The exception to dropping a trailing slash: without it nothing would be left of the path.
    QTest::newRow("the root stays the root") << p("/") << p("/");
    QTest::newRow("blanks and non-ASCII are kept") << "jeux/Été 2/" << p("/home/me/jeux/Été 2");
#ifdef Q_OS_WIN
    QTest::newRow("backslashes become slashes") << "C:\\Games\\T\\"
                                                << "C:/Games/T";
    QTest::newRow("a relative folder with backslashes") << "jeux\\T"
                                                        << "C:/home/me/jeux/T";
    // Such a path has a root but no drive, so it is neither complete nor relative to "/home/me":
    // only the drive is taken from the launcher's folder.
    QTest::newRow("a folder from the root lies on the launcher's drive") << "\\games\\t"
                                                                         << "C:/games/t";
    // The slash has to stay, since "D:" alone means the current directory of that drive on
    // Windows.
    QTest::newRow("another drive's root stays its root") << "D:\\"
                                                         << "D:/";
    // Doubled slashes are reduced elsewhere in a path, but the two at the start mark a server name
    // and must survive the cleaning.
    QTest::newRow("a network share keeps its leading slashes") << "\\\\server\\share\\game"
                                                               << "//server/share/game";
#endif
}

void tst_GameFolder::path()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    const GameFolder gameFolder(folder, launcherFolder);
    QCOMPARE(gameFolder.path(), expected);
    // What is shown and saved stays as it was given.
    QCOMPARE(gameFolder.text(), folder);
    // Starts from an unrelated folder to show that withText() replaces the old text and keeps the
    // launcher's folder as base: "game" must give "/home/me/game", not "/elsewhere/game".
    QCOMPARE(GameFolder(QStringLiteral("/elsewhere"), launcherFolder).withText(folder).path(),
             expected);
}

// The program is expected directly below the resolved folder, so the rows repeat the forms of
// path() whose ending could spoil the join.
void tst_GameFolder::programPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the game main folder holds the game")
        << p("/games/t") << p("/games/t/Tallowick.exe");
    QTest::newRow("a trailing / gives no doubled one")
        << p("/games/t/") << p("/games/t/Tallowick.exe");
    QTest::newRow("a relative folder gives an absolute program")
        << "./game" << p("/home/me/game/Tallowick.exe");
    QTest::newRow("a dot gives the launcher's folder, absolute")
        << "." << p("/home/me/Tallowick.exe");
    QTest::newRow("an empty folder stands for the working directory")
        << "" << p("/home/me/Tallowick.exe");
    // A root keeps its slash in path(), so joining with one more would give "//Tallowick.exe".
    QTest::newRow("the root gives no doubled /") << p("/") << p("/Tallowick.exe");
#ifdef Q_OS_WIN
    QTest::newRow("a drive's root gives no doubled /") << "D:\\"
                                                       << "D:/Tallowick.exe";
    QTest::newRow("a folder with backslashes") << "C:\\Games\\T\\"
                                               << "C:/Games/T/Tallowick.exe";
    QTest::newRow("a network share") << "\\\\server\\share\\game"
                                     << "//server/share/game/Tallowick.exe";
#endif
}

void tst_GameFolder::programPath()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(GameFolder(folder, launcherFolder).programPath(), expected);
}

// The columns are filled by position and all hold strings, so swapped values still compile. Here
// the path comes before the folder, as in the two tables after this one.
void tst_GameFolder::relativeForm_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a file inside the folder becomes relative") << "C:/Games/T/levels/a.lvl"
                                                               << "C:/Games/T"
                                                               << "levels/a.lvl";
    QTest::newRow("a file directly in the folder keeps its name")
        << p("/games/t/a.lvl") << p("/games/t") << "a.lvl";
    // The match must end at a folder boundary. "C:/Games/T" is also a textual prefix of
    // "C:/Games/T2/a.lvl", and a bare prefix test would cut that to "2/a.lvl".
    QTest::newRow("a sibling folder with the same prefix stays whole") << "C:/Games/T2/a.lvl"
                                                                       << "C:/Games/T"
                                                                       << "C:/Games/T2/a.lvl";
    QTest::newRow("another drive stays whole") << "D:/a.lvl"
                                               << "C:/Games/T"
                                               << "D:/a.lvl";
    // Letter case counts on every system, Windows included.
    QTest::newRow("another letter case stays whole") << "c:/games/t/a.lvl"
                                                     << "C:/Games/T"
                                                     << "c:/games/t/a.lvl";
    // Cutting would leave nothing of the path, so the folder's own path is returned in full.
    QTest::newRow("the folder itself stays whole")
        << p("/games/t") << p("/games/t") << p("/games/t");
    QTest::newRow("the folder itself stays whole under a trailing /")
        << p("/games/t") << p("/games/t/") << p("/games/t");
    // Differs from path(), where an empty folder resolves to "/home/me": here it cuts nothing,
    // although the file lies right below the launcher's folder. The "." row shows how that folder
    // is asked for explicitly.
    QTest::newRow("an empty folder keeps every path whole")
        << p("/home/me/a.lvl") << "" << p("/home/me/a.lvl");
    QTest::newRow("a folder with a trailing / still cuts its paths")
        << p("/games/t/mods/big") << p("/games/t/") << "mods/big";
    // Folder and path only meet after "game" is resolved to "/home/me/game"; the remainder is then
    // "levels/a.txt".
    QTest::newRow("a relative folder cuts the absolute paths below it")
        << p("/home/me/game/levels/a.txt") << "game"
        << "levels/a.txt";
    QTest::newRow("a ./ folder cuts them too") << p("/home/me/game/mods/m") << "./game/"
                                               << "mods/m";
    QTest::newRow("a dot folder cuts the paths below the launcher's folder")
        << p("/home/me/data/2.txt") << "."
        << "data/2.txt";
    // Here neither side is absolute, and the result is the same as for the absolute path of that
    // file.
    QTest::newRow("a relative path below a relative folder becomes relative") << "game/levels/a.txt"
                                                                              << "game"
                                                                              << "levels/a.txt";
    // The folder boundary again, this time after resolving: "/home/me/game" must not match the
    // start of "/home/me/gamer".
    QTest::newRow("a path outside a relative folder stays as given")
        << p("/home/me/gamer/a.txt") << "game" << p("/home/me/gamer/a.txt");
    // The root already ends in a slash, so a prefix made by adding another would match no path.
    QTest::newRow("the root as folder cuts every absolute path")
        << p("/srv/a.txt") << p("/") << "srv/a.txt";
    QTest::newRow("blanks and non-ASCII are kept")
        << p("/jeux/Été 2/mes niveaux/é.tlw") << p("/jeux/Été 2") << "mes niveaux/é.tlw";
#ifdef Q_OS_WIN
    QTest::newRow("backslashes in the path and the folder") << "C:\\Games\\T\\levels\\a.lvl"
                                                            << "C:\\Games\\T\\"
                                                            << "levels/a.lvl";
    QTest::newRow("another drive's root cuts its paths") << "D:/levels/a.lvl"
                                                         << "D:/"
                                                         << "levels/a.lvl";
#endif
}

void tst_GameFolder::relativeForm()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(GameFolder(folder, launcherFolder).relativeForm(path), expected);
}

// Tells the folder apart from what lies in it, by comparing resolved paths rather than the stored
// text: "./game" equals "/home/me/game".
void tst_GameFolder::isFolderItself_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("expected");

    QTest::newRow("the folder as stored") << p("/games/t") << p("/games/t") << true;
    QTest::newRow("the folder stored with a trailing /") << p("/games/t") << p("/games/t/") << true;
    QTest::newRow("a relative folder, chosen absolute") << p("/home/me/game") << "./game" << true;
    QTest::newRow("a dot folder is the launcher's folder") << p("/home/me") << "." << true;
    QTest::newRow("a folder inside it is not") << p("/games/t/mods") << p("/games/t") << false;
    QTest::newRow("another letter case is not") << p("/games/T") << p("/games/t") << false;
    // An empty folder is no choice of the launcher's folder, whereas "." two rows of that kind
    // earlier is one. This agrees with relativeForm(), which cuts nothing for an empty folder.
    QTest::newRow("nothing is, while the folder is empty") << p("/home/me") << "" << false;
#ifdef Q_OS_WIN
    QTest::newRow("the folder with backslashes") << "C:\\Games\\T"
                                                 << "C:/Games/T/" << true;
    QTest::newRow("another drive is not") << "D:/Games/T"
                                          << "C:/Games/T" << false;
#endif
}

void tst_GameFolder::isFolderItself()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(bool, expected);
    QCOMPARE(GameFolder(folder, launcherFolder).isFolderItself(path), expected);
}

// The way back from relativeForm(): a relative path is put below the resolved folder, so "game/"
// and "data/1.txt" give "/home/me/game/data/1.txt", and an absolute one ignores the folder.
void tst_GameFolder::absolutePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a relative path lies in the game folder")
        << "data/1.txt"
        << "game/" << p("/home/me/game/data/1.txt");
    QTest::newRow("an absolute path stays as it is")
        << p("/srv/1.txt") << "game" << p("/srv/1.txt");
    QTest::newRow("without a folder, in the launcher's") << "data/1.txt"
                                                         << "" << p("/home/me/data/1.txt");
}

void tst_GameFolder::absolutePath()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(GameFolder(folder, launcherFolder).absolutePath(path), expected);
}

// Runs without an application object, which these string comparisons don't need. The .moc file is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(tst_GameFolder)
#include "tst_gamefolder.moc"
