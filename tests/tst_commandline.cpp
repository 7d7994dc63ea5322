// The launch buttons' context menu: the copied command line and the saved script start the game
// exactly as a click does.

#include "editmodsdialog.h"
#include "fakegameinstall.h"
#include "linebreaks.h"
#include "mainwindow.h"
#include "testsupport.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

#include <QAbstractSpinBox>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

namespace {

// What the user sees and sets in the window, to tell that nothing changed.
QStringList formState(const QWidget *window)
{
    QStringList state;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        QString value;
        if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
            value = edit->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            value = QString::number(button->isChecked());
        else if (const auto *spinBox = qobject_cast<const QSpinBox *>(widget))
            value = QString::number(spinBox->value());
        else
            continue;
        state.append(widget->objectName() + QLatin1Char('=') + value
                     + QLatin1String(widget->isEnabled() ? " enabled" : " disabled"));
    }
    return state;
}

#ifdef Q_OS_WIN
// Whether this runs under wine rather than on Windows itself.
bool underWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}
#endif

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

const QString copyText = QStringLiteral("Copy command line");
const QString saveText = QStringLiteral("Save as script…");

} // namespace

class tst_CommandLine : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void menuOffersBothActions_data();
    void menuOffersBothActions();
    void scriptAndCopyStartWhatAClickStarts_data();
    void scriptAndCopyStartWhatAClickStarts();
    void aFailedSaveIsReported();
};

void tst_CommandLine::menuOffersBothActions_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("french");
    QTest::addColumn<QContextMenuEvent::Reason>("reason");

    QTest::newRow("the game button's menu in English, by the mouse")
        << "gameButton" << false << QContextMenuEvent::Mouse;
    QTest::newRow("the editor button's menu in French, by the menu key")
        << "editorButton" << true << QContextMenuEvent::Keyboard;
}

void tst_CommandLine::menuOffersBothActions()
{
    QFETCH(QString, button);
    QFETCH(bool, french);
    QFETCH(QContextMenuEvent::Reason, reason);

    TestSupport::ScopedWorkingDirectory cwd;
    QVERIFY(QDir().mkpath(cwd.filePath(QStringLiteral("data"))));
    QFile level(cwd.filePath(QStringLiteral("data/1.txt")));
    QVERIFY(level.open(QIODevice::WriteOnly));
    MainWindow window;
    QStringList expected{copyText, saveText};
    if (french) {
        window.findChild<QAction *>(QStringLiteral("actionFrench"))->trigger();
        for (QString &text : expected) {
            const QString source = text;
            text = QCoreApplication::translate("MainWindow", source.toUtf8().constData());
            QVERIFY2(text != source, qPrintable(source + QLatin1String(" has no French form")));
        }
    }
    auto *pushButton = window.findChild<QPushButton *>(button);
    QVERIFY(pushButton->isEnabled());
    QCOMPARE(TestSupport::chooseFromContextMenu(pushButton, QString(), reason), expected);
}

void tst_CommandLine::scriptAndCopyStartWhatAClickStarts_data()
{
    QTest::addColumn<QString>("folderName");   // below the working directory; empty: that directory
    QTest::addColumn<QString>("storedFolder"); // the stored text; null: the folder's absolute path
    QTest::addColumn<QString>("levelName");
    QTest::addColumn<bool>("game");

    const QString whole;
#ifdef Q_OS_WIN
    // Names that Windows can hold, with what cmd.exe reads in a line or a batch file; the game main
    // folder holds them too. Not a variable's name between two "%": cmd.exe expands those in a
    // line typed or pasted at its prompt, and no escape keeps them inside double quotes.
    const QString folder = QStringLiteral("game 'main' & co (x86) 100% !x! ^ ;");
    QTest::newRow("blanks") << folder << whole << "my level 1.txt" << true;
    QTest::newRow("single quotes and parentheses")
        << folder << whole << "it's 'quoted' (1).txt" << true;
    QTest::newRow("percent signs, exclamation marks and carets")
        << folder << whole << "50% %x !x! ^caret^.txt" << true;
    QTest::newRow("separators") << folder << whole << "a;b&c,d=e ~[x].txt" << true;
    QTest::newRow("non-ASCII") << folder << whole << "niveau été – 日本.txt" << true;
    QTest::newRow("leading dashes") << folder << whole << "--help -x.txt" << true;
    QTest::newRow("the level editor") << folder << whole << "editor level.txt" << false;
    QTest::newRow("a folder stored with backslashes and a trailing one") << "game"
                                                                         << "game\\"
                                                                         << "data\\1.txt" << true;
#else
    // The first rows' game main folder holds awkward characters too.
    const QString folder = QStringLiteral("game 'main' \"folder\" $HOME `id` \\ ;* é");
    QTest::newRow("blanks") << folder << whole << "my level 1.txt" << true;
    QTest::newRow("single and double quotes") << folder << whole << "it's \"quoted\".txt" << true;
    QTest::newRow("dollar signs and backticks")
        << folder << whole << "$HOME `id` $(id) ${x}.txt" << true;
    QTest::newRow("backslashes") << folder << whole << "back\\slash \\'\\\\.txt" << true;
    QTest::newRow("separators and glob characters")
        << folder << whole << "a;b&c|d>*?[x] ~.txt" << true;
    QTest::newRow("a newline") << folder << whole << "two\nlines.txt" << true;
    QTest::newRow("non-ASCII") << folder << whole << "niveau été – 日本.txt" << true;
    QTest::newRow("leading dashes") << folder << whole << "--help -x.txt" << true;
    QTest::newRow("the level editor") << folder << whole << "editor level.txt" << false;
#endif
    QTest::newRow("an empty game main folder stands for the working directory")
        << QString() << QStringLiteral("") << "data 1.txt" << true;
    // A folder stored relative lies below the launcher's working directory, wherever the game, the
    // script or the copied line is started from.
    QTest::newRow("a relative game main folder") << "game"
                                                 << "game"
                                                 << "data/1.txt" << true;
    QTest::newRow("a relative game main folder with a leading ./") << "game"
                                                                   << "./game"
                                                                   << "data/1.txt" << true;
    QTest::newRow("a relative game main folder with a trailing slash, for the editor")
        << "game"
        << "game/"
        << "data/1.txt" << false;
    QTest::newRow("a dot as game main folder") << QString() << "."
                                               << "data/1.txt" << true;
}

void tst_CommandLine::scriptAndCopyStartWhatAClickStarts()
{
    QFETCH(QString, folderName);
    QFETCH(QString, storedFolder);
    QFETCH(QString, levelName);
    QFETCH(bool, game);

    TestSupport::ScopedWorkingDirectory cwd;
    const QString folder = folderName.isEmpty() ? cwd.path() : cwd.filePath(folderName);
    if (storedFolder.isNull())
        storedFolder = folder;
    QVERIFY(QDir().mkpath(QFileInfo(QDir(folder).filePath(levelName)).path()));
    FakeGameInstall fakeGame(folder);
    QVERIFY(fakeGame.isValid());
    QFile level(QDir(folder).filePath(levelName));
    QVERIFY(level.open(QIODevice::WriteOnly));
    const QString settingsFile = cwd.settingsFile();
    cwd.writeSettings({{"gameMainFolder", storedFolder},
                       {"levelFile", levelName},
                       {"useLes", true},
                       {"lesFile", levelName},
                       {"mods", levelName + QStringLiteral(";other mod")},
                       {"manualNbOfCats", true}});
    const QByteArray settingsBefore = fileContents(settingsFile);
    MainWindow window;
    auto *button =
        window.findChild<QPushButton *>(QLatin1String(game ? "gameButton" : "editorButton"));
    QVERIFY(button->isEnabled());
    const QStringList modsBefore = window.modsDialog()->modsList;
    const QStringList formBefore = formState(&window);

    // A failed start would wait in its error box: close it, and fail with its text.
    QString error;
    QTimer errorBoxGuard;
    errorBoxGuard.setInterval(10);
    connect(&errorBoxGuard, &QTimer::timeout, &errorBoxGuard, [&error] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            error = withoutLineBreaks(box->text());
            box->button(QMessageBox::Ok)->click();
        }
    });
    errorBoxGuard.start();
    button->click();
    errorBoxGuard.stop();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QList<QJsonObject> clicked = fakeGame.waitForStarts(1);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.first().value(QStringLiteral("program")).toString(),
             QFileInfo(fakeGame.programPath()).canonicalFilePath());
    QCOMPARE(clicked.first().value(QStringLiteral("workingDirectory")).toString(),
             QFileInfo(folder).canonicalFilePath());
    QVERIFY(clicked.first()
                .value(QStringLiteral("arguments"))
                .toArray()
                .contains(QJsonValue(QStringLiteral("-level=") + levelName)));

    // The script, started from elsewhere, finds its way into the game main folder itself.
#ifdef Q_OS_WIN
    const QString script = cwd.filePath(QStringLiteral("run game.cmd"));
#else
    const QString script = cwd.filePath(QStringLiteral("run game.sh"));
#endif
    const auto answered = TestSupport::answerNextFileDialog(script);
    QCOMPARE(TestSupport::chooseFromContextMenu(button, saveText).size(), 2);
    QVERIFY(answered.handled());
    QTemporaryDir elsewhere;
    QProcess runScript;
    runScript.setWorkingDirectory(elsewhere.path());
#ifdef Q_OS_WIN
    // wine's cmd.exe, without a console, reads a batch file in the OEM code page whatever chcp
    // says, so a script with non-ASCII text (which switches to UTF-8) runs on Windows only.
    const bool scriptRuns = !(underWine() && fileContents(script).contains("chcp 65001"));
    // As cmd.exe runs a batch file: its path in quotes after /c.
    runScript.setProgram(QStringLiteral("cmd"));
    runScript.setNativeArguments(QStringLiteral("/c \"%1\"").arg(QDir::toNativeSeparators(script)));
#else
    const bool scriptRuns = true;
    QVERIFY(QFileInfo(script).isExecutable());
    runScript.setProgram(script);
#endif
    if (scriptRuns) {
        runScript.start();
        QVERIFY(runScript.waitForFinished());
        QCOMPARE(runScript.exitCode(), 0);
    }

    // The copied line, pasted into a shell started elsewhere, finds its way there too.
    const int expectedStarts = scriptRuns ? 3 : 2;
    QGuiApplication::clipboard()->clear();
    TestSupport::chooseFromContextMenu(button, copyText);
    QProcess runLine;
    runLine.setWorkingDirectory(elsewhere.path());
#ifdef Q_OS_WIN
    // cmd.exe reads the line after /c as it reads a pasted one.
    runLine.setProgram(QStringLiteral("cmd"));
    runLine.setNativeArguments(QStringLiteral("/c ") + QGuiApplication::clipboard()->text());
    runLine.start();
#else
    runLine.start(QStringLiteral("sh"),
                  {QStringLiteral("-c"), QGuiApplication::clipboard()->text()});
#endif
    QVERIFY(runLine.waitForFinished());
    QCOMPARE(runLine.exitCode(), 0);

    // The same program, folder and arguments; the raw command line that the Windows stand-in
    // records is each starter's own quoting of them.
    const auto started = [](QJsonObject start) {
        start.remove(QStringLiteral("commandLine"));
        return start;
    };
    const QList<QJsonObject> starts = fakeGame.waitForStarts(expectedStarts);
    QCOMPARE(starts.size(), expectedStarts);
    for (const QJsonObject &start : starts)
        QCOMPARE(started(start), started(clicked.first()));

    QCOMPARE(formState(&window), formBefore);
    QCOMPARE(window.modsDialog()->modsList, modsBefore);
    QCOMPARE(fileContents(settingsFile), settingsBefore);

    // The folder is stored again as it was written, not as it was resolved.
    window.close();
    QCOMPARE(QSettings(settingsFile, QSettings::IniFormat)
                 .value(QStringLiteral("Settings/gameMainFolder"))
                 .toString(),
             storedFolder);
    if (!scriptRuns)
        QSKIP("wine's cmd.exe cannot read a batch file as UTF-8: the script of this row was saved, "
              "not run");
}

void tst_CommandLine::aFailedSaveIsReported()
{
    TestSupport::ScopedWorkingDirectory cwd;
    const QString folder = cwd.filePath(QStringLiteral("game"));
    QVERIFY(QDir().mkpath(folder));
    cwd.writeSettings({{"gameMainFolder", folder}, {"emptyLevel", true}});
    MainWindow window;
    auto *editorButton = window.findChild<QPushButton *>(QStringLiteral("editorButton"));

    const QString script = cwd.filePath(QStringLiteral("missing folder/run.sh"));
    QString caption;
    QString directory;
    QStringList filters;
    const auto answered = TestSupport::answerNextFileDialog(script, &caption, &directory, &filters);
    QString title;
    QString text;
    const TestSupport::NextModal<QMessageBox> warned([&](QMessageBox *box) {
        title = box->windowTitle();
        text = withoutLineBreaks(box->text());
        box->button(QMessageBox::Ok)->click();
    });
    TestSupport::chooseFromContextMenu(editorButton, saveText);

    QVERIFY(answered.handled());
    QCOMPARE(caption, QStringLiteral("Save the command line as a script"));
    QCOMPARE(directory, folder);
#ifndef Q_OS_WIN
    QCOMPARE(filters, QStringList{QStringLiteral("Shell script (*.sh)")});
#endif
    QVERIFY(warned.handled());
    QCOMPARE(title, QStringLiteral("Script not saved"));
    QVERIFY2(text.contains(QDir::toNativeSeparators(script)), qPrintable(text));
    QVERIFY(!QFile::exists(script));
}

QTEST_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
