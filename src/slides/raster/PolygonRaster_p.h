#ifndef DOZUVOZE_POLYGONRASTER_P_H
#define DOZUVOZE_POLYGONRASTER_P_H

#include <QPoint>
#include <QtGlobal>

#include <cstdint>

class QImage;

namespace dz {
namespace slides {

// The renderer's fill polygons -- integer device vertices, a solid brush,
// Qt::OddEvenFill, a solid pen of width 0 in the same colour, no antialiasing, a
// painter clipped to the device -- written straight into the pixels of a 32-bit
// image. It sets exactly the pixels that QPainter's raster engine (Qt 5.15) sets
// for such a polygon, inside and outline, as drawing random and real polygons
// with both shows. The inside's rule, in device pixels of an image W x H, x and y in
// 16.16 fixed point:
//
//  1. The edges are the ring p0 -> p1 -> ... -> p(n-1) -> p0. An edge whose ends
//     share a row is dropped; the others are ordered so that ya < yb.
//  2. An edge covers the rows ya to yb - 1 (the pixel centres y + 1/2 between its
//     ends), limited to rows 0 to H - 1; t is its first row so limited.
//  3. The edge starts at the pixel centre: a = xa * 65536 + 32768. A vertical
//     edge has x = a, limited to [0, W * 65536].
//  4. Any other edge steps by s = (xb - xa) / (yb - ya) * 65536 per row, the
//     double quotient truncated toward zero. At row t, at its centre,
//     x = a + floor(s * ((t - ya) * 65536 + 32768) / 65536); each later row adds s.
//  5. Against the columns 0 and W, first the left, then the right: an edge lying
//     wholly beyond one becomes a vertical edge on it; one crossing it is split
//     at d = trunc((border - x) / (s / 65536.)) rows (16.16) from t, the part
//     beyond becoming a vertical edge on the border: when the top part lies
//     beyond, its rows are t to t + m with m = (d + 1) >> 16 and the rest starts
//     at row t + m + 1 with x + s * (m + 1); when the bottom part does, the rest
//     ends at row t + (d >> 16). An edge starting or ending exactly on the
//     border and lying beyond it is all vertical there.
//  6. In each row the edges' pixel columns x >> 16, sorted, pair up: the pixels
//     from the first to before the second are set, from the third to before the
//     fourth, and so on (odd-even), within columns 0 to W - 1.
//
// The outline is the ring's segments, each stepped as LineRaster's rule 2 to 9
// steps a line but without caps, joined by the state one segment leaves the next:
// its last pixel and direction (up, down, left or right along its major axis).
//
//  O1. Segments run p0 -> p1, ..., p(n-2) -> p(n-1), then p(n-1) -> p0. A segment
//      that sets no pixel inside the box (a repeated vertex) is skipped: the next
//      starts where it started.
//  O2. Before the first, the closing segment p(n-1) -> p0 (p(n-2) -> p0 when the
//      ring is closed by hand) gives the state, no pixel.
//  O3. A segment whose end was moved by the box clip forgets the last pixel.
//  O4. Turning back along the same axis adds half a pixel at the joint.
//  O5. With a last pixel: a first pixel equal to it is skipped; a change of
//      direction that leaves a gap (the two pixels not neighbours, or diagonal
//      neighbours of two near axis-parallel segments) gets one pixel more at the
//      joint; going on the same way after a jump of more than one pixel across
//      moves the minor coordinate half a step.
//
// Beyond 32767 in magnitude, or spanning more than 32767 on an axis, Qt's 16.16
// arithmetic overflows and its outline clipper may step in: such polygons are not
// taken (fill returns false) and stay with QPainter.
class PolygonRaster
{
public:
    static constexpr int kMaxVertices = 16;
    static constexpr int kCoordinateLimit = 32767;

    // Terms of the rule that a test may drop, to show that each one matters.
    enum RuleTerm : unsigned {
        HalfOpenRows = 1u << 0,   // 2: the row yb is covered too
        ColumnCentre = 1u << 1,   // 3: no half pixel added to xa
        RowCentre = 1u << 2,      // 4: x taken at row t instead of t + 1/2
        Step16Dot16 = 1u << 3,    // 4: x from the exact double slope in every row
        BorderSplit = 1u << 4,    // 5: every row's x clamped to the borders instead
        OddEven = 1u << 5,        // 6: the non-zero winding rule instead
        OutlineClosingJoint = 1u << 6, // O2: the first segment knows no segment before it
        OutlineTurnBack = 1u << 7,     // O4: no half pixel where the ring turns back
        OutlineGap = 1u << 8,          // O5: no pixel added into a gap at a joint
        OutlineSameWay = 1u << 9,      // O5: no half step after a jump on the same way
    };

    // Whether fills in this image follow the rule: what LineRaster::supports.
    static bool supports(const QImage& image);

    // Whether a polygon lies where the rule holds: 1 to kMaxVertices vertices
    // within the coordinate limits.
    static bool takes(const QPoint* points, int count);

    // The image must be supported and stay alive, unshared, while polygons are
    // filled; its pixels are detached here once.
    explicit PolygonRaster(QImage& image);

    // Only rows firstRow to endRow - 1 are written; every rule stays that of the
    // whole image, so a polygon's pixels in these rows do not change.
    void setRows(int firstRow, int endRow);

    // The 32-bit value stored as it is (see LineRaster::setPixelValue).
    void setPixelValue(uint32_t value) { m_pixel = value; }

    // Fills the polygon when takes() does; false, leaving the pixels alone, when not.
    bool fill(const QPoint* points, int count) const;

    // Draws the outline that QPainter's pen of width 0 adds to such a polygon,
    // when takes() does; false, leaving the pixels alone, when not.
    bool outline(const QPoint* points, int count) const;

    // For the test only: fills with the given RuleTerm bits left out.
    void dropTermsForTesting(unsigned terms) { m_droppedTerms = terms; }

private:
    struct Edge
    {
        qint64 x;    // 16.16 at row top
        qint64 step; // 16.16 per row
        int top;
        int bottom;
        int winding;
    };
    struct Edges;

    struct Stroke;
    bool clipSegment(double& x1, double& y1, double& x2, double& y2, Stroke& s) const;
    void closingSegment(double x1, double y1, double x2, double y2, Stroke& s) const;
    bool strokeSegment(double x1, double y1, double x2, double y2, Stroke& s) const;
    void plot(qint64 x, qint64 y) const;
    void addEdge(Edges& edges, QPoint a, QPoint b) const;
    bool clipAgainst(Edges& edges, qint64& x, int& top, int& bottom, qint64 step, qint64 border, bool right,
                     int winding) const;
    bool dropped(unsigned term) const { return (m_droppedTerms & term) != 0; }

    uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    int m_width = 0;
    int m_height = 0;
    int m_firstRow = 0;
    int m_endRow = 0;
    uint32_t m_pixel = 0xFF000000u;
    unsigned m_droppedTerms = 0;
};

// Whether this process's Qt draws polygons by PolygonRaster's rule: the run-time
// Qt is 5.15 and a set of probe polygons drawn by both (inside and outline) gives
// the same pixels. Checked once
// per process, on first use; callers that get false fill with QPainter.
bool fillRuleVerified();

// The probe behind fillRuleVerified, with RuleTerm bits left out of the rule:
// true when every probe polygon matched QPainter.
bool fillProbesMatch(unsigned droppedTerms = 0);

} // namespace slides
} // namespace dz

#endif
