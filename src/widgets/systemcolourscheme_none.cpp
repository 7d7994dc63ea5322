// Systems with no way to ask for the colour scheme (a build without a session bus): no
// preference, and no change.

#include "systemcolourscheme.h"

ColourScheme readSystemColourScheme()
{
    return ColourScheme::NoPreference;
}

void watchSystemColourScheme(QObject *, std::function<void(ColourScheme)>) {}

bool darkSchemeNeedsFusion()
{
    return false;
}

void drawTitleBarFor(QWidget *, ColourScheme) {}
