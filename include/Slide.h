#ifndef DOZUVOZE_SLIDE_H
#define DOZUVOZE_SLIDE_H

// Slides: the slide record, the slide object, the renderer's primitives and the
// byte-reading helpers.
//
// A slide file is a 31-byte header followed by vector records:
//   0  17  identification text          19  2  high X dot (unsigned)
//   17  1  type indicator               21  2  high Y dot (unsigned)
//   18  1  level indicator              23  4  aspect ratio
//   27  2  hardware-fill flag           29  2  test number 0x1234 in the writer's order
// Read little-endian, the test number is 0x1234 for a little-endian slide and
// 0x3412 for a big-endian one; anything else is not a slide. Each vector record
// starts with a 16-bit word W in the slide's byte order; its high byte K tells the
// kind: 0..127 vector (8 bytes), 128..250 skipped (2), 251 offset vector (5),
// 252 end (2), 253 solid fill vertex or marker (6), 254 common-endpoint vector (3),
// 255 colour (2).

#include "DoZuvozeExport.h"
#include "WinRecords.h"

#include <QColor>
#include <QPolygon>
#include <cstddef>
#include <cstdint>
#include <vector>

class QFile;
class QPainter;
class QPixmap;
class QString;

// The slide header's size in a slide record, and where its byte-order test number lies.
constexpr int kSlideHeaderSize = 31;
constexpr int kSlideTestNumberOffset = 29;

#pragma pack(push, 2)
// The slide record: the header as read, the data size and the data block (odrxAlloc).
struct SlideStruct
{
    unsigned char header[kSlideHeaderSize]; // as read; multi-byte fields in the file's order
    uint16_t reserved;                      // always zero
    int32_t dataSize;                       // in: total length (<= 0: whole file); out: data bytes
    unsigned char* data;                    // vector data from odrxAlloc, or null
};
#pragma pack(pop)

static_assert(offsetof(SlideStruct, header) == 0, "SlideStruct layout");
static_assert(offsetof(SlideStruct, reserved) == 32, "SlideStruct layout");
static_assert(offsetof(SlideStruct, dataSize) == 34, "SlideStruct layout");
static_assert(offsetof(SlideStruct, data) == 38, "SlideStruct layout");
static_assert(sizeof(SlideStruct) == 38 + sizeof(void*), "SlideStruct layout");

// The slide object: owns the data block of its record.
class DOZUVOZE_EXPORT C_SLD
{
public:
    C_SLD();
    virtual ~C_SLD();

    // 1 when the object holds a slide.
    int IsValid();
    // Reads a level-2 slide file, from a path or an open file; 1 on success.
    int OpenSLD(QString path);
    int OpenSLD(QFile* file);
    int DrawSLD(QPixmap& pixmap, int left, int top, int right, int bottom, int extra); // as CDoZuvoze::DrawSlideToQPixmap; extra is not used

    SlideStruct slide; // the record, owned: released with the object

private:
    C_SLD(const C_SLD&) = delete;
    C_SLD& operator=(const C_SLD&) = delete;
};

// Reads one slide from the open file's current position into slide (see Slide.h
// notes on dataSize). Neither opens nor closes the file.
DOZUVOZE_EXPORT int OpenSlideFileHandle(QFile* file, SlideStruct* slide);

// Drawing primitives of the renderer.
DOZUVOZE_EXPORT void DrawVec(QPainter* painter, QColor colour, int x1, int y1, int x2, int y2);
DOZUVOZE_EXPORT int PolygonFill(QPainter* painter, QColor colour, QPolygon points);
// Device forms, kept for callers of the older interface: they draw nothing.
DOZUVOZE_EXPORT void DrawVec(void* device, unsigned int colour, int x1, int y1, int x2, int y2);
DOZUVOZE_EXPORT int PolygonFill(void* device, unsigned int colour, std::vector<tagPOINT> points);

// Byte-reading helpers for callers that walk slide data themselves. A cursor is
// the address of a byte pointer that the function advances.
DOZUVOZE_EXPORT int memread(void** cursor, void* dest, int count);
DOZUVOZE_EXPORT int fixchar(unsigned char value);
DOZUVOZE_EXPORT int fetchoffset(void** cursor);
DOZUVOZE_EXPORT unsigned short SwapReadTwoBytes(void** cursor, int swap, int* remaining);
DOZUVOZE_EXPORT void SwapWordBytes(unsigned short* value, int swap);
DOZUVOZE_EXPORT void SwapDWordBytes(unsigned int* value, int swap);

// Colour index map: 0x00BBGGRR for colour numbers 0..255, 0 outside.
DOZUVOZE_EXPORT unsigned int KTDR_ColorRef(short index);

#endif
