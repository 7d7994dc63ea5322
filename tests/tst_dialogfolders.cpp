// Where the file dialogs first open. Started from the desktop menu the launcher runs in its hidden
// per-user settings folder: a dialog with nothing chosen yet opens in the home folder instead,
// while a start from any other folder, or a choice already made, keeps its place.

#include "dialogfolder.h"
#include "editmodsdialog.h"
#include "mainwindow.h"
#include "testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// Checks the rule for a dialog's first folder at two levels. One test opens each of the five
// dialogs from a real main window and records the folder it shows; the other passes plain paths to
// the functions that decide, without a window. The first depends on state of the whole process,
// the environment and the working folder, so it sets both before it builds the window. Both work
// below a temporary root, so the user's own home folder is not what they compare with.
class tst_DialogFolders : public QObject
{
    Q_OBJECT

public:
    // Qt Test calls this before it creates the application object.
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void firstFolder_data();
    void firstFolder();
    void rule_data();
    void rule();
};

namespace {

// Keeps an environment variable's value for the object's lifetime.
class ScopedEnvironment
{
public:
    // The old value is read in the initialisers, before the body overwrites it.
    ScopedEnvironment(const char *variable, const QString &value)
        : name(variable)
        , wasSet(qEnvironmentVariableIsSet(variable))
        , previous(qgetenv(variable))
    {
        qputenv(variable, QFile::encodeName(value));
    }
    ~ScopedEnvironment()
    {
        // A variable that was not set is removed again rather than left behind empty.
        if (wasSet)
            qputenv(name, previous);
        else
            qunsetenv(name);
    }
    // A copy would put the old value back a second time, at the end of its own lifetime.
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass
    // literals.
    const char *name;
    // Kept apart from the value, as qgetenv() gives an empty array both for an unset variable and
    // for an empty one.
    bool wasSet;
    QByteArray previous;
};

enum class Dialog { Location, Level, Les, Mod, Script };

} // namespace

// Has to stand at global scope and before the first addColumn<Dialog>(), hence between the unnamed
// namespace and the data function.
Q_DECLARE_METATYPE(Dialog)

void tst_DialogFolders::firstFolder_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<bool>("fromDesktop"); // run in the per-user settings folder
    QTest::addColumn<bool>("chosen");      // a game main folder chosen before

    const std::pair<Dialog, const char *> dialogs[] = {{Dialog::Location, "game main folder"},
                                                       {Dialog::Level, "level file"},
                                                       {Dialog::Les, "LES file"},
                                                       {Dialog::Mod, "mod folder"},
                                                       {Dialog::Script, "saved script"}};
    // Three rows for each dialog, fifteen in all. A chosen game folder is tried only from the
    // settings folder, where falling back to home would otherwise apply.
    for (const auto &[dialog, name] : dialogs) {
        QTest::addRow("%s, from the desktop menu: the home folder", name)
            << dialog << true << false;
        QTest::addRow("%s, from a terminal: the working folder", name) << dialog << false << false;
        QTest::addRow("%s, from the desktop menu with a game folder: that folder", name)
            << dialog << true << true;
    }
}

void tst_DialogFolders::firstFolder()
{
    QFETCH(Dialog, dialog);
    QFETCH(bool, fromDesktop);
    QFETCH(bool, chosen);
#ifdef Q_OS_WIN
    if (fromDesktop)
        QSKIP("Windows has no desktop menu wrapper that starts the launcher in a settings folder");
#endif

    TestSupport::ScopedWorkingDirectory root;
    const QString home = root.filePath(QStringLiteral("home"));
    const QString config = root.filePath(QStringLiteral("home/.config"));
    const QString settingsFolder = config + QLatin1String("/tallowick-launcher");
    const QString terminalFolder = root.filePath(QStringLiteral("somewhere"));
    const QString game = root.filePath(QStringLiteral("game"));
    for (const QString &folder : {settingsFolder, terminalFolder, game})
        QVERIFY(QDir().mkpath(folder));
    const ScopedEnvironment homeVariable("HOME", home);
    const ScopedEnvironment configVariable("XDG_CONFIG_HOME", config);
    const QString working = fromDesktop ? settingsFolder : terminalFolder;
    QVERIFY(QDir::setCurrent(working));
    if (chosen)
        TestSupport::writeSettings(QStringLiteral("settings.ini"), {{"gameMainFolder", game}});

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString opensAt;
    QString selected;
    const TestSupport::NextModal<QFileDialog> answered([&](QFileDialog *fileDialog) {
        opensAt = fileDialog->directory().absolutePath();
        TestSupport::rejectDialog(fileDialog);
    });
    switch (dialog) {
    case Dialog::Location:
        window.findChild<QAction *>(QStringLiteral("actionLocation"))->trigger();
        break;
    case Dialog::Level:
        window.findChild<QAbstractButton *>(QStringLiteral("browseButton"))->click();
        break;
    case Dialog::Les:
        window.findChild<QCheckBox *>(QStringLiteral("useLesBox"))->setChecked(true);
        window.findChild<QAbstractButton *>(QStringLiteral("browseLesButton"))->click();
        break;
    case Dialog::Mod: {
        auto *mods = window.modsDialog();
        const TestSupport::NextModal<EditModsDialog> opened([](EditModsDialog *modsDialog) {
            modsDialog->findChild<QToolButton *>(QStringLiteral("addButton"))->click();
            modsDialog->reject();
        });
        mods->exec();
        QVERIFY(opened.handled());
        break;
    }
    case Dialog::Script:
        // The launch buttons, and their menus, need a level file.
        TestSupport::writeFile(root.filePath(QStringLiteral("level.txt")));
        window.findChild<QLineEdit *>(QStringLiteral("browseEdit"))
            ->setText(root.filePath(QStringLiteral("level.txt")));
        TestSupport::chooseFromContextMenu(
            window.findChild<QPushButton *>(QStringLiteral("gameButton")),
            QStringLiteral("Save as script…"));
        break;
    }
    QVERIFY(answered.handled());
    QDir::setCurrent(root.path());

    const QString expected = chosen ? game : fromDesktop ? home : terminalFolder;
    QCOMPARE(opensAt, expected);
}

void tst_DialogFolders::rule_data()
{
    QTest::addColumn<QString>("xdgConfigHome");
    // "@" in this column, in xdgConfigHome and in expected stands for the temporary root, whose
    // path is known only once rule() runs.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("working");  // below the test's folder
    QTest::addColumn<QString>("expected"); // "~" for the home folder
#ifdef Q_OS_WIN
    // Skipping in the data function skips rule() as a whole.
    QSKIP("Windows has no desktop menu wrapper that starts the launcher in a settings folder");
#endif

    // The place used when XDG_CONFIG_HOME is empty, given relative to the root.
    const QString settings = QStringLiteral("home/.config/tallowick-launcher");
    QTest::newRow("nothing chosen in the settings folder") << ""
                                                           << "" << settings << "~";
    // A relative start counts from the working folder, so this one would lie inside the hidden
    // settings folder and gives way to home.
    QTest::newRow("a missing level file below it") << ""
                                                   << "data/1.txt" << settings << "~";
    QTest::newRow("a folder elsewhere stays") << ""
                                              << "@/game" << settings << "@/game";
    // The start comes back as it was given, here empty, and is not replaced by the working folder.
    QTest::newRow("another working folder keeps the start") << ""
                                                            << ""
                                                            << "home"
                                                            << "";
    QTest::newRow("the settings folder under XDG_CONFIG_HOME") << "@/config"
                                                               << ""
                                                               << "config/tallowick-launcher"
                                                               << "~";
    // The settings folder stays below home/.config, so config/tallowick-launcher counts as any
    // other working folder and the empty start is kept.
    QTest::newRow("a relative XDG_CONFIG_HOME is not used, as the wrapper does")
        << "config"
        << ""
        << "config/tallowick-launcher"
        << "";
}

void tst_DialogFolders::rule()
{
    QFETCH(QString, xdgConfigHome);
    QFETCH(QString, start);
    QFETCH(QString, working);
    QFETCH(QString, expected);
    QTemporaryDir root;
    // Takes the path by value, so that replace() changes a copy and not the fetched column.
    const auto resolved = [&root](QString path) {
        return path.replace(QLatin1Char('@'), root.path());
    };
    const QString home = root.filePath(QStringLiteral("home"));
    // Every row gets all three folders, whichever it uses; the first also creates home itself.
    for (const char *folder :
         {"home/.config/tallowick-launcher", "config/tallowick-launcher", "game"})
        QVERIFY(QDir(root.path()).mkpath(QLatin1String(folder)));

    // The variable's value is passed as an argument, so this test changes neither the environment
    // nor the working folder.
    const QString settingsFolder = perUserSettingsFolder(resolved(xdgConfigHome), home);
    const QString result =
        dialogStart(resolved(start), root.filePath(working), settingsFolder, home);
    QCOMPARE(result, expected == QLatin1String("~") ? home : resolved(expected));
}

QTEST_MAIN(tst_DialogFolders)
#include "tst_dialogfolders.moc"
