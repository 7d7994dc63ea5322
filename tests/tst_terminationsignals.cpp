// Ended from outside by SIGTERM, SIGINT or SIGHUP, the launcher closes as its Quit does: the
// choices are saved and the exit code is 0. When they cannot be saved, it still ends at once, says
// so on the standard error output and exits with 1.

#include "editmodsdialog.h"
#include "mainwindow.h"
#include "terminationsignals.h"
#include "testsupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#endif

enum class Unsaved { ReadOnlyFile, ReadOnlyFolder, FileIsFolder, LockHeld };
Q_DECLARE_METATYPE(Unsaved)

class tst_TerminationSignals : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void realProgramSavesAndExitsZero_data();
    void realProgramSavesAndExitsZero();
    void unsavedChoicesAreToldOnStandardError_data();
    void unsavedChoicesAreToldOnStandardError();
    void anOpenDialogIsCancelledFirst();
};

#ifdef Q_OS_UNIX
namespace {

// Whether the process has its own handler for each of the signals, as the kernel reports it.
bool catchesSignals(qint64 pid, const QList<int> &signalNumbers)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:"))
            continue;
        bool ok = false;
        const qulonglong caught = line.mid(7).trimmed().toULongLong(&ok, 16);
        for (const int number : signalNumbers) {
            if (!ok || !(caught & (1ULL << (number - 1))))
                return false;
        }
        return true;
    }
    return false;
}

// The launcher program as `user` can start it: the build's own, or for another user a copy in a
// folder that every user may enter, since the build may lie in a folder that only its owner can.
QString launcherProgramFor(const passwd *user)
{
    const QString program = QStringLiteral(LAUNCHER_PROGRAM);
    if (!user)
        return program;
    static QTemporaryDir folder; // until the test program ends
    const QString copy = folder.filePath(QFileInfo(program).fileName());
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                        | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                        | QFile::ExeOther;
    if (!QFile::exists(copy)
        && !(QFile::setPermissions(folder.path(), everyone) && QFile::copy(program, copy)
             && QFile::setPermissions(copy, everyone)))
        return program;
    return copy;
}

// Starts the launcher program in `folder` on the offscreen platform, as the user `user` when the
// test runs as root and `user` is not null, and waits until it handles the three signals. Before
// that a signal would still end it at once.
void startLauncher(QProcess &launcher, const QString &folder, const passwd *user = nullptr)
{
    launcher.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    launcher.setProcessEnvironment(environment);
    const uid_t uid = user ? user->pw_uid : 0;
    const gid_t gid = user ? user->pw_gid : 0;
    // As started from a terminal: a shell without job control starts its background commands
    // with SIGINT ignored, and the launcher keeps a signal ignored that it was started with.
    launcher.setChildProcessModifier([uid, gid] {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
        if (uid != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(125);
    });
    launcher.start(launcherProgramFor(user), {});
    QVERIFY(launcher.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(catchesSignals(launcher.processId(), {SIGTERM, SIGINT, SIGHUP})
                                 || launcher.state() == QProcess::NotRunning,
                             30000);
    QVERIFY2(launcher.state() == QProcess::Running, launcher.readAllStandardError().constData());
}

} // namespace
#endif

void tst_TerminationSignals::realProgramSavesAndExitsZero_data()
{
    QTest::addColumn<int>("signalNumber");
#ifndef Q_OS_UNIX
    QSKIP("Windows has no signals that end a program from outside");
#else
    QTest::newRow("SIGTERM, as a kill or a shutdown sends it") << int(SIGTERM);
    QTest::newRow("SIGINT, as Ctrl+C in a terminal sends it") << int(SIGINT);
    QTest::newRow("SIGHUP, as a closed terminal sends it") << int(SIGHUP);
#endif
}

void tst_TerminationSignals::realProgramSavesAndExitsZero()
{
#ifdef Q_OS_UNIX
    QFETCH(int, signalNumber);
    if (!QFile::exists(QStringLiteral("/proc/self/status")))
        QSKIP("needs /proc to tell when the launcher is ready for signals");

    TestSupport::ScopedWorkingDirectory cwd;
    QProcess launcher;
    startLauncher(launcher, cwd.path());
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!QFile::exists(cwd.settingsFile()));

    QVERIFY(::kill(pid_t(launcher.processId()), signalNumber) == 0);
    QVERIFY2(launcher.waitForFinished(30000), "still running 30 s after the signal");
    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher.exitCode(), 0);

    QSettings saved(cwd.settingsFile(), QSettings::IniFormat);
    saved.beginGroup(QStringLiteral("Settings"));
    QCOMPARE(saved.childKeys().size(), 21);
    QCOMPARE(saved.value(QStringLiteral("levelFile")).toString(), QStringLiteral("data/1.txt"));
#endif
}

void tst_TerminationSignals::unsavedChoicesAreToldOnStandardError_data()
{
    QTest::addColumn<Unsaved>("unsaved");
    QTest::addColumn<QString>("reason");
#ifndef Q_OS_UNIX
    QSKIP("Windows has no signals that end a program from outside");
#else
    QTest::newRow("a read-only settings file, as a logout meets it")
        << Unsaved::ReadOnlyFile << "The file is read-only.";
    QTest::newRow("a read-only folder") << Unsaved::ReadOnlyFolder << "Its folder is read-only.";
    QTest::newRow("settings.ini being a folder")
        << Unsaved::FileIsFolder << "It is not a regular file, and was left as it is.";
    QTest::newRow("a lock that another program keeps")
        << Unsaved::LockHeld << "Another program kept it locked.";
#endif
}

// Nobody may be there to answer a box at a logout or a shutdown: the warning goes to the standard
// error output, and the program ends at once with the exit code 1. File modes bind a normal user
// only, so as root the launcher runs as "nobody".
void tst_TerminationSignals::unsavedChoicesAreToldOnStandardError()
{
#ifdef Q_OS_UNIX
    QFETCH(Unsaved, unsaved);
    QFETCH(QString, reason);
    if (!QFile::exists(QStringLiteral("/proc/self/status")))
        QSKIP("needs /proc to tell when the launcher is ready for signals");
    const bool modes = unsaved == Unsaved::ReadOnlyFile || unsaved == Unsaved::ReadOnlyFolder;
    const passwd *user = nullptr;
    if (modes && ::geteuid() == 0) {
        user = ::getpwnam("nobody");
        if (!user)
            QSKIP("running as root and there is no user nobody to run the launcher as");
    }

    TestSupport::ScopedWorkingDirectory cwd;
    const QByteArray contents = "[Settings]\nlevelFile=mine.txt\n";
    const QString folder = cwd.path();
    const QString file = cwd.settingsFile();
    std::unique_ptr<QLockFile> lock;
    switch (unsaved) {
    case Unsaved::ReadOnlyFile:
    case Unsaved::ReadOnlyFolder:
        TestSupport::writeFile(file, contents);
        if (user) {
            QVERIFY(::chown(QFile::encodeName(folder).constData(), user->pw_uid, user->pw_gid)
                    == 0);
            QVERIFY(::chown(QFile::encodeName(file).constData(), user->pw_uid, user->pw_gid) == 0);
        }
        QVERIFY(QFile::setPermissions(unsaved == Unsaved::ReadOnlyFile ? file : folder,
                                      unsaved == Unsaved::ReadOnlyFile
                                          ? QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
                                          : QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                                | QFile::ExeOther));
        break;
    case Unsaved::FileIsFolder:
        QVERIFY(QDir().mkdir(file));
        break;
    case Unsaved::LockHeld:
        TestSupport::writeFile(file, contents);
        lock = std::make_unique<QLockFile>(file + QLatin1String(".lock"));
        QVERIFY(lock->tryLock());
        break;
    }

    QProcess launcher;
    startLauncher(launcher, folder, user);
    if (QTest::currentTestFailed())
        return;

    QVERIFY(::kill(pid_t(launcher.processId()), SIGTERM) == 0);
    QVERIFY2(launcher.waitForFinished(30000), "still running 30 s after the signal");
    if (unsaved == Unsaved::ReadOnlyFolder)
        QVERIFY(
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString errors = QString::fromLocal8Bit(launcher.readAllStandardError());
    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    QVERIFY2(launcher.exitCode() == 1, qPrintable(errors));
    const QString expected =
        QStringLiteral("tallowick-launcher: The choices of this run could not be saved to %1. %2\n")
            .arg(file, reason);
    QVERIFY2(errors.contains(expected), qPrintable(errors));
    if (unsaved != Unsaved::FileIsFolder) {
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), contents);
    }
#endif
}

// A signal that arrives while the mods dialog is open cancels it (its unconfirmed edit is dropped
// as by Cancel) and then closes the window, which saves.
void tst_TerminationSignals::anOpenDialogIsCancelledFirst()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows has no signals that end a program from outside");
#else
    TestSupport::ScopedWorkingDirectory cwd;
    cwd.writeSettings({{"mods", "kept"}, {"debugMode", true}});
    TerminationSignals terminationSignals;
    QSignalSpy received(&terminationSignals, &TerminationSignals::received);
    MainWindow window;
    connect(&terminationSignals, &TerminationSignals::received, &window,
            &MainWindow::closeOnRequest);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const TestSupport::NextModal<EditModsDialog> raised([](EditModsDialog *dialog) {
        dialog->modsList.append(QStringLiteral("unconfirmed"));
        std::raise(SIGTERM);
    });
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("editModsButton")),
                      Qt::LeftButton);
    QVERIFY(raised.handled());
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toInt(), int(SIGTERM));
    QVERIFY(!window.modsDialog()->isVisible());
    QVERIFY(!window.isVisible());

    QSettings saved(cwd.settingsFile(), QSettings::IniFormat);
    QCOMPARE(saved.value(QStringLiteral("Settings/mods")).toString(), QStringLiteral("kept"));
    QCOMPARE(saved.value(QStringLiteral("Settings/debugMode")).toBool(), true);
    QCOMPARE(saved.value(QStringLiteral("Settings/levelX")).toInt(), 23);
#endif
}

QTEST_MAIN(tst_TerminationSignals)
#include "tst_terminationsignals.moc"
