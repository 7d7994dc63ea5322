// Telling a Windows program, whether the system starts it itself, and which wine starts it
// otherwise.

#include "windowsprogram.h"

#include "launchcommand.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_WindowsProgram : public QObject
{
    Q_OBJECT

private slots:
    void isWindowsExecutable_data();
    void isWindowsExecutable();
    void binfmtHandler_data();
    void binfmtHandler();
    void findWine_data();
    void findWine();
    void howTheCommandIsStarted_data();
    void howTheCommandIsStarted();
};

namespace {

using Entries = QMap<QString, QByteArray>;

// The entry that Debian's wine-binfmt registers, as binfmt_misc shows it.
const QByteArray wineEntry = "enabled\ninterpreter /usr/bin/wine\nflags: \noffset 0\nmagic 4d5a\n";
// The length is given because the bytes contain zeros: without it the array would end after the
// third byte.
const QByteArray windowsProgram = QByteArray("MZ\x90\0\x03\0\0\0", 8) + QByteArray(300, 'x');
// The literal is split after \x7f because a hex escape takes in every hex digit that follows, and
// the E and F of ELF are hex digits.
const QByteArray linuxProgram = QByteArray("\x7f"
                                           "ELF\x02\x01\x01\0",
                                           8)
                                + QByteArray(300, '\0');

// The parent folders need not exist; the callers rely on writeFile to create them. The execute bit
// is added to the permissions the file already has, and it is what sets these files apart from
// opt/readme, which findWine turns down.
void makeExecutable(const QString &path)
{
    TestSupport::writeFile(path, "#!/bin/sh\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

} // namespace

void tst_WindowsProgram::isWindowsExecutable_data()
{
    QTest::addColumn<QByteArray>("contents"); // null: no file at all
    QTest::addColumn<bool>("folder");         // a folder in its place
    QTest::addColumn<bool>("expected");

    QTest::newRow("a Windows program") << windowsProgram << false << true;
    QTest::newRow("just the two bytes") << QByteArray("MZ") << false << true;
    QTest::newRow("a Linux program") << linuxProgram << false << false;
    QTest::newRow("a script") << QByteArray("#!/bin/sh\nexit 0\n") << false << false;
    QTest::newRow("the header in lower case") << QByteArray("mz\x90\0", 4) << false << false;
    QTest::newRow("one byte of it") << QByteArray("M") << false << false;
    // QByteArray("") is empty but not null, so a file without bytes is written. The null array of
    // the next row leaves the file out.
    QTest::newRow("an empty file") << QByteArray("") << false << false;
    QTest::newRow("no file") << QByteArray() << false << false;
    QTest::newRow("a folder") << QByteArray() << true << false;
}

void tst_WindowsProgram::isWindowsExecutable()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, folder);
    QFETCH(bool, expected);

    QTemporaryDir dir;
    // Every row uses the same .exe name, so the answer can come only from what lies at the path.
    const QString path = dir.filePath(QStringLiteral("Tallowick.exe"));
    if (folder)
        QVERIFY(QDir().mkpath(path));
    else if (!contents.isNull())
        TestSupport::writeFile(path, contents);
    // The leading :: is needed: inside this class the plain name means the test slot of the same
    // name.
    QCOMPARE(::isWindowsExecutable(path), expected);
}

void tst_WindowsProgram::binfmtHandler_data()
{
    QTest::addColumn<QByteArray>("status"); // null: binfmt_misc is not mounted
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QString>("programName");
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<bool>("handled");
    // Not simply the opposite of handled: a Linux program has no handler here and needs no wine
    // either.
    QTest::addColumn<bool>("wine"); // whether the launcher starts it through wine

    const QString exe = QStringLiteral("Tallowick.exe");
    const Entries none;
    const Entries wine{{"wine", wineEntry}};

    QTest::newRow("binfmt_misc not mounted")
        << QByteArray() << none << exe << windowsProgram << false << true;
    QTest::newRow("mounted without handlers")
        << QByteArray("enabled\n") << none << exe << windowsProgram << false << true;
    QTest::newRow("wine's handler")
        << QByteArray("enabled\n") << wine << exe << windowsProgram << true << false;
    // The status of the whole folder outranks the entry, which still says enabled.
    QTest::newRow("wine's handler, all of binfmt_misc switched off")
        << QByteArray("disabled\n") << wine << exe << windowsProgram << false << true;
    // "enabled\n" is 8 characters long, so mid(8) keeps the rest of the entry behind the new first
    // line.
    QTest::newRow("wine's handler switched off")
        << QByteArray("enabled\n") << Entries{{"wine", "disabled\n" + wineEntry.mid(8)}} << exe
        << windowsProgram << false << true;
    QTest::newRow("wine's handler does not take a Linux program")
        << QByteArray("enabled\n") << wine << exe << linuxProgram << false << false;
    // Neither entry matches at offset 0: the program's first byte is 4d, the entries ask for a7
    // and for 7f, and the mask's first byte ff leaves that difference standing.
    QTest::newRow("a handler for other programs only")
        << QByteArray("enabled\n")
        << Entries{{"python3.11", "enabled\ninterpreter /usr/bin/python3.11\nflags: \noffset 0\n"
                                  "magic a70d0d0a\n"},
                   {"qemu-arm", "enabled\ninterpreter /usr/bin/qemu-arm\nflags: OCF\noffset 0\n"
                                "magic 7f454c4601010100000000000000000002002800\n"
                                "mask ffffffffffffff00fffffffffffffffffeffffff\n"}}
        << exe << windowsProgram << false << true;
    // At offset 2 the program has 90 00, not 4d 5a. The magic counts only at its own offset,
    // although the same bytes stand at the start of the file.
    QTest::newRow("a magic further in the file, not there")
        << QByteArray("enabled\n")
        << Entries{{"pe", "enabled\ninterpreter /usr/bin/wine\nflags: \noffset 2\nmagic 4d5a\n"}}
        << exe << windowsProgram << false << true;
    // The program begins 4d 5a 90, so offset 1 gives 5a 90.
    QTest::newRow("a magic further in the file, there")
        << QByteArray("enabled\n")
        << Entries{{"pe", "enabled\ninterpreter /usr/bin/wine\nflags: \noffset 1\nmagic 5a90\n"}}
        << exe << windowsProgram << true << false;
    // The mask applies to both sides: 6d & df is 4d and 7a & df is 5a, the very bytes the program
    // starts with.
    QTest::newRow("a magic that the mask makes match")
        << QByteArray("enabled\n")
        << Entries{{"any-case", "enabled\ninterpreter /usr/bin/wine\nflags: \noffset 0\n"
                                "magic 6d7a\nmask dfdf\n"}}
        << exe << windowsProgram << true << false;
    // The file has two bytes and the magic four; the two that are missing compare as 00 and match.
    QTest::newRow("a magic past the end of a short file reads zeros")
        << QByteArray("enabled\n")
        << Entries{{"padded", "enabled\ninterpreter /usr/bin/wine\nflags: \noffset 0\n"
                              "magic 4d5a0000\n"}}
        << exe << QByteArray("MZ") << true << false;
    // An entry with an extension has no magic line: the file's name decides and its contents do
    // not matter.
    QTest::newRow("a handler by the extension")
        << QByteArray("enabled\n")
        << Entries{{"exe", "enabled\ninterpreter /usr/bin/wine\nflags: \nextension .exe\n"}} << exe
        << windowsProgram << true << false;
    // The case of the extension counts: .EXE does not take Tallowick.exe, so the launcher has to
    // go through wine.
    QTest::newRow("a handler by an extension in another case")
        << QByteArray("enabled\n")
        << Entries{{"exe", "enabled\ninterpreter /usr/bin/wine\nflags: \nextension .EXE\n"}} << exe
        << windowsProgram << false << true;
}

void tst_WindowsProgram::binfmtHandler()
{
    QFETCH(QByteArray, status);
    QFETCH(Entries, entries);
    QFETCH(QString, programName);
    QFETCH(QByteArray, program);
    QFETCH(bool, handled);
    QFETCH(bool, wine);

    QTemporaryDir dir;
    const QString binfmt = dir.filePath(QStringLiteral("binfmt_misc"));
    // A null status leaves the whole folder out, as when nothing is mounted. Otherwise status and
    // register lie beside the entries, and neither of them may be taken for a handler.
    if (!status.isNull()) {
        TestSupport::writeFile(QDir(binfmt).filePath(QStringLiteral("status")), status);
        TestSupport::writeFile(QDir(binfmt).filePath(QStringLiteral("register")));
    }
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        TestSupport::writeFile(QDir(binfmt).filePath(it.key()), it.value());
    const QString path = dir.filePath(programName);
    TestSupport::writeFile(path, program);

    QCOMPARE(hasBinfmtHandler(path, binfmt), handled);
#ifdef Q_OS_WIN
    // Windows starts its programs itself, so no row needs wine there. The expectation for the
    // handler stays the same on each system.
    wine = false;
#endif
    QCOMPARE(needsWine(path, binfmt), wine);
}

void tst_WindowsProgram::findWine_data()
{
    QTest::addColumn<QString>("wineVariable"); // null: not set; "<dir>" stands for the fixture
    QTest::addColumn<bool>("wineOnPath");
    QTest::addColumn<QString>("expected"); // empty: none found
#ifdef Q_OS_WIN
    QSKIP("Windows runs its programs itself: the launcher there never looks for wine");
#endif

    QTest::newRow("wine on PATH") << QString() << true << "<dir>/bin/wine";
    // An empty string, unlike the null one above, sets the variable to nothing; the search on PATH
    // has to follow all the same.
    QTest::newRow("an empty WINE is not set") << "" << true << "<dir>/bin/wine";
    QTest::newRow("WINE names a program on PATH")
        << "wine-staging" << true << "<dir>/bin/wine-staging";
    // PATH has no wine in this row, so the result can come only from the path in WINE.
    QTest::newRow("WINE names a program by its path")
        << "<dir>/opt/wine" << false << "<dir>/opt/wine";
    // Wine is on PATH in this row and the next two, and still nothing is found: a WINE that cannot
    // be used is not replaced by another wine.
    QTest::newRow("WINE names a missing program") << "<dir>/opt/none" << true << "";
    QTest::newRow("WINE names a file that does not run") << "<dir>/opt/readme" << true << "";
    QTest::newRow("WINE names a folder") << "<dir>/opt" << true << "";
    QTest::newRow("no wine on PATH") << QString() << false << "";
}

void tst_WindowsProgram::findWine()
{
#ifdef Q_OS_WIN
    QSKIP("Windows starts Windows programs itself");
#endif
    QFETCH(QString, wineVariable);
    QFETCH(bool, wineOnPath);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    makeExecutable(dir.filePath(QStringLiteral("bin/wine")));
    makeExecutable(dir.filePath(QStringLiteral("bin/wine-staging")));
    makeExecutable(dir.filePath(QStringLiteral("opt/wine")));
    TestSupport::writeFile(dir.filePath(QStringLiteral("opt/readme")), "not a program\n");
    // An existing folder without programs serves as PATH in the rows that have no wine there.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("empty"))));
    expected.replace(QLatin1String("<dir>"), dir.path());

    // PATH holds this one folder and nothing else, so a wine installed on the machine cannot be
    // found instead.
    const TestSupport::ScopedEnvironment path(
        "PATH", dir.filePath(QLatin1String(wineOnPath ? "bin" : "empty")));
    const TestSupport::ScopedEnvironment wine(
        "WINE", wineVariable.replace(QLatin1String("<dir>"), dir.path()));
    QCOMPARE(::findWine(), expected);
}

void tst_WindowsProgram::howTheCommandIsStarted_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<bool>("handler"); // wine's binfmt_misc handler registered
    QTest::addColumn<bool>("wineOnPath");
    QTest::addColumn<bool>("throughWine");
    QTest::addColumn<QString>("started"); // "<wine>" stands for the wine on PATH

    QTest::newRow("a Windows program through the wine on PATH")
        << windowsProgram << false << true << true << "<wine>";
    // Going through wine does not depend on finding it: the wine path stays empty and the bare
    // name "wine" is what gets started.
    QTest::newRow("a Windows program through wine, none found yet")
        << windowsProgram << false << false << true << "wine";
    QTest::newRow("a Windows program that the system starts itself")
        << windowsProgram << true << true << false << "<program>";
    QTest::newRow("a program of this system")
        << linuxProgram << false << true << false << "<program>";
}

// Whether the command goes through wine, and what is then started: wine, the game's path first,
// then the game's arguments unchanged.
void tst_WindowsProgram::howTheCommandIsStarted()
{
#ifdef Q_OS_WIN
    QSKIP("Windows starts Windows programs itself");
#endif
    QFETCH(QByteArray, program);
    QFETCH(bool, handler);
    QFETCH(bool, wineOnPath);
    QFETCH(bool, throughWine);
    QFETCH(QString, started);

    QTemporaryDir dir;
    const QString binfmt = dir.filePath(QStringLiteral("binfmt_misc"));
    // binfmt_misc is switched on in every row, so the handler column alone decides whether the
    // system starts the program.
    TestSupport::writeFile(QDir(binfmt).filePath(QStringLiteral("status")), "enabled\n");
    if (handler)
        TestSupport::writeFile(QDir(binfmt).filePath(QStringLiteral("wine")), wineEntry);
    const QString wine = dir.filePath(QStringLiteral("bin/wine"));
    makeExecutable(wine);
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("empty"))));
    const TestSupport::ScopedEnvironment path(
        "PATH", dir.filePath(QLatin1String(wineOnPath ? "bin" : "empty")));
    // The null string leaves WINE unset, so the search depends on PATH alone, whatever the
    // surrounding environment names.
    const TestSupport::ScopedEnvironment wineVariable("WINE", QString());

    LaunchCommand command;
    command.program = dir.filePath(QStringLiteral("my game/Tallowick.exe"));
    // A space inside an argument and an empty argument are the ones that get lost when a command
    // is joined into one line and split again; each has to arrive as its own item.
    command.arguments = QStringList{"-LE", "-level=a b.txt", "", "-d=0"};
    command.workingDirectory = dir.filePath(QStringLiteral("my game"));
    TestSupport::writeFile(command.program, program);

    const LaunchCommand onSystem = onThisSystem(command, binfmt);
    // The decision is added to the command without rewriting it: program, arguments and folder
    // stay those of the game, and only start and wine tell how it is run.
    QCOMPARE(onSystem.program, command.program);
    QCOMPARE(onSystem.arguments, command.arguments);
    QCOMPARE(onSystem.workingDirectory, command.workingDirectory);
    QCOMPARE(onSystem.start,
             throughWine ? LaunchCommand::Start::ThroughWine : LaunchCommand::Start::Directly);
    // Wine's path is filled in only when it is used: for the Linux program it stays empty although
    // wine is on PATH.
    QCOMPARE(onSystem.wine, throughWine && wineOnPath ? wine : QString());
    started.replace(QLatin1String("<wine>"), wine)
        .replace(QLatin1String("<program>"), command.program);
    QCOMPARE(startedProgram(onSystem), started);
    // Through wine the four arguments become five, with the game's path in front; started directly
    // they stay four.
    QCOMPARE(startedArguments(onSystem),
             throughWine ? QStringList{command.program} + command.arguments : command.arguments);
}

// None of these tests needs a window, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(tst_WindowsProgram)
#include "tst_windowsprogram.moc"
