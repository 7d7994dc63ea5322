#include "linebreaks.h"
#include "mainwindow.h"

#include "fakegameinstall.h"
#include "launchcommand.h"
#include "settingsfile.h"
#include "testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTextDocument>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

// Qt Test runs the private slots. A slot whose name ends in _data fills a table, and the slot
// without that ending runs once per row. Each run builds its own Launcher, so a row does not
// depend on what an earlier row left in its window or folder.
class tst_Launch : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this static function before it creates the application object, so it is the
    // place for setup that has to precede the application.
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void plainCommandLine_data();
    void plainCommandLine();
    void optionalArguments_data();
    void optionalArguments();
    void mods_data();
    void mods();
    void textsArriveAsOneArgumentEach_data();
    void textsArriveAsOneArgumentEach();
    void emptyGameFolderIsTheLauncherFolder();
    void twoClicksStartTwoProcesses();
    void failedStart_data();
    void failedStart();
    void tooLongForTheSystem_data();
    void tooLongForTheSystem();
};

namespace {

// What a launch button passes when nothing was changed in the window (the level file
// "data/1.txt"), with `change` applied. The game's argument list is built from it by the rule that
// tst_launchcommand tables; these tests check what the window puts in and that the started game
// receives exactly that list.
struct Shown
{
    SettingsValues values;
    // True for the game button, false for the editor button; it goes to launchArguments beside the
    // values.
    bool game = true;
};

// Starts from the default settings and lets the callback alter just the fields that a row is
// about. An omitted callback is an empty std::function, which tests false and is skipped, so
// shown(true) stands for the untouched form and the game button.
Shown shown(bool game, const std::function<void(SettingsValues &)> &change = {})
{
    Shown form{defaultSettings(), game};
    if (change)
        change(form.values);
    return form;
}

QStringList expectedArguments(const Shown &form)
{
    return launchArguments(form.values, form.game);
}

// A launcher window in a fresh working directory, with a game main folder below it (none when
// `folderName` is empty) that holds the level file "data/1.txt" and, unless told otherwise, the
// stand-in game.
struct Launcher
{
    TestSupport::ScopedWorkingDirectory cwd;
    QString gameFolder;
    // Null when the fixture was made without a game; tests that do so must not use it.
    std::unique_ptr<FakeGameInstall> game;
    std::unique_ptr<MainWindow> window;

    // If the level file cannot be prepared, the constructor returns early and leaves the window
    // null. Tests therefore have to check isValid() before they use the fixture.
    explicit Launcher(const QString &folderName = QStringLiteral("game"),
                      const QVariantMap &settings = {}, bool installGame = true)
        : gameFolder(folderName.isEmpty() ? QString() : cwd.filePath(folderName))
    {
        const QDir folder(gameFolder.isEmpty() ? cwd.path() : gameFolder);
        if (!folder.mkpath(QStringLiteral("data")))
            return;
        QFile level(folder.filePath(QStringLiteral("data/1.txt")));
        if (!level.open(QIODevice::WriteOnly))
            return;
        level.close();
        if (installGame)
            game = std::make_unique<FakeGameInstall>(folder.path());
        // A copy, so that the folder can be added to the caller's settings. With an empty folder
        // name the key is left out altogether rather than written as an empty text.
        QVariantMap values = settings;
        if (!gameFolder.isEmpty())
            values.insert(QStringLiteral("gameMainFolder"), gameFolder);
        cwd.writeSettings(values);
        // Constructed after the settings are on disk, so that the window can start from them.
        window = std::make_unique<MainWindow>();
        window->show();
    }

    bool isValid() const
    {
        // The order matters: the null check on the window guards the wait at the end, and a
        // missing game is accepted because some tests ask for none.
        return window && (!game || game->isValid()) && QTest::qWaitForWindowExposed(window.get());
    }

    // Gives null when no child has both this name and this type. setForm relies on that to tell
    // the kinds of widget apart.
    template<typename T> T *find(const QString &name) const { return window->findChild<T *>(name); }

    // Sets the form as a user would leave it: object name -> checked state, number or text.
    void setForm(const QVariantMap &form) const
    {
        // The map is walked in key order, not in the order a test wrote it: browseEdit is set
        // before emptyLevelBox even where the test lists them the other way round. The setters
        // also work on disabled widgets, so a spin box can be filled while its check box is off.
        for (auto it = form.cbegin(); it != form.cend(); ++it) {
            // The first type that matches the name decides how the value is converted. A name that
            // fits none of the three ends the run with qFatal, so a misspelt key cannot pass as a
            // form that was left unchanged.
            if (auto *box = find<QCheckBox>(it.key()))
                box->setChecked(it.value().toBool());
            else if (auto *spinBox = find<QSpinBox>(it.key()))
                spinBox->setValue(it.value().toInt());
            else if (auto *edit = find<QLineEdit>(it.key()))
                edit->setText(it.value().toString());
            else
                qFatal("no form widget %s", qPrintable(it.key()));
        }
    }

    // Clicks a launch button; false when the button was disabled or, with `closeErrorBox`, when
    // the start failed (its error box is closed rather than left to block the test).
    bool click(const QString &buttonName, bool closeErrorBox = true) const
    {
        auto *button = find<QPushButton>(buttonName);
        if (!button || !button->isEnabled())
            return false;
        QString error;
        // Optional because a test that reads the box itself installs its own handler and passes
        // false. It is set up before the mouse click, since a modal box keeps the click from
        // returning until it is closed.
        std::optional<TestSupport::NextModal<QMessageBox>> errorBox;
        if (closeErrorBox)
            errorBox.emplace([&error](QMessageBox *box) {
                error = withoutLineBreaks(box->text());
                box->button(QMessageBox::Ok)->click();
            });
        QTest::mouseClick(button, Qt::LeftButton);
        if (!error.isEmpty())
            qWarning("unexpected error box: %s", qPrintable(error));
        // The box's text doubles as the failure flag. With closeErrorBox false nothing fills it,
        // so the result then tells no more than that the button was enabled.
        return error.isEmpty();
    }
};

// Takes the argument list out of one recorded start. A missing key yields an empty list rather
// than an error, so it shows up as a mismatch against a list that has entries.
QStringList arguments(const QJsonObject &start)
{
    return QVariant(start.value(QStringLiteral("arguments")).toArray().toVariantList())
        .toStringList();
}

// Resolves symbolic links, because the temporary directory may be reached through one and the same
// place would then compare as two different texts. The result is empty for a path that does not
// exist, so the file or folder has to be there at the time of the call.
QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// The message as the box renders it: rich text reduced to its characters and line breaks.
QString shownText(const QMessageBox *box)
{
    // Follows the rule for the automatic text format: the text counts as rich only if Qt's own
    // heuristic takes it for markup.
    const bool rich = box->textFormat() == Qt::RichText
                      || (box->textFormat() == Qt::AutoText && Qt::mightBeRichText(box->text()));
    if (!rich)
        return withoutLineBreaks(box->text());
    QTextDocument document;
    // Parsing as HTML turns each br tag into a line break and decodes entities, so "&lt;b&gt;"
    // comes out as "<b>". That lets the tests split the message into lines and compare names as a
    // user reads them.
    document.setHtml(withoutLineBreaks(box->text()));
    return document.toPlainText();
}

} // namespace

// Needed before Shown can be a column of a test table. It stands outside the unnamed namespace
// because the macro specialises a Qt template and has to be used at global scope.
Q_DECLARE_METATYPE(Shown)

void tst_Launch::plainCommandLine_data()
{
    // The column names must equal the variable names in the QFETCH lines of the test, and the
    // types must match too, or the fetch fails at run time.
    QTest::addColumn<QString>("button");
    QTest::addColumn<Shown>("expected");

    QTest::newRow("the game with nothing checked") << "gameButton" << shown(true);
    QTest::newRow("the editor with nothing checked") << "editorButton" << shown(false);
}

// Also where it runs: the program in the game main folder, started there.
void tst_Launch::plainCommandLine()
{
    QFETCH(QString, button);
    QFETCH(Shown, expected);

    Launcher launcher;
    QVERIFY(launcher.isValid());
    QVERIFY(launcher.click(button));
    // The game is a separate process that may still be starting when the click returns, so the
    // test waits for its record. The size is compared first because that check leaves the test on
    // a mismatch, before first() could be called on an empty list.
    const QList<QJsonObject> starts = launcher.game->waitForStarts(1);
    QCOMPARE(starts.size(), 1);
    QCOMPARE(arguments(starts.first()), expectedArguments(expected));
    QCOMPARE(starts.first().value("program").toString(), canonical(launcher.game->programPath()));
    QCOMPARE(starts.first().value("workingDirectory").toString(), canonical(launcher.gameFolder));
}

void tst_Launch::optionalArguments_data()
{
    QTest::addColumn<QVariantMap>("form");
    QTest::addColumn<QString>("button");
    QTest::addColumn<Shown>("expected");

    const QString game = QStringLiteral("gameButton");
    const QString editor = QStringLiteral("editorButton");

    // In this row and the next three, 0 is a real value and differs from an unchecked box: the
    // check box decides whether the option is passed, the number does not.
    QTest::newRow("a checked FPS limit of 0 is passed")
        << QVariantMap{{"defineFpsLimitBox", true}, {"fpsLimitSpinBox", 0}} << game
        << shown(true, [](SettingsValues &o) {
               o.defineFpsLimit = true;
               o.fpsLimit = 0;
           });
    QTest::newRow("a checked number of cats of 0 is passed")
        << QVariantMap{{"defineCatsNumberBox", true}, {"numberOfCatsSpinBox", 0}} << game
        << shown(true, [](SettingsValues &o) {
               o.manualNbOfCats = true;
               o.nbOfCats = 0;
           });
    QTest::newRow("a checked number of random walls of 0 is passed")
        << QVariantMap{{"defineRWNumberBox", true}, {"numberOfRWSpinBox", 0}} << game
        << shown(true, [](SettingsValues &o) {
               o.manualNbOfRandomWalls = true;
               o.nbOfRandomWalls = 0;
           });
    QTest::newRow("a checked number of lives of 0 is passed")
        << QVariantMap{{"defineLivesNumberBox", true}, {"numberOfLivesSpinBox", 0}} << game
        << shown(true, [](SettingsValues &o) {
               o.manualNbOfLives = true;
               o.nbOfLives = 0;
           });
    // The spin boxes hold 7, yet the expected values are the plain defaults, so a number that
    // leaked through without its check box would make the lists differ.
    QTest::newRow("unchecked boxes add nothing whatever their spin boxes show")
        << QVariantMap{{"defineFpsLimitBox", false},    {"fpsLimitSpinBox", 7},
                       {"defineCatsNumberBox", false},  {"numberOfCatsSpinBox", 7},
                       {"defineRWNumberBox", false},    {"numberOfRWSpinBox", 7},
                       {"defineLivesNumberBox", false}, {"numberOfLivesSpinBox", 7}}
        << game << shown(true);
    QTest::newRow("the three switches pass 1 when checked")
        << QVariantMap{{"enableVSyncBox", true},
                       {"adjustWindowSizeBox", true},
                       {"debugModeBox", true}}
        << game << shown(true, [](SettingsValues &o) {
               o.enableVSync = true;
               o.adjustWindowSize = true;
               o.debugMode = true;
           });
    QTest::newRow("a checked LES box with an empty text passes an empty LES file")
        << QVariantMap{{"useLesBox", true}, {"browseLesEdit", ""}} << game
        << shown(true, [](SettingsValues &o) {
               o.useLes = true;
               o.lesFile = QString();
           });
    QTest::newRow("an unchecked LES box passes no LES whatever its text")
        << QVariantMap{{"useLesBox", false}, {"browseLesEdit", "les/a.xml"}} << game << shown(true);
    // The row leaves the level size boxes alone, so 23 by 23 is what they are expected to show
    // when nobody has changed them.
    QTest::newRow("an empty level text passes an empty level file")
        << QVariantMap{{"browseEdit", ""}, {"emptyLevelBox", true}} << editor
        << shown(false, [](SettingsValues &o) {
               o.levelFile.clear();
               o.emptyLevel = true;
               o.levelX = 23;
               o.levelY = 23;
           });
    const QVariantMap editorOptions{{"emptyLevelBox", true},
                                    {"levelXSpinBox", 30},
                                    {"levelYSpinBox", 40},
                                    {"noWarningAtSaveBox", true}};
    // Shared by three rows, so that the form above and the expected values are kept in step in one
    // place. A change to one needs the same change to the other.
    const auto editorChanges = [](SettingsValues &o) {
        o.emptyLevel = true;
        o.levelX = 30;
        o.levelY = 40;
        o.noWarningAtSave = true;
    };
    QTest::newRow("the editor gets the empty level and the save warning")
        << editorOptions << editor << shown(false, editorChanges);
    // The editor's options are set in the expected values as well. The list compared is thus what
    // launchArguments makes of them for the game, not merely a list of defaults.
    QTest::newRow("the editor's options never reach the game")
        << editorOptions << game << shown(true, editorChanges);

    // Extends a copy of the editor's options. The keys added here do not overlap with those
    // already in it; a repeated key would replace the earlier value.
    QVariantMap everything = editorOptions;
    everything.insert({{"enableVSyncBox", true},
                       {"adjustWindowSizeBox", true},
                       {"debugModeBox", true},
                       {"defineFpsLimitBox", true},
                       {"fpsLimitSpinBox", 60},
                       {"useLesBox", true},
                       {"browseLesEdit", "les/a.xml"},
                       {"defineCatsNumberBox", true},
                       {"numberOfCatsSpinBox", 3},
                       {"defineRWNumberBox", true},
                       {"numberOfRWSpinBox", 4},
                       {"defineLivesNumberBox", true},
                       {"numberOfLivesSpinBox", 5}});
    // The callback captures editorChanges by reference, which works because shown() runs it at
    // once and does not keep it.
    QTest::newRow("every option for the editor")
        << everything << editor << shown(false, [&](SettingsValues &o) {
               editorChanges(o);
               o.enableVSync = true;
               o.adjustWindowSize = true;
               o.debugMode = true;
               o.defineFpsLimit = true;
               o.fpsLimit = 60;
               o.useLes = true;
               o.lesFile = QStringLiteral("les/a.xml");
               o.manualNbOfCats = true;
               o.nbOfCats = 3;
               o.manualNbOfRandomWalls = true;
               o.nbOfRandomWalls = 4;
               o.manualNbOfLives = true;
               o.nbOfLives = 5;
           });
}

// What the form shows at the click is what the game gets, enabled or not, saved or not.
void tst_Launch::optionalArguments()
{
    QFETCH(QVariantMap, form);
    QFETCH(QString, button);
    QFETCH(Shown, expected);

    Launcher launcher;
    QVERIFY(launcher.isValid());
    launcher.setForm(form);
    QVERIFY(launcher.click(button));
    const QList<QJsonObject> starts = launcher.game->waitForStarts(1);
    QCOMPARE(starts.size(), 1);
    QCOMPARE(arguments(starts.first()), expectedArguments(expected));
}

void tst_Launch::mods_data()
{
    QTest::addColumn<QStringList>("mods");

    // The empty entries look alike once saved but are different lists: two empty entries are saved
    // as ";", one as an empty text, and no mods as no key at all.
    QTest::newRow("two mods keep their order") << QStringList{"A", "B"};
    QTest::newRow("no mods") << QStringList();
    QTest::newRow("one empty entry") << QStringList{""};
    QTest::newRow("two empty entries") << QStringList{"", ""};
}

// The list as a previous run saved it, among the other options.
void tst_Launch::mods()
{
    QFETCH(QStringList, mods);

    QVariantMap settings;
    // Joining {"A", "B"} gives "A;B", and joining {""} gives an empty text. An empty list would
    // also join to an empty text, so it is told apart from one empty entry by leaving the key out.
    if (!mods.isEmpty())
        settings.insert(QStringLiteral("mods"), mods.join(QLatin1Char(';')));
    Launcher launcher(QStringLiteral("game"), settings);
    QVERIFY(launcher.isValid());
    // Options are set besides the mods, so the comparison also shows where the list stands among
    // the other arguments.
    launcher.setForm({{"useLesBox", true},
                      {"browseLesEdit", "a.xml"},
                      {"defineCatsNumberBox", true},
                      {"numberOfCatsSpinBox", 2}});
    QVERIFY(launcher.click(QStringLiteral("gameButton")));
    const QList<QJsonObject> starts = launcher.game->waitForStarts(1);
    QCOMPARE(starts.size(), 1);

    QCOMPARE(arguments(starts.first()), expectedArguments(shown(true, [&](SettingsValues &o) {
                 o.useLes = true;
                 o.lesFile = QStringLiteral("a.xml");
                 o.mods = mods;
                 o.manualNbOfCats = true;
                 o.nbOfCats = 2;
             })));
}

void tst_Launch::textsArriveAsOneArgumentEach_data()
{
    QTest::addColumn<bool>("game");

    QTest::newRow("the game") << true;
    QTest::newRow("the editor") << false;
}

// Blanks, quotes, a trailing backslash, characters that shells and cmd.exe read, non-ASCII: each
// text arrives as the one argument it is, in a game folder with an awkward name.
void tst_Launch::textsArriveAsOneArgumentEach()
{
    // The texts are chosen so that splitting, expansion or lost quoting would change them: %PATH%,
    // !x! and $HOME would be replaced by a shell that expands them, and a backslash at the end
    // could swallow a closing quote on a Windows command line.
    QFETCH(bool, game);
    // The game button needs a level file that exists; the editor starts on an empty level.
    const QString level = game ? QStringLiteral("data/it's a & b %x% \u00e9.txt")
                               : QStringLiteral(" -d=1 my \"levels\"/it's a.lvl");
    const QString les =
        QStringLiteral("-les=x\t$HOME *.xml &|<>^%PATH%!x! \u00c9t\u00e9 \u20ac C:\\my dir\\");
#ifdef Q_OS_WIN
    // Windows refuses double quotes in names.
    const QString folder = QStringLiteral("my 'game' -folder & co (x86) %PATH% !x! \u00e9");
#else
    const QString folder = QStringLiteral("my \"game\" -folder & co (x86) %PATH% !x! \u00e9");
#endif
    // The semicolon separates entries in the saved list, so this is three mods: one starting with
    // a dash, one with quotes and one ending in a single backslash.
    Launcher launcher(folder, {{"mods", QStringLiteral("-odd mod;\"quoted\" one;trailing\\")}});
    QVERIFY(launcher.isValid());
    // The level name is relative to the game folder. The file is created before the form names it,
    // since click() fails on a disabled button.
    if (game)
        TestSupport::writeFile(QDir(launcher.gameFolder).filePath(level));
    launcher.setForm({{"emptyLevelBox", true},
                      {"browseEdit", level},
                      {"useLesBox", true},
                      {"browseLesEdit", les}});
    QVERIFY(launcher.click(QLatin1String(game ? "gameButton" : "editorButton")));
    const QList<QJsonObject> starts = launcher.game->waitForStarts(1);
    QCOMPARE(starts.size(), 1);
    QCOMPARE(arguments(starts.first()), expectedArguments(shown(game, [&](SettingsValues &o) {
                 o.levelFile = level;
                 o.useLes = true;
                 o.lesFile = les;
                 o.mods = QStringList{QStringLiteral("-odd mod"), QStringLiteral("\"quoted\" one"),
                                      QStringLiteral("trailing\\")};
                 o.emptyLevel = true;
                 o.levelX = 23;
                 o.levelY = 23;
             })));
    QCOMPARE(starts.first().value("program").toString(), canonical(launcher.game->programPath()));
    QCOMPARE(starts.first().value("workingDirectory").toString(), canonical(launcher.gameFolder));
}

void tst_Launch::emptyGameFolderIsTheLauncherFolder()
{
    // Braces are needed here: with parentheses the line would declare a function instead of a
    // fixture. The empty name leaves out the game main folder.
    Launcher launcher{QString()};
    QVERIFY(launcher.isValid());
    QVERIFY(launcher.click(QStringLiteral("gameButton")));
    const QList<QJsonObject> starts = launcher.game->waitForStarts(1);
    QCOMPARE(starts.size(), 1);
    QCOMPARE(starts.first().value("program").toString(),
             canonical(launcher.cwd.filePath(QStringLiteral("Tallowick.exe"))));
    QCOMPARE(starts.first().value("workingDirectory").toString(), canonical(launcher.cwd.path()));
    QCOMPARE(arguments(starts.first()), expectedArguments(shown(true)));
}

void tst_Launch::twoClicksStartTwoProcesses()
{
    Launcher launcher;
    QVERIFY(launcher.isValid());
    QVERIFY(launcher.click(QStringLiteral("gameButton")));
    // Follows without waiting for the first process to start. click() returns false for a disabled
    // button, so this also shows that the first launch leaves the button usable.
    QVERIFY(launcher.click(QStringLiteral("gameButton")));
    const QList<QJsonObject> starts = launcher.game->waitForStarts(2);
    QCOMPARE(starts.size(), 2);
    // The records are the same for both clicks, so the order in which the two processes report
    // does not matter.
    for (const QJsonObject &start : starts)
        QCOMPARE(arguments(start), expectedArguments(shown(true)));
}

// What the test puts at the path where the launcher looks for the program: nothing, a file without
// execute permission, an executable file with meaningless content, or a directory.
enum class Program { Missing, NotExecutable, NotAProgram, Folder };
Q_DECLARE_METATYPE(Program)

void tst_Launch::failedStart_data()
{
    QTest::addColumn<QString>("folderName"); // empty: no game main folder
    QTest::addColumn<QString>("button");
    QTest::addColumn<Program>("program");
    QTest::addColumn<int>("reason"); // the system's error for a program that is there

#ifdef Q_OS_WIN
    // Windows refuses "<" and ">" in names, and has no execute permission. Its reasons are the
    // system's error codes.
    QTest::newRow("a folder without the game, its markup-like name shown as named")
        << "&lt;b&gt; & co"
        << "gameButton" << Program::Missing << 0;
    QTest::newRow("no game folder and no game in the launcher's folder")
        << ""
        << "editorButton" << Program::Missing << 0;
    // The folder is literally named "&amp; (x86)". If the message did not escape it, the box would
    // render it as "& (x86)" and the user would read a name that does not exist.
    QTest::newRow("a game that is no program, in a folder with a markup-like name")
        << "&amp; (x86)"
        << "editorButton" << Program::NotAProgram << int(ERROR_BAD_EXE_FORMAT);
    QTest::newRow("a folder in the place of the game")
        << "game"
        << "gameButton" << Program::Folder << int(ERROR_ACCESS_DENIED);
#else
    // Put into the message unescaped, this name would lose its "<b>" as a tag and read "a&c". The
    // reason is 0 because a missing program gets no reason line.
    QTest::newRow("a folder without the game, its markup-like name shown as named")
        << "a<b>&c"
        << "gameButton" << Program::Missing << 0;
    QTest::newRow("no game folder and no game in the launcher's folder")
        << ""
        << "editorButton" << Program::Missing << 0;
    QTest::newRow("a game that is not executable, in a folder with a markup-like name")
        << "<i>x</i> & co"
        << "gameButton" << Program::NotExecutable << EACCES;
    // The file does get execute permission in this row, so the system gets as far as its content
    // and refuses that instead.
    QTest::newRow("a game that is no program") << "game"
                                               << "editorButton" << Program::NotAProgram << ENOEXEC;
    QTest::newRow("a folder in the place of the game") << "game"
                                                       << "gameButton" << Program::Folder << EACCES;
#endif
}

// The error box names the program it looked for and, when that is there but does not start, the
// system's reason; nothing else changes.
void tst_Launch::failedStart()
{
    QFETCH(QString, folderName);
    QFETCH(QString, button);
    QFETCH(Program, program);
    QFETCH(int, reason);

    Launcher launcher(folderName, {{"useLes", true}, {"lesFile", "les/a.xml"}}, false);
    QVERIFY(launcher.isValid());
    const QString programPath =
        (folderName.isEmpty() ? QDir::currentPath() : launcher.gameFolder) + "/Tallowick.exe";
    if (program == Program::Folder) {
        QVERIFY(QDir().mkpath(programPath));
    } else if (program != Program::Missing) {
        // The content has no "#!" line and no program header, so even with execute permission the
        // system has nothing to run.
        QFile file(programPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("neither a script nor a program\n");
        file.close();
        // Even root cannot run a file without any execute permission.
        QVERIFY(file.setPermissions(program == Program::NotExecutable
                                        ? QFile::ReadOwner | QFile::WriteOwner
                                        : file.permissions() | QFile::ExeOwner));
    }
    // Read before the click and compared byte by byte at the end, to show that a failed start
    // saves nothing.
    QFile ini(launcher.cwd.settingsFile());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray savedBefore = ini.readAll();
    ini.close();

    // Filled by the handler and compared after the click. A failed QCOMPARE inside the lambda
    // would return from the lambda alone and let the test go on.
    QString title, text, shown;
    QMessageBox::StandardButtons buttons;
    QWidget *parent = nullptr;
    // Has to exist before the click. Pressing OK comes last in it, after everything has been read
    // from the box.
    const TestSupport::NextModal<QMessageBox> handled([&](QMessageBox *box) {
        title = box->windowTitle();
        text = withoutLineBreaks(box->text());
        shown = shownText(box);
        buttons = box->standardButtons();
        parent = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    // Passes false because the handler above closes the box. The result proves no more than an
    // enabled button; the next check proves that a box came up.
    QVERIFY(launcher.click(button, false));
    QVERIFY(handled.handled());

    QCOMPARE(title, QStringLiteral("Game launching error"));
    // Shown with the system's separators.
    const QString nativeProgramPath = QDir::toNativeSeparators(programPath);
    // The raw text must hold the path in escaped form, while the rendered lines further down must
    // hold it unescaped. The two checks together catch a name that is escaped twice or not at all.
    const QString twoLines =
        "Failed to launch the game, please check the game location<br />Cannot found : "
        + nativeProgramPath.toHtmlEscaped();
    if (program == Program::Missing) {
        QCOMPARE(text, twoLines);
    } else {
        QVERIFY2(text.startsWith(twoLines + "<br />Reason : "), qPrintable(text));
#ifdef Q_OS_WIN
        // Cuts off the known beginning, so that what is left is just the system's reason.
        const QString given = text.mid(twoLines.size() + int(qstrlen("<br />Reason : ")));
        if (program == Program::NotAProgram) {
            // The system's words for it name the program.
            QVERIFY2(given.contains(nativeProgramPath.toHtmlEscaped()), qPrintable(given));
            QVERIFY2(!given.contains(QLatin1String("%1")), qPrintable(given));
        } else {
            // wine takes a folder for a missing program where Windows refuses the access.
            QVERIFY2(given == qt_error_string(reason).toHtmlEscaped()
                         || given == qt_error_string(ERROR_FILE_NOT_FOUND).toHtmlEscaped(),
                     qPrintable(given));
        }
#else
        QVERIFY2(text.endsWith(QString::fromLocal8Bit(std::strerror(reason))), qPrintable(text));
#endif
    }
    // As the box renders it: the markup-like folder name reads as named.
    const QStringList lines = shown.split(QLatin1Char('\n'));
    // A missing program gives the two fixed lines; a program that is there but does not start adds
    // the reason as a third.
    QCOMPARE(lines.size(), program == Program::Missing ? 2 : 3);
    QCOMPARE(lines.at(0), "Failed to launch the game, please check the game location");
    QCOMPARE(lines.at(1), "Cannot found : " + nativeProgramPath);
    QCOMPARE(buttons, QMessageBox::Ok);
    QCOMPARE(parent, launcher.window.get());

    // From here on the window must be as it was before the click: both buttons usable, both texts
    // unchanged and the settings file identical.
    QVERIFY(launcher.find<QPushButton>(QStringLiteral("gameButton"))->isEnabled());
    QVERIFY(launcher.find<QPushButton>(QStringLiteral("editorButton"))->isEnabled());
    QCOMPARE(launcher.find<QLineEdit>(QStringLiteral("browseEdit"))->text(),
             QStringLiteral("data/1.txt"));
    QCOMPARE(launcher.find<QLineEdit>(QStringLiteral("browseLesEdit"))->text(),
             QStringLiteral("les/a.xml"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), savedBefore);
    // The folder that the window remembers is seen through the location action, whose dialog must
    // still open at the game folder. Without a game main folder there is nothing to compare, so
    // that row skips this.
    if (!folderName.isEmpty()) {
        QString opensAt;
        const auto answered = TestSupport::answerNextFileDialog(QString(), nullptr, &opensAt);
        launcher.find<QAction>(QStringLiteral("actionLocation"))->trigger();
        QVERIFY(answered.handled());
        QCOMPARE(opensAt, launcher.gameFolder);
    }
}

void tst_Launch::tooLongForTheSystem_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("reason"); // %1 the size, %2 the limit

#ifdef Q_OS_WIN
    QTest::newRow("in English")
        << "en"
        << "Reason : the mods list makes the command line too long for the system: %1 characters, "
           "where it can hold at most %2.";
    QTest::newRow("in French")
        << "fr"
        << "Raison : la liste des mods rend la ligne de commande trop longue pour le système : %1 "
           "caractères, alors qu'elle en contient au plus %2.";
#else
    QTest::newRow("in English")
        << "en"
        << "Reason : the mods list is too long for the system: %1 bytes, where one argument can "
           "hold at most %2.";
    QTest::newRow("in French")
        << "fr"
        << "Raison : la liste des mods est trop longue pour le système : %1 octets, alors qu'un "
           "argument en contient au plus %2.";
#endif
}

// A modder's 2,000 mods make a command line that the system refuses as a whole: the box says that
// the mods list is too long, with the numbers, rather than the system's "Argument list too long".
void tst_Launch::tooLongForTheSystem()
{
    QFETCH(QString, language);
    QFETCH(QString, reason);
    QStringList mods;
    // The number is padded to four characters, so each name has 71. With 1,999 separators the list
    // comes to 143,999 characters, beyond both limits that this test expects in the message.
    for (int i = 0; i < 2000; ++i)
        mods.append(
            QStringLiteral("mods/a mod with a rather long name that its modder gave it, number %1")
                .arg(i, 4));
    Launcher launcher(QStringLiteral("game"), {{"mods", mods.join(';')}, {"language", language}});
    QVERIFY(launcher.isValid());

    QString shown;
    const TestSupport::NextModal<QMessageBox> handled([&](QMessageBox *box) {
        shown = shownText(box);
        box->button(QMessageBox::Ok)->click();
    });
    QVERIFY(launcher.click(QStringLiteral("gameButton"), false));
    QVERIFY(handled.handled());

    // Numbers in the message are grouped as the chosen language does it, so the expected ones are
    // formatted with the same language.
    const QLocale locale(language == QLatin1String("fr") ? QLocale::French : QLocale::English);
#ifdef Q_OS_WIN
    // The size depends on the quoting; the rendered text shows a narrow no-break space as a blank.
    const QString size = QStringLiteral("\\d[\\d, ]*");
    const QString limit = locale.toString(32767).replace(QChar(0x202F), QLatin1Char(' '));
#else
    const QString modsArgument = QStringLiteral("-mods=") + mods.join(';');
    // Counted in bytes of the encoded argument, plus one for the terminating null byte: 144,005
    // for "-mods=" and the list, and so 144,006, which the English message shows as "144,006".
    const QString size = locale.toString(QFile::encodeName(modsArgument).size() + 1);
    const QString limit = locale.toString(131072);
#endif
    const QStringList lines = shown.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
#ifdef Q_OS_WIN
    // The sentence is escaped as literal text with "@" holding the place of the size. Escaping
    // turns that into "\@", which is then replaced by the number pattern; inserted earlier, the
    // pattern would have been escaped too and would match nothing but itself.
    QVERIFY2(QRegularExpression(QRegularExpression::escape(reason.arg(QStringLiteral("@"), limit))
                                    .replace(QStringLiteral("\\@"), size))
                 .match(lines.at(2))
                 .hasMatch(),
             qPrintable(lines.at(2)));
#else
    // The rendered text shows the French group separator, a narrow no-break space, as a blank.
    QCOMPARE(lines.at(2), reason.arg(size, limit).replace(QChar(0x202F), QLatin1Char(' ')));
#endif
}

// Provides main() with an application object and runs the class. The moc output is included below
// because a class with Q_OBJECT is defined in a source file here, not in a header.
QTEST_MAIN(tst_Launch)
#include "tst_launch.moc"
