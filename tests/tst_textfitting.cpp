// Texts kept whole in the forms' fixed rectangles at every common desktop font: a widget whose text
// would be cut gets its letters a little closer together, at most 0.04 em; the texts that need
// more share the largest smaller point size at which each fits; every other widget keeps the font
// it inherits.

#include "aboutdialog.h"
#include "editmodsdialog.h"
#include "mainwindow.h"
#include "testsupport.h"
#include "textfitting.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTest>

#include <cmath>

namespace {

// The window a data row puts under test. Each value also picks the way windowUnderTest reaches the
// window.
enum class Window { Main, Mods, About };

QWidget *windowUnderTest(MainWindow &mainWindow, Window which)
{
    switch (which) {
    case Window::Main:
        return &mainWindow;
    case Window::Mods:
        return mainWindow.modsDialog();
    case Window::About:
        return mainWindow.aboutBox();
    }
    return nullptr;
}

// How far a font's letters are closer together than the font draws them, in ems.
qreal tightening(const QFont &font)
{
    if (font.letterSpacingType() != QFont::AbsoluteSpacing)
        return 0;
    // The toolkit's spacing is in pixels at 96 dots per inch.
    return -font.letterSpacing() / (font.pointSizeF() * 96 / 72);
}

constexpr qreal tightestSpacingEm = 0.04;

QFont withTightestSpacing(QFont font, const QWidget *widget)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, tightestLetterSpacing(font, widget));
    return font;
}

// The window's own widgets whose text is cut, those that were given a font of their own although
// their text fits at the window's, those whose letters came too close, and more than one size
// besides the window's.
QStringList faults(QWidget *window)
{
    QStringList found;
    const QFont windowFont = window->font();
    QSet<qreal> otherSizes;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->window() != window)
            continue;
        if (!textFits(widget))
            found << QStringLiteral("cut: ") + TestSupport::describeWidget(widget);
        if (widget->font() == windowFont)
            continue;
        if (tightening(widget->font()) > tightestSpacingEm + 1e-6)
            found << QStringLiteral("letters too close: ") + TestSupport::describeWidget(widget);
        if (widget->font().pointSizeF() != windowFont.pointSizeF())
            otherSizes.insert(widget->font().pointSizeF());
        const QFont own = widget->font();
        widget->setFont(windowFont);
        if (textFits(widget))
            found << QStringLiteral("shrunk although it fits: ")
                         + TestSupport::describeWidget(widget);
        widget->setFont(own);
    }
    if (otherSizes.size() > 1)
        found << QStringLiteral("%1 sizes besides the window's").arg(otherSizes.size());
    return found;
}

// The point sizes a widget's font takes.
class FontSizes : public QObject
{
public:
    // Recording starts here: the size the widget has at this moment is not in the set unless a
    // later change returns to it.
    explicit FontSizes(QWidget *widget)
        : watched(widget)
    {
        widget->installEventFilter(this);
    }

    // A set, so a size that is taken twice counts once.
    QSet<qreal> sizes;

protected:
    // Qt sends FontChange after the new font is in place, so font() already gives the new size
    // here. Returning false lets the event go on to the widget, which still has to react to it.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == watched && event->type() == QEvent::FontChange)
            sizes.insert(watched->font().pointSizeF());
        return false;
    }

private:
    QWidget *watched;
};

// The font comes in by value: the caller's stays as it is, and the copy differs from it in the
// size alone.
QFont withPointSize(QFont font, qreal size)
{
    font.setPointSizeF(size);
    return font;
}

// A label, a push button, a check box (with an icon beside its text where asked) or a group box
// with `text`, in `parent`.
QWidget *textWidget(const QString &kind, const QString &text, QWidget *parent)
{
    if (kind == QLatin1String("label"))
        return new QLabel(text, parent);
    if (kind == QLatin1String("push button"))
        return new QPushButton(text, parent);
    if (kind == QLatin1String("group box"))
        return new QGroupBox(text, parent);
    auto *box = new QCheckBox(text, parent);
    if (kind == QLatin1String("check box with an icon")) {
        box->setIcon(parent->style()->standardIcon(QStyle::SP_MessageBoxWarning));
        box->setIconSize(QSize(16, 16));
    }
    return box;
}

// The narrowest width, 60 pixels high, at which the widget's text fits at its font.
int narrowestFit(QWidget *widget)
{
    int width = 850;
    widget->setGeometry(10, 10, width, 60);
    while (textFits(widget))
        widget->setGeometry(10, 10, --width, 60);
    return width + 1;
}

} // namespace

Q_DECLARE_METATYPE(Window)

class tst_TextFitting : public QObject
{
    Q_OBJECT

public:
    // Qt Test calls initMain before it creates the application object, so whatever has to be set
    // before that belongs here and not in initTestCase.
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void initTestCase();
    void cleanup();
    void windowsKeepEveryTextWhole_data();
    void windowsKeepEveryTextWhole();
    void tightensTheSpacingBeforeTheSize_data();
    void tightensTheSpacingBeforeTheSize();
    void shrinksToTheLargestSizeThatFits_data();
    void shrinksToTheLargestSizeThatFits();
    void textsThatNeedMoreShareOneSize();
    void findsTheSizeInOneOrTwoTries_data();
    void findsTheSizeInOneOrTwoTries();
    void loadsNoSizeItCannotKeep_data();
    void loadsNoSizeItCannotKeep();
    void aShrunkGroupBoxLeavesItsWidgetsAlone();
    void aSmallerFontGivesTheInheritedFontBack();
    void aTextThatNeverFitsStopsAtSixPoints();
    void aLabelRunningPastAnEdgeDrawsWhereItShows();

private:
    // The base for the fonts the tests build with withPointSize.
    QFont startFont;
};

// Runs once before the first test, so the font kept is the one from before any row changed it.
void tst_TextFitting::initTestCase()
{
    startFont = QApplication::font();
}

// Runs after every row, also after one that failed, so the size one row gave the application does
// not reach the next.
void tst_TextFitting::cleanup()
{
    QApplication::setFont(startFont);
}

void tst_TextFitting::windowsKeepEveryTextWhole_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<bool>("french");
    QTest::addColumn<qreal>("pointSize");

    const struct
    {
        Window window;
        const char *name;
    } windows[] = {{Window::Main, "the main window"},
                   {Window::Mods, "the mods dialog"},
                   {Window::About, "the about box"}};
    // Three windows, two languages and five sizes make 30 rows, such as "the mods dialog in French
    // at 11 pt".
    for (const auto &window : windows) {
        for (const bool french : {false, true}) {
            for (const int size : {8, 9, 10, 11, 12})
                QTest::addRow("%s in %s at %d pt", window.name, french ? "French" : "English", size)
                    << window.window << french << qreal(size);
        }
    }
}

// The language is switched while the window is hidden, the desktop's font changes while it is
// shown.
void tst_TextFitting::windowsKeepEveryTextWhole()
{
    QFETCH(Window, window);
    QFETCH(bool, french);
    QFETCH(qreal, pointSize);

    // Declared before the main window and therefore destroyed after it: the window spends its
    // whole life in this working directory.
    TestSupport::ScopedWorkingDirectory cwd;
    MainWindow mainWindow;
    QWidget *shown = windowUnderTest(mainWindow, window);
    QVERIFY(shown);
    if (french) {
        const QString englishTitle = shown->windowTitle();
        mainWindow.findChild<QAction *>(QStringLiteral("actionFrench"))->trigger();
        // The changed title is the sign that the new language has reached this window, so each of
        // the three needs a title that differs between English and French.
        QTRY_VERIFY(shown->windowTitle() != englishTitle);
    }
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));

    QApplication::setFont(withPointSize(startFont, pointSize));
    // Judging starts only once the window itself has the new size; before that, the texts would be
    // measured at the old font.
    QTRY_COMPARE(shown->font().pointSizeF(), pointSize);
    QStringList found;
    // The assignment runs again at each try, so a failure lists the faults of the last look and
    // not of the first.
    QTRY_VERIFY2((found = faults(shown)).isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
}

void tst_TextFitting::tightensTheSpacingBeforeTheSize_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a label") << "label";
    QTest::newRow("a check box with an icon") << "check box with an icon";
    QTest::newRow("a push button") << "push button";
    QTest::newRow("a group box's title") << "group box";
}

// A text a few pixels too wide keeps its size: its letters come just as much closer as it needs.
// At 20 pt 0.04 em is more than a pixel, also where the toolkit moves letters by whole pixels.
void tst_TextFitting::tightensTheSpacingBeforeTheSize()
{
    QFETCH(QString, kind);

    QWidget window;
    window.setFont(withPointSize(startFont, 20));
    window.resize(900, 300);
    const QString text = QStringLiteral("A text a little longer than its room");
    QWidget *widget = textWidget(kind, text, &window);
    // Just too narrow, by four pixels.
    widget->setGeometry(10, 10, narrowestFit(widget) - 4, 60);

    fitTexts(&window);
    QVERIFY(textFits(widget));
    QCOMPARE(widget->font().pointSizeF(), 20.0);
    const qreal tightened = tightening(widget->font());
    QVERIFY2(tightened > 0 && tightened <= tightestSpacingEm,
             qPrintable(QString::number(tightened)));
    // No tighter than it needs: half as much is not enough.
    QFont half = widget->font();
    half.setLetterSpacing(QFont::AbsoluteSpacing, widget->font().letterSpacing() / 2);
    widget->setFont(half);
    QVERIFY(!textFits(widget));
}

void tst_TextFitting::shrinksToTheLargestSizeThatFits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a label") << "label";
    QTest::newRow("a check box with an icon") << "check box with an icon";
    QTest::newRow("a push button") << "push button";
    QTest::newRow("a group box's title") << "group box";
    QTest::newRow("a label that wraps") << "wrapped label";
}

void tst_TextFitting::shrinksToTheLargestSizeThatFits()
{
    QFETCH(QString, kind);

    QWidget window;
    window.setFont(withPointSize(startFont, 12));
    window.resize(400, 300);
    const QString text = QStringLiteral("A text much longer than its room");
    QWidget *widget = nullptr;
    QLabel *fitting = new QLabel(QStringLiteral("Short"), &window);
    fitting->setGeometry(0, 200, 200, 30);
    if (kind == QLatin1String("label")) {
        widget = new QLabel(text, &window);
        widget->setGeometry(10, 10, 150, 20);
    } else if (kind == QLatin1String("check box")) {
        auto *box = new QCheckBox(text, &window);
        box->setIcon(window.style()->standardIcon(QStyle::SP_MessageBoxWarning));
        box->setIconSize(QSize(16, 16));
        widget = box;
        // Wider than its parent: the parent's edge cuts it.
        widget->setGeometry(200, 10, 400, 24);
    } else if (kind == QLatin1String("push button")) {
        widget = new QPushButton(text, &window);
        widget->setGeometry(10, 10, 160, 30);
    } else if (kind == QLatin1String("group box")) {
        widget = new QGroupBox(text, &window);
        widget->setGeometry(10, 10, 150, 100);
    } else {
        auto *label = new QLabel(text + QLatin1Char(' ') + text, &window);
        label->setWordWrap(true);
        widget = label;
        widget->setGeometry(10, 10, 150, 40);
    }
    QVERIFY(!textFits(widget));

    fitTexts(&window);
    QVERIFY(textFits(widget));
    const qreal size = widget->font().pointSizeF();
    QVERIFY2(size < 12 && size >= 6, qPrintable(QString::number(size)));
    QCOMPARE(std::fmod(size, 0.5), 0.0);
    QVERIFY(tightening(widget->font()) <= tightestSpacingEm + 1e-6);
    QCOMPARE(fitting->font(), window.font());

    // Half a point more would not fit, even with the letters as close as they may come.
    widget->setFont(withTightestSpacing(withPointSize(window.font(), size + 0.5), widget));
    QVERIFY(!textFits(widget));
}

// Three texts too long for their rooms by different amounts take one size, the largest at which
// the longest fits; a text that tighter spacing fits keeps the window's size.
void tst_TextFitting::textsThatNeedMoreShareOneSize()
{
    QWidget window;
    window.setFont(withPointSize(startFont, 20));
    window.resize(900, 400);
    const QString text = QStringLiteral("A text much longer than its room");
    QList<QWidget *> tooLong;
    for (const int width : {250, 320, 390}) {
        auto *label = new QLabel(text, &window);
        label->setGeometry(10, 10 + 60 * int(tooLong.size()), width, 50);
        tooLong << label;
    }
    auto *nearly = new QLabel(text, &window);
    int width = 850;
    nearly->setGeometry(10, 300, width, 50);
    while (textFits(nearly))
        nearly->setGeometry(10, 300, --width, 50);

    fitTexts(&window);
    const qreal shared = tooLong.first()->font().pointSizeF();
    QVERIFY2(shared < 20, qPrintable(QString::number(shared)));
    for (QWidget *label : std::as_const(tooLong)) {
        QVERIFY(textFits(label));
        QCOMPARE(label->font().pointSizeF(), shared);
        QVERIFY(tightening(label->font()) <= tightestSpacingEm + 1e-6);
    }
    QVERIFY(textFits(nearly));
    QCOMPARE(nearly->font().pointSizeF(), 20.0);
    QVERIFY(tightening(nearly->font()) > 0);
    // The longest one decides: half a point more would cut it.
    tooLong.first()->setFont(
        withTightestSpacing(withPointSize(window.font(), shared + 0.5), tooLong.first()));
    QVERIFY(!textFits(tooLong.first()));
}

void tst_TextFitting::findsTheSizeInOneOrTwoTries_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qreal>("pointSize");
    const QStringList kinds = {QStringLiteral("label"), QStringLiteral("push button"),
                               QStringLiteral("check box")};
    for (const QString &kind : kinds) {
        for (const int size : {12, 16, 24})
            QTest::addRow("a %s at %d pt", qPrintable(kind), size) << kind << qreal(size);
    }
}

// The width of a text grows with its point size: the size it can take follows from what it needs
// at the inherited one, and each size tried loads a font (the spacings of one size do not).
void tst_TextFitting::findsTheSizeInOneOrTwoTries()
{
    QFETCH(QString, kind);
    QFETCH(qreal, pointSize);

    QWidget window;
    window.setFont(withPointSize(startFont, pointSize));
    window.resize(400, 300);
    const QString text = QStringLiteral("A text much longer than its room");
    QWidget *widget = nullptr;
    if (kind == QLatin1String("label"))
        widget = new QLabel(text, &window);
    else if (kind == QLatin1String("push button"))
        widget = new QPushButton(text, &window);
    else
        widget = new QCheckBox(text, &window);
    widget->setGeometry(10, 10, 200, 60);

    const FontSizes tried(widget);
    fitTexts(&window);
    QVERIFY(textFits(widget));
    const qreal size = widget->font().pointSizeF();
    QVERIFY2(size <= pointSize - 2, qPrintable(QString::number(size)));
    QSet<qreal> smaller = tried.sizes;
    smaller.remove(pointSize);
#ifdef Q_OS_WIN
    // The Windows font engine rounds each glyph's advance to whole pixels: widths do not grow in
    // proportion to the size, and the search steps up from the size expected.
    constexpr int sizesAllowed = 4;
#else
    constexpr int sizesAllowed = 2;
#endif
    QVERIFY2(smaller.size() <= sizesAllowed, qPrintable(QString::number(smaller.size())));
    widget->setFont(withTightestSpacing(withPointSize(window.font(), size + 0.5), widget));
    QVERIFY(!textFits(widget));
}

void tst_TextFitting::loadsNoSizeItCannotKeep_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a label") << "label";
    QTest::newRow("a push button") << "push button";
    QTest::newRow("a check box") << "check box";
}

// A text whose room lies halfway between what it needs at 10 pt and at 10.5 pt (with the letters
// as close as they may come) takes 10 pt at 11 pt, and no font at any other size is loaded for it:
// what it needs at 11 pt tells where it fits, and at 10 pt that 10.5 pt is clearly too large. At
// 96 dots per inch the glyphs are drawn at 15, 13 and 14 pixels, whole pixel sizes, while the
// letter spacing follows the point size.
void tst_TextFitting::loadsNoSizeItCannotKeep()
{
    QFETCH(QString, kind);

    QWidget window;
    window.setFont(withPointSize(startFont, 11));
    window.resize(900, 300);
    const QString text = QStringLiteral("Pas d'avertissement \u00e0 la sauvegarde");
    QWidget *widget = textWidget(kind, text, &window);
    // The narrowest room in which the text fits at a size.
    const auto narrowest = [&](qreal size) {
        widget->setFont(withTightestSpacing(withPointSize(window.font(), size), widget));
        return narrowestFit(widget);
    };
    const int at10 = narrowest(10);
    const int at10AndAHalf = narrowest(10.5);
    QVERIFY2(at10AndAHalf - at10 >= 6, qPrintable(QString::number(at10AndAHalf - at10)));
    widget->setGeometry(10, 10, (at10 + at10AndAHalf) / 2, 60);
    widget->setFont(QFont());

    const FontSizes tried(widget);
    fitTexts(&window);
    QVERIFY(textFits(widget));
    QCOMPARE(widget->font().pointSizeF(), 10.0);
    QSet<qreal> smaller = tried.sizes;
    smaller.remove(11);
#ifdef Q_OS_WIN
    // The Windows font engine rounds each glyph's advance to whole pixels: where a text did not
    // need what was expected at 10 pt, the search tries the next size up as well.
    smaller.remove(10.5);
#endif
    QCOMPARE(smaller, QSet<qreal>{10});
}

void tst_TextFitting::aShrunkGroupBoxLeavesItsWidgetsAlone()
{
    QWidget window;
    window.resize(300, 200);
    auto *groupBox = new QGroupBox(QStringLiteral("A title much longer than its box"), &window);
    groupBox->setGeometry(10, 10, 150, 150);
    // A widget passes its font on to its children, so the smaller title font would reach this
    // label too if the pass did not prevent it.
    auto *inside = new QLabel(QStringLiteral("Inside"), groupBox);
    inside->setGeometry(10, 30, 100, 20);

    fitTexts(&window);
    QVERIFY(textFits(groupBox));
    QVERIFY(groupBox->font().pointSizeF() < window.font().pointSizeF());
    QCOMPARE(inside->font(), window.font());
}

// A pass measures afresh at the inherited font: a widget shrunk at a large font takes the
// inherited one again once that fits.
void tst_TextFitting::aSmallerFontGivesTheInheritedFontBack()
{
    QWidget window;
    window.setFont(withPointSize(startFont, 12));
    window.resize(300, 100);
    auto *label = new QLabel(QStringLiteral("Twenty-two characters"), &window);
    label->setGeometry(10, 10, 140, 30);
    fitTexts(&window);
    QVERIFY(label->font().pointSizeF() < 12);

    // The label has a point size of its own by now, so the window's new size does not reach it
    // until the next pass.
    window.setFont(withPointSize(startFont, 7));
    fitTexts(&window);
    QCOMPARE(label->font(), window.font());
    // Equal fonts alone could also mean a copy set on the label. The cleared attribute shows that
    // it has none of its own and will follow later changes of the window's.
    QVERIFY(!label->testAttribute(Qt::WA_SetFont));
}

void tst_TextFitting::aTextThatNeverFitsStopsAtSixPoints()
{
    QWidget window;
    window.resize(300, 100);
    auto *label = new QLabel(QStringLiteral("Far too long for a room this narrow"), &window);
    label->setGeometry(10, 10, 20, 30);
    fitTexts(&window);
    // Six points is the floor: the text is still cut in 20 pixels, and the pass stops there
    // instead of shrinking it until nobody can read it.
    QCOMPARE(label->font().pointSizeF(), 6.0);
}

// A label whose room runs past the bottom of the box around it, its line's middle on the box's
// edge: no size would keep its text whole there, so the text moves into the part of the room that
// shows, at its inherited font, and is drawn there; the label stays where it is, and takes its room
// back once the box shows all of it.
void tst_TextFitting::aLabelRunningPastAnEdgeDrawsWhereItShows()
{
    QWidget window;
    window.resize(300, 200);
    auto *box = new QGroupBox(QStringLiteral("Box"), &window);
    box->setGeometry(10, 10, 200, 60);
    auto *label = new QLabel(QStringLiteral("+ See game settings"), box);
    const QRect placed(0, 40, 150, 40);
    label->setGeometry(placed);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!textFits(label));

    fitTexts(&window);
    QVERIFY(textFits(label));
    QCOMPARE(label->font(), window.font());
    QCOMPARE(label->geometry(), placed);
    // Its ink, drawn on its own, lies in the rows that the box shows.
    const QImage drawn = label->grab().toImage();
    const QRgb background = drawn.pixel(drawn.width() - 1, drawn.height() - 1);
    int lowestInk = -1;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) != background)
                lowestInk = y;
        }
    }
    const int shownRows = box->height() - placed.top();
    QVERIFY2(lowestInk >= 0 && lowestInk < drawn.devicePixelRatio() * shownRows,
             qPrintable(QString::number(lowestInk)));

    box->resize(200, 100);
    fitTexts(&window);
    QCOMPARE(label->contentsMargins(), QMargins());
    QVERIFY(textFits(label));
}

QTEST_MAIN(tst_TextFitting)
#include "tst_textfitting.moc"
