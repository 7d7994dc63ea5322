#include "schemepalettes.h"

#include <algorithm>
#include <cmath>

namespace {

// Sets the colour of `role` in every group, and its disabled colour where given.
void set(QPalette &palette, QPalette::ColorRole role, const QColor &colour,
         const QColor &disabled = QColor())
{
    palette.setColor(QPalette::All, role, colour);
    if (disabled.isValid())
        palette.setColor(QPalette::Disabled, role, disabled);
}

struct Colours
{
    QColor window, windowText, base, alternateBase, text, button, buttonText, brightText;
    QColor light, midlight, mid, dark, shadow;
    QColor highlight, highlightedText, link, linkVisited;
    QColor toolTipBase, toolTipText, placeholderText;
    QColor disabledText, disabledBase, disabledHighlight, disabledButton;
};

QPalette paletteOf(const Colours &c)
{
    QPalette palette;
    set(palette, QPalette::Window, c.window);
    set(palette, QPalette::WindowText, c.windowText, c.disabledText);
    set(palette, QPalette::Base, c.base, c.disabledBase);
    set(palette, QPalette::AlternateBase, c.alternateBase);
    set(palette, QPalette::Text, c.text, c.disabledText);
    set(palette, QPalette::Button, c.button, c.disabledButton);
    set(palette, QPalette::ButtonText, c.buttonText, c.disabledText);
    set(palette, QPalette::BrightText, c.brightText);
    set(palette, QPalette::Light, c.light);
    set(palette, QPalette::Midlight, c.midlight);
    set(palette, QPalette::Mid, c.mid);
    set(palette, QPalette::Dark, c.dark);
    set(palette, QPalette::Shadow, c.shadow);
    set(palette, QPalette::Highlight, c.highlight, c.disabledHighlight);
    set(palette, QPalette::HighlightedText, c.highlightedText);
    set(palette, QPalette::Link, c.link);
    set(palette, QPalette::LinkVisited, c.linkVisited);
    set(palette, QPalette::ToolTipBase, c.toolTipBase);
    set(palette, QPalette::ToolTipText, c.toolTipText);
    set(palette, QPalette::PlaceholderText, c.placeholderText);
    return palette;
}

double luminance(const QColor &colour)
{
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF())
           + 0.0722 * channel(rgb.blueF());
}

} // namespace

QPalette lightPalette()
{
    // Fusion's light colours, with the few that read too faintly made darker: the selection
    // (white text on it), the edge colour (Dark) and the placeholder text.
    return paletteOf({
        QColor(0xef, 0xef, 0xef), // window
        QColor(0x00, 0x00, 0x00), // window text
        QColor(0xff, 0xff, 0xff), // base
        QColor(0xf7, 0xf7, 0xf7), // alternate base
        QColor(0x00, 0x00, 0x00), // text
        QColor(0xef, 0xef, 0xef), // button
        QColor(0x00, 0x00, 0x00), // button text
        QColor(0xff, 0xff, 0xff), // bright text
        QColor(0xff, 0xff, 0xff), // light
        QColor(0xca, 0xca, 0xca), // midlight
        QColor(0xb8, 0xb8, 0xb8), // mid
        QColor(0x7a, 0x7a, 0x7a), // dark: the edges, 3.7 : 1 on the window
        QColor(0x5a, 0x5a, 0x5a), // shadow
        QColor(0x1f, 0x6a, 0xa8), // highlight: 5.7 : 1 under white
        QColor(0xff, 0xff, 0xff), // highlighted text
        QColor(0x00, 0x4f, 0xc4), // link: 6.3 : 1 on the window
        QColor(0x6a, 0x2a, 0xa8), // visited link
        QColor(0xff, 0xff, 0xdc), // tool tip base
        QColor(0x00, 0x00, 0x00), // tool tip text
        QColor(0x6e, 0x6e, 0x6e), // placeholder text: 5.1 : 1 on the base
        QColor(0x8c, 0x8c, 0x8c), // disabled text
        QColor(0xef, 0xef, 0xef), // disabled base
        QColor(0x91, 0x91, 0x91), // disabled highlight
        QColor(0xef, 0xef, 0xef), // disabled button
    });
}

QPalette darkPalette()
{
    return paletteOf({
        QColor(0x2d, 0x2d, 0x2d), // window
        QColor(0xee, 0xee, 0xee), // window text: 11.9 : 1
        QColor(0x1e, 0x1e, 0x1e), // base
        QColor(0x26, 0x26, 0x26), // alternate base
        QColor(0xee, 0xee, 0xee), // text
        QColor(0x3a, 0x3a, 0x3a), // button
        QColor(0xee, 0xee, 0xee), // button text
        QColor(0xff, 0xff, 0xff), // bright text
        QColor(0x4e, 0x4e, 0x4e), // light
        QColor(0x44, 0x44, 0x44), // midlight
        QColor(0x33, 0x33, 0x33), // mid
        QColor(0x95, 0x95, 0x95), // dark: the edges, 3.8 : 1 on the buttons
        QColor(0x10, 0x10, 0x10), // shadow
        QColor(0x2a, 0x6f, 0xbb), // highlight: 5.1 : 1 under white
        QColor(0xff, 0xff, 0xff), // highlighted text
        QColor(0x8a, 0xb8, 0xff), // link: 6.8 : 1 on the window
        QColor(0xc5, 0x9c, 0xf5), // visited link
        QColor(0x3a, 0x3a, 0x3a), // tool tip base
        QColor(0xee, 0xee, 0xee), // tool tip text
        QColor(0xa0, 0xa0, 0xa0), // placeholder text: 6.5 : 1 on the base
        QColor(0x80, 0x80, 0x80), // disabled text
        QColor(0x2d, 0x2d, 0x2d), // disabled base
        QColor(0x50, 0x50, 0x50), // disabled highlight
        QColor(0x33, 0x33, 0x33), // disabled button
    });
}

double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

namespace {

// `role`'s colour, moved towards the window's text until it stands out from the window, the base
// and the buttons' face by `ratio`.
QColor standingOut(const QPalette &palette, QPalette::ColorGroup group, QPalette::ColorRole role,
                   double ratio = 3)
{
    const QColor window = palette.color(group, QPalette::Window);
    const QColor base = palette.color(group, QPalette::Base);
    const QColor button = palette.color(group, QPalette::Button);
    const QColor text = palette.color(group, QPalette::WindowText);
    const QColor dark = palette.color(group, role);
    const auto meets = [&](const QColor &edge) {
        return contrastRatio(edge, window) >= ratio && contrastRatio(edge, base) >= ratio
               && contrastRatio(edge, button) >= ratio;
    };
    for (int step = 0; step <= 10; ++step) {
        const double t = step / 10.0;
        const QColor edge =
            QColor::fromRgbF(float(dark.redF() + (text.redF() - dark.redF()) * t),
                             float(dark.greenF() + (text.greenF() - dark.greenF()) * t),
                             float(dark.blueF() + (text.blueF() - dark.blueF()) * t));
        if (meets(edge))
            return edge;
    }
    return text;
}

} // namespace

// Edges are chosen to stand out by a little more than the 3 : 1 they must meet, so that they still
// meet it beside the shades that a style draws near the palette's colours (an indicator's fill a
// little lighter than the buttons' face).
constexpr double edgeRatio = 3.5;

QColor edgeColour(const QPalette &palette, QPalette::ColorGroup group)
{
    return standingOut(palette, group, QPalette::Dark, edgeRatio);
}

QColor focusEdgeColour(const QPalette &palette)
{
    return standingOut(palette, QPalette::Active, QPalette::Highlight, edgeRatio);
}

QPalette readablePalette(QPalette palette)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const QPalette::ColorRole role : {QPalette::Link, QPalette::LinkVisited})
            palette.setColor(group, role, standingOut(palette, group, role, 4.5));
    }
    return palette;
}
