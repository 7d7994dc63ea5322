// The colour scheme on Windows: the personalisation settings' choice for apps, and the change
// that the system announces to every top-level window.

#include "systemcolourscheme.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QWidget>

#include <qt_windows.h>

#include <dwmapi.h>

#include <cwchar>

namespace {

// 0 for dark apps, 1 (or no value) for light ones.
ColourScheme schemeInRegistry()
{
    const QSettings personalize(
        QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    const QVariant light = personalize.value(QStringLiteral("AppsUseLightTheme"));
    if (!light.isValid())
        return ColourScheme::NoPreference;
    return light.toInt() == 0 ? ColourScheme::Dark : ColourScheme::Light;
}

// The system sends WM_SETTINGCHANGE naming "ImmersiveColorSet" to every top-level window when the
// choice changes. The value is read again once the message has been handled.
class SettingChangeFilter : public QObject, public QAbstractNativeEventFilter
{
public:
    SettingChangeFilter(QObject *owner, std::function<void(ColourScheme)> onChange)
        : QObject(owner)
        , changed(std::move(onChange))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~SettingChangeFilter() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_generic_MSG" && eventType != "windows_dispatcher_MSG")
            return false;
        const auto *msg = static_cast<const MSG *>(message);
        if (msg->message != WM_SETTINGCHANGE || msg->lParam == 0
            || std::wcscmp(reinterpret_cast<const wchar_t *>(msg->lParam), L"ImmersiveColorSet")
                   != 0)
            return false;
        // Each window gets the message; one reading after them all is enough.
        if (!pending) {
            pending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    pending = false;
                    changed(schemeInRegistry());
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void(ColourScheme)> changed;
    bool pending = false;
};

} // namespace

ColourScheme readSystemColourScheme()
{
    return schemeInRegistry();
}

void watchSystemColourScheme(QObject *owner, std::function<void(ColourScheme)> changed)
{
    new SettingChangeFilter(owner, std::move(changed));
}

bool darkSchemeNeedsFusion()
{
    return true;
}

void drawTitleBarFor(QWidget *window, ColourScheme scheme)
{
    // Only native windows of the Windows platform have a title bar of the system's.
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return;
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    const BOOL dark = scheme == ColourScheme::Dark ? TRUE : FALSE;
    // DWMWA_USE_IMMERSIVE_DARK_MODE: 20 since Windows 10 20H1, 19 before; older systems refuse
    // both, and keep their title bar.
    if (FAILED(DwmSetWindowAttribute(hwnd, 20, &dark, sizeof(dark))))
        DwmSetWindowAttribute(hwnd, 19, &dark, sizeof(dark));
}
