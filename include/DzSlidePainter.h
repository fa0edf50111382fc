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
// Pens wider than that are dashed as their pattern says, the dashes laid only
// along the parts of the outline that reach the drawing area; a pattern that
// repeats within less than a slide pixel, or would give more than kMaxDashes
// dashes in one path, is drawn solid. Thinner pens are drawn solid.
// Everything is clipped to the drawing area. Pixmaps and images are not drawn;
// clipping set on the painter is not applied. The slide is little-endian, with
// the level-2 header that slide writers write (aspect ratio: width - 1 over
// height - 1, square pixels). The records stop growing at kMaxRecordBytes, or
// once a time limit set runs out, and refusal() then says why. Nothing throws,
// prints or logs.

#include "DoZuvozeExport.h"

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

namespace dz {

class SlidePaintEngine;

// A QPaintDevice whose painting becomes a slide (slideBytes()).
class DOZUVOZE_EXPORT SlidePaintDevice : public QPaintDevice
{
public:
    // Largest side: a vector's from-x is at most 32767.
    static constexpr int kMaxSide = 32768;
    // The most bytes of records a slide painted here holds.
    static constexpr qint64 kMaxRecordBytes = qint64(64) << 20;
    // The most dashes one dashed path gives; more are drawn as a solid line.
    static constexpr qint64 kMaxDashes = 100000;

    // size is clamped to 2 .. kMaxSide on each side.
    explicit SlidePaintDevice(const QSize& size);
    ~SlidePaintDevice() override;
    // Not copyable: the engine records into this device.
    SlidePaintDevice(const SlidePaintDevice&) = delete;
    SlidePaintDevice& operator=(const SlidePaintDevice&) = delete;

    // The engine that records the painting as slide records.
    QPaintEngine* paintEngine() const override;
    QSize size() const { return m_size; } // the device's size in pixels: the slide's high X and Y dot plus one

    // The slide file: its header, the records painted so far and an end record.
    QByteArray slideBytes() const;

    // Painting stops (nothing more is recorded) once milliseconds have passed
    // from this call: a bound for drawings from files nobody vouches for.
    void setTimeLimit(qint64 milliseconds);
    // Painting stops once the records would pass bytes (0 to kMaxRecordBytes,
    // which is the limit unless this is called).
    void setRecordLimit(qint64 bytes);
    // Why painting stopped before everything painted was recorded (the records
    // or the time ran out); empty while the slide holds all of it.
    QString refusal() const;

protected:
    // The device's metrics: its size, at 96 dots per inch.
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    std::unique_ptr<SlidePaintEngine> m_engine;
};

// What an SVG renderer is given of an SVG drawing to paint onto a slide, so that
// nothing outside the drawing is opened or decoded and painting it stays within
// seconds and a few hundred MB:
//   - left out: <image> elements (inline data too) and the others that name or
//     carry media or scripts (animation, audio, video, foreignObject, script,
//     handler, prefetch, font-face-uri), with all they hold; every href that is
//     not a reference "#id" within the drawing; the document type (its internal
//     entities are expanded, external ones dropped), comments and processing
//     instructions. Elements and attributes are told by their local name,
//     whatever their prefix, as Qt Svg tells them;
//   - refused, with the reason: more than kMaxSvgBytes bytes (before or after
//     the entities are expanded), XML that is not well-formed, elements nested
//     deeper than kMaxSvgDepth, more than kMaxSvgElements elements, each <use>
//     counted as the elements it repeats, and a <use> that repeats itself.
// The renderer then paints onto a SlidePaintDevice given kSvgPaintMilliseconds
// (setTimeLimit), whose refusal() is the drawing's when it is not empty.
constexpr qint64 kMaxSvgBytes = qint64(16) << 20;
constexpr int kMaxSvgDepth = 1000;
constexpr int kMaxSvgElements = 300000;
constexpr qint64 kSvgPaintMilliseconds = 5000;

// An SVG drawing made ready for the renderer, or why it is refused.
struct SvgForSlide
{
    QByteArray drawing; // for the renderer; empty when refused
    QString reason;     // why the drawing is refused; empty when it is not
};

// Checks svg against the limits above and strips what lies outside the drawing.
DOZUVOZE_EXPORT SvgForSlide svgForSlide(const QByteArray& svg);

} // namespace dz

#endif
