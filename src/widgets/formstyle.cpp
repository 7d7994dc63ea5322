#include "formstyle.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>

#include <algorithm>
#include <cmath>

namespace {

// Where a label's single line of plain text leaves ink, in its own coordinates.
QRect labelInk(const QLabel *label)
{
    if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return label->rect();
    const QFontMetrics metrics(label->font(), label);
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const Qt::Alignment alignment = label->alignment();
    QPoint lineStart;
    if (label->layoutDirection() == Qt::LeftToRight
        && !(alignment & (Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify))) {
        // A line that starts at the room's left edge: only its height says where it stands, as
        // the toolkit places a text, so the text is shaped once, for its ink.
        const qreal height = QFontMetricsF(label->font(), label).height();
        qreal top = room.top();
        if (alignment & Qt::AlignBottom)
            top += room.height() - height;
        else if (alignment & Qt::AlignVCenter)
            top += (room.height() - height) / 2;
        lineStart = QPoint(room.left(), int(std::floor(top)));
    } else {
        lineStart =
            label->style()
                ->itemTextRect(metrics, room, int(alignment), label->isEnabled(), label->text())
                .topLeft();
    }
    return metrics.tightBoundingRect(label->text())
        .translated(lineStart.x(), lineStart.y() + metrics.ascent());
}

// Where a check box or radio button draws, as far as it matters where it meets `line` (in the
// button's coordinates): its indicator, and beside it its icon and the line of its text, placed as
// the styles place them.
QRegion buttonInk(const QAbstractButton *button, QStyle::SubElement indicator,
                  QStyle::SubElement contents, const QRegion &line)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const QStyle *style = button->style();
    QRegion ink = style->subElementRect(indicator, &option, button);
    QRect room = style->subElementRect(contents, &option, button);
    const Qt::Alignment alignment =
        QStyle::visualAlignment(option.direction, Qt::AlignLeft | Qt::AlignVCenter);
    if (!button->icon().isNull()) {
        const QSize iconSize = button->iconSize();
        ink += QStyle::alignedRect(option.direction, alignment, iconSize, room);
        const int lead = iconSize.width() + 4;
        option.direction == Qt::RightToLeft ? room.setRight(room.right() - lead)
                                            : room.setLeft(room.left() + lead);
    }
    if (button->text().isEmpty())
        return ink;
    // The text's line stands centred in the room's height, however long it is: where no line of
    // that height meets the frame line, the text need not be measured.
    const int lineHeight = option.fontMetrics.height();
    const QRect reach(room.left() - QWIDGETSIZE_MAX / 2,
                      room.top() + (room.height() - lineHeight) / 2 - 1, QWIDGETSIZE_MAX,
                      lineHeight + 2);
    if (line.intersects(reach))
        ink += style->itemTextRect(option.fontMetrics, room, int(alignment | Qt::TextShowMnemonic),
                                   button->isEnabled(), button->text());
    return ink;
}

// What the controls inside `groupBox` draw where they meet `line`, in its coordinates. A plain
// container draws nothing itself: what counts is inside it.
QRegion controlsInk(const QWidget *groupBox, const QWidget *parent, QPoint offset,
                    const QRegion &line)
{
    QRegion ink;
    for (const QObject *child : parent->children()) {
        const auto *widget = qobject_cast<const QWidget *>(child);
        if (!widget || widget->isWindow() || !widget->isVisibleTo(groupBox))
            continue;
        const QPoint at = offset + widget->pos();
        if (!line.intersects(widget->rect().translated(at)))
            continue;
        if (widget->metaObject() == &QWidget::staticMetaObject)
            ink += controlsInk(groupBox, widget, at, line);
        else if (const auto *label = qobject_cast<const QLabel *>(widget))
            ink += labelInk(label).translated(at);
        else if (const auto *checkBox = qobject_cast<const QCheckBox *>(widget))
            ink += buttonInk(checkBox, QStyle::SE_CheckBoxIndicator, QStyle::SE_CheckBoxContents,
                             line.translated(-at))
                       .translated(at);
        else if (const auto *radioButton = qobject_cast<const QRadioButton *>(widget))
            ink += buttonInk(radioButton, QStyle::SE_RadioButtonIndicator,
                             QStyle::SE_RadioButtonContents, line.translated(-at))
                       .translated(at);
        else
            ink += widget->rect().translated(at);
    }
    return ink & line;
}

// A spin box's buttons are never made narrower than this.
constexpr int narrowestSpinBoxButton = 6;

QString textOfValue(const QSpinBox *spinBox, int value)
{
    if (value == spinBox->minimum() && !spinBox->specialValueText().isEmpty())
        return spinBox->specialValueText();
    const QLocale locale = spinBox->locale();
    QString text = locale.toString(value);
    if (!spinBox->isGroupSeparatorShown() && qAbs(value) >= 1000)
        text.remove(locale.groupSeparator());
    return spinBox->prefix() + text + spinBox->suffix();
}

// The widest text a spin box may show: its minimum, its maximum, or as many of the font's widest
// digit (`widestDigit` wide) as the longer of them has digits (where the font's digits differ in
// width).
qreal widestValueWidth(const QSpinBox *spinBox, const QFontMetricsF &metrics, qreal widestDigit)
{
    const int minimum = spinBox->minimum();
    const int maximum = spinBox->maximum();
    const qsizetype digits =
        QString::number(std::max(qAbs(qint64(minimum)), qAbs(qint64(maximum)))).size();
    const qreal widestNumber = qreal(digits) * widestDigit
                               + (minimum < 0 ? metrics.horizontalAdvance(QLatin1Char('-')) : 0);
    // Plain numbers in Latin digits: no value is wider than that.
    const QLocale locale = spinBox->locale();
    if (spinBox->prefix().isEmpty() && spinBox->suffix().isEmpty()
        && spinBox->specialValueText().isEmpty() && locale.zeroDigit() == QLatin1String("0")
        && locale.negativeSign() == QLatin1String("-")
        && (!spinBox->isGroupSeparatorShown() || std::max(qAbs(minimum), qAbs(maximum)) < 1000))
        return widestNumber;
    return std::max({metrics.horizontalAdvance(textOfValue(spinBox, minimum)),
                     metrics.horizontalAdvance(textOfValue(spinBox, maximum)),
                     widestNumber + metrics.horizontalAdvance(spinBox->prefix())
                         + metrics.horizontalAdvance(spinBox->suffix())});
}

} // namespace

void FormStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                              QPainter *painter, const QWidget *widget) const
{
    if (element != PE_FrameGroupBox || !qobject_cast<const QGroupBox *>(widget)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Only the line is left out where a control meets it, not the box's inside, which some styles
    // fill.
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    const int lineWidth = frame ? 2 * frame->lineWidth + frame->midLineWidth : 2;
    const QRegion line =
        QRegion(option->rect) - option->rect.adjusted(lineWidth, lineWidth, -lineWidth, -lineWidth);
    const QRegion cut = frameLineCut(line, widget);
    if (cut.isEmpty()) {
        drawFrameOfGroupBox(option, painter, widget);
        return;
    }
    painter->save();
    // Within whatever clip the style set (the gap for the title).
    painter->setClipRegion(QRegion(widget->rect()) - cut, Qt::IntersectClip);
    drawFrameOfGroupBox(option, painter, widget);
    painter->restore();
}

void FormStyle::drawFrameOfGroupBox(const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(PE_FrameGroupBox, option, painter, widget);
}

QRegion FormStyle::frameLineCut(const QRegion &line, const QWidget *widget)
{
    return controlsInk(widget, widget, QPoint(), line);
}

QRect FormStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                SubControl subControl, const QWidget *widget) const
{
    const QRect rect = QProxyStyle::subControlRect(control, option, subControl, widget);
    if (control != CC_SpinBox
        || (subControl != SC_SpinBoxEditField && subControl != SC_SpinBoxUp
            && subControl != SC_SpinBoxDown))
        return rect;
    const auto *spinBox = qobject_cast<const QSpinBox *>(widget);
    const auto *spinOption = qstyleoption_cast<const QStyleOptionSpinBox *>(option);
    if (!spinBox || !spinOption)
        return rect;
    const Mend mend = mendFor(spinBox, spinOption);
    if (mend.give <= 0)
        return rect;
    // The buttons give up their side that faces the field.
    QRect mended = rect;
    if (subControl == SC_SpinBoxEditField) {
        mend.buttonsRight ? mended.setRight(rect.right() + mend.give)
                          : mended.setLeft(rect.left() - mend.give);
    } else {
        mend.buttonsRight ? mended.setLeft(rect.left() + mend.give)
                          : mended.setRight(rect.right() - mend.give);
    }
    return mended;
}

bool FormStyle::Needed::isFor(const QSpinBox *spinBox) const
{
    return minimum == spinBox->minimum() && maximum == spinBox->maximum()
           && prefix == spinBox->prefix() && suffix == spinBox->suffix()
           && specialValueText == spinBox->specialValueText() && font == spinBox->font();
}

qreal FormStyle::widestDigitWidth(const QSpinBox *spinBox) const
{
    const QFont font = spinBox->font();
    const int dpi = spinBox->logicalDpiY();
    for (const WidestDigit &digit : std::as_const(widestDigits)) {
        if (digit.dpi == dpi && digit.font == font)
            return digit.width;
    }
    const QFontMetricsF metrics(font, spinBox);
    qreal widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    if (widestDigits.size() > 64)
        widestDigits.clear();
    widestDigits.append({font, dpi, widest});
    return widest;
}

int FormStyle::fieldWidthNeeded(const QSpinBox *spinBox) const
{
    for (const Needed &needed : std::as_const(measured)) {
        if (needed.isFor(spinBox))
            return needed.width;
    }
    const QFontMetricsF metrics(spinBox->font(), spinBox);
    QMargins margins;
    if (const QLineEdit *edit = spinBox->findChild<QLineEdit *>())
        margins = edit->textMargins();
    // The value, the cursor after it, and the two pixels that the line edit, drawn without a
    // frame, keeps on either side of its text.
    const int width = int(std::ceil(widestValueWidth(spinBox, metrics, widestDigitWidth(spinBox))))
                      + proxy()->pixelMetric(PM_TextCursorWidth, nullptr, spinBox) + 4
                      + margins.left() + margins.right();
    if (measured.size() > 64)
        measured.clear();
    measured.append({spinBox->font(), spinBox->minimum(), spinBox->maximum(), spinBox->prefix(),
                     spinBox->suffix(), spinBox->specialValueText(), width});
    return width;
}

FormStyle::Mend FormStyle::mendFor(const QSpinBox *spinBox, const QStyleOptionSpinBox *option) const
{
    const int needed = fieldWidthNeeded(spinBox);
    for (const Mend &mend : std::as_const(mends)) {
        if (mend.needed == needed && mend.size == option->rect.size() && mend.frame == option->frame
            && mend.buttonSymbols == option->buttonSymbols && mend.direction == option->direction)
            return mend;
    }
    Mend mend{option->rect.size(),
              option->frame,
              option->buttonSymbols,
              option->direction,
              needed,
              0,
              true};
    const QRect field =
        QProxyStyle::subControlRect(CC_SpinBox, option, SC_SpinBoxEditField, spinBox);
    const QRect up = QProxyStyle::subControlRect(CC_SpinBox, option, SC_SpinBoxUp, spinBox);
    if (!up.isEmpty())
        mend.give = std::min(needed - field.width(), up.width() - narrowestSpinBoxButton);
    mend.buttonsRight = up.center().x() > field.center().x();
    if (mends.size() > 64)
        mends.clear();
    mends.append(mend);
    return mend;
}
