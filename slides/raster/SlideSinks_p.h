#ifndef DOZUVOZE_SLIDESINKS_P_H
#define DOZUVOZE_SLIDESINKS_P_H

// The sinks of the drawing pipeline: the handler that fits the walk's records
// (SlideFit_p.h) and resolves their colours (SlideColours_p.h), and the sinks that
// draw them with a QPainter, with the own rasterizer (LineRaster_p.h), or hand them
// to a public visitor. Everything here is inlined into the walk.

#include "DzDrawing.h"
#include "slides/rules/SlideFit_p.h"
#include "slides/format/SlideFormat_p.h"
#include "slides/raster/SlideRenderer_p.h"
#include "slides/raster/LineRaster_p.h"
#include "slides/raster/PolygonRaster_p.h"
#include "slides/rules/SlideColours_p.h"
#include "slides/format/SlideWalk_p.h"

#include <QBrush>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace dz {
namespace slides {

// Turns the walk's slide-coordinate records into device-coordinate primitives
// with resolved colours for a sink, which provides
//   int32_t stopOffset() const;
//   void colour(const ResolvedColour&);
//   void line(int32_t offset, int x1, int y1, int x2, int y2);
//   void polygon(int32_t offset, const QPoint* points, int count);
template <class Mapping, class Sink>
struct FittedHandler
{
    Mapping mapX;
    Mapping mapY;
    int ox;
    int baseRow;
    const ColourRules& rules;
    Sink& sink;
    int32_t firstOffset;

    int32_t stopOffset() const { return sink.stopOffset(); }
    // Inlined into the walk, as the record loop's own drawing was.
    Q_ALWAYS_INLINE void line(SlideLineKind, int32_t offset, SlidePoint from, SlidePoint to)
    {
        if (offset < firstOffset)
            return;
        sink.line(offset, ox + mapX(from.x), baseRow - mapY(from.y), ox + mapX(to.x), baseRow - mapY(to.y));
    }
    void polygon(int32_t offset, const SlidePoint* vertices, int count)
    {
        if (offset < firstOffset)
            return;
        QPoint points[kMaxFillVertices];
        for (int i = 0; i < count; ++i)
            points[i] = QPoint(ox + mapX(vertices[i].x), baseRow - mapY(vertices[i].y));
        sink.polygon(offset, points, count);
    }
    void colour(int32_t, unsigned number) { sink.colour(rules[number]); }
    void skipped(int32_t, uint16_t) {}
};

struct DrawJob
{
    const SlideStruct* slide;
    bool swap;
    Fit fit;
    const ColourRules* rules;
};

// Hands walk the fitted handler of the job's mapping for sink.
template <class Sink, class Walk>
WalkResult withFittedHandler(const DrawJob& job, Sink& sink, int32_t firstOffset, const Walk& walk)
{
    const Fit& fit = job.fit;
    if (fit.exact) {
        FittedHandler<ExactMapping, Sink> handler{{fit.xNumerator, fit.xDenominator},
                                                  {fit.yNumerator, fit.yDenominator},
                                                  fit.ox,
                                                  fit.baseRow(),
                                                  *job.rules,
                                                  sink,
                                                  firstOffset};
        return walk(handler);
    }
    FittedHandler<HostMapping, Sink> handler{{fit.scale}, {fit.scale}, fit.ox, fit.baseRow(), *job.rules, sink,
                                             firstOffset};
    return walk(handler);
}

// Walks the records into sink; primitives of records before firstOffset are left
// out unmapped (their colours still count). The result tells whether the data
// were walked to their end (or to an end record) or cut short.
template <class Sink>
WalkResult walkFitted(const DrawJob& job, Sink& sink, int32_t firstOffset = 0)
{
    return withFittedHandler(job, sink, firstOffset, [&](auto& handler) {
        return walkRecords(job.slide->data, job.slide->dataSize, job.swap, handler);
    });
}

// Forwards a replay's records to a fitted handler.
template <class Handler>
class ReplayVisitor : public SlideRecordVisitor
{
public:
    explicit ReplayVisitor(Handler& handler) : m_handler(handler) {}
    void line(SlideLineKind kind, int32_t offset, SlidePoint from, SlidePoint to) override
    {
        m_handler.line(kind, offset, from, to);
    }
    void fillPolygon(int32_t offset, const SlidePoint* vertices, int count) override
    {
        m_handler.polygon(offset, vertices, count);
    }
    void colour(int32_t offset, int number) override { m_handler.colour(offset, unsigned(number) & 0xFF); }

private:
    Handler& m_handler;
};

// Replays the selected primitives first to end - 1 into sink, as the walk would hand them.
template <class Sink>
WalkResult replayFitted(const DrawJob& job, Sink& sink, const RecordReplay& replay, int first, int end)
{
    return withFittedHandler(job, sink, 0, [&](auto& handler) {
        ReplayVisitor<std::remove_reference_t<decltype(handler)>> visitor(handler);
        replay.replay(first, end, visitor);
        WalkResult result;
        result.end.how = SlideDataEnd::How::EndOfData;
        return result;
    });
}

inline int resultOf(const WalkResult& walk)
{
    return walk.end.how == SlideDataEnd::How::CutShort ? 0 : 1;
}

// Walks the records for their result only (nothing to draw into).
struct ResultOnlyHandler
{
    int32_t stopOffset() const { return INT32_MAX; }
    void line(SlideLineKind, int32_t, SlidePoint, SlidePoint) {}
    void polygon(int32_t, const SlidePoint*, int) {}
    void colour(int32_t, unsigned) {}
    void skipped(int32_t, uint16_t) {}
};

inline int resultOnly(const SlideStruct& slide, bool swap)
{
    ResultOnlyHandler handler;
    return resultOf(walkRecords(slide.data, slide.dataSize, swap, handler));
}

// Draws on a painter what DrawVec and PolygonRaster would draw, in device
// coordinates, setting a pen or a brush only when the painter does not hold an
// equal one already. The walk stops at stopOffset. Notes the lowest and highest
// row of what it drew.
class PainterSink
{
public:
    PainterSink(QPainter* painter, QRgb startPaint, int32_t stopOffset = INT32_MAX)
        : m_painter(painter), m_stopOffset(stopOffset), m_paint(startPaint)
    {
    }

    int32_t stopOffset() const { return m_stopOffset; }
    bool drewAnything() const { return m_lowestRow <= m_highestRow; }
    int lowestRow() const { return m_lowestRow; }
    int highestRow() const { return m_highestRow; }

    void colour(const ResolvedColour& colour)
    {
        if (colour.paint == m_paint)
            return;
        m_paint = colour.paint;
        m_linePenReady = false;
        m_fillReady = false;
        m_painterHolds = Holds::Nothing;
    }

    void line(int32_t, int x1, int y1, int x2, int y2)
    {
        if (m_painterHolds != Holds::LinePen) {
            if (!m_linePenReady) {
                m_linePen = QPen(QColor::fromRgba(m_paint), 1, Qt::SolidLine);
                m_linePenReady = true;
            }
            m_painter->setPen(m_linePen);
            m_painterHolds = Holds::LinePen;
        }
        const QLine segment(x1, y1, x2, y2);
        m_painter->drawLines(&segment, 1);
        noteRow(y1);
        noteRow(y2);
    }

    void polygon(int32_t, const QPoint* points, int count)
    {
        if (m_painterHolds != Holds::FillPenAndBrush) {
            if (!m_fillReady) {
                m_fillPen = QPen(QColor::fromRgba(m_paint), 0, Qt::SolidLine);
                m_fillBrush = QBrush(QColor::fromRgba(m_paint), Qt::SolidPattern);
                m_fillReady = true;
            }
            m_painter->setPen(m_fillPen);
            m_painter->setBrush(m_fillBrush);
            m_painterHolds = Holds::FillPenAndBrush;
        }
        m_painter->drawPolygon(points, count, Qt::OddEvenFill);
        for (int i = 0; i < count; ++i)
            noteRow(points[i].y());
    }

private:
    enum class Holds { Nothing, LinePen, FillPenAndBrush };

    void noteRow(int y)
    {
        m_lowestRow = std::min(m_lowestRow, y);
        m_highestRow = std::max(m_highestRow, y);
    }

    QPainter* m_painter;
    int32_t m_stopOffset;
    QRgb m_paint;
    QPen m_linePen;
    QPen m_fillPen;
    QBrush m_fillBrush;
    bool m_linePenReady = false;
    bool m_fillReady = false;
    Holds m_painterHolds = Holds::Nothing;
    int m_lowestRow = INT_MAX;
    int m_highestRow = INT_MIN;
};

// Hands the primitives to a public visitor.
class VisitorSink
{
public:
    VisitorSink(SlideDrawingVisitor& visitor, const ResolvedColour& start) : m_visitor(visitor), m_colour(start) {}

    int32_t stopOffset() const { return INT32_MAX; }
    void colour(const ResolvedColour& colour) { m_colour = colour; }
    void line(int32_t offset, int x1, int y1, int x2, int y2)
    {
        m_visitor.line(offset, QLine(x1, y1, x2, y2), m_colour.rgb, m_colour.erases);
    }
    void polygon(int32_t offset, const QPoint* points, int count)
    {
        m_visitor.polygon(offset, points, count, m_colour.rgb, m_colour.erases);
    }

private:
    SlideDrawingVisitor& m_visitor;
    ResolvedColour m_colour;
};

// Qt draws 1-px lines straight into the pixels, and fills faster, only when the
// painter has an explicit clip; clipped to the whole device, the pixels are the same.
inline void clipToDevice(QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    painter.setClipRect(QRect(0, 0, device->width(), device->height()));
}

// Whether lines drawn into this image can go to the own rasterizer.
inline bool ownLinesApply(const QImage& image)
{
    return LineRaster::supports(image) && lineRuleVerified();
}

// What a painter stores in a 32-bit image for a paint: an opaque colour with alpha
// 255; transparency, painted in Source composition mode, as 0.
inline uint32_t storedPixel(QRgb paint)
{
    return qAlpha(paint) == 0 ? 0u : 0xFF000000u | paint;
}

// Draws into a 32-bit image that the own rasterizer takes: lines straight into the
// pixels (LineRaster_p.h), polygons too, inside and outline (PolygonRaster_p.h),
// where their rule holds; the polygons it does not take with a QPainter clipped
// to the device, opened at the first of them. QPainter's raster engine has
// written a polygon's pixels when drawPolygon returns (it defers only pen and
// brush changes, which set no pixel), and the own stores come between those
// calls: every pixel is set in record order. Notes the lowest and highest row of what it drew, as
// PainterSink does.
class RasterSink
{
public:
    // image must stay alive and unshared while the sink draws; its pixels are
    // detached here.
    RasterSink(QImage& image, QRgb startPaint, bool transparent, int32_t stopOffset = INT32_MAX)
        : m_image(image), m_raster(image, LineRaster::Mapping{}), m_polygons(image), m_stopOffset(stopOffset),
          m_paint(startPaint), m_transparent(transparent), m_ownFills(fillRuleVerified())
    {
        m_raster.setPixelValue(storedPixel(startPaint));
        m_polygons.setPixelValue(storedPixel(startPaint));
    }

    int32_t stopOffset() const { return m_stopOffset; }
    // A painter for the polygons could not be opened.
    bool failed() const { return m_failed; }
    bool drewAnything() const { return m_lowestRow <= m_highestRow; }
    int lowestRow() const { return m_lowestRow; }
    int highestRow() const { return m_highestRow; }

    void colour(const ResolvedColour& colour)
    {
        m_paint = colour.paint;
        m_raster.setPixelValue(storedPixel(colour.paint));
        m_polygons.setPixelValue(storedPixel(colour.paint));
        if (m_fills)
            m_fills->colour(colour);
    }

    Q_ALWAYS_INLINE void line(int32_t, int x1, int y1, int x2, int y2)
    {
        m_raster.drawLine(x1, y1, x2, y2);
        m_lowestRow = std::min({m_lowestRow, y1, y2});
        m_highestRow = std::max({m_highestRow, y1, y2});
    }

    void polygon(int32_t offset, const QPoint* points, int count)
    {
        if (m_ownFills && ownFillPaints() && m_polygons.fill(points, count)) {
            m_polygons.outline(points, count);
        } else {
            if (!m_fills && !openPainter())
                return;
            m_fills->polygon(offset, points, count);
        }
        for (int i = 0; i < count; ++i) {
            m_lowestRow = std::min(m_lowestRow, points[i].y());
            m_highestRow = std::max(m_highestRow, points[i].y());
        }
    }

private:
    // An opaque paint, or transparency written in Source composition mode: what
    // the painter stores is storedPixel's value. A painter blending over the
    // pixels (a transparent paint without Source mode) keeps its own fill.
    bool ownFillPaints() const
    {
        return qAlpha(m_paint) == 255 || (m_transparent && qAlpha(m_paint) == 0);
    }

    bool openPainter()
    {
        if (m_failed)
            return false;
        m_painter.emplace(&m_image);
        if (!m_painter->isActive()) {
            m_failed = true;
            return false;
        }
        clipToDevice(*m_painter);
        if (m_transparent)
            m_painter->setCompositionMode(QPainter::CompositionMode_Source);
        m_fills.emplace(&*m_painter, m_paint);
        return true;
    }

    QImage& m_image;
    LineRaster m_raster;
    PolygonRaster m_polygons;
    int32_t m_stopOffset;
    QRgb m_paint;
    bool m_transparent;
    bool m_ownFills;
    bool m_failed = false;
    std::optional<QPainter> m_painter; // ended after m_fills is gone
    std::optional<PainterSink> m_fills;
    int m_lowestRow = INT_MAX;
    int m_highestRow = INT_MIN;
};

} // namespace slides
} // namespace dz

#endif
