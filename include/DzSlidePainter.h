#ifndef DOZUVOZE_DZSLIDEPAINTER_H
#define DOZUVOZE_DZSLIDEPAINTER_H

// Extension API: a QPaintDevice that turns what a QPainter draws into a slide,
// so that any Qt program (an SVG through QSvgRenderer, say) can paint slides.
//
// The device is size pixels large; the slide's drawing area is 0 to width - 1 by
// 0 to height - 1 (high X and Y dot), its y axis pointing up, and a device point
// (x, y) lands on the slide point (round(x), height - 1 - round(y)). What is
// painted becomes:
//   - lines, and the outlines of shapes drawn with a pen up to 1.5 device pixels
//     wide, flattened curves included: vectors, connected lines as one vector
//     followed by common-endpoint vectors where a step fits a signed byte;
//   - filled shapes, and wider strokes (their outline, as QPainterPathStroker
//     makes it): fill records, one polygon for a convex shape of up to 10
//     vertices (the most a fill record polygon holds), fans of such polygons for
//     a larger convex one, and bands of four-vertex polygons, by the shape's fill
//     rule, for any other;
//   - colours: the nearest (in RGB) of colours 1 to 255 of the colour index map,
//     colour 7 standing for black as well as white (the foreground, drawn in the
//     contrast of the background); colour 0 is left out, since readers take it
//     for the background. A gradient or pattern brush is taken at its first colour.
// Everything is clipped to the drawing area. Pixmaps and images are not drawn;
// clipping set on the painter is not applied. The slide is little-endian, with
// the level-2 header that slide writers write (aspect ratio: width - 1 over
// height - 1, square pixels). Nothing throws, prints or logs.

#include "DoZuvozeExport.h"

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>

#include <memory>

namespace dz {

class SlidePaintEngine;

class DOZUVOZE_EXPORT SlidePaintDevice : public QPaintDevice
{
public:
    // Largest side: a vector's from-x is at most 32767.
    static constexpr int kMaxSide = 32768;

    // size is clamped to 2 .. kMaxSide on each side.
    explicit SlidePaintDevice(const QSize& size);
    ~SlidePaintDevice() override;
    SlidePaintDevice(const SlidePaintDevice&) = delete;
    SlidePaintDevice& operator=(const SlidePaintDevice&) = delete;

    QPaintEngine* paintEngine() const override;
    QSize size() const { return m_size; }

    // The slide file: its header, the records painted so far and an end record.
    QByteArray slideBytes() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    std::unique_ptr<SlidePaintEngine> m_engine;
};

} // namespace dz

#endif
