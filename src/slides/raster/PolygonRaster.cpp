#include "slides/raster/PolygonRaster_p.h"

#include "slides/raster/LineRaster_p.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QString>
#include <QVersionNumber>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace dz {
namespace slides {

// Every edge gives at most three: the part beyond the left border, the part
// beyond the right one and the part between.
struct PolygonRaster::Edges
{
    Edge edge[3 * kMaxVertices];
    double slope[3 * kMaxVertices]; // pixels per row, for the exact-slope term only
    qint64 origin[3 * kMaxVertices];
    int originRow[3 * kMaxVertices];
    int count = 0;
    bool inside = false; // every vertex within columns 0 to W - 1
    bool testing = false;

    void add(const Edge& e, double exactSlope = 0, qint64 a = 0, int ya = 0)
    {
        if (testing) {
            slope[count] = exactSlope;
            origin[count] = a;
            originRow[count] = ya;
        }
        edge[count++] = e;
    }
};

namespace {

constexpr qint64 kOne = 65536;
constexpr qint64 kHalf = 32768;

static_assert((qint64(-65) >> 6) == -2, "arithmetic right shift");

// Spans are mostly short: up to three pixels by three overlapping stores, longer
// ones four pixels a store where the CPU has it, the last four overlapping.
inline void fillSpan(uint32_t* pixels, int count, uint32_t value)
{
    if (count < 4) {
        pixels[0] = value;
        pixels[count - 1] = value;
        pixels[count / 2] = value;
        return;
    }
#ifdef __SSE2__
    const __m128i four = _mm_set1_epi32(int(value));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), four);
    for (int i = 4; i + 4 < count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + count - 4), four);
#else
    for (int i = 0; i < count; ++i)
        pixels[i] = value;
#endif
}

} // namespace

bool PolygonRaster::supports(const QImage& image)
{
    return LineRaster::supports(image);
}

bool PolygonRaster::takes(const QPoint* points, int count)
{
    if (count < 1 || count > kMaxVertices)
        return false;
    int minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x());
        maxX = std::max(maxX, points[i].x());
        minY = std::min(minY, points[i].y());
        maxY = std::max(maxY, points[i].y());
    }
    return minX >= -kCoordinateLimit && maxX <= kCoordinateLimit && minY >= -kCoordinateLimit
        && maxY <= kCoordinateLimit && qint64(maxX) - minX <= kCoordinateLimit
        && qint64(maxY) - minY <= kCoordinateLimit;
}

PolygonRaster::PolygonRaster(QImage& image)
{
    if (!supports(image))
        return;
    m_bits = image.bits();
    m_stride = image.bytesPerLine();
    m_width = image.width();
    m_height = image.height();
    m_endRow = m_height;
}

void PolygonRaster::setRows(int firstRow, int endRow)
{
    m_firstRow = std::max(0, firstRow);
    m_endRow = std::max(m_firstRow, std::min(endRow, m_height));
}

// Term 5 for one border: true when nothing of the edge is left to add.
bool PolygonRaster::clipAgainst(Edges& edges, qint64& x, int& top, int& bottom, qint64 step, qint64 border,
                              bool right, int winding) const
{
    if (x == border) {
        if ((step > 0) != right)
            return false;
        edges.add({border, 0, top, bottom, winding});
        return true;
    }
    const qint64 last = x + step * (bottom - top);
    if (last == border) {
        if ((step < 0) != right)
            return false;
        edges.add({border, 0, top, bottom, winding});
        return true;
    }
    const bool startsBeyond = (x < border) != right;
    if ((last < border) != (x < border)) {
        const qint64 rows = qint64(double(border - x) / (double(step) * (1. / 65536.)));
        if (startsBeyond) {
            const int height = int((rows + 1) >> 16);
            const int middle = top + height;
            edges.add({border, 0, top, middle, winding});
            if (middle == bottom)
                return true;
            x += step * (height + 1);
            top = middle + 1;
        } else {
            const int middle = top + int(rows >> 16);
            if (middle != bottom) {
                edges.add({border, 0, middle + 1, bottom, winding});
                bottom = middle;
            }
        }
        return false;
    }
    if (startsBeyond) {
        edges.add({border, 0, top, bottom, winding});
        return true;
    }
    return false;
}

void PolygonRaster::addEdge(Edges& edges, QPoint a, QPoint b) const
{
    int winding = 1;
    if (a.y() > b.y()) {
        std::swap(a, b);
        winding = -1;
    }
    if (a.y() == b.y())
        return;
    int top = std::max(0, a.y());
    int bottom = std::min(m_height - 1, dropped(HalfOpenRows) ? b.y() : b.y() - 1);
    if (top > bottom)
        return;
    const qint64 rightBorder = qint64(m_width) * kOne;
    const qint64 start = qint64(a.x()) * kOne + (dropped(ColumnCentre) ? 0 : kHalf);
    if (a.x() == b.x()) {
        edges.add({qBound<qint64>(0, start, rightBorder), 0, top, bottom, winding});
        return;
    }
    const double slope = double(b.x() - a.x()) / double(b.y() - a.y());
    const qint64 step = qint64(slope * 65536.);
    const qint64 sampled = (qint64(top) - a.y()) * kOne + (dropped(RowCentre) ? 0 : kHalf);
    qint64 x = start + ((step * sampled) >> 16);
    // Edges between columns 0 and W - 1 stay clear of both borders: x keeps
    // within half a pixel of them.
    if (!dropped(BorderSplit) && !edges.inside) {
        if (clipAgainst(edges, x, top, bottom, step, 0, false, winding))
            return;
        if (clipAgainst(edges, x, top, bottom, step, rightBorder, true, winding))
            return;
    }
    edges.add({x, step, top, bottom, winding}, slope, start, a.y());
}

bool PolygonRaster::fill(const QPoint* points, int count) const
{
    if (!m_bits || !takes(points, count))
        return false;
    if (count < 2)
        return true;
    Edges edges;
    edges.testing = m_droppedTerms != 0;
    int minX = points[0].x(), maxX = minX;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x());
        maxX = std::max(maxX, points[i].x());
    }
    edges.inside = minX >= 0 && maxX < m_width;
    for (int i = 0; i < count; ++i)
        addEdge(edges, points[i], points[i + 1 < count ? i + 1 : 0]);
    if (edges.count == 0)
        return true;
    int first = edges.edge[0].top, last = edges.edge[0].bottom;
    for (int i = 1; i < edges.count; ++i) {
        first = std::min(first, edges.edge[i].top);
        last = std::max(last, edges.edge[i].bottom);
    }
    // Each row's crossings come from the edges alone: other rows can be left out.
    first = std::max(first, m_firstRow);
    last = std::min(last, m_endRow - 1);
    const qint64 rightBorder = qint64(m_width) * kOne;
    const bool exactSlope = dropped(Step16Dot16);
    const bool clamp = dropped(BorderSplit);
    const bool nonZero = dropped(OddEven);
    struct Crossing
    {
        int x;
        int winding;
    };
    // Rows in chunks: each edge steps down its rows in one loop, dropping its
    // crossings into the rows' buckets, and then each row is sorted and filled.
    constexpr int kChunk = 32;
    Crossing buckets[kChunk][3 * kMaxVertices];
    int found[kChunk];
    for (int chunk = first; chunk <= last; chunk += kChunk) {
        const int rows = std::min(last - chunk + 1, kChunk);
        std::fill(found, found + rows, 0);
        for (int i = 0; i < edges.count; ++i) {
            const Edge& e = edges.edge[i];
            const int from = std::max(e.top, chunk);
            const int to = std::min(e.bottom, chunk + rows - 1);
            qint64 x = e.x + e.step * (from - e.top);
            for (int y = from; y <= to; ++y, x += e.step) {
                qint64 at = x;
                if (exactSlope && e.step != 0)
                    at = edges.origin[i]
                        + qint64(std::floor(edges.slope[i] * 65536. * (double(y - edges.originRow[i]) + 0.5)));
                if (clamp)
                    at = qBound<qint64>(0, at, rightBorder);
                buckets[y - chunk][found[y - chunk]++] = {int(at >> 16), e.winding};
            }
        }
        for (int r = 0; r < rows; ++r) {
            Crossing* crossings = buckets[r];
            const int n = found[r];
            auto* row = reinterpret_cast<uint32_t*>(m_bits + m_stride * (chunk + r));
            if (n == 2 && !nonZero) {
                const int left = std::max(std::min(crossings[0].x, crossings[1].x), 0);
                const int right = std::min(std::max(crossings[0].x, crossings[1].x), m_width);
                if (left < right)
                    fillSpan(row + left, right - left, m_pixel);
                continue;
            }
            // A row holds a handful of crossings, mostly two.
            for (int k = 1; k < n; ++k) {
                const Crossing c = crossings[k];
                int j = k;
                for (; j > 0 && crossings[j - 1].x > c.x; --j)
                    crossings[j] = crossings[j - 1];
                crossings[j] = c;
            }
            int winding = 0;
            for (int k = 0; k + 1 < n; ++k) {
                winding += crossings[k].winding;
                if (nonZero ? winding == 0 : (k & 1) != 0)
                    continue;
                const int left = std::max(crossings[k].x, 0);
                const int right = std::min(crossings[k + 1].x, m_width);
                if (left < right)
                    fillSpan(row + left, right - left, m_pixel);
            }
        }
    }
    return true;
}

// The outline's pen: the state one closed ring of segments carries from each
// segment to the next.
struct PolygonRaster::Stroke
{
    enum Direction { None = 0, Down = 1, Up = 2, Right = 4, Left = 8, VerticalMask = 3, HorizontalMask = 12 };
    int lastX = INT_MIN;
    int lastY = INT_MIN;
    int lastDir = None;
    bool lastAxisAligned = false;
};

namespace {

constexpr int kCapBegin = 1;
constexpr int kCapEnd = 2;

// The 16.16 quotient, truncated toward zero. Within the box |a| * 65536 < 2^38,
// and the double quotient, correctly rounded, cannot reach the next integer (see
// LineRaster's minor step): truncating it is the integer division, much faster.
inline qint64 fixedDiv(qint64 a, qint64 b)
{
    return qint64(double(a * 65536) / double(b));
}

} // namespace

// Moves the ends onto the box [-1, W + 1] x [-1, H + 1] as the line rule's step 2
// does; true when nothing of the segment is left. A moved end forgets the last pixel.
bool PolygonRaster::clipSegment(double& x1, double& y1, double& x2, double& y2, Stroke& s) const
{
    const double xmin = -1, xmax = m_width + 1, ymin = -1, ymax = m_height + 1;
    if (x1 < xmin) {
        if (x2 <= xmin)
            return s.lastX = INT_MIN, true;
        y1 += (y2 - y1) / (x2 - x1) * (xmin - x1);
        x1 = xmin;
    } else if (x1 > xmax) {
        if (x2 >= xmax)
            return s.lastX = INT_MIN, true;
        y1 += (y2 - y1) / (x2 - x1) * (xmax - x1);
        x1 = xmax;
    }
    if (x2 < xmin) {
        s.lastX = INT_MIN;
        y2 += (y2 - y1) / (x2 - x1) * (xmin - x2);
        x2 = xmin;
    } else if (x2 > xmax) {
        s.lastX = INT_MIN;
        y2 += (y2 - y1) / (x2 - x1) * (xmax - x2);
        x2 = xmax;
    }
    if (y1 < ymin) {
        if (y2 <= ymin)
            return s.lastX = INT_MIN, true;
        x1 += (x2 - x1) / (y2 - y1) * (ymin - y1);
        y1 = ymin;
    } else if (y1 > ymax) {
        if (y2 >= ymax)
            return s.lastX = INT_MIN, true;
        x1 += (x2 - x1) / (y2 - y1) * (ymax - y1);
        y1 = ymax;
    }
    if (y2 < ymin) {
        s.lastX = INT_MIN;
        x2 += (x2 - x1) / (y2 - y1) * (ymin - y2);
        y2 = ymin;
    } else if (y2 > ymax) {
        s.lastX = INT_MIN;
        x2 += (x2 - x1) / (y2 - y1) * (ymax - y2);
        y2 = ymax;
    }
    return false;
}

// The last pixel and direction of the ring's closing segment, for the first
// segment's joint.
void PolygonRaster::closingSegment(double rx1, double ry1, double rx2, double ry2, Stroke& s) const
{
    s.lastX = INT_MIN;
    s.lastY = INT_MIN;
    if (clipSegment(rx1, ry1, rx2, ry2, s))
        return;
    qint64 x1 = qint64(rx1 * 64), y1 = qint64(ry1 * 64), x2 = qint64(rx2 * 64), y2 = qint64(ry2 * 64);
    const qint64 dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const bool vertical = dx < dy;
    if (!vertical && dx == 0)
        return;
    // a: the major axis, b: the minor one.
    qint64 a1 = vertical ? y1 : x1, a2 = vertical ? y2 : x2, b1 = vertical ? x1 : y1, b2 = vertical ? x2 : y2;
    const bool swapped = a1 > a2;
    if (swapped) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const qint64 inc = fixedDiv(b2 - b1, a2 - a1);
    qint64 b = b1 * 1024;
    const qint64 a = (a1 + 32) >> 6, as = (a2 + 32) >> 6;
    if (a == as)
        return;
    b += (((a * 64) + (inc > 0 ? 32 : 0) - a1) * inc) >> 6;
    const qint64 lastA = swapped ? a : as - 1;
    const qint64 lastB = swapped ? b >> 16 : (b + (as - a - 1) * inc) >> 16;
    s.lastX = int(vertical ? lastB : lastA);
    s.lastY = int(vertical ? lastA : lastB);
    s.lastDir = vertical ? (swapped ? Stroke::Up : Stroke::Down) : (swapped ? Stroke::Left : Stroke::Right);
    s.lastAxisAligned = std::abs(inc) < (1 << 14);
}

// One segment of the ring; false when it set no pixel though it lies in the box.
bool PolygonRaster::strokeSegment(double rx1, double ry1, double rx2, double ry2, Stroke& s) const
{
    bool didDraw = std::abs(rx2 - rx1) + std::abs(ry2 - ry1) >= 1.0;
    if (clipSegment(rx1, ry1, rx2, ry2, s))
        return true;
    qint64 x1 = qint64(rx1 * 64), y1 = qint64(ry1 * 64), x2 = qint64(rx2 * 64), y2 = qint64(ry2 * 64);
    const qint64 dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const bool vertical = dx < dy;
    if (!vertical && dx == 0)
        return true;
    qint64 a1 = vertical ? y1 : x1, a2 = vertical ? y2 : x2, b1 = vertical ? x1 : y1, b2 = vertical ? x2 : y2;
    int dir = vertical ? Stroke::Down : Stroke::Right;
    int caps = 0;
    bool swapped = false;
    if (a1 > a2) {
        swapped = true;
        std::swap(a1, a2);
        std::swap(b1, b2);
        dir = vertical ? Stroke::Up : Stroke::Left;
    }
    const qint64 inc = fixedDiv(b2 - b1, a2 - a1);
    qint64 b = b1 * 1024;
    // Turning back along the same axis: half a pixel more at the joint.
    if ((s.lastDir ^ (vertical ? Stroke::VerticalMask : Stroke::HorizontalMask)) == dir && !dropped(OutlineTurnBack))
        caps |= swapped ? kCapEnd : kCapBegin;
    if (caps & kCapBegin) {
        a1 -= 32;
        b -= inc >> 1;
    }
    if (caps & kCapEnd)
        a2 += 32;
    qint64 a = (a1 + 32) >> 6, as = (a2 + 32) >> 6;
    // The half pixel went past the last segment's pixel: back onto it. (Not seen
    // to change a pixel of a ring of integer vertices; kept as the stroker has it.)
    if ((caps & kCapBegin) && (vertical ? s.lastY : s.lastX) == a + 1)
        ++a;
    int lastX = s.lastX, lastY = s.lastY;
    if (a != as) {
        b += (((a * 64) + (inc > 0 ? 32 : 0) - a1) * inc) >> 6;
        qint64 firstA = a, firstB = b >> 16, endA = as - 1, endB = (b + (as - a - 1) * inc) >> 16;
        if (swapped) {
            std::swap(firstA, endA);
            std::swap(firstB, endB);
        }
        const int firstX = int(vertical ? firstB : firstA), firstY = int(vertical ? firstA : firstB);
        lastX = int(vertical ? endB : endA);
        lastY = int(vertical ? endA : endB);
        const bool axisAligned = std::abs(inc) < (1 << 14);
        if (s.lastX > INT_MIN) {
            if (firstX == s.lastX && firstY == s.lastY) {
                // The joint's pixel is the last segment's.
                if (swapped) {
                    --as;
                } else {
                    ++a;
                    b += inc;
                }
            } else if (s.lastDir != dir && !dropped(OutlineGap)
                       && ((axisAligned && s.lastAxisAligned && s.lastX != firstX && s.lastY != firstY)
                           || std::abs(s.lastX - firstX) > 1 || std::abs(s.lastY - firstY) > 1)) {
                // A gap at the joint: one pixel more.
                if (swapped) {
                    ++as;
                } else {
                    --a;
                    b -= inc;
                }
            } else if (s.lastDir == dir && std::abs(s.lastX - firstX) <= 1 && std::abs(s.lastY - firstY) > 1
                       && !dropped(OutlineSameWay)) {
                // Going on the same way with a jump: half a step along.
                b += inc >> 1;
                const qint64 minor = swapped ? b >> 16 : (b + (as - a - 1) * inc) >> 16;
                (vertical ? lastX : lastY) = int(minor);
            }
        }
        s.lastDir = dir;
        s.lastAxisAligned = axisAligned;
        do {
            const qint64 minor = b >> 16;
            plot(vertical ? minor : a, vertical ? a : minor);
            b += inc;
        } while (++a < as);
        didDraw = true;
    }
    s.lastX = lastX;
    s.lastY = lastY;
    return didDraw;
}

void PolygonRaster::plot(qint64 x, qint64 y) const
{
    if (x >= 0 && x < m_width && y >= m_firstRow && y < m_endRow)
        reinterpret_cast<uint32_t*>(m_bits + m_stride * y)[x] = m_pixel;
}

bool PolygonRaster::outline(const QPoint* points, int count) const
{
    if (!m_bits || !takes(points, count))
        return false;
    if (count < 2)
        return true;
    Stroke s;
    // A ring closed by hand closes with the segment before its repeated start.
    const QPoint& last = points[count - 1] == points[0] && count > 2 ? points[count - 2] : points[count - 1];
    if (!dropped(OutlineClosingJoint))
        closingSegment(last.x(), last.y(), points[0].x(), points[0].y(), s);
    QPoint p = points[0];
    for (int i = 1; i < count; ++i) {
        const bool moved = strokeSegment(p.x(), p.y(), points[i].x(), points[i].y(), s);
        // A segment that set no pixel leaves its start for the next one.
        if (moved || i == 1 || i == count - 1)
            p = points[i];
    }
    strokeSegment(p.x(), p.y(), points[0].x(), points[0].y(), s);
    return true;
}

namespace {

// Probe polygons on and around a small image: the rule's cases by hand, then
// random ones, some reaching far out.
std::vector<std::vector<QPoint>> probePolygons(int width, int height)
{
    std::vector<std::vector<QPoint>> polygons = {
        {{2, 2}, {20, 3}, {9, 18}},
        {{3, 3}, {3, 3}, {3, 3}},
        {{4, 4}, {14, 4}, {14, 12}, {4, 12}},
        {{-5, 2}, {12, 20}, {35, -4}},
        {{1, 1}, {27, 21}, {27, 1}, {1, 21}},
        {{-30000, 5}, {30000, 9}, {10, 30000}},
        {{6, -2}, {6, 30}, {7, 30}, {7, -2}},
        {{0, 0}, {29, 1}, {0, 2}},
        {{28, 22}, {-1, 21}, {28, 3}, {2, 11}, {25, 0}},
        {{10, 10}, {18, 4}},
    };
    uint32_t state = 0x7F4A7C15u;
    auto next = [&state](int low, int high) {
        state = state * 1664525u + 1013904223u;
        return low + int((state >> 8) % uint32_t(high - low + 1));
    };
    for (int i = 0; i < 120; ++i) {
        const int reach = i % 8 == 7 ? 32767 : (i % 4 == 3 ? 300 : 8);
        const int count = next(2, 8);
        std::vector<QPoint> polygon;
        for (int k = 0; k < count; ++k)
            polygon.push_back(QPoint(next(-reach, width + reach), next(-reach, height + reach)));
        polygons.push_back(polygon);
    }
    return polygons;
}

bool probesMatchOn(QImage::Format format, unsigned droppedTerms)
{
    constexpr int kWidth = 29;
    constexpr int kHeight = 23;
    const QRgb colour = qRgb(0x31, 0xC4, 0x5E);
    QImage expected(kWidth, kHeight, format);
    expected.fill(0);
    QImage drawn(kWidth, kHeight, format);
    drawn.fill(0);
    if (expected.isNull() || drawn.isNull())
        return false;
    PolygonRaster fills(drawn);
    fills.setPixelValue(0xFF000000u | colour);
    fills.dropTermsForTesting(droppedTerms);
    QPainter painter(&expected);
    painter.setClipRect(expected.rect());
    painter.setPen(QPen(QColor(colour), 0, Qt::SolidLine));
    painter.setBrush(QBrush(QColor(colour), Qt::SolidPattern));
    const qsizetype bytes = qsizetype(expected.bytesPerLine()) * kHeight;
    for (const std::vector<QPoint>& polygon : probePolygons(kWidth, kHeight)) {
        const int count = int(polygon.size());
        if (!fills.fill(polygon.data(), count))
            continue;
        fills.outline(polygon.data(), count);
        painter.drawPolygon(polygon.data(), count, Qt::OddEvenFill);
        if (std::memcmp(expected.constBits(), drawn.constBits(), size_t(bytes)) != 0)
            return false;
    }
    return true;
}

} // namespace

bool fillProbesMatch(unsigned droppedTerms)
{
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        if (!probesMatchOn(format, droppedTerms))
            return false;
    }
    return true;
}

bool fillRuleVerified()
{
    static const bool verified = [] {
        const QVersionNumber version = QVersionNumber::fromString(QString::fromLatin1(qVersion()));
        return version.majorVersion() == 5 && version.minorVersion() == 15 && fillProbesMatch();
    }();
    return verified;
}

} // namespace slides
} // namespace dz
