#include "colourscheme.h"

#include "applicationstyle.h"
#include "schemepalettes.h"
#include "systemcolourscheme.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {

// Applies each scheme the system asks for, and gives each window's title bar its scheme as the
// window is shown.
class SchemeFollower : public QObject
{
public:
    explicit SchemeFollower(QObject *parent)
        : QObject(parent)
        , startStyle(QApplication::style()->name())
        , desktopPalette(!darkSchemeNeedsFusion()
                         && QApplication::palette() != QApplication::style()->standardPalette())
    {
        // Windows only: elsewhere the window manager draws the title bar in its own colours.
        if (darkSchemeNeedsFusion())
            qApp->installEventFilter(this);
    }

    void apply(ColourScheme scheme)
    {
        current = scheme;
        if (desktopPalette)
            return;
        // A style put in place by anyone else (the user's choice at start among them) is the one
        // to come back to.
        if (placedStyle.isEmpty() || !baseStyleIs(placedStyle))
            startStyle = baseStyleName();
        const bool dark = scheme == ColourScheme::Dark;
        QString style;
        if (darkSchemeNeedsFusion())
            style = dark ? QStringLiteral("Fusion") : startStyle;
        else if (scheme != ColourScheme::NoPreference)
            style = variantFor(dark);
        else
            // Without a preference the style chosen by the user stands, a dark variant too.
            style = startStyle;
        if (!style.isEmpty() && !baseStyleIs(style)) {
            if (QStyle *made = QStyleFactory::create(style)) {
                QApplication::setStyle(made);
                useApplicationStyle();
                placedStyle = style;
            }
        }
        if (!variantFor(dark).isEmpty())
            // A style with a dark variant of its own keeps its colours.
            QApplication::setPalette(readablePalette(QApplication::style()->standardPalette()));
        else if (dark)
            QApplication::setPalette(darkPalette());
        else if (baseStyleIs(QStringLiteral("Fusion")) && !darkSchemeNeedsFusion())
            QApplication::setPalette(lightPalette());
        else
            // No colour of its own: the style's or the platform's palette, as at start.
            QApplication::setPalette(QPalette());
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->testAttribute(Qt::WA_WState_Created))
                drawTitleBarFor(window, scheme);
        }
    }

    ColourScheme scheme() const { return current; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Sent once the native window exists and before it is shown.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow())
                drawTitleBarFor(widget, current);
        }
        return false;
    }

private:
    static QString baseStyleName()
    {
        const QStyle *style = QApplication::style();
        if (const auto *proxy = qobject_cast<const QProxyStyle *>(style))
            style = proxy->baseStyle();
        return style->name();
    }

    static bool baseStyleIs(const QString &name)
    {
        return baseStyleName().compare(name, Qt::CaseInsensitive) == 0;
    }

    // The styles that come in a light and a dark variant (GNOME's, for programs of this toolkit):
    // the variant for the scheme, for the style at work now; empty for any other style.
    static QString variantFor(bool dark)
    {
        const QString name = baseStyleName().toLower();
        if (!name.startsWith(QLatin1String("adwaita")))
            return {};
        if (name.startsWith(QLatin1String("adwaita-highcontrast")))
            return dark ? QStringLiteral("Adwaita-HighContrastInverse")
                        : QStringLiteral("Adwaita-HighContrast");
        return dark ? QStringLiteral("Adwaita-Dark") : QStringLiteral("Adwaita");
    }

    QString startStyle;
    const bool desktopPalette;
    ColourScheme current = ColourScheme::NoPreference;
    // The style that a scheme put in place last.
    QString placedStyle;
};

QPointer<SchemeFollower> follower;

SchemeFollower *theFollower()
{
    if (!follower)
        follower = new SchemeFollower(qApp);
    return follower;
}

} // namespace

void followSystemColourScheme()
{
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    // Watched before it is read, so that a change between the two is not lost: it arrives through
    // the event loop, after the first scheme is applied.
    watchSystemColourScheme(theFollower(), [](ColourScheme scheme) { useColourScheme(scheme); });
    useColourScheme(readSystemColourScheme());
}

void useColourScheme(ColourScheme scheme)
{
    theFollower()->apply(scheme);
}

ColourScheme appliedColourScheme()
{
    return follower ? follower->scheme() : ColourScheme::NoPreference;
}
