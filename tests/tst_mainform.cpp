// The main window's form as the form class builds it: its objects, their places, rectangles,
// ranges, texts and menus. Most checks apply the form to a plain QMainWindow, which shows it
// exactly as setupUi leaves it; only the fixed window size needs the real MainWindow.

// The form class is generated for this test from the launcher's own form file.
#include "mainwindow.h"
#include "mainwindowtexts.h"
#include "spinboxranges.h"
#include "testsupport.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {

// A plain window with the form applied and nothing else.
struct Form
{
    // setupUi creates the child objects under the window and stores pointers to them in ui.
    Form() { ui.setupUi(&window); }

    // The window owns what setupUi creates, and ui only points at it. Pointers taken from ui are
    // therefore valid only as long as the window lives.
    QMainWindow window;
    Ui::MainWindow ui;
};

// Where an object sits: the layout cell that holds it, the widget whose layout it is, or the
// window's central widget or menu bar. Empty for an object that no layout manages.
QString placeOf(const QMainWindow &window, const QObject *object)
{
    // Asked before the layouts are searched, because QMainWindow's own layout also manages the
    // central widget and could otherwise be reported as its place.
    if (object == window.centralWidget())
        return QStringLiteral("central widget");
    if (object == window.menuBar())
        return QStringLiteral("menu bar");
    // Finds an object that is itself the top layout of a widget: mainLayout gives "layout of
    // layoutWidget". A nested layout belongs to no widget directly and falls through to the search
    // below.
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        if (widget->layout() == object)
            return QStringLiteral("layout of ") + widget->objectName();
    }
    // findChildren descends the whole tree, so layouts nested in other layouts are searched as
    // well.
    for (const QLayout *layout : window.findChildren<QLayout *>()) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            // An item holds a widget, is a layout, or is a spacer. For a spacer both calls return
            // null, so it matches no object but still takes up an index.
            if (item->widget() != object && item->layout() != object)
                continue;
            if (const auto *grid = qobject_cast<const QGridLayout *>(layout)) {
                int row, column, rowSpan, columnSpan;
                // The index in a grid says nothing about the cell, so row and column have to be
                // asked for. The spans are fetched only because the call demands them;
                // layoutsAndSpacers() checks those.
                grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
                return QStringLiteral("%1 row %2 column %3")
                    .arg(layout->objectName())
                    .arg(row)
                    .arg(column);
            }
            // Box items are counted from 1, unlike grid rows and columns, which start at 0.
            // label_2 is "horizontalLayout item 2" because a spacer occupies index 0.
            return QStringLiteral("%1 item %2").arg(layout->objectName()).arg(i + 1);
        }
    }
    return QString();
}

// Every text a form can set on an object, as it reads back.
QString textProperty(const QObject *object, const char *name)
{
    // A property the object lacks comes back as an invalid variant and ends up as an empty string,
    // so an empty result does not prove that the property exists.
    const QVariant value = object->property(name);
    // Portable text reads the same on every platform, such as "Ctrl+Q", where the native form may
    // differ.
    if (value.typeId() == QMetaType::QKeySequence)
        return value.value<QKeySequence>().toString(QKeySequence::PortableText);
    return value.toString();
}

// Entries of a menu or menu bar as shown: submenus by title, a separator as "-".
QStringList entries(const QWidget *menu)
{
    QStringList shown;
    // A submenu appears in its parent's list as an action whose text is the submenu's title, so
    // one loop covers both kinds of entry.
    for (const QAction *action : menu->actions())
        shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return shown;
}

} // namespace

class tst_MainForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void objects_data();
    void objects();
    void layoutsAndSpacers();
    void spinBoxRanges_data();
    void spinBoxRanges();
    void texts_data();
    void texts();
    void menus_data();
    void menus();
    void actionsAndIcons();
    void windowNameIsKeptWhenGiven();
    void nothingIsSetRightAfterSetupUi();
    void retranslatingTwiceChangesNothing();
    void quitClosesTheWindow();
    void mainWindowIsFixedAt480x420();

private:
    // Exists only between init() and cleanup(). Qt Test calls those two around each data row as
    // well as each plain test, so a change made by one test cannot reach the next.
    std::unique_ptr<Form> form;
};

void tst_MainForm::init()
{
    form = std::make_unique<Form>();
}

void tst_MainForm::cleanup()
{
    form.reset();
}

// Describes the form's object tree: class, parent, place and fixed rectangle. The row name is the
// object name, which objects() reads back to find the object.
void tst_MainForm::objects_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QRect>("rect"); // a null rectangle: none is fixed

    // Leaving out the rectangle passes a null one, which tells objects() to skip the geometry
    // check.
    const auto row = [](const char *name, const char *className, const char *parent,
                        const char *place, QRect rect = QRect()) {
        QTest::newRow(name) << className << parent << place << rect;
    };
    row("actionQuit", "QAction", "MainWindow", "");
    row("actionAbout", "QAction", "MainWindow", "");
    row("actionAboutQt", "QAction", "MainWindow", "");
    row("actionFrench", "QAction", "MainWindow", "");
    row("actionEnglish", "QAction", "MainWindow", "");
    row("actionLocation", "QAction", "MainWindow", "");
    row("mainWidget", "QWidget", "MainWindow", "central widget");
    row("layoutWidget", "QWidget", "mainWidget", "", QRect(0, 0, 571, 521));
    row("mainLayout", "QVBoxLayout", "layoutWidget", "layout of layoutWidget");
    // A nested layout has the outer layout as its parent, but a widget placed in it does not:
    // label_2 sits in horizontalLayout, yet its parent is layoutWidget, the widget carrying the
    // topmost layout.
    row("horizontalLayout", "QHBoxLayout", "mainLayout", "mainLayout item 1");
    row("label_2", "QLabel", "layoutWidget", "horizontalLayout item 2");
    row("browseEdit", "QLineEdit", "layoutWidget", "horizontalLayout item 3");
    row("browseButton", "QToolButton", "layoutWidget", "horizontalLayout item 4");
    row("gridLayout_2", "QGridLayout", "mainLayout", "mainLayout item 2");
    row("editorButton", "QPushButton", "layoutWidget", "gridLayout_2 row 0 column 2");
    row("gameButton", "QPushButton", "layoutWidget", "gridLayout_2 row 0 column 0");
    row("groupBox", "QGroupBox", "layoutWidget", "gridLayout_2 row 1 column 0");
    // Objects outside any layout have an empty place and are positioned by their rectangle alone,
    // relative to the parent.
    row("label_3", "QLabel", "groupBox", "", QRect(10, 20, 121, 16));
    row("layoutWidget1", "QWidget", "groupBox", "", QRect(10, 40, 171, 81));
    row("verticalLayout", "QVBoxLayout", "layoutWidget1", "layout of layoutWidget1");
    row("horizontalLayout_2", "QHBoxLayout", "verticalLayout", "verticalLayout item 1");
    row("defineCatsNumberBox", "QCheckBox", "layoutWidget1", "horizontalLayout_2 item 1");
    row("numberOfCatsSpinBox", "QSpinBox", "layoutWidget1", "horizontalLayout_2 item 2");
    row("horizontalLayout_3", "QHBoxLayout", "verticalLayout", "verticalLayout item 2");
    row("defineRWNumberBox", "QCheckBox", "layoutWidget1", "horizontalLayout_3 item 1");
    row("numberOfRWSpinBox", "QSpinBox", "layoutWidget1", "horizontalLayout_3 item 2");
    row("horizontalLayout_4", "QHBoxLayout", "verticalLayout", "verticalLayout item 3");
    row("defineLivesNumberBox", "QCheckBox", "layoutWidget1", "horizontalLayout_4 item 1");
    row("numberOfLivesSpinBox", "QSpinBox", "layoutWidget1", "horizontalLayout_4 item 2");
    row("groupBox_2", "QGroupBox", "layoutWidget", "gridLayout_2 row 1 column 2");
    row("emptyLevelBox", "QCheckBox", "groupBox_2", "", QRect(10, 50, 111, 21));
    row("levelXSpinBox", "QSpinBox", "groupBox_2", "", QRect(10, 90, 42, 22));
    row("levelYSpinBox", "QSpinBox", "groupBox_2", "", QRect(60, 90, 42, 22));
    row("label_4", "QLabel", "groupBox_2", "", QRect(10, 70, 46, 13));
    row("label_5", "QLabel", "groupBox_2", "", QRect(60, 70, 46, 13));
    row("noWarningAtSaveBox", "QCheckBox", "groupBox_2", "", QRect(10, 0, 261, 51));
    row("label_6", "QLabel", "groupBox_2", "", QRect(0, 110, 151, 31));
    row("resetButton", "QPushButton", "groupBox_2", "", QRect(110, 90, 71, 23));
    row("groupBox_3", "QGroupBox", "layoutWidget", "mainLayout item 3");
    row("browseLesEdit", "QLineEdit", "groupBox_3", "", QRect(10, 40, 378, 20));
    row("browseLesButton", "QToolButton", "groupBox_3", "", QRect(400, 40, 25, 20));
    row("layoutWidget2", "QWidget", "groupBox_3", "", QRect(10, 60, 181, 93));
    row("verticalLayout_2", "QVBoxLayout", "layoutWidget2", "layout of layoutWidget2");
    row("debugModeBox", "QCheckBox", "layoutWidget2", "verticalLayout_2 item 1");
    row("enableVSyncBox", "QCheckBox", "layoutWidget2", "verticalLayout_2 item 2");
    row("adjustWindowSizeBox", "QCheckBox", "layoutWidget2", "verticalLayout_2 item 3");
    row("horizontalLayout_5", "QHBoxLayout", "verticalLayout_2", "verticalLayout_2 item 4");
    row("defineFpsLimitBox", "QCheckBox", "layoutWidget2", "horizontalLayout_5 item 1");
    row("fpsLimitSpinBox", "QSpinBox", "layoutWidget2", "horizontalLayout_5 item 2");
    row("editModsButton", "QPushButton", "groupBox_3", "", QRect(200, 70, 131, 31));
    row("useLesBox", "QCheckBox", "groupBox_3", "", QRect(10, 20, 161, 16));
    // The one row with both a place and a rectangle. The size is still the form's own because the
    // window is never shown during this test.
    row("menuBar", "QMenuBar", "MainWindow", "menu bar", QRect(0, 0, 570, 21));
    row("menuFile", "QMenu", "menuBar", "");
    row("menuLanguage", "QMenu", "menuFile", "");
    row("menuGame", "QMenu", "menuFile", "");
    row("menu", "QMenu", "menuBar", "");
}

void tst_MainForm::objects()
{
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QString, place);
    QFETCH(QRect, rect);

    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // Searching for QObject covers widgets, layouts and actions alike. Requiring exactly one match
    // catches a missing object and also a name used twice.
    const auto matches = form->window.findChildren<QObject *>(name);
    QCOMPARE(matches.size(), 1);
    const QObject *object = matches.first();
    QCOMPARE(QString::fromLatin1(object->metaObject()->className()), className);
    // Stops the test here if there is no parent, before the next line dereferences it.
    QVERIFY(object->parent());
    QCOMPARE(object->parent()->objectName(), parentName);
    QCOMPARE(placeOf(form->window, object), place);
    // The cast yields null for layouts and actions, so only rows for widgets may give a rectangle.
    if (!rect.isNull())
        QCOMPARE(qobject_cast<const QWidget *>(object)->geometry(), rect);
}

// Every layout spaces by 6 with no margins and holds its items unstretched and unaligned; the
// grid leaves row 0 column 1 empty; the three spacers are fixed in one direction.
void tst_MainForm::layoutsAndSpacers()
{
    const Ui::MainWindow &ui = form->ui;
    for (const QLayout *layout : form->window.findChildren<QLayout *>()) {
        // Kept as a byte array because QVERIFY2 takes its message as a C string; the layout's name
        // then tells which one failed.
        const QByteArray name = layout->objectName().toLatin1();
        if (layout == form->window.layout())
            continue; // QMainWindow's own
        QVERIFY2(layout->contentsMargins().isNull(), name);
        if (const auto *grid = qobject_cast<const QGridLayout *>(layout)) {
            QCOMPARE(grid->horizontalSpacing(), 6);
            QCOMPARE(grid->verticalSpacing(), 6);
            // With each span equal to 1, the row and column reported by placeOf() describe an
            // item's cell completely.
            for (int i = 0; i < grid->count(); ++i) {
                int row, column, rowSpan, columnSpan;
                grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
                QCOMPARE(rowSpan, 1);
                QCOMPARE(columnSpan, 1);
            }
        } else {
            // A layout that is not a grid has to be a box. Any other kind gives null here and
            // fails at the next line instead of crashing.
            const auto *box = qobject_cast<const QBoxLayout *>(layout);
            QVERIFY2(box, name);
            QVERIFY2(box->spacing() == 6, name);
            for (int i = 0; i < box->count(); ++i)
                QVERIFY2(box->stretch(i) == 0, name);
        }
        for (int i = 0; i < layout->count(); ++i)
            QVERIFY2(layout->itemAt(i)->alignment() == Qt::Alignment(), name);
    }
    // itemAtPosition returns null for a cell that nothing occupies.
    QCOMPARE(ui.gridLayout_2->itemAtPosition(0, 1), nullptr);

    // Spacers are not QObjects, so the name lookup in objects() cannot reach them. Each is taken
    // from ui and compared with the item found at its expected spot. The fixed direction goes with
    // the hint: verticalSpacer is fixed vertically at 60, horizontalSpacer horizontally at 40.
    const struct
    {
        QSpacerItem *spacer;
        QLayoutItem *expectedAt;
        QSize hint;
        QSizePolicy::Policy horizontal;
        QSizePolicy::Policy vertical;
    } spacers[] = {
        {ui.verticalSpacer, ui.horizontalLayout->itemAt(0), QSize(20, 60), QSizePolicy::Minimum,
         QSizePolicy::Fixed},
        {ui.horizontalSpacer, ui.horizontalLayout->itemAt(4), QSize(40, 20), QSizePolicy::Fixed,
         QSizePolicy::Minimum},
        {ui.verticalSpacer_2, ui.gridLayout_2->itemAtPosition(1, 1), QSize(20, 130),
         QSizePolicy::Minimum, QSizePolicy::Fixed},
    };
    for (const auto &expected : spacers) {
        // Both sides must have the same type for QCOMPARE, hence the cast to the base class. It
        // compares addresses: the spacer has to be that very item.
        QCOMPARE(static_cast<QLayoutItem *>(expected.spacer), expected.expectedAt);
        QCOMPARE(expected.spacer->sizeHint(), expected.hint);
        QCOMPARE(expected.spacer->sizePolicy().horizontalPolicy(), expected.horizontal);
        QCOMPARE(expected.spacer->sizePolicy().verticalPolicy(), expected.vertical);
    }
}

void tst_MainForm::spinBoxRanges_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");

    // The leading "::" is required: inside the class, the plain name means the test slot, which
    // hides the free function. Rows come from the table that function returns, so a range added
    // there is tested without touching this code.
    for (const SpinBoxRange &range : ::spinBoxRanges())
        QTest::newRow(range.spinBox) << range.minimum << range.maximum;
}

void tst_MainForm::spinBoxRanges()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);

    const auto *box = form->window.findChild<QSpinBox *>(QTest::currentDataTag());
    // A range naming a spin box that the form does not have fails here.
    QVERIFY(box);
    QCOMPARE(box->minimum(), minimum);
    QCOMPARE(box->maximum(), maximum);
    QCOMPARE(box->prefix(), QString());
    QCOMPARE(box->suffix(), QString());
}

void tst_MainForm::texts_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *object, const char *property, const QString &expected) {
        // The tag joins object and property because one object may appear with several properties
        // and each row needs its own name, such as "resetButton toolTip".
        QTest::addRow("%s %s", object, property) << object << QByteArray(property) << expected;
    };
    for (const ShownText &text : mainWindowShownTexts)
        row(text.object, text.property, QString::fromUtf8(text.english));
    // These two rows expect no tooltip, something the table of shown texts is not used to state
    // here.
    row("resetButton", "toolTip", "");
    row("editModsButton", "toolTip", "");
}

void tst_MainForm::texts()
{
    QFETCH(QString, object);
    QFETCH(QByteArray, property);
    QFETCH(QString, expected);

    // findChild looks only at descendants and never returns the window itself, so the window's own
    // name needs this special case.
    const QObject *target = object == QLatin1String("MainWindow")
                                ? &form->window
                                : form->window.findChild<QObject *>(object);
    QVERIFY(target);
    QCOMPARE(textProperty(target, property.constData()), expected);
}

void tst_MainForm::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("expected");

    // Menus are looked up by object name and listed in display order; moving an entry or a
    // separator changes the list and fails the row.
    QTest::newRow("the menu bar shows Launcher then ?")
        << "menuBar" << QStringList{"Launcher", "?"};
    QTest::newRow("Launcher holds Game, Language, a separator and Quit")
        << "menuFile" << QStringList{"Game", "Language", "-", "Quit"};
    QTest::newRow("Game holds Location") << "menuGame" << QStringList{"Location"};
    QTest::newRow("Language lists English above French")
        << "menuLanguage" << QStringList{"English", QStringLiteral("Français")};
    QTest::newRow("? lists About above About Qt") << "menu" << QStringList{"About", "About Qt"};
}

void tst_MainForm::menus()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, expected);

    // A menu bar and a menu are both widgets with an action list, so one lookup type serves all
    // rows.
    const auto *widget = form->window.findChild<QWidget *>(menu);
    QVERIFY(widget);
    QCOMPARE(entries(widget), expected);
}

void tst_MainForm::actionsAndIcons()
{
    const Ui::MainWindow &ui = form->ui;
    QCOMPARE(form->window.menuBar(), ui.menuBar);
    // menus() compares only titles; this confirms that the first two entries really open the menus
    // that ui points to.
    QCOMPARE(ui.menuFile->actions().at(0)->menu(), ui.menuGame);
    QCOMPARE(ui.menuFile->actions().at(1)->menu(), ui.menuLanguage);

    // Only direct children of the window are wanted, which are the form's own actions. Separators
    // and the actions standing for submenus belong to their menus and are left out by this option.
    for (const QAction *action : form->window.findChildren<QAction *>(Qt::FindDirectChildrenOnly)) {
        // Just the two language actions can be checked; the comparison fails both for one that
        // cannot and for another action that can.
        const bool languageAction = action == ui.actionEnglish || action == ui.actionFrench;
        QVERIFY2(action->isCheckable() == languageAction, qPrintable(action->objectName()));
    }
    QCOMPARE(ui.actionQuit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    // The two images themselves are set by the window (see tst_icons).
    QCOMPARE(ui.noWarningAtSaveBox->iconSize(), QSize(16, 13));
    // The form's own size. MainWindow replaces it with a fixed 480 by 420, as the last test shows.
    QCOMPARE(form->window.size(), QSize(570, 600));
}

// setupUi names a window only if it has no name yet: "launcher", given beforehand, survives, while
// the unnamed window of the fixture becomes "MainWindow".
void tst_MainForm::windowNameIsKeptWhenGiven()
{
    QMainWindow window;
    window.setObjectName(QStringLiteral("launcher"));
    Ui::MainWindow ui;
    ui.setupUi(&window);
    QCOMPARE(window.objectName(), QStringLiteral("launcher"));
    QCOMPARE(form->window.objectName(), QStringLiteral("MainWindow"));
}

void tst_MainForm::nothingIsSetRightAfterSetupUi()
{
    const Ui::MainWindow &ui = form->ui;
    // isEnabledTo also looks at the parents between the widget and the window, so a disabled group
    // box would fail its children too. The window's own state does not count.
    for (const QWidget *widget : form->window.findChildren<QWidget *>())
        QVERIFY2(widget->isEnabledTo(&form->window), qPrintable(widget->objectName()));
    for (const QAction *action : form->window.findChildren<QAction *>()) {
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        QVERIFY2(!action->isChecked(), qPrintable(action->objectName()));
    }
    for (const QCheckBox *box : form->window.findChildren<QCheckBox *>())
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    for (const QSpinBox *box : form->window.findChildren<QSpinBox *>()) {
        // The two level sizes start at 5; the other spin boxes start at 0.
        const bool size = box == ui.levelXSpinBox || box == ui.levelYSpinBox;
        QVERIFY2(box->value() == (size ? 5 : 0), qPrintable(box->objectName()));
    }
    for (const QLineEdit *edit : form->window.findChildren<QLineEdit *>()) {
        // A spin box contains a line edit that shows its number, which is never empty here. Only
        // the form's own edits are expected to be blank.
        if (edit->parent()->inherits("QAbstractSpinBox"))
            continue;
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
    }
}

// Retranslating with no catalogue installed gives the same texts again and never touches what
// the user set.
void tst_MainForm::retranslatingTwiceChangesNothing()
{
    Ui::MainWindow &ui = form->ui;
    // Turns the state of the form into a list of entries such as "levelXSpinBox.value=40",
    // covering the texts as well as what a user can change. Two snapshots can then be compared in
    // one step.
    const auto snapshot = [this] {
        QStringList state;
        QList<QObject *> objects = form->window.findChildren<QObject *>();
        // findChildren leaves out the window itself, and without this line its title would go
        // unchecked.
        objects.prepend(&form->window);
        for (const QObject *object : objects) {
            for (const char *name : {"windowTitle", "text", "toolTip", "title", "prefix", "suffix",
                                     "shortcut", "checked", "enabled", "value"}) {
                // Most objects have only some of these properties; the others are skipped so that
                // they do not appear as empty texts.
                if (object->property(name).isValid())
                    state << object->objectName() + QLatin1Char('.') + QLatin1String(name)
                                 + QLatin1Char('=') + textProperty(object, name);
            }
        }
        return state;
    };

    // Moves values away from their starting state before the first snapshot, for example the level
    // width from 5 to 40. Had they kept their defaults, a retranslation that reset them would go
    // unnoticed.
    ui.emptyLevelBox->setChecked(true);
    ui.actionFrench->setChecked(true);
    ui.levelXSpinBox->setValue(40);
    ui.fpsLimitSpinBox->setValue(60);
    ui.browseEdit->setText(QStringLiteral("levels/a.lvl"));
    ui.browseLesEdit->setText(QStringLiteral("les/a.xml"));
    ui.gameButton->setEnabled(false);
    const QStringList before = snapshot();

    ui.retranslateUi(&form->window);
    // The second call shows that repeating it adds nothing to the texts already set.
    ui.retranslateUi(&form->window);
    QCOMPARE(snapshot(), before);
}

void tst_MainForm::quitClosesTheWindow()
{
    form->window.show();
    // The window must really be showing first; otherwise the final check would pass even if Quit
    // did nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&form->window));
    // Checked straight after the trigger without waiting for events, so the action has to close
    // the window during this call.
    form->ui.actionQuit->trigger();
    QVERIFY(!form->window.isVisible());
}

void tst_MainForm::mainWindowIsFixedAt480x420()
{
    // Declared before the window so that it is in place when the window is built and outlives it,
    // since locals are destroyed in reverse order.
    TestSupport::ScopedWorkingDirectory workingDirectory;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.size(), QSize(480, 420));
    QCOMPARE(window.minimumSize(), QSize(480, 420));
    QCOMPARE(window.maximumSize(), QSize(480, 420));
    // Minimum and maximum are equal, so a request for 800 by 600 is cut back to 480 by 420.
    window.resize(800, 600);
    QCOMPARE(window.size(), QSize(480, 420));
    QVERIFY(!window.windowIcon().isNull());
    // The icon is looked for in the real window, because the form alone sets only its size.
    QVERIFY(!window.findChild<QCheckBox *>("noWarningAtSaveBox")->icon().isNull());

    // Laid out over the central area: the game button left of the editor button on one row.
    const auto *game = window.findChild<QPushButton *>("gameButton");
    const auto *editor = window.findChild<QPushButton *>("editorButton");
    // Both pointers are used below, so a missing button has to end the test here.
    QVERIFY(game && editor);
    // A button's own position is relative to its parent. Mapping its top left corner to the window
    // puts both rectangles in the same coordinates, so they can be compared.
    const QRect gameRect(game->mapTo(&window, QPoint()), game->size());
    const QRect editorRect(editor->mapTo(&window, QPoint()), editor->size());
    QCOMPARE(gameRect.top(), editorRect.top());
    // QRect::right() is the last column inside the rectangle, so being strictly less means that
    // the buttons do not overlap.
    QVERIFY(gameRect.right() < editorRect.left());
    QVERIFY(editorRect.right() <= window.width());
}

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(tst_MainForm)
#include "tst_mainform.moc"
