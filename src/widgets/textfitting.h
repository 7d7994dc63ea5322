#pragma once

#include <QStyle>

class QFont;
class QGroupBox;
class QRect;
class QWidget;

// Keeping every text of a window whole in the fixed rectangles of its form.
//
// The forms place their widgets in rectangles drawn for a small font; at a larger desktop font,
// or in a language with longer words, a text would be cut. fitTexts() brings the letters of each
// label, button and group box title of `window` whose text does not fit at the font it inherits
// just as much closer together as it needs, at most 0.04 em, which the same font draws at no cost.
// The texts that need more all take one smaller point size, the largest (in steps of half a
// point, not below 6 pt) at which each fits with its letters that close, and there the least
// tightening each needs: so the window shows at most one size besides the one it inherits. A
// widget that fits keeps the inherited font untouched, and the children of a fitted widget keep
// the font they had. A label whose text is cut because its room runs past an edge of the widgets
// around it first draws its text in the part of the room that shows. When every text fits, it only
// measures.
void fitTexts(QWidget *window);

// What a window calls whenever its texts are set and whenever its font changes: fitTexts() at once
// while the window is shown, otherwise when it is next shown, so that a window kept hidden (a
// dialog not yet opened) costs nothing.
void refitTexts(QWidget *window);

// Whether the text of a label, button or group box fits at the widget's current font: its width
// (with its icon) within the room the style leaves it inside the widget and inside every widget
// around it up to its window, and the height of its ink within that room's height; for a label
// that wraps, the height it needs at its width. A widget without a text fits.
bool textFits(const QWidget *widget);

// The rectangle that the style gives a part of a group box, as the box itself asks for it; by
// default its title: the text's line with what the style puts around it.
QRect groupBoxRect(const QGroupBox *groupBox, QStyle::SubControl part = QStyle::SC_GroupBoxLabel);

// The letter spacing (QFont::AbsoluteSpacing) that brings the letters of `font`, shown by `widget`,
// as close together as fitting a text may: 0.04 em, or the whole pixels within it where the
// toolkit rounds each glyph's advance to whole pixels.
qreal tightestLetterSpacing(const QFont &font, const QWidget *widget);
