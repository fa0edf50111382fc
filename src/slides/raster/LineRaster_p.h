#ifndef DOZUVOZE_LINERASTER_P_H
#define DOZUVOZE_LINERASTER_P_H

#include <QRgb>
#include <QtGlobal>

#include <cstdint>

class QImage;

namespace dz {
namespace slides {

// The renderer's lines -- QPen of width 1, Qt::SolidLine, square caps, no
// antialiasing, one QLine per QPainter::drawLines call -- written straight into
// the pixels of a 32-bit image. It sets exactly the pixels that QPainter (Qt 5.15)
// sets for such a line, found by drawing millions of lines with both. The rule, in
// device pixels of an image W x H:
//
//  1. A line whose two end points are equal is one point: that pixel is set if it
//     lies in the image.
//  2. The line is clipped, in double precision, to the box [-1, W+1] x [-1, H+1]:
//     first each end beyond a vertical edge is moved onto it,
//     y += (y2 - y1) / (x2 - x1) * (edge - x), then each end beyond a horizontal
//     edge likewise with x and y exchanged. A line wholly beyond an edge is dropped.
//  3. The ends become 26.6 fixed point by truncation toward zero: int(x * 64).
//  4. The major axis is x when |dx| >= |dy| (in 26.6), else y; a line of zero
//     length in 26.6 is dropped. The ends are ordered so that the major
//     coordinate a grows; b is the minor coordinate.
//  5. The minor step per pixel is inc = (b2 - b1) * 65536 / (a2 - a1) in 16.16,
//     the quotient truncated toward zero.
//  6. Square caps: the low end moves half a pixel back, a1 -= 32, and with it the
//     minor start, n = b1 * 1024 - floor(inc / 2); the high end moves half a pixel
//     on, a2 += 32.
//  7. The pixels along the major axis run from first = (a1 + 32) >> 6 up to, not
//     including, (a2 + 32) >> 6.
//  8. The minor coordinate is taken at the major position first, or half a pixel
//     later, first + 1/2, when inc > 0:
//     n += floor(inc * ((first << 6) - a1 + (inc > 0 ? 32 : 0)) / 64).
//  9. Each pixel along the major axis gets the minor pixel n >> 16 (floor), and
//     n += inc; pixels outside the image (or the rows being drawn) are skipped.
//
// Beyond 32767 pixels on a side Qt's own fixed-point arithmetic leaves its range
// and its pixels follow no such rule: such images are not taken.
//
// Filled polygons are drawn by PolygonRaster_p.h: their outline (a closed path,
// pen width 0) is not the segments drawn as lines with or without caps, but the
// segments joined by the state each leaves the next.
class LineRaster
{
public:
    // How drawing coordinates (u, v) land on device pixels:
    // (originX + u, originY + v), or (originX + u, originY - v) with flipY. The
    // renderer hands device coordinates, {0, 0, false}; a painter's window
    // (0, 0, fw, fh) on the viewport (ox, oy + fh, fw, -fh) is {ox, oy + fh, true}.
    struct Mapping
    {
        qint64 originX = 0;
        qint64 originY = 0;
        bool flipY = false;
    };

    static constexpr int kMaxSide = 32767;

    // Terms of the rule that a test may drop, to show that each one matters.
    enum RuleTerm : unsigned {
        ZeroLengthPoint = 1u << 0,         // 1: a zero-length line is not drawn
        BoxClip = 1u << 1,                 // 2: no clipping; unclipped ends are stepped
        Truncate26Dot6 = 1u << 2,          // 3: ends rounded to nearest instead
        Step16Dot16 = 1u << 3,             // 5: the minor coordinate in exact double arithmetic
        StartCap = 1u << 4,                // 6: no half pixel at the low end
        EndCap = 1u << 5,                  // 6: no half pixel at the high end
        PositiveSlopeLateSample = 1u << 6, // 8: inc > 0 sampled like inc < 0
    };

    // Whether lines drawn into this image follow the rule: RGB32, ARGB32 or
    // ARGB32_Premultiplied, 1 to kMaxSide pixels a side, device pixel ratio 1.
    static bool supports(const QImage& image);

    // The image must be supported and stay alive, unshared, while lines are drawn;
    // its pixels are detached here once.
    LineRaster(QImage& image, const Mapping& mapping);

    // Only rows firstRow to endRow - 1 are written; the clipping box stays that
    // of the whole image, so a line's pixels in these rows do not change.
    void setRows(int firstRow, int endRow);

    // An opaque colour; its alpha is taken as 255, as the renderer's colours are.
    void setColour(QRgb colour) { m_pixel = 0xFF000000u | colour; }
    // The 32-bit value stored as it is: 0 is what a painter in Source composition
    // mode stores for transparency, in all three formats.
    void setPixelValue(uint32_t value) { m_pixel = value; }
    QRgb colour() const { return m_pixel; }

    // Draws one line between drawing coordinates; returns the pixels it set.
    int drawLine(int u1, int v1, int u2, int v2);

    // A line's pixels in the whole image: steps along the major axis from from
    // (a row when yMajor, else a column), the minor pixel n >> 16, n += inc.
    struct Run
    {
        qint64 n;
        qint64 inc;
        qint64 from;
        qint64 steps;
        bool yMajor;
    };
    // The run of what drawLine would draw in the whole image; false when it sets
    // no pixel there. Planned once, a line can be drawn into many bands of rows.
    bool plan(int u1, int v1, int u2, int v2, Run* run) const;
    // Sets the run's pixels in rows firstRow to endRow - 1 (within the image's) to
    // pixel; returns how many. Different rows may be drawn on different threads.
    int drawRun(Run run, uint32_t pixel, int firstRow, int endRow) const;

    // For the test only: draws with the given RuleTerm bits left out.
    void dropTermsForTesting(unsigned terms) { m_droppedTerms = terms; }

private:
    template <bool Ablatable>
    int drawDeviceLine(qint64 x1, qint64 y1, qint64 x2, qint64 y2) const;
    template <bool Ablatable>
    int planDeviceLine(qint64 x1, qint64 y1, qint64 x2, qint64 y2, Run* run) const;
    static bool keepMinor(Run& run, qint64 minorLow, qint64 minorHigh);
    int plot(qint64 x, qint64 y) const;
    bool dropped(unsigned term) const { return (m_droppedTerms & term) != 0; }

    uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    int m_width = 0;
    int m_height = 0;
    int m_firstRow = 0;
    int m_endRow = 0;
    Mapping m_mapping;
    uint32_t m_pixel = 0xFF000000u;
    unsigned m_droppedTerms = 0;
};

// Whether this process's Qt draws lines by LineRaster's rule: the run-time Qt is
// 5.15 and a set of probe lines drawn by both gives the same pixels. Checked once
// per process, on first use; callers that get false draw with QPainter.
bool lineRuleVerified();

// The probe behind lineRuleVerified, with RuleTerm bits left out of LineRaster's
// rule: true when every probe line matched QPainter.
bool lineProbesMatch(unsigned droppedTerms = 0);

} // namespace slides
} // namespace dz

#endif
