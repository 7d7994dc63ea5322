// What the launcher adds to starting the game: a click on Game against a bare detached start of the
// same program with the same arguments, both from the same process.

#include "fakegameinstall.h"
#include "launchcommand.h"
#include "mainwindow.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QTest>

class bench_Launch : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void gameButton();
    void bareStartDetached();
};

namespace {

// The default level file, so that Game is enabled.
bool createLevel(const TestSupport::ScopedWorkingDirectory &work)
{
    QFile level(work.filePath(QStringLiteral("data/1.txt")));
    return QDir(work.path()).mkpath(QStringLiteral("data")) && level.open(QIODevice::WriteOnly);
}

} // namespace

void bench_Launch::gameButton()
{
    TestSupport::ScopedWorkingDirectory work;
    QVERIFY(createLevel(work));
    FakeGameInstall game(work.path());
    QVERIFY(game.isValid());
    MainWindow window;
    auto *button = window.findChild<QPushButton *>(QStringLiteral("gameButton"));
    QVERIFY(button && button->isEnabled());

    int starts = 0;
    QBENCHMARK
    {
        button->click();
        ++starts;
    }
    QCOMPARE(game.waitForStarts(starts, 30000).size(), starts);
}

void bench_Launch::bareStartDetached()
{
    TestSupport::ScopedWorkingDirectory work;
    QVERIFY(createLevel(work));
    FakeGameInstall game(work.path());
    QVERIFY(game.isValid());
    MainWindow window;
    // One click first, to start the stand-in exactly as the launcher does.
    window.findChild<QPushButton *>(QStringLiteral("gameButton"))->click();
    const QList<QJsonObject> first = game.waitForStarts(1);
    QCOMPARE(first.size(), 1);
    QStringList arguments;
    for (const QJsonValue &argument : first.first().value(QStringLiteral("arguments")).toArray())
        arguments.append(argument.toString());
    const QString program = game.programPath();

    int starts = 1;
    QBENCHMARK
    {
        // Started as the launcher starts it, in the launcher's folder.
        startDetached(LaunchCommand{program, arguments, QDir::currentPath(),
                                    LaunchCommand::Start::Directly, QString(), QString()});
        ++starts;
    }
    QCOMPARE(game.waitForStarts(starts, 30000).size(), starts);
}

QTEST_MAIN(bench_Launch)
#include "bench_launch.moc"
