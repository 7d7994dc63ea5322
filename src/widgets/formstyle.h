#pragma once

class QFont;
class QSpinBox;
class QWidget;

// The style of the forms' fixed rectangles: the application's style (of its kind) with two mends
// for controls that a form places by hand.
// - A group box's frame line leaves out what the controls inside draw where they meet it (a label
//   that the form puts on the box's left border shows whole instead of crossed by the line), as
//   the line leaves out the title.
// - A spin box too narrow for the widest value of its range takes the room from its buttons,
//   down to a narrowest button width, so that the value shows whole at its font.
// Where neither is needed, everything is drawn and placed exactly as the application's style does.
// useFormStyle() gives `widget` (and so the widgets inside it) that style.
void useFormStyle(QWidget *widget);

// The width of edit field that shows a spin box's widest value whole at `font`: the value, the
// cursor after it and the line edit's margins.
int spinBoxFieldWidthNeeded(const QSpinBox *spinBox, const QFont &font);
