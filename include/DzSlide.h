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
// after the header; add the header's size (SlideHeader::headerSize) for the
// offset in a slide file.
//
// Two header formats are read here, beyond the 31-byte level-2 header that the
// host's functions (OpenSlideFileHandle and the lookups) accept:
//   Level 2 (31 bytes): identification (17), type 86, level 2, high X and high Y
//     (16-bit), aspect ratio x 10^7 (32-bit, least significant byte first),
//     hardware fill (16-bit), test number 0x1234 in the writer's byte order.
//   Old format, level 1 (34 bytes), as the earliest slide writers wrote it: the
//     identification "AutoCAD Slide" CR LF ^Z NUL, type 56, level 1, high X and
//     high Y (16-bit), the aspect ratio as an 8-byte IEEE double, hardware fill
//     (16-bit, 0 or 2) and a filler byte. There is no test number: every number is
//     in the byte order of the CPU that wrote it, told here from the values (see
//     decodeSlideHeader). The records that follow are the level-2 records, in
//     that byte order.
// A header with the old format's identification, type 56 and level 1 is read as
// the old format; any other header is a level-2 header when its test number is
// right. readSlide (below) reads either into a SlideStruct, whose header then
// holds the level-2 form of an old header (see there), so that every drawing
// function draws old slides as well.

#include "DoZuvozeExport.h"
#include "Slide.h"

#include <QByteArray>
#include <cstdint>

namespace dz {

// ---- the header ----------------------------------------------------------------

enum class SlideByteOrder { LittleEndian, BigEndian };

// The old (level 1) format's header size in bytes.
constexpr int kOldSlideHeaderSize = 34;
// The most header bytes a format needs: give decodeSlideHeader this many.
constexpr int kMaxSlideHeaderSize = kOldSlideHeaderSize;
// The old format's type and level indicators.
constexpr uint8_t kOldTypeIndicator = 56;
constexpr uint8_t kOldLevelIndicator = 1;

// Why bytes are not a slide.
enum class SlideHeaderCode {
    None,          // a slide header
    TooShort,      // fewer than the 31 header bytes (34 for an old-format header)
    BadTestNumber  // no old-format header, and the test number at offset 29 is
                   // neither 0x1234 nor 0x3412
};

// A pixel aspect (see SlideHeader::pixelAspect) is used between these; beyond
// them, or when it is not a finite positive number, slide units are taken as square.
constexpr double kMinPixelAspect = 0.25;
constexpr double kMaxPixelAspect = 4.0;

// The header, decoded. The fields other than testNumber, problem, oldFormat and
// headerSize are filled only when isSlide is true.
struct DOZUVOZE_EXPORT SlideHeader
{
    bool isSlide = false; // the bytes begin with a slide header
    SlideHeaderCode problem = SlideHeaderCode::TooShort; // why not, when isSlide is false
    qint64 availableBytes = 0;      // how many bytes were given (for a TooShort report)
    uint16_t testNumber = 0;        // bytes 29 and 30 read little-endian; 0 when TooShort
    bool oldFormat = false;         // the old (level 1) format's identification, type and level
    int headerSize = kSlideHeaderSize; // in the slide's file: 31, or 34 for the old format

    QByteArray identification;      // the 17 bytes at offset 0, as stored
    uint8_t typeIndicator = 0;      // byte 17
    uint8_t levelIndicator = 0;     // byte 18
    // Level 2: told by the test number. Old format: told from the values.
    SlideByteOrder byteOrder = SlideByteOrder::LittleEndian;
    uint16_t highX = 0;             // largest x of the drawing area, in the slide's order
    uint16_t highY = 0;             // largest y of the drawing area, in the slide's order
    // Level 2: the stored ratio x 10,000,000, always least significant byte first.
    // Old format: the double rounded so, 0 when it does not fit (as in readSlide's record).
    uint32_t aspectRatioRaw = 0;
    // The aspect ratio: the horizontal by the vertical size of the graphics area the
    // slide was made on. The old format's double as stored (any value, NaN too).
    double aspect = 0;
    uint16_t hardwareFill = 0;      // in the slide's byte order

    // The slide's 16-bit values are big-endian.
    bool bigEndian() const { return byteOrder == SlideByteOrder::BigEndian; }
    double aspectRatio() const { return aspect; } // the header's aspect ratio, as decoded
    // How much wider one slide unit is than high: aspect x high Y / high X. Square
    // units (today's screens) give 1. 0 when high X or high Y is 0.
    double pixelAspect() const;
    // Whether pixelAspect() is a finite number within kMinPixelAspect..kMaxPixelAspect;
    // drawing in true shape uses square units otherwise.
    bool pixelAspectUsable() const;

    // True for the header that slide writers produce for a level-2 slide: the
    // identification "AutoCAD Slide" CR LF ^Z NUL, type indicator 86 and level
    // indicator 2. The renderer draws any slide whose test number is right; a
    // header that fails this test was written by something else, or is damaged.
    bool isWritersLevel2Header() const;
};

// Decodes the header at the start of a slide file's bytes, of which size are
// readable (more may be given; only the header is looked at). An old-format
// header's byte order is told from its values, in this order:
//   1. the aspect ratio: the order in which the double is a finite number from
//      1/1000 to 1000 (the other order of such a double is far outside, or not a
//      number), when only one order gives one;
//   2. else the hardware fill, 0 or 2: the bytes 02 00 are little-endian, 00 02
//      big-endian;
//   3. else high X and high Y: the order in which the larger of the two is smaller
//      (screens have a few thousand dots at most; the other order of such a number
//      is a multiple of 256);
//   4. else little-endian, as the 8086-family writers wrote most slides.
DOZUVOZE_EXPORT SlideHeader decodeSlideHeader(const unsigned char* bytes, qint64 size);
DOZUVOZE_EXPORT SlideHeader decodeSlideHeader(const QByteArray& bytes);
// The header of a slide record, as a reader left it: always the 31-byte level-2
// form. oldFormat tells a record that readSlide made from an old-format slide; its
// headerSize is then 34, the header's size in the slide's file.
DOZUVOZE_EXPORT SlideHeader decodeSlideHeader(const SlideStruct& slide);

// ---- reading either format -------------------------------------------------------

// Reads a slide from the open file's current position into slide, as
// OpenSlideFileHandle does (slide->dataSize preset to the slide's total length, or
// 0 or less for the whole file from offset 0; slide->data null), and reads
// old-format slides too. Of an old-format slide the record gets the level-2 form
// of its header: the identification, type 56 and level 1 as stored, high X, high
// Y and hardware fill in the slide's byte order, the aspect ratio x 10^7 (0 when
// it is not a number from 0 to 429.4967295), and the test number in the slide's
// byte order; its data are the bytes after the 34-byte header. Such a record draws
// with every drawing function exactly as the slide's level-2 form. Result 1 or 0;
// what a failure leaves in the record is what OpenSlideFileHandle leaves.
DOZUVOZE_EXPORT int readSlide(QFile* file, SlideStruct* slide);
// The same for the slide file at path (slide cleared first by the caller).
DOZUVOZE_EXPORT int readSlideFile(const QString& path, SlideStruct* slide);
// A record that borrows the bytes of a whole slide file of either format (not
// copied; they must outlive the record, which is never released): the header in
// the level-2 form that readSlide gives, data pointing at the vector data. False,
// the record cleared, when the bytes do not begin with a slide header.
DOZUVOZE_EXPORT bool borrowSlideFile(const QByteArray& slideFile, SlideStruct* record);
// The bytes of the slide file that holds the record: its 31-byte header and data,
// or for a record readSlide made from an old-format slide, the 34-byte old header
// (its aspect ratio from the record's x 10^7 value, filler 0) and data.
DOZUVOZE_EXPORT QByteArray slideFileBytes(const SlideStruct& slide);

// ---- the record walk -----------------------------------------------------------

// A point in slide coordinates. Vectors give 0 to 65535, fill vertices -32768 to
// 32767; offset and common-endpoint vectors add signed bytes to the last point
// and wrap as 32-bit integers, so any int32_t value can appear.
struct SlidePoint
{
    int32_t x = 0; // slide x, rightwards
    int32_t y = 0; // slide y, upwards
};

// What kind of record a line comes from.
enum class SlideLineKind {
    Vector,          // high byte 0..127: from and to given in full
    OffsetVector,    // 251: from and to as offsets from the last point
    CommonEndpoint   // 254: from the last point to an offset from it
};

// How the vector data end.
struct SlideDataEnd
{
    // The way the data end.
    enum class How {
        EndRecord,   // an end record (252) at offset; bytesAfterEnd bytes follow it, unread
        EndOfData,   // the data ran out without an end record; offset is the data size
        CutShort,    // the offset or common-endpoint vector at offset runs past the data:
                     // the renderer refuses the whole slide (draws nothing, result 0)
        NotWalked    // no data block, or the header is not a slide's: nothing was walked
    };
    How how = How::NotWalked; // how the data end
    int32_t offset = 0; // offset in the vector data where they end
    int32_t bytesAfterEnd = 0; // bytes after an end record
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
// Walks the bytes of a whole slide file: the header (either format), then the vector data.
DOZUVOZE_EXPORT SlideDataEnd walkSlideFile(const QByteArray& slideFile, SlideRecordVisitor& visitor);

} // namespace dz

#endif
