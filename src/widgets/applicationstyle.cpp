#include "applicationstyle.h"

#include "controledges.h"
#include "deferredicon.h"
#include "formstyle.h"
#include "groupboxframe.h"
#include "pngicon.h"
#include "schemepalettes.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSpinBox>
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

// The edge of what `option` draws: a focused control's shows the focus.
QColor edgeColourFor(const QStyleOption *option)
{
    if (option->state & QStyle::State_HasFocus)
        return focusEdgeColour(option->palette);
    QPalette::ColorGroup group = QPalette::Disabled;
    if (option->state & QStyle::State_Enabled)
        group = (option->state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    return edgeColour(option->palette, group);
}

// A control drawn with its edge, and everything its drawing depends on where the base style draws
// it from its option alone (and the rectangles the application's style gives its parts): the
// same question is answered with the same image.
struct EdgedControl
{
    int element = 0;
    const QStyle *base = nullptr;
    QStyle::State state;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QSize size;
    QPalette palette;
    QRgb edge = 0;
    qreal ratio = 1;
    QPainter::RenderHints hints;
    QFont font;
    int features = 0;
    int lineWidth = 0;
    int midLineWidth = 0;
    int shape = 0;
    QStyle::SubControls subControls;
    QStyle::SubControls activeSubControls;
    int buttonSymbols = 0;
    int stepEnabled = 0;
    bool frame = false;
    QRect parts[3];
    QImage image;

    static EdgedControl question(int element, const QStyle *base, const QStyleOption *option,
                                 const QPainter *painter, const QColor &edge)
    {
        EdgedControl asked;
        asked.element = element;
        asked.base = base;
        asked.state = option->state;
        asked.direction = option->direction;
        asked.size = option->rect.size();
        asked.palette = option->palette;
        asked.edge = edge.rgba();
        asked.ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        asked.hints = painter->renderHints();
        asked.font = painter->font();
        return asked;
    }

    bool answers(const EdgedControl &asked) const
    {
        return element == asked.element && base == asked.base && state == asked.state
               && direction == asked.direction && size == asked.size && edge == asked.edge
               && ratio == asked.ratio && hints == asked.hints && features == asked.features
               && lineWidth == asked.lineWidth && midLineWidth == asked.midLineWidth
               && shape == asked.shape && subControls == asked.subControls
               && activeSubControls == asked.activeSubControls
               && buttonSymbols == asked.buttonSymbols && stepEnabled == asked.stepEnabled
               && frame == asked.frame && parts[0] == asked.parts[0] && parts[1] == asked.parts[1]
               && parts[2] == asked.parts[2] && font == asked.font && palette == asked.palette;
    }
};

// The application's style with the forms' mends, the standard icons above deferred (every style
// gives an icon for each of them, so a deferred one counts as an icon before it is asked), each
// group box's rectangles measured once, and the edges of controls in a colour that stands out
// from their surroundings (controledges.h).
class ApplicationStyle : public FormStyle
{
public:
    using FormStyle::FormStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        switch (element) {
        case PE_IndicatorCheckBox:
        case PE_IndicatorRadioButton:
        case PE_FrameLineEdit: {
            const auto draw = [&](QPainter *into) {
                FormStyle::drawPrimitive(element, option, into, widget);
            };
            if (!drawsFromOptionAlone() || option->rect.isEmpty()) {
                drawWithEdge(painter, option->rect, edgeColourFor(option), draw);
                return;
            }
            EdgedControl asked = EdgedControl::question(element, baseStyle(), option, painter,
                                                        edgeColourFor(option));
            if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option))
                asked.features = int(button->features);
            if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option)) {
                asked.features = int(frame->features);
                asked.lineWidth = frame->lineWidth;
                asked.midLineWidth = frame->midLineWidth;
                asked.shape = int(frame->frameShape);
            }
            drawEdgedControl(painter, option, asked, draw);
            return;
        }
        case PE_FrameGroupBox: {
            groupBoxFrameDrawn = true;
            const auto *groupBox = qobject_cast<const QGroupBox *>(widget);
            const QColor colour = edgeColourFor(option);
            const auto drawFrame = [&](QPainter *into, const QStyleOption *frame) {
                drawFrameOfGroupBox(frame, into, widget);
                // A style without frame lines gets a plain one.
                if (!baseDrawsGroupBoxFrame()) {
                    into->setPen(QPen(colour, 0));
                    into->drawRect(QRectF(frame->rect).adjusted(0.5, 0.5, -0.5, -0.5));
                }
            };
            // The line, as drawn, is left out where the controls inside meet it (formstyle.h).
            const auto cut = [&](const QRegion &line) {
                return groupBox ? frameLineCut(line, groupBox) : QRegion();
            };
            const QRect inside = groupBoxFrameInside(baseStyle(), option, widget);
            const GroupBoxFrameStretch stretch = groupBoxFrameStretch(baseStyle(), option, widget);
            if (stretch.isValid() && inside.isValid()) {
                drawStretchedWithEdge(
                    painter, option->rect, stretch.fixed, stretch.smallest, colour,
                    [&](QPainter *into) { drawFrame(into, option); }, cut, inside);
                return;
            }
            drawWithEdge(
                painter, option->rect, colour, [&](QPainter *into) { drawFrame(into, option); },
                cut, inside);
            return;
        }
        default:
            break;
        }
        FormStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        const auto *spinBox = qstyleoption_cast<const QStyleOptionSpinBox *>(option);
        if (control == CC_SpinBox && spinBox && spinBox->frame) {
            const auto draw = [&](QPainter *into) {
                FormStyle::drawComplexControl(control, option, into, widget);
            };
            if (!drawsFromOptionAlone() || option->rect.isEmpty()) {
                drawWithEdge(painter, option->rect, edgeColourFor(option), draw);
                return;
            }
            EdgedControl asked = EdgedControl::question(PE_CustomBase + int(control), baseStyle(),
                                                        option, painter, edgeColourFor(option));
            asked.subControls = spinBox->subControls;
            asked.activeSubControls = spinBox->activeSubControls;
            asked.buttonSymbols = int(spinBox->buttonSymbols);
            asked.stepEnabled = int(spinBox->stepEnabled);
            asked.frame = spinBox->frame;
            // Where the application's style puts the buttons and the field, which the spin box
            // itself decides (formstyle.h).
            int part = 0;
            for (const SubControl subControl : {SC_SpinBoxUp, SC_SpinBoxDown, SC_SpinBoxEditField})
                asked.parts[part++] = subControlRect(control, option, subControl, widget)
                                          .translated(-option->rect.topLeft());
            drawEdgedControl(painter, option, asked, draw);
            return;
        }
        const auto *groupBox = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        if (control != CC_GroupBox || !groupBox) {
            FormStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        groupBoxFrameDrawn = false;
        FormStyle::drawComplexControl(control, option, painter, widget);
        // A style that draws the box without asking for its frame: the frame goes round the
        // contents, apart from the title and its check box.
        if (groupBoxFrameDrawn || (groupBox->features & QStyleOptionFrame::Flat)
            || !(groupBox->subControls & SC_GroupBoxFrame))
            return;
        QStyleOptionFrame frame;
        frame.QStyleOption::operator=(*groupBox);
        frame.features = groupBox->features;
        frame.lineWidth = groupBox->lineWidth;
        frame.midLineWidth = groupBox->midLineWidth;
        frame.rect = subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget);
        QRegion title = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
        if (groupBox->subControls & SC_GroupBoxCheckBox)
            title += subControlRect(CC_GroupBox, option, SC_GroupBoxCheckBox, widget);
        painter->save();
        painter->setClipRegion(QRegion(frame.rect.adjusted(-1, -1, 1, 1)) - title,
                               Qt::IntersectClip);
        proxy()->drawPrimitive(PE_FrameGroupBox, &frame, painter, widget);
        painter->restore();
    }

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
    void drawFrameOfGroupBox(const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const override
    {
        drawGroupBoxFrameLightly(baseStyle(), option, painter, widget, [&](QPainter *into) {
            FormStyle::drawFrameOfGroupBox(option, into, widget);
        });
    }

private:
    // Whether the base style draws check box and radio button indicators, line edit frames and
    // spin boxes from their options alone: not from the widget (as a style that animates them
    // does), nor from anything but the option's fields and the rectangles of its parts.
    bool drawsFromOptionAlone() const
    {
        const char *name = baseStyle()->metaObject()->className();
        return qstrcmp(name, "QFusionStyle") == 0 || qstrcmp(name, "QWindowsStyle") == 0;
    }

    // Draws the control that `asked` describes with its edge, from the image of one drawn alike
    // before where there is one.
    void drawEdgedControl(QPainter *painter, const QStyleOption *option, EdgedControl &asked,
                          const std::function<void(QPainter *)> &draw) const
    {
        // Drawn by a style made in the place of one that is gone, nothing kept is its own.
        if (edgedFor != baseStyle()) {
            edgedControls.clear();
            edgedFor = baseStyle();
        }
        for (const EdgedControl &known : std::as_const(edgedControls)) {
            if (known.answers(asked)) {
                drawEdged(painter, option->rect, known.image);
                return;
            }
        }
        asked.image = drawnWithEdge(painter, option->rect, edgeColourFor(option), draw);
        drawEdged(painter, option->rect, asked.image);
        if (edgedControls.size() > 64)
            edgedControls.clear();
        edgedControls.append(std::move(asked));
    }

    // Whether the base style draws anything for a group box's frame, asked once.
    bool baseDrawsGroupBoxFrame() const
    {
        if (probedBase != baseStyle()) {
            probedBase = baseStyle();
            QImage probe(40, 40, QImage::Format_ARGB32_Premultiplied);
            probe.fill(Qt::transparent);
            QPainter painter(&probe);
            QStyleOptionFrame frame;
            frame.rect = probe.rect();
            frame.lineWidth = 1;
            frame.state = State_Enabled;
            baseStyle()->drawPrimitive(PE_FrameGroupBox, &frame, &painter, nullptr);
            painter.end();
            baseDrawsFrame = probe != [&] {
                QImage empty(probe.size(), probe.format());
                empty.fill(Qt::transparent);
                return empty;
            }();
        }
        return baseDrawsFrame;
    }

    mutable QList<GroupBoxRect> groupBoxRects;
    mutable QList<EdgedControl> edgedControls;
    mutable QPointer<const QStyle> edgedFor;
    mutable bool groupBoxFrameDrawn = false;
    mutable QPointer<const QStyle> probedBase;
    mutable bool baseDrawsFrame = true;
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

QStyle *makeApplicationStyle(QStyle *base)
{
    return new ApplicationStyle(base);
}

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
