#ifndef DOZUVOZE_DZSLIDE_H
#define DOZUVOZE_DZSLIDE_H

// Extension API: a slide's header decoded, and the renderer's own walk over the
// vector records, in slide coordinates.
//
// Everything here reads only the bytes it is given and never allocates per
// record; nothing throws, prints or logs.
//
// The walk is the one the renderer draws with (see DzDrawing.h for drawing):
// the same records are taken, with the same cut-off rules, the same last-point
// arithmetic and the same fill polygons. What the walk hands out is what the
// renderer draws, before fitting and colour rules.
//
// Record offsets are counted from the first byte of the vector data, the byte
// after the 31-byte header; add kSlideHeaderSize for the offset in a slide file.

#include "DoZuvozeExport.h"
#include "Slide.h"

#include <QByteArray>
#include <cstdint>

namespace dz {

// ---- the header ----------------------------------------------------------------

enum class SlideByteOrder { LittleEndian, BigEndian };

// Why bytes are not a slide.
enum class SlideHeaderProblem {
    None,          // a slide header
    TooShort,      // fewer than the 31 header bytes
    BadTestNumber  // the test number at offset 29 is neither 0x1234 nor 0x3412
};

// The 31-byte header, decoded. The fields other than testNumber and problem are
// filled only when isSlide is true.
struct DOZUVOZE_EXPORT SlideHeader
{
    bool isSlide = false;
    SlideHeaderProblem problem = SlideHeaderProblem::TooShort;
    qint64 availableBytes = 0;      // how many bytes were given (for a TooShort report)
    uint16_t testNumber = 0;        // bytes 29 and 30 read little-endian; 0 when TooShort

    QByteArray identification;      // the 17 bytes at offset 0, as stored
    uint8_t typeIndicator = 0;      // byte 17
    uint8_t levelIndicator = 0;     // byte 18
    SlideByteOrder byteOrder = SlideByteOrder::LittleEndian; // told by the test number
    uint16_t highX = 0;             // largest x of the drawing area, in the slide's order
    uint16_t highY = 0;             // largest y of the drawing area, in the slide's order
    uint32_t aspectRatioRaw = 0;    // ratio x 10,000,000, always least significant byte first
    uint16_t hardwareFill = 0;      // in the slide's byte order

    bool bigEndian() const { return byteOrder == SlideByteOrder::BigEndian; }
    double aspectRatio() const { return aspectRatioRaw / 10000000.0; }

    // True for the header that slide writers produce for a level-2 slide: the
    // identification "AutoCAD Slide" CR LF ^Z NUL, type indicator 86 and level
    // indicator 2. The renderer draws any slide whose test number is right; a
    // header that fails this test was written by something else, or is damaged.
    bool isWritersLevel2Header() const;
};

// Decodes the header at the start of bytes, of which size are readable (more
// than 31 may be given; only the header is looked at).
DOZUVOZE_EXPORT SlideHeader decodeSlideHeader(const unsigned char* bytes, qint64 size);
DOZUVOZE_EXPORT SlideHeader decodeSlideHeader(const QByteArray& bytes);
// The header of a slide record, as the reader left it.
DOZUVOZE_EXPORT SlideHeader decodeSlideHeader(const SlideStruct& slide);

// ---- the record walk -----------------------------------------------------------

// A point in slide coordinates. Vectors give 0 to 65535, fill vertices -32768 to
// 32767; offset and common-endpoint vectors add signed bytes to the last point
// and wrap as 32-bit integers, so any int32_t value can appear.
struct SlidePoint
{
    int32_t x = 0;
    int32_t y = 0;
};

enum class SlideLineKind {
    Vector,          // high byte 0..127: from and to given in full
    OffsetVector,    // 251: from and to as offsets from the last point
    CommonEndpoint   // 254: from the last point to an offset from it
};

// How the vector data end.
struct SlideDataEnd
{
    enum class How {
        EndRecord,   // an end record (252) at offset; bytesAfterEnd bytes follow it, unread
        EndOfData,   // the data ran out without an end record; offset is the data size
        CutShort,    // the offset or common-endpoint vector at offset runs past the data:
                     // the renderer refuses the whole slide (draws nothing, result 0)
        NotWalked    // no data block, or the header is not a slide's: nothing was walked
    };
    How how = How::NotWalked;
    int32_t offset = 0;
    int32_t bytesAfterEnd = 0;
    // The last record was a vector or fill record cut by the end of the data: its
    // missing 16-bit fields were taken as 0 (and handed out so).
    bool lastRecordCut = false;
    // One byte was left over, too short for a record word; it is ignored.
    bool strayTrailingByte = false;
    // Fill vertices were collected that no marker closed; they are never filled.
    bool unfinishedFill = false;

    // What the renderer's result would be: it draws unless the data are cut short
    // inside an offset or common-endpoint vector (or there is nothing to walk).
    bool drawable() const { return how == How::EndRecord || how == How::EndOfData; }
};

// Receives the records as the renderer interprets them. Every function has an
// empty default, so a visitor overrides what it needs. Pointers handed in are
// valid only during the call.
class DOZUVOZE_EXPORT SlideRecordVisitor
{
public:
    virtual ~SlideRecordVisitor();

    // A line from from to to. After it the last point is from for vectors and
    // offset vectors, and to for common-endpoint vectors.
    virtual void line(SlideLineKind kind, int32_t offset, SlidePoint from, SlidePoint to);
    // A fill polygon, closed by the marker record at offset: the first count (1 to
    // 10) vertices since the previous marker; vertices beyond the tenth are dropped.
    // The renderer fills it with the odd-even rule and outlines it in its colour.
    virtual void fillPolygon(int32_t offset, const SlidePoint* vertices, int count);
    // A colour record: colour number 0 to 255 for what follows. Before the first
    // colour record the renderer draws in black.
    virtual void colour(int32_t offset, int number);
    // A record word whose high byte is 128 to 250, skipped two bytes at a time.
    virtual void skipped(int32_t offset, uint16_t word);
    // Called once, last, with what the walk returns.
    virtual void end(const SlideDataEnd& end);
};

// Walks size bytes of vector data in the given byte order.
DOZUVOZE_EXPORT SlideDataEnd walkSlideRecords(const unsigned char* data, int32_t size, SlideByteOrder order,
                                              SlideRecordVisitor& visitor);
// Walks a slide record's data in the byte order its header tells. NotWalked (and
// only end() called) when the record has no data block or its test number is wrong.
DOZUVOZE_EXPORT SlideDataEnd walkSlideRecords(const SlideStruct& slide, SlideRecordVisitor& visitor);
// Walks the bytes of a whole slide file: the header, then the vector data.
DOZUVOZE_EXPORT SlideDataEnd walkSlideFile(const QByteArray& slideFile, SlideRecordVisitor& visitor);

} // namespace dz

#endif
