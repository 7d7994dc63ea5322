// The colour scheme through the XDG desktop portal's settings, on the session bus.

#include "systemcolourscheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QVariant>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colourSchemeKey = QStringLiteral("color-scheme");

// How long the start waits for the portal's answer at most: a portal that does not answer in
// that time counts as none.
constexpr int readTimeout = 2000;

// The portal's value: 1 prefers dark, 2 prefers light, anything else no preference. Read() wraps
// the value in a variant of its own, so it may come wrapped twice.
ColourScheme schemeOf(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    bool ok = false;
    const uint number = value.toUInt(&ok);
    if (!ok)
        return ColourScheme::NoPreference;
    switch (number) {
    case 1:
        return ColourScheme::Dark;
    case 2:
        return ColourScheme::Light;
    default:
        return ColourScheme::NoPreference;
    }
}

// Receives the portal's SettingChanged signal. The signal's typed form (two texts and a variant)
// does not connect with the toolkit's 6.4 bus support; the whole message does.
class PortalWatch : public QObject
{
    Q_OBJECT

public:
    PortalWatch(QObject *owner, std::function<void(ColourScheme)> onChange)
        : QObject(owner)
        , changed(std::move(onChange))
    {}

public slots:
    void settingChanged(const QDBusMessage &message)
    {
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() < 3 || arguments.at(0).toString() != appearance
            || arguments.at(1).toString() != colourSchemeKey)
            return;
        changed(schemeOf(arguments.at(2)));
    }

private:
    std::function<void(ColourScheme)> changed;
};

} // namespace

ColourScheme readSystemColourScheme()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return ColourScheme::NoPreference;
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       QStringLiteral("Read"));
    call << appearance << colourSchemeKey;
    const QDBusMessage reply = bus.call(call, QDBus::Block, readTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return ColourScheme::NoPreference;
    return schemeOf(reply.arguments().constFirst());
}

void watchSystemColourScheme(QObject *owner, std::function<void(ColourScheme)> changed)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    auto *watch = new PortalWatch(owner, std::move(changed));
    // From whichever process owns the portal's name, now or later.
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"),
                watch, SLOT(settingChanged(QDBusMessage)));
}

bool darkSchemeNeedsFusion()
{
    return false;
}

void drawTitleBarFor(QWidget *, ColourScheme) {}

#include "systemcolourscheme_portal.moc"
