#include "gamefolder.h"

#include <QTest>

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

const QString launcherFolder = QStringLiteral("/home/me");

} // namespace

void tst_GameFolder::path_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("an absolute folder stays as it is") << "/games/t"
                                                       << "/games/t";
    QTest::newRow("a relative folder lies below the launcher's") << "game"
                                                                 << "/home/me/game";
    QTest::newRow("a leading ./ changes nothing") << "./game"
                                                  << "/home/me/game";
    QTest::newRow("a trailing / is dropped") << "game/"
                                             << "/home/me/game";
    QTest::newRow("a trailing / of an absolute folder too") << "/games/t/"
                                                            << "/games/t";
    QTest::newRow("a dot is the launcher's folder") << "."
                                                    << "/home/me";
    QTest::newRow("an empty folder is the launcher's folder") << ""
                                                              << "/home/me";
    QTest::newRow("dot-dot parts and doubled slashes are cleaned") << "../me//game/./x/.."
                                                                   << "/home/me/game";
    QTest::newRow("the root stays the root") << "/"
                                             << "/";
    QTest::newRow("blanks and non-ASCII are kept") << "jeux/Été 2/"
                                                   << "/home/me/jeux/Été 2";
}

void tst_GameFolder::path()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    const GameFolder gameFolder(folder, launcherFolder);
    QCOMPARE(gameFolder.path(), expected);
    // What is shown and saved stays as it was given.
    QCOMPARE(gameFolder.text(), folder);
    QCOMPARE(GameFolder(QStringLiteral("/elsewhere"), launcherFolder).withText(folder).path(),
             expected);
}

void tst_GameFolder::programPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the game main folder holds the game") << "/games/t"
                                                         << "/games/t/Tallowick.exe";
    QTest::newRow("a trailing / gives no doubled one") << "/games/t/"
                                                       << "/games/t/Tallowick.exe";
    QTest::newRow("a relative folder gives an absolute program") << "./game"
                                                                 << "/home/me/game/Tallowick.exe";
    QTest::newRow("a dot gives the launcher's folder, absolute") << "."
                                                                 << "/home/me/Tallowick.exe";
    QTest::newRow("an empty folder stands for the working directory") << ""
                                                                      << "/home/me/Tallowick.exe";
    QTest::newRow("the root gives no doubled /") << "/"
                                                 << "/Tallowick.exe";
}

void tst_GameFolder::programPath()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(GameFolder(folder, launcherFolder).programPath(), expected);
}

void tst_GameFolder::relativeForm_data()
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
    QTest::newRow("a sibling folder with the same prefix stays whole") << "C:/Games/T2/a.lvl"
                                                                       << "C:/Games/T"
                                                                       << "C:/Games/T2/a.lvl";
    QTest::newRow("another drive stays whole") << "D:/a.lvl"
                                               << "C:/Games/T"
                                               << "D:/a.lvl";
    QTest::newRow("another letter case stays whole") << "c:/games/t/a.lvl"
                                                     << "C:/Games/T"
                                                     << "c:/games/t/a.lvl";
    QTest::newRow("the folder itself stays whole") << "/games/t"
                                                   << "/games/t"
                                                   << "/games/t";
    QTest::newRow("the folder itself stays whole under a trailing /") << "/games/t"
                                                                      << "/games/t/"
                                                                      << "/games/t";
    QTest::newRow("an empty folder keeps every path whole") << "/home/me/a.lvl"
                                                            << ""
                                                            << "/home/me/a.lvl";
    QTest::newRow("a folder with a trailing / still cuts its paths") << "/games/t/mods/big"
                                                                     << "/games/t/"
                                                                     << "mods/big";
    QTest::newRow("a relative folder cuts the absolute paths below it")
        << "/home/me/game/levels/a.txt"
        << "game"
        << "levels/a.txt";
    QTest::newRow("a ./ folder cuts them too") << "/home/me/game/mods/m"
                                               << "./game/"
                                               << "mods/m";
    QTest::newRow("a dot folder cuts the paths below the launcher's folder")
        << "/home/me/data/2.txt"
        << "."
        << "data/2.txt";
    QTest::newRow("a relative path below a relative folder becomes relative") << "game/levels/a.txt"
                                                                              << "game"
                                                                              << "levels/a.txt";
    QTest::newRow("a path outside a relative folder stays as given") << "/home/me/gamer/a.txt"
                                                                     << "game"
                                                                     << "/home/me/gamer/a.txt";
    QTest::newRow("the root as folder cuts every absolute path") << "/srv/a.txt"
                                                                 << "/"
                                                                 << "srv/a.txt";
    QTest::newRow("blanks and non-ASCII are kept") << "/jeux/Été 2/mes niveaux/é.tlw"
                                                   << "/jeux/Été 2"
                                                   << "mes niveaux/é.tlw";
}

void tst_GameFolder::relativeForm()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(GameFolder(folder, launcherFolder).relativeForm(path), expected);
}

void tst_GameFolder::isFolderItself_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("expected");

    QTest::newRow("the folder as stored") << "/games/t"
                                          << "/games/t" << true;
    QTest::newRow("the folder stored with a trailing /") << "/games/t"
                                                         << "/games/t/" << true;
    QTest::newRow("a relative folder, chosen absolute") << "/home/me/game"
                                                        << "./game" << true;
    QTest::newRow("a dot folder is the launcher's folder") << "/home/me"
                                                           << "." << true;
    QTest::newRow("a folder inside it is not") << "/games/t/mods"
                                               << "/games/t" << false;
    QTest::newRow("another letter case is not") << "/games/T"
                                                << "/games/t" << false;
    QTest::newRow("nothing is, while the folder is empty") << "/home/me"
                                                           << "" << false;
}

void tst_GameFolder::isFolderItself()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(bool, expected);
    QCOMPARE(GameFolder(folder, launcherFolder).isFolderItself(path), expected);
}

void tst_GameFolder::absolutePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a relative path lies in the game folder") << "data/1.txt"
                                                             << "game/"
                                                             << "/home/me/game/data/1.txt";
    QTest::newRow("an absolute path stays as it is") << "/srv/1.txt"
                                                     << "game"
                                                     << "/srv/1.txt";
    QTest::newRow("without a folder, in the launcher's") << "data/1.txt"
                                                         << ""
                                                         << "/home/me/data/1.txt";
}

void tst_GameFolder::absolutePath()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(GameFolder(folder, launcherFolder).absolutePath(path), expected);
}

QTEST_APPLESS_MAIN(tst_GameFolder)
#include "tst_gamefolder.moc"
