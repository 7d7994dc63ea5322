// Starting loads no image plugin: the launcher's own images and the style's are read as the PNG
// files they are, the mods dialog's too when they are drawn. The toolkit would otherwise load
// every plugin installed (each a library, with the libraries it needs) to ask whether it reads
// the file. (The standard icons of the dialogs' buttons, which the toolkit reads by itself, are
// looked up when a dialog is first shown, not at start.)
//
// Each plugin loaded stays mapped into the process, so the test looks at the process's memory
// map; it runs in a process of its own, where nothing else reads images, on the X11 platform under
// an X server of its own: the platform, and so the style, that users get.

#include "editmodsdialog.h"
#include "mainwindow.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTest>

namespace {

// The image plugins mapped into this process.
QStringList loadedImagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QString text = QString::fromLocal8Bit(line);
        if (text.contains(QLatin1String("/imageformats/"))
            && !found.contains(text.section(QLatin1Char(' '), -1)))
            found << text.section(QLatin1Char(' '), -1);
    }
    return found;
}

} // namespace

class tst_ImagePlugins : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void noPluginAtStart();
};

void tst_ImagePlugins::noPluginAtStart()
{
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("Needs the process's memory map (/proc/self/maps).");
    const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath)
                       + QStringLiteral("/imageformats"));
    if (plugins.entryList(QDir::Files).isEmpty())
        QSKIP("No image plugin is installed.");

    TestSupport::ScopedWorkingDirectory dir;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Painted now, the group boxes' frames included.
    static_cast<void>(window.grab());
    const auto *mods = window.modsDialog();
    QVERIFY(mods);
    for (const char *name : {"addButton", "deleteButton", "upButton", "downButton"}) {
        const auto *button = mods->findChild<QAbstractButton *>(QLatin1String(name));
        QVERIFY(button);
        QVERIFY(!button->icon().pixmap(button->iconSize()).isNull());
    }
    const QStringList loaded = loadedImagePlugins();
    QVERIFY2(loaded.isEmpty(), qPrintable(loaded.join(QStringLiteral(", "))));
}

QTEST_MAIN(tst_ImagePlugins)
#include "tst_imageplugins.moc"
