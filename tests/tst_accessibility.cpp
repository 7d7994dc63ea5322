// Reaching and naming every control without a mouse: what a screen reader announces, where Tab
// goes, and the keys of the mods dialog.

#include "editmodsdialog.h"
#include "gamefolder.h"
#include "mainwindow.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace {

// Asks the accessibility interface, as a screen reader does, instead of reading the widget's
// accessibleName property. A name that comes from a label or a tooltip therefore counts as well.
// The text for a missing interface makes a failed comparison readable.
QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(widget);
    return interface ? interface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// Everything a user operates, whatever its focus policy says: a control that Tab skips is a
// fault, not an exception. A spin box's inner line edit is the spin box.
QList<QWidget *> controlsOf(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(widget)
                             || qobject_cast<QAbstractSpinBox *>(widget)
                             || qobject_cast<QAbstractItemView *>(widget)
                             || (qobject_cast<QLineEdit *>(widget)
                                 && !qobject_cast<QAbstractSpinBox *>(widget->parentWidget()));
        // isVisibleTo() asks whether the widget would show if the window did. It also leaves out
        // the controls of the mods dialog when the main window is searched: they are among its
        // descendants, but their dialog is hidden.
        if (control && widget->isEnabled() && widget->isVisibleTo(window))
            controls.append(widget);
    }
    return controls;
}

QStringList names(const QList<QWidget *> &widgets)
{
    QStringList result;
    for (QWidget *widget : widgets) {
        // The standard buttons of a button box have no object name.
        result.append(widget->objectName().isEmpty() ? accessibleName(widget)
                                                     : widget->objectName());
    }
    // Sorted, because one list comes in Tab order and the other in the order of the child objects.
    // Duplicates stay, so a control visited twice makes the lists differ.
    result.sort();
    return result;
}

// Settings that switch every option on, with an existing level: every control is enabled.
bool switchEverythingOn(const TestSupport::ScopedWorkingDirectory &cwd)
{
    // An empty file is enough, as the level only has to exist. The settings name it relative to
    // the working directory, which is this same folder.
    QFile level(cwd.filePath(QStringLiteral("level.txt")));
    if (!level.open(QIODevice::WriteOnly))
        return false;
    QVariantMap values{{"levelFile", "level.txt"}};
    for (const char *key :
         {"useLes", "manualNbOfCats", "manualNbOfRandomWalls", "manualNbOfLives", "noWarningAtSave",
          "emptyLevel", "debugMode", "enableVSync", "adjustWindowSize", "defineFpsLimit"})
        values.insert(QLatin1String(key), true);
    // Call this before the main window is built, as the tests here do, so that the window finds
    // these settings when it starts.
    cwd.writeSettings(values);
    return true;
}

// The main window, or its mods dialog, shown as the active window; null when it did not become
// active.
QWidget *showActive(MainWindow &mainWindow, bool modsDialog)
{
    QWidget *window = &mainWindow;
    if (modsDialog)
        window = mainWindow.findChild<EditModsDialog *>();
    // Shown with show() even for the dialog: exec() would not return until it was closed, and the
    // caller still has to send its keys.
    window->show();
    window->activateWindow();
    // Only the active window has a focus widget, so the Tab tests cannot start before this wait
    // succeeds.
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
}

} // namespace

// Names are read through the accessibility interface, and Tab is followed by sending real key
// presses and asking the application where the focus went. The tests of the mods dialog's keys run
// it with exec() and act from a NextModal handler, which waits until the dialog is active so that
// its shortcuts respond. Tests that build a main window first enter a fresh folder, so that a
// settings.ini from elsewhere cannot change which controls are enabled.
class tst_Accessibility : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void namesFollowTheLanguage_data();
    void namesFollowTheLanguage();
    void tabReachesEveryControl_data();
    void tabReachesEveryControl();
    void tabFollowsTheReadingOrder_data();
    void tabFollowsTheReadingOrder();
    void modsDialogKeys_data();
    void modsDialogKeys();
    void insertAddsAsTheAddButtonDoes();
};

void tst_Accessibility::namesFollowTheLanguage_data()
{
    // The source text serves twice: it is the name expected in English and, together with the
    // context, the key to its translation.
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");

    QTest::newRow("the level field is named by its label") << "browseEdit"
                                                           << "MainWindow"
                                                           << "Level file :";
    QTest::newRow("the width box is named by its label") << "levelXSpinBox"
                                                         << "MainWindow"
                                                         << "X size";
    QTest::newRow("the height box is named by its label") << "levelYSpinBox"
                                                          << "MainWindow"
                                                          << "Y size";
    QTest::newRow("the level browse button says what it picks") << "browseButton"
                                                                << "MainWindow"
                                                                << "Choose a level file";
    QTest::newRow("the mods dialog's add button is named by its tooltip") << "addButton"
                                                                          << "EditModsDialog"
                                                                          << "Add a mod";
    QTest::newRow("the remove button is named by its tooltip") << "deleteButton"
                                                               << "EditModsDialog"
                                                               << "Remove this mod";
    QTest::newRow("the up button is named by its tooltip") << "upButton"
                                                           << "EditModsDialog"
                                                           << "Go up";
    QTest::newRow("the down button is named by its tooltip") << "downButton"
                                                             << "EditModsDialog"
                                                             << "Go down";
    QTest::newRow("the mods list says what it holds and in which order")
        << "listView"
        << "EditModsDialog"
        << "Mods to use, highest priority first";
    QTest::newRow("the cats box says what it counts") << "numberOfCatsSpinBox"
                                                      << "MainWindow"
                                                      << "Number of cats";
    QTest::newRow("the random walls box says what it counts") << "numberOfRWSpinBox"
                                                              << "MainWindow"
                                                              << "Number of random walls";
    QTest::newRow("the lives box says what it counts") << "numberOfLivesSpinBox"
                                                       << "MainWindow"
                                                       << "Number of lives (player)";
    QTest::newRow("the frame rate box says what it counts") << "fpsLimitSpinBox"
                                                            << "MainWindow"
                                                            << "Frames per second at most";
}

void tst_Accessibility::namesFollowTheLanguage()
{
    QFETCH(QString, objectName);
    QFETCH(QString, context);
    QFETCH(QString, source);

    TestSupport::ScopedWorkingDirectory cwd;
    MainWindow window;
    // The rows for the mods dialog are found from the main window too, since the dialog is its
    // child. Nothing has to be shown for this test.
    auto *widget = window.findChild<QWidget *>(objectName);
    QVERIFY(widget);
    QCOMPARE(accessibleName(widget), source);

    window.findChild<QAction *>(QStringLiteral("actionFrench"))->trigger();
    // Looked up after the switch, because translate() searches the translators installed at the
    // moment of the call.
    const QString french =
        QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData());
    // translate() gives back the source when it finds no entry. Without this check, a missing
    // translation would pass as a name that simply stayed English.
    QVERIFY2(french != source, "the catalogue has no French form");
    // Widgets learn of a new language through events, so the name may change only once the event
    // loop has run; this retries until then.
    QTRY_COMPARE(accessibleName(widget), french);
}

void tst_Accessibility::tabReachesEveryControl_data()
{
    QTest::addColumn<bool>("everythingOn");
    QTest::addColumn<bool>("modsDialog");

    // Without a settings file some controls may be disabled. controlsOf() leaves those out and Tab
    // skips them, so both sides of the comparison shrink alike.
    QTest::newRow("the main window as first started") << false << false;
    QTest::newRow("the main window with every option switched on") << true << false;
    QTest::newRow("the mods dialog") << false << true;
}

void tst_Accessibility::tabReachesEveryControl()
{
    QFETCH(bool, everythingOn);
    QFETCH(bool, modsDialog);

    TestSupport::ScopedWorkingDirectory cwd;
    if (everythingOn)
        QVERIFY(switchEverythingOn(cwd));
    MainWindow mainWindow;
    QWidget *window = showActive(mainWindow, modsDialog);
    QVERIFY(window);

    const QList<QWidget *> controls = controlsOf(window);
    // Guards against a search that finds next to nothing, which would make the comparison below
    // prove little. Even the mods dialog passes, with its list, four buttons and the buttons of
    // its box.
    QVERIFY(controls.size() > 4);
    QWidget *first = QApplication::focusWidget();
    QVERIFY(first);
    QList<QWidget *> visited{first};
    // The bound ends a walk that never gets back to its start, for instance one caught between two
    // later controls. With 6 controls it stops after 12 presses, and the check after the loop then
    // fails.
    for (int i = 0; i < controls.size() * 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Checked before appending, so that the first control is counted once and not again at the
        // end of the round.
        if (QApplication::focusWidget() == first)
            break;
        visited.append(QApplication::focusWidget());
    }
    QCOMPARE(QApplication::focusWidget(), first);
    // Compares in both directions: a control that Tab skips fails, and so does a stop that
    // controlsOf() does not count as a control.
    QCOMPARE(names(visited), names(controls));
}

void tst_Accessibility::tabFollowsTheReadingOrder_data()
{
    QTest::addColumn<bool>("modsDialog");
    QTest::addColumn<QStringList>("expected");

    // Top to bottom, left to right: the left group before the right one, the check boxes of the
    // global settings before the button beside them, each check box before what it enables.
    QTest::newRow("the main window")
        << false << QStringList{"browseEdit",           "browseButton",
                                "gameButton",           "editorButton",
                                "defineCatsNumberBox",  "numberOfCatsSpinBox",
                                "defineRWNumberBox",    "numberOfRWSpinBox",
                                "defineLivesNumberBox", "numberOfLivesSpinBox",
                                "noWarningAtSaveBox",   "emptyLevelBox",
                                "levelXSpinBox",        "levelYSpinBox",
                                "resetButton",          "useLesBox",
                                "browseLesEdit",        "browseLesButton",
                                "debugModeBox",         "enableVSyncBox",
                                "adjustWindowSizeBox",  "defineFpsLimitBox",
                                "fpsLimitSpinBox",      "editModsButton"};
    // The list, its buttons from the top, then the box's buttons as the box shows them.
    QTest::newRow("the mods dialog")
        << true << QStringList{"listView",  "upButton",     "downButton",
                               "addButton", "deleteButton", "<box buttons>"};
}

void tst_Accessibility::tabFollowsTheReadingOrder()
{
    QFETCH(bool, modsDialog);
    QFETCH(QStringList, expected);

    // Everything enabled, so that Tab passes everywhere.
    TestSupport::ScopedWorkingDirectory cwd;
    QVERIFY(switchEverythingOn(cwd));
    MainWindow mainWindow;
    QWidget *window = showActive(mainWindow, modsDialog);
    QVERIFY(window);

    // The box's buttons have no fixed place in the table, because QDialogButtonBox orders them by
    // the conventions of the platform or style. The placeholder gives way to their texts, read
    // from the dialog at hand.
    if (expected.last() == QLatin1String("<box buttons>")) {
        expected.removeLast();
        QList<QAbstractButton *> boxButtons =
            window->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->buttons();
        // Sorted by position from left to right, which needs the layout done; showActive() has
        // already shown the dialog by now.
        std::sort(boxButtons.begin(), boxButtons.end(),
                  [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
        for (const QAbstractButton *button : std::as_const(boxButtons))
            expected.append(button->text());
    }
    // The first control has the focus when the window opens.
    QStringList visited;
    // Each round notes where the focus is and then moves on, so the last press should wrap around.
    // In the main window the 24th Tab leaves editModsButton and must land on browseEdit again.
    for (int i = 0; i < expected.size(); ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        visited.append(focus->objectName().isEmpty() ? accessibleName(focus) : focus->objectName());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(visited, expected);
    QCOMPARE(QApplication::focusWidget()->objectName(), expected.first());
}

void tst_Accessibility::modsDialogKeys_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<int>("presses");
    // The row that is current before the first press, counted from 0; -1 means that no row is
    // current.
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QStringList>("expected");

    const QKeyCombination remove(Qt::Key_Delete);
    const QKeyCombination up(Qt::ControlModifier, Qt::Key_Up);
    const QKeyCombination down(Qt::ControlModifier, Qt::Key_Down);
    const QStringList abc{"a", "b", "c"};

    // Row 1 is "b", so "a" and "c" remain.
    QTest::newRow("Delete removes the current mod") << remove << 1 << 1 << QStringList{"a", "c"};
    QTest::newRow("Delete with no current mod does nothing") << remove << 1 << -1 << abc;
    QTest::newRow("Ctrl+Up moves the current mod up") << up << 1 << 1 << QStringList{"b", "a", "c"};
    // Row 2 is "c". The first press gives a, c, b and the second c, a, b, but only if the current
    // row follows the mod. Had it stayed at row 2, the second press would have moved "b" back and
    // restored a, b, c.
    QTest::newRow("Ctrl+Up pressed again moves the same mod on")
        << up << 2 << 2 << QStringList{"c", "a", "b"};
    QTest::newRow("Ctrl+Up on the first mod does nothing") << up << 1 << 0 << abc;
    QTest::newRow("Ctrl+Down moves the current mod down")
        << down << 1 << 0 << QStringList{"b", "a", "c"};
    QTest::newRow("Ctrl+Down on the last mod does nothing") << down << 1 << 2 << abc;
    QTest::newRow("Ctrl+Down with no current mod does nothing") << down << 1 << -1 << abc;
}

void tst_Accessibility::modsDialogKeys()
{
    QFETCH(QKeyCombination, key);
    QFETCH(int, presses);
    QFETCH(int, currentRow);
    QFETCH(QStringList, expected);

    // The root is empty because the mods are put into the list directly. The dialog is given a
    // pointer to this object, which is declared first and so outlives it.
    const GameFolder gameFolder(QString(), QDir::currentPath());
    EditModsDialog dialog(&gameFolder, nullptr);
    dialog.modsList = QStringList{"a", "b", "c"};
    // Brings the names into the model before the handler asks for a row; without rows, every index
    // would be invalid and no mod could become current.
    dialog.updateModel();
    auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
    // Needs a name and must come before exec(): a temporary would end the watch at once, and after
    // exec() it would be too late. The captured locals remain valid because exec() returns within
    // this function.
    const TestSupport::NextModal<EditModsDialog> handled([&](EditModsDialog *shown) {
        // The list has the focus and so a current row; -1 stands for none, as after a change.
        view->setCurrentIndex(currentRow >= 0 ? view->model()->index(currentRow, 0)
                                              : QModelIndex());
        // The keys go to the dialog and not straight to the list, so what is tested is that they
        // work as shortcuts of the whole dialog.
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(shown, key.key(), key.keyboardModifiers());
        // Ends exec(); without it the test would wait in the dialog's loop.
        shown->accept();
    });
    dialog.exec();
    // Tells a dialog that was never driven from one whose keys did nothing, which in several rows
    // is the expected result.
    QVERIFY(handled.handled());
    QCOMPARE(dialog.modsList, expected);
}

void tst_Accessibility::insertAddsAsTheAddButtonDoes()
{
    QTemporaryDir root;
    const GameFolder gameFolder(root.path(), QDir::currentPath());
    // The mod lies inside the game folder. The dialog is answered with this absolute path, and the
    // list must then hold it relative to that folder, as "mods/big".
    const QString mod = root.filePath(QStringLiteral("mods/big"));
    QVERIFY(QDir().mkpath(mod));
    EditModsDialog dialog(&gameFolder, nullptr);

    QString caption;
    // Declared out here but filled in the handler, so that the watch outlives the handler and can
    // still be asked after exec() whether it answered.
    std::optional<TestSupport::NextModal<QFileDialog>> answered;
    const TestSupport::NextModal<EditModsDialog> handled([&](EditModsDialog *shown) {
        // Set up before the key press, because that press is what opens the folder dialog.
        answered.emplace(TestSupport::answerNextFileDialog(mod, &caption));
        QTest::keyClick(shown, Qt::Key_Insert);
        shown->accept();
    });
    dialog.exec();
    QVERIFY(handled.handled());
    // Both parts are needed: the handler filled the optional, and the folder dialog really
    // appeared and was answered.
    QVERIFY(answered && answered->handled());
    // The caption shows that Insert opened the dialog for a folder mod and not some other file
    // dialog.
    QCOMPARE(caption, QStringLiteral("Choose a folder mod"));
    QCOMPARE(dialog.modsList, QStringList{QStringLiteral("mods/big")});
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
