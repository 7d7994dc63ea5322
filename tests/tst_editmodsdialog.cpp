#include "editmodsdialog.h"

#include "gamefolder.h"
#include "linebreaks.h"
#include "mainwindow.h"
#include "testsupport.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

class tst_EditModsDialog : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it constructs the application object, so it suits settings that
    // must be in place by then. It is found by its name and has to stay public and static.
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void texts();
    void add_data();
    void add();
    void addOpensAtTheCurrentGameFolder();
    void removeAndMove_data();
    void removeAndMove();
    void noEditingInPlace();
    void closing_data();
    void closing();
    void cancelThroughTheMainWindow();
};

namespace {

// A dialog as the main window sets it up: bound to a game folder it does not own, and with
// rejected() putting back the list of the opening.
struct Fixture
{
    // Declared before the dialog, which keeps its address: members are built in this order and
    // destroyed in reverse, so the folder outlives its user.
    GameFolder gameFolder{QString(), QDir::currentPath()};
    EditModsDialog dialog{&gameFolder, nullptr};

    explicit Fixture(const QStringList &mods = {})
    {
        // Connected here because the tests have no main window to do it; without it a rejected
        // dialog would keep its edits and the cancelling rows of closing() would fail.
        QObject::connect(&dialog, &QDialog::rejected, &dialog,
                         &EditModsDialog::restoreListFromBackup);
        // The list is set directly, so the view learns of it only through updateModel().
        dialog.modsList = mods;
        dialog.updateModel();
    }

    QListView *view() const { return dialog.findChild<QListView *>(QStringLiteral("listView")); }
    QToolButton *button(const QString &name) const { return dialog.findChild<QToolButton *>(name); }
    QStringList shown() const
    {
        // Reads what the view displays rather than modsList, so a test can notice when the two
        // drift apart. A model of another type gives an empty list.
        const auto *model = qobject_cast<QStringListModel *>(view()->model());
        return model ? model->stringList() : QStringList();
    }

    // Clicks Add and answers the folder dialog with `folder` (null cancels it).
    void add(const QString &folder, QString *directory = nullptr, QString *caption = nullptr)
    {
        // Armed before the click, as the folder dialog has come and gone by the time click()
        // returns.
        const auto answered = TestSupport::answerNextFileDialog(folder, caption, directory);
        button(QStringLiteral("addButton"))->click();
        // A failing QVERIFY returns from this helper only; the calling test is marked as failed
        // but runs on.
        QVERIFY(answered.handled());
    }
};

// Test data name folders below a temporary root written as "@".
QString underRoot(QString text, const QString &root)
{
    // Null has to stay null, since add() takes it as cancelling the folder dialog. With the root
    // /tmp/r, "@/T/mods/big" becomes "/tmp/r/T/mods/big".
    return text.isNull() ? text : text.replace(QLatin1Char('@'), root);
}

// The list is taken by value, so replacing its texts in place leaves the caller's list alone.
QStringList underRoot(QStringList list, const QString &root)
{
    for (QString &text : list)
        text = underRoot(text, root);
    return list;
}

} // namespace

void tst_EditModsDialog::texts()
{
    Fixture f;
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Edit mods"));
    QCOMPARE(f.dialog.findChild<QLabel *>(QStringLiteral("label"))->text(),
             QStringLiteral("Highest : lowest priority "));
    const QList<std::pair<QString, QString>> toolTips{{"addButton", "Add a mod"},
                                                      {"deleteButton", "Remove this mod"},
                                                      {"upButton", "Go up"},
                                                      {"downButton", "Go down"}};
    for (const auto &[name, toolTip] : toolTips) {
        QCOMPARE(f.button(name)->toolTip(), toolTip);
        // The buttons carry no text, which leaves the tool tip as the only wording to check.
        QVERIFY(f.button(name)->text().isEmpty());
    }
    // Equal current, minimum and maximum sizes together mean that the user cannot resize the
    // dialog.
    QCOMPARE(f.dialog.size(), QSize(320, 240));
    QCOMPARE(f.dialog.minimumSize(), QSize(320, 240));
    QCOMPARE(f.dialog.maximumSize(), QSize(320, 240));
    QVERIFY(f.dialog.modsList.isEmpty());
}

void tst_EditModsDialog::add_data()
{
    // An empty text stands for no game folder; one without "@" is relative to the working
    // directory.
    QTest::addColumn<QString>("gameFolder");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("chosen"); // a null string cancels the folder dialog
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("warned"); // that a folder holding the separator cannot be a mod

    // With the root R, the game folder is R/T and the choice R/T/mods/big; cutting "R/T/" leaves
    // "mods/big", which goes after "a".
    QTest::newRow("a folder inside the game folder is stored relative")
        << "@/T" << QStringList{"a"} << "@/T/mods/big" << QStringList{"a", "mods/big"} << false;
    QTest::newRow("a folder elsewhere is stored whole")
        << "@/T" << QStringList() << "@/extra" << QStringList{"@/extra"} << false;
    QTest::newRow("the game folder itself is not a mod")
        << "@/T" << QStringList() << "@/T" << QStringList() << false;
    // "R/Tools/x" begins with the text "R/T" but does not lie below that folder. A plain prefix
    // comparison would wrongly cut it, so the match has to end at a slash.
    QTest::newRow("a sibling folder sharing the game folder's name is stored whole")
        << "@/T" << QStringList() << "@/Tools/x" << QStringList{"@/Tools/x"} << false;
    QTest::newRow("without a game folder every folder is stored whole")
        << "" << QStringList() << "@/T/mods/big" << QStringList{"@/T/mods/big"} << false;
    // Duplicates are found in the stored form: the chosen whole path shortens to "mods/big", which
    // is already there.
    QTest::newRow("a folder already listed is not added twice")
        << "@/T" << QStringList{"mods/big"} << "@/T/mods/big" << QStringList{"mods/big"} << false;
    // Both entries name one folder, but "R/T/mods/big" and "mods/big" differ as texts, so the
    // second is added and the first is not rewritten.
    QTest::newRow("a folder once stored whole is a new entry when now inside the game folder")
        << "@/T" << QStringList{"@/T/mods/big"} << "@/T/mods/big"
        << QStringList{"@/T/mods/big", "mods/big"} << false;
    // The separator sits in the part left after shortening, "a;b"; the next row has it in a path
    // that is stored whole.
    QTest::newRow("an entry holding the separator is refused")
        << "@/T" << QStringList{"a"} << "@/T/a;b" << QStringList{"a"} << true;
    QTest::newRow("a whole path holding the separator is refused")
        << "" << QStringList() << "@/x;y" << QStringList() << true;
    QTest::newRow("cancelling the folder dialog adds nothing")
        << "@/T" << QStringList{"a"} << QString() << QStringList{"a"} << false;
    // "@" is also the launcher's working directory, which relative game folders lie in.
    QTest::newRow("a folder inside a relative game folder is stored relative")
        << "T" << QStringList() << "@/T/mods/big" << QStringList{"mods/big"} << false;
    QTest::newRow("a game folder stored with a trailing slash still cuts its folders")
        << "./T/" << QStringList() << "@/T/mods/big" << QStringList{"mods/big"} << false;
    QTest::newRow("a game folder stored with a trailing slash is still not a mod")
        << "@/T/" << QStringList() << "@/T" << QStringList() << false;
    QTest::newRow("a relative game folder itself is not a mod")
        << "./T" << QStringList() << "@/T" << QStringList() << false;
    // "." resolves to the root itself, so R/mods/big lies inside it and loses only "R/".
    QTest::newRow("a dot game folder stores the folders of the launcher's folder relative")
        << "." << QStringList() << "@/mods/big" << QStringList{"mods/big"} << false;
}

void tst_EditModsDialog::add()
{
    QFETCH(QString, gameFolder);
    QFETCH(QStringList, before);
    QFETCH(QString, chosen);
    QFETCH(QStringList, after);
    QFETCH(bool, warned);

    // Has to exist before the Fixture, whose GameFolder takes QDir::currentPath() when it is
    // built; relative game folders such as "T" are resolved against that.
    TestSupport::ScopedWorkingDirectory root;
    gameFolder = underRoot(gameFolder, root.path());
    chosen = underRoot(chosen, root.path());
    after = underRoot(after, root.path());
    // Empty texts are skipped: they mean no game folder or a cancelled dialog. A relative game
    // folder is created below the working directory, which is the root.
    for (const QString &folder : {gameFolder, chosen})
        QVERIFY(folder.isEmpty() || QDir().mkpath(folder));

    Fixture f(underRoot(before, root.path()));
    // Assigns into the object the dialog already points at, so the dialog works with the new
    // folder without being told.
    f.gameFolder = f.gameFolder.withText(gameFolder);
    QString title;
    QString text;
    QString folders;
    // Stays armed in every row. Where no warning is due it is simply never called, and handled()
    // then has to be false.
    const TestSupport::NextModal<QMessageBox> warning([&](QMessageBox *box) {
        title = box->windowTitle();
        // Line breaks are taken out so that the comparison depends on the wording and not on where
        // the message is wrapped.
        text = withoutLineBreaks(box->text());
        folders = withoutLineBreaks(box->informativeText());
        box->button(QMessageBox::Ok)->click();
    });
    f.add(chosen);
    QCOMPARE(f.dialog.modsList, after);
    QCOMPARE(f.shown(), after);
    // Checks both directions: a refused folder must warn, and an accepted, repeated or cancelled
    // one must not.
    QCOMPARE(warning.handled(), warned);
    if (warned) {
        QCOMPARE(title, QStringLiteral("Mod not added"));
        QCOMPARE(text, QStringLiteral("The path of a mod cannot hold \";\": it separates the mods "
                                      "in the settings and on the game's command line."));
        // The warning names the whole chosen path, even where the entry would have been stored
        // relative.
        QCOMPARE(folders, QDir::toNativeSeparators(chosen));
    }
}

void tst_EditModsDialog::addOpensAtTheCurrentGameFolder()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString first = root.filePath(QStringLiteral("first"));
    const QString second = root.filePath(QStringLiteral("second"));
    for (const QString &folder : {first + "/m", second + "/n"})
        QVERIFY(QDir().mkpath(folder));

    Fixture f;
    f.gameFolder = f.gameFolder.withText(first);
    QString directory;
    QString caption;
    f.add(first + "/m", &directory, &caption);
    QCOMPARE(caption, QStringLiteral("Choose a folder mod"));
    QCOMPARE(directory, first);

    // The main window changes its folder after the dialog was made: the next Add follows it, and
    // the entries stored so far stay as they were.
    f.gameFolder = f.gameFolder.withText(second);
    // The caption is not asked for again, so that argument keeps its null default.
    f.add(second + "/n", &directory);
    QCOMPARE(directory, second);
    // "m" was cut against the first folder and is kept as it is; only "n" is cut against the
    // second. The extra parentheses stop the macro from splitting its arguments at the comma
    // inside the braces.
    QCOMPARE(f.dialog.modsList, (QStringList{"m", "n"}));
}

void tst_EditModsDialog::removeAndMove_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("currentRow"); // -1: no current row
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("after");

    const QStringList abc{"a", "b", "c"};
    const QString remove = QStringLiteral("deleteButton");
    const QString up = QStringLiteral("upButton");
    const QString down = QStringLiteral("downButton");

    // Gives six rows: each of the three buttons on an empty list and on a full list without a
    // current row.
    for (const QString &button : {remove, up, down}) {
        QTest::addRow("%s on an empty list does nothing", qPrintable(button))
            << QStringList() << -1 << QStringList{button} << QStringList();
        QTest::addRow("%s with no current row does nothing", qPrintable(button))
            << abc << -1 << QStringList{button} << abc;
    }
    QTest::newRow("remove takes the current row")
        << abc << 1 << QStringList{remove} << QStringList{"a", "c"};
    QTest::newRow("remove of the only entry empties the list")
        << QStringList{"a"} << 0 << QStringList{remove} << QStringList();
    // The current row is 2, yet row 0 goes: the entry is looked up by its text and the first match
    // wins. Removing row 2 itself would leave a, b, c.
    QTest::newRow("remove on the lower of two equal texts removes the upper one")
        << QStringList{"a", "b", "a", "c"} << 2 << QStringList{remove}
        << QStringList{"b", "a", "c"};
    QTest::newRow("up on the first row does nothing") << abc << 0 << QStringList{up} << abc;
    QTest::newRow("up on the second row makes it the first")
        << abc << 1 << QStringList{up} << QStringList{"b", "a", "c"};
    QTest::newRow("up on the last row")
        << abc << 2 << QStringList{up} << QStringList{"a", "c", "b"};
    QTest::newRow("down on the last row does nothing") << abc << 2 << QStringList{down} << abc;
    QTest::newRow("down on the first row")
        << abc << 0 << QStringList{down} << QStringList{"b", "a", "c"};
    // The first click turns a, b, c into a, c, b and clears the current row, so the second finds
    // nothing to move. Had the selection followed the entry, "c" would end up first.
    QTest::newRow("a second up needs a new selection")
        << abc << 2 << QStringList{up, up} << QStringList{"a", "c", "b"};
    // After "a" is gone no row is current; if the next row took its place, the second click would
    // remove "b" too.
    QTest::newRow("a second remove needs a new selection")
        << abc << 0 << QStringList{remove, remove} << QStringList{"b", "c"};
}

void tst_EditModsDialog::removeAndMove()
{
    QFETCH(QStringList, before);
    QFETCH(int, currentRow);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, after);

    Fixture f(before);
    // For -1 the view is left as the Fixture made it, with no current row.
    if (currentRow >= 0)
        f.view()->setCurrentIndex(f.view()->model()->index(currentRow, 0));
    for (const QString &name : clicks)
        f.button(name)->click();

    QCOMPARE(f.dialog.modsList, after);
    QCOMPARE(f.shown(), after);
    // Only a click that changed the list has to clear the selection; after one without effect its
    // state is left open.
    if (after != before) {
        // Qt keeps the current index and the selection separately, so both are checked.
        QVERIFY(!f.view()->currentIndex().isValid());
        QVERIFY(!f.view()->selectionModel()->hasSelection());
    }
}

void tst_EditModsDialog::noEditingInPlace()
{
    const QStringList mods{"a", "b"};
    Fixture f(mods);
    // The window has to be on screen before it can take the focus and the input sent below.
    f.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.dialog));
    QListView *view = f.view();
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);

    const QModelIndex first = view->model()->index(0, 0);
    view->setCurrentIndex(first);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
    // An item view edits a text in a line edit created as its child, so finding none means no
    // editor was opened.
    QVERIFY(!view->findChild<QLineEdit *>());
    const QPoint centre = view->visualRect(first).center();
    // Mouse events go to the viewport, which is the widget that receives them in an item view; the
    // keys go to the view itself.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    QVERIFY(!view->findChild<QLineEdit *>());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    // Typing could open an editor under another edit trigger, and Return would then commit "zz" to
    // the entry.
    QTest::keyClicks(view, QStringLiteral("zz"));
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(!view->findChild<QLineEdit *>());

    QCOMPARE(f.shown(), mods);
    QCOMPARE(f.dialog.modsList, mods);
}

void tst_EditModsDialog::closing_data()
{
    // closing() compares this with "ok", "cancel" and "escape"; any other text closes the window.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("keeps");

    QTest::newRow("OK keeps the edits") << "ok" << true;
    QTest::newRow("Cancel puts back the list of the opening") << "cancel" << false;
    QTest::newRow("Escape puts back the list of the opening") << "escape" << false;
    QTest::newRow("the close button puts back the list of the opening") << "close" << false;
}

void tst_EditModsDialog::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, keeps);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The Fixture's game folder is empty, so this path is stored whole and can be compared as it
    // is.
    const QString added = root.filePath(QStringLiteral("added"));
    QVERIFY(QDir().mkpath(added));

    const QStringList before{"a", "b"};
    Fixture f(before);
    QSignalSpy rejected(&f.dialog, &QDialog::rejected);
    // Runs while exec() is blocking. It first edits the list, so that each way of closing has
    // something to keep or to undo.
    const TestSupport::NextModal<EditModsDialog> handled([&](EditModsDialog *dialog) {
        f.view()->setCurrentIndex(f.view()->model()->index(0, 0));
        f.button(QStringLiteral("deleteButton"))->click();
        f.add(added);
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        if (how == QLatin1String("ok"))
            buttons->button(QDialogButtonBox::Ok)->click();
        else if (how == QLatin1String("cancel"))
            buttons->button(QDialogButtonBox::Cancel)->click();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
    });
    const int result = f.dialog.exec();
    QVERIFY(handled.handled());

    // From a, b the handler removes "a" and adds the folder, giving "b" and the whole path; a
    // rejected dialog has to be back at a, b.
    const QStringList expected = keeps ? QStringList{"b", added} : before;
    QCOMPARE(result, keeps ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // Exactly one rejected() is expected for each cancelling way, and none after OK.
    QCOMPARE(rejected.count(), keeps ? 0 : 1);
    QCOMPARE(f.dialog.modsList, expected);
    QCOMPARE(f.shown(), expected);
}

// The main window makes the connection that puts the list back; one opening's accepted edits
// survive a later cancelled opening and reach the settings file at the close.
void tst_EditModsDialog::cancelThroughTheMainWindow()
{
    TestSupport::ScopedWorkingDirectory cwd;
    const QString game = cwd.filePath(QStringLiteral("game"));
    for (const char *name : {"one", "two", "three", "four"})
        QVERIFY(QDir().mkpath(game + "/mods/" + QLatin1String(name)));
    cwd.writeSettings({{"gameMainFolder", game}, {"mods", "old"}});

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *editMods = window.findChild<QPushButton *>(QStringLiteral("editModsButton"));
    auto *dialog = window.modsDialog();
    QVERIFY(editMods && dialog);

    // Opens the dialog, adds the given mods through its folder dialog and ends with `button`.
    const auto edit = [&](const QStringList &names, QDialogButtonBox::StandardButton button) {
        const TestSupport::NextModal<EditModsDialog> handled([&](EditModsDialog *shown) {
            for (const QString &name : names) {
                const auto answered = TestSupport::answerNextFileDialog(game + "/mods/" + name);
                shown->findChild<QToolButton *>(QStringLiteral("addButton"))->click();
                QVERIFY(answered.handled());
            }
            shown->findChild<QDialogButtonBox *>()->button(button)->click();
        });
        QTest::mouseClick(editMods, Qt::LeftButton);
        QVERIFY(handled.handled());
    };

    edit({"one", "two"}, QDialogButtonBox::Cancel);
    QCOMPARE(dialog->modsList, QStringList{"old"});
    edit({"three"}, QDialogButtonBox::Ok);
    QCOMPARE(dialog->modsList, (QStringList{"old", "mods/three"}));
    edit({"four"}, QDialogButtonBox::Cancel);
    QCOMPARE(dialog->modsList, (QStringList{"old", "mods/three"}));

    window.close();
    QSettings saved(cwd.settingsFile(), QSettings::IniFormat);
    QCOMPARE(saved.value(QStringLiteral("Settings/mods")).toString(),
             QStringLiteral("old;mods/three"));
}

QTEST_MAIN(tst_EditModsDialog)
#include "tst_editmodsdialog.moc"
