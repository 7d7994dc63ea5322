#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>

class QPainter;
class QStyle;
class QStyleOption;
class QWidget;

// Draws a group box's frame as `drawFrame` draws it for the style `base`, pixel for pixel, at
// less cost where `base` is Fusion. Fusion stretches an image over the frame, and the toolkit
// shares the drawing of a stretched image over more than a few dozen rows among worker threads,
// which it starts for it. The image's inside is one translucent colour, which fills draw as the
// stretched image does; the edges are drawn from the image, and the inside filled, in bands of
// fewer rows, so that no thread is needed. For any other style, `drawFrame` draws it as it is.
void drawGroupBoxFrameLightly(const QStyle *base, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget,
                              const std::function<void(QPainter *)> &drawFrame);

// The part of the frame that drawGroupBoxFrameLightly() fills with one colour (none where it
// fills nothing): it lies a few pixels inside the frame's line.
QRect groupBoxFrameInside(const QStyle *base, const QStyleOption *option, const QWidget *widget);

// How the frame that drawGroupBoxFrameLightly() draws grows with its box: it keeps its size
// `fixed` from each side of the box, and between those edges it only stretches (every row alike,
// every column alike) for any box at least as large as `smallest`. Invalid where that is not known
// of the style.
struct GroupBoxFrameStretch
{
    QMargins fixed;
    QSize smallest;

    bool isValid() const { return smallest.isValid(); }
};
GroupBoxFrameStretch groupBoxFrameStretch(const QStyle *base, const QStyleOption *option,
                                          const QWidget *widget);
