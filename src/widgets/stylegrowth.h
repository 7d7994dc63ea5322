#pragma once

class QWidget;

// How much more room a style's controls need than the forms give them.
//
// The forms' rectangles are drawn for the Fusion style's controls. A style whose line edits, spin
// boxes, buttons, check boxes or radio buttons are taller (Adwaita's) needs the form larger: the
// factor returned is the largest of those controls' heights in the window's style over their
// heights in Fusion, at the font the forms are drawn for (in the window's font family), and 1
// where no control is taller (in Fusion itself it is 1 without measuring anything). The form
// grows by it, at every font, as it grows for a larger font (formscaling.h), its proportions kept.
double styleGrowth(const QWidget *window);
