// The icons of the window and its dialogs are exactly those the toolkit gives by default, pixel for
// pixel: the dialog buttons' standard icons (looked up only when first painted, without an icon
// theme where the desktop names none, through the desktop's theme where it names one), the menu
// bar's extension icon (looked up when first drawn too) and the resource images (read as the PNG
// files they are, without telling their format from the contents or asking the image plugins). Each
// window hands the window manager the window icon at its seven sizes.
//
// Run on the X11 platform under an X server of its own: only there does the toolkit put icons on
// dialog buttons.

#include "aboutdialog.h"
#include "editmodsdialog.h"
#include "mainwindow.h"
#include "pngicon.h"
#include "testsupport.h"
#include "windowicon.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// What an icon shows: its sizes, then every pixel of it in each mode, at a few sizes (also scaled
// ones) and at one and two device pixels per pixel.
QString differenceBetween(const QIcon &shown, const QIcon &expected)
{
    if (shown.isNull() != expected.isNull())
        return QStringLiteral("one icon is null");
    if (shown.availableSizes() != expected.availableSizes())
        return QStringLiteral("different available sizes");
    for (const QIcon::Mode mode :
         {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        for (const int extent : {13, 16, 22, 32, 48, 128}) {
            for (const qreal ratio : {1.0, 2.0}) {
                const QSize size(extent, extent);
                const QImage a = shown.pixmap(size, ratio, mode).toImage();
                const QImage b = expected.pixmap(size, ratio, mode).toImage();
                if (a != b || a.devicePixelRatio() != b.devicePixelRatio())
                    return QStringLiteral("mode %1, %2 px at ratio %3 differs")
                        .arg(mode)
                        .arg(extent)
                        .arg(ratio);
            }
        }
    }
    return QString();
}

// A small icon theme of its own, with red and blue squares for OK and Cancel.
bool writeIconTheme(const QString &folder)
{
    QDir root(folder);
    if (!root.mkpath(QStringLiteral("launchertest/16x16/actions")))
        return false;
    QFile index(root.filePath(QStringLiteral("launchertest/index.theme")));
    if (!index.open(QIODevice::WriteOnly))
        return false;
    index.write("[Icon Theme]\nName=launchertest\nDirectories=16x16/actions\n\n"
                "[16x16/actions]\nSize=16\nContext=Actions\nType=Fixed\n");
    index.close();
    const auto square = [&](const char *name, Qt::GlobalColor color) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(color);
        return image.save(root.filePath(
            QStringLiteral("launchertest/16x16/actions/%1.png").arg(QLatin1String(name))));
    };
    return square("dialog-ok", Qt::red) && square("dialog-cancel", Qt::blue);
}

} // namespace

class tst_Icons : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void initTestCase();
    void dialogButtons_data();
    void dialogButtons();
    void resourceImages_data();
    void resourceImages();
    void menuBarExtension();
    void windowIconHandedOver_data();
    void windowIconHandedOver();

private:
    QStringList defaultThemeSearchPaths;
};

void tst_Icons::initTestCase()
{
    if (!QApplication::style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons))
        QSKIP("This platform puts no icons on dialog buttons; run under X11.");
    QCOMPARE(QIcon::themeName(), QIcon::fallbackThemeName()); // no desktop names a theme here
    defaultThemeSearchPaths = QIcon::themeSearchPaths();
}

void tst_Icons::dialogButtons_data()
{
    QTest::addColumn<bool>("themed");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QDialogButtonBox::StandardButton>("which");
    QTest::addColumn<QStyle::StandardPixmap>("pixmap");

    for (const bool themed : {false, true}) {
        const char *where = themed ? "with an icon theme" : "with no desktop icon theme";
        QTest::addRow("about box OK %s", where)
            << themed << "about" << QDialogButtonBox::Ok << QStyle::SP_DialogOkButton;
        QTest::addRow("mods dialog OK %s", where)
            << themed << "mods" << QDialogButtonBox::Ok << QStyle::SP_DialogOkButton;
        QTest::addRow("mods dialog Cancel %s", where)
            << themed << "mods" << QDialogButtonBox::Cancel << QStyle::SP_DialogCancelButton;
    }
}

// Each button as the toolkit's own box makes it: icon, size hint and painted pixels.
void tst_Icons::dialogButtons()
{
    QFETCH(bool, themed);
    QFETCH(QString, dialog);
    QFETCH(QDialogButtonBox::StandardButton, which);
    QFETCH(QStyle::StandardPixmap, pixmap);

    QTemporaryDir themes;
    if (themed) {
        QVERIFY(writeIconTheme(themes.path()));
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName(QStringLiteral("launchertest"));
    }
    const auto restoreTheme = qScopeGuard([this] {
        QIcon::setThemeName(QString());
        QIcon::setThemeSearchPaths(defaultThemeSearchPaths);
    });

    TestSupport::ScopedWorkingDirectory dir;
    MainWindow window;
    QWidget *owner = dialog == QLatin1String("about") ? static_cast<QWidget *>(window.aboutBox())
                                                      : window.modsDialog();
    QPushButton *button = owner->findChild<QDialogButtonBox *>()->button(which);
    QVERIFY(button);

    const QIcon expected = QApplication::style()->standardIcon(pixmap);
    if (themed) // the test theme's squares, not the toolkit's images
        QCOMPARE(expected.pixmap(16).toImage().pixelColor(8, 8),
                 QColor(which == QDialogButtonBox::Ok ? Qt::red : Qt::blue));
    const QString difference = differenceBetween(button->icon(), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    QDialog referenceDialog;
    QDialogButtonBox referenceBox(which, &referenceDialog);
    QPushButton *reference = referenceBox.button(which);
    QCOMPARE(button->sizeHint(), reference->sizeHint());
    QCOMPARE(button->iconSize(), reference->iconSize());
    reference->resize(button->size());
    QCOMPARE(button->grab().toImage(), reference->grab().toImage());
}

void tst_Icons::resourceImages_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("variants");

    QTest::newRow("warning beside no warning at save")
        << "noWarningAtSaveBox"
        << ":/warning" << QStringList{":/warning@2x", ":/warning@3x", ":/warning@4x"};
    QTest::newRow("mods dialog's Add")
        << "addButton"
        << ":/add.png" << QStringList{":/add@2x.png", ":/add@3x.png", ":/add@4x.png"};
    QTest::newRow("mods dialog's Remove")
        << "deleteButton"
        << ":/delete.png" << QStringList{":/delete@2x.png", ":/delete@3x.png", ":/delete@4x.png"};
    QTest::newRow("mods dialog's Up") << "upButton"
                                      << ":/up.png" << QStringList{":/up@2x.png"};
    QTest::newRow("mods dialog's Down") << "downButton"
                                        << ":/down.png" << QStringList{":/down@2x.png"};
}

// Each image with its larger variants, as the toolkit's own icon of those files shows them (the
// window icon's sizes: tst_screenfit).
void tst_Icons::resourceImages()
{
    QFETCH(QString, object);
    QFETCH(QString, path);
    QFETCH(QStringList, variants);

    TestSupport::ScopedWorkingDirectory dir;
    MainWindow window;
    // The mods dialog's images among them.
    window.modsDialog();
    const QIcon shown = window.findChild<QAbstractButton *>(object)->icon();
    QIcon expected(path);
    for (const QString &variant : std::as_const(variants)) {
        QVERIFY2(QFile::exists(variant), qPrintable(variant));
        expected.addFile(variant);
    }
    const QString difference = differenceBetween(shown, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The menu bar's extension button, shown when the menus do not fit, with the style's icon.
void tst_Icons::menuBarExtension()
{
    TestSupport::ScopedWorkingDirectory dir;
    MainWindow window;
    const auto *extension = window.findChild<QMenuBar *>()->findChild<QToolButton *>();
    QVERIFY(extension);
    // A style of the application's kind, as the toolkit makes it.
    const auto *applicationStyle = qobject_cast<QProxyStyle *>(QApplication::style());
    QVERIFY(applicationStyle);
    const std::unique_ptr<QStyle> reference(
        QStyleFactory::create(applicationStyle->baseStyle()->name()));
    QVERIFY(reference);
    const QString difference = differenceBetween(
        extension->icon(), reference->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_Icons::windowIconHandedOver_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "main";
    QTest::newRow("mods dialog") << "mods";
    QTest::newRow("about box") << "about";
}

// Each window hands the window system the window icon at all seven sizes, the smallest first, by
// itself once it is shown: under X11 as the window's _NET_WM_ICON, pixel for pixel the icon's.
void tst_Icons::windowIconHandedOver()
{
    QFETCH(QString, window);

    TestSupport::ScopedWorkingDirectory dir;
    MainWindow mainWindow;
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    QWidget *shown = &mainWindow;
    if (window == QLatin1String("mods"))
        shown = mainWindow.modsDialog();
    else if (window == QLatin1String("about"))
        shown = mainWindow.aboutBox();
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));

    const QIcon whole = pngIconWithSizes(QStringLiteral(":/icon"), QStringLiteral(":/icon-%1"),
                                         {24, 32, 48, 64, 128, 256});
    QList<QSize> sizes;
    for (const int extent : {16, 24, 32, 48, 64, 128, 256})
        sizes << QSize(extent, extent);
    QCOMPARE(whole.availableSizes(), sizes);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QTRY_COMPARE(shown->windowIcon().availableSizes(), sizes);
        return;
    }
    const auto handedSizes = [shown] {
        QList<QSize> handed;
        for (const QImage &image : x11WindowIconImages(shown))
            handed << image.size();
        return handed;
    };
    QTRY_COMPARE(handedSizes(), sizes);
    // Handed over straight, not through the toolkit, which would copy every size twice: the
    // window keeps the small sizes as its own icon.
    QCOMPARE(shown->windowIcon().availableSizes(), sizes.mid(0, 5));
    for (const QImage &image : x11WindowIconImages(shown))
        QCOMPARE(image,
                 whole.pixmap(image.size(), 1.0).toImage().convertToFormat(QImage::Format_ARGB32));
}

QTEST_MAIN(tst_Icons)
#include "tst_icons.moc"
