#pragma once

#include <QAbstractSpinBox>
#include <QFont>
#include <QList>
#include <QProxyStyle>
#include <QString>

class QRegion;
class QSpinBox;
class QStyleOptionSpinBox;

// A style for forms' fixed rectangles: the style it is made on, with two mends for controls that
// a form places by hand.
// - A group box's frame line leaves out what the controls inside draw where they meet it (a label
//   that the form puts on the box's left border shows whole instead of crossed by the line), as
//   the line leaves out the title.
// - A spin box too narrow for the widest value of its range takes the room from its buttons,
//   down to a narrowest button width, so that the value shows whole at its font.
// Where neither is needed, everything is drawn and placed exactly as the base style does.
class FormStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl subControl, const QWidget *widget) const override;

protected:
    // Draws a group box's frame, within whatever clip the mends set: as the base style does.
    virtual void drawFrameOfGroupBox(const QStyleOption *option, QPainter *painter,
                                     const QWidget *widget) const;

    // Where the controls inside the group box `widget` meet its frame `line` (in the box's
    // coordinates): the line leaves that out.
    static QRegion frameLineCut(const QRegion &line, const QWidget *widget);

private:
    // A spin box's rectangles are asked for at every paint and every placing of its line edit:
    // the widest digit of a font is measured once, what a spin box's values need once for spin
    // boxes alike, and how far its buttons give way again only when its size, its frame or its
    // buttons change.
    struct WidestDigit
    {
        QFont font;
        int dpi = 0;
        qreal width = 0;
    };
    struct Needed
    {
        QFont font;
        int minimum = 0;
        int maximum = 0;
        QString prefix;
        QString suffix;
        QString specialValueText;
        int width = -1;

        bool isFor(const QSpinBox *spinBox) const;
    };
    struct Mend
    {
        QSize size;
        bool frame = false;
        QAbstractSpinBox::ButtonSymbols buttonSymbols = QAbstractSpinBox::UpDownArrows;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        int needed = -1;
        int give = 0;
        bool buttonsRight = true;
    };

    qreal widestDigitWidth(const QSpinBox *spinBox) const;
    int fieldWidthNeeded(const QSpinBox *spinBox) const;
    Mend mendFor(const QSpinBox *spinBox, const QStyleOptionSpinBox *option) const;

    mutable QList<WidestDigit> widestDigits;
    mutable QList<Needed> measured;
    mutable QList<Mend> mends;
};
