#pragma once

#include <QColor>
#include <QPalette>

// The launcher's own palettes, light and dark, and the colour rules they are made to: every text
// at least 4.5 : 1 against its background, links and selected texts included, and the colour
// that the application's style draws a control's edges with at least 3 : 1 against the window
// and the fields beside it. Disabled texts stay plainly fainter than enabled ones.

// Where no desktop palette applies: the light one for Fusion, the dark one for every style when
// the system asks for dark.
QPalette lightPalette();
QPalette darkPalette();

// A style's own palette (one that comes in a light and a dark variant, as Adwaita's) with the
// texts that read too faintly in it mended: links moved towards the window's text until they
// stand out by 4.5 : 1 from the window and the base.
QPalette readablePalette(QPalette palette);

// The contrast ratio of two opaque colours (1 to 21), by their relative luminance.
double contrastRatio(const QColor &first, const QColor &second);

// The colour that shows a control's shape and state (a check box's or radio button's edge, a
// field's frame, a group box's frame line) in `group` of `palette`: its Dark role where that
// stands out from the window, the fields' base and the buttons' face by 3.5 : 1 (a margin over the
// 3 : 1 it must meet, for the shades that styles draw near those colours), as in the palettes
// above; for any other palette, Dark moved towards the window's text until it does.
QColor edgeColour(const QPalette &palette, QPalette::ColorGroup group = QPalette::Active);

// The colour of a focused control's edge: the selection's colour where it stands out as above,
// otherwise moved towards the window's text until it does.
QColor focusEdgeColour(const QPalette &palette);
