// Reaching and naming every control without a mouse: what a screen reader announces, where Tab
// goes, and the keys of the mods dialog.

#include "editmodsdialog.h"
#include "gamefolder.h"
#include "mainwindow.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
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
        window = mainWindow.modsDialog();
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
}

} // namespace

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
    void keysPressTheFocusedButton_data();
    void keysPressTheFocusedButton();
    void modsDialogEnter_data();
    void modsDialogEnter();
    void keyOpensTheMenuBar_data();
    void keyOpensTheMenuBar();
    void keyOpensTheLaunchMenu_data();
    void keyOpensTheLaunchMenu();
    void descriptionsTellWhatIsMissing_data();
    void descriptionsTellWhatIsMissing();
    void helpMenuIsNamed();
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
    QWidget *windowOfWidget = &window;
    if (context == QLatin1String("EditModsDialog"))
        windowOfWidget = window.modsDialog();
    auto *widget = windowOfWidget->findChild<QWidget *>(objectName);
    QVERIFY(widget);
    QCOMPARE(accessibleName(widget), source);

    window.findChild<QAction *>(QStringLiteral("actionFrench"))->trigger();
    const QString french =
        QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData());
    QVERIFY2(french != source, "the catalogue has no French form");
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

namespace {

struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Space, Enter and the keypad's Enter, as rows of a table.
const QList<std::pair<const char *, Key>> &pressKeys()
{
    static const QList<std::pair<const char *, Key>> keys{
        {"Space", {Qt::Key_Space, Qt::NoModifier}},
        {"Enter", {Qt::Key_Return, Qt::NoModifier}},
        {"keypad Enter", {Qt::Key_Enter, Qt::KeypadModifier}},
    };
    return keys;
}

} // namespace

Q_DECLARE_METATYPE(Key)

void tst_Accessibility::keysPressTheFocusedButton_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<Key>("key");

    for (const char *button : {"gameButton", "editorButton", "browseButton", "resetButton",
                               "browseLesButton", "editModsButton"}) {
        for (const auto &[keyName, key] : pressKeys())
            QTest::addRow("%s on %s", keyName, button) << QString::fromLatin1(button) << key;
    }
}

// Every button of the main window: a focused one is pressed once by each key, and what it opens
// (the failed start's box, a file dialog, the mods dialog) is closed again.
void tst_Accessibility::keysPressTheFocusedButton()
{
    QFETCH(QString, objectName);
    QFETCH(Key, key);

    TestSupport::ScopedWorkingDirectory cwd;
    QVERIFY(switchEverythingOn(cwd));
    MainWindow mainWindow;
    QVERIFY(showActive(mainWindow, false));
    auto *button = mainWindow.findChild<QAbstractButton *>(objectName);
    QVERIFY(button && button->isEnabled());
    button->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), button);

    QSignalSpy clicks(button, &QAbstractButton::clicked);
    const TestSupport::NextModal<QDialog> opened(
        [](QDialog *dialog) { TestSupport::rejectDialog(dialog); });
    QTest::keyClick(button, key.key, key.modifiers);
    QCOMPARE(clicks.count(), 1);
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_Accessibility::modsDialogEnter_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Key>("key");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("result");

    // The second mod is current: each list button does its job on it and leaves the dialog open
    // (told by -1).
    const QStringList abc{"a", "b", "c"};
    const QList<std::tuple<const char *, QStringList, int>> rows{
        {"upButton", {"b", "a", "c"}, -1},    {"downButton", {"a", "c", "b"}, -1},
        {"deleteButton", {"a", "c"}, -1},     {"addButton", abc, -1},
        {"listView", abc, QDialog::Accepted}, {"OK", abc, QDialog::Accepted},
        {"Cancel", abc, QDialog::Rejected},
    };
    for (const auto &[focus, expected, result] : rows) {
        for (const auto &[keyName, key] : pressKeys()) {
            // Space does not reach OK from the list.
            if (QByteArray(focus) == "listView" && key.key == Qt::Key_Space)
                continue;
            QTest::addRow("%s on %s", keyName, focus)
                << QString::fromLatin1(focus) << key << expected << result;
        }
    }
}

// Enter does the focused list button's job, as Space does, and reaches OK only from the list and
// OK itself; Cancel stays Cancel.
void tst_Accessibility::modsDialogEnter()
{
    QFETCH(QString, focus);
    QFETCH(Key, key);
    QFETCH(QStringList, expected);
    QFETCH(int, result);

    const GameFolder gameFolder(QString(), QDir::currentPath());
    EditModsDialog dialog(&gameFolder, nullptr);
    dialog.modsList = QStringList{"a", "b", "c"};
    dialog.updateModel();
    auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
    // Add opens its folder dialog, which is cancelled.
    std::optional<TestSupport::NextModal<QFileDialog>> folderDialog;
    bool leftOpen = false;
    QStringList listAfterKey;
    const TestSupport::NextModal<EditModsDialog> handled([&](EditModsDialog *shown) {
        view->setCurrentIndex(view->model()->index(1, 0));
        QWidget *target = shown->findChild<QWidget *>(focus);
        if (!target) {
            for (QAbstractButton *button :
                 shown->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->buttons()) {
                if (button->text() == focus)
                    target = button;
            }
        }
        QVERIFY(target);
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        if (focus == QLatin1String("addButton"))
            folderDialog.emplace(TestSupport::answerNextFileDialog(QString()));
        QTest::keyClick(target, key.key, key.modifiers);
        leftOpen = shown->isVisible();
        listAfterKey = shown->modsList;
        if (leftOpen)
            shown->reject();
    });
    const int code = dialog.exec();
    QVERIFY(handled.handled());
    QCOMPARE(leftOpen ? -1 : code, result);
    if (folderDialog)
        QVERIFY(folderDialog->handled());
    QCOMPARE(listAfterKey, expected);
}

void tst_Accessibility::keyOpensTheMenuBar_data()
{
    QTest::addColumn<Qt::Key>("key");

    QTest::newRow("Alt") << Qt::Key_Alt;
    QTest::newRow("F10") << Qt::Key_F10;
}

// F10 does what Alt does: the menu bar takes the keyboard with its first menu selected and no
// menu open; Down opens that menu, and Escape twice gives the focus back where it was.
void tst_Accessibility::keyOpensTheMenuBar()
{
    QFETCH(Qt::Key, key);

    TestSupport::ScopedWorkingDirectory cwd;
    MainWindow mainWindow;
    QVERIFY(showActive(mainWindow, false));
    auto *menuBar = mainWindow.findChild<QMenuBar *>(QStringLiteral("menuBar"));
    auto *firstMenu = mainWindow.findChild<QMenu *>(QStringLiteral("menuFile"));
    QVERIFY(menuBar && firstMenu);
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);

    QTest::keyClick(focus, key);
    QTRY_COMPARE(menuBar->activeAction(), firstMenu->menuAction());
    QVERIFY(menuBar->hasFocus());
    QVERIFY(!QApplication::activePopupWidget());

    QTest::keyClick(menuBar, Qt::Key_Down);
    QTRY_COMPARE(QApplication::activePopupWidget(), firstMenu);
    QTest::keyClick(firstMenu, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTest::keyClick(menuBar, Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    QVERIFY(!menuBar->activeAction());
}

void tst_Accessibility::keyOpensTheLaunchMenu_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<bool>("firstSelected");

    for (const char *button : {"gameButton", "editorButton"}) {
        QTest::addRow("Shift+F10 on %s", button) << button << "Shift+F10" << true;
        QTest::addRow("the menu key on %s", button) << button << "menu key" << true;
        QTest::addRow("the mouse on %s", button) << button << "mouse" << false;
    }
}

// The launch buttons' menu opened from the keyboard has its first entry selected, so that Enter
// takes it; opened by the mouse, nothing is selected until the pointer moves.
void tst_Accessibility::keyOpensTheLaunchMenu()
{
    QFETCH(QString, objectName);
    QFETCH(QString, opener);
    QFETCH(bool, firstSelected);

    TestSupport::ScopedWorkingDirectory cwd;
    QVERIFY(switchEverythingOn(cwd));
    MainWindow mainWindow;
    QVERIFY(showActive(mainWindow, false));
    auto *button = mainWindow.findChild<QPushButton *>(objectName);
    QVERIFY(button);
    button->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), button);

    // The menu's state once it shows and has handled what was queued when it opened.
    QStringList offered;
    QString selected = QStringLiteral("<menu never shown>");
    int visibleTicks = 0;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, &poll, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || ++visibleTicks < 2)
            return;
        poll.stop();
        for (const QAction *action : menu->actions())
            offered.append(action->text());
        selected = menu->activeAction() ? menu->activeAction()->text() : QString();
        menu->close();
    });
    poll.start();

    if (opener == QLatin1String("Shift+F10")) {
        QTest::keyClick(button, Qt::Key_F10, Qt::ShiftModifier);
    } else {
        const QPoint position = button->rect().center();
        QContextMenuEvent event(opener == QLatin1String("mouse") ? QContextMenuEvent::Mouse
                                                                 : QContextMenuEvent::Keyboard,
                                position, button->mapToGlobal(position));
        QCoreApplication::sendEvent(button, &event);
    }
    QCOMPARE(offered, (QStringList{"Copy command line", "Save as script…"}));
    QCOMPARE(selected, firstSelected ? offered.first() : QString());
}

QString accessibleDescription(QWidget *widget)
{
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(widget);
    return interface ? interface->text(QAccessible::Description) : QStringLiteral("<no interface>");
}

void tst_Accessibility::descriptionsTellWhatIsMissing_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("folder"); // "<none>": none chosen; relative to the working folder
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("missing"); // %1: the folder, %2: the level, both as shown

    const QString en = QStringLiteral("en");
    const QString fr = QStringLiteral("fr");
    QTest::newRow("a first start") << en << "<none>"
                                   << "data/1.txt"
                                   << "No game folder is chosen: choose it with Launcher › Game › "
                                      "Location.";
    QTest::newRow("a first start in French")
        << fr << "<none>"
        << "data/1.txt"
        << "Aucun dossier du jeu n'est choisi : choisissez-le avec Lanceur › Jeu › Emplacement.";
    QTest::newRow("a game folder that is gone")
        << en << "gone"
        << "level.txt"
        << "The game folder %1 is not there: choose it with Launcher › Game › Location.";
    QTest::newRow("no level file") << en << "game"
                                   << ""
                                   << "No level file is chosen.";
    QTest::newRow("a level file that is not there") << en << "game"
                                                    << "missing.txt"
                                                    << "The level file %2 is not there.";
    QTest::newRow("a level file that is not there, in French")
        << fr << "game"
        << "missing.txt"
        << "Le fichier de niveau %2 est introuvable.";
    QTest::newRow("everything there") << en << "game"
                                      << "level.txt"
                                      << "";
    QTest::newRow("everything there, in French") << fr << "game"
                                                 << "level.txt"
                                                 << "";
}

// While Game cannot start, the level field, which Tab reaches, says what is missing; the launch
// buttons' descriptions begin with their tooltips, then name the program or what is missing, and
// tell of their menu, in the language in effect.
void tst_Accessibility::descriptionsTellWhatIsMissing()
{
    QFETCH(QString, language);
    QFETCH(QString, folder);
    QFETCH(QString, level);
    QFETCH(QString, missing);

    TestSupport::ScopedWorkingDirectory cwd;
    QVERIFY(QDir(cwd.path()).mkpath(QStringLiteral("game")));
    TestSupport::writeFile(cwd.filePath(QStringLiteral("game/level.txt")));
    const QString folderPath = QDir::toNativeSeparators(cwd.filePath(folder));
    QVariantMap values{{"language", language}, {"levelFile", level}};
    if (folder != QLatin1String("<none>"))
        values.insert(QStringLiteral("gameMainFolder"), cwd.filePath(folder));
    cwd.writeSettings(values);
    MainWindow window;
    missing.replace(QLatin1String("%1"), folderPath)
        .replace(QLatin1String("%2"),
                 QDir::toNativeSeparators(cwd.filePath(folder + QLatin1Char('/') + level)));

    auto *field = window.findChild<QWidget *>(QStringLiteral("browseEdit"));
    QCOMPARE(accessibleDescription(field), missing);
    const QString program = QDir::toNativeSeparators(
        cwd.filePath(folder == "<none>" ? "Tallowick.exe" : folder + "/Tallowick.exe"));
    const bool french = language == QLatin1String("fr");
    const QString starts =
        (french ? QStringLiteral("Démarre %1.") : QStringLiteral("Starts %1.")).arg(program);
    const QString menu = french ? QStringLiteral("Maj+F10 ouvre son menu : copier la ligne de "
                                                 "commande, ou l'enregistrer comme script.")
                                : QStringLiteral("Shift+F10 opens its menu: copy the command "
                                                 "line, or save it as a script.");
    for (const char *name : {"gameButton", "editorButton"}) {
        auto *button = window.findChild<QWidget *>(QLatin1String(name));
        QCOMPARE(button->isEnabled(), missing.isEmpty());
        QCOMPARE(accessibleDescription(button),
                 button->toolTip() + ". " + (missing.isEmpty() ? starts : missing) + " " + menu);
    }

    // The texts follow a switch of language.
    window
        .findChild<QAction *>(french ? QStringLiteral("actionEnglish")
                                     : QStringLiteral("actionFrench"))
        ->trigger();
    QTRY_VERIFY(!accessibleDescription(window.findChild<QWidget *>(QStringLiteral("gameButton")))
                     .contains(french ? QStringLiteral("Démarre") : QStringLiteral("Starts")));
    QVERIFY(accessibleDescription(window.findChild<QWidget *>(QStringLiteral("gameButton")))
                .startsWith(window.findChild<QWidget *>(QStringLiteral("gameButton"))->toolTip()));
    QCOMPARE(accessibleDescription(field).isEmpty(), missing.isEmpty());
}

// The "?" menu is named for what it holds, in the language in effect, in the menu bar and as the
// menu; its title stays the sign.
void tst_Accessibility::helpMenuIsNamed()
{
    TestSupport::ScopedWorkingDirectory cwd;
    MainWindow window;
    auto *menuBar = window.findChild<QMenuBar *>(QStringLiteral("menuBar"));
    auto *menu = window.findChild<QMenu *>(QStringLiteral("menu"));
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(menuBar);
    QVERIFY(bar && menu);
    QCOMPARE(bar->childCount(), 2);
    QAccessibleInterface *entry = bar->child(1);
    QVERIFY(entry);
    QCOMPARE(entry->role(), QAccessible::MenuItem);
    QCOMPARE(entry->object(), menu->menuAction());
    QCOMPARE(entry->text(QAccessible::Name), QStringLiteral("Help"));
    QCOMPARE(accessibleName(menu), QStringLiteral("Help"));
    QCOMPARE(entry->childCount(), 1);
    QCOMPARE(entry->child(0)->object(), menu);
    QCOMPARE(entry->child(0)->parent()->object(), menu->menuAction());
    QCOMPARE(bar->child(0)->text(QAccessible::Name), QStringLiteral("Launcher"));
    QCOMPARE(menu->title(), QStringLiteral("?"));

    window.findChild<QAction *>(QStringLiteral("actionFrench"))->trigger();
    QTRY_COMPARE(entry->text(QAccessible::Name), QStringLiteral("Aide"));
    QCOMPARE(menu->title(), QStringLiteral("?"));

    // Its action opens it, as for the other entries.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAccessibleActionInterface *actions = entry->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::showMenuAction()});
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_COMPARE(QApplication::activePopupWidget(), menu);
    QVERIFY(entry->state().focused);
    menu->close();
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
