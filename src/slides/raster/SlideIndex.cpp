#include "DzSlideIndex.h"

#include "slides/format/SlideFormat_p.h"
#include "slides/raster/SlideIndex_p.h"
#include "slides/raster/SlideRenderer_p.h"
#include "slides/rules/DrawReasons_p.h"

#include "DzCores.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

// The index: every line and fill polygon the walk hands out, in record order, with
// the colour number in force (-1 before the first colour record), and a grid of
// cells over the slide's extent listing, for each cell, the primitives that can
// pass through it. The outermost cells reach on to infinity, so that a primitive
// outside the extent sits in the cells along its border. A view asks for the
// cells its reach covers; each primitive found is tested exactly against the
// reach and marked in a bit set, which read in order gives the primitives in
// record order without a sort.

namespace dz {

namespace {

// Two grids: a fine one for the primitives that pass through few of its cells,
// and a coarse one for the long lines and large fills, so that a line across the
// whole slide sits in a few dozen cells instead of hundreds.
constexpr int kGridSides[2] = {64, 8};
constexpr int kMostFineCells = 12;
constexpr int8_t kPolygon = 3;

struct Primitive
{
    SlidePoint a;            // a line's from, a polygon's lowest corner
    SlidePoint b;            // a line's to, a polygon's highest corner
    int32_t offset = 0;
    int32_t firstVertex = 0; // polygons: in the vertex list
    int16_t colour = -1;
    int8_t kind = 0;         // SlideLineKind, or kPolygon
    uint8_t count = 0;
};

} // namespace

struct Grid
{
    int side = 1;
    std::vector<int32_t> cellStart; // side^2 + 1 offsets into cellEntries
    std::vector<int32_t> cellEntries;
};

struct SlideIndex::Data
{
    std::vector<Primitive> primitives;
    std::vector<SlidePoint> vertices;
    Grid grids[2];
    SlideDataEnd end;
    const unsigned char* block = nullptr;
    int32_t dataSize = 0;
    unsigned char header[kSlideHeaderSize] = {};
    int64_t extentX = 1; // high X + 1
    int64_t extentY = 1;

    static int cellOf(int64_t v, int64_t extent, int side)
    {
        return int(std::clamp<int64_t>(v * side / extent - (v < 0), 0, side - 1));
    }
    int column(int64_t x, int side) const { return cellOf(x, extentX, side); }
    int row(int64_t y, int side) const { return cellOf(y, extentY, side); }
    // The cells of a grid of side that a primitive can pass through, each handed
    // to cell(index); false, without a call, when they are more than most.
    template <class Cell>
    bool cellsOf(const Primitive& p, int side, int most, const Cell& cell) const;
};

// What the index holds, for the builder and the replay below.
struct SlideIndexAccess
{
    using Data = SlideIndex::Data;
    static const Data& data(const SlideIndex& index) { return *index.m_data; }
};
using IndexData = SlideIndexAccess::Data;

namespace {

int64_t lowX(const Primitive& p) { return std::min(p.a.x, p.b.x); }
int64_t highX(const Primitive& p) { return std::max(p.a.x, p.b.x); }
int64_t lowY(const Primitive& p) { return std::min(p.a.y, p.b.y); }
int64_t highY(const Primitive& p) { return std::max(p.a.y, p.b.y); }

class Builder : public SlideRecordVisitor
{
public:
    explicit Builder(IndexData& data) : m_data(data) {}
    void line(SlideLineKind kind, int32_t offset, SlidePoint from, SlidePoint to) override
    {
        Primitive p;
        p.a = from;
        p.b = to;
        p.offset = offset;
        p.colour = m_colour;
        p.kind = int8_t(kind);
        m_data.primitives.push_back(p);
    }
    void fillPolygon(int32_t offset, const SlidePoint* vertices, int count) override
    {
        Primitive p;
        p.offset = offset;
        p.colour = m_colour;
        p.kind = kPolygon;
        p.count = uint8_t(count);
        p.firstVertex = int32_t(m_data.vertices.size());
        p.a = p.b = vertices[0];
        for (int i = 0; i < count; ++i) {
            m_data.vertices.push_back(vertices[i]);
            p.a.x = std::min(p.a.x, vertices[i].x);
            p.a.y = std::min(p.a.y, vertices[i].y);
            p.b.x = std::max(p.b.x, vertices[i].x);
            p.b.y = std::max(p.b.y, vertices[i].y);
        }
        m_data.primitives.push_back(p);
    }
    void colour(int32_t, int number) override { m_colour = int16_t(number); }

private:
    IndexData& m_data;
    int16_t m_colour = -1;
};

// Whether the segment from a to b meets the box (Liang-Barsky, in double: slide
// coordinates are exact there, and the box has a margin of pixels to spare).
bool segmentMeets(const Primitive& p, const slides::SlideReach& reach)
{
    double t0 = 0, t1 = 1;
    const double x = p.a.x, y = p.a.y;
    const double dx = double(p.b.x) - x, dy = double(p.b.y) - y;
    auto clip = [&](double q, double r) {
        // q * t <= r
        if (q == 0)
            return r >= 0;
        const double t = r / q;
        if (q < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    return clip(-dx, x - double(reach.left)) && clip(dx, double(reach.right) - x) && clip(-dy, y - double(reach.bottom))
        && clip(dy, double(reach.top) - y);
}

bool boxMeets(const Primitive& p, const slides::SlideReach& reach)
{
    return highX(p) >= reach.left && lowX(p) <= reach.right && highY(p) >= reach.bottom && lowY(p) <= reach.top;
}

bool reachesClamp(const Primitive& p, int64_t clampFrom)
{
    return std::max({std::abs(lowX(p)), std::abs(highX(p)), std::abs(lowY(p)), std::abs(highY(p))}) >= clampFrom;
}

// Indexes of so many primitives are filtered on several threads, at most these.
constexpr size_t kParallelFilterMinimum = 65536;
constexpr int kMaxFilterThreads = 8;

class IndexReplay : public slides::RecordReplay
{
public:
    IndexReplay(const IndexData& data, unsigned droppedTerms) : m_data(data), m_dropped(droppedTerms) {}

    bool drawable() const override { return m_data.end.drawable(); }
    int total() const override { return int(m_data.primitives.size()); }
    int selectedCount() const { return int(m_selected.size()); }

    int select(const slides::SlideReach& reach) override
    {
        const size_t count = m_data.primitives.size();
        std::vector<uint64_t> marked((count + 63) / 64, 0);
        for (const Grid& grid : m_data.grids) {
            const int side = grid.side;
            const int c0 = m_data.column(reach.left, side), c1 = m_data.column(reach.right, side);
            const int r0 = m_data.row(reach.bottom, side), r1 = m_data.row(reach.top, side);
            for (int r = r0; r <= r1; ++r) {
                for (int c = c0; c <= c1; ++c) {
                    const size_t cell = size_t(r * side + c);
                    for (int32_t e = grid.cellStart[cell]; e < grid.cellStart[cell + 1]; ++e) {
                        const auto id = uint32_t(grid.cellEntries[size_t(e)]);
                        marked[id >> 6] |= uint64_t(1) << (id & 63);
                    }
                }
            }
        }
        const bool keepClamped = !(m_dropped & slides::ClampedKept);
        // The marked primitives in record order that pass, from the words first to end - 1.
        auto filter = [&](size_t first, size_t end, std::vector<int32_t>& chosen) {
            for (size_t word = first; word < end; ++word) {
                for (uint64_t bits = marked[word]; bits; bits &= bits - 1) {
                    const size_t id = word * 64 + size_t(__builtin_ctzll(bits));
                    const Primitive& p = m_data.primitives[id];
                    if (keepClamped && reachesClamp(p, reach.clampFrom)) {
                        chosen.push_back(int32_t(id));
                        continue;
                    }
                    const bool meets = p.kind == kPolygon || (m_dropped & slides::SegmentTest)
                        ? boxMeets(p, reach)
                        : segmentMeets(p, reach);
                    if (meets)
                        chosen.push_back(int32_t(id));
                }
            }
        };
        m_selected.clear();
        // A large index is filtered in consecutive stretches on several threads,
        // joined in order: the same selection, sooner.
        const int parts = count >= kParallelFilterMinimum ? std::min(slides::availableCores(), kMaxFilterThreads) : 1;
        if (parts <= 1) {
            filter(0, marked.size(), m_selected);
            return int(m_selected.size());
        }
        std::vector<std::vector<int32_t>> chosen(static_cast<size_t>(parts));
        auto stretch = [&](int part) {
            filter(marked.size() * size_t(part) / size_t(parts), marked.size() * size_t(part + 1) / size_t(parts),
                   chosen[size_t(part)]);
        };
        runConcurrently(parts, stretch);
        size_t total = 0;
        for (const std::vector<int32_t>& part : chosen)
            total += part.size();
        m_selected.reserve(total);
        for (const std::vector<int32_t>& part : chosen)
            m_selected.insert(m_selected.end(), part.begin(), part.end());
        return int(m_selected.size());
    }

    void replay(int first, int end, SlideRecordVisitor& visitor) const override
    {
        int16_t current = -1;
        const bool runColours = !(m_dropped & slides::RunColours);
        if (!runColours && first < end)
            current = m_data.primitives[size_t(m_selected[size_t(first)])].colour;
        for (int i = first; i < end; ++i) {
            const Primitive& p = m_data.primitives[size_t(m_selected[size_t(i)])];
            if (p.colour != current && p.colour >= 0) {
                visitor.colour(p.offset, p.colour);
                current = p.colour;
            }
            if (p.kind == kPolygon)
                visitor.fillPolygon(p.offset, m_data.vertices.data() + p.firstVertex, p.count);
            else
                visitor.line(SlideLineKind(p.kind), p.offset, p.a, p.b);
        }
    }

private:
    const IndexData& m_data;
    unsigned m_dropped;
    std::vector<int32_t> m_selected;
};

} // namespace

template <class Cell>
bool SlideIndex::Data::cellsOf(const Primitive& p, int side, int most, const Cell& cell) const
{
    const int c0 = column(lowX(p), side), c1 = column(highX(p), side);
    const int r0 = row(lowY(p), side), r1 = row(highY(p), side);
    if (p.kind == kPolygon || c0 == c1 || r0 == r1) {
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > most)
            return false;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                cell(r * side + c);
        return true;
    }
    // Most lines cross about as many cells as their columns and rows.
    if (c1 - c0 + r1 - r0 + 1 > most)
        return false;
    // A line crossing several columns: in each, the rows of its part there, a row
    // more on either side for the rounding of the column's edges.
    const double x1 = p.a.x, y1 = p.a.y;
    const double slope = (double(p.b.y) - y1) / (double(p.b.x) - x1);
    for (int c = c0; c <= c1; ++c) {
        const double left = c == c0 ? double(lowX(p)) : double(c) * double(extentX) / side;
        const double right = c == c1 ? double(highX(p)) : double(c + 1) * double(extentX) / side;
        const double ya = y1 + slope * (left - x1), yb = y1 + slope * (right - x1);
        const int ra = std::max(r0, row(int64_t(std::floor(std::min(ya, yb))) - 1, side));
        const int rb = std::min(r1, row(int64_t(std::ceil(std::max(ya, yb))) + 1, side));
        for (int r = ra; r <= rb; ++r)
            cell(r * side + c);
    }
    return true;
}

SlideIndex::SlideIndex() = default;
SlideIndex::~SlideIndex() = default;
SlideIndex::SlideIndex(const SlideIndex&) = default;
SlideIndex& SlideIndex::operator=(const SlideIndex&) = default;

SlideIndex::SlideIndex(const SlideStruct& slide)
{
    auto data = std::make_shared<Data>();
    data->block = slide.data;
    data->dataSize = slide.dataSize;
    std::memcpy(data->header, slide.header, kSlideHeaderSize);
    const SlideHeader header = decodeSlideHeader(slide);
    data->extentX = int64_t(header.highX) + 1;
    data->extentY = int64_t(header.highY) + 1;
    Builder builder(*data);
    data->end = walkSlideRecords(slide, builder);
    data->primitives.shrink_to_fit();
    data->vertices.shrink_to_fit();

    // Two passes: count the cells' entries, then place them.
    std::vector<uint8_t> level(data->primitives.size(), 0);
    for (int g = 0; g < 2; ++g) {
        Grid& grid = data->grids[g];
        grid.side = kGridSides[g];
        const int cells = grid.side * grid.side;
        grid.cellStart.assign(size_t(cells) + 1, 0);
        for (size_t id = 0; id < data->primitives.size(); ++id) {
            if (level[id] != g)
                continue;
            if (!data->cellsOf(data->primitives[id], grid.side, g == 0 ? kMostFineCells : cells,
                               [&](int cell) { ++grid.cellStart[size_t(cell) + 1]; }))
                level[id] = 1;
        }
        for (int cell = 0; cell < cells; ++cell)
            grid.cellStart[size_t(cell) + 1] += grid.cellStart[size_t(cell)];
        grid.cellEntries.resize(size_t(grid.cellStart[size_t(cells)]));
        std::vector<int32_t> next(grid.cellStart.begin(), grid.cellStart.end() - 1);
        for (size_t id = 0; id < data->primitives.size(); ++id) {
            if (level[id] == g)
                data->cellsOf(data->primitives[id], grid.side, cells,
                              [&](int cell) { grid.cellEntries[size_t(next[size_t(cell)]++)] = int32_t(id); });
        }
    }
    m_data = std::move(data);
}

int SlideIndex::primitiveCount() const
{
    return m_data ? int(m_data->primitives.size()) : 0;
}

SlideDataEnd SlideIndex::dataEnd() const
{
    return m_data ? m_data->end : SlideDataEnd();
}

qint64 SlideIndex::memoryBytes() const
{
    if (!m_data)
        return 0;
    qint64 bytes = qint64(m_data->primitives.capacity() * sizeof(Primitive)
                          + m_data->vertices.capacity() * sizeof(SlidePoint));
    for (const Grid& grid : m_data->grids)
        bytes += qint64((grid.cellStart.capacity() + grid.cellEntries.capacity()) * sizeof(int32_t));
    return bytes;
}

bool SlideIndex::isIndexOf(const SlideStruct& slide) const
{
    return m_data && m_data->block == slide.data && m_data->dataSize == slide.dataSize
        && std::memcmp(m_data->header, slide.header, kSlideHeaderSize) == 0;
}

SlideDrawStatus drawSlideIndexed(const SlideStruct& slide, const SlideIndex& index, QImage& image,
                                 const SlideDrawOptions& options)
{
    if (!index.isIndexOf(slide))
        return drawSlide(slide, image, options);
    IndexReplay replay(SlideIndexAccess::data(index), 0);
    return slides::drawStatus(
        slides::drawSlideImageReplay(slide, image, options, replay, slides::RenderMode::Automatic, 0));
}

namespace slides {

SlideDrawCode drawSlideIndexedForTesting(const SlideStruct& slide, const SlideIndex& index, QImage& image,
                                           const SlideDrawOptions& options, RenderMode mode, int threads,
                                           unsigned droppedTerms, int* selected)
{
    if (!index.isIndexOf(slide))
        return SlideDrawCode::NoSlide;
    IndexReplay replay(SlideIndexAccess::data(index), droppedTerms);
    const SlideDrawCode result = drawSlideImageReplay(slide, image, options, replay,
                                                        mode == RenderMode::Automatic ? RenderMode::Serial : mode, threads,
                                                        (droppedTerms & ReachMargin) ? -kReachMargin : kReachMargin);
    if (selected)
        *selected = replay.selectedCount();
    return result;
}

} // namespace slides
} // namespace dz
