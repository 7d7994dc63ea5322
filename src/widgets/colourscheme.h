#pragma once

// Light or dark as the system asks.
//
// followSystemColourScheme() reads the scheme the system asks for and gives the application its
// colours for it, then follows every change while the program runs:
// - on Windows the "apps" choice of the personalisation settings, followed when the system
//   announces a change of it; dark means the Fusion style with the launcher's dark palette and a
//   dark title bar, light the style and colours the program started with;
// - on Linux and other systems the desktop's choice through the XDG desktop portal's settings;
//   no session bus or no portal means no preference. Where the platform's theme already gives
//   the program a palette (the desktop's own colours), that palette stands and nothing changes.
// Dark means the launcher's dark palette (schemepalettes.h); light or no preference the
// launcher's light palette in the Fusion style, a style's own palette in any other. A style that
// comes in a light and a dark variant (Adwaita and Adwaita-Dark, Adwaita-HighContrast and
// Adwaita-HighContrastInverse) takes the variant of the scheme, with its own colours.
// The main program calls it once the application object exists and before it builds a window,
// so that the first frame already has its colours.

enum class ColourScheme { NoPreference, Light, Dark };

void followSystemColourScheme();

// Gives the application the colours of `scheme` now, as when the system asks for it (and until it
// asks for another, where it is followed).
void useColourScheme(ColourScheme scheme);

// The scheme the application's colours follow now (NoPreference before either call).
ColourScheme appliedColourScheme();
