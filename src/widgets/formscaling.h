#pragma once

class QEvent;
class QFont;
class QWidget;

// Letting a window's form grow with the desktop font.
//
// The forms give fixed rectangles, window sizes, spacings and icon sizes drawn for a reference
// font of 9 pt (at 96 dots per inch: 12 pixels, the toolkit's default here), the way dialog units
// describe a dialog. scaleForm() draws `window` for its current font: at the reference font or a
// smaller one exactly as the form has it, at a larger font every one of those sizes in proportion
// to the font, so that the window looks as at the reference font, only larger. Rectangles keep
// their proportions and nothing is rearranged. The form is taken as the window has it at the first
// call that draws it larger (its fixed size included), and every later call scales from that, so a
// window calls it after setupUi() and setFixedSize(), and again whenever its font changes, before
// fitting its texts; nothing else may move the widgets that the form places by hand. The forms are
// drawn for the Fusion style's controls: in a style whose controls need more room, the form grows
// by that style's growth (stylegrowth.h) as well, in the same way.
//
// A fixed-size window always fits the available area of its screen (what panels and task bars
// leave), with its frame: after all growth, the form's scale is capped to the largest that fits,
// and the window's font is brought down to the one that the smaller form holds, the font that
// would grow the form to that scale (not below 7 pt), so that the window looks as at that font. The
// cap follows the window to another screen and a change of its screen's size or scale; a window
// that fits but stands partly outside the area is moved into it.
void scaleForm(QWidget *window);

// The factor by which a form drawn for the reference font grows at `font` on `widget`'s screen: 1
// at the reference font and below.
double formScale(const QFont &font, const QWidget *widget);

// What a window's changeEvent() does once its base class has seen the event and, for a language
// change, once the window has set its texts again: at a font change, or a style change once the
// window is shown, it draws its form for the new font or style, and at each of them it fits its
// texts again (textfitting.h).
void followFormChange(QWidget *window, const QEvent *event);
