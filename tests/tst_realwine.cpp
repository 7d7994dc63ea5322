// The Windows game started through the real wine on a system that cannot start it itself: the
// Windows stand-in game records the folder it runs in and the arguments its C runtime split, from a
// click on Game or Editor and from the copied line and the saved script run from the root folder.
// One wine prefix serves the whole program (making one takes seconds); it wants a display.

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

private:
    QTemporaryDir prefix;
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

// A launcher window in a fresh working directory whose game main folder holds the Windows
// stand-in as "Tallowick.exe" and the level file.
struct Launcher
{
    TestSupport::ScopedWorkingDirectory cwd;
    QString gameFolder;
    std::unique_ptr<FakeGameInstall> game;
    std::unique_ptr<MainWindow> window;

    Launcher(const QString &folderName, const QString &level)
        : gameFolder(cwd.filePath(folderName))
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

    QVERIFY(prefix.isValid());
    winePrefix.emplace("WINEPREFIX", prefix.path());
    wineDebug.emplace("WINEDEBUG", QStringLiteral("-all"));
    // No prompts to install the .NET and HTML engines into the new prefix.
    wineDllOverrides.emplace("WINEDLLOVERRIDES", QStringLiteral("mscoree,mshtml="));
    QProcess boot;
    boot.setProcessChannelMode(QProcess::MergedChannels);
    boot.start(wineboot, {QStringLiteral("-i")});
    QVERIFY2(boot.waitForFinished(300000), "wineboot did not finish");
    QVERIFY2(boot.exitCode() == 0, boot.readAll().constData());
    prefixMade = true;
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

QTEST_MAIN(tst_RealWine)
#include "tst_realwine.moc"
