#include "slides/raster/LineRaster_p.h"

#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QString>
#include <QVersionNumber>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace dz {
namespace slides {
namespace {

// Moves the ends of a line that lie beyond a = low or a = high onto that edge, b
// following along the line, in the operation order QPainter's stroker rounds by.
// False when the line lies wholly beyond one edge.
bool clipToEdges(double low, double high, double& a1, double& b1, double& a2, double& b2)
{
    if (a1 < low) {
        if (a2 <= low)
            return false;
        b1 += (b2 - b1) / (a2 - a1) * (low - a1);
        a1 = low;
    } else if (a1 > high) {
        if (a2 >= high)
            return false;
        b1 += (b2 - b1) / (a2 - a1) * (high - a1);
        a1 = high;
    }
    if (a2 < low) {
        b2 += (b2 - b1) / (a2 - a1) * (low - a2);
        a2 = low;
    } else if (a2 > high) {
        b2 += (b2 - b1) / (a2 - a1) * (high - a2);
        a2 = high;
    }
    return true;
}

// Right shifts of negative values round down here, as the rule needs.
static_assert((-3 >> 1) == -2 && (qint64(-65) >> 6) == -2, "arithmetic right shift");

// The 16.16 minor step, the quotient truncated toward zero. Within the box,
// |delta| * 65536 < 2^38 and the double quotient, correctly rounded, cannot reach
// the next integer: truncating it gives the integer quotient, without the much
// slower 64-bit integer division.
inline qint64 minorStep(qint64 minorDelta, qint64 majorDelta)
{
    return qint64(double(minorDelta * 65536) / double(majorDelta));
}

} // namespace

bool LineRaster::supports(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    default:
        return false;
    }
    return image.width() >= 1 && image.height() >= 1 && image.width() <= kMaxSide && image.height() <= kMaxSide
        && image.devicePixelRatio() == 1.0;
}

LineRaster::LineRaster(QImage& image, const Mapping& mapping)
    : m_bits(image.bits()),
      m_stride(image.bytesPerLine()),
      m_width(image.width()),
      m_height(image.height()),
      m_firstRow(0),
      m_endRow(image.height()),
      m_mapping(mapping)
{
}

void LineRaster::setRows(int firstRow, int endRow)
{
    m_firstRow = std::max(0, firstRow);
    m_endRow = std::max(m_firstRow, std::min(endRow, m_height));
}

int LineRaster::drawLine(int u1, int v1, int u2, int v2)
{
    const qint64 x1 = m_mapping.originX + u1;
    const qint64 x2 = m_mapping.originX + u2;
    const qint64 y1 = m_mapping.flipY ? m_mapping.originY - v1 : m_mapping.originY + v1;
    const qint64 y2 = m_mapping.flipY ? m_mapping.originY - v2 : m_mapping.originY + v2;
    if (m_droppedTerms)
        return drawDeviceLine<true>(x1, y1, x2, y2);
    return drawDeviceLine<false>(x1, y1, x2, y2);
}

int LineRaster::plot(qint64 x, qint64 y) const
{
    if (x < 0 || x >= m_width || y < m_firstRow || y >= m_endRow)
        return 0;
    reinterpret_cast<uint32_t*>(m_bits + qsizetype(y) * m_stride)[x] = m_pixel;
    return 1;
}

template <bool Ablatable>
int LineRaster::drawDeviceLine(qint64 x1, qint64 y1, qint64 x2, qint64 y2) const
{
    Run run;
    const int plotted = planDeviceLine<Ablatable>(x1, y1, x2, y2, &run);
    if (plotted >= 0)
        return plotted;
    return drawRun(run, m_pixel, m_firstRow, m_endRow);
}

bool LineRaster::plan(int u1, int v1, int u2, int v2, Run* run) const
{
    const qint64 x1 = m_mapping.originX + u1;
    const qint64 x2 = m_mapping.originX + u2;
    const qint64 y1 = m_mapping.flipY ? m_mapping.originY - v1 : m_mapping.originY + v1;
    const qint64 y2 = m_mapping.flipY ? m_mapping.originY - v2 : m_mapping.originY + v2;
    return planDeviceLine<false>(x1, y1, x2, y2, run) < 0;
}

// The pixels of a line in the whole image as a run (-1), or, with terms dropped
// for a test, the pixels set straight away (how many). 0: none.
template <bool Ablatable>
int LineRaster::planDeviceLine(qint64 x1, qint64 y1, qint64 x2, qint64 y2, Run* run) const
{
    if (x1 == x2 && y1 == y2) {
        if (Ablatable && dropped(ZeroLengthPoint))
            return 0;
        if (x1 < 0 || x1 >= m_width || y1 < 0 || y1 >= m_height)
            return 0;
        *run = Run{qint64(x1) << 16, 0, y1, 1, true};
        return -1;
    }

    // The ends in 26.6 fixed point. Ends inside the box need neither clipping nor
    // rounding, which is the common case.
    qint64 fx1, fy1, fx2, fy2;
    const qint64 boxRight = qint64(m_width) + 1;
    const qint64 boxBottom = qint64(m_height) + 1;
    auto inBox = [](qint64 value, qint64 high) { return value >= -1 && value <= high; };
    if (inBox(x1, boxRight) && inBox(x2, boxRight) && inBox(y1, boxBottom) && inBox(y2, boxBottom)) {
        fx1 = x1 * 64;
        fy1 = y1 * 64;
        fx2 = x2 * 64;
        fy2 = y2 * 64;
    } else {
        double rx1 = double(x1), ry1 = double(y1), rx2 = double(x2), ry2 = double(y2);
        if (!(Ablatable && dropped(BoxClip))) {
            if (!clipToEdges(-1.0, double(boxRight), rx1, ry1, rx2, ry2)
                || !clipToEdges(-1.0, double(boxBottom), ry1, rx1, ry2, rx2))
                return 0;
        }
        if (Ablatable && dropped(Truncate26Dot6)) {
            fx1 = std::llround(rx1 * 64);
            fy1 = std::llround(ry1 * 64);
            fx2 = std::llround(rx2 * 64);
            fy2 = std::llround(ry2 * 64);
        } else {
            fx1 = qint64(rx1 * 64);
            fy1 = qint64(ry1 * 64);
            fx2 = qint64(rx2 * 64);
            fy2 = qint64(ry2 * 64);
        }
    }

    const qint64 spanX = fx2 > fx1 ? fx2 - fx1 : fx1 - fx2;
    const qint64 spanY = fy2 > fy1 ? fy2 - fy1 : fy1 - fy2;
    if (spanX == 0 && spanY == 0)
        return 0;
    const bool yMajor = spanX < spanY;
    qint64 a1 = yMajor ? fy1 : fx1;
    qint64 b1 = yMajor ? fx1 : fy1;
    qint64 a2 = yMajor ? fy2 : fx2;
    qint64 b2 = yMajor ? fx2 : fy2;
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const qint64 lineA1 = a1;
    const qint64 lineB1 = b1;
    const qint64 lineA2 = a2;

    // Unclipped ends (a dropped BoxClip) may lie too far out for minorStep.
    const qint64 inc = Ablatable ? (b2 - b1) * 65536 / (a2 - a1) : minorStep(b2 - b1, a2 - a1);
    qint64 n = b1 * 1024;
    if (!(Ablatable && dropped(StartCap))) {
        a1 -= 32;
        n -= inc >> 1;
    }
    if (!(Ablatable && dropped(EndCap)))
        a2 += 32;
    const qint64 first = (a1 + 32) >> 6;
    const qint64 end = (a2 + 32) >> 6;
    const bool lateSample = inc > 0 && !(Ablatable && dropped(PositiveSlopeLateSample));
    n += (inc * (first * 64 - a1 + (lateSample ? 32 : 0))) >> 6;

    // Major pixels outside the image are skipped arithmetically (the rows drawn
    // are the run's to choose).
    const qint64 majorLow = 0;
    const qint64 majorHigh = yMajor ? m_height : m_width;
    const qint64 minorLow = 0;
    const qint64 minorHigh = yMajor ? m_width : m_height;
    qint64 from = std::max(first, majorLow);
    const qint64 to = std::min(end, majorHigh);
    if (from >= to)
        return 0;
    n += inc * (from - first);

    if (Ablatable && dropped(Step16Dot16)) {
        // The same samples on the exact line instead of the 16.16 steps.
        int count = 0;
        const double slope = double(b2 - lineB1) / double(lineA2 - lineA1);
        for (qint64 major = from; major < to; ++major) {
            const double sample = double(major * 64 + (lateSample ? 32 : 0));
            const qint64 minor = qint64(std::floor((double(lineB1) + slope * (sample - double(lineA1))) / 64.0));
            count += yMajor ? plot(minor, major) : plot(major, minor);
        }
        return count;
    }

    // The minor coordinate moves one way only: the steps whose minor pixel lies in
    // the image are one run.
    *run = Run{n, inc, from, to - from, yMajor};
    if (!keepMinor(*run, minorLow, minorHigh))
        return 0;
    return -1;
}

// Keeps the steps of run whose minor pixel lies in low to high - 1: one run, found
// by integer division. Most runs lie wholly inside and need no division.
bool LineRaster::keepMinor(Run& run, qint64 minorLow, qint64 minorHigh)
{
    const qint64 n = run.n, inc = run.inc, steps = run.steps;
    const qint64 firstMinor = n >> 16;
    const qint64 lastMinor = (n + inc * (steps - 1)) >> 16;
    if (std::min(firstMinor, lastMinor) >= minorLow && std::max(firstMinor, lastMinor) < minorHigh)
        return true;
    const qint64 low = minorLow << 16;
    const qint64 high = minorHigh << 16;
    qint64 skip = 0;
    qint64 end = steps;
    if (inc == 0) {
        end = firstMinor >= minorLow && firstMinor < minorHigh ? steps : 0;
    } else if (inc > 0) {
        // n + inc * k >= low from the first step on, and < high before the last.
        skip = n >= low ? 0 : (low - n + inc - 1) / inc;
        end = std::min(steps, n >= high ? 0 : (high - n + inc - 1) / inc);
    } else {
        const qint64 down = -inc;
        skip = n >= high ? (n - high) / down + 1 : 0;
        end = std::min(steps, n >= low ? (n - low) / down + 1 : 0);
    }
    if (skip >= end)
        return false;
    run.n = n + inc * skip;
    run.from += skip;
    run.steps = end - skip;
    return true;
}

namespace {

// The first k >= 0 with n + inc * k >= target, for inc > 0: the double quotient,
// off by one at most, put right exactly (no 64-bit division, which a line drawn
// into many bands would pay in each).
inline qint64 firstStepReaching(qint64 n, qint64 inc, qint64 target)
{
    if (n >= target)
        return 0;
    qint64 k = qint64(double(target - n) / double(inc));
    while (n + inc * k < target)
        ++k;
    while (k > 0 && n + inc * (k - 1) >= target)
        --k;
    return k;
}

} // namespace

int LineRaster::drawRun(Run run, uint32_t pixel, int firstRow, int endRow) const
{
    if (!run.yMajor) {
        // The steps whose row n >> 16 lies in firstRow to endRow - 1, as keepMinor finds them.
        const qint64 low = qint64(firstRow) << 16, high = qint64(endRow) << 16;
        const qint64 last = run.n + run.inc * (run.steps - 1);
        if (std::min(run.n, last) < low || std::max(run.n, last) >= high) {
            qint64 skip = 0, end = 0;
            if (run.inc > 0) {
                skip = firstStepReaching(run.n, run.inc, low);
                end = firstStepReaching(run.n, run.inc, high);
            } else if (run.inc < 0) {
                skip = firstStepReaching(-run.n, -run.inc, 1 - high);
                end = firstStepReaching(-run.n, -run.inc, 1 - low);
            } else if (run.n >= low && run.n < high) {
                end = run.steps;
            }
            end = std::min(end, run.steps);
            if (skip >= end)
                return 0;
            run.n += run.inc * skip;
            run.from += skip;
            run.steps = end - skip;
        }
    } else {
        const qint64 from = std::max<qint64>(run.from, firstRow);
        const qint64 to = std::min<qint64>(run.from + run.steps, endRow);
        if (from >= to)
            return 0;
        run.n += run.inc * (from - run.from);
        run.from = from;
        run.steps = to - from;
    }
    // Locals, since the pixel stores might otherwise alias the members.
    const qsizetype stride = m_stride;
    qint64 n = run.n;
    const qint64 inc = run.inc;
    if (run.yMajor) {
        uchar* row = m_bits + qsizetype(run.from) * stride;
        for (qint64 i = 0; i < run.steps; ++i, row += stride, n += inc)
            reinterpret_cast<uint32_t*>(row)[n >> 16] = pixel;
    } else {
        uchar* const bits = m_bits;
        for (qint64 x = run.from; x < run.from + run.steps; ++x, n += inc)
            reinterpret_cast<uint32_t*>(bits + qsizetype(n >> 16) * stride)[x] = pixel;
    }
    return int(run.steps);
}

namespace {

// Probe lines in drawing coordinates: every octant, axis-parallel and diagonal
// lines, lines of zero length, and lines clipped at every edge, from near and from
// far outside. A small fixed generator keeps them the same in every process.
struct ProbeLine
{
    int x1, y1, x2, y2;
};

std::vector<ProbeLine> probeLines(int width, int height)
{
    std::vector<ProbeLine> lines = {
        {4, 4, 4, 4},     {0, 0, 0, 0},      {-1, 3, -1, 3},   {5, 3, 20, 3},   {20, 7, 5, 7},
        {6, 1, 6, 19},    {9, 19, 9, 1},     {2, 2, 17, 17},   {17, 2, 2, 17},  {3, 5, 25, 11},
        {25, 16, 3, 9},   {8, 2, 13, 21},    {14, 21, 10, 1},  {-40, -9, 60, 30}, {-536870912, 7, 536870912, 13},
        {11, -536870912, 13, 536870912}, {-900, 1000, 1200, -800}, {28, -3, -4, 25}, {-7, 30, 40, -12},
        // Rising lines whose samples fall exactly on pixel edges, without and with
        // the flipped mapping: the 16.16 rounding decides them.
        {17, 6, 21, 15},  {6, 17, 15, 21},   {14, 14, 18, 5},  {3, 3, 12, -1},
    };
    uint32_t state = 0x2545F491u;
    auto next = [&state](int low, int high) {
        state = state * 1664525u + 1013904223u;
        return low + int((state >> 8) % uint32_t(high - low + 1));
    };
    for (int i = 0; i < 160; ++i) {
        const int reach = i % 8 == 7 ? 1 << 29 : (i % 4 == 3 ? 400 : 12);
        ProbeLine line{next(-reach, width + reach), next(-reach, height + reach), 0, 0};
        line.x2 = i % 2 ? next(-12, width + 12) : line.x1 + next(-30, 30);
        line.y2 = i % 2 ? next(-12, height + 12) : line.y1 + next(-30, 30);
        lines.push_back(line);
    }
    return lines;
}

bool probesMatchOn(QImage::Format format, const LineRaster::Mapping& mapping, unsigned droppedTerms)
{
    constexpr int kWidth = 29;
    constexpr int kHeight = 23;
    const QRgb colour = qRgb(0x12, 0x9A, 0xE7);
    QImage expected(kWidth, kHeight, format);
    expected.fill(0);
    QImage drawn(kWidth, kHeight, format);
    drawn.fill(0);
    if (expected.isNull() || drawn.isNull())
        return false;

    LineRaster raster(drawn, mapping);
    raster.setColour(colour);
    raster.dropTermsForTesting(droppedTerms);
    QPainter painter(&expected);
    // As the renderer sets its painter up; also much faster.
    painter.setClipRect(expected.rect());
    if (mapping.flipY) {
        const int fh = int(mapping.originY) - 2;
        painter.setWindow(QRect(0, 0, kWidth - 4, fh));
        painter.setViewport(QRect(int(mapping.originX), int(mapping.originY), kWidth - 4, -fh));
    }
    painter.setPen(QPen(QColor(colour), 1, Qt::SolidLine));
    const qsizetype bytes = qsizetype(expected.bytesPerLine()) * kHeight;
    for (const ProbeLine& probe : probeLines(kWidth, kHeight)) {
        const QLine line(probe.x1, probe.y1, probe.x2, probe.y2);
        painter.drawLines(&line, 1);
        raster.drawLine(probe.x1, probe.y1, probe.x2, probe.y2);
        if (std::memcmp(expected.constBits(), drawn.constBits(), size_t(bytes)) != 0)
            return false;
    }
    return true;
}

bool runtimeQtIsVerified()
{
    const QVersionNumber version = QVersionNumber::fromString(QString::fromLatin1(qVersion()));
    return version.majorVersion() == 5 && version.minorVersion() == 15;
}

} // namespace

bool lineProbesMatch(unsigned droppedTerms)
{
    // Device coordinates, as the renderer draws, and a flipped window and viewport
    // mapping (u, v) to (ox + u, oy + fh - v); here ox = 3, oy = 2, fh = 18.
    const LineRaster::Mapping flipped{3, 20, true};
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        if (!probesMatchOn(format, LineRaster::Mapping{}, droppedTerms)
            || !probesMatchOn(format, flipped, droppedTerms))
            return false;
    }
    return true;
}

bool lineRuleVerified()
{
    static const bool verified = runtimeQtIsVerified() && lineProbesMatch();
    return verified;
}

} // namespace slides
} // namespace dz
