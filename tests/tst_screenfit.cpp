// The windows on small and scaled screens: each window, with its frame, lies wholly inside the
// available area of its screen, with every text whole and at least 7 pt, in both languages; the
// cap follows a window to another screen, and the reference font on a large screen changes
// nothing. At 200 % every image is drawn from a source of at least its device size. The window
// icon offers every size from 16 to 256 px. No window offers a maximise button.

#include "aboutdialog.h"
#include "editmodsdialog.h"
#include "mainwindow.h"
#include "testsupport.h"
#include "textfitting.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QResource>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QWindow>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The screens of the run, side by side: the small screens that laptops and netbooks have, at the
// scales they ship with, and a full-HD screen at every common scale.
const QList<TestSupport::TestScreen> screens = {
    {QSize(1024, 600), 1},    {QSize(1024, 600), 1.25},  {QSize(1280, 720), 1.25},
    {QSize(1366, 768), 1.25}, {QSize(1920, 1080), 1},    {QSize(1920, 1080), 1.25},
    {QSize(1920, 1080), 1.5}, {QSize(1920, 1080), 1.75}, {QSize(1920, 1080), 2},
    {QSize(1366, 768), 2},
};

constexpr qreal smallestPointSize = 7;

QScreen *screenLike(QSize size, qreal scale)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        const QSizeF devicePixels = QSizeF(screen->geometry().size()) * scale;
        if (qFuzzyCompare(screen->devicePixelRatio(), scale)
            && qAbs(devicePixels.width() - size.width()) < 2
            && qAbs(devicePixels.height() - size.height()) < 2)
            return screen;
    }
    return nullptr;
}

QList<QWidget *> windowsOf(MainWindow &mainWindow)
{
    return {&mainWindow, mainWindow.modsDialog(), mainWindow.aboutBox()};
}

// Everything wrong with a shown window: any part of it, frame included, outside its screen's
// available area, and every text cut or smaller than 7 pt.
QStringList faults(QWidget *window)
{
    QStringList found;
    const QRect area = window->screen()->availableGeometry();
    if (!area.contains(window->frameGeometry()))
        found << QStringLiteral("%1 at %2,%3 %4x%5 outside %6,%7 %8x%9")
                     .arg(window->objectName())
                     .arg(window->frameGeometry().x())
                     .arg(window->frameGeometry().y())
                     .arg(window->frameGeometry().width())
                     .arg(window->frameGeometry().height())
                     .arg(area.x())
                     .arg(area.y())
                     .arg(area.width())
                     .arg(area.height());
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->window() != window || !widget->isVisibleTo(window))
            continue;
        if (!textFits(widget))
            found << QStringLiteral("cut: ") + TestSupport::describeWidget(widget);
        const bool showsText =
            !TestSupport::shownText(widget).isEmpty() || qobject_cast<QSpinBox *>(widget);
        if (showsText && widget->font().pointSizeF() < smallestPointSize)
            found << QStringLiteral("%1 pt: %2")
                         .arg(widget->font().pointSizeF())
                         .arg(TestSupport::describeWidget(widget));
    }
    return found;
}

bool switchLanguage(MainWindow &mainWindow, const char *action)
{
    const QString title = mainWindow.windowTitle();
    mainWindow.findChild<QAction *>(QLatin1String(action))->trigger();
    return QTest::qWaitFor([&] { return mainWindow.windowTitle() != title; });
}

// Shows a window on `screen`, at its top left corner as a window manager would place it.
void showOn(QWidget *window, QScreen *screen)
{
    window->setScreen(screen);
    window->move(screen->availableGeometry().topLeft());
    window->show();
}

} // namespace

class tst_ScreenFit : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        TestSupport::initWidgetTests();
        TestSupport::useOffscreenScreens(screens);
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowsOnTheSystemScreen();
    void windowsInsideTheScreen_data();
    void windowsInsideTheScreen();
    void aCappedFontIsAsLargeAsTheFormHolds_data();
    void aCappedFontIsAsLargeAsTheFormHolds();
    void capFollowsTheWindow();
    void referenceFontChangesNothing();
    void noMaximizeButton();
    void imagesDrawnFromEnoughPixels_data();
    void imagesDrawnFromEnoughPixels();
    void windowIconSizes();

private:
    QFont startFont;
};

void tst_ScreenFit::initTestCase()
{
    startFont = QApplication::font();
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QCOMPARE(QGuiApplication::screens().size(), screens.size());
}

void tst_ScreenFit::init()
{
    const QLatin1String function(QTest::currentTestFunction());
    const bool onSystemScreen = function == QLatin1String("windowsOnTheSystemScreen")
                                || function == QLatin1String("windowIconSizes");
    if (!onSystemScreen && QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("The screens of this test are made on the offscreen platform");
}

void tst_ScreenFit::cleanup()
{
    QApplication::setFont(startFont);
}

void tst_ScreenFit::windowsInsideTheScreen_data()
{
    QTest::addColumn<QSize>("screenSize");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("french");
    struct Row
    {
        QSize size;
        qreal scale;
        int pointSize;
    };
    // Where the window, grown with the font and the scale, ran off the screen.
    QList<Row> rows = {{QSize(1024, 600), 1, 14},
                       {QSize(1024, 600), 1.25, 11},
                       {QSize(1024, 600), 1.25, 14},
                       {QSize(1280, 720), 1.25, 14},
                       {QSize(1366, 768), 1.25, 14},
                       // Smaller than the form drawn at the reference font, at that font and
                       // at the one Windows has by default.
                       {QSize(1366, 768), 2, 9},
                       {QSize(1366, 768), 2, 8}};
    for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
        for (const int pointSize : {9, 14})
            rows.append({QSize(1920, 1080), scale, pointSize});
    }
    for (const Row &row : std::as_const(rows)) {
        for (const bool french : {false, true})
            QTest::addRow("%dx%d at %d %%, %d pt, %s", row.size.width(), row.size.height(),
                          int(row.scale * 100), row.pointSize, french ? "French" : "English")
                << row.size << row.scale << row.pointSize << french;
    }
}

// The windows are built at the desktop's font on the screen, then the language is switched.
void tst_ScreenFit::windowsInsideTheScreen()
{
    QFETCH(QSize, screenSize);
    QFETCH(qreal, scale);
    QFETCH(int, pointSize);
    QFETCH(bool, french);

    QScreen *screen = screenLike(screenSize, scale);
    QVERIFY(screen);
    QFont font = startFont;
    font.setPointSize(pointSize);
    QApplication::setFont(font);
    TestSupport::ScopedWorkingDirectory cwd;
    MainWindow mainWindow;
    const QList<QWidget *> windows = windowsOf(mainWindow);
    for (QWidget *window : windows) {
        showOn(window, screen);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    if (french)
        QVERIFY(switchLanguage(mainWindow, "actionFrench"));
    for (QWidget *window : windows) {
        QCOMPARE(window->screen(), screen);
        QStringList found;
        QTRY_VERIFY2((found = faults(window)).isEmpty(), qPrintable(found.join(u"; ")));
    }
}

// The windows at the system's own font and scale on the screen that the platform has, as the
// window manager places them (under wine at several dots per inch: tests/wine/check_dpi.sh).
void tst_ScreenFit::windowsOnTheSystemScreen()
{
    TestSupport::ScopedWorkingDirectory cwd;
    MainWindow mainWindow;
    const QList<QWidget *> windows = windowsOf(mainWindow);
    for (QWidget *window : windows) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    qInfo("screen %dx%d at %g, main window %dx%d at %g pt",
          mainWindow.screen()->availableGeometry().width(),
          mainWindow.screen()->availableGeometry().height(), mainWindow.devicePixelRatio(),
          mainWindow.width(), mainWindow.height(), mainWindow.font().pointSizeF());
    for (const bool french : {false, true}) {
        if (french)
            QVERIFY(switchLanguage(mainWindow, "actionFrench"));
        for (QWidget *window : windows) {
            QStringList found;
            QTRY_VERIFY2((found = faults(window)).isEmpty(), qPrintable(found.join(u"; ")));
        }
    }
}

void tst_ScreenFit::aCappedFontIsAsLargeAsTheFormHolds_data()
{
    QTest::addColumn<QSize>("screenSize");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<qreal>("pointSize");
    // Below the reference font (Windows' default font among them), where the form does not grow
    // with the font, at it and above it.
    QTest::newRow("1366x768 at 200 %, 8 pt") << QSize(1366, 768) << 2.0 << 8.0;
    QTest::newRow("1366x768 at 200 %, 8.25 pt") << QSize(1366, 768) << 2.0 << 8.25;
    QTest::newRow("1366x768 at 200 %, 9 pt") << QSize(1366, 768) << 2.0 << 9.0;
    QTest::newRow("1024x600 at 125 %, 14 pt") << QSize(1024, 600) << 1.25 << 14.0;
}

// A window drawn smaller than its font asks for takes the largest font that the smaller form holds:
// the reference font scaled as the form is (to a tenth of a point), or its own if that is smaller.
void tst_ScreenFit::aCappedFontIsAsLargeAsTheFormHolds()
{
    QFETCH(QSize, screenSize);
    QFETCH(qreal, scale);
    QFETCH(qreal, pointSize);

    QFont font = startFont;
    font.setPointSizeF(9);
    QApplication::setFont(font);
    TestSupport::ScopedWorkingDirectory cwd;
    int widthAtReference = 0;
    {
        MainWindow atReference;
        showOn(&atReference, screenLike(QSize(1920, 1080), 1));
        QVERIFY(QTest::qWaitForWindowExposed(&atReference));
        widthAtReference = atReference.width();
    }
    font.setPointSizeF(pointSize);
    QApplication::setFont(font);
    MainWindow mainWindow;
    showOn(&mainWindow, screenLike(screenSize, scale));
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    QTRY_VERIFY(mainWindow.width() < widthAtReference * std::max<qreal>(pointSize / 9, 1));
    const qreal held = 9.0 * mainWindow.width() / widthAtReference;
    const qreal expected = std::min(pointSize, held);
    QVERIFY2(qAbs(mainWindow.font().pointSizeF() - expected) < 0.08,
             qPrintable(QStringLiteral("%1 pt in a window %2 px wide, which holds %3 pt")
                            .arg(mainWindow.font().pointSizeF())
                            .arg(mainWindow.width())
                            .arg(held)));
    QVERIFY(mainWindow.font().pointSizeF() >= smallestPointSize);
    QStringList found;
    QTRY_VERIFY2((found = faults(&mainWindow)).isEmpty(), qPrintable(found.join(u"; ")));
}

// A window shown on a large screen shrinks when it goes to a small one, and grows back on a large
// one; its texts fit on each.
void tst_ScreenFit::capFollowsTheWindow()
{
    QFont font = startFont;
    font.setPointSize(14);
    QApplication::setFont(font);
    TestSupport::ScopedWorkingDirectory cwd;
    MainWindow mainWindow;
    QScreen *large = screenLike(QSize(1920, 1080), 1);
    QScreen *small = screenLike(QSize(1024, 600), 1.25);
    showOn(&mainWindow, large);
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    const QSize onLarge = mainWindow.size();
    QCOMPARE(mainWindow.font().pointSizeF(), 14.0);

    mainWindow.windowHandle()->setScreen(small);
    mainWindow.move(small->availableGeometry().topLeft());
    QTRY_VERIFY(mainWindow.size().height() < onLarge.height());
    QStringList found;
    QTRY_VERIFY2((found = faults(&mainWindow)).isEmpty(), qPrintable(found.join(u"; ")));
    QVERIFY(mainWindow.font().pointSizeF() < 14);

    mainWindow.windowHandle()->setScreen(large);
    mainWindow.move(large->availableGeometry().topLeft());
    QTRY_COMPARE(mainWindow.size(), onLarge);
    QCOMPARE(mainWindow.font().pointSizeF(), 14.0);
    QVERIFY2((found = faults(&mainWindow)).isEmpty(), qPrintable(found.join(u"; ")));

    // The desktop font changed while the window is capped: the cap follows from the new font.
    mainWindow.windowHandle()->setScreen(small);
    QTRY_VERIFY(mainWindow.font().pointSizeF() < 14);
    font.setPointSize(9);
    QApplication::setFont(font);
    QTRY_COMPARE(mainWindow.font().pointSizeF(), 9.0);
    QCOMPARE(mainWindow.size(), QSize(480, 420));
}

// At the reference font the form is drawn as it is, wherever there is room for it.
void tst_ScreenFit::referenceFontChangesNothing()
{
    QFont font = startFont;
    font.setPointSize(9);
    QApplication::setFont(font);
    TestSupport::ScopedWorkingDirectory cwd;
    MainWindow mainWindow;
    const QList<QWidget *> windows = windowsOf(mainWindow);
    const QList<QSize> sizes = {QSize(480, 420), QSize(320, 240), QSize(280, 150)};
    for (int i = 0; i < windows.size(); ++i) {
        showOn(windows.at(i), screenLike(QSize(1920, 1080), 1));
        QVERIFY(QTest::qWaitForWindowExposed(windows.at(i)));
        QCOMPARE(windows.at(i)->size(), sizes.at(i));
        QCOMPARE(windows.at(i)->font().pointSizeF(), 9.0);
        QVERIFY(!windows.at(i)->testAttribute(Qt::WA_SetFont));
    }
}

void tst_ScreenFit::noMaximizeButton()
{
    TestSupport::ScopedWorkingDirectory cwd;
    MainWindow mainWindow;
    for (QWidget *window : windowsOf(mainWindow)) {
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY2(!(flags & Qt::WindowMaximizeButtonHint), qPrintable(window->objectName()));
        QVERIFY2(flags & Qt::WindowCloseButtonHint, qPrintable(window->objectName()));
        QCOMPARE(bool(flags & Qt::WindowMinimizeButtonHint), window == &mainWindow);
        QVERIFY(flags & Qt::WindowTitleHint);
    }
}

void tst_ScreenFit::imagesDrawnFromEnoughPixels_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("pointSize");
    const QStringList images = {QStringLiteral("noWarningAtSaveBox"), QStringLiteral("addButton"),
                                QStringLiteral("deleteButton"), QStringLiteral("upButton"),
                                QStringLiteral("downButton")};
    for (const QString &image : images) {
        for (const int pointSize : {9, 11, 14, 16})
            QTest::addRow("%s, %d pt", qPrintable(image), pointSize) << image << pointSize;
    }
}

// The rule: an image looks sharp when each pixel of its source covers at most one device pixel,
// that is, it is drawn from a source at least as large as the device pixels it takes. The widget is
// drawn as on a screen at 200 % at the desktop font; its icon must hold such a source for the size
// it is drawn at, and give it.
void tst_ScreenFit::imagesDrawnFromEnoughPixels()
{
    QFETCH(QString, image);
    QFETCH(int, pointSize);

    QFont font = startFont;
    font.setPointSize(pointSize);
    QApplication::setFont(font);
    TestSupport::ScopedWorkingDirectory cwd;
    MainWindow mainWindow;
    QWidget *window = &mainWindow;
    if (image != QLatin1String("noWarningAtSaveBox"))
        window = mainWindow.modsDialog();
    auto *widget = window->findChild<QAbstractButton *>(image);
    QVERIFY(widget);
    const QIcon icon = widget->icon();
    const QSize drawn = icon.actualSize(widget->iconSize()) * 2;
    QSize largestSource;
    for (const QSize &size : icon.availableSizes())
        largestSource = largestSource.expandedTo(size);
    QVERIFY2(largestSource.width() >= drawn.width() && largestSource.height() >= drawn.height(),
             qPrintable(QStringLiteral("drawn at %1x%2 device pixels from at most %3x%4")
                            .arg(drawn.width())
                            .arg(drawn.height())
                            .arg(largestSource.width())
                            .arg(largestSource.height())));
    const QPixmap pixmap = icon.pixmap(widget->iconSize(), 2.0);
    QCOMPARE(pixmap.size(), drawn);
}

// The window icon offers the sizes that task bars and window switchers ask for, the smallest
// first, each drawn for its size (none scaled from another): those of title bars and task bars
// from the start, the large ones of window switchers once the first frame is drawn.
void tst_ScreenFit::windowIconSizes()
{
    TestSupport::ScopedWorkingDirectory cwd;
    MainWindow mainWindow;
    const QList<int> extents = {16, 24, 32, 48, 64, 128, 256};
    QList<QSize> sizes;
    for (const int extent : extents)
        sizes << QSize(extent, extent);
    QCOMPARE(mainWindow.windowIcon().availableSizes(), sizes.mid(0, 5));
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    QTRY_COMPARE(mainWindow.windowIcon().availableSizes(), sizes);
    QCOMPARE(mainWindow.windowHandle()->icon().availableSizes(), sizes);
    const QIcon icon = mainWindow.windowIcon();
    for (const int extent : extents)
        QCOMPARE(icon.pixmap(QSize(extent, extent), 1.0).size(), QSize(extent, extent));
    // The larger sizes lie in the program as the window system takes them: uncompressed those of
    // the first frame, to be handed over as they are, compressed the two largest, which are
    // inflated a piece at a time.
    for (const int extent : extents.mid(1))
        QCOMPARE(QResource(QStringLiteral(":/icon-%1").arg(extent)).compressionAlgorithm(),
                 extent > 64 ? QResource::ZlibCompression : QResource::NoCompression);
    // One drawing with the icons that the package installs.
    for (const int extent : {16, 32, 48, 128, 256}) {
        const QImage installed(
            QStringLiteral(":/installed/icons/tallowick-launcher-%1.png").arg(extent));
        QVERIFY(!installed.isNull());
        // Alike once both are drawn as the screen holds them, with the alpha multiplied in.
        QCOMPARE(icon.pixmap(QSize(extent, extent), 1.0)
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 installed.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
#ifdef Q_OS_WIN
    // Windows takes two of them, each at the size it asks for at the screen's resolution
    // (on its own platform only: offscreen there is no native window).
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return;
    const auto hwnd = reinterpret_cast<HWND>(mainWindow.winId());
    const auto iconSize = [hwnd](WPARAM which) {
        const auto handle = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, which, 0));
        ICONINFO info = {};
        if (!handle || !GetIconInfo(handle, &info))
            return QSize();
        BITMAP bitmap = {};
        GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
        return QSize(bitmap.bmWidth, bitmap.bmHeight);
    };
    QCOMPARE(iconSize(ICON_SMALL),
             QSize(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)));
    QCOMPARE(iconSize(ICON_BIG), QSize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
#endif
}

QTEST_MAIN(tst_ScreenFit)
#include "tst_screenfit.moc"
