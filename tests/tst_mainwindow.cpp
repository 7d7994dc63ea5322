// The main window's behaviour, driven through its widgets as a user would: the launch buttons
// following the level file, the check boxes and what they enable, the game main folder, the two
// browse dialogs, closing and the about box.

#include "mainwindow.h"

#include "aboutdialog.h"
#include "editmodsdialog.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A launcher started in a fresh working directory, after `values` were written to its
// "settings.ini" (nothing is written for none: the first run).
class Launcher
{
public:
    // The member workingDirectory already exists when this body runs, so the relative
    // "settings.ini" lands in the fresh directory. The file has to be written before the window is
    // made: the tests expect the saved values in the widgets as soon as the constructor returns.
    explicit Launcher(const QVariantMap &values = {})
    {
        if (!values.isEmpty())
            TestSupport::writeSettings(QStringLiteral("settings.ini"), values);
        window = std::make_unique<MainWindow>();
    }

    template<typename T> T *get(const QString &name) const
    {
        // The search matches both type and object name. An unknown name ends the whole test
        // program through qFatal, because QVERIFY returns without a value and so cannot be used in
        // a function that returns one.
        T *child = window->findChild<T *>(name);
        if (!child)
            qFatal("no %s", qPrintable(name));
        return child;
    }

    QLineEdit *levelEdit() const { return get<QLineEdit>(QStringLiteral("browseEdit")); }
    bool gameEnabled() const { return get<QPushButton>(QStringLiteral("gameButton"))->isEnabled(); }
    bool editorEnabled() const
    {
        return get<QPushButton>(QStringLiteral("editorButton"))->isEnabled();
    }

    void typeLevel(const QString &text) const
    {
        // An empty `text` sends no keys, so the field is then simply left cleared. Otherwise the
        // characters arrive one at a time, and the window can react to each partial text on the
        // way.
        levelEdit()->clear();
        QTest::keyClicks(levelEdit(), text);
    }

    // Clicks the button or triggers the action of that name.
    void use(const QString &name) const
    {
        // Actions are tried first, then buttons; a name that is neither stops the program in
        // get(). Triggering a disabled action or clicking a disabled button does nothing, so a
        // test has to enable the widget first, for example with the "useLes" setting before
        // browseLesButton.
        if (auto *action = window->findChild<QAction *>(name))
            action->trigger();
        else
            get<QAbstractButton>(name)->click();
    }

    // What a file dialog showed when it opened.
    struct FileDialogSeen
    {
        // Stays false when no dialog opened, which tells that case apart from a dialog with empty
        // fields.
        bool shown = false;
        QString caption;
        QString directory;
        QString fileName; // the name it opened with in its file name field
        QStringList filters;
    };

    // Uses a button or action that opens a file dialog and answers it with `path` (a null string
    // cancels).
    FileDialogSeen answerDialog(const QString &name, const QString &path) const
    {
        // The handler below captures by value and so holds a const copy of this pointer, through
        // which it can still fill in the record. Shared ownership keeps the record alive as long
        // as either side needs it.
        auto seen = std::make_shared<FileDialogSeen>();
        // The handler has to be in place before use() opens the dialog, since a blocking dialog
        // does not return control until somebody answers it. What the dialog shows is recorded
        // before the answer, which may change it.
        const TestSupport::NextModal<QFileDialog> answer([=](QFileDialog *dialog) {
            seen->shown = true;
            seen->caption = dialog->windowTitle();
            seen->directory = dialog->directory().absolutePath();
            seen->filters = dialog->nameFilters();
            // "fileNameEdit" is the object name inside the toolkit's own file dialog. If no such
            // child is found, fileName just stays empty.
            if (const auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                seen->fileName = edit->text();
            // Null and empty differ here: only a null string cancels, while an empty one would be
            // passed on as a path. Callers therefore keep a null answer away from fill().
            if (path.isNull())
                TestSupport::rejectDialog(dialog);
            else
                TestSupport::acceptFileDialog(dialog, path);
        });
        use(name);
        return *seen;
    }

    // Where the dialog opened, or an empty string when none appeared.
    QString answerDialogAt(const QString &name, const QString &path) const
    {
        // A test can compare the result directly: with no dialog the empty string differs from the
        // expected folder and the comparison fails.
        const FileDialogSeen seen = answerDialog(name, path);
        return seen.shown ? seen.directory : QString();
    }

    // Declared before the window, so it is set up first and destroyed last: the window never
    // outlives the directory it works in.
    TestSupport::ScopedWorkingDirectory workingDirectory;
    // A pointer, so that the window can be created after the settings file is written rather than
    // during member initialization.
    std::unique_ptr<MainWindow> window;
};

} // namespace

class tst_MainWindow : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the QApplication, so it is the place for setup that
    // must come earlier than that. It is static because no test object exists yet.
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void initTestCase();

    void buttonCheck_data();
    void buttonCheck();
    void uncheckingEmptyLevelDisablesTheEditorAtOnce();
    void checkBoxesEnableTheirWidgets_data();
    void checkBoxesEnableTheirWidgets();
    void resetSetsBothSizesTo23();
    void locationRechecksTheButtons_data();
    void locationRechecksTheButtons();
    void cancelledLocationChangesNothing();
    void browseDialogs_data();
    void browseDialogs();
    void browsePicks_data();
    void browsePicks();
    void nextDialogOpensAt_data();
    void nextDialogOpensAt();
    void closingSavesTheSettings_data();
    void closingSavesTheSettings();
    void aboutBoxIsOneModalDialogShownWithoutBlocking();
    void dialogsAreBuiltWhenFirstOpened();

private:
    // Files the tests pick: <root>/Game is the usual game main folder.
    QTemporaryDir root;
    // Works on its own copy, so the row's text is untouched. "<root>/Game2/a.lvl" gets the
    // temporary path in front, while a text without the placeholder, such as "levels/a.lvl", comes
    // back unchanged.
    QString fill(QString text) const { return text.replace(QLatin1String("<root>"), root.path()); }
};

void tst_MainWindow::initTestCase()
{
    // A failure here makes Qt Test skip all the test functions, which could not work without the
    // folder.
    QVERIFY(root.isValid());
    // Game holds a level and a LES file, Game2 shares its name's beginning without being inside
    // it, "other" lies outside both, and Empty has a file only so that the folder exists.
    for (const char *file : {"Game/levels/a.lvl", "Game/les/a.xml", "Game2/a.lvl", "other/b.lvl",
                             "other/a.xml", "Empty/.keep"})
        TestSupport::writeFile(root.filePath(QString::fromLatin1(file)));
#ifdef Q_OS_WIN
    // Picked in another letter case. A folder of its own: the file dialogs remember a folder under
    // the name they first met it by.
    TestSupport::writeFile(root.filePath(QStringLiteral("Cased/levels/a.lvl")));
#else
    // Beside "Game" where names differ by their letter case (on Windows it would be that folder).
    TestSupport::writeFile(root.filePath(QStringLiteral("game/a.lvl")));
#endif
}

void tst_MainWindow::buttonCheck_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("text"); // <cwd> stands for the working directory
    QTest::addColumn<bool>("emptyLevel");
    // In all the rows the game button follows the existence of the file alone, while the editor
    // button needs either the file or a checked empty level box.
    QTest::addColumn<bool>("game");
    QTest::addColumn<bool>("editor");

    const QString game = QStringLiteral("<root>/Game");
    // An empty text needs a case of its own: joined to the game folder it would name that folder,
    // and an existing folder counts as a level file, as a row below shows.
    QTest::newRow("an empty text disables both") << game << "" << false << false << false;
    QTest::newRow("an empty text with an empty level enables only the editor")
        << game << "" << true << false << true;
    QTest::newRow("an existing file enables both")
        << game << "levels/a.lvl" << false << true << true;
    QTest::newRow("an existing file with an empty level enables both")
        << game << "levels/a.lvl" << true << true << true;
    QTest::newRow("an existing folder counts as a level file")
        << game << "levels" << false << true << true;
    QTest::newRow("a missing file disables both")
        << game << "levels/missing.lvl" << false << false << false;
    QTest::newRow("a missing file with an empty level enables only the editor")
        << game << "levels/missing.lvl" << true << false << true;
    // The test writes here.txt to the working directory only, so a lookup in the wrong place would
    // find it and enable both buttons.
    QTest::newRow("a relative text is looked up under the game folder, not the working directory")
        << game << "here.txt" << false << false << false;
    QTest::newRow("a relative text is looked up under the working directory without a folder")
        << ""
        << "here.txt" << false << true << true;
    // The reverse of the row before: levels/a.lvl exists below Game but not below the working
    // directory.
    QTest::newRow("without a folder a file of the game folder is missing")
        << ""
        << "levels/a.lvl" << false << false << false;
    // Putting the game folder in front of this path would give one that does not exist, so enabled
    // buttons show that it was used as it is.
    QTest::newRow("an absolute text is looked up unchanged")
        << game << "<cwd>/here.txt" << false << true << true;
    QTest::newRow("an absolute missing text is missing")
        << game << "<root>/Game/levels/missing.lvl" << false << false << false;
}

void tst_MainWindow::buttonCheck()
{
    QFETCH(QString, folder);
    QFETCH(QString, text);
    QFETCH(bool, emptyLevel);
    QFETCH(bool, game);
    QFETCH(bool, editor);

    Launcher launcher({{QStringLiteral("gameMainFolder"), fill(folder)}});
    TestSupport::writeFile(launcher.workingDirectory.filePath(QStringLiteral("here.txt")));
    // The click toggles the box, which starts unchecked because the settings written above do not
    // mention it.
    if (emptyLevel)
        launcher.use(QStringLiteral("emptyLevelBox"));
    // Typing comes last, so the buttons are judged by the complete text. On its way "levels/a.lvl"
    // passes through "levels", which exists and may enable them for a moment.
    launcher.typeLevel(fill(text).replace(QLatin1String("<cwd>"), QDir::currentPath()));

    QCOMPARE(launcher.gameEnabled(), game);
    QCOMPARE(launcher.editorEnabled(), editor);
}

void tst_MainWindow::uncheckingEmptyLevelDisablesTheEditorAtOnce()
{
    Launcher launcher({{QStringLiteral("levelFile"), QStringLiteral("missing.lvl")},
                       {QStringLiteral("emptyLevel"), true}});
    // Nothing has been clicked or typed yet, so the buttons must already reflect the loaded
    // settings.
    QVERIFY(!launcher.gameEnabled());
    QVERIFY(launcher.editorEnabled());

    // The level text is not touched between the clicks, so the change can only come from the box
    // itself.
    launcher.use(QStringLiteral("emptyLevelBox"));
    QVERIFY(!launcher.editorEnabled());
    launcher.use(QStringLiteral("emptyLevelBox"));
    QVERIFY(launcher.editorEnabled());
    QVERIFY(!launcher.gameEnabled());
}

void tst_MainWindow::checkBoxesEnableTheirWidgets_data()
{
    QTest::addColumn<QString>("box");
    // The first name matters: the test types into that widget if it is a line edit.
    QTest::addColumn<QStringList>("widgets");

    QTest::newRow("an empty level enables its sizes and Reset")
        << "emptyLevelBox" << QStringList{"levelXSpinBox", "levelYSpinBox", "resetButton"};
    QTest::newRow("a LES file enables its field and its button")
        << "useLesBox" << QStringList{"browseLesEdit", "browseLesButton"};
    QTest::newRow("the cats box enables its number")
        << "defineCatsNumberBox" << QStringList{"numberOfCatsSpinBox"};
    QTest::newRow("the random walls box enables its number")
        << "defineRWNumberBox" << QStringList{"numberOfRWSpinBox"};
    QTest::newRow("the lives box enables its number")
        << "defineLivesNumberBox" << QStringList{"numberOfLivesSpinBox"};
    QTest::newRow("the FPS box enables its limit")
        << "defineFpsLimitBox" << QStringList{"fpsLimitSpinBox"};
}

void tst_MainWindow::checkBoxesEnableTheirWidgets()
{
    QFETCH(QString, box);
    QFETCH(QStringList, widgets);

    Launcher launcher;
    // Reads the states afresh at each call, in the order of `widgets`, so that one comparison
    // covers all the widgets of a row.
    const auto enabled = [&] {
        QList<bool> states;
        for (const QString &name : widgets)
            states << launcher.get<QWidget>(name)->isEnabled();
        return states;
    };
    const QList<bool> none(widgets.size(), false);
    const QList<bool> all(widgets.size(), true);

    QCOMPARE(enabled(), none);
    launcher.use(box);
    QCOMPARE(enabled(), all);
    // A text typed while the field is enabled stays when it is disabled.
    auto *edit = launcher.window->findChild<QLineEdit *>(widgets.first());
    // Null when the first name belongs to a spin box, so only the LES row types a text and checks
    // it again at the end.
    if (edit)
        QTest::keyClicks(edit, QStringLiteral("les/a.xml"));
    launcher.use(box);
    QCOMPARE(enabled(), none);
    if (edit)
        QCOMPARE(edit->text(), QStringLiteral("les/a.xml"));
}

void tst_MainWindow::resetSetsBothSizesTo23()
{
    // The two sizes differ from each other and from 23, so a swapped or forgotten field would
    // show. The empty level has to be on, because otherwise Reset is disabled and its click does
    // nothing.
    Launcher launcher({{QStringLiteral("emptyLevel"), true},
                       {QStringLiteral("levelX"), 5},
                       {QStringLiteral("levelY"), 999}});
    auto *width = launcher.get<QSpinBox>(QStringLiteral("levelXSpinBox"));
    auto *height = launcher.get<QSpinBox>(QStringLiteral("levelYSpinBox"));
    QCOMPARE(width->value(), 5);
    QCOMPARE(height->value(), 999);

    launcher.use(QStringLiteral("resetButton"));
    QCOMPARE(width->value(), 23);
    QCOMPARE(height->value(), 23);
}

void tst_MainWindow::locationRechecksTheButtons_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("emptyLevel");
    QTest::addColumn<bool>("game");
    QTest::addColumn<bool>("editor");

    QTest::newRow("a first run's choice of the folder with the level enables both")
        << ""
        << "<root>/Game" << false << true << true;
    QTest::newRow("a folder without the level disables both")
        << "<root>/Game"
        << "<root>/Empty" << false << false << false;
    QTest::newRow("a folder without the level leaves the editor to an empty level")
        << "<root>/Game"
        << "<root>/Empty" << true << false << true;
}

void tst_MainWindow::locationRechecksTheButtons()
{
    QFETCH(QString, before);
    QFETCH(QString, chosen);
    QFETCH(bool, emptyLevel);
    QFETCH(bool, game);
    QFETCH(bool, editor);

    Launcher launcher({{QStringLiteral("gameMainFolder"), fill(before)},
                       {QStringLiteral("levelFile"), QStringLiteral("levels/a.lvl")},
                       {QStringLiteral("emptyLevel"), emptyLevel}});
    // The start state follows from `before` alone: it is either Game, which holds levels/a.lvl, or
    // empty, when the file is sought in the working directory and not found.
    QCOMPARE(launcher.gameEnabled(), !before.isEmpty());

    const auto location = launcher.answerDialog(QStringLiteral("actionLocation"), fill(chosen));
    QVERIFY(location.shown);
    QCOMPARE(location.caption, QStringLiteral("Choose the game main folder"));
    if (!before.isEmpty())
        QCOMPARE(location.directory, fill(before));

    // The level text was not retyped, so the buttons must have been rechecked by the choice of the
    // folder.
    QCOMPARE(launcher.gameEnabled(), game);
    QCOMPARE(launcher.editorEnabled(), editor);
    QCOMPARE(launcher.levelEdit()->text(), QStringLiteral("levels/a.lvl"));
    // The new folder is where the dialogs open.
    QCOMPARE(launcher.answerDialogAt(QStringLiteral("actionLocation"), QString()), fill(chosen));
    // After choosing Game the level dialog opens in Game itself, not in Game/levels, although the
    // level file there exists. Without a new choice it opens at the level file, as
    // cancelledLocationChangesNothing() checks.
    QCOMPARE(launcher.answerDialogAt(QStringLiteral("browseButton"), QString()), fill(chosen));
}

void tst_MainWindow::cancelledLocationChangesNothing()
{
    Launcher launcher({{QStringLiteral("gameMainFolder"), root.filePath(QStringLiteral("Game"))},
                       {QStringLiteral("levelFile"), QStringLiteral("levels/a.lvl")}});
    QVERIFY(launcher.gameEnabled());

    QVERIFY(launcher.answerDialog(QStringLiteral("actionLocation"), QString()).shown);
    QVERIFY(launcher.gameEnabled());
    QCOMPARE(launcher.answerDialogAt(QStringLiteral("actionLocation"), QString()),
             root.filePath(QStringLiteral("Game")));
    QCOMPARE(launcher.answerDialogAt(QStringLiteral("browseButton"), QString()),
             root.filePath(QStringLiteral("Game/levels")));
    // This file exists below Game but not in the working directory, so an enabled button proves
    // that the lookup still uses the old game folder.
    launcher.typeLevel(QStringLiteral("les/a.xml"));
    QVERIFY(launcher.gameEnabled());
}

void tst_MainWindow::browseDialogs_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("filters");

    QTest::newRow("the level dialog offers level files, then all")
        << "browseButton"
        << "Choose a level file"
        << QStringList{"Level file (*.txt *.lvl *.tlw)", "All files (*.*)"};
    QTest::newRow("the LES dialog offers LES files, then all")
        << "browseLesButton"
        << "Choose a LES file" << QStringList{"LES file (*.xml)", "All files (*.*)"};
}

void tst_MainWindow::browseDialogs()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QStringList, filters);

    // The LES button is disabled unless its box is checked, and clicking it would then open no
    // dialog. The level row does not need the setting.
    Launcher launcher({{QStringLiteral("useLes"), true}});
    const auto seen = launcher.answerDialog(button, QString());
    QVERIFY(seen.shown);
    QCOMPARE(seen.caption, caption);
    QStringList shownFilters = seen.filters;
    // The filter text ends with the separator ";;", which the toolkit's own dialog turns into a
    // blank last entry; only the real entries count here.
    shownFilters.removeAll(QString());
    QCOMPARE(shownFilters, filters);
}

void tst_MainWindow::browsePicks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("picked"); // null: cancelled
    QTest::addColumn<QString>("shown");

    const QString level = QStringLiteral("browseButton");
    const QString levelEdit = QStringLiteral("browseEdit");
    const QString les = QStringLiteral("browseLesButton");
    const QString lesEdit = QStringLiteral("browseLesEdit");
    const QString game = QStringLiteral("<root>/Game");

    QTest::newRow("a level inside the game folder is shown relative to it")
        << level << levelEdit << game << "<root>/Game/levels/a.lvl"
        << "levels/a.lvl";
    // Comparing only the beginning of the path is not enough: "<root>/Game2/a.lvl" starts with
    // "<root>/Game" but is not inside it. The match has to end at a separator.
    QTest::newRow("a level in a sibling folder with the same prefix is shown whole")
        << level << levelEdit << game << "<root>/Game2/a.lvl"
        << "<root>/Game2/a.lvl";
#ifdef Q_OS_WIN
    // Names there ignore the letter case, and the dialog answers with the folder's own.
    QTest::newRow("a level picked under the folder in another letter case is shown relative")
        << level << levelEdit << "<root>/Cased"
        << "<root>/cased/levels/a.lvl"
        << "levels/a.lvl";
#else
    // The "game" folder is a different one here, so the comparison must respect letter case.
    QTest::newRow("a level under the folder in another letter case is shown whole")
        << level << levelEdit << game << "<root>/game/a.lvl"
        << "<root>/game/a.lvl";
#endif
    QTest::newRow("without a game folder a level is shown whole") << level << levelEdit << ""
                                                                  << "<root>/Game/levels/a.lvl"
                                                                  << "<root>/Game/levels/a.lvl";
    QTest::newRow("a cancelled level pick leaves the text")
        << level << levelEdit << game << QString() << "before.lvl";
    QTest::newRow("a LES file inside the game folder is shown relative to it")
        << les << lesEdit << game << "<root>/Game/les/a.xml"
        << "les/a.xml";
    QTest::newRow("a LES file elsewhere is shown whole")
        << les << lesEdit << game << "<root>/other/a.xml"
        << "<root>/other/a.xml";
    QTest::newRow("without a game folder a LES file is shown whole") << les << lesEdit << ""
                                                                     << "<root>/Game/les/a.xml"
                                                                     << "<root>/Game/les/a.xml";
    QTest::newRow("a cancelled LES pick leaves the text")
        << les << lesEdit << game << QString() << "before.xml";
}

void tst_MainWindow::browsePicks()
{
    QFETCH(QString, button);
    QFETCH(QString, edit);
    QFETCH(QString, folder);
    QFETCH(QString, picked);
    QFETCH(QString, shown);

    // Both fields start with a known text, so a cancelled row can show that its text stayed and
    // the other rows that theirs was replaced.
    Launcher launcher({{QStringLiteral("gameMainFolder"), fill(folder)},
                       {QStringLiteral("levelFile"), QStringLiteral("before.lvl")},
                       {QStringLiteral("useLes"), true},
                       {QStringLiteral("lesFile"), QStringLiteral("before.xml")}});
    // A null answer bypasses fill() and reaches answerDialog() still null, which makes it a
    // cancel.
    QVERIFY(launcher.answerDialog(button, picked.isNull() ? picked : fill(picked)).shown);
    QCOMPARE(launcher.get<QLineEdit>(edit)->text(), fill(shown));
}

void tst_MainWindow::nextDialogOpensAt_data()
{
    QTest::addColumn<QString>("first"); // empty: none
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("fileName"); // the name offered in the opened folder

    const QString level = QStringLiteral("browseButton");
    const QString les = QStringLiteral("browseLesButton");
    const QString location = QStringLiteral("actionLocation");
    const QString levelFolder = QStringLiteral("<root>/Game/levels");
    const QString levelFile = QStringLiteral("a.lvl");

    QTest::newRow("on first use the level dialog opens at the level file")
        << "" << QString() << level << levelFolder << levelFile;
    // The LES dialog shares the starting place with the level dialog, so even the level's file
    // name is offered in it.
    QTest::newRow("on first use the LES dialog opens at the level file")
        << "" << QString() << les << levelFolder << levelFile;
    // Only the folder of the picked file carries over to the next dialog, so no file name is
    // offered.
    QTest::newRow("after a level pick the LES dialog opens in that file's folder")
        << level << "<root>/other/b.lvl" << les << "<root>/other"
        << "";
    QTest::newRow("after a LES pick the level dialog opens in that file's folder")
        << les << "<root>/other/a.xml" << level << "<root>/other"
        << "";
    // Game2 has no levels/a.lvl, and the dialog opens in the chosen folder itself, without a file
    // name.
    QTest::newRow("after a Location choice the level dialog opens in the new folder")
        << location << "<root>/Game2" << level << "<root>/Game2"
        << "";
    QTest::newRow("after a Location choice the LES dialog opens in the new folder")
        << location << "<root>/Game2" << les << "<root>/Game2"
        << "";
    QTest::newRow("a cancelled level pick leaves the place")
        << level << QString() << level << levelFolder << levelFile;
    QTest::newRow("a cancelled LES pick leaves the place")
        << les << QString() << les << levelFolder << levelFile;
    QTest::newRow("a cancelled Location leaves the place")
        << location << QString() << level << levelFolder << levelFile;
}

void tst_MainWindow::nextDialogOpensAt()
{
    QFETCH(QString, first);
    QFETCH(QString, answer);
    QFETCH(QString, next);
    QFETCH(QString, expected);
    QFETCH(QString, fileName);

    Launcher launcher({{QStringLiteral("gameMainFolder"), root.filePath(QStringLiteral("Game"))},
                       {QStringLiteral("levelFile"), QStringLiteral("levels/a.lvl")},
                       {QStringLiteral("useLes"), true}});
    // The first dialog sets the place and is left out for the first-use rows. The second is then
    // cancelled, as only what it shows on opening counts.
    if (!first.isEmpty())
        QVERIFY(launcher.answerDialog(first, answer.isNull() ? answer : fill(answer)).shown);
    const auto seen = launcher.answerDialog(next, QString());
    QVERIFY(seen.shown);
    QCOMPARE(seen.directory, fill(expected));
    QCOMPARE(seen.fileName, fileName);
}

void tst_MainWindow::closingSavesTheSettings_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("closing the window saves the settings") << "close";
    QTest::newRow("Ctrl+Q saves the settings") << "Ctrl+Q";
    QTest::newRow("the Quit action saves the settings") << "actionQuit";
}

void tst_MainWindow::closingSavesTheSettings()
{
    QFETCH(QString, how);

    Launcher launcher;
    MainWindow &window = *launcher.window;
    window.show();
    QApplication::setActiveWindow(&window);
    // Ctrl+Q works as a shortcut, and shortcuts reach a window only while it is active, so the
    // keys must not be sent earlier.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QString file = launcher.workingDirectory.settingsFile();
    // No file exists before closing, so one found afterwards must come from the close.
    QVERIFY(!QFile::exists(file));

    if (how == QLatin1String("close"))
        QVERIFY(window.close());
    else if (how == QLatin1String("Ctrl+Q"))
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    else
        launcher.use(how);

    // Waits by polling, so a window that closes only after further events have run passes too.
    QTRY_VERIFY(!window.isVisible());
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly | QIODevice::Text));
    // Looks for a whole line rather than a piece of one. Text mode turns "\r\n" into "\n", so no
    // carriage return is left on the line to spoil the match.
    QVERIFY(saved.readAll().split('\n').contains("[Settings]"));
}

void tst_MainWindow::aboutBoxIsOneModalDialogShownWithoutBlocking()
{
    Launcher launcher;
    launcher.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(launcher.window.get()));

    AboutDialog *shown = nullptr;
    // The first round opens the box, the second shows whether the same box is used again after it
    // was closed.
    for (int round = 0; round < 2; ++round) {
        // Closes a box that blocks the slot, so that the check below fails instead of hanging.
        const TestSupport::NextModal<AboutDialog> blocked(
            [](AboutDialog *dialog) { dialog->reject(); });
        launcher.use(QStringLiteral("actionAbout"));
        // An untouched handler means that the action returned without waiting for the box, which
        // is then still open for the checks below.
        QVERIFY(!blocked.handled());

        auto *about = qobject_cast<AboutDialog *>(QApplication::activeModalWidget());
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QVERIFY(about->isModal());
        QCOMPARE(about->parent(), launcher.window.get());
        // Skipped in the first round, when there is no earlier box to compare with.
        if (shown)
            QCOMPARE(about, shown);
        shown = about;
        // Rejecting hides the box but must not delete it, since the next round expects the same
        // pointer.
        about->reject();
        QVERIFY(!about->isVisible());
    }
    // Counts hidden boxes too, so a second one created and left behind would be noticed.
    QCOMPARE(launcher.window->findChildren<AboutDialog *>().size(), 1);
}

// The mods dialog and the about box are built when they are first opened. Until then the mods
// list is kept as read from the settings and saved again as it was, and the dialog shows it when
// it opens.
void tst_MainWindow::dialogsAreBuiltWhenFirstOpened()
{
    TestSupport::ScopedWorkingDirectory cwd;
    const QStringList mods = {QStringLiteral("zeta"), QStringLiteral("mods/alpha")};
    cwd.writeSettings({{"mods", mods.join(';')}});
    const auto storedMods = [&cwd] {
        return QSettings(cwd.settingsFile(), QSettings::IniFormat)
            .value(QStringLiteral("Settings/mods"))
            .toString();
    };
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.findChild<EditModsDialog *>());
        QVERIFY(!window.findChild<AboutDialog *>());
        QVERIFY(window.close());
    }
    QCOMPARE(storedMods(), mods.join(';'));

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList listed;
    {
        const TestSupport::NextModal<EditModsDialog> handled([&](EditModsDialog *dialog) {
            const auto *model =
                qobject_cast<QStringListModel *>(dialog->findChild<QListView *>()->model());
            listed = model ? model->stringList() : QStringList();
            dialog->reject();
        });
        window.findChild<QAbstractButton *>(QStringLiteral("editModsButton"))->click();
        QVERIFY(handled.handled());
    }
    QCOMPARE(listed, mods);
    QCOMPARE(window.findChildren<EditModsDialog *>().size(), 1);
    QCOMPARE(window.findChildren<EditModsDialog *>().constFirst(), window.modsDialog());
    QVERIFY(!window.findChild<AboutDialog *>());
    QVERIFY(window.close());
    QCOMPARE(storedMods(), mods.join(';'));
}

// Supplies main(), which creates the application and runs the tests. The moc file is included
// after it because the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
