#pragma once

class QStyle;

// Gives the application the launcher's style: the style at work until now (one chosen on the
// command line, or by the desktop), drawing what it drew, only
// - lighter to start: the standard icons that nothing shows at start (the dialog buttons', and the
//   menu bar's extension button's, shown only when the menus do not fit) are looked up and decoded
//   when first drawn, the style's own images are read as the PNG files they are (the toolkit
//   would load every image plugin to ask whether it reads them), and Fusion's group-box frame is
//   drawn in bands of rows, pixel for pixel as before, so that the first frame starts none of the
//   toolkit's worker threads;
// - with the two mends of the forms' style (formstyle.h) for the controls that a form places by
//   hand;
// - with the edges of controls in a colour that stands out from what lies beside them
//   (controledges.h), where the style draws them fainter.
// Windows call it before they build their forms; while the application keeps that style, later
// calls do nothing.
void useApplicationStyle();

// A style of the same kind made on `base` alone (it takes `base`): a widget given it is drawn as
// the application's style would draw it, without the answers that style has kept.
QStyle *makeApplicationStyle(QStyle *base);
