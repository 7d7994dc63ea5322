#include "stylegrowth.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>
#include <QWidget>

#include <algorithm>

namespace {

// The heights of the controls a form places, as `style` sizes them around texts of `metrics`.
QList<int> controlHeights(const QStyle *style, const QWidget *window, const QFontMetrics &metrics)
{
    // A line edit's text line, with the pixel the field keeps above and below it.
    const QSize line(metrics.horizontalAdvance(QLatin1Char('x')) * 17 + 4, metrics.height() + 2);
    QStyleOptionFrame frame;
    frame.initFrom(window);
    frame.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, nullptr);
    frame.state |= QStyle::State_Sunken;
    const int lineEdit =
        style->sizeFromContents(QStyle::CT_LineEdit, &frame, line, nullptr).height();

    QStyleOptionSpinBox spin;
    spin.initFrom(window);
    spin.frame = true;
    spin.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    spin.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp
                       | QStyle::SC_SpinBoxDown;
    spin.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QSize value(metrics.horizontalAdvance(QStringLiteral("99")) + 4, metrics.height() + 2);
    const int spinBox = style->sizeFromContents(QStyle::CT_SpinBox, &spin, value, nullptr).height();

    QStyleOptionButton button;
    button.initFrom(window);
    button.text = QStringLiteral("Game");
    const QSize text(metrics.horizontalAdvance(button.text), metrics.height());
    const int pushButton =
        style->sizeFromContents(QStyle::CT_PushButton, &button, text, nullptr).height();
    const int checkBox =
        style->sizeFromContents(QStyle::CT_CheckBox, &button, text, nullptr).height();
    const int radioButton =
        style->sizeFromContents(QStyle::CT_RadioButton, &button, text, nullptr).height();
    return {lineEdit, spinBox, pushButton, checkBox, radioButton};
}

const QStyle *baseOf(const QStyle *style)
{
    if (const auto *proxy = qobject_cast<const QProxyStyle *>(style))
        return proxy->baseStyle();
    return style;
}

// The last answer, for the style, font and resolution it was given for.
struct Known
{
    QPointer<const QStyle> style;
    QFont font;
    int dpi = 0;
    double growth = 1;
};

} // namespace

double styleGrowth(const QWidget *window)
{
    const QStyle *style = window->style();
    if (baseOf(style)->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
        return 1;
    static Known known;
    // Measured at the font the forms are drawn for (12 pixels): the controls' fixed margins weigh
    // less at larger fonts, so the same growth leaves them room there too, and the form keeps one
    // shape at every font.
    QFont font = window->font();
    font.setPixelSize(12);
    const int dpi = window->logicalDpiY();
    if (known.style == style && known.font == font && known.dpi == dpi)
        return known.growth;
    static QPointer<QStyle> fusion;
    if (!fusion) {
        fusion = QStyleFactory::create(QStringLiteral("Fusion"));
        if (!fusion)
            return 1;
        fusion->setParent(qApp);
    }
    const QFontMetrics metrics(font, window);
    const QList<int> needed = controlHeights(style, window, metrics);
    const QList<int> drawnFor = controlHeights(fusion, window, metrics);
    double growth = 1;
    for (int i = 0; i < needed.size(); ++i) {
        if (drawnFor.at(i) > 0)
            growth = std::max(growth, double(needed.at(i)) / drawnFor.at(i));
    }
    known = {style, font, dpi, growth};
    return growth;
}
