// The application's style keeps what a group box's rectangles depend on beside each answer: after
// any change to the box it still places and draws the box exactly as a fresh application style made
// on the same style, which has kept no answer (and which draws the frame in a way of its own).

#include "applicationstyle.h"
#include "controledges.h"
#include "groupboxframe.h"
#include "testsupport.h"
#include "textfitting.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QRadioButton>
#include <QRegion>
#include <QSpinBox>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

enum class Change { None, Title, Font, Size, Tall, Alignment, Checkable, Flat, RightToLeft };

void apply(QGroupBox &box, Change change)
{
    switch (change) {
    case Change::None:
        break;
    case Change::Title:
        box.setTitle(QStringLiteral("Réglages de l'éditeur, plus longs"));
        break;
    case Change::Font: {
        QFont font = box.font();
        font.setPointSizeF(font.pointSizeF() * 1.5);
        box.setFont(font);
        break;
    }
    case Change::Size:
        box.resize(box.width() + 37, box.height() + 11);
        break;
    case Change::Tall:
        // Far more rows than the toolkit fills at once: the frame's edges are long.
        box.resize(460, 330);
        break;
    case Change::Alignment:
        box.setAlignment(Qt::AlignHCenter);
        break;
    case Change::Checkable:
        box.setCheckable(true);
        break;
    case Change::Flat:
        box.setFlat(true);
        break;
    case Change::RightToLeft:
        box.setLayoutDirection(Qt::RightToLeft);
        break;
    }
}

// A box as the tests build it, then changed.
void build(QGroupBox &box, Change change)
{
    box.setTitle(QStringLiteral("Editor Settings"));
    box.resize(190, 120);
    apply(box, change);
}

QImage drawing(QGroupBox &box)
{
    return box.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

enum class ControlChange { None, Toggled, Disabled, Palette, Resized, Values, RightToLeft };

// Controls drawn with their edges, two of each kind alike; each in a style of its own where
// `makeStyle` is given.
class Controls : public QWidget
{
public:
    explicit Controls(const std::function<QStyle *()> &makeStyle = {})
    {
        resize(300, 200);
        checked.setChecked(true);
        alsoChecked.setChecked(true);
        lives.setRange(0, 100);
        lives.setValue(3);
        cats.setRange(0, 100);
        cats.setValue(5);
        // Too narrow for its widest value: its buttons give way.
        fps.setRange(0, 99999);
        fps.setValue(60);
        const std::pair<QWidget *, QRect> placed[] = {
            {&checked, QRect(10, 10, 120, 20)},    {&alsoChecked, QRect(10, 35, 120, 20)},
            {&unchecked, QRect(10, 60, 120, 20)},  {&radio, QRect(10, 85, 120, 20)},
            {&alsoRadio, QRect(10, 110, 120, 20)}, {&field, QRect(150, 10, 120, 24)},
            {&alsoField, QRect(150, 40, 120, 24)}, {&lives, QRect(150, 70, 60, 24)},
            {&cats, QRect(150, 100, 60, 24)},      {&fps, QRect(150, 130, 50, 24)},
        };
        for (const auto &[widget, rect] : placed) {
            widget->setParent(this);
            widget->setGeometry(rect);
            if (makeStyle) {
                styles.emplace_back(makeStyle());
                widget->setStyle(styles.back().get());
            }
        }
        if (makeStyle) {
            styles.emplace_back(makeStyle());
            setStyle(styles.back().get());
        }
    }

    void apply(ControlChange change)
    {
        switch (change) {
        case ControlChange::None:
            break;
        case ControlChange::Toggled:
            checked.setChecked(false);
            unchecked.setChecked(true);
            radio.setChecked(true);
            break;
        case ControlChange::Disabled:
            for (QWidget *widget :
                 {static_cast<QWidget *>(&alsoChecked), static_cast<QWidget *>(&alsoRadio),
                  static_cast<QWidget *>(&alsoField), static_cast<QWidget *>(&cats)})
                widget->setEnabled(false);
            break;
        case ControlChange::Palette:
            // Colours that the edge does not take.
            for (QWidget *widget :
                 {static_cast<QWidget *>(&alsoChecked), static_cast<QWidget *>(&alsoRadio),
                  static_cast<QWidget *>(&alsoField), static_cast<QWidget *>(&cats)}) {
                QPalette palette = widget->palette();
                palette.setColor(QPalette::Text, QColor(160, 20, 20));
                palette.setColor(QPalette::Light, QColor(200, 230, 200));
                widget->setPalette(palette);
            }
            break;
        case ControlChange::Resized:
            alsoChecked.resize(130, 26);
            alsoField.resize(100, 30);
            cats.resize(70, 24);
            break;
        case ControlChange::Values:
            lives.setValue(0);
            cats.setValue(100);
            fps.setValue(0);
            break;
        case ControlChange::RightToLeft:
            setLayoutDirection(Qt::RightToLeft);
            break;
        }
    }

    std::vector<std::unique_ptr<QStyle>> styles;
    QCheckBox checked{QStringLiteral("cats")};
    QCheckBox alsoChecked{QStringLiteral("lives")};
    QCheckBox unchecked{QStringLiteral("walls")};
    QRadioButton radio{QStringLiteral("left")};
    QRadioButton alsoRadio{QStringLiteral("right")};
    QLineEdit field{QStringLiteral("data/castle.lvl")};
    QLineEdit alsoField{QStringLiteral("data/les/castle.xml")};
    QSpinBox lives;
    QSpinBox cats;
    QSpinBox fps;
};

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(ControlChange)

class tst_ApplicationStyle : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void initTestCase();
    void cleanup();
    void groupBoxAsTheBaseStyle_data();
    void groupBoxAsTheBaseStyle();
    void fusionFrameDrawnPixelForPixel_data();
    void fusionFrameDrawnPixelForPixel();
    void edgeWithAPlainInside_data();
    void edgeWithAPlainInside();
    void stretchedEdgeAsDrawnWhole_data();
    void stretchedEdgeAsDrawnWhole();
    void controlsAsDrawnFresh_data();
    void controlsAsDrawnFresh();

private:
    QString startStyle;
};

void tst_ApplicationStyle::initTestCase()
{
    startStyle = QApplication::style()->name();
}

void tst_ApplicationStyle::cleanup()
{
    QApplication::setStyle(startStyle);
}

void tst_ApplicationStyle::groupBoxAsTheBaseStyle_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<Change>("change");
    const std::pair<const char *, Change> changes[] = {
        {"as built", Change::None},
        {"another title", Change::Title},
        {"a larger font", Change::Font},
        {"resized", Change::Size},
        {"made tall and wide", Change::Tall},
        {"title centred", Change::Alignment},
        {"made checkable", Change::Checkable},
        {"made flat", Change::Flat},
        {"right to left", Change::RightToLeft},
    };
    for (const QString &style : TestSupport::testedStyles()) {
        for (const auto &[name, change] : changes)
            QTest::addRow("%s style, %s", qPrintable(style), name) << style << change;
    }
}

// The box is measured and drawn once as built, so that the style holds its answers, then changed
// and compared with a twin built with the change from the start, under a fresh application style
// made on the same style.
void tst_ApplicationStyle::groupBoxAsTheBaseStyle()
{
    QFETCH(QString, style);
    QFETCH(Change, change);

    QApplication::setStyle(QStyleFactory::create(style));
    useApplicationStyle();
    QVERIFY(qobject_cast<QProxyStyle *>(QApplication::style()));
    const std::unique_ptr<QStyle> fresh(makeApplicationStyle(QStyleFactory::create(style)));
    QVERIFY(fresh);

    QGroupBox box;
    build(box, Change::None);
    const QImage asBuilt = drawing(box);
    QVERIFY(!asBuilt.isNull());
    for (const QStyle::SubControl part :
         {QStyle::SC_GroupBoxLabel, QStyle::SC_GroupBoxFrame, QStyle::SC_GroupBoxContents})
        QVERIFY(groupBoxRect(&box, part).isValid());
    apply(box, change);

    QGroupBox twin;
    twin.setStyle(fresh.get());
    build(twin, change);
    for (const QStyle::SubControl part :
         {QStyle::SC_GroupBoxLabel, QStyle::SC_GroupBoxFrame, QStyle::SC_GroupBoxContents}) {
        QCOMPARE(groupBoxRect(&box, part), groupBoxRect(&twin, part));
    }
    if (box.isCheckable())
        QCOMPARE(groupBoxRect(&box, QStyle::SC_GroupBoxCheckBox),
                 groupBoxRect(&twin, QStyle::SC_GroupBoxCheckBox));
    QCOMPARE(box.contentsRect(), twin.contentsRect());
    QCOMPARE(box.minimumSizeHint(), twin.minimumSizeHint());
    QCOMPARE(drawing(box), drawing(twin));
}

void tst_ApplicationStyle::fusionFrameDrawnPixelForPixel_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("opaque");
    const std::pair<const char *, QSize> sizes[] = {{"short", QSize(150, 60)},
                                                    {"as in the forms", QSize(230, 150)},
                                                    {"tall", QSize(460, 330)},
                                                    {"narrow and taller", QSize(90, 420)}};
    for (const auto &[name, size] : sizes) {
        for (const bool opaque : {true, false}) {
            QTest::addRow("%s, with a title, %s", name, opaque ? "on a window" : "on nothing")
                << size << "Editor Settings" << opaque;
        }
        QTest::addRow("%s, without a title", name) << size << QString() << true;
    }
}

// Fusion stretches its frame image with smooth sampling, over a window's pixels at an offset;
// drawn in bands with the inside filled, every pixel comes out the same.
void tst_ApplicationStyle::fusionFrameDrawnPixelForPixel()
{
    QFETCH(QSize, size);
    QFETCH(QString, title);
    QFETCH(bool, opaque);

    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(fusion);
    QGroupBox box(title);
    box.resize(size);
    QStyleOptionFrame frame;
    frame.initFrom(&box);
    frame.rect = QRect(QPoint(), size);
    frame.lineWidth = 1;
    const auto draw = [&](bool lightly) {
        QImage image(size + QSize(13, 17),
                     opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        image.fill(opaque ? QColor(239, 239, 239) : QColor(Qt::transparent));
        QPainter painter(&image);
        painter.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.translate(7, 11);
        const auto base = [&](QPainter *into) {
            fusion->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, into, &box);
        };
        if (lightly)
            drawGroupBoxFrameLightly(fusion.get(), &frame, &painter, &box, base);
        else
            base(&painter);
        painter.end();
        return image;
    };
    QCOMPARE(draw(true), draw(false));
}

void tst_ApplicationStyle::edgeWithAPlainInside_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("opaque");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("reachesEdge");
    for (const qreal ratio : {1.0, 2.0}) {
        for (const bool opaque : {true, false}) {
            QTest::addRow("ratio %g, %s", ratio, opaque ? "on a window" : "on nothing")
                << ratio << opaque << false << false;
        }
        QTest::addRow("ratio %g, cut by a control", ratio) << ratio << true << true << false;
        QTest::addRow("ratio %g, plain up to its edge", ratio) << ratio << true << true << true;
    }
}

// A group box's frame drawn with its plain inside straight onto the painter comes out pixel for
// pixel as drawn all through the image: the edge, the inside, where a control cuts the line and
// the inside, and a plain fill whose edge is its own.
void tst_ApplicationStyle::edgeWithAPlainInside()
{
    QFETCH(qreal, ratio);
    QFETCH(bool, opaque);
    QFETCH(bool, cut);
    QFETCH(bool, reachesEdge);

    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(fusion);
    const QSize size(230, 150);
    QGroupBox box(QStringLiteral("Editor Settings"));
    box.resize(size);
    QStyleOptionFrame frame;
    frame.initFrom(&box);
    frame.rect = QRect(QPoint(), size);
    frame.lineWidth = 1;
    const QRect inside = groupBoxFrameInside(fusion.get(), &frame, &box);
    QVERIFY(inside.isValid());
    // A control across the left side of the frame, into its inside.
    const QRect control(-4, 60, 40, 20);
    // A translucent fill, all plain, whose edge is its own outermost pixels.
    const QRect fill = frame.rect.adjusted(20, 30, -20, -10);
    const auto draw = [&](const QRect &plain) {
        QImage image((QSizeF(size + QSize(13, 17)) * ratio).toSize(),
                     opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(opaque ? QColor(239, 239, 239) : QColor(Qt::transparent));
        QPainter painter(&image);
        painter.translate(7, 11);
        drawWithEdge(
            &painter, frame.rect, QColor(90, 30, 160),
            [&](QPainter *into) {
                if (reachesEdge) {
                    into->fillRect(fill, QColor(40, 80, 120, 150));
                    return;
                }
                drawGroupBoxFrameLightly(fusion.get(), &frame, into, &box, [&](QPainter *base) {
                    fusion->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, base, &box);
                });
            },
            [&](const QRegion &covered) { return cut ? covered & control : QRegion(); }, plain);
        painter.end();
        return image;
    };
    QCOMPARE(draw(reachesEdge ? fill : inside), draw(QRect()));
}

void tst_ApplicationStyle::stretchedEdgeAsDrawnWhole_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("title");
    QTest::addColumn<qreal>("pointSize");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("smooth");
    QTest::addColumn<bool>("opaque");
    QTest::addColumn<bool>("cut");
    const QString title = QStringLiteral("Editor Settings");
    const std::tuple<const char *, QSize, QString, qreal> boxes[] = {
        {"as in the forms", QSize(230, 150), title, 9},
        {"short", QSize(150, 60), title, 9},
        {"tall", QSize(460, 330), title, 9},
        {"narrow and taller", QSize(100, 420), title, 9},
        {"narrower than the image", QSize(60, 200), title, 9},
        {"without a title", QSize(230, 150), QString(), 9},
        {"larger font", QSize(300, 200), title, 14},
    };
    for (const auto &[name, size, boxTitle, pointSize] : boxes) {
        for (const qreal ratio : {1.0, 2.0}) {
            for (const bool smooth : {false, true}) {
                QTest::addRow("%s, ratio %g, %s", name, ratio, smooth ? "smooth" : "not smooth")
                    << size << boxTitle << pointSize << ratio << smooth << true << false;
            }
        }
        QTest::addRow("%s, on nothing", name)
            << size << boxTitle << pointSize << 1.0 << true << false << false;
        for (const qreal ratio : {1.0, 2.0}) {
            QTest::addRow("%s, ratio %g, cut by a control", name, ratio)
                << size << boxTitle << pointSize << ratio << false << true << true;
        }
    }
}

// Fusion's frame made from the edge of a small model of it comes out pixel for pixel as the
// frame drawn whole and its edge found all through its image: at either ratio, sampled smoothly
// or not, over a window or over nothing, and where a control cuts the line.
void tst_ApplicationStyle::stretchedEdgeAsDrawnWhole()
{
    QFETCH(QSize, size);
    QFETCH(QString, title);
    QFETCH(qreal, pointSize);
    QFETCH(qreal, ratio);
    QFETCH(bool, smooth);
    QFETCH(bool, opaque);
    QFETCH(bool, cut);

    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(fusion);
    QGroupBox box(title);
    QFont font = box.font();
    font.setPointSizeF(pointSize);
    box.setFont(font);
    box.resize(size);
    QStyleOptionFrame frame;
    frame.initFrom(&box);
    frame.rect = QRect(QPoint(), size);
    frame.lineWidth = 1;
    const GroupBoxFrameStretch stretch = groupBoxFrameStretch(fusion.get(), &frame, &box);
    QVERIFY(stretch.isValid());
    const QRect inside = groupBoxFrameInside(fusion.get(), &frame, &box);
    QVERIFY(inside.isValid());
    // A control across the left side of the frame and one across its top, into its inside.
    const QRegion control = QRegion(-4, 60, 40, 20) + QRegion(30, 10, 20, 30);
    // Whether the frame was drawn only in part: neither the middle of its left side nor its inside.
    bool inPart = false;
    const auto drawFrame = [&](QPainter *into) {
        inPart = inPart
                 || (into->hasClipping()
                     && !into->clipRegion().intersects(QRect(1, inside.center().y(), 1, 1))
                     && !into->clipRegion().intersects(QRect(inside.center(), QSize(1, 1))));
        drawGroupBoxFrameLightly(fusion.get(), &frame, into, &box, [&](QPainter *base) {
            fusion->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, base, &box);
        });
    };
    const auto leaveOut = [&](const QRegion &covered) {
        return cut ? covered & control : QRegion();
    };
    const auto draw = [&](bool stretched) {
        QImage image((QSizeF(size + QSize(13, 17)) * ratio).toSize(),
                     opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(opaque ? QColor(239, 239, 239) : QColor(Qt::transparent));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter.translate(7, 11);
        const QColor colour(90, 30, 160);
        if (stretched)
            drawStretchedWithEdge(&painter, frame.rect, stretch.fixed, stretch.smallest, colour,
                                  drawFrame, leaveOut, inside);
        else
            drawWithEdge(&painter, frame.rect, colour, drawFrame, leaveOut);
        painter.end();
        return image;
    };
    const QImage whole = draw(false);
    QVERIFY(!inPart);
    QCOMPARE(draw(true), whole);
    // A frame as large as the image or larger is made from a model, not drawn whole.
    QCOMPARE(inPart, size.expandedTo(stretch.smallest) == size);
}

void tst_ApplicationStyle::controlsAsDrawnFresh_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<ControlChange>("change");
    const std::pair<const char *, ControlChange> changes[] = {
        {"as built", ControlChange::None},
        {"toggled", ControlChange::Toggled},
        {"some disabled", ControlChange::Disabled},
        {"some in another palette", ControlChange::Palette},
        {"some resized", ControlChange::Resized},
        {"other values", ControlChange::Values},
        {"right to left", ControlChange::RightToLeft},
    };
    // The styles that draw these controls from their options alone, whose drawings are kept.
    for (const QString &style : {QStringLiteral("Fusion"), QStringLiteral("Windows")}) {
        for (const auto &[name, change] : changes)
            QTest::addRow("%s style, %s", qPrintable(style), name) << style << change;
    }
}

// Check boxes, radio buttons, fields and spin boxes alike are drawn with their edges once and
// their image used again: drawn once as built, then changed, they come out as twins built with
// the change from the start, each under a fresh application style of its own made on the same
// style, which has drawn nothing before.
void tst_ApplicationStyle::controlsAsDrawnFresh()
{
    QFETCH(QString, style);
    QFETCH(ControlChange, change);

    QApplication::setStyle(QStyleFactory::create(style));
    useApplicationStyle();
    const auto fresh = [&] { return makeApplicationStyle(QStyleFactory::create(style)); };
    Controls controls;
    const auto drawing = [](QWidget &widget) {
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        widget.render(&image);
        return image;
    };
    QVERIFY(!drawing(controls).isNull());
    controls.apply(change);
    Controls twin(fresh);
    twin.apply(change);
    QCOMPARE(drawing(controls), drawing(twin));

    // Drawn alike at another device pixel ratio, an indicator is drawn again.
    for (const qreal ratio : {1.0, 2.0}) {
        const auto indicator = [&](const QStyle *drawer) {
            QStyleOptionButton option;
            option.initFrom(&controls.checked);
            option.rect = QRect(0, 0, 13, 13);
            option.state |= QStyle::State_On;
            QImage image(QSize(13, 13) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            QPainter painter(&image);
            drawer->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter,
                                  &controls.checked);
            painter.end();
            return image;
        };
        const std::unique_ptr<QStyle> own(fresh());
        QCOMPARE(indicator(QApplication::style()), indicator(own.get()));
    }
}

QTEST_MAIN(tst_ApplicationStyle)
#include "tst_applicationstyle.moc"
