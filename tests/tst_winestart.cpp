// A Windows game on a system that is not Windows: started through wine when the system cannot start
// it itself, by the launch buttons, the copied command line and the saved script alike. A stand-in
// wine (the stand-in game under that name) records what it was given.

#include "mainwindow.h"

#include "fakegameinstall.h"
#include "linebreaks.h"
#include "testsupport.h"
#include "windowsprogram.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <memory>
#include <optional>

class tst_WineStart : public QObject
{
    Q_OBJECT

public:
    // Qt Test calls this static hook before QTEST_MAIN creates the application object, so it suits
    // setup that must come earlier than any widget.
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void initTestCase();
    void clickStartsThroughWine_data();
    void clickStartsThroughWine();
    void withoutWineTheBoxSaysHowToGetIt_data();
    void withoutWineTheBoxSaysHowToGetIt();
    void copiedLineAndScriptStartAsAClick_data();
    void copiedLineAndScriptStartAsAClick();
    void aGameInAPrefixStartsThere_data();
    void aGameInAPrefixStartsThere();
    void aLineCopiedWithoutWineRunsOnceWineIsThere();
};

namespace {

// The length is given because the bytes contain zeros: built from the bare literal, the array
// would end at the first one and hold 3 bytes instead of 8.
const QByteArray windowsHeader = QByteArray("MZ\x90\0\x03\0\0\0", 8);

// What a start passes when the settings name only the folder and data/1.txt. The level has to stay
// last: the row with awkward names replaces the last entry.
const QStringList plainGame{"-LE",  "-vsync=0", "-adjustWindowSize=0",
                            "-d=0", "-game=1",  "-level=data/1.txt"};
const QStringList plainEditor{"-LE",     "-vsync=0",          "-adjustWindowSize=0", "-d=0",
                              "-game=0", "-level=data/1.txt", "-noWarningAtSave=0"};

// Each value stands for one pair of PATH and WINE, set in Launcher's constructor.
enum class Wine {
    OnPath,      // `wine` on PATH
    NamedByPath, // WINE names another one by its path
    NamedOnPath, // WINE names another one on PATH
    Missing,     // none on PATH, WINE unset
};

enum class Game {
    Windows,              // a Windows program
    WindowsNotExecutable, // the same without execute permission, as an archive may unpack it
    Linux,                // a program of this system
};

// A launcher window in a fresh working directory whose game main folder `folderName` holds the game
// and the level file, with a stand-in wine that records its starts: "wine bin/wine" and
// "other wine/my wine" below the working directory. WINEPREFIX is not set.
struct Launcher
{
    TestSupport::ScopedWorkingDirectory cwd;
    QString gameFolder;
    QString program;
    std::unique_ptr<FakeGameInstall> recorder; // the stand-in wine's records
    QString wineBin;
    QString otherWine;
    std::optional<TestSupport::ScopedEnvironment> path;
    std::optional<TestSupport::ScopedEnvironment> wineVariable;
    std::optional<TestSupport::ScopedEnvironment> userPrefix;
    // Declared last, so the window goes first, while its environment and working directory are
    // still in place.
    std::unique_ptr<MainWindow> window;

    explicit Launcher(Wine wine = Wine::OnPath, Game game = Game::Windows,
                      const QString &folderName = QStringLiteral("game"),
                      const QString &level = QStringLiteral("data/1.txt"),
                      const QVariantMap &settings = {})
        : gameFolder(cwd.filePath(folderName))
        , program(QDir(gameFolder).filePath(QStringLiteral("Tallowick.exe")))
        , wineBin(cwd.filePath(QStringLiteral("wine bin")))
        , otherWine(cwd.filePath(QStringLiteral("other wine/my wine")))
    {
        userPrefix.emplace("WINEPREFIX", QString());
        TestSupport::writeFile(QDir(gameFolder).filePath(level));
        QDir().mkpath(cwd.filePath(QStringLiteral("no wine")));
        QDir().mkpath(wineBin);
        recorder = std::make_unique<FakeGameInstall>(wineBin);
        const QString standIn = recorder->programPath();
        if (!recorder->isValid() || !QDir().mkpath(QFileInfo(otherWine).path())
            || !QFile::copy(standIn, QDir(wineBin).filePath(QStringLiteral("wine")))
            || !QFile::copy(standIn, otherWine))
            return;
        if (game == Game::Linux) {
            if (!QFile::copy(standIn, program))
                return;
        } else {
            TestSupport::writeFile(program, windowsHeader + QByteArray(200, '\0'));
            if (game == Game::Windows)
                QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        }

        const QString systemPath = qEnvironmentVariable("PATH");
        switch (wine) {
        case Wine::OnPath:
            path.emplace("PATH", wineBin + QLatin1Char(':') + systemPath);
            wineVariable.emplace("WINE", QString());
            break;
        case Wine::NamedByPath:
            path.emplace("PATH", wineBin + QLatin1Char(':') + systemPath);
            wineVariable.emplace("WINE", otherWine);
            break;
        case Wine::NamedOnPath:
            path.emplace("PATH", QFileInfo(otherWine).path() + QLatin1Char(':') + systemPath);
            wineVariable.emplace("WINE", QStringLiteral("my wine"));
            break;
        case Wine::Missing:
            // Not even the system's wine, where there is one.
            path.emplace("PATH", cwd.filePath(QStringLiteral("no wine")));
            wineVariable.emplace("WINE", QString());
            break;
        }

        QVariantMap values = settings;
        values.insert(QStringLiteral("gameMainFolder"), gameFolder);
        values.insert(QStringLiteral("levelFile"), level);
        cwd.writeSettings(values);
        window = std::make_unique<MainWindow>();
        window->show();
    }

    // With no window the check stops at once; otherwise it waits until the window is on screen,
    // ready for mouse events.
    bool isValid() const { return window && QTest::qWaitForWindowExposed(window.get()); }

    QPushButton *button(bool game) const
    {
        return window->findChild<QPushButton *>(
            QLatin1String(game ? "gameButton" : "editorButton"));
    }

    // Clicks a launch button; the text of the error box when one opened (it is closed).
    QString click(bool game) const
    {
        QString error;
        // Set up before the click, because the box opens as a result of it and has to be answered
        // while it is modal. If no box opens, `error` stays empty, which callers take as a
        // successful launch.
        const TestSupport::NextModal<QMessageBox> errorBox([&error](QMessageBox *box) {
            QTextDocument document;
            document.setHtml(withoutLineBreaks(box->text()));
            // The HTML's line breaks become '\n' here, which lets a test split the message into
            // lines.
            error = document.toPlainText();
            box->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(button(game), Qt::LeftButton);
        return error;
    }

    // Runs `command` (a program and its arguments) from the root folder, without WINEPREFIX, and
    // waits for its end.
    static bool runFromRoot(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setWorkingDirectory(QStringLiteral("/"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("WINEPREFIX"));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().data());
            return false;
        }
        return true;
    }

    QString copiedLine(bool game) const
    {
        QGuiApplication::clipboard()->clear();
        TestSupport::chooseFromContextMenu(button(game), QStringLiteral("Copy command line"));
        return QGuiApplication::clipboard()->text();
    }

    bool runCopiedLine(bool game) const
    {
        const QString line = copiedLine(game);
        return !line.isEmpty()
               && runFromRoot(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line});
    }

    bool runSavedScript(bool game) const
    {
        const QString script = cwd.filePath(QStringLiteral("start game.sh"));
        QFile::remove(script);
        // Has to be in place before the menu entry opens the dialog. handled() then tells whether
        // a dialog really came up.
        const auto answered = TestSupport::answerNextFileDialog(script);
        TestSupport::chooseFromContextMenu(button(game), QStringLiteral("Save as script…"));
        // Started as a program, not handed to sh, so the saved file needs execute permission.
        return answered.handled() && runFromRoot(script, {});
    }
};

// A record without "arguments" gives an empty list, not an error.
QStringList arguments(const QJsonObject &start)
{
    return QVariant(start.value(QStringLiteral("arguments")).toArray().toVariantList())
        .toStringList();
}

// Resolves symbolic links, so that a temporary folder reached through a link compares equal. A
// path that does not exist gives an empty string.
QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// The WINEPREFIX that the stand-in wine was given; null when it was not set.
QString winePrefix(const QJsonObject &start)
{
    const QJsonValue value =
        start.value(QStringLiteral("wineVariables")).toObject().value(QStringLiteral("WINEPREFIX"));
    return value.isUndefined() ? QString() : value.toString();
}

} // namespace

// A skip in this slot skips all the tests of the class.
void tst_WineStart::initTestCase()
{
#ifdef Q_OS_WIN
    QSKIP("Windows starts Windows programs itself");
#endif
    // Where the kernel hands Windows programs to a handler, nothing here goes through wine.
    QTemporaryDir dir;
    // The probe has both the .exe suffix and the header, since a binfmt_misc handler can match on
    // either.
    const QString probe = dir.filePath(QStringLiteral("probe.exe"));
    TestSupport::writeFile(probe, windowsHeader);
    if (hasBinfmtHandler(probe, QLatin1String(binfmtMiscFolder)))
        QSKIP("this system starts Windows programs itself (a binfmt_misc handler takes them)");
}

void tst_WineStart::clickStartsThroughWine_data()
{
    QTest::addColumn<Wine>("wine");
    QTest::addColumn<Game>("game");
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("gameButton");
    QTest::addColumn<QStringList>("expected"); // the game's arguments

    const QString game = QStringLiteral("game");
    const QString level = QStringLiteral("data/1.txt");
    QTest::newRow("the game, through wine on PATH")
        << Wine::OnPath << Game::Windows << game << level << true << plainGame;
    QTest::newRow("the editor, through wine on PATH")
        << Wine::OnPath << Game::Windows << game << level << false << plainEditor;
    QTest::newRow("through the wine that WINE names by its path")
        << Wine::NamedByPath << Game::Windows << game << level << true << plainGame;
    QTest::newRow("through the wine that WINE names on PATH")
        << Wine::NamedOnPath << Game::Windows << game << level << false << plainEditor;
    QTest::newRow("a game that is not marked executable")
        << Wine::OnPath << Game::WindowsNotExecutable << game << level << true << plainGame;
    // Quotes, `$`, backquotes, `;` and `*` mean something to a shell but are legal in file names
    // here. They have to reach the game untouched.
    const QString awkwardLevel = QStringLiteral("it's \"my\" level; $HOME `id` *.txt");
    QStringList awkwardGame = plainGame;
    awkwardGame.last() = QStringLiteral("-level=") + awkwardLevel;
    QTest::newRow("a game folder and a level with awkward names")
        << Wine::OnPath << Game::Windows << QStringLiteral("my 'game' & co $HOME `id` (x86) é")
        << awkwardLevel << true << awkwardGame;
    // wine can be found in this row too, so a direct start is owed to the kind of program and not
    // to a lack of wine.
    QTest::newRow("a program of this system starts directly, wine or not")
        << Wine::OnPath << Game::Linux << game << level << true << plainGame;
}

// The stand-in wine gets the game's path first, then exactly the game's arguments, in the game main
// folder.
void tst_WineStart::clickStartsThroughWine()
{
    QFETCH(Wine, wine);
    QFETCH(Game, game);
    QFETCH(QString, folderName);
    QFETCH(QString, level);
    QFETCH(bool, gameButton);
    QFETCH(QStringList, expected);

    const Launcher launcher(wine, game, folderName, level);
    QVERIFY(launcher.isValid());
    QCOMPARE(launcher.click(gameButton), QString());
    const QList<QJsonObject> starts = launcher.recorder->waitForStarts(1);
    QCOMPARE(starts.size(), 1);
    const QJsonObject &start = starts.first();
    QCOMPARE(start.value("workingDirectory").toString(), canonical(launcher.gameFolder));
    if (game == Game::Linux) {
        QCOMPARE(start.value("program").toString(), canonical(launcher.program));
        QCOMPARE(arguments(start), expected);
        return;
    }
    const QString wineProgram = wine == Wine::OnPath
                                    ? QDir(launcher.wineBin).filePath(QStringLiteral("wine"))
                                    : launcher.otherWine;
    QCOMPARE(start.value("program").toString(), canonical(wineProgram));
    QCOMPARE(arguments(start), QStringList{launcher.program} + expected);
    // Outside any prefix, wine chooses its own.
    QCOMPARE(winePrefix(start), QString());
}

void tst_WineStart::withoutWineTheBoxSaysHowToGetIt_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("gameButton");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("in English")
        << "en" << true
        << QStringList{"Failed to launch the game, please check the game location",
                       "Cannot found : <program>",
                       "Reason : This is a Windows program: install wine to start it."};
    QTest::newRow("in French")
        << "fr" << false
        << QStringList{"Impossible de lancer le jeu, veuillez vérifier l'emplacement du jeu",
                       "Impossible de trouver :<program>",
                       "Raison : C'est un programme Windows : installez wine pour le lancer."};
}

void tst_WineStart::withoutWineTheBoxSaysHowToGetIt()
{
    QFETCH(QString, language);
    QFETCH(bool, gameButton);
    QFETCH(QStringList, lines);

    const Launcher launcher(Wine::Missing, Game::Windows, QStringLiteral("game"),
                            QStringLiteral("data/1.txt"), {{"language", language}});
    QVERIFY(launcher.isValid());
    // The path lies in a folder made for this launcher, so the row could only hold a placeholder.
    lines[1].replace(QLatin1String("<program>"), launcher.program);
    // Compares the full list, so a missing, extra or reordered line fails as well.
    QCOMPARE(launcher.click(gameButton).split(QLatin1Char('\n')), lines);
    // The button has to stay usable for another try after the failed launch.
    QVERIFY(launcher.button(gameButton)->isEnabled());
}

void tst_WineStart::copiedLineAndScriptStartAsAClick_data()
{
    QTest::addColumn<Wine>("wine");
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<bool>("gameButton");

    QTest::newRow("the game through wine on PATH, in a folder with an awkward name")
        << Wine::OnPath << QStringLiteral("my 'game' & co $HOME `id` (x86) é") << true;
    QTest::newRow("the editor through the wine that WINE names")
        << Wine::NamedByPath << QStringLiteral("game") << false;
}

// Run from the root folder, the copied line and the saved script start what a click starts: the
// same wine, with the same arguments, in the same folder.
void tst_WineStart::copiedLineAndScriptStartAsAClick()
{
    QFETCH(Wine, wine);
    QFETCH(QString, folderName);
    QFETCH(bool, gameButton);

    const Launcher launcher(wine, Game::Windows, folderName);
    QVERIFY(launcher.isValid());
    QCOMPARE(launcher.click(gameButton), QString());
    // Waiting here, before the other two ways are tried, fixes the click's record as the first
    // one.
    const QList<QJsonObject> clicked = launcher.recorder->waitForStarts(1);
    QCOMPARE(clicked.size(), 1);
    // Shows that the click went through wine, which gets the game's path first. value(0) gives an
    // empty string when there are no arguments, where at(0) would assert.
    QCOMPARE(arguments(clicked.first()).value(0), launcher.program);

    QVERIFY(launcher.runCopiedLine(gameButton));
    QVERIFY(launcher.runSavedScript(gameButton));
    // Records add up over the launcher's life: one from the click, one from the line, one from the
    // script.
    const QList<QJsonObject> starts = launcher.recorder->waitForStarts(3);
    QCOMPARE(starts.size(), 3);
    // Whole records are compared, so program, arguments and working directory have to agree
    // together.
    QCOMPARE(starts.at(1), clicked.first());
    QCOMPARE(starts.at(2), clicked.first());
}

// What the user copied before installing wine starts the game once wine is there.
void tst_WineStart::aLineCopiedWithoutWineRunsOnceWineIsThere()
{
    const Launcher launcher(Wine::Missing);
    QVERIFY(launcher.isValid());
    QGuiApplication::clipboard()->clear();
    TestSupport::chooseFromContextMenu(launcher.button(true), QStringLiteral("Copy command line"));
    const QString line = QGuiApplication::clipboard()->text();
    // With no wine to be found, the line has to call it by its bare name, which the shell looks up
    // only when the line is run.
    QVERIFY2(line.contains(QLatin1String("&& wine ")), qPrintable(line));

    const TestSupport::ScopedEnvironment path("PATH", launcher.wineBin);
    QVERIFY(Launcher::runFromRoot(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line}));
    const QList<QJsonObject> starts = launcher.recorder->waitForStarts(1);
    QCOMPARE(starts.size(), 1);
    QCOMPARE(arguments(starts.first()), QStringList{launcher.program} + plainGame);
    QCOMPARE(starts.first().value("workingDirectory").toString(), canonical(launcher.gameFolder));
}

void tst_WineStart::aGameInAPrefixStartsThere_data()
{
    QTest::addColumn<QString>("prefixName"); // the prefix that holds the game; empty: none
    QTest::addColumn<QString>("userPrefix"); // WINEPREFIX as the user set it; null: not set
    QTest::addColumn<bool>("gameButton");
    QTest::addColumn<QString>("expected"); // the WINEPREFIX wine gets; "<prefix>": the game's

    const QString awkward = QStringLiteral("wine's \"prefix\" «é» & $HOME `id`");
    const QString other = QStringLiteral("/elsewhere/another prefix");
    QTest::newRow("the game in a prefix with an awkward name")
        << awkward << QString() << true << "<prefix>";
    QTest::newRow("the editor in a prefix") << "pfx" << QString() << false << "<prefix>";
    QTest::newRow("the user's WINEPREFIX stands") << "pfx" << other << true << other;
    QTest::newRow("a game outside any prefix, the user's WINEPREFIX as it is")
        << "" << other << false << other;
}

// A click starts wine in the prefix that holds the game, unless the user chose one, with wine's
// other variables as they are; run from the root folder in a shell without WINEPREFIX, the copied
// line and the saved script start it in the same prefix.
void tst_WineStart::aGameInAPrefixStartsThere()
{
    QFETCH(QString, prefixName);
    QFETCH(QString, userPrefix);
    QFETCH(bool, gameButton);
    QFETCH(QString, expected);

    const QString gameFolder = prefixName.isEmpty()
                                   ? QStringLiteral("game")
                                   : prefixName + QStringLiteral("/drive_c/Games/Tallowick");
    Launcher launcher(Wine::OnPath, Game::Windows, gameFolder);
    QVERIFY(launcher.isValid());
    const QString prefix = launcher.cwd.filePath(prefixName);
    if (!prefixName.isEmpty())
        TestSupport::writeFile(QDir(prefix).filePath(QStringLiteral("system.reg")));
    launcher.userPrefix.reset();
    launcher.userPrefix.emplace("WINEPREFIX", userPrefix);
    const TestSupport::ScopedEnvironment wineDebug("WINEDEBUG", QStringLiteral("fixme-all"));
    expected.replace(QLatin1String("<prefix>"), prefix);

    QCOMPARE(launcher.click(gameButton), QString());
    const QList<QJsonObject> clicked = launcher.recorder->waitForStarts(1);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(winePrefix(clicked.first()), expected);
    QCOMPARE(clicked.first().value("wineVariables").toObject().value("WINEDEBUG").toString(),
             QStringLiteral("fixme-all"));
    QCOMPARE(arguments(clicked.first()).value(0), launcher.program);

    if (prefixName.isEmpty()) {
        // Nothing names a prefix for a game outside one.
        QVERIFY(!launcher.copiedLine(gameButton).contains(QLatin1String("WINEPREFIX")));
        return;
    }
    QVERIFY(launcher.runCopiedLine(gameButton));
    QVERIFY(launcher.runSavedScript(gameButton));
    const QList<QJsonObject> starts = launcher.recorder->waitForStarts(3);
    QCOMPARE(starts.size(), 3);
    QCOMPARE(starts.at(1), clicked.first());
    QCOMPARE(starts.at(2), clicked.first());
}

QTEST_MAIN(tst_WineStart)
#include "tst_winestart.moc"
