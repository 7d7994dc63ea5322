// Files and folders dragged in from the file manager: mod folders onto the mods list, a level file
// onto the main window.

#include "editmodsdialog.h"
#include "gamefolder.h"
#include "linebreaks.h"
#include "mainwindow.h"
#include "testsupport.h"

#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

namespace {

// What the receiver answered at each stage of a drag. The defaults describe a refusal.
struct DropResult
{
    bool enterAccepted = false;
    bool moveAccepted = false;
    bool dropAccepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// A drag from the file manager as it reaches `target`: it enters, moves and is dropped. The file
// manager proposes a move; the receiver must turn it into a copy.
DropResult dragAndDrop(QWidget *target, const QList<QUrl> &urls)
{
    // The events hold only a pointer to this data, so it has to live until the last of them has
    // been delivered.
    QMimeData data;
    data.setUrls(urls);
    const QPoint position = target->rect().center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    DropResult result;

    QDragEnterEvent enter(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(Qt::MoveAction);
    // sendEvent() delivers at once, so the receiver's answer can be read from the event on the
    // next line.
    QCoreApplication::sendEvent(target, &enter);
    result.enterAccepted = enter.isAccepted();

    QDragMoveEvent move(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(target, &move);
    result.moveAccepted = move.isAccepted();

    // Sent also after a refusal: a refused drag must not be taken at the last moment either.
    QDropEvent drop(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(target, &drop);
    result.dropAccepted = drop.isAccepted();
    // Starts as the proposed move, so a copy here can only come from the receiver.
    result.action = drop.dropAction();
    return result;
}

// "G/..." is below the game main folder, "X/..." elsewhere; "http:..." stays a remote address.
QList<QUrl> urlsFor(const QStringList &items, const QString &gameFolder, const QString &elsewhere)
{
    QList<QUrl> urls;
    for (QString item : items) {
        // Kept out of the replacement below, which would overwrite its first letter and turn it
        // into a local file.
        if (item.startsWith(QLatin1String("http:"))) {
            urls.append(QUrl(item));
            continue;
        }
        // Only the first character is replaced: "G/mods/big" becomes the game folder followed by
        // "/mods/big", and "G" alone the game folder itself. Anything not starting with "G" counts
        // as elsewhere.
        item.replace(0, 1, item.startsWith(QLatin1Char('G')) ? gameFolder : elsewhere);
        urls.append(QUrl::fromLocalFile(item));
    }
    return urls;
}

// Enter, move and drop have to agree, since a drag shown as welcome must not fail at the end, nor
// the reverse.
void verifyAccepted(const DropResult &result, bool accepted)
{
    QCOMPARE(result.enterAccepted, accepted);
    QCOMPARE(result.moveAccepted, accepted);
    QCOMPARE(result.dropAccepted, accepted);
    // The action is compared only for an accepted drop; after a refusal nothing was done with the
    // files.
    if (accepted)
        QCOMPARE(result.action, Qt::CopyAction);
}

} // namespace

class tst_FileDrop : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void foldersOntoTheModsList_data();
    void foldersOntoTheModsList();
    void levelFileOntoTheWindow_data();
    void levelFileOntoTheWindow();
};

void tst_FileDrop::foldersOntoTheModsList_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("dropped");
    // Tells whether the drop as a whole is taken. It can be true although some of the folders are
    // left out.
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("a folder inside the game main folder is stored relative")
        << QStringList() << QStringList{"G/mods/big"} << true << QStringList{"mods/big"};
    QTest::newRow("an address ending in a slash names the same folder")
        << QStringList() << QStringList{"G/mods/big/"} << true << QStringList{"mods/big"};
    QTest::newRow("a folder elsewhere is stored whole")
        << QStringList() << QStringList{"X/extra"} << true << QStringList{"X/extra"};
    // Starting from "a": "b" is added, "a" is already listed, X/extra is stored whole, and the
    // second "b" is skipped.
    QTest::newRow("several folders are added in order, each once")
        << QStringList{"a"} << QStringList{"G/b", "G/a", "X/extra", "G/b"} << true
        << QStringList{"a", "b", "X/extra"};
    QTest::newRow("the game main folder itself is left out")
        << QStringList() << QStringList{"G", "G/a"} << true << QStringList{"a"};
    // Unlike a file, such a folder does not spoil the drop: "b" beside it is still added.
    QTest::newRow("a folder holding the separator is left out")
        << QStringList() << QStringList{"G/a;b", "G/b"} << true << QStringList{"b"};
    QTest::newRow("a file is refused")
        << QStringList{"a"} << QStringList{"G/level.txt"} << false << QStringList{"a"};
    // One file is enough to refuse everything, so "G/a" is not added either.
    QTest::newRow("folders mixed with a file are refused")
        << QStringList() << QStringList{"G/a", "G/level.txt"} << false << QStringList();
    QTest::newRow("a remote address is refused")
        << QStringList() << QStringList{"http://example.org/mod"} << false << QStringList();
}

void tst_FileDrop::foldersOntoTheModsList()
{
    QFETCH(QStringList, listed);
    QFETCH(QStringList, dropped);
    QFETCH(bool, accepted);
    QFETCH(QStringList, expected);

    QTemporaryDir root;
    QString gameFolder = root.filePath(QStringLiteral("game"));
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
    // The folders have to exist on disk, so that the dialog can tell them from the file created
    // below.
    for (const char *folder : {"game/mods/big", "game/a", "game/b", "game/a;b", "elsewhere/extra"})
        QVERIFY(QDir(root.path()).mkpath(QLatin1String(folder)));
    QFile level(root.filePath(QStringLiteral("game/level.txt")));
    QVERIFY(level.open(QIODevice::WriteOnly));
    // The anchor limits the change to a leading "X": "X/extra" gets the real path, while
    // "mods/big" stays as it is.
    expected.replaceInStrings(QRegularExpression(QStringLiteral("^X")), elsewhere);

    // Declared before the dialog, which keeps a pointer to it.
    const GameFolder folder(gameFolder, QDir::currentPath());
    EditModsDialog dialog(&folder, nullptr);
    dialog.modsList = listed;
    dialog.updateModel();
    auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
    QString refused;
    // Armed for every row, but only the row with "G/a;b" waits for it.
    const TestSupport::NextModal<QMessageBox> warning([&refused](QMessageBox *box) {
        refused = withoutLineBreaks(box->informativeText());
        box->button(QMessageBox::Ok)->click();
    });
    // In an item view the viewport is the widget that receives the drag events.
    const DropResult result =
        dragAndDrop(view->viewport(), urlsFor(dropped, gameFolder, elsewhere));
    verifyAccepted(result, accepted);
    // A folder refused for the separator is named in a warning once the drop is over.
    if (dropped.contains(QStringLiteral("G/a;b"))) {
        // Waits with the event loop running, because the warning need not have opened when the
        // drop event returns.
        QTRY_VERIFY(warning.handled());
        QCOMPARE(refused, QDir::toNativeSeparators(root.filePath(QStringLiteral("game/a;b"))));
    }
    QCOMPARE(dialog.modsList, expected);
    QCOMPARE(view->model()->rowCount(), expected.size());
}

void tst_FileDrop::levelFileOntoTheWindow_data()
{
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<bool>("ontoTheField");
    QTest::addColumn<bool>("accepted");
    // A refused drop has to leave the level field at "data/1.txt", its text before the drop.
    QTest::addColumn<QString>("expected");

    QTest::newRow("a level file inside the game main folder is shown relative")
        << QStringList{"G/levels/a.lvl"} << false << true << "levels/a.lvl";
    QTest::newRow("a level file elsewhere is shown whole")
        << QStringList{"X/b.txt"} << false << true << "X/b.txt";
    // The file is named C.TLW on disk and its name is shown with its letters unchanged.
    QTest::newRow("the suffix is matched in any letter case")
        << QStringList{"G/C.TLW"} << false << true << "C.TLW";
    QTest::newRow("a level file dropped onto the level field")
        << QStringList{"G/levels/a.lvl"} << true << true << "levels/a.lvl";
    QTest::newRow("a file of another kind is refused")
        << QStringList{"G/les.xml"} << false << false << "data/1.txt";
    // A line edit can take dropped addresses as text by itself, so the field needs its own check
    // that it refuses them.
    QTest::newRow("a file of another kind is refused by the level field too")
        << QStringList{"G/les.xml"} << true << false << "data/1.txt";
    QTest::newRow("a folder is refused")
        << QStringList{"G/levels"} << false << false << "data/1.txt";
    // Each of the two would be accepted alone, but the field holds a single level.
    QTest::newRow("two level files at once are refused")
        << QStringList{"G/levels/a.lvl", "X/b.txt"} << false << false << "data/1.txt";
}

void tst_FileDrop::levelFileOntoTheWindow()
{
    QFETCH(QStringList, dropped);
    QFETCH(bool, ontoTheField);
    QFETCH(bool, accepted);
    QFETCH(QString, expected);

    // Made before the window, so that neither the settings nor the relative "data/1.txt" come from
    // the real working directory.
    TestSupport::ScopedWorkingDirectory cwd;
    const QString gameFolder = cwd.filePath(QStringLiteral("game"));
    const QString elsewhere = cwd.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(gameFolder + QStringLiteral("/levels")));
    QVERIFY(QDir().mkpath(elsewhere));
    for (const QString &file :
         {gameFolder + QStringLiteral("/levels/a.lvl"), gameFolder + QStringLiteral("/C.TLW"),
          gameFolder + QStringLiteral("/les.xml"), elsewhere + QStringLiteral("/b.txt")}) {
        QFile level(file);
        // Opening for writing creates an empty file, which is enough here: the rows differ in the
        // suffix, the place and the number of files.
        QVERIFY(level.open(QIODevice::WriteOnly));
    }
    cwd.writeSettings({{"gameMainFolder", gameFolder}});
    expected.replace(QRegularExpression(QStringLiteral("^X")), elsewhere);

    MainWindow window;
    auto *gameButton = window.findChild<QPushButton *>(QStringLiteral("gameButton"));
    auto *browseEdit = window.findChild<QLineEdit *>(QStringLiteral("browseEdit"));
    // Starting disabled gives the last check its meaning: if the button is enabled at the end, the
    // drop made it so.
    QVERIFY(!gameButton->isEnabled()); // data/1.txt is missing
    // The cast gives both branches a common type, as QLineEdit and MainWindow pointers do not
    // convert to each other.
    const DropResult result =
        dragAndDrop(ontoTheField ? static_cast<QWidget *>(browseEdit) : &window,
                    urlsFor(dropped, gameFolder, elsewhere));
    verifyAccepted(result, accepted);
    // Covers refusals too: the text then has to be the one from before the drop.
    QCOMPARE(browseEdit->text(), expected);
    // The button check ran on the new text.
    QCOMPARE(gameButton->isEnabled(), accepted);
}

QTEST_MAIN(tst_FileDrop)
#include "tst_filedrop.moc"
