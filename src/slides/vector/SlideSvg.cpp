// A slide as an SVG picture, written as text straight from the resolved
// primitives of the drawing.
//
// Lines of one colour share a path element; a line that starts where the one
// before it ended continues its subpath. Path data are relative ("m" to a new
// start, then plain pairs, which SVG reads as relative line-tos), so that the
// short strokes slides are made of cost a few bytes each. A fill polygon is a path
// element of its own: the odd-even rule would cancel overlapping polygons that
// shared one.

#include "DzVector.h"
#include "slides/rules/DrawReasons_p.h"
#include "slides/vector/VectorText_p.h"

#include <QLine>
#include <QPoint>

#include <algorithm>

namespace dz {
namespace slides {
namespace {

// A path element is closed after this many lines: parsers limit the length of one
// attribute (libxml2 refuses more than 10 MB by default).
constexpr int kMaxPathSegments = 4096;
// A line from a point to itself is drawn as a line this long (after a space, so
// that it is not read as the fraction of the number before it): renderers leave
// out a subpath of length 0, whose square ends would have no direction, and the
// pixel it lights would be lost.
constexpr char kDotStep[] = " .01 0";

// #rrggbb, or #rgb where that says the same.
void putColour(VectorText& text, QRgb colour)
{
    static const char hex[] = "0123456789abcdef";
    const int channels[3] = {qRed(colour), qGreen(colour), qBlue(colour)};
    char full[7] = {'#'};
    char brief[4] = {'#'};
    bool briefSaysIt = true;
    for (int i = 0; i < 3; ++i) {
        full[1 + 2 * i] = hex[channels[i] >> 4];
        full[2 + 2 * i] = hex[channels[i] & 15];
        brief[1 + i] = hex[channels[i] & 15];
        briefSaysIt = briefSaysIt && (channels[i] >> 4) == (channels[i] & 15);
    }
    if (briefSaysIt)
        text.put(brief, sizeof brief);
    else
        text.put(full, sizeof full);
}

class SvgWriter : public SlideDrawingVisitor
{
public:
    explicit SvgWriter(VectorText& text) : m_text(text) {}

    void line(int32_t, const QLine& line, QRgb colour, bool) override
    {
        if (m_pathOpen && (colour != m_colour || m_segments >= kMaxPathSegments))
            closePath();
        if (!m_pathOpen) {
            m_text.put("<path stroke=\"");
            putColour(m_text, colour);
            m_text.put("\" vector-effect=\"non-scaling-stroke\" d=\"");
            m_pathOpen = true;
            m_colour = colour;
            m_cursor = QPoint(0, 0);
            m_cursorExact = true;
            m_segments = 0;
        }
        if (m_segments == 0 || line.p1() != m_cursor || !m_cursorExact)
            moveTo(line.p1());
        if (line.p1() == line.p2()) {
            m_text.put(kDotStep, sizeof kDotStep - 1);
            m_cursorExact = false;
        } else {
            pair(line.p2() - m_cursor);
            m_cursor = line.p2();
        }
        ++m_segments;
    }

    void polygon(int32_t, const QPoint* points, int count, QRgb colour, bool) override
    {
        // The image shows nothing of a polygon whose corners are all one point.
        if (std::all_of(points + 1, points + count, [&](const QPoint& p) { return p == points[0]; }))
            return;
        closePath();
        m_text.put("<path fill=\"");
        putColour(m_text, colour);
        m_text.put("\" stroke=\"");
        putColour(m_text, colour);
        m_text.put("\" vector-effect=\"non-scaling-stroke\" d=\"");
        m_cursor = QPoint(0, 0);
        m_cursorExact = true;
        moveTo(points[0]);
        for (int i = 1; i < count; ++i) {
            pair(points[i] - m_cursor);
            m_cursor = points[i];
        }
        m_text.put("z\"/>\n");
    }

    void closePath()
    {
        if (!m_pathOpen)
            return;
        m_text.put("\"/>\n");
        m_pathOpen = false;
    }

private:
    // The first "m" of a path is taken from the origin, so relative is absolute.
    // After a dot the current point is off the grid: the move is absolute, and an
    // "l" makes the pairs after it relative again.
    void moveTo(const QPoint& point)
    {
        if (m_cursorExact) {
            m_text.put('m');
            m_afterNumber = false;
            pair(point - m_cursor);
        } else {
            m_text.put('M');
            m_afterNumber = false;
            pair(point);
            m_text.put('l');
            m_afterNumber = false;
        }
        m_cursor = point;
        m_cursorExact = true;
    }

    void pair(const QPoint& step)
    {
        number(step.x());
        number(step.y());
    }

    // A minus sign separates numbers as well as a space does.
    void number(int value)
    {
        if (m_afterNumber && value >= 0)
            m_text.put(' ');
        m_text.put(int64_t(value));
        m_afterNumber = true;
    }

    VectorText& m_text;
    bool m_pathOpen = false;
    bool m_afterNumber = false;
    QRgb m_colour = 0;
    QPoint m_cursor;
    bool m_cursorExact = true; // m_cursor is the current point of the path data
    int m_segments = 0;
};

} // namespace
} // namespace slides

static VectorWriteCode writeSvg(const SlideStruct& slide, const QSize& page, const SlideDrawOptions& options,
                                  QIODevice& device)
{
    using namespace slides;
    const VectorWriteCode checked = checkPageWrite(slide, page, options, device);
    if (checked != VectorWriteCode::Written)
        return checked;

    VectorText text(device);
    const int64_t width = page.width();
    const int64_t height = page.height();
    text.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
    text.put(width);
    text.put("\" height=\"");
    text.put(height);
    text.put("\" viewBox=\"0 0 ");
    text.put(width);
    text.put(' ');
    text.put(height);
    text.put("\">\n");
    SvgWriter writer(text);
    if (!options.transparentBackground) {
        text.put("<rect width=\"");
        text.put(width);
        text.put("\" height=\"");
        text.put(height);
        text.put("\" fill=\"");
        putColour(text, options.background.rgb());
        text.put("\"/>\n");
    }
    // Device point (x, y) stands for the pixel whose centre is (x + 0.5, y + 0.5).
    text.put("<g transform=\"translate(.5 .5)\" fill=\"none\" stroke-linecap=\"square\" "
             "fill-rule=\"evenodd\">\n");
    visitSlideDrawing(slide, options, writer);
    writer.closePath();
    text.put("</g>\n</svg>\n");
    return text.finish() ? VectorWriteCode::Written : VectorWriteCode::WriteFailed;
}

VectorWriteStatus writeSlideSvg(const SlideStruct& slide, const QSize& page, const SlideDrawOptions& options,
                                QIODevice& device)
{
    return slides::vectorStatus(writeSvg(slide, page, options, device), device);
}

} // namespace dz
