// Switching the interface between English and French at run time: every text of the main window,
// of its two dialogs, of the file dialogs and of the launch error box follows the language in
// effect, and exactly one language item stays checked.

#include "aboutdialog.h"
#include "editmodsdialog.h"
#include "linebreaks.h"
#include "mainwindow.h"
#include "mainwindowtexts.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <clocale>

namespace {

// Every text of the two dialogs that the language switch changes.
struct DialogText
{
    // Labels the row in dialogTexts_data(); storedLanguageAtStart() walks the same table without
    // using it.
    const char *name;
    const char *dialog; // "mods" or "about"
    // Object name, property, English text, French text. The texts hold accents and are read as
    // UTF-8; the names are plain Latin-1.
    ShownText text;
};

// Both dialogs have an object named "label", so a row makes sense only with its dialog as the root
// of the search. Looking it up from the main window could find the other dialog's label.
const DialogText dialogTable[] = {
    {"mods dialog title",
     "mods",
     {"EditModsDialog", "windowTitle", "Edit mods", "Éditer les mods"}},
    {"mods dialog add tool tip", "mods", {"addButton", "toolTip", "Add a mod", "Ajouter un mod"}},
    {"mods dialog remove tool tip",
     "mods",
     {"deleteButton", "toolTip", "Remove this mod", "Retirer ce mod"}},
    {"mods dialog up tool tip", "mods", {"upButton", "toolTip", "Go up", "Monter"}},
    {"mods dialog down tool tip", "mods", {"downButton", "toolTip", "Go down", "Descendre"}},
    {"mods dialog label",
     "mods",
     {"label", "text", "Highest : lowest priority ", "Priorité décroissante"}},
    {"about box title", "about", {"AboutDialog", "windowTitle", "About", "À propos"}},
    {"about box text",
     "about",
     {"label", "text",
      "<strong>Tallowick - Official Launcher</strong><br /><br />"
      "Copyright &copy; 2026 The Tallowick developers<br />"
      "Free software under the MIT License<br />"
      "Icons from : <a href=\"https://tallowick.org/\">the Tallowick developers</a>",
      "<strong>Tallowick - Lanceur Officiel</strong><br /><br />"
      "Copyright &copy; 2026 Les développeurs de Tallowick<br />"
      "Logiciel libre sous licence MIT<br />"
      "Icones de : <a href=\"https://tallowick.org/\">les développeurs de Tallowick</a>"}},
};

// switchLanguage() tells by these titles that a switch has taken place. They must match the
// window's titles exactly and differ from each other, or the wait runs to its limit or ends before
// the switch.
const QString englishTitle = QStringLiteral("Tallowick - Official Launcher");
const QString frenchTitle = QStringLiteral("Tallowick - Lanceur Officiel");

// findChild() looks at descendants only, so the root's own name is compared first; that is how
// "EditModsDialog" is found when the dialog itself is the root. Null when nothing bears the name.
QObject *findObject(QObject *root, const QString &name)
{
    return root->objectName() == name ? root : root->findChild<QObject *>(name);
}

// A text property as the user reads it; a shortcut as its portable text.
QString textOf(QObject *root, const QString &object, const char *property)
{
    const QObject *target = findObject(root, object);
    // A missing object gives a text that no table holds, so the comparison fails and names the
    // object instead of the test crashing on a null pointer.
    if (!target)
        return QStringLiteral("<no object %1>").arg(object);
    const QVariant value = target->property(property);
    // Portable text reads the same on every platform and in every language, where the native form
    // can be translated, so the tables can hold one fixed spelling.
    if (value.metaType() == QMetaType::fromType<QKeySequence>())
        return value.value<QKeySequence>().toString(QKeySequence::PortableText);
    return value.toString();
}

// Every non-empty text that the main window and its menus show (its dialogs aside), as
// "object property=text".
QStringList shownTexts(MainWindow &window)
{
    QStringList texts;
    // findChildren() goes through the whole tree but leaves out the window itself, which is
    // therefore put in front to have its title read.
    QObjectList objects = window.findChildren<QObject *>();
    objects.prepend(&window);
    for (QObject *object : std::as_const(objects)) {
        // An object without a name could not be matched to a table row, and names starting with
        // "qt_" are the toolkit's own. The dialogs are children of the window, so their widgets
        // turn up here too and are told apart by window(), which gives the dialog. A menu is a
        // window of its own and no dialog, so it stays in.
        const QString name = object->objectName();
        auto *widget = qobject_cast<QWidget *>(object);
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))
            || (widget && qobject_cast<QDialog *>(widget->window())))
            continue;
        // Which properties are read depends on the class. A widget of a class not named here still
        // has its tool tip read, so a text added there is noticed.
        QList<const char *> properties;
        if (object == &window)
            properties << "windowTitle";
        if (qobject_cast<QAction *>(object))
            properties << "text"
                       << "shortcut";
        else if (qobject_cast<QMenu *>(object) || qobject_cast<QGroupBox *>(object))
            properties << "title";
        else if (qobject_cast<QLabel *>(object) || qobject_cast<QAbstractButton *>(object))
            properties << "text";
        else if (qobject_cast<QSpinBox *>(object))
            properties << "prefix"
                       << "suffix";
        // Widgets only: an action without a tool tip of its own derives one from its text, which
        // would list the same words twice.
        if (widget)
            properties << "toolTip";
        for (const char *property : std::as_const(properties)) {
            // The object is its own root here, so textOf() reads this very object and not another
            // one of the same name.
            const QString text = textOf(object, name, property);
            if (!text.isEmpty())
                texts << name + QLatin1Char(' ') + QLatin1String(property) + QLatin1Char('=')
                             + text;
        }
    }
    // The tree's order and the table's order have nothing in common, so both lists are sorted
    // before they are compared. Duplicates are kept: a text shown twice needs two rows.
    texts.sort();
    return texts;
}

// Builds its entries in the same "object property=text" form as shownTexts(). That one drops empty
// texts, so a table row with an empty text in either language could never be matched.
QStringList expectedTexts(bool french)
{
    QStringList texts;
    for (const ShownText &row : mainWindowShownTexts)
        texts << QLatin1String(row.object) + QLatin1Char(' ') + QLatin1String(row.property)
                     + QLatin1Char('=') + QString::fromUtf8(french ? row.french : row.english);
    texts.sort();
    return texts;
}

// Null when no action has this name. The callers use the result unchecked, so the name must be one
// the window has.
QAction *action(MainWindow &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name));
}

// Counts the language changes that reach a widget while it lives.
class LanguageChanges : public QObject
{
public:
    // The toolkit drops a destroyed filter by itself, so the counter may go before the widget
    // does, as it does when declared after the window.
    explicit LanguageChanges(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++count;
        // False passes the event on, so the widget still handles it: counting does not alter what
        // is counted.
        return false;
    }
};

// Clicks a language item and waits for the main window to show the language.
bool switchLanguage(MainWindow &window, const char *item, const QString &expectedTitle)
{
    // The title does not have to change within trigger(): the language change arrives as a posted
    // event, which qWaitFor() processes while it waits, for up to 30 seconds. Passing the title
    // already shown would return true at once, before any switch.
    action(window, item)->trigger();
    return QTest::qWaitFor([&] { return window.windowTitle() == expectedTitle; }, 30000);
}

// Counts the language changes that reach widgets other than top-level windows, and dialogs: each
// one sets a form's texts again.
class LanguageChangesSeen : public QObject
{
public:
    LanguageChangesSeen() { QCoreApplication::instance()->installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange && object->isWidgetType()) {
            const auto *widget = static_cast<const QWidget *>(object);
            if (!widget->isWindow() || qobject_cast<const QDialog *>(widget))
                ++count;
        }
        return false;
    }
};

// To be called before the MainWindow is made, since the stored language is applied in its
// constructor.
void writeStoredLanguage(const TestSupport::ScopedWorkingDirectory &dir, const QString &language)
{
    dir.writeSettings({{"language", language}});
}

// Reads the file through a QSettings of its own, so the answer comes from the settings and not
// from the window's state. An absent key gives an empty string.
QString storedLanguage(const TestSupport::ScopedWorkingDirectory &dir)
{
    QSettings settings(dir.settingsFile(), QSettings::IniFormat);
    return settings.value(QStringLiteral("Settings/language")).toString();
}

// Shows one of the main window's dialogs as the user opens it, runs `body` while it is up, then
// closes it. Returns false when the dialog did not come up.
bool whileDialogShown(MainWindow &window, const QString &dialog,
                      const std::function<void(QDialog *)> &body)
{
    if (dialog == QLatin1String("about")) {
        action(window, "actionAbout")->trigger();
        auto *box = window.aboutBox();
        if (!box || !box->isVisible())
            return false;
        body(box);
        box->accept();
        return true;
    }
    const TestSupport::NextModal<EditModsDialog> handled([&](EditModsDialog *mods) {
        body(mods);
        mods->reject();
    });
    window.findChild<QPushButton *>(QStringLiteral("editModsButton"))->click();
    return handled.handled();
}

// One value for each way the interface leads to a file dialog; openAndCancel() holds the steps for
// each.
enum class FileDialog { LevelFile, LesFile, GameFolder, ModFolder };

// Opens a file dialog the way the user does and cancels it, recording its caption and filters.
bool openAndCancel(MainWindow &window, FileDialog which, QString *caption, QStringList *filters)
{
    // Set up before the dialog is opened, and kept alive until handled() is read at the end. The
    // empty answer is what cancels the dialog.
    const auto answered = TestSupport::answerNextFileDialog(QString(), caption, nullptr, filters);
    switch (which) {
    case FileDialog::LevelFile:
        window.findChild<QToolButton *>(QStringLiteral("browseButton"))->click();
        break;
    case FileDialog::LesFile:
        // click() does nothing on a disabled button, so the option is put on first.
        // setChecked(true) rather than a click, because fileDialogs() comes here twice with the
        // same window and a second click would take the option off again.
        window.findChild<QCheckBox *>(QStringLiteral("useLesBox"))->setChecked(true);
        window.findChild<QToolButton *>(QStringLiteral("browseLesButton"))->click();
        break;
    case FileDialog::GameFolder:
        action(window, "actionLocation")->trigger();
        break;
    case FileDialog::ModFolder:
        // Two dialogs are nested here: the mods dialog is up while its Add button opens the folder
        // dialog, which is cancelled before the mods dialog is rejected. The result can be
        // ignored: if the mods dialog does not come up, nothing is clicked and handled() below is
        // false.
        whileDialogShown(window, QStringLiteral("mods"), [](QDialog *mods) {
            mods->findChild<QToolButton *>(QStringLiteral("addButton"))->click();
        });
        break;
    }
    return answered.handled();
}

} // namespace

// Lets the enum travel through the test data table. It has to stand at file scope, outside the
// unnamed namespace, and before the first addColumn<FileDialog>().
Q_DECLARE_METATYPE(FileDialog)

class tst_Language : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the QApplication, so it is the place for settings
    // that the application reads as it starts.
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    // Qt Test runs this slot first, and a skip in it skips the whole suite. Each slot ending in
    // _data fills the rows for the slot of the same name, which then runs once per row, here with
    // a fresh window each time.
    void initTestCase();
    void mainWindowTexts_data();
    void mainWindowTexts();
    void everyShownTextIsInTheTable_data();
    void everyShownTextIsInTheTable();
    void clickingTheCheckedItemChangesNothing_data();
    void clickingTheCheckedItemChangesNothing();
    void storedLanguageAtStart_data();
    void storedLanguageAtStart();
    void dialogTexts_data();
    void dialogTexts();
    void fileDialogs_data();
    void fileDialogs();
    void launchError_data();
    void launchError();
    void toolkitTextsFollowTheChosenLanguage_data();
    void toolkitTextsFollowTheChosenLanguage();
};

// The suite runs under the system locale that the environment names (C, and fr_FR in a second
// run); a locale this machine has not generated cannot be tried.
void tst_Language::initTestCase()
{
#ifdef Q_OS_UNIX
    // setlocale() with a null pointer only asks for the locale in effect. A locale that is not
    // generated cannot be set, so with LC_ALL=fr_FR.UTF-8 the answer would still be "C": the two
    // differ and the suite is skipped instead of passing under the wrong locale. With LC_ALL unset
    // or empty there is nothing to compare.
    const QByteArray wanted = qgetenv("LC_ALL");
    const QByteArray inEffect = std::setlocale(LC_MESSAGES, nullptr);
    if (!wanted.isEmpty() && inEffect != wanted)
        QSKIP(qPrintable(QStringLiteral("the system locale %1 is not generated here (locale-gen)")
                             .arg(QString::fromLatin1(wanted))));
#endif
}

void tst_Language::mainWindowTexts_data()
{
    // The property travels as a QByteArray because QObject::property() takes a plain C string, to
    // which it converts by itself.
    QTest::addColumn<QString>("object");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");
    for (const ShownText &row : mainWindowShownTexts)
        QTest::addRow("%s %s", row.object, row.property)
            << QString::fromLatin1(row.object) << QByteArray(row.property)
            << QString::fromUtf8(row.english) << QString::fromUtf8(row.french);
}

void tst_Language::mainWindowTexts()
{
    QFETCH(QString, object);
    QFETCH(QByteArray, property);
    QFETCH(QString, english);
    QFETCH(QString, french);

    // Nothing is stored in this new folder, so the window starts in English. The test goes to
    // French and back, since a text that changes only the first time would pass a single switch.
    TestSupport::ScopedWorkingDirectory dir;
    MainWindow window;
    QAction *englishItem = action(window, "actionEnglish");
    QAction *frenchItem = action(window, "actionFrench");
    QCOMPARE(textOf(&window, object, property), english);
    QVERIFY(englishItem->isChecked() && !frenchItem->isChecked());

    QVERIFY(switchLanguage(window, "actionFrench", frenchTitle));
    QCOMPARE(textOf(&window, object, property), french);
    QVERIFY(frenchItem->isChecked() && !englishItem->isChecked());

    QVERIFY(switchLanguage(window, "actionEnglish", englishTitle));
    QCOMPARE(textOf(&window, object, property), english);
    QVERIFY(englishItem->isChecked() && !frenchItem->isChecked());
}

// The table above covers the whole window: no text is shown that it does not list.
void tst_Language::everyShownTextIsInTheTable_data()
{
    QTest::addColumn<bool>("french");
    QTest::newRow("in English") << false;
    QTest::newRow("in French") << true;
}

void tst_Language::everyShownTextIsInTheTable()
{
    QFETCH(bool, french);
    TestSupport::ScopedWorkingDirectory dir;
    MainWindow window;
    if (french)
        QVERIFY(switchLanguage(window, "actionFrench", frenchTitle));
    // Compares both ways: a text shown but absent from the table fails, and so does a table row
    // that the window does not show.
    QCOMPARE(shownTexts(window), expectedTexts(french));
}

void tst_Language::clickingTheCheckedItemChangesNothing_data()
{
    // "otherTitle" is the title the window takes once the other item is clicked, not the one it
    // has at first.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QByteArray>("clicked");
    QTest::addColumn<QByteArray>("other");
    QTest::addColumn<QString>("otherTitle");

    QTest::newRow("English clicked while English is in effect")
        << "en" << QByteArray("actionEnglish") << QByteArray("actionFrench") << frenchTitle;
    QTest::newRow("Français clicked while French is in effect")
        << "fr" << QByteArray("actionFrench") << QByteArray("actionEnglish") << englishTitle;
}

void tst_Language::clickingTheCheckedItemChangesNothing()
{
    QFETCH(QString, stored);
    QFETCH(QByteArray, clicked);
    QFETCH(QByteArray, other);
    QFETCH(QString, otherTitle);

    TestSupport::ScopedWorkingDirectory dir;
    writeStoredLanguage(dir, stored);
    MainWindow window;
    QAction *clickedItem = action(window, clicked);
    QAction *otherItem = action(window, other);
    // The window must be in the stored language before its texts are noted down, or a late change
    // would look like an effect of the click.
    QTRY_VERIFY(window.windowTitle() != otherTitle);
    const QStringList before = shownTexts(window);

    // Installed only now, so that language changes from the start are not counted.
    LanguageChanges changes(&window);
    clickedItem->trigger();
    // A switch would post its language change to the application, which passes it on to every
    // window: two rounds deliver it.
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents();
    // The texts alone would not reveal a needless switch: loading the same language again leaves
    // them identical. The count does.
    QCOMPARE(changes.count, 0);
    // Triggering a checkable item toggles it unless an exclusive group holds it, so a click on the
    // checked one could leave no item checked.
    QVERIFY(clickedItem->isChecked());
    QVERIFY(!otherItem->isChecked());
    QCOMPARE(shownTexts(window), before);

    // The window still knows which language is in effect: the other item still switches.
    QVERIFY(switchLanguage(window, other, otherTitle));
    QVERIFY(otherItem->isChecked());
    QVERIFY(!clickedItem->isChecked());
}

void tst_Language::storedLanguageAtStart_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("french");

    QTest::newRow("French stored starts in French") << "fr" << true;
    QTest::newRow("English stored starts in English") << "en" << false;
    // A null string, not an empty one, stands for "store nothing": the test asks isNull() and then
    // writes no settings at all.
    QTest::newRow("nothing stored starts in English") << QString() << false;
    QTest::newRow("the French code in capitals starts in English") << "FR" << false;
    QTest::newRow("another language starts in English") << "de" << false;
}

void tst_Language::storedLanguageAtStart()
{
    QFETCH(QString, stored);
    QFETCH(bool, french);

    TestSupport::ScopedWorkingDirectory dir;
    if (!stored.isNull())
        writeStoredLanguage(dir, stored);
    {
        const LanguageChangesSeen languageChanges;
        MainWindow window;
        // The stored language is in place before the forms set their texts: none is translated
        // again.
        QCOMPARE(languageChanges.count, 0);
        QCOMPARE(action(window, "actionFrench")->isChecked(), french);
        QCOMPARE(action(window, "actionEnglish")->isChecked(), !french);
        // Checked before any event is processed: the window and both dialogs are in the stored
        // language by the time the constructor returns, so that the first frame shows it.
        QCOMPARE(shownTexts(window), expectedTexts(french));
        for (const DialogText &row : dialogTable) {
            QWidget *dialog = row.dialog == QByteArrayView("mods")
                                  ? static_cast<QWidget *>(window.modsDialog())
                                  : window.aboutBox();
            QCOMPARE(textOf(dialog, QLatin1String(row.text.object), row.text.property),
                     QString::fromUtf8(french ? row.text.french : row.text.english));
        }
        window.close();
    }
    QCOMPARE(storedLanguage(dir), french ? QStringLiteral("fr") : QStringLiteral("en"));
}

void tst_Language::dialogTexts_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");

    // The dialog's name goes along in each row, since it decides both how the dialog is opened and
    // which title to wait for.
    for (const DialogText &row : dialogTable)
        QTest::newRow(row.name) << QString::fromLatin1(row.dialog)
                                << QString::fromLatin1(row.text.object)
                                << QByteArray(row.text.property)
                                << QString::fromUtf8(row.text.english)
                                << QString::fromUtf8(row.text.french);
}

// The switch to French happens while the dialog is hidden and shows at its next opening; the
// switch back happens while it is shown.
void tst_Language::dialogTexts()
{
    QFETCH(QString, dialog);
    QFETCH(QString, object);
    QFETCH(QByteArray, property);
    QFETCH(QString, english);
    QFETCH(QString, french);

    const bool mods = dialog == QLatin1String("mods");
    // The wait below is on the dialog's own title and not the main window's, as the dialog may
    // receive its language change later than the window does.
    const QString dialogEnglishTitle = mods ? QStringLiteral("Edit mods") : QStringLiteral("About");

    TestSupport::ScopedWorkingDirectory dir;
    MainWindow window;
    QVERIFY(switchLanguage(window, "actionFrench", frenchTitle));

    // Filled in while the dialog is up and compared after it has closed: a failing QCOMPARE
    // returns from the function it stands in, which would be the callback and not the test.
    QString shownInFrench;
    QString shownInEnglish;
    QVERIFY(whileDialogShown(window, dialog, [&](QDialog *shown) {
        shownInFrench = textOf(shown, object, property);
        // A modal dialog keeps the user's clicks from the main window, but trigger() called from
        // code still reaches the action, so the language can change under the open dialog.
        action(window, "actionEnglish")->trigger();
        // The result is dropped on purpose: if the title never changes, the text read next is
        // still the French one and the comparison after the dialog reports it.
        static_cast<void>(
            QTest::qWaitFor([&] { return shown->windowTitle() == dialogEnglishTitle; }, 30000));
        shownInEnglish = textOf(shown, object, property);
    }));
    QCOMPARE(shownInFrench, french);
    QCOMPARE(shownInEnglish, english);
}

void tst_Language::fileDialogs_data()
{
    QTest::addColumn<FileDialog>("which");
    QTest::addColumn<QString>("englishCaption");
    QTest::addColumn<QStringList>("englishFilters");
    QTest::addColumn<QString>("frenchCaption");
    QTest::addColumn<QStringList>("frenchFilters");

    QTest::newRow("level file") << FileDialog::LevelFile << "Choose a level file"
                                << QStringList{"Level file (*.txt *.lvl *.tlw)", "All files (*.*)"}
                                << "Choisissez un fichier de niveau"
                                << QStringList{"Fichier de niveau (*.txt *.lvl *.tlw)",
                                               "Tous les fichiers (*.*)"};
    QTest::newRow("LES file") << FileDialog::LesFile << "Choose a LES file"
                              << QStringList{"LES file (*.xml)", "All files (*.*)"}
                              << "Choisissez un fichier 'LES'"
                              << QStringList{"Fichier 'LES' (*.xml)", "Tous les fichiers (*.*)"};
    // Folder dialogs have no filters of interest. The empty list makes the test skip the
    // comparison rather than expect that there are none.
    QTest::newRow("game main folder")
        << FileDialog::GameFolder << "Choose the game main folder" << QStringList()
        << "Choisissez le dossier principal du jeu" << QStringList();
    QTest::newRow("mod folder") << FileDialog::ModFolder << "Choose a folder mod" << QStringList()
                                << "Choisissez un dossier de mod" << QStringList();
}

// Captions and filters are looked up when the dialog opens, so they follow the language in effect.
void tst_Language::fileDialogs()
{
    QFETCH(FileDialog, which);
    QFETCH(QString, englishCaption);
    QFETCH(QStringList, englishFilters);
    QFETCH(QString, frenchCaption);
    QFETCH(QStringList, frenchFilters);

    TestSupport::ScopedWorkingDirectory dir;
    MainWindow window;
    QString caption;
    QStringList filters;

    // French first, then English in the same window: a caption or filter looked up once and kept
    // would show up as French in the second round.
    QVERIFY(switchLanguage(window, "actionFrench", frenchTitle));
    QVERIFY(openAndCancel(window, which, &caption, &filters));
    QCOMPARE(caption, frenchCaption);
    // The filter string ends with its separator, which leaves an empty entry after the named ones.
    filters.removeAll(QString());
    if (!frenchFilters.isEmpty())
        QCOMPARE(filters, frenchFilters);

    QVERIFY(switchLanguage(window, "actionEnglish", englishTitle));
    QVERIFY(openAndCancel(window, which, &caption, &filters));
    QCOMPARE(caption, englishCaption);
    filters.removeAll(QString());
    if (!englishFilters.isEmpty())
        QCOMPARE(filters, englishFilters);
}

void tst_Language::launchError_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<bool>("programThere");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("cannotFind");
    QTest::addColumn<QString>("reason");

    // A null reason means that the box ends after the line with the path. Only the row with a
    // program that is there but does not start expects a third line.
    QTest::newRow("in English") << false << false << "Game launching error"
                                << "Failed to launch the game, please check the game location"
                                << "Cannot found : " << QString();
    // The French label has no blank before the path.
    QTest::newRow("in French")
        << true << false << "Erreur de lancement du jeu"
        << "Impossible de lancer le jeu, veuillez vérifier l'emplacement du jeu"
        << "Impossible de trouver :" << QString();
    QTest::newRow("in French, for a program that does not start")
        << true << true << "Erreur de lancement du jeu"
        << "Impossible de lancer le jeu, veuillez vérifier l'emplacement du jeu"
        << "Impossible de trouver :"
        << "Raison : ";
}

void tst_Language::launchError()
{
    QFETCH(bool, french);
    QFETCH(bool, programThere);
    QFETCH(QString, title);
    QFETCH(QString, firstLine);
    QFETCH(QString, cannotFind);
    QFETCH(QString, reason);

    TestSupport::ScopedWorkingDirectory dir;
    // The level only has to exist; an empty file will do. "level.txt" is given to the window as a
    // relative name, which works because the test's folder is the working directory.
    QFile level(dir.filePath(QStringLiteral("level.txt")));
    QVERIFY(level.open(QIODevice::WriteOnly));
    level.close();
    // Without the file the launch fails because nothing is found; with it the program is found but
    // cannot be started, and that adds the reason to the box.
    if (programThere) {
        // Without any execute permission: not even root can run it.
        QFile program(dir.filePath(QStringLiteral("Tallowick.exe")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        // setPermissions() replaces the whole set, so naming only read and write for the owner
        // leaves no execute bit for anyone.
        QVERIFY(program.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    }
    MainWindow window;
    if (french)
        QVERIFY(switchLanguage(window, "actionFrench", frenchTitle));
    // An existing level enables the game button.
    window.findChild<QLineEdit *>(QStringLiteral("browseEdit"))
        ->setText(QStringLiteral("level.txt"));
    auto *gameButton = window.findChild<QPushButton *>(QStringLiteral("gameButton"));
    // Checked first because click() on a disabled button does nothing, and the failure would then
    // look like a missing error box.
    QVERIFY(gameButton->isEnabled());

    QString shownTitle;
    QString shownText;
    // In place before the click below, for the same reason as in whileDialogShown(): handled() is
    // read without waiting.
    const TestSupport::NextModal<QMessageBox> handled([&](QMessageBox *box) {
        shownTitle = box->windowTitle();
        // Without the marks where a long path may break.
        shownText = withoutLineBreaks(box->text());
        box->button(QMessageBox::Ok)->click();
    });
    gameButton->click();
    QVERIFY(handled.handled());
    QCOMPARE(shownTitle, title);
    // The path with the system's separators.
    const QString twoLines =
        firstLine + QStringLiteral("<br />") + cannotFind
        + QDir::toNativeSeparators(QDir::currentPath() + QStringLiteral("/Tallowick.exe"));
    // Without a reason the whole text must match, so an unexpected third line fails. With one,
    // only its beginning, "Raison : ", is compared; the words after it are left open.
    if (reason.isNull())
        QCOMPARE(shownText, twoLines);
    else
        QVERIFY2(shownText.startsWith(twoLines + QStringLiteral("<br />") + reason),
                 qPrintable(shownText));
}

void tst_Language::toolkitTextsFollowTheChosenLanguage_data()
{
    // "switches" holds the names of the items to click, in order; an empty list tests the language
    // as it is after the start. "french" is the language expected at the end. The rows that go
    // there and back check that the first switch leaves nothing behind.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<bool>("french");

    QTest::newRow("English stored, at start") << "en" << QStringList() << false;
    QTest::newRow("French stored, at start") << "fr" << QStringList() << true;
    QTest::newRow("English stored, after a switch to French")
        << "en" << QStringList{"actionFrench"} << true;
    QTest::newRow("English stored, after a switch to French and back")
        << "en" << QStringList{"actionFrench", "actionEnglish"} << false;
    QTest::newRow("French stored, after a switch to English")
        << "fr" << QStringList{"actionEnglish"} << false;
    QTest::newRow("French stored, after a switch to English and back")
        << "fr" << QStringList{"actionEnglish", "actionFrench"} << true;
}

// The toolkit's own texts (standard buttons, the file dialog's) speak the chosen language,
// whatever the system's and whatever was chosen before.
void tst_Language::toolkitTextsFollowTheChosenLanguage()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, switches);
    QFETCH(bool, french);

    TestSupport::ScopedWorkingDirectory dir;
    writeStoredLanguage(dir, stored);
    MainWindow window;
    QString title = stored == QLatin1String("fr") ? frenchTitle : englishTitle;
    // Each step waits for its own title, the start included. A switch begun before the previous
    // language is shown could take the old title for the new one.
    QTRY_COMPARE(window.windowTitle(), title);
    for (const QString &item : std::as_const(switches)) {
        title = item == QLatin1String("actionFrench") ? frenchTitle : englishTitle;
        QVERIFY(switchLanguage(window, item.toLatin1().constData(), title));
    }

    // Collected while the dialogs are up, then compared once both have closed.
    QStringList modsButtons;
    QVERIFY(whileDialogShown(window, QStringLiteral("mods"), [&](QDialog *mods) {
        const auto *box = mods->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        modsButtons << box->button(QDialogButtonBox::Ok)->text()
                    << box->button(QDialogButtonBox::Cancel)->text();
    }));
    QStringList fileDialogTexts;
    const TestSupport::NextModal<QFileDialog> handled([&](QFileDialog *dialog) {
        // "buttonBox" and "lookInLabel" are object names inside the toolkit's own file dialog. A
        // native dialog of the desktop would have neither, so this relies on the toolkit's being
        // used.
        const auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        fileDialogTexts << box->button(QDialogButtonBox::Open)->text()
                        << box->button(QDialogButtonBox::Cancel)->text()
                        << dialog->findChild<QLabel *>(QStringLiteral("lookInLabel"))->text();
        TestSupport::rejectDialog(dialog);
    });
    window.findChild<QToolButton *>(QStringLiteral("browseButton"))->click();
    QVERIFY(handled.handled());

    if (french) {
        // The extra parentheses keep the macro from taking the commas between the braces as its
        // own. "OK" is the same in both languages, so it is the second button that shows which one
        // is in effect. An "&" marks the letter used as a keyboard shortcut and is part of the
        // text.
        QCOMPARE(modsButtons, (QStringList{"OK", "Annuler"}));
        QCOMPARE(fileDialogTexts, (QStringList{"&Ouvrir", "Annuler", "Voir dans :"}));
    } else {
        QCOMPARE(modsButtons, (QStringList{"OK", "Cancel"}));
        QCOMPARE(fileDialogTexts, (QStringList{"&Open", "Cancel", "Look in:"}));
    }
}

// The class is declared in this .cpp file, so the generated meta-object code has to be included
// after it; without that the test would not link.
QTEST_MAIN(tst_Language)
#include "tst_language.moc"
