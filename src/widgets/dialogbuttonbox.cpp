#include "dialogbuttonbox.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

bool isDialogButtonIcon(QStyle::StandardPixmap which)
{
    switch (which) {
    case QStyle::SP_DialogOkButton:
    case QStyle::SP_DialogCancelButton:
    case QStyle::SP_DialogHelpButton:
    case QStyle::SP_DialogOpenButton:
    case QStyle::SP_DialogSaveButton:
    case QStyle::SP_DialogCloseButton:
    case QStyle::SP_DialogApplyButton:
    case QStyle::SP_DialogResetButton:
    case QStyle::SP_DialogDiscardButton:
    case QStyle::SP_DialogYesButton:
    case QStyle::SP_DialogNoButton:
        return true;
    default:
        return false;
    }
}

// The icon that `style` gives for a dialog button, exactly as the toolkit's box would get it.
QIcon standardButtonIcon(const QStyle *style, QStyle::StandardPixmap which)
{
    // Where the desktop names an icon theme, its icons are looked up as usual.
    if (QIcon::themeName() != QIcon::fallbackThemeName())
        return style->standardIcon(which);
    // Where it names none, the look-up would only read the fallback theme's whole index (which
    // holds applications' icons, none for dialog buttons) to end with the toolkit's own images.
    // With no theme folder to search it ends there at once.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths({QStringLiteral(":/no-icon-theme")});
    QIcon icon = style->standardIcon(which);
    QIcon::setThemeSearchPaths(searchPaths);
    return icon;
}

// Stands for a standard icon until it is first drawn or measured, then asks the style for it.
// Its size hint does not depend on it: a button counts only its icon size and whether it has one.
class DeferredStandardIcon : public QIconEngine
{
public:
    DeferredStandardIcon(QStyle::StandardPixmap standardPixmap, QStyle *baseStyle)
        : which(standardPixmap)
        , style(baseStyle)
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    // Sizes here are in device pixels already: the icon that holds this engine did the scaling.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }

    QString iconName() override { return icon().name(); }

    // Every style gives an icon for the dialog buttons; until it is asked, this one stands for it.
    bool isNull() override { return resolved && real.isNull(); }

    QIconEngine *clone() const override { return new DeferredStandardIcon(*this); }

private:
    DeferredStandardIcon(const DeferredStandardIcon &other) = default;

    const QIcon &icon()
    {
        if (!resolved) {
            real = standardButtonIcon(style ? style.data() : QApplication::style(), which);
            resolved = true;
        }
        return real;
    }

    QStyle::StandardPixmap which;
    QPointer<QStyle> style;
    QIcon real;
    bool resolved = false;
};

// The application's style in all but the dialog buttons' icons, which it defers.
class DeferredIconStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        if (isDialogButtonIcon(which))
            return QIcon(new DeferredStandardIcon(which, baseStyle()));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

QStyle *deferredIconStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        // A style of the application's kind: a proxy takes ownership of its base.
        style = new DeferredIconStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

} // namespace

DialogButtonBox::DialogButtonBox(QWidget *parent)
    : QDialogButtonBox(parent)
{
    // The box hands its style on to the buttons it creates.
    setStyle(deferredIconStyle());
}
