// What the vector writers share, and the slide drawn with hairlines onto any
// painter (the PDF writer's drawing, usable on any vector device).

#include "DzVector.h"
#include "slides/rules/DrawReasons_p.h"
#include "slides/vector/VectorText_p.h"

#include <QBrush>
#include <QColor>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

namespace dz {
namespace slides {
namespace {

// A path of one colour is drawn once it holds this many lines, so that memory
// stays bounded and no single path grows without end.
constexpr int kMaxPathSegments = 4096;

// On a vector device a line from a point to itself becomes a line this long: a
// subpath of length 0 is left out by painters and by the renderers of the formats
// (its square ends would have no direction), so its pixel would be lost. A hairline
// this short still lights one device pixel at any zoom. Painters on pixels leave
// out so short a line too: there the dot is a point.
constexpr qreal kDotLength = 0.01;

bool drawsVectors(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine)
        return false;
    switch (engine->type()) {
    case QPaintEngine::Pdf:
    case QPaintEngine::SVG:
    case QPaintEngine::PostScript:
        return true;
    default:
        return false;
    }
}

// Only the walk's verdict counts.
class SilentVisitor : public SlideDrawingVisitor
{
};

QPen hairline(QRgb colour)
{
    QPen pen(QColor::fromRgb(colour), 0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    return pen;
}

// Draws the resolved primitives: consecutive lines of one colour as one path,
// connected ones as one subpath; polygons one by one, in drawing order.
class PainterVectors : public SlideDrawingVisitor
{
public:
    explicit PainterVectors(QPainter& painter) : m_painter(painter), m_vectorDevice(drawsVectors(painter)) {}

    void line(int32_t, const QLine& line, QRgb colour, bool) override
    {
        if (m_segments > 0 && (colour != m_colour || m_segments >= kMaxPathSegments))
            finish();
        m_colour = colour;
        if (line.p1() == line.p2() && !m_vectorDevice) {
            finish();
            setPen(colour);
            // Pixel painters round a point on a pixel's centre to the next pixel;
            // unshifted it lands where the raster drawing puts it.
            m_painter.drawPoint(QPointF(line.p1()) - QPointF(0.5, 0.5));
            return;
        }
        if (m_segments == 0 || line.p1() != m_cursor || !m_cursorExact)
            m_path.moveTo(line.p1());
        if (line.p1() == line.p2()) {
            m_path.lineTo(QPointF(line.p1()) + QPointF(kDotLength, 0));
            m_cursorExact = false;
        } else {
            m_path.lineTo(line.p2());
            m_cursor = line.p2();
            m_cursorExact = true;
        }
        ++m_segments;
    }

    void polygon(int32_t, const QPoint* points, int count, QRgb colour, bool) override
    {
        // The image shows nothing of a polygon whose corners are all one point.
        if (std::all_of(points + 1, points + count, [&](const QPoint& p) { return p == points[0]; }))
            return;
        finish();
        setPen(colour);
        m_painter.setBrush(QBrush(QColor::fromRgb(colour)));
        m_painter.drawPolygon(points, count, Qt::OddEvenFill);
    }

    // Draws the path still collected.
    void finish()
    {
        if (m_segments == 0)
            return;
        setPen(m_colour);
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawPath(m_path);
        m_path = QPainterPath();
        m_segments = 0;
    }

private:
    void setPen(QRgb colour)
    {
        if (!m_penSet || colour != m_penColour) {
            m_painter.setPen(hairline(colour));
            m_penColour = colour;
            m_penSet = true;
        }
    }

    QPainter& m_painter;
    const bool m_vectorDevice;
    QPainterPath m_path;
    QPoint m_cursor;
    bool m_cursorExact = true; // m_cursor is the path's current point
    QRgb m_colour = 0;
    int m_segments = 0;
    QRgb m_penColour = 0;
    bool m_penSet = false;
};

} // namespace

VectorWriteCode vectorResultOf(SlideDrawCode result)
{
    switch (result) {
    case SlideDrawCode::Drawn:
        return VectorWriteCode::Written;
    case SlideDrawCode::NoSlide:
        return VectorWriteCode::NoSlide;
    case SlideDrawCode::CutShort:
        return VectorWriteCode::CutShort;
    case SlideDrawCode::BackgroundUnknown:
        return VectorWriteCode::BackgroundUnknown;
    case SlideDrawCode::EmptyArea:
    case SlideDrawCode::UnusableTarget:
        break;
    }
    return VectorWriteCode::EmptyArea;
}

VectorWriteCode checkPageWrite(const SlideStruct& slide, const QSize& page, const SlideDrawOptions& options,
                                 const QIODevice& device)
{
    SilentVisitor silent;
    const VectorWriteCode verdict = vectorResultOf(visitSlideDrawing(slide, options, silent));
    if (verdict != VectorWriteCode::Written)
        return verdict;
    if (page.isEmpty())
        return VectorWriteCode::EmptyArea;
    return writableDevice(device) ? VectorWriteCode::Written : VectorWriteCode::WriteFailed;
}

} // namespace slides

bool vectorFormatForSuffix(const QString& suffix, VectorFormat* format)
{
    const QString lower = suffix.toLower();
    VectorFormat found;
    if (lower == QLatin1String("svg"))
        found = VectorFormat::Svg;
    else if (lower == QLatin1String("pdf"))
        found = VectorFormat::Pdf;
    else if (lower == QLatin1String("dxf"))
        found = VectorFormat::Dxf;
    else
        return false;
    if (format)
        *format = found;
    return true;
}

QString vectorFormatSuffix(VectorFormat format)
{
    switch (format) {
    case VectorFormat::Svg:
        return QStringLiteral("svg");
    case VectorFormat::Pdf:
        return QStringLiteral("pdf");
    case VectorFormat::Dxf:
        break;
    }
    return QStringLiteral("dxf");
}

VectorWriteStatus writeSlideVector(VectorFormat format, const SlideStruct& slide, const QSize& page,
                                   const SlideDrawOptions& options, QIODevice& device)
{
    switch (format) {
    case VectorFormat::Svg:
        return writeSlideSvg(slide, page, options, device);
    case VectorFormat::Pdf:
        return writeSlidePdf(slide, page, options, device);
    case VectorFormat::Dxf:
        break;
    }
    return writeSlideDxf(slide, options, device);
}

static SlideDrawCode drawVectors(const SlideStruct& slide, QPainter& painter, const SlideDrawOptions& options)
{
    slides::SilentVisitor silent;
    const SlideDrawCode verdict = visitSlideDrawing(slide, options, silent);
    if (verdict != SlideDrawCode::Drawn)
        return verdict;
    if (!painter.isActive())
        return SlideDrawCode::UnusableTarget;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (options.fillTarget)
        painter.fillRect(options.target, QColor::fromRgb(options.background.rgb()));
    // Device point (x, y) stands for the pixel whose centre is (x + 0.5, y + 0.5).
    painter.translate(0.5, 0.5);
    slides::PainterVectors vectors(painter);
    visitSlideDrawing(slide, options, vectors);
    vectors.finish();
    painter.restore();
    return SlideDrawCode::Drawn;
}

SlideDrawStatus drawSlideVectors(const SlideStruct& slide, QPainter& painter, const SlideDrawOptions& options)
{
    return slides::drawStatus(drawVectors(slide, painter, options));
}

} // namespace dz
