// How loading and saving "settings.ini" grow with the length of the mods list. Loading is measured
// as the whole construction of the window, which is when the file is read; the row without mods is
// the construction alone, to subtract. Saving is the close of the window, which writes every key.

#include "editmodsdialog.h"
#include "mainwindow.h"
#include "testsupport.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QTest>

#include <memory>
#include <vector>

class bench_Settings : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void initTestCase();
    void load_data() { mods_data(); }
    void load();
    void save_data() { mods_data(); }
    void save();

private:
    void mods_data();
};

namespace {

// A settings file with every key set, as a launcher writes it, and `count` mods.
void writeSettings(const QString &fileName, int count)
{
    QStringList mods;
    mods.reserve(count);
    for (int i = 0; i < count; ++i)
        mods.append(QStringLiteral("mods/mod-%1").arg(i, 6, 10, QLatin1Char('0')));

    QVariantMap values{
        {"language", "en"},          {"gameMainFolder", ""}, {"levelFile", "data/1.txt"},
        {"lesFile", "data/les.xml"}, {"fpsLimit", 60},       {"mods", mods.join(QLatin1Char(';'))}};
    for (const char *key :
         {"useLes", "manualNbOfCats", "manualNbOfRandomWalls", "manualNbOfLives", "noWarningAtSave",
          "emptyLevel", "debugMode", "enableVSync", "adjustWindowSize", "defineFpsLimit"})
        values.insert(QLatin1String(key), true);
    for (const char *key : {"nbOfCats", "nbOfRandomWalls", "nbOfLives", "levelX", "levelY"})
        values.insert(QLatin1String(key), 20);
    TestSupport::writeSettings(fileName, values);
}

qsizetype modsShown(MainWindow &window)
{
    return window.modsDialog()->modsList.size();
}

} // namespace

void bench_Settings::initTestCase()
{
    // The windows here are closed over and over; none of them ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

void bench_Settings::mods_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("no mods") << 0;
    QTest::newRow("10 mods") << 10;
    QTest::newRow("1,000 mods") << 1000;
    QTest::newRow("10,000 mods") << 10000;
    QTest::newRow("100,000 mods") << 100000;
}

void bench_Settings::load()
{
    QFETCH(int, count);
    TestSupport::ScopedWorkingDirectory work;
    const QString fileName = work.filePath(QStringLiteral("settings.ini"));
    writeSettings(fileName, count);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QDateTime written = file.fileTime(QFileDevice::FileModificationTime);

    // Destroying the windows is kept out of the measurement.
    std::vector<std::unique_ptr<MainWindow>> windows;
    int run = 0;
    QBENCHMARK
    {
        // The settings reader keeps files it has read and reads one again only when it changed on
        // disk: a new modification time makes every window read the file as at start-up.
        file.setFileTime(written.addSecs(++run), QFileDevice::FileModificationTime);
        windows.push_back(std::make_unique<MainWindow>());
    }
    QCOMPARE(modsShown(*windows.back()), count);
}

void bench_Settings::save()
{
    QFETCH(int, count);
    TestSupport::ScopedWorkingDirectory work;
    const QString fileName = work.filePath(QStringLiteral("settings.ini"));
    writeSettings(fileName, count);

    MainWindow window;
    QCOMPARE(modsShown(window), count);
    QBENCHMARK
    {
        window.close();
    }
    const QSettings saved(fileName, QSettings::IniFormat);
    QCOMPARE(saved.value(QStringLiteral("Settings/mods")).toString().count(QLatin1Char(';')),
             qMax(count - 1, 0));
}

QTEST_MAIN(bench_Settings)
#include "bench_settings.moc"
