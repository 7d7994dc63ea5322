#include "applicationstyle.h"

#include "deferredicon.h"
#include "formstyle.h"
#include "pngicon.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleOptionGroupBox>
#include <QWidget>

namespace {

bool isDeferredIcon(QStyle::StandardPixmap which)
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
    case QStyle::SP_ToolBarHorizontalExtensionButton:
    case QStyle::SP_ToolBarVerticalExtensionButton:
        return true;
    default:
        return false;
    }
}

// The icon that `style` gives, exactly as a widget asking it would get it.
QIcon standardIcon(const QStyle *style, QStyle::StandardPixmap which)
{
    // Where the desktop names an icon theme, its icons are looked up as usual.
    if (QIcon::themeName() != QIcon::fallbackThemeName())
        return style->standardIcon(which);
    // Where it names none, the look-up would only read the fallback theme's whole index (which
    // holds applications' icons, none for these) to end with the toolkit's own images. With no
    // theme folder to search it ends there at once.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths({QStringLiteral(":/no-icon-theme")});
    QIcon icon = style->standardIcon(which);
    QIcon::setThemeSearchPaths(searchPaths);
    return icon;
}

// A group box's title is measured for each rectangle the style gives it: where its title goes
// (asked by the text fitting and again by the paint), where its check box goes. What a rectangle
// depends on is kept beside it, so that the same question is answered once.
struct GroupBoxRect
{
    // Never the answer for a widget that takes the place of one that is gone.
    QPointer<const QWidget> widget;
    QStyle::SubControl subControl;
    QRect rect;
    QString text;
    Qt::Alignment textAlignment;
    QStyleOptionFrame::FrameFeatures features;
    QStyle::SubControls subControls;
    int lineWidth;
    int midLineWidth;
    Qt::LayoutDirection direction;
    QStyle::State state;
    QFont font;
    int dpi;
    QRect answer;

    static GroupBoxRect question(const QStyleOptionGroupBox *option, QStyle::SubControl subControl,
                                 const QWidget *widget)
    {
        return {widget,
                subControl,
                option->rect,
                option->text,
                option->textAlignment,
                option->features,
                option->subControls,
                option->lineWidth,
                option->midLineWidth,
                option->direction,
                option->state,
                widget->font(),
                widget->logicalDpiY(),
                {}};
    }

    bool answers(const GroupBoxRect &asked) const
    {
        return widget && widget == asked.widget && subControl == asked.subControl
               && rect == asked.rect && text == asked.text && textAlignment == asked.textAlignment
               && features == asked.features && subControls == asked.subControls
               && lineWidth == asked.lineWidth && midLineWidth == asked.midLineWidth
               && direction == asked.direction && state == asked.state && dpi == asked.dpi
               && font == asked.font;
    }
};

// The application's style with the forms' mends, the standard icons above deferred (every style
// gives an icon for each of them, so a deferred one counts as an icon before it is asked), and
// each group box's rectangles measured once.
class ApplicationStyle : public FormStyle
{
public:
    using FormStyle::FormStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl subControl, const QWidget *widget) const override
    {
        const auto *groupBox = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        if (control != CC_GroupBox || !groupBox || !widget)
            return FormStyle::subControlRect(control, option, subControl, widget);
        // The styles ask where the check box goes at every paint, and use the answer only where
        // the box has one.
        if (subControl == SC_GroupBoxCheckBox && !(groupBox->subControls & SC_GroupBoxCheckBox))
            return {};
        GroupBoxRect asked = GroupBoxRect::question(groupBox, subControl, widget);
        for (const GroupBoxRect &known : std::as_const(groupBoxRects)) {
            if (known.answers(asked))
                return known.answer;
        }
        asked.answer = FormStyle::subControlRect(control, option, subControl, widget);
        if (groupBoxRects.size() > 64)
            groupBoxRects.clear();
        groupBoxRects.append(asked);
        return asked.answer;
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        if (isDeferredIcon(which)) {
            const QPointer<QStyle> style = baseStyle();
            return deferredIcon([style, which] {
                return ::standardIcon(style ? style.data() : QApplication::style(), which);
            });
        }
        return FormStyle::standardIcon(which, option, widget);
    }

protected:
    // Fusion stretches an image over a group box's frame, and the toolkit shares the drawing of a
    // stretched image that covers more rows than a few dozen among worker threads, which it starts
    // for it. Drawn in bands of fewer rows, each pixel is drawn as it was, and no thread is needed.
    void drawFrameOfGroupBox(const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const override
    {
        // The toolkit shares a fill of more than 96 spans; a row gives one span, or a few where
        // the clip cuts it (the title's gap, a control that meets the line).
        constexpr int bandRows = 24;
        const QStyle *base = baseStyle();
        const QRect frame = option->rect;
        if (!base || qstrcmp(base->metaObject()->className(), "QFusionStyle") != 0
            || frame.height() <= bandRows) {
            FormStyle::drawFrameOfGroupBox(option, painter, widget);
            return;
        }
        for (int top = frame.top(); top <= frame.bottom(); top += bandRows) {
            painter->save();
            painter->setClipRect(QRect(frame.left(), top, frame.width(), bandRows),
                                 Qt::IntersectClip);
            FormStyle::drawFrameOfGroupBox(option, painter, widget);
            painter->restore();
        }
    }

private:
    mutable QList<GroupBoxRect> groupBoxRects;
};

// Puts the image file at `path` where QPixmap(path) looks first: the application's pixmap cache,
// under the key the toolkit gives it (its path, time of change, size and kind of pixmap).
void serveFromCache(const QString &path)
{
    const QFileInfo file(path);
    // Each byte as two hexadecimal digits, the low one first, in the order of memory.
    const auto hex = [](auto value) {
        QString digits;
        const auto *bytes = reinterpret_cast<const unsigned char *>(&value);
        for (size_t i = 0; i < sizeof(value); ++i) {
            digits += QLatin1Char("0123456789abcdef"[bytes[i] & 0xf]);
            digits += QLatin1Char("0123456789abcdef"[bytes[i] >> 4]);
        }
        return digits;
    };
    const QString key = QLatin1String("qt_pixmap") + file.absoluteFilePath()
                        + hex(uint(file.lastModified().toSecsSinceEpoch()))
                        + hex(quint64(file.size())) + hex(uint(0));
    QPixmap cached;
    if (!QPixmapCache::find(key, &cached))
        QPixmapCache::insert(key, pngPixmap(path));
}

} // namespace

void useApplicationStyle()
{
    static QPointer<QStyle> installed;
    QStyle *current = QApplication::style();
    if (current == installed)
        return;
    // The style at work until now becomes the base, so that it stays what it was.
    const bool fusion = current->inherits("QFusionStyle");
    installed = new ApplicationStyle(current);
    QApplication::setStyle(installed);
    // Drawn around every group box, read by file name at each paint.
    if (fusion)
        serveFromCache(
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
}
