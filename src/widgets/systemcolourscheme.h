#pragma once

#include "colourscheme.h"

#include <functional>

class QObject;
class QWidget;

// The system's side of the colour scheme, one implementation for each kind of system: what it
// asks for now, and a watch that calls `changed` with each new choice (on the thread of the
// application's event loop) for as long as `owner` lives.
ColourScheme readSystemColourScheme();
void watchSystemColourScheme(QObject *owner, std::function<void(ColourScheme)> changed);

// Whether the system side itself switches the style for a scheme (Windows, where only the Fusion
// style has a dark look) rather than leaving the style as it is.
bool darkSchemeNeedsFusion();

// Asks the window manager to draw `window`'s title bar for `scheme`, where it draws one itself
// in its own colours (Windows); nothing elsewhere.
void drawTitleBarFor(QWidget *window, ColourScheme scheme);
