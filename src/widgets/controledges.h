#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QRect>

#include <functional>

class QPainter;
class QRegion;

// Controls whose edge shows their shape and state (check box and radio button indicators, line
// edit and spin box frames, group box frame lines) drawn as the style draws them, only with that
// edge in a colour that stands out from what lies beside it (schemepalettes.h: edgeColour()).
//
// `draw` paints the control into `rect` as the style would; its outermost line of pixels (and
// the pixel inside where that line is only partly covered, as on a rounded corner) takes
// `colour`, fully opaque where it is at least half as strong as its strongest pixel, so that a
// faint line (a frame drawn from a half-transparent image) shows as firmly as a plain one; fainter
// pixels keep their opacity. Everything inside is left as
// drawn.
//
// `leaveOut`, where given, is asked with the region that the drawing covers (in the painter's
// coordinates) for the part of it to leave out.
//
// `plain`, where given, is a part of `rect` that `draw` paints all in one colour (or not at all),
// as a solid fill does, so that it comes out the same drawn straight onto the painter. All but
// its outermost pixels are drawn so, by a second call of `draw` clipped to them, which costs
// neither the image's drawing nor the search for the edge there (were the edge to reach into
// them, everything goes through the image).
void drawWithEdge(QPainter *painter, const QRect &rect, const QColor &colour,
                  const std::function<void(QPainter *)> &draw,
                  const std::function<QRegion(const QRegion &)> &leaveOut = {},
                  const QRect &plain = {});

// As drawWithEdge(), for a drawing that only stretches with its `rect`, as a frame drawn from an
// image whose edges and corners keep their size: every row between its `fixed` top and bottom
// edges is the same, and every column between its fixed left and right edges (for a `rect` at
// least as large as `smallest`). `draw` is then asked only for the corners and a pixel of the
// middle between them, the edge found in a model made of those alone, and the drawing made
// from the model's pixels, so that neither the drawing nor the search for the edge costs more
// for a larger `rect`. `plain` (which must be given) is drawn straight as drawWithEdge() draws
// it, and reaches into the stretched middle. A `rect` smaller than `smallest` is all
// drawWithEdge().
void drawStretchedWithEdge(QPainter *painter, const QRect &rect, const QMargins &fixed,
                           const QSize &smallest, const QColor &colour,
                           const std::function<void(QPainter *)> &draw,
                           const std::function<QRegion(const QRegion &)> &leaveOut,
                           const QRect &plain);

// What drawWithEdge() draws in `rect`'s place (without `leaveOut` or `plain`): the control drawn
// into an image at `painter`'s device pixel ratio, its render hints and font, with its edge in
// `colour`; drawEdged() draws that image in `rect`, as drawWithEdge() would. So a control drawn
// alike many times is drawn once. `rect` must not be empty.
QImage drawnWithEdge(const QPainter *painter, const QRect &rect, const QColor &colour,
                     const std::function<void(QPainter *)> &draw);
void drawEdged(QPainter *painter, const QRect &rect, const QImage &image);
