// A slide as a DXF R2000 drawing, in slide units.
//
// An R2000 file needs more than its entities: the header with $ACADVER and
// $HANDSEED (above every handle used), the class records of the WIPEOUT entity and
// its variables object, the symbol tables with the entries every reader expects
// (the *ACTIVE viewport, the line types ByBlock, ByLayer and Continuous, layer 0,
// text style and dimension style Standard, the application ACAD, the block records
// of model space and paper space), the two blocks of those spaces, and the root
// dictionary with ACAD_GROUP. Every object has a handle (group 5, hexadecimal) and
// names its owner (group 330).
//
// The entities are written in two walks over the records: the first counts them,
// so that the header can give $HANDSEED before the first entity is written; the
// second writes them.

#include "DzVector.h"
#include "slides/format/SlideFormat_p.h"
#include "slides/format/SlideWalk_p.h"
#include "slides/rules/DrawReasons_p.h"
#include "slides/vector/DxfTags_p.h"
#include "slides/vector/VectorText_p.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <vector>

namespace dz {
namespace slides {
namespace {

// The colour before the first colour record, and colour 0 when it does not erase:
// the colour CAD programs show black on white and white on black.
constexpr int kForegroundAci = 7;
// A polyline is ended and a new one begun after this many vertices.
constexpr size_t kMaxPolylineVertices = 8192;

// Handles of the objects around the entities; the entities follow.
enum Handle : uint32_t {
    kVportTable = 1,
    kVportActive,
    kLtypeTable,
    kLtypeByBlock,
    kLtypeByLayer,
    kLtypeContinuous,
    kLayerTable,
    kLayerZero,
    kStyleTable,
    kStyleStandard,
    kViewTable,
    kUcsTable,
    kAppidTable,
    kAppidAcad,
    kDimstyleTable,
    kDimstyleStandard,
    kBlockRecordTable,
    kModelSpaceRecord,
    kPaperSpaceRecord,
    kModelSpaceBlock,
    kModelSpaceBlockEnd,
    kPaperSpaceBlock,
    kPaperSpaceBlockEnd,
    kRootDictionary,
    kGroupDictionary,
    kWipeoutVariables,
    kFirstEntity
};

struct PointF
{
    double x;
    double y;
};

// Fill vertices are 16-bit values, so these products stay far inside 64 bits.
int64_t turn(const SlidePoint& a, const SlidePoint& b, const SlidePoint& c)
{
    return (int64_t(b.x) - a.x) * (int64_t(c.y) - a.y) - (int64_t(b.y) - a.y) * (int64_t(c.x) - a.x);
}

// All vertices on one line (or one point): a polygon without area.
bool collinear(const SlidePoint* points, int count)
{
    int apart = 1;
    while (apart < count && points[apart].x == points[0].x && points[apart].y == points[0].y)
        ++apart;
    for (int i = apart + 1; i < count; ++i) {
        if (turn(points[0], points[apart], points[i]) != 0)
            return false;
    }
    return true;
}

// Every corner turns the same way (or not at all): a convex quadrilateral, which
// a SOLID fills as the odd-even rule does.
bool convexQuadrilateral(const SlidePoint* p)
{
    int positive = 0, negative = 0;
    for (int i = 0; i < 4; ++i) {
        const int64_t corner = turn(p[i], p[(i + 1) % 4], p[(i + 2) % 4]);
        positive += corner > 0;
        negative += corner < 0;
    }
    return positive == 0 || negative == 0;
}

// The entities of the slide, as a handler of the record walk. Counting, it only
// counts what it would write.
class DxfEntities
{
public:
    // Writes with tags, or only counts without them.
    DxfEntities(DxfTags* tags, const bool (&erasing)[256]) : m_tags(tags), m_erasing(erasing) {}

    uint32_t count() const { return m_count; }

    // Walk handler.
    int32_t stopOffset() const { return INT32_MAX; }
    void skipped(int32_t, uint16_t) {}
    void colour(int32_t, unsigned number)
    {
        m_erases = m_erasing[number];
        m_aci = number == 0 ? kForegroundAci : int(number);
    }
    void line(SlideLineKind, int32_t, SlidePoint from, SlidePoint to)
    {
        if (m_erases) {
            finishRun();
            eraseLine(from, to);
            return;
        }
        if (!m_run.empty() && m_runAci == m_aci && same(from, m_run.back()) && m_run.size() < kMaxPolylineVertices) {
            m_run.push_back(to);
            return;
        }
        finishRun();
        m_run.push_back(from);
        m_run.push_back(to);
        m_runAci = m_aci;
    }
    void polygon(int32_t, const SlidePoint* vertices, int count)
    {
        finishRun();
        // The renderer shows nothing of a polygon whose corners are all one point.
        if (std::all_of(vertices + 1, vertices + count, [&](const SlidePoint& p) { return same(p, vertices[0]); }))
            return;
        if (collinear(vertices, count)) {
            outline(vertices, count);
            return;
        }
        if (m_erases) {
            std::vector<PointF> area;
            for (int i = 0; i < count; ++i)
                area.push_back(PointF{double(vertices[i].x), double(vertices[i].y)});
            wipeout(area);
        } else if (count == 3 || (count == 4 && convexQuadrilateral(vertices))) {
            solid(vertices, count);
        } else {
            hatch(vertices, count);
        }
    }

    void finishRun()
    {
        if (m_run.size() == 2) {
            lineEntity(m_run[0], m_run[1], m_runAci);
        } else if (m_run.size() > 2 && begin("LWPOLYLINE", m_runAci)) {
            m_tags->tag(100, "AcDbPolyline");
            m_tags->tag(90, int64_t(m_run.size()));
            m_tags->tag(70, int64_t(0));
            for (const SlidePoint& point : m_run)
                m_tags->slidePoint(10, point.x, point.y);
        }
        m_run.clear();
    }

private:
    static bool same(const SlidePoint& a, const SlidePoint& b) { return a.x == b.x && a.y == b.y; }

    // Starts an entity on layer 0 of model space; false while counting.
    bool begin(const char* type, int aci)
    {
        const uint32_t handle = kFirstEntity + m_count++;
        if (!m_tags)
            return false;
        m_tags->entity(type, handle, kModelSpaceRecord);
        if (aci > 0)
            m_tags->tag(62, int64_t(aci));
        return true;
    }

    void lineEntity(const SlidePoint& from, const SlidePoint& to, int aci)
    {
        if (!begin("LINE", aci))
            return;
        m_tags->tag(100, "AcDbLine");
        m_tags->slidePoint(10, from.x, from.y);
        m_tags->slidePoint(11, to.x, to.y);
    }

    // What the renderer shows of a polygon without area: its outline.
    void outline(const SlidePoint* vertices, int count)
    {
        if (m_erases) {
            for (int i = 0; i < count; ++i)
                eraseLine(vertices[i], vertices[(i + 1) % count]);
            return;
        }
        if (count <= 2) {
            lineEntity(vertices[0], vertices[count - 1], m_aci);
            return;
        }
        if (!begin("LWPOLYLINE", m_aci))
            return;
        m_tags->tag(100, "AcDbPolyline");
        m_tags->tag(90, int64_t(count));
        m_tags->tag(70, int64_t(1)); // closed
        for (int i = 0; i < count; ++i)
            m_tags->slidePoint(10, vertices[i].x, vertices[i].y);
    }

    // A SOLID lists its corners as first, second, fourth, third.
    void solid(const SlidePoint* v, int count)
    {
        if (!begin("SOLID", m_aci))
            return;
        m_tags->tag(100, "AcDbTrace");
        const SlidePoint& third = v[2];
        const SlidePoint& fourth = count == 4 ? v[3] : v[2];
        m_tags->slidePoint(10, v[0].x, v[0].y);
        m_tags->slidePoint(11, v[1].x, v[1].y);
        m_tags->slidePoint(12, fourth.x, fourth.y);
        m_tags->slidePoint(13, third.x, third.y);
    }

    void hatch(const SlidePoint* vertices, int count)
    {
        if (!begin("HATCH", m_aci))
            return;
        m_tags->tag(100, "AcDbHatch");
        m_tags->tag(10, int64_t(0));
        m_tags->tag(20, int64_t(0));
        m_tags->tag(30, int64_t(0));
        m_tags->tag(210, int64_t(0));
        m_tags->tag(220, int64_t(0));
        m_tags->tag(230, int64_t(1));
        m_tags->tag(2, "SOLID");
        m_tags->tag(70, int64_t(1));  // solid fill
        m_tags->tag(71, int64_t(0));  // not associative
        m_tags->tag(91, int64_t(1));  // one boundary path,
        m_tags->tag(92, int64_t(3));  // external, a polyline
        m_tags->tag(72, int64_t(0));  // without bulges,
        m_tags->tag(73, int64_t(1));  // closed
        m_tags->tag(93, int64_t(count));
        for (int i = 0; i < count; ++i)
            m_tags->slidePoint(10, vertices[i].x, vertices[i].y);
        m_tags->tag(97, int64_t(0));  // no source objects
        m_tags->tag(75, int64_t(0));  // odd parity
        m_tags->tag(76, int64_t(1));  // predefined pattern
        m_tags->tag(98, int64_t(0));  // no seed points
    }

    // A rectangle one unit wide around the line, reaching half a unit beyond its
    // ends, as a one-pixel line with square ends covers its pixels at slide scale.
    void eraseLine(const SlidePoint& from, const SlidePoint& to)
    {
        const double dx = double(to.x) - from.x;
        const double dy = double(to.y) - from.y;
        const double length = std::hypot(dx, dy);
        const double ux = length > 0 ? dx / length * 0.5 : 0.5;
        const double uy = length > 0 ? dy / length * 0.5 : 0;
        const double nx = -uy, ny = ux;
        wipeout({{from.x - ux + nx, from.y - uy + ny},
                 {to.x + ux + nx, to.y + uy + ny},
                 {to.x + ux - nx, to.y + uy - ny},
                 {from.x - ux - nx, from.y - uy - ny}});
    }

    // The clipping polygon of a WIPEOUT is given in the unit square of its frame,
    // -0.5 to 0.5, with v pointing down; the frame is the polygon's bounding box.
    void wipeout(std::vector<PointF> area)
    {
        if (!begin("WIPEOUT", 0))
            return;
        for (PointF& point : area)
            point.x *= m_tags->xScale();
        double minX = area[0].x, maxX = area[0].x, minY = area[0].y, maxY = area[0].y;
        for (const PointF& point : area) {
            minX = std::min(minX, point.x);
            maxX = std::max(maxX, point.x);
            minY = std::min(minY, point.y);
            maxY = std::max(maxY, point.y);
        }
        const double width = maxX - minX;
        const double height = maxY - minY;
        m_tags->tag(100, "AcDbWipeout");
        m_tags->tag(90, int64_t(0));
        m_tags->real(10, minX);
        m_tags->real(20, minY);
        m_tags->tag(30, int64_t(0));
        m_tags->real(11, width);
        m_tags->tag(21, int64_t(0));
        m_tags->tag(31, int64_t(0));
        m_tags->tag(12, int64_t(0));
        m_tags->real(22, height);
        m_tags->tag(32, int64_t(0));
        m_tags->tag(13, int64_t(1));
        m_tags->tag(23, int64_t(1));
        m_tags->tag(340, int64_t(0));
        m_tags->tag(70, int64_t(7));  // shown, also when not aligned, clipped
        m_tags->tag(280, int64_t(1)); // clipping on
        m_tags->tag(281, int64_t(50));
        m_tags->tag(282, int64_t(50));
        m_tags->tag(283, int64_t(0));
        m_tags->tag(360, int64_t(0));
        m_tags->tag(71, int64_t(2)); // a polygon,
        m_tags->tag(91, int64_t(area.size() + 1)); // closed by its first vertex again
        for (size_t i = 0; i <= area.size(); ++i) {
            const PointF& point = area[i % area.size()];
            m_tags->real(14, (point.x - minX) / width - 0.5);
            m_tags->real(24, 0.5 - (point.y - minY) / height);
        }
    }

    DxfTags* m_tags;
    const bool (&m_erasing)[256];
    uint32_t m_count = 0;
    int m_aci = kForegroundAci;
    bool m_erases = false;
    std::vector<SlidePoint> m_run;
    int m_runAci = kForegroundAci;
};

void symbolTable(DxfTags& tags, const char* name, uint32_t handle, int entries)
{
    tags.tag(0, "TABLE");
    tags.tag(2, name);
    tags.handle(5, handle);
    tags.tag(330, "0");
    tags.tag(100, "AcDbSymbolTable");
    tags.tag(70, int64_t(entries));
}

void tableRecord(DxfTags& tags, const char* type, uint32_t handle, uint32_t table, const char* subclass,
                 const char* name, int handleCode = 5)
{
    tags.tag(0, type);
    tags.handle(handleCode, handle);
    tags.handle(330, table);
    tags.tag(100, "AcDbSymbolTableRecord");
    tags.tag(100, subclass);
    tags.tag(2, name);
    tags.tag(70, int64_t(0));
}

void endTable(DxfTags& tags)
{
    tags.tag(0, "ENDTAB");
}

void header(DxfTags& tags, uint16_t highX, uint16_t highY, uint32_t handleSeed, const char* comment)
{
    auto point = [&](const char* name, int64_t x, int64_t y, bool withZ) {
        tags.tag(9, name);
        tags.slidePoint(10, x, y);
        if (withZ)
            tags.tag(30, int64_t(0));
    };
    tags.tag(0, "SECTION");
    tags.tag(2, "HEADER");
    // After the section's start, where readers that tell DXF by its first lines look.
    if (comment)
        tags.tag(999, comment);
    tags.tag(9, "$ACADVER");
    tags.tag(1, "AC1015");
    tags.tag(9, "$DWGCODEPAGE");
    tags.tag(3, "ANSI_1252");
    point("$INSBASE", 0, 0, true);
    point("$EXTMIN", 0, 0, true);
    point("$EXTMAX", highX, highY, true);
    point("$LIMMIN", 0, 0, false);
    point("$LIMMAX", highX, highY, false);
    tags.tag(9, "$INSUNITS");
    tags.tag(70, int64_t(0)); // unitless: slide units
    tags.tag(9, "$HANDSEED");
    tags.handle(5, handleSeed);
    tags.tag(0, "ENDSEC");
}

void classes(DxfTags& tags)
{
    auto dxfClass = [&](const char* name, const char* cppName, int proxyFlags, bool entity) {
        tags.tag(0, "CLASS");
        tags.tag(1, name);
        tags.tag(2, cppName);
        tags.tag(3, "WipeOut");
        tags.tag(90, int64_t(proxyFlags));
        tags.tag(280, int64_t(0));
        tags.tag(281, int64_t(entity ? 1 : 0));
    };
    tags.tag(0, "SECTION");
    tags.tag(2, "CLASSES");
    dxfClass("WIPEOUTVARIABLES", "AcDbWipeoutVariables", 0, false);
    dxfClass("WIPEOUT", "AcDbWipeout", 127, true);
    tags.tag(0, "ENDSEC");
}

void tables(DxfTags& tags, uint16_t highX, uint16_t highY)
{
    tags.tag(0, "SECTION");
    tags.tag(2, "TABLES");

    // The view opens on the whole drawing area.
    symbolTable(tags, "VPORT", kVportTable, 1);
    tableRecord(tags, "VPORT", kVportActive, kVportTable, "AcDbViewportTableRecord", "*ACTIVE");
    tags.point(10, 0, 0);
    tags.point(11, 1, 1);
    tags.real(12, highX * tags.xScale() / 2.0);
    tags.real(22, highY / 2.0);
    tags.point(13, 0, 0);
    tags.point(14, 1, 1);
    tags.point(15, 0, 0);
    tags.tag(16, int64_t(0));
    tags.tag(26, int64_t(0));
    tags.tag(36, int64_t(1));
    tags.tag(17, int64_t(0));
    tags.tag(27, int64_t(0));
    tags.tag(37, int64_t(0));
    tags.real(40, std::max(1.0, highY * 1.05));
    tags.real(41, highY > 0 ? highX * tags.xScale() / highY : 1.0);
    tags.tag(42, int64_t(50));
    tags.tag(43, int64_t(0));
    tags.tag(44, int64_t(0));
    tags.tag(50, int64_t(0));
    tags.tag(51, int64_t(0));
    tags.tag(71, int64_t(0));
    tags.tag(72, int64_t(100));
    tags.tag(73, int64_t(1));
    tags.tag(74, int64_t(3));
    tags.tag(75, int64_t(0));
    tags.tag(76, int64_t(0));
    tags.tag(77, int64_t(0));
    tags.tag(78, int64_t(0));
    endTable(tags);

    symbolTable(tags, "LTYPE", kLtypeTable, 3);
    const struct
    {
        uint32_t handle;
        const char* name;
    } lineTypes[] = {{kLtypeByBlock, "ByBlock"}, {kLtypeByLayer, "ByLayer"}, {kLtypeContinuous, "Continuous"}};
    for (const auto& lineType : lineTypes) {
        tableRecord(tags, "LTYPE", lineType.handle, kLtypeTable, "AcDbLinetypeTableRecord", lineType.name);
        tags.tag(3, lineType.handle == kLtypeContinuous ? "Solid line" : "");
        tags.tag(72, int64_t(65));
        tags.tag(73, int64_t(0));
        tags.tag(40, int64_t(0));
    }
    endTable(tags);

    symbolTable(tags, "LAYER", kLayerTable, 1);
    tableRecord(tags, "LAYER", kLayerZero, kLayerTable, "AcDbLayerTableRecord", "0");
    tags.tag(62, int64_t(kForegroundAci));
    tags.tag(6, "Continuous");
    endTable(tags);

    symbolTable(tags, "STYLE", kStyleTable, 1);
    tableRecord(tags, "STYLE", kStyleStandard, kStyleTable, "AcDbTextStyleTableRecord", "Standard");
    tags.tag(40, int64_t(0));
    tags.tag(41, int64_t(1));
    tags.tag(50, int64_t(0));
    tags.tag(71, int64_t(0));
    tags.real(42, 2.5);
    tags.tag(3, "txt");
    tags.tag(4, "");
    endTable(tags);

    symbolTable(tags, "VIEW", kViewTable, 0);
    endTable(tags);
    symbolTable(tags, "UCS", kUcsTable, 0);
    endTable(tags);

    symbolTable(tags, "APPID", kAppidTable, 1);
    tableRecord(tags, "APPID", kAppidAcad, kAppidTable, "AcDbRegAppTableRecord", "ACAD");
    endTable(tags);

    symbolTable(tags, "DIMSTYLE", kDimstyleTable, 1);
    tags.tag(100, "AcDbDimStyleTable");
    // Dimension styles carry their handle in group 105.
    tableRecord(tags, "DIMSTYLE", kDimstyleStandard, kDimstyleTable, "AcDbDimStyleTableRecord", "Standard", 105);
    endTable(tags);

    symbolTable(tags, "BLOCK_RECORD", kBlockRecordTable, 2);
    tableRecord(tags, "BLOCK_RECORD", kModelSpaceRecord, kBlockRecordTable, "AcDbBlockTableRecord", "*Model_Space");
    tableRecord(tags, "BLOCK_RECORD", kPaperSpaceRecord, kBlockRecordTable, "AcDbBlockTableRecord", "*Paper_Space");
    endTable(tags);

    tags.tag(0, "ENDSEC");
}

void blocks(DxfTags& tags)
{
    auto block = [&](const char* name, uint32_t record, uint32_t begin, uint32_t end, bool paper) {
        tags.entity("BLOCK", begin, record, paper);
        tags.tag(100, "AcDbBlockBegin");
        tags.tag(2, name);
        tags.tag(70, int64_t(0));
        tags.point(10, 0, 0);
        tags.tag(30, int64_t(0));
        tags.tag(3, name);
        tags.tag(1, "");
        tags.entity("ENDBLK", end, record, paper);
        tags.tag(100, "AcDbBlockEnd");
    };
    tags.tag(0, "SECTION");
    tags.tag(2, "BLOCKS");
    block("*Model_Space", kModelSpaceRecord, kModelSpaceBlock, kModelSpaceBlockEnd, false);
    block("*Paper_Space", kPaperSpaceRecord, kPaperSpaceBlock, kPaperSpaceBlockEnd, true);
    tags.tag(0, "ENDSEC");
}

void objects(DxfTags& tags)
{
    auto ownedByRoot = [&] {
        tags.tag(102, "{ACAD_REACTORS");
        tags.handle(330, kRootDictionary);
        tags.tag(102, "}");
        tags.handle(330, kRootDictionary);
    };
    tags.tag(0, "SECTION");
    tags.tag(2, "OBJECTS");
    tags.tag(0, "DICTIONARY");
    tags.handle(5, kRootDictionary);
    tags.tag(330, "0");
    tags.tag(100, "AcDbDictionary");
    tags.tag(281, int64_t(1));
    tags.tag(3, "ACAD_GROUP");
    tags.handle(350, kGroupDictionary);
    tags.tag(3, "ACAD_WIPEOUT_VARS");
    tags.handle(350, kWipeoutVariables);

    tags.tag(0, "DICTIONARY");
    tags.handle(5, kGroupDictionary);
    ownedByRoot();
    tags.tag(100, "AcDbDictionary");
    tags.tag(281, int64_t(1));

    // Wipeouts without their frames, which would outline every erased area.
    tags.tag(0, "WIPEOUTVARIABLES");
    tags.handle(5, kWipeoutVariables);
    ownedByRoot();
    tags.tag(100, "AcDbWipeoutVariables");
    tags.tag(70, int64_t(0));
    tags.tag(0, "ENDSEC");
}

// Which colour numbers erase under the options.
void erasingNumbers(const SlideDrawOptions& options, bool (&erasing)[256])
{
    for (int number = 0; number < 256; ++number) {
        bool erases = false;
        resolveSlideColour(number, options.background.rgb(), options, &erases);
        erasing[number] = erases;
    }
}

} // namespace
} // namespace slides

static VectorWriteCode writeDxf(const SlideStruct& slide, const SlideDrawOptions& options, QIODevice& device)
{
    using namespace slides;
    const SlideHeader decoded = decodeSlideHeader(slide);
    if (!slide.data || !decoded.isSlide)
        return VectorWriteCode::NoSlide;
    if (decoded.highX == 0 || decoded.highY == 0)
        return VectorWriteCode::EmptyArea;
    const bool swap = decoded.bigEndian();

    bool erasing[256];
    erasingNumbers(options, erasing);
    DxfEntities counter(nullptr, erasing);
    const WalkResult counted = walkRecords(slide.data, slide.dataSize, swap, counter);
    if (!counted.end.drawable())
        return VectorWriteCode::CutShort;
    counter.finishRun();
    if (!writableDevice(device))
        return VectorWriteCode::WriteFailed;

    VectorText text(device);
    DxfTags tags(text);
    const double pixelAspect = drawnPixelAspect(slide, options.aspect);
    // A comment in the header says how to get back to slide units.
    char comment[256] = {};
    if (pixelAspect != 1.0) {
        std::snprintf(comment, sizeof comment,
                      "True shape: x is slide x times the pixel aspect %.9g (aspect ratio %.9g x high Y %u / "
                      "high X %u); y is slide y",
                      pixelAspect, decoded.aspectRatio(), unsigned(decoded.highY), unsigned(decoded.highX));
        tags.setXScale(pixelAspect);
    }
    header(tags, decoded.highX, decoded.highY, kFirstEntity + counter.count(), comment[0] ? comment : nullptr);
    classes(tags);
    tables(tags, decoded.highX, decoded.highY);
    blocks(tags);
    tags.tag(0, "SECTION");
    tags.tag(2, "ENTITIES");
    DxfEntities entities(&tags, erasing);
    walkRecords(slide.data, slide.dataSize, swap, entities);
    entities.finishRun();
    tags.tag(0, "ENDSEC");
    objects(tags);
    tags.tag(0, "EOF");
    return text.finish() ? VectorWriteCode::Written : VectorWriteCode::WriteFailed;
}

VectorWriteStatus writeSlideDxf(const SlideStruct& slide, const SlideDrawOptions& options, QIODevice& device)
{
    return slides::vectorStatus(writeDxf(slide, options, device), device);
}

} // namespace dz
