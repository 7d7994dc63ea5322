// The windows at every common desktop font, in both languages and every tested style (Fusion,
// Windows, on Windows its native one, elsewhere the four Adwaita styles): the form grows with the
// font from the one it is drawn for, and with a style whose controls need more room, every control
// lies inside its window, every text shows whole and about as large as there, no group box's title
// or frame line runs over a control, and every spin box shows its widest value. Run by CTest once
// for each style (LAUNCHER_TEST_STYLE), side by side.

#include "aboutdialog.h"
#include "editmodsdialog.h"
#include "formscaling.h"
#include "mainwindow.h"
#include "stylegrowth.h"
#include "testsupport.h"
#include "textfitting.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>

#include <cmath>
#include <utility>

namespace {

constexpr qreal referencePointSize = 9;

QFont withPointSize(QFont font, qreal size)
{
    font.setPointSizeF(size);
    return font;
}

bool showsText(const QWidget *widget)
{
    return !TestSupport::shownText(widget).isEmpty() || qobject_cast<const QSpinBox *>(widget);
}

QList<QWidget *> ownWidgets(QWidget *window)
{
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.removeIf([window](const QWidget *widget) {
        return widget->window() != window || !widget->isVisibleTo(window);
    });
    return widgets;
}

// What a widget alone draws (without its children and without a background), on a transparent
// image of the widget's size.
QImage drawing(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

bool inked(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) >= 64;
}

// The controls inside a group box whose drawing lies under its title or is crossed by its frame.
QStringList coveredControls(QGroupBox *groupBox)
{
    QStringList found;
    const QImage frame = drawing(groupBox);
    const QRect title = groupBoxRect(groupBox);
    for (QWidget *control : groupBox->findChildren<QWidget *>()) {
        if (!control->isVisibleTo(groupBox))
            continue;
        const QImage drawn = drawing(control);
        const QPoint offset = control->mapTo(groupBox, QPoint());
        bool underTitle = false;
        bool crossed = false;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (!inked(drawn, x, y))
                    continue;
                const QPoint at = offset + QPoint(x, y);
                if (title.contains(at))
                    underTitle = true;
                else if (frame.rect().contains(at) && inked(frame, at.x(), at.y()))
                    crossed = true;
            }
        }
        if (underTitle)
            found << QStringLiteral("under the title of %1: %2")
                         .arg(groupBox->objectName(), TestSupport::describeWidget(control));
        if (crossed)
            found << QStringLiteral("crossed by the frame of %1: %2")
                         .arg(groupBox->objectName(), TestSupport::describeWidget(control));
    }
    return found;
}

// Whether the line edit shows its whole text: a text it has to scroll looks different with the
// cursor at its start and at its end.
bool showsWholeText(QLineEdit *edit)
{
    edit->setCursorPosition(0);
    const QImage start = edit->grab().toImage();
    edit->setCursorPosition(int(edit->text().size()));
    return edit->grab().toImage() == start;
}

QStringList cutSpinBoxValues(QSpinBox *spinBox)
{
    QStringList found;
    const int value = spinBox->value();
    for (const int shown : {spinBox->minimum(), spinBox->maximum()}) {
        spinBox->setValue(shown);
        if (!showsWholeText(spinBox->findChild<QLineEdit *>()))
            found << QStringLiteral("cut value %1: %2")
                         .arg(shown)
                         .arg(TestSupport::describeWidget(spinBox));
    }
    spinBox->setValue(value);
    return found;
}

// Where a control draws its shape, in its own coordinates: a check box's or radio button's
// indicator (its text is judged by textFits()), a field's or a push button's whole rectangle;
// nothing for other widgets.
QRect drawnShape(const QWidget *widget)
{
    QStyleOptionButton option;
    option.initFrom(widget);
    if (qobject_cast<const QCheckBox *>(widget))
        return widget->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, widget);
    if (qobject_cast<const QRadioButton *>(widget))
        return widget->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, widget);
    if (qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QLineEdit *>(widget)
        || qobject_cast<const QPushButton *>(widget))
        return widget->rect();
    return {};
}

// Everything wrong with a shown window at the desktop font `pointSize`, given the point size of
// each of its texts at the reference font. A text is at least (its size there) × (the font's
// growth) − 1 pt, or shares its smaller size with one that needs it: the texts that do not fit at
// the window's size take one size together.
QStringList faults(QWidget *window, qreal pointSize, const QHash<QString, qreal> &referenceSizes)
{
    QStringList found;
    // For each size a text shows, the text that needs the least and what it should be at least.
    QHash<qreal, std::pair<qreal, QString>> leastExpected;
    for (QWidget *widget : ownWidgets(window)) {
        const QRect shape = drawnShape(widget);
        if (!shape.isEmpty()
            && !window->rect().contains(shape.translated(widget->mapTo(window, QPoint()))))
            found << QStringLiteral("outside the window: ") + TestSupport::describeWidget(widget);
        if (!textFits(widget))
            found << QStringLiteral("cut: ") + TestSupport::describeWidget(widget);
        if (showsText(widget)) {
            const qreal expected = referenceSizes.value(TestSupport::describeWidget(widget))
                                       * pointSize / referencePointSize
                                   - 1;
            const qreal size = widget->font().pointSizeF();
            if (!leastExpected.contains(size) || expected < leastExpected.value(size).first)
                leastExpected.insert(size, {expected, TestSupport::describeWidget(widget)});
        }
        if (auto *groupBox = qobject_cast<QGroupBox *>(widget))
            found << coveredControls(groupBox);
        if (auto *spinBox = qobject_cast<QSpinBox *>(widget))
            found << cutSpinBoxValues(spinBox);
    }
    for (auto size = leastExpected.cbegin(); size != leastExpected.cend(); ++size) {
        if (size.key() < size.value().first)
            found << QStringLiteral("%1 pt instead of %2 at least: %3")
                         .arg(size.key())
                         .arg(size.value().first)
                         .arg(size.value().second);
    }
    return found;
}

} // namespace

class tst_FormScaling : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        TestSupport::initWidgetTests();
        // Room for every window at every font: the cap to a smaller screen is tst_screenfit's.
        TestSupport::useOffscreenScreens({{QSize(2560, 1600)}});
    }

private slots:
    void initTestCase();
    void cleanup();
    void windowsAtEveryDesktopFont_data();
    void windowsAtEveryDesktopFont();

private:
    QFont startFont;
    QString startStyle;
};

void tst_FormScaling::initTestCase()
{
    startFont = QApplication::font();
    startStyle = QApplication::style()->name();
}

void tst_FormScaling::cleanup()
{
    QApplication::setFont(startFont);
    QApplication::setStyle(startStyle);
}

void tst_FormScaling::windowsAtEveryDesktopFont_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("french");
    QTest::addColumn<int>("pointSize");
    for (const QString &style : TestSupport::testedStyles()) {
        for (const bool french : {false, true}) {
            for (const int size : {8, 9, 10, 11, 12, 14, 16})
                QTest::addRow("%s style, %s, %d pt", qPrintable(style),
                              french ? "French" : "English", size)
                    << style << french << size;
        }
    }
}

// Switches the interface language through the menu; true once the windows show it.
static bool switchLanguage(MainWindow &mainWindow, const char *action)
{
    const QString title = mainWindow.windowTitle();
    mainWindow.findChild<QAction *>(QLatin1String(action))->trigger();
    return QTest::qWaitFor([&] { return mainWindow.windowTitle() != title; });
}

// The windows are built and shown at the reference font, then the desktop's font changes while
// they are shown, and then the language is switched back and forth.
void tst_FormScaling::windowsAtEveryDesktopFont()
{
    QFETCH(QString, style);
    QFETCH(bool, french);
    QFETCH(int, pointSize);

    QStyle *made = QStyleFactory::create(style);
    QVERIFY2(made,
             qPrintable(style + QStringLiteral(" is not installed (tools/deps.sh lists it)")));
    QApplication::setStyle(made);
    QApplication::setFont(withPointSize(startFont, referencePointSize));
    TestSupport::ScopedWorkingDirectory cwd;
    MainWindow mainWindow;
    const QList<QWidget *> windows = {&mainWindow, mainWindow.modsDialog(), mainWindow.aboutBox()};
    QList<QSize> referenceSizes;
    QList<double> referenceGrowths;
    for (QWidget *window : windows) {
        // The forms are drawn for Fusion: there they are exactly as drawn.
        if (style == QLatin1String("Fusion"))
            QCOMPARE(styleGrowth(window), 1.0);
        referenceSizes << window->size();
        referenceGrowths << styleGrowth(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    if (french)
        QVERIFY(switchLanguage(mainWindow, "actionFrench"));
    QHash<QString, qreal> referenceFontSizes;
    for (QWidget *window : windows) {
        for (QWidget *widget : ownWidgets(window))
            referenceFontSizes.insert(TestSupport::describeWidget(widget),
                                      widget->font().pointSizeF());
    }

    QApplication::setFont(withPointSize(startFont, pointSize));
    for (QWidget *window : windows)
        QTRY_COMPARE(window->font().pointSizeF(), qreal(pointSize));
    if (french) {
        QVERIFY(switchLanguage(mainWindow, "actionEnglish"));
        QVERIFY(switchLanguage(mainWindow, "actionFrench"));
    }
    const qreal scale = std::max(1.0, pointSize / referencePointSize);
    for (int i = 0; i < windows.size(); ++i) {
        QWidget *window = windows.at(i);
        // The size follows the font and the style's growth at it, never the language: exactly
        // where the style needs no growth, otherwise within the rounding of the form at each.
        const double growth = styleGrowth(window) / referenceGrowths.at(i);
        const QSize expected(int(std::lround(referenceSizes.at(i).width() * scale * growth)),
                             int(std::lround(referenceSizes.at(i).height() * scale * growth)));
        if (referenceGrowths.at(i) == 1 && growth == 1)
            QCOMPARE(window->size(), expected);
        else
            QVERIFY2(qAbs(window->width() - expected.width()) <= 1
                         && qAbs(window->height() - expected.height()) <= 1,
                     qPrintable(QStringLiteral("%1x%2 instead of %3x%4")
                                    .arg(window->width())
                                    .arg(window->height())
                                    .arg(expected.width())
                                    .arg(expected.height())));
        QStringList found;
        QTRY_VERIFY2((found = faults(window, pointSize, referenceFontSizes)).isEmpty(),
                     qPrintable(found.join(QStringLiteral("; "))));
    }
}

QTEST_MAIN(tst_FormScaling)
#include "tst_formscaling.moc"
