/*
 * Decodes a slide's header and plays its drawing records to a virtual visitor. The decoding finds
 * the byte order from the test number, and the walks pass that order on to the template
 * walkRecords, whose handler calls VisitorHandler turns into virtual ones. Callers may start from
 * raw records, a SlideStruct or a whole file. A walk refused at the start still calls the
 * visitor's end(), and the value given there is also the one returned.
 */
#include "DzSlide.h"

#include "SlideFormat_p.h"
#include "SlideWalk_p.h"

#include <cstring>

namespace dz {

namespace {

using namespace slides;

// Level-2 header as slide writers produce it: 13 characters, CR LF ^Z NUL.
constexpr char kWritersIdentification[kIdentificationSize + 1] = "AutoCAD Slide\r\n\x1a";
constexpr uint8_t kWritersTypeIndicator = 86;
constexpr uint8_t kWritersLevelIndicator = 2;

uint32_t readLittleEndian32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

// Hands the template walk's records to a virtual visitor.
struct VisitorHandler
{
    SlideRecordVisitor& visitor;

    // Offsets are below an int32_t size, so none reaches this value and the visitor sets no
    // stopping point of its own.
    int32_t stopOffset() const { return INT32_MAX; }
    void line(SlideLineKind kind, int32_t offset, SlidePoint from, SlidePoint to) { visitor.line(kind, offset, from, to); }
    void polygon(int32_t offset, const SlidePoint* vertices, int count) { visitor.fillPolygon(offset, vertices, count); }
    void colour(int32_t offset, unsigned number) { visitor.colour(offset, int(number)); }
    void skipped(int32_t offset, uint16_t word) { visitor.skipped(offset, word); }
};

// A refused walk reports a default SlideDataEnd and no records, so visitors that finish their work
// in end() can rely on it here too.
SlideDataEnd notWalked(SlideRecordVisitor& visitor)
{
    const SlideDataEnd end;
    visitor.end(end);
    return end;
}

} // namespace

bool SlideHeader::isWritersLevel2Header() const
{
    return isSlide && identification.size() == kIdentificationSize
        && std::memcmp(identification.constData(), kWritersIdentification, kIdentificationSize) == 0
        && typeIndicator == kWritersTypeIndicator && levelIndicator == kWritersLevelIndicator;
}

SlideHeader decodeSlideHeader(const unsigned char* bytes, qint64 size)
{
    SlideHeader header;
    // Set before the checks, so a refused header also tells how many bytes there were; a negative
    // size counts as 0.
    header.availableBytes = std::max<qint64>(size, 0);
    if (!bytes || size < kSlideHeaderSize) {
        header.problem = SlideHeaderProblem::TooShort;
        return header;
    }
    // Read low byte first whatever the slide's order: if the value comes out as
    // kTestNumberSwapped, the other words are high byte first.
    header.testNumber = readLittleEndian16(bytes + kSlideTestNumberOffset);
    if (!isSlideTestNumber(header.testNumber)) {
        header.problem = SlideHeaderProblem::BadTestNumber;
        return header;
    }
    const bool swap = header.testNumber == kTestNumberSwapped;
    header.isSlide = true;
    header.problem = SlideHeaderProblem::None;
    header.byteOrder = swap ? SlideByteOrder::BigEndian : SlideByteOrder::LittleEndian;
    header.identification = QByteArray(reinterpret_cast<const char*>(bytes), kIdentificationSize);
    header.typeIndicator = bytes[kTypeIndicatorOffset];
    header.levelIndicator = bytes[kLevelIndicatorOffset];
    header.highX = readWord(bytes + kHighXDotOffset, swap);
    header.highY = readWord(bytes + kHighYDotOffset, swap);
    // The one multi-byte field that ignores swap: it is stored low byte first in big-endian slides
    // too.
    header.aspectRatioRaw = readLittleEndian32(bytes + kAspectRatioOffset);
    header.hardwareFill = readWord(bytes + kHardwareFillOffset, swap);
    return header;
}

SlideHeader decodeSlideHeader(const QByteArray& bytes)
{
    return decodeSlideHeader(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
}

SlideHeader decodeSlideHeader(const SlideStruct& slide)
{
    return decodeSlideHeader(slide.header, kSlideHeaderSize);
}

SlideRecordVisitor::~SlideRecordVisitor() = default;
// Empty defaults let a visitor override just the records it wants.
void SlideRecordVisitor::line(SlideLineKind, int32_t, SlidePoint, SlidePoint) {}
void SlideRecordVisitor::fillPolygon(int32_t, const SlidePoint*, int) {}
void SlideRecordVisitor::colour(int32_t, int) {}
void SlideRecordVisitor::skipped(int32_t, uint16_t) {}
void SlideRecordVisitor::end(const SlideDataEnd&) {}

SlideDataEnd walkSlideRecords(const unsigned char* data, int32_t size, SlideByteOrder order,
                              SlideRecordVisitor& visitor)
{
    // Null with size 0 is an empty walk, not a refused one.
    if (!data && size > 0)
        return notWalked(visitor);
    VisitorHandler handler{visitor};
    const SlideDataEnd end =
        walkRecords(data, std::max<int32_t>(size, 0), order == SlideByteOrder::BigEndian, handler).end;
    visitor.end(end);
    return end;
}

SlideDataEnd walkSlideRecords(const SlideStruct& slide, SlideRecordVisitor& visitor)
{
    const SlideHeader header = decodeSlideHeader(slide);
    if (!slide.data || !header.isSlide)
        return notWalked(visitor);
    return walkSlideRecords(slide.data, slide.dataSize, header.byteOrder, visitor);
}

SlideDataEnd walkSlideFile(const QByteArray& slideFile, SlideRecordVisitor& visitor)
{
    const SlideHeader header = decodeSlideHeader(slideFile);
    // The decoded header guarantees at least kSlideHeaderSize bytes, so the difference is not
    // negative; the upper limit protects the narrowing to int32_t below.
    if (!header.isSlide || slideFile.size() - kSlideHeaderSize > INT32_MAX)
        return notWalked(visitor);
    const auto* data = reinterpret_cast<const unsigned char*>(slideFile.constData()) + kSlideHeaderSize;
    return walkSlideRecords(data, int32_t(slideFile.size() - kSlideHeaderSize), header.byteOrder, visitor);
}

} // namespace dz
