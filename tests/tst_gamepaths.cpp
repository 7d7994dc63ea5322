/*
 * Checks two free functions that work on paths as plain text: one shortens a path that lies below
 * a game folder, the other builds the path of the game program from a folder. No launcher folder
 * is involved, and the rows use the same literals on every system, drive letters included. Each
 * slot passes the values of its row straight to the function under test.
 */
#include "gamepaths.h"

#include <QTest>

class tst_GamePaths : public QObject
{
    Q_OBJECT

private slots:
    void pathForGameFolder_data();
    void pathForGameFolder();
    void gameProgramPath_data();
    void gameProgramPath();
};

// Rows hold the path first, then the folder, then the result. All three are strings, so only the
// comparison would reveal a wrong order.
void tst_GamePaths::pathForGameFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a file inside the folder becomes relative") << "C:/Games/T/levels/a.lvl"
                                                               << "C:/Games/T"
                                                               << "levels/a.lvl";
    QTest::newRow("a file directly in the folder keeps its name") << "/games/t/a.lvl"
                                                                  << "/games/t"
                                                                  << "a.lvl";
    // A sibling shares the text "C:/Games/T" but not the slash after it; cutting by length alone
    // would return "2/a.lvl".
    QTest::newRow("a sibling folder with the same prefix stays whole") << "C:/Games/T2/a.lvl"
                                                                       << "C:/Games/T"
                                                                       << "C:/Games/T2/a.lvl";
    QTest::newRow("another drive stays whole") << "D:/a.lvl"
                                               << "C:/Games/T"
                                               << "D:/a.lvl";
    QTest::newRow("another letter case stays whole") << "c:/games/t/a.lvl"
                                                     << "C:/Games/T"
                                                     << "c:/games/t/a.lvl";
    // Only paths below the folder are shortened, so the result never becomes empty here.
    QTest::newRow("the folder itself stays whole") << "/games/t"
                                                   << "/games/t"
                                                   << "/games/t";
    QTest::newRow("an empty folder keeps every path whole") << "/games/t/a.lvl"
                                                            << ""
                                                            << "/games/t/a.lvl";
    // Both sides are relative and match as they are written: "game" and the slash are cut from
    // "game/levels/a.txt".
    QTest::newRow("a path below a relative folder becomes relative") << "game/levels/a.txt"
                                                                     << "game"
                                                                     << "levels/a.txt";
    QTest::newRow("blanks and non-ASCII are kept") << "/jeux/Été 2/mes niveaux/é.tlw"
                                                   << "/jeux/Été 2"
                                                   << "mes niveaux/é.tlw";
}

void tst_GamePaths::pathForGameFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    // The leading :: is needed because the slot of the same name hides the free function inside
    // the class.
    QCOMPARE(::pathForGameFolder(path, folder), expected);
}

// The working directory shows up in a result only where the folder is empty; the other rows pass
// it to prove that it is ignored.
void tst_GamePaths::gameProgramPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("workingDirectory");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the game main folder holds the game") << "/games/t"
                                                         << "/home/me"
                                                         << "/games/t/Tallowick.exe";
    // The folder and "/Tallowick.exe" are simply joined, so a folder that ends in a slash yields
    // two. A caller that needs a clean path has to clean the folder first.
    QTest::newRow("nothing is normalised") << "/games/t/"
                                           << "/home/me"
                                           << "/games/t//Tallowick.exe";
    QTest::newRow("an empty folder stands for the working directory") << ""
                                                                      << "/home/me"
                                                                      << "/home/me/Tallowick.exe";
}

void tst_GamePaths::gameProgramPath()
{
    QFETCH(QString, folder);
    QFETCH(QString, workingDirectory);
    QFETCH(QString, expected);
    // Qualified for the same reason as above: the slot takes no arguments and would be found
    // first.
    QCOMPARE(::gameProgramPath(folder, workingDirectory), expected);
}

QTEST_APPLESS_MAIN(tst_GamePaths)
#include "tst_gamepaths.moc"
