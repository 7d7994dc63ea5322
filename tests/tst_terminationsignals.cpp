// Ended from outside by SIGTERM, SIGINT or SIGHUP, the launcher closes as its Quit does: the
// choices are saved and the exit code is 0.

#include "editmodsdialog.h"
#include "mainwindow.h"
#include "terminationsignals.h"
#include "testsupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

class tst_TerminationSignals : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void realProgramSavesAndExitsZero_data();
    void realProgramSavesAndExitsZero();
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
    launcher.setWorkingDirectory(cwd.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    launcher.setProcessEnvironment(environment);
    // As started from a terminal: a shell without job control starts its background commands
    // with SIGINT ignored, and the launcher keeps a signal ignored that it was started with.
    launcher.setChildProcessModifier([] {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
    });
    launcher.start(QStringLiteral(LAUNCHER_PROGRAM), {});
    QVERIFY(launcher.waitForStarted());

    // Ready once it handles all three; before that a signal would still end it at once.
    QTRY_VERIFY_WITH_TIMEOUT(catchesSignals(launcher.processId(), {SIGTERM, SIGINT, SIGHUP})
                                 || launcher.state() == QProcess::NotRunning,
                             30000);
    QCOMPARE(launcher.state(), QProcess::Running);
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
    QVERIFY(!window.findChild<EditModsDialog *>()->isVisible());
    QVERIFY(!window.isVisible());

    QSettings saved(cwd.settingsFile(), QSettings::IniFormat);
    QCOMPARE(saved.value(QStringLiteral("Settings/mods")).toString(), QStringLiteral("kept"));
    QCOMPARE(saved.value(QStringLiteral("Settings/debugMode")).toBool(), true);
    QCOMPARE(saved.value(QStringLiteral("Settings/levelX")).toInt(), 23);
#endif
}

QTEST_MAIN(tst_TerminationSignals)
#include "tst_terminationsignals.moc"
