/*
 * Decodes either header format into a SlideHeader and walks the vector records, passing them to a
 * virtual visitor. Raw bytes are first tested for the old format's marks; without them the level-2
 * layout and its test number decide. A record is always decoded as level 2, because its header is
 * stored in that layout. The walk functions narrow down to the one taking data, size and byte
 * order, and each walk closes with one call of visitor.end, even when nothing could be walked.
 */
#include "DzSlide.h"

#include "slides/format/SlideFormat_p.h"
#include "slides/format/SlideWalk_p.h"

#include <cmath>
#include <cstring>

namespace dz {

namespace {

using namespace slides;

// Level-2 header as slide writers produce it: 13 characters, CR LF ^Z NUL.
constexpr uint8_t kWritersTypeIndicator = 86;
constexpr uint8_t kWritersLevelIndicator = 2;

uint32_t readLittleEndian32(const unsigned char* bytes)
{
    // Each byte is widened before the shift: a top byte of 128 or more shifted by 24 would not fit
    // a signed int.
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

// Hands the template walk's records to a virtual visitor.
struct VisitorHandler
{
    SlideRecordVisitor& visitor;

    // Never reached: a record's offset is below the size, which is itself at most INT32_MAX.
    int32_t stopOffset() const { return INT32_MAX; }
    void line(SlideLineKind kind, int32_t offset, SlidePoint from, SlidePoint to) { visitor.line(kind, offset, from, to); }
    void polygon(int32_t offset, const SlidePoint* vertices, int count) { visitor.fillPolygon(offset, vertices, count); }
    void colour(int32_t offset, unsigned number) { visitor.colour(offset, int(number)); }
    void skipped(int32_t offset, uint16_t word) { visitor.skipped(offset, word); }
};

// Needs only 19 bytes, so a cut-off old header is still recognised as old and reported as too
// short, not as a bad level-2 header.
bool hasOldFormatMarks(const unsigned char* bytes, qint64 size)
{
    return size > kLevelIndicatorOffset
        && std::memcmp(bytes, kSlideIdentification, kIdentificationSize) == 0
        && bytes[kTypeIndicatorOffset] == kOldTypeIndicator && bytes[kLevelIndicatorOffset] == kOldLevelIndicator;
}

// Collects the bits by significance, which makes the result independent of the machine's byte
// order. For 1.0 in big-endian form, 3F F0 and six zeros, the 3F at index 0 is taken at i = 7 and
// lands in the top byte.
double readDouble(const unsigned char* bytes, bool bigEndian)
{
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= uint64_t(bytes[bigEndian ? 7 - i : i]) << (8 * i);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A ratio read in the wrong byte order usually falls far outside this range: 1.5 (3F F8 and six
// zeros) turns into a number around 1e-319.
bool plausibleAspect(double aspect)
{
    return std::isfinite(aspect) && aspect >= 1e-3 && aspect <= 1e3;
}

// The byte order of an old-format header, by the rule written at decodeSlideHeader.
bool oldHeaderIsBigEndian(const unsigned char* bytes)
{
    const bool littleAspect = plausibleAspect(readDouble(bytes + kOldAspectRatioOffset, false));
    const bool bigAspect = plausibleAspect(readDouble(bytes + kOldAspectRatioOffset, true));
    // The ratio decides only when exactly one of its two readings is plausible.
    if (littleAspect != bigAspect)
        return bigAspect;
    // Next comes the hardware fill, when it holds the value 2 in one of the two orders.
    const unsigned char* fill = bytes + kOldHardwareFillOffset;
    if (fill[0] == 2 && fill[1] == 0)
        return false;
    if (fill[0] == 0 && fill[1] == 2)
        return true;
    const auto larger = [&](bool swap) {
        return std::max(readWord(bytes + kHighXDotOffset, swap), readWord(bytes + kHighYDotOffset, swap));
    };
    // Last, the order giving the smaller maximum dot wins. High dots of 1023 and 767 stored as FF
    // 03 and FF 02 read as 1023 at most, but as 65283 when swapped, so the slide is little-endian.
    // A tie also counts as little-endian.
    return larger(true) < larger(false);
}

// The x 10^7 form of the level-2 header, 0 for what it cannot hold.
uint32_t aspectRatioRawOf(double aspect)
{
    // Written as a negation so that NaN is caught too. The 32-bit field ends at a ratio of
    // 429.4967295; for a ratio of 500 the raw value is 0, while SlideHeader::aspect keeps the 500.
    if (!(aspect >= 0) || aspect * 1e7 > 4294967295.0)
        return 0;
    return uint32_t(std::llround(aspect * 1e7));
}

SlideDataEnd notWalked(SlideRecordVisitor& visitor)
{
    const SlideDataEnd end;
    visitor.end(end);
    return end;
}

} // namespace

bool SlideHeader::isWritersLevel2Header() const
{
    // The size test comes first, because the identification may be empty and memcmp reads 17
    // bytes.
    return isSlide && identification.size() == kIdentificationSize
        && std::memcmp(identification.constData(), kSlideIdentification, kIdentificationSize) == 0
        && typeIndicator == kWritersTypeIndicator && levelIndicator == kWritersLevelIndicator;
}

// Width of a pixel relative to its height: a drawing of ratio 1.5 with high dots 600 and 400 gives
// 1.5 * 400 / 600 = 1. A zero dot gives 0 instead of a division by zero.
double SlideHeader::pixelAspect() const
{
    if (highX == 0 || highY == 0)
        return 0;
    return aspect * highY / highX;
}

bool SlideHeader::pixelAspectUsable() const
{
    const double pixel = pixelAspect();
    // The ratio of an old header is a raw double from the file, so it can be infinite or NaN.
    return std::isfinite(pixel) && pixel >= kMinPixelAspect && pixel <= kMaxPixelAspect;
}

namespace {

SlideHeader decodeOldHeader(const unsigned char* bytes, qint64 size)
{
    SlideHeader header;
    header.availableBytes = size;
    // Set before the length check, because readSlide chooses its path by oldFormat even for a
    // header that is cut off.
    header.oldFormat = true;
    header.headerSize = kOldSlideHeaderSize;
    if (size < kOldSlideHeaderSize) {
        header.problem = SlideHeaderCode::TooShort;
        return header;
    }
    // Bytes 29 and 30 belong to the aspect ratio here, so the number is only recorded;
    // oldHeaderIsBigEndian finds the byte order.
    header.testNumber = readLittleEndian16(bytes + kSlideTestNumberOffset);
    const bool swap = oldHeaderIsBigEndian(bytes);
    header.isSlide = true;
    header.problem = SlideHeaderCode::None;
    header.byteOrder = swap ? SlideByteOrder::BigEndian : SlideByteOrder::LittleEndian;
    header.identification = QByteArray(reinterpret_cast<const char*>(bytes), kIdentificationSize);
    header.typeIndicator = bytes[kTypeIndicatorOffset];
    header.levelIndicator = bytes[kLevelIndicatorOffset];
    header.highX = readWord(bytes + kHighXDotOffset, swap);
    header.highY = readWord(bytes + kHighYDotOffset, swap);
    header.aspect = readDouble(bytes + kOldAspectRatioOffset, swap);
    header.aspectRatioRaw = aspectRatioRawOf(header.aspect);
    header.hardwareFill = readWord(bytes + kOldHardwareFillOffset, swap);
    return header;
}

SlideHeader decodeLevel2Header(const unsigned char* bytes, qint64 size)
{
    SlideHeader header;
    header.availableBytes = std::max<qint64>(size, 0);
    if (!bytes || size < kSlideHeaderSize) {
        header.problem = SlideHeaderCode::TooShort;
        return header;
    }
    header.testNumber = readLittleEndian16(bytes + kSlideTestNumberOffset);
    if (!isSlideTestNumber(header.testNumber)) {
        header.problem = SlideHeaderCode::BadTestNumber;
        return header;
    }
    // The number was read little-endian, so a big-endian slide's bytes 12 34 show up as 0x3412.
    const bool swap = header.testNumber == kTestNumberSwapped;
    header.isSlide = true;
    header.problem = SlideHeaderCode::None;
    header.byteOrder = swap ? SlideByteOrder::BigEndian : SlideByteOrder::LittleEndian;
    header.identification = QByteArray(reinterpret_cast<const char*>(bytes), kIdentificationSize);
    header.typeIndicator = bytes[kTypeIndicatorOffset];
    header.levelIndicator = bytes[kLevelIndicatorOffset];
    header.highX = readWord(bytes + kHighXDotOffset, swap);
    header.highY = readWord(bytes + kHighYDotOffset, swap);
    header.aspectRatioRaw = readLittleEndian32(bytes + kAspectRatioOffset);
    header.aspect = header.aspectRatioRaw / 10000000.0;
    header.hardwareFill = readWord(bytes + kHardwareFillOffset, swap);
    // Raw bytes with these marks go to decodeOldHeader, so for decodeSlideHeader this is true only
    // when a record holds a converted old header.
    header.oldFormat = hasOldFormatMarks(bytes, size);
    return header;
}

} // namespace

SlideHeader decodeSlideHeader(const unsigned char* bytes, qint64 size)
{
    if (bytes && hasOldFormatMarks(bytes, size))
        return decodeOldHeader(bytes, size);
    return decodeLevel2Header(bytes, size);
}

SlideHeader decodeSlideHeader(const QByteArray& bytes)
{
    return decodeSlideHeader(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
}

SlideHeader decodeSlideHeader(const SlideStruct& slide)
{
    // The overload for raw bytes would take a converted old header for a cut-off one, as the
    // record keeps 31 bytes and the old form needs 34.
    SlideHeader header = decodeLevel2Header(slide.header, kSlideHeaderSize);
    if (header.oldFormat)
        header.headerSize = kOldSlideHeaderSize;
    return header;
}

SlideRecordVisitor::~SlideRecordVisitor() = default;
// The defaults do nothing, so a visitor overrides only the calls it needs.
void SlideRecordVisitor::line(SlideLineKind, int32_t, SlidePoint, SlidePoint) {}
void SlideRecordVisitor::fillPolygon(int32_t, const SlidePoint*, int) {}
void SlideRecordVisitor::colour(int32_t, int) {}
void SlideRecordVisitor::skipped(int32_t, uint16_t) {}
void SlideRecordVisitor::end(const SlideDataEnd&) {}

SlideDataEnd walkSlideRecords(const unsigned char* data, int32_t size, SlideByteOrder order,
                              SlideRecordVisitor& visitor)
{
    // Null data with a size of 0 is still walked, as empty data.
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

// Walks the data in place without making a record. A 1000-byte file has 969 bytes of data after a
// level-2 header and 966 after an old one.
SlideDataEnd walkSlideFile(const QByteArray& slideFile, SlideRecordVisitor& visitor)
{
    const SlideHeader header = decodeSlideHeader(slideFile);
    if (!header.isSlide || slideFile.size() - header.headerSize > INT32_MAX)
        return notWalked(visitor);
    const auto* data = reinterpret_cast<const unsigned char*>(slideFile.constData()) + header.headerSize;
    return walkSlideRecords(data, int32_t(slideFile.size() - header.headerSize), header.byteOrder, visitor);
}

} // namespace dz
