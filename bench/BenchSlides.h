/*
 * Generates reproducible random slides for timing, each as encoded bytes and as the list of lines
 * and polygons those bytes should draw. Both slide makers advance in steps: a random choice picks
 * a record kind, the writer encodes it, and a drawing step also stores the matching primitive in
 * absolute coordinates. They track the last point and current colour themselves, because relative
 * records and later strokes depend on them. The finished bytes can be wrapped as a slide
 * structure, and the shared slides are built once on first use and then kept. A scoped guard
 * limits the cores for serial runs.
 */
#ifndef DOZUVOZE_BENCHSLIDES_H
#define DOZUVOZE_BENCHSLIDES_H

// The slides the benchmarks draw, and what they share.

#include "DoZuvoze.h"
#include "TestWriters.h"

#include <QImage>
#include <QLine>
#include <QPixmap>
#include <QPolygon>
#include <QRandomGenerator>

#include <cstring>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace benchslides {

using testwriters::SlideWriter;

// 1023 x 767 dots in 1024 x 768 pixels fit at scale 1 with no offset, so the drawing
// coordinates of the floor are the slide coordinates themselves.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kScreenHighX = 1023;
constexpr int kScreenHighY = 767;

// Red is taken from the lowest byte of the colour value, then green, then blue. A colour equal to
// the background is inverted so that it stays visible: white on white becomes black.
inline QRgb slideColour(int number, QRgb background)
{
    const unsigned int c = KTDR_ColorRef(short(number));
    const QRgb colour = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    // The mask leaves alpha out of the comparison, so only red, green and blue decide.
    if ((colour & RGB_MASK) == (background & RGB_MASK))
        return qRgb(255 - qRed(colour), 255 - qGreen(colour), 255 - qBlue(colour));
    return colour;
}

// What the renderer hands to the painter, in order.
struct Primitive
{
    QRgb colour;
    // Selects the member that counts: the polygon when true, the line when false. The other stays
    // empty.
    bool fill;
    QLine line;
    QPolygon polygon;
};

struct BenchSlide
{
    QByteArray bytes;
    std::vector<Primitive> primitives;
    // A triangle counts as five records, and the closing end record is not counted.
    int records = 0;
};

// A drawing like a busy plan: strokes wandering about the screen, mostly short,
// offset and common-endpoint vectors, colour changes and small filled triangles.
inline BenchSlide makeSlide(int records, uint32_t seed, int highX, int highY, QRgb background)
{
    // The seed fixes the whole slide. Adding, removing or reordering any draw from the generator
    // changes everything after it, and with it the comparability of timings.
    QRandomGenerator random(seed);
    SlideWriter writer{uint16_t(highX), uint16_t(highY)};
    BenchSlide slide;
    int lastX = highX / 2, lastY = highY / 2;
    QRgb colour = qRgb(0, 0, 0);
    // The upper bound of bounded() is exclusive, so the + 1 makes the spread symmetric. The clamp
    // keeps the result on the screen: centre 5 with a draw of -20 gives 0.
    auto near = [&](int centre, int spread, int high) {
        return qBound(0, centre + random.bounded(-spread, spread + 1), high);
    };
    // A triangle adds five at once, so the total may pass the requested number by up to four.
    while (slide.records < records) {
        const int choice = random.bounded(100);
        if (choice < 35) {
            const int x1 = random.bounded(8) == 0 ? random.bounded(highX + 1) : near(lastX, 30, highX);
            const int y1 = random.bounded(8) == 0 ? random.bounded(highY + 1) : near(lastY, 30, highY);
            const int x2 = near(x1, 40, highX), y2 = near(y1, 40, highY);
            writer.vector(x1, y1, x2, y2);
            slide.primitives.push_back({colour, false, QLine(x1, y1, x2, y2), {}});
            // The first end becomes the last point, not the second; the relative records that
            // follow are measured from it.
            lastX = x1;
            lastY = y1;
            ++slide.records;
        } else if (choice < 65) {
            // Limits the offset so that the new end stays between 0 and highX: with lastX at 5, a
            // draw of -12 becomes -5 and the end lands on 0.
            const int dx = qBound(-lastX, random.bounded(-12, 13), highX - lastX);
            const int dy = qBound(-lastY, random.bounded(-12, 13), highY - lastY);
            writer.commonEndpoint(dx, dy);
            // Stored before the last point moves, since the line starts at the old one.
            slide.primitives.push_back({colour, false, QLine(lastX, lastY, lastX + dx, lastY + dy), {}});
            lastX += dx;
            lastY += dy;
            ++slide.records;
        } else if (choice < 75) {
            // Both ends are offsets from the same old last point, which moves to the first end
            // only after the primitive is stored.
            const int dx1 = qBound(-lastX, random.bounded(-10, 11), highX - lastX);
            const int dy1 = qBound(-lastY, random.bounded(-10, 11), highY - lastY);
            const int dx2 = qBound(-lastX, random.bounded(-10, 11), highX - lastX);
            const int dy2 = qBound(-lastY, random.bounded(-10, 11), highY - lastY);
            writer.offsetVector(dx1, dy1, dx2, dy2);
            slide.primitives.push_back(
                {colour, false, QLine(lastX + dx1, lastY + dy1, lastX + dx2, lastY + dy2), {}});
            lastX += dx1;
            lastY += dy1;
            ++slide.records;
        } else if (choice < 85) {
            QList<QPair<int, int>> corners;
            QPolygon polygon;
            for (int i = 0; i < 3; ++i) {
                // The same corner goes to the writer and to the primitive. A fill leaves the last
                // point where it was.
                const int x = near(lastX, 15, highX), y = near(lastY, 15, highY);
                corners << qMakePair(x, y);
                polygon << QPoint(x, y);
            }
            writer.fill(corners);
            slide.primitives.push_back({colour, true, {}, polygon});
            slide.records += 5;
        } else {
            const int number = random.bounded(8);
            writer.colour(number);
            // Stays in force for every later primitive until the next colour step, mirroring the
            // state a reader of the records carries.
            colour = slideColour(number, background);
            ++slide.records;
        }
    }
    writer.end();
    slide.bytes = writer.bytes();
    return slide;
}

// The record in its own block, as the reader leaves it.
struct Record
{
    // The bytes must hold at least a full header, as the data size is what remains after it.
    // Zeroing first leaves no field undefined.
    explicit Record(const QByteArray& bytes)
    {
        std::memset(&slide, 0, sizeof slide);
        std::memcpy(slide.header, bytes.constData(), kSlideHeaderSize);
        slide.dataSize = bytes.size() - kSlideHeaderSize;
        slide.data = static_cast<unsigned char*>(odrxAlloc(size_t(slide.dataSize)));
        std::memcpy(slide.data, bytes.constData() + kSlideHeaderSize, size_t(slide.dataSize));
    }
    ~Record() { CDoZuvoze::DestroySlideData(&slide); }
    SlideStruct slide;
};

inline const BenchSlide& bigSlide()
{
    // Built on the first call, so call this before timing starts or the generation is measured
    // too.
    static const BenchSlide slide =
        makeSlide(1000000, 0xB16, kScreenHighX, kScreenHighY, qRgb(255, 255, 255));
    return slide;
}

// A slide of the kind the drawing speed goals were set on: long vectors from
// anywhere to anywhere on the screen, offset and common-endpoint vectors, small
// filled polygons (one in 16 steps, five records each: 50,000 in 1,000,000
// records) and now and then a colour. Its 1,000,000 records set about 230 million
// line pixels in 1024 x 768.
inline BenchSlide makeDenseSlide(int records, uint32_t seed)
{
    QRandomGenerator random(seed);
    SlideWriter writer{uint16_t(kScreenHighX), uint16_t(kScreenHighY)};
    BenchSlide slide;
    const QRgb background = qRgb(255, 255, 255);
    int lastX = kScreenHighX / 2, lastY = kScreenHighY / 2;
    QRgb colour = qRgb(0, 0, 0);
    // Offsets that keep the end on the screen.
    auto offset = [&](int from, int high) { return qBound(-from, random.bounded(-12, 13), high - from); };
    while (slide.records < records) {
        // In 10,000 steps about 625 are fills worth five records, giving 12,500 records. A million
        // records thus take about 800,000 steps, 50,000 of them fills.
        const int choice = random.bounded(10000);
        if (choice < 7500) {
            const int x1 = random.bounded(kScreenHighX + 1), y1 = random.bounded(kScreenHighY + 1);
            const int x2 = random.bounded(kScreenHighX + 1), y2 = random.bounded(kScreenHighY + 1);
            writer.vector(x1, y1, x2, y2);
            slide.primitives.push_back({colour, false, QLine(x1, y1, x2, y2), {}});
            lastX = x1;
            lastY = y1;
            ++slide.records;
        } else if (choice < 8437) {
            const int dx = offset(lastX, kScreenHighX), dy = offset(lastY, kScreenHighY);
            writer.commonEndpoint(dx, dy);
            slide.primitives.push_back({colour, false, QLine(lastX, lastY, lastX + dx, lastY + dy), {}});
            lastX += dx;
            lastY += dy;
            ++slide.records;
        } else if (choice < 9250) {
            const int dx1 = offset(lastX, kScreenHighX), dy1 = offset(lastY, kScreenHighY);
            const int dx2 = offset(lastX, kScreenHighX), dy2 = offset(lastY, kScreenHighY);
            writer.offsetVector(dx1, dy1, dx2, dy2);
            slide.primitives.push_back(
                {colour, false, QLine(lastX + dx1, lastY + dy1, lastX + dx2, lastY + dy2), {}});
            lastX += dx1;
            lastY += dy1;
            ++slide.records;
        } else if (choice < 9875) {
            // The centre is drawn from the whole screen, not near the last point, so fills are
            // scattered independently of the strokes.
            const int cx = random.bounded(kScreenHighX + 1), cy = random.bounded(kScreenHighY + 1);
            QList<QPair<int, int>> corners;
            QPolygon polygon;
            for (int i = 0; i < 3; ++i) {
                const int x = qBound(0, cx + random.bounded(-15, 16), kScreenHighX);
                const int y = qBound(0, cy + random.bounded(-15, 16), kScreenHighY);
                corners << qMakePair(x, y);
                polygon << QPoint(x, y);
            }
            writer.fill(corners);
            slide.primitives.push_back({colour, true, {}, polygon});
            slide.records += 5;
        } else {
            // Draws 1 to 7, leaving out 0, which makeSlide can pick.
            const int number = random.bounded(1, 8);
            writer.colour(number);
            colour = slideColour(number, background);
            ++slide.records;
        }
    }
    writer.end();
    slide.bytes = writer.bytes();
    return slide;
}

inline const BenchSlide& denseSlide()
{
    static const BenchSlide slide = makeDenseSlide(1000000, 0xD15E);
    return slide;
}

inline const BenchSlide& denseSlide100k()
{
    // Has its own seed, so it is not the beginning of the larger dense slide.
    static const BenchSlide slide = makeDenseSlide(100000, 0x100C);
    return slide;
}

inline QPixmap whitePixmap(int width, int height)
{
    QPixmap pixmap(width, height);
    // A new pixmap has undefined content until it is filled.
    pixmap.fill(Qt::white);
    return pixmap;
}

// Keeps the calling thread on its first cores while it lives, so that the renderer
// finds only those: on one core it draws serially.
class FewCores
{
public:
    explicit FewCores(int cores)
    {
#if defined(__linux__)
        // Process id 0 means the calling thread. The saved mask is both the source of the cores
        // chosen below and what the destructor restores.
        m_pinned = sched_getaffinity(0, sizeof m_saved, &m_saved) == 0;
        if (m_pinned) {
            cpu_set_t few;
            CPU_ZERO(&few);
            int taken = 0;
            // Takes the lowest permitted cores, which need not start at 0: from 3, 5 and 7, a
            // request for two gives 3 and 5.
            for (int cpu = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
                if (CPU_ISSET(cpu, &m_saved)) {
                    CPU_SET(cpu, &few);
                    ++taken;
                }
            }
            // With fewer cores permitted than asked for, the mask is left alone and pinned()
            // reports false.
            m_pinned = taken == cores && sched_setaffinity(0, sizeof few, &few) == 0;
        }
#else
        Q_UNUSED(cores);
#endif
    }
    ~FewCores()
    {
#if defined(__linux__)
        if (m_pinned)
            sched_setaffinity(0, sizeof m_saved, &m_saved);
#endif
    }
    // Ask this before trusting a timing; it is also false on platforms other than Linux.
    bool pinned() const { return m_pinned; }

private:
    bool m_pinned = false;
#if defined(__linux__)
    cpu_set_t m_saved;
#endif
};

} // namespace benchslides

#endif
