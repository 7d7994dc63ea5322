// The Windows game started through the real wine on a system that cannot start it itself: the
// Windows stand-in game records the folder it runs in and the arguments its C runtime split, from a
// click on Game or Editor and from the copied line and the saved script run from the root folder.
// One wine prefix serves the whole program (making one takes seconds); it wants a display. The
// tests of a game outside any prefix run with WINEPREFIX naming it, as a user may set it; a game
// installed under its drive_c runs there without. HOME is a folder of the test's own, so that
// wine's default prefix would show if it were made.

#include "mainwindow.h"

#include "fakegameinstall.h"
#include "testsupport.h"
#include "windowsprogram.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <memory>
#include <optional>

class tst_RealWine : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void clickStartsTheWindowsGame_data();
    void clickStartsTheWindowsGame();
    void copiedLineAndScriptFromTheRootStartTheSame();
    void aGameInThePrefixStartsThere_data();
    void aGameInThePrefixStartsThere();
    void theUsersPrefixStands();

private:
    QTemporaryDir home;
    QTemporaryDir prefixRoot;
    QString prefix;
    std::optional<TestSupport::ScopedEnvironment> homeVariable;
    std::optional<TestSupport::ScopedEnvironment> winePrefix;
    std::optional<TestSupport::ScopedEnvironment> wineDebug;
    std::optional<TestSupport::ScopedEnvironment> wineDllOverrides;
    bool prefixMade = false;
};

namespace {

// wine takes a while to start a program in a prefix, more on a loaded machine.
constexpr int startTimeoutMs = 120000;

QStringList arguments(const QJsonObject &start)
{
    return QVariant(start.value(QStringLiteral("arguments")).toArray().toVariantList())
        .toStringList();
}

// What the game gets from an untouched window with the level file `level`.
QStringList plainArguments(bool game, const QString &level)
{
    QStringList expected{"-LE",
                         "-vsync=0",
                         "-adjustWindowSize=0",
                         "-d=0",
                         QLatin1String(game ? "-game=1" : "-game=0"),
                         "-level=" + level};
    if (!game)
        expected << QStringLiteral("-noWarningAtSave=0");
    return expected;
}

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// Where the game is installed in a prefix, as the game sees it there.
const QString installedFolder = QStringLiteral("drive_c/Games/Tallowick");
const QString installedWindowsFolder = QStringLiteral("C:\\Games\\Tallowick");

// A launcher window in a fresh working directory whose game main folder `folder` (below the
// working directory, or absolute) holds the Windows stand-in as "Tallowick.exe" and the level file.
struct Launcher
{
    TestSupport::ScopedWorkingDirectory cwd;
    QString gameFolder;
    std::unique_ptr<FakeGameInstall> game;
    std::unique_ptr<MainWindow> window;

    Launcher(const QString &folder, const QString &level)
        : gameFolder(QDir(cwd.path()).filePath(folder))
    {
        TestSupport::writeFile(QDir(gameFolder).filePath(level));
        game = std::make_unique<FakeGameInstall>(gameFolder);
        const QString program = game->programPath();
        if (!game->isValid() || !QFile::remove(program)
            || !QFile::copy(FakeGameInstall::windowsStandInPath(), program))
            return;
        cwd.writeSettings({{"gameMainFolder", gameFolder}, {"levelFile", level}});
        window = std::make_unique<MainWindow>();
        window->show();
    }

    bool isValid() const { return window && QTest::qWaitForWindowExposed(window.get()); }

    QPushButton *button(bool gameButton) const
    {
        return window->findChild<QPushButton *>(
            QLatin1String(gameButton ? "gameButton" : "editorButton"));
    }

    // Clicks a launch button; the text of the error box when one opened (it is closed).
    QString click(bool gameButton) const
    {
        QString error;
        const TestSupport::NextModal<QMessageBox> errorBox([&error](QMessageBox *box) {
            error = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(button(gameButton), Qt::LeftButton);
        return error;
    }

    QString copiedLine(bool gameButton) const
    {
        QGuiApplication::clipboard()->clear();
        TestSupport::chooseFromContextMenu(button(gameButton), QStringLiteral("Copy command line"));
        return QGuiApplication::clipboard()->text();
    }

    // The script saved beside the settings; empty when it was not saved.
    QString savedScript(bool gameButton) const
    {
        const QString script = cwd.filePath(QStringLiteral("start game.sh"));
        QFile::remove(script);
        const auto answered = TestSupport::answerNextFileDialog(script);
        TestSupport::chooseFromContextMenu(button(gameButton), QStringLiteral("Save as script…"));
        return answered.handled() && QFileInfo::exists(script) ? script : QString();
    }

    // Runs `program` from the root folder, in the test's environment.
    static bool runFromRoot(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setWorkingDirectory(QStringLiteral("/"));
        process.start(program, arguments);
        if (!process.waitForFinished(startTimeoutMs) || process.exitCode() != 0) {
            qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().data());
            return false;
        }
        return true;
    }
};

} // namespace

void tst_RealWine::initTestCase()
{
#ifdef Q_OS_WIN
    QSKIP("Windows starts Windows programs itself");
#endif
    if (findWine().isEmpty())
        QSKIP("wine is not installed (Debian: apt install wine wine64)");
    if (FakeGameInstall::windowsStandInPath().isEmpty())
        QSKIP("the Windows stand-in game was not built: no MinGW-w64 C compiler "
              "(Debian: apt install gcc-mingw-w64-x86-64-posix)");
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("wine wants a display for its prefix: run under an X server");
    if (hasBinfmtHandler(FakeGameInstall::windowsStandInPath(), QLatin1String(binfmtMiscFolder)))
        QSKIP("this system starts Windows programs itself (a binfmt_misc handler takes them)");
    const QString wineboot = QStandardPaths::findExecutable(QStringLiteral("wineboot"));
    QVERIFY2(!wineboot.isEmpty(), "wine is installed without wineboot");

    QVERIFY(home.isValid());
    QVERIFY(prefixRoot.isValid());
    homeVariable.emplace("HOME", home.path());
    // A name that the copied line and the script must quote.
    prefix = QDir(prefixRoot.path()).filePath(QStringLiteral("wine's prefix «é» $HOME"));
    winePrefix.emplace("WINEPREFIX", prefix);
    wineDebug.emplace("WINEDEBUG", QStringLiteral("-all"));
    // No prompts to install the .NET and HTML engines into the new prefix, and no menu entries
    // for the desktop.
    wineDllOverrides.emplace("WINEDLLOVERRIDES",
                             QStringLiteral("mscoree,mshtml=;winemenubuilder.exe=d"));
    QProcess boot;
    boot.setProcessChannelMode(QProcess::MergedChannels);
    boot.start(wineboot, {QStringLiteral("-i")});
    QVERIFY2(boot.waitForFinished(300000), "wineboot did not finish");
    QVERIFY2(boot.exitCode() == 0, boot.readAll().constData());
    prefixMade = true;
    // The registry reaches its files (system.reg, which marks the folder as a prefix) when the
    // prefix's server ends; the next start brings it back.
    QCOMPARE(QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("wineserver")),
                               {QStringLiteral("-k")}),
             0);
    QVERIFY(QFileInfo(QDir(prefix).filePath(QStringLiteral("system.reg"))).isFile());
}

void tst_RealWine::cleanupTestCase()
{
    // Ends the prefix's processes (its server, its desktop) with the test.
    if (prefixMade) {
        QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("wineserver")),
                          {QStringLiteral("-k")});
    }
}

void tst_RealWine::clickStartsTheWindowsGame_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("gameButton");

    QTest::newRow("the game") << "game"
                              << "data/1.txt" << true;
    QTest::newRow("the editor") << "game"
                                << "data/1.txt" << false;
    // Characters that mean something to a shell, to cmd or to the C runtime's splitting (no
    // Windows path can hold " * ? < > | in a folder name).
    const QString folder = QStringLiteral("my 'game' & co; $HOME `id` %PATH% !x! ^ (x86) été");
    const QString level = QStringLiteral("it's \"my\" level\\ \t*?.txt");
    QTest::newRow("awkward names, the game") << folder << level << true;
    QTest::newRow("awkward names, the editor") << folder << level << false;
}

void tst_RealWine::clickStartsTheWindowsGame()
{
    QFETCH(QString, folderName);
    QFETCH(QString, level);
    QFETCH(bool, gameButton);

    const Launcher launcher(folderName, level);
    QVERIFY(launcher.isValid());
    QCOMPARE(launcher.click(gameButton), QString());
    const QList<QJsonObject> starts = launcher.game->waitForStarts(1, startTimeoutMs);
    QCOMPARE(starts.size(), 1);
    QCOMPARE(arguments(starts.first()), plainArguments(gameButton, level));
    QCOMPARE(starts.first().value("workingDirectory").toString(), canonical(launcher.gameFolder));
    QCOMPARE(starts.first().value("program").toString(), canonical(launcher.game->programPath()));
}

void tst_RealWine::copiedLineAndScriptFromTheRootStartTheSame()
{
    const QString folder = QStringLiteral("my 'game' & co; $HOME `id` %PATH% (x86) été");
    const QString level = QStringLiteral("it's \"my\" level $(id).txt");
    const Launcher launcher(folder, level);
    QVERIFY(launcher.isValid());
    QCOMPARE(launcher.click(true), QString());
    const QList<QJsonObject> clicked = launcher.game->waitForStarts(1, startTimeoutMs);
    QCOMPARE(clicked.size(), 1);

    QGuiApplication::clipboard()->clear();
    TestSupport::chooseFromContextMenu(launcher.button(true), QStringLiteral("Copy command line"));
    const QString line = QGuiApplication::clipboard()->text();
    QVERIFY(!line.isEmpty());
    QVERIFY(Launcher::runFromRoot(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line}));

    const QString script = launcher.cwd.filePath(QStringLiteral("start game.sh"));
    const auto answered = TestSupport::answerNextFileDialog(script);
    TestSupport::chooseFromContextMenu(launcher.button(true), QStringLiteral("Save as script…"));
    QVERIFY(answered.handled());
    QVERIFY(Launcher::runFromRoot(script, {}));

    const QList<QJsonObject> starts = launcher.game->waitForStarts(3, startTimeoutMs);
    QCOMPARE(starts.size(), 3);
    for (const QJsonObject &start : starts) {
        QCOMPARE(arguments(start), arguments(clicked.first()));
        QCOMPARE(start.value("workingDirectory"), clicked.first().value("workingDirectory"));
        QCOMPARE(start.value("commandLine"), clicked.first().value("commandLine"));
    }
    QCOMPARE(arguments(clicked.first()), plainArguments(true, level));
}

void tst_RealWine::aGameInThePrefixStartsThere_data()
{
    QTest::addColumn<bool>("gameButton");

    QTest::newRow("the game") << true;
    QTest::newRow("the editor") << false;
}

// With the game installed under the prefix's drive_c and no WINEPREFIX set, a click starts it in
// that prefix, where its folder reads as installed; run from the root folder, the copied line and
// the saved script do the same. Wine's default prefix is never made.
void tst_RealWine::aGameInThePrefixStartsThere()
{
    QFETCH(bool, gameButton);

    const TestSupport::ScopedEnvironment notSet("WINEPREFIX", QString());
    const QString level = QStringLiteral("data/1.txt");
    const Launcher launcher(QDir(prefix).filePath(installedFolder), level);
    QVERIFY(launcher.isValid());
    QCOMPARE(launcher.click(gameButton), QString());
    const QList<QJsonObject> clicked = launcher.game->waitForStarts(1, startTimeoutMs);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.first().value("rawWorkingDirectory").toString(), installedWindowsFolder);
    QCOMPARE(clicked.first().value("rawProgram").toString(),
             installedWindowsFolder + QStringLiteral("\\Tallowick.exe"));
    QCOMPARE(arguments(clicked.first()), plainArguments(gameButton, level));

    const QString line = launcher.copiedLine(gameButton);
    QVERIFY2(line.contains(QLatin1String("WINEPREFIX=")), qPrintable(line));
    QVERIFY(Launcher::runFromRoot(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line}));
    const QString script = launcher.savedScript(gameButton);
    QVERIFY(!script.isEmpty());
    QVERIFY(Launcher::runFromRoot(script, {}));
    const QList<QJsonObject> starts = launcher.game->waitForStarts(3, startTimeoutMs);
    QCOMPARE(starts.size(), 3);
    for (const QJsonObject &start : starts) {
        QCOMPARE(start.value("rawWorkingDirectory"), clicked.first().value("rawWorkingDirectory"));
        QCOMPARE(start.value("commandLine"), clicked.first().value("commandLine"));
    }
    QVERIFY(!QFileInfo::exists(QDir(home.path()).filePath(QStringLiteral(".wine"))));
}

// A game installed in a prefix starts in the one the user's WINEPREFIX names: there the game's
// prefix is just a folder of drive Z:, and wine neither sets that prefix up nor makes the default.
void tst_RealWine::theUsersPrefixStands()
{
    QCOMPARE(qEnvironmentVariable("WINEPREFIX"), prefix);
    const Launcher launcher(QStringLiteral("its prefix/") + installedFolder,
                            QStringLiteral("data/1.txt"));
    QVERIFY(launcher.isValid());
    const QString itsPrefix = launcher.cwd.filePath(QStringLiteral("its prefix"));
    TestSupport::writeFile(QDir(itsPrefix).filePath(QStringLiteral("system.reg")));

    QCOMPARE(launcher.click(true), QString());
    const QList<QJsonObject> clicked = launcher.game->waitForStarts(1, startTimeoutMs);
    QCOMPARE(clicked.size(), 1);
    const QString folder = canonical(launcher.gameFolder);
    QCOMPARE(clicked.first().value("rawWorkingDirectory").toString(),
             QStringLiteral("Z:") + QString(folder).replace(QLatin1Char('/'), QLatin1Char('\\')));
    QVERIFY(!QFileInfo::exists(QDir(itsPrefix).filePath(QStringLiteral("dosdevices"))));
    QVERIFY(!QFileInfo::exists(QDir(home.path()).filePath(QStringLiteral(".wine"))));
}

QTEST_MAIN(tst_RealWine)
#include "tst_realwine.moc"
