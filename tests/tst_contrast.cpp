// The windows read in both colour schemes, measured on what they draw, in Fusion and in each
// style of Debian's adwaita-qt6 (on Windows Fusion, the style of its dark scheme): every text at
// least 4.5 : 1 against its background, links included; the edges that show a control's shape and
// state (check box and radio button indicators, spin box and line edit frames, group box frame
// lines) at least 3 : 1 against what lies on either side of them; disabled texts plainly apart
// from enabled ones.

#include "aboutdialog.h"
#include "colourscheme.h"
#include "editmodsdialog.h"
#include "mainwindow.h"
#include "schemepalettes.h"
#include "testsupport.h"
#include "textfitting.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

// What a window shows, in its own coordinates.
struct Drawn
{
    QWidget *window;
    QImage image;

    QColor at(QPoint point) const
    {
        point.setX(std::clamp(point.x(), 0, image.width() - 1));
        point.setY(std::clamp(point.y(), 0, image.height() - 1));
        return image.pixelColor(point);
    }
    QRect rectOf(const QWidget *widget, const QRect &rect) const
    {
        return rect.translated(widget->mapTo(window, QPoint()));
    }
};

// The colour that most of `rect` shows, and the one that stands out from it the most.
std::pair<QColor, QColor> backgroundAndInk(const Drawn &drawn, const QRect &rect)
{
    QHash<QRgb, int> counts;
    const QRect inside = rect & drawn.image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[drawn.image.pixel(x, y)];
    }
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    QColor ink = QColor::fromRgb(background);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (contrastRatio(QColor::fromRgb(it.key()), QColor::fromRgb(background))
            > contrastRatio(ink, QColor::fromRgb(background)))
            ink = QColor::fromRgb(it.key());
    }
    return {QColor::fromRgb(background), ink};
}

// The same colour, but for the rounding of a glyph's smoothing.
bool nearly(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) <= 24;
}

// The rectangle in which a widget draws its text, where it has one.
QRect textRect(const QWidget *widget)
{
    const QStyle *style = widget->style();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text().isEmpty() ? QRect() : label->contentsRect();
    if (const auto *groupBox = qobject_cast<const QGroupBox *>(widget))
        return groupBox->title().isEmpty() ? QRect() : groupBoxRect(groupBox);
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    if (!button || button->text().isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    if (qobject_cast<const QCheckBox *>(button))
        return style->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
    if (qobject_cast<const QRadioButton *>(button))
        return style->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    // A push or tool button: inside its bevel.
    return button->rect().adjusted(5, 5, -5, -5);
}

// How well a line at `edge` stands out: the best of the pixels around it, each judged by the worse
// of its contrasts with `outside` and `inside`.
double edgeContrast(const Drawn &drawn, const QList<QPoint> &band, QPoint outside, const QColor &in)
{
    double best = 1;
    // A line at the window's border has only its inside beside it.
    const QColor out = drawn.image.rect().contains(outside) ? drawn.at(outside) : in;
    for (const QPoint &point : band) {
        const QColor colour = drawn.at(point);
        best = std::max(best, std::min(contrastRatio(colour, out), contrastRatio(colour, in)));
    }
    return best;
}

// The sides of `rect` (window coordinates), each crossed at its middle from `reach` pixels
// outside, against the colour that most of its inside shows: the worst side's contrast. A group
// box's frame line runs along its title's middle, lower than the top of the frame's rectangle: its
// top is left out.
double rectEdgeContrast(const Drawn &drawn, const QRect &rect, int reach, bool withTop = true)
{
    const QPoint centre = rect.center();
    const QColor inside = backgroundAndInk(drawn, rect.adjusted(4, 4, -4, -4)).first;
    double worst = 21;
    const auto side = [&](QPoint at, QPoint inward) {
        QList<QPoint> band;
        for (int i = -1; i <= 2; ++i)
            band << at + inward * i;
        const double c = edgeContrast(drawn, band, at - inward * reach, inside);
        worst = std::min(worst, c);
    };
    side(QPoint(rect.left(), centre.y()), QPoint(1, 0));
    side(QPoint(rect.right(), centre.y()), QPoint(-1, 0));
    if (withTop)
        side(QPoint(centre.x(), rect.top()), QPoint(0, 1));
    side(QPoint(centre.x(), rect.bottom()), QPoint(0, -1));
    return worst;
}

QString describe(const QWidget *widget, double ratio)
{
    return QStringLiteral("%1 at %2 : 1")
        .arg(TestSupport::describeWidget(widget))
        .arg(ratio, 0, 'f', 2);
}

// Everything in a shown window that reads too faintly.
QStringList faintParts(QWidget *window)
{
    const Drawn drawn{window, window->grab().toImage().convertToFormat(QImage::Format_RGB32)};

    QStringList faint;
    QList<QColor> enabledInk, disabledInk;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window) || widget->window() != window)
            continue;
        const QRect text = textRect(widget);
        if (!text.isEmpty()) {
            const auto [background, ink] = backgroundAndInk(drawn, drawn.rectOf(widget, text));
            const double ratio = contrastRatio(background, ink);
            if (widget->isEnabled() && ratio < 4.5)
                faint << QStringLiteral("text: ") + describe(widget, ratio);
            (widget->isEnabled() ? enabledInk : disabledInk) << ink;
            // A link draws in the palette's link colour, on the label's background.
            const auto *label = qobject_cast<const QLabel *>(widget);
            if (label && label->text().contains(QLatin1String("href"))) {
                const QColor link = label->palette().color(QPalette::Link);
                bool shown = false;
                for (int y = 0; y < drawn.image.height() && !shown; ++y) {
                    for (int x = 0; x < drawn.image.width() && !shown; ++x)
                        shown = drawn.rectOf(widget, text).contains(x, y)
                                && nearly(drawn.image.pixelColor(x, y), link);
                }
                const double linkRatio = contrastRatio(link, background);
                if (!shown || linkRatio < 4.5)
                    faint << QStringLiteral("link %1: ").arg(shown ? "faint" : "not drawn")
                                 + describe(widget, linkRatio);
            }
        }
        // Edges of controls that are there to use: a disabled control's need not stand out, and
        // a checked indicator's inside is its mark.
        const auto *button = qobject_cast<const QAbstractButton *>(widget);
        if (!widget->isEnabled() || (button && button->isChecked()))
            continue;
        double edge = 21;
        const QStyle *style = widget->style();
        QStyleOptionButton option;
        option.initFrom(widget);
        if (qobject_cast<QCheckBox *>(widget))
            edge = rectEdgeContrast(
                drawn,
                drawn.rectOf(widget,
                             style->subElementRect(QStyle::SE_CheckBoxIndicator, &option, widget)),
                2);
        else if (qobject_cast<QRadioButton *>(widget))
            edge = rectEdgeContrast(
                drawn,
                drawn.rectOf(widget, style->subElementRect(QStyle::SE_RadioButtonIndicator, &option,
                                                           widget)),
                2);
        else if (qobject_cast<QSpinBox *>(widget)
                 || (qobject_cast<QLineEdit *>(widget)
                     && !qobject_cast<QSpinBox *>(widget->parent())))
            edge = rectEdgeContrast(drawn, drawn.rectOf(widget, widget->rect()), 2);
        else if (auto *groupBox = qobject_cast<QGroupBox *>(widget)) {
            if (!groupBox->isFlat())
                edge = rectEdgeContrast(
                    drawn, drawn.rectOf(widget, groupBoxRect(groupBox, QStyle::SC_GroupBoxFrame)),
                    2, false);
        }
        if (edge < 3)
            faint << QStringLiteral("edge: ") + describe(widget, edge);
    }
    // Disabled texts stand apart from every enabled one.
    for (const QColor &disabled : std::as_const(disabledInk)) {
        for (const QColor &enabled : std::as_const(enabledInk)) {
            if (contrastRatio(disabled, enabled) < 1.5) {
                faint << QStringLiteral("disabled text %1 like enabled %2")
                             .arg(disabled.name(), enabled.name());
                break;
            }
        }
    }
    return faint;
}

} // namespace

Q_DECLARE_METATYPE(ColourScheme)

class tst_Contrast : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void initTestCase();
    void cleanup();
    void windowsRead_data();
    void windowsRead();
    void chosenVariantStandsWithoutPreference_data();
    void chosenVariantStandsWithoutPreference();

private:
    QString startStyle;
};

void tst_Contrast::initTestCase()
{
    startStyle = QApplication::style()->name();
}

void tst_Contrast::cleanup()
{
    QApplication::setStyle(startStyle);
    useColourScheme(ColourScheme::NoPreference);
}

void tst_Contrast::windowsRead_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<ColourScheme>("scheme");
    QStringList styles = {QStringLiteral("Fusion")};
#ifndef Q_OS_WIN
    styles << QStringLiteral("Adwaita") << QStringLiteral("Adwaita-Dark")
           << QStringLiteral("Adwaita-HighContrast")
           << QStringLiteral("Adwaita-HighContrastInverse");
#endif
    for (const QString &style : std::as_const(styles)) {
        QTest::addRow("%s, light", qPrintable(style)) << style << ColourScheme::Light;
        QTest::addRow("%s, dark", qPrintable(style)) << style << ColourScheme::Dark;
    }
}

void tst_Contrast::windowsRead()
{
    QFETCH(QString, style);
    QFETCH(ColourScheme, scheme);
    QStyle *made = QStyleFactory::create(style);
    QVERIFY2(made,
             qPrintable(style + QStringLiteral(" is not installed (tools/deps.sh lists it)")));
    QApplication::setStyle(made);
    useColourScheme(scheme);

    TestSupport::ScopedWorkingDirectory cwd;
    MainWindow mainWindow;
    QMessageBox messageBox(QMessageBox::Warning, QStringLiteral("Tallowick"),
                           QStringLiteral("The game could not be started."));
    const QList<QWidget *> windows = {&mainWindow, mainWindow.modsDialog(), mainWindow.aboutBox(),
                                      &messageBox};
    for (QWidget *window : windows) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        if (qEnvironmentVariableIsSet("CONTRAST_SHOTS"))
            window->grab().save(
                QStringLiteral("%1/%2-%3-%4.png")
                    .arg(qEnvironmentVariable("CONTRAST_SHOTS"), window->objectName(), style)
                    .arg(int(scheme)));
        // Some styles fade a control into its state: measured once they are done.
        QStringList faint;
        QTRY_VERIFY2((faint = faintParts(window)).isEmpty(),
                     qPrintable(faint.join(QStringLiteral("\n  "))));
    }
}

void tst_Contrast::chosenVariantStandsWithoutPreference_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("lightVariant");
    QTest::newRow("Adwaita") << "Adwaita"
                             << "Adwaita";
    QTest::newRow("Adwaita-Dark") << "Adwaita-Dark"
                                  << "Adwaita";
    QTest::newRow("Adwaita-HighContrastInverse") << "Adwaita-HighContrastInverse"
                                                 << "Adwaita-HighContrast";
}

// A style that the user chose (with -style, or the desktop's choice) stays as long as the system
// says nothing of a scheme; a scheme asked for picks the style's variant for it.
void tst_Contrast::chosenVariantStandsWithoutPreference()
{
#ifdef Q_OS_WIN
    QSKIP("The styles with a dark variant of their own are not there on Windows");
#endif
    QFETCH(QString, style);
    QFETCH(QString, lightVariant);
    const auto baseStyleName = [] {
        const QStyle *at = QApplication::style();
        if (const auto *proxy = qobject_cast<const QProxyStyle *>(at))
            at = proxy->baseStyle();
        return at->name().toLower();
    };
    QStyle *made = QStyleFactory::create(style);
    QVERIFY2(made,
             qPrintable(style + QStringLiteral(" is not installed (tools/deps.sh lists it)")));
    QApplication::setStyle(made);
    useColourScheme(ColourScheme::NoPreference);
    QCOMPARE(baseStyleName(), style.toLower());
    useColourScheme(ColourScheme::Light);
    QCOMPARE(baseStyleName(), lightVariant.toLower());
}

QTEST_MAIN(tst_Contrast)
#include "tst_contrast.moc"
