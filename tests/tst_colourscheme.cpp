// The launcher follows the colour scheme that the system asks for: read at start, and followed
// while the windows are open. Every window (the main window, the mods dialog, the about box, a
// message box) is drawn in the scheme from its first frame. On Linux through the real settings
// portal (run by tests/gui/with_portal.sh, which gives the test a desktop of its own to change),
// on Windows through the registry value of the test's wine prefix and the message the system
// sends when it changes; without a portal the launcher stays light.

#include "aboutdialog.h"
#include "colourscheme.h"
#include "editmodsdialog.h"
#include "mainwindow.h"
#include "testsupport.h"

#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProxyStyle>
#include <QSettings>
#include <QStyle>
#include <QTest>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

// Whether the system's choice may be changed here without touching the user's own desktop.
bool privateSystem()
{
#ifdef Q_OS_WIN
    // Only a wine prefix, made for the run.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return qEnvironmentVariableIsSet("LAUNCHER_PRIVATE_PORTAL");
#endif
}

// Sets the system's choice as its settings do.
void askSystemFor(ColourScheme scheme)
{
#ifdef Q_OS_WIN
    {
        QSettings personalize(
            QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\"
                           "Themes\\Personalize"),
            QSettings::NativeFormat);
        if (scheme == ColourScheme::NoPreference)
            personalize.remove(QStringLiteral("AppsUseLightTheme"));
        else
            personalize.setValue(QStringLiteral("AppsUseLightTheme"),
                                 scheme == ColourScheme::Dark ? 0 : 1);
        personalize.sync();
    }
    // What the settings app does after changing the value: tell every top-level window.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                        reinterpret_cast<LPARAM>(L"ImmersiveColorSet"), SMTO_ABORTIFHUNG, 5000,
                        &result);
#else
    const QString value = scheme == ColourScheme::Dark    ? QStringLiteral("prefer-dark")
                          : scheme == ColourScheme::Light ? QStringLiteral("prefer-light")
                                                          : QStringLiteral("default");
    QCOMPARE(
        QProcess::execute(QStringLiteral("gsettings"),
                          {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.interface"),
                           QStringLiteral("color-scheme"), value}),
        0);
#endif
}

bool isDark(const QColor &colour)
{
    return colour.lightness() < 128;
}

// Notes the window colour of each window's first frame.
class FirstFrames : public QObject
{
public:
    void watch(QWidget *window)
    {
        window->installEventFilter(this);
        windows.append(window);
    }

    // Whether every window has drawn a first frame.
    bool allDrawn() const { return first.size() == windows.size(); }

    QStringList notDrawnIn(bool dark) const
    {
        QStringList wrong;
        for (auto it = first.cbegin(); it != first.cend(); ++it) {
            if (isDark(it.value()) != dark)
                wrong << it.key()->objectName() + QLatin1Char(' ') + it.value().name();
        }
        return wrong;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *widget = static_cast<QWidget *>(watched);
            if (!first.contains(widget))
                first.insert(widget, widget->palette().color(QPalette::Window));
        }
        return false;
    }

private:
    QList<QWidget *> windows;
    QHash<const QWidget *, QColor> first;
};

// The windows as the launcher shows them, with a message box beside them.
struct Windows
{
    TestSupport::ScopedWorkingDirectory cwd;
    MainWindow mainWindow;
    QMessageBox messageBox{QMessageBox::Warning, QStringLiteral("Tallowick"),
                           QStringLiteral("The game could not be started.")};

    QList<QWidget *> all()
    {
        return {&mainWindow, mainWindow.modsDialog(), mainWindow.aboutBox(), &messageBox};
    }
};

// The windows not drawn in the scheme now, by their drawn background (the pixel beside the top
// left corner of each).
QStringList notShownIn(Windows &windows, bool dark)
{
    QStringList wrong;
    for (QWidget *window : windows.all()) {
        const QColor drawn = window->grab().toImage().pixelColor(2, 2);
        if (isDark(drawn) != dark || isDark(window->palette().color(QPalette::Window)) != dark)
            wrong << window->objectName() + QLatin1Char(' ') + drawn.name();
    }
    return wrong;
}

const char *nameOf(ColourScheme scheme)
{
    switch (scheme) {
    case ColourScheme::Dark:
        return "dark";
    case ColourScheme::Light:
        return "light";
    case ColourScheme::NoPreference:
        break;
    }
    return "no preference";
}

} // namespace

Q_DECLARE_METATYPE(ColourScheme)

class tst_ColourScheme : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowsInTheSchemeFromTheFirstFrame_data();
    void windowsInTheSchemeFromTheFirstFrame();
    void changeFollowedWhileShown_data();
    void changeFollowedWhileShown();
    void lightWithoutPortal();

private:
    QString startStyle = QApplication::style()->name();
    // A top-level window of the program at all times, as the launcher has its main window: on
    // Windows the system announces a change to the top-level windows, hidden ones included.
    QWidget listener;
};

void tst_ColourScheme::initTestCase()
{
    listener.winId();
}

void tst_ColourScheme::cleanupTestCase()
{
    if (privateSystem())
        askSystemFor(ColourScheme::NoPreference);
}

void tst_ColourScheme::windowsInTheSchemeFromTheFirstFrame_data()
{
    QTest::addColumn<ColourScheme>("scheme");
    // Dark first: the start reads it, and the first frames must already be dark.
    for (const ColourScheme scheme :
         {ColourScheme::Dark, ColourScheme::Light, ColourScheme::NoPreference})
        QTest::newRow(nameOf(scheme)) << scheme;
}

// The scheme is asked for before the start (the first row) or before the windows are built.
void tst_ColourScheme::windowsInTheSchemeFromTheFirstFrame()
{
    if (!privateSystem())
        QSKIP("changes the system's own colour scheme: only on a private desktop");
    QFETCH(ColourScheme, scheme);
    const bool dark = scheme == ColourScheme::Dark;
    askSystemFor(scheme);
    followSystemColourScheme();
    QTRY_COMPARE(appliedColourScheme(), scheme);
#ifdef Q_OS_WIN
    // Only Fusion has a dark look on Windows; light keeps the system's own style.
    const QStyle *style = QApplication::style();
    if (const auto *proxy = qobject_cast<const QProxyStyle *>(style))
        style = proxy->baseStyle();
    QCOMPARE(style->name().toLower(), dark ? QStringLiteral("fusion") : startStyle.toLower());
#endif

    Windows windows;
    FirstFrames firstFrames;
    for (QWidget *window : windows.all()) {
        firstFrames.watch(window);
        window->show();
    }
    for (QWidget *window : windows.all())
        QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(firstFrames.allDrawn());
    QStringList wrong = firstFrames.notDrawnIn(dark);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    wrong = notShownIn(windows, dark);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

void tst_ColourScheme::changeFollowedWhileShown_data()
{
    QTest::addColumn<ColourScheme>("from");
    QTest::addColumn<ColourScheme>("to");
    QTest::newRow("light to dark") << ColourScheme::Light << ColourScheme::Dark;
    QTest::newRow("dark to light") << ColourScheme::Dark << ColourScheme::Light;
    QTest::newRow("dark to no preference") << ColourScheme::Dark << ColourScheme::NoPreference;
}

void tst_ColourScheme::changeFollowedWhileShown()
{
    if (!privateSystem())
        QSKIP("changes the system's own colour scheme: only on a private desktop");
    QFETCH(ColourScheme, from);
    QFETCH(ColourScheme, to);
    askSystemFor(from);
    followSystemColourScheme();
    QTRY_COMPARE(appliedColourScheme(), from);
    Windows windows;
    for (QWidget *window : windows.all()) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    QStringList wrong;
    QTRY_VERIFY2((wrong = notShownIn(windows, from == ColourScheme::Dark)).isEmpty(),
                 qPrintable(wrong.join(QStringLiteral(", "))));

    askSystemFor(to);
    QTRY_COMPARE(appliedColourScheme(), to);
    QTRY_VERIFY2((wrong = notShownIn(windows, to == ColourScheme::Dark)).isEmpty(),
                 qPrintable(wrong.join(QStringLiteral(", "))));
}

// Run on a session bus without a portal, or with none at all.
void tst_ColourScheme::lightWithoutPortal()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no portal: a missing value is the no-preference row above");
#else
    if (privateSystem())
        QSKIP("the portal is there");
    followSystemColourScheme();
    QCOMPARE(appliedColourScheme(), ColourScheme::NoPreference);
    Windows windows;
    for (QWidget *window : windows.all()) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    const QStringList wrong = notShownIn(windows, false);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
#endif
}

QTEST_MAIN(tst_ColourScheme)
#include "tst_colourscheme.moc"
