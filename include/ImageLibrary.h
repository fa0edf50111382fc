#ifndef DOZUVOZE_IMAGELIBRARY_H
#define DOZUVOZE_IMAGELIBRARY_H

// Image libraries: the application's own container of named bitmaps, Aldus
// placeable metafiles and slides.
//
// Layout (little-endian, no padding anywhere):
//   0                  ImageLibHeader (16 bytes): "IMGLIB " NUL, version 1, count
//   16                 count x ImageLibEntry (272 bytes each)
//   16 + 272 x count   the entries' data back to back, in directory order
// An entry's data start at the data area plus the sizes of the entries before it.

#include "DoZuvozeExport.h"
#include "WinRecords.h"

#include <cstdint>

class QFile;

// Image library layout: a 16-byte header, then 272-byte directory entries whose names take 256 bytes (at most 255 and a NUL).
constexpr int kImageLibHeaderSize = 16;
constexpr int kImageLibEntrySize = 272;
constexpr int kImageLibNameSize = 256;
constexpr int kImageLibMaxNameBytes = 255;

// Entry type codes.
constexpr unsigned short kImageTypeBitmap = 0;
constexpr unsigned short kImageTypeMetafile = 1;
constexpr unsigned short kImageTypeSlide = 2;
constexpr unsigned short kImageTypeUnknown = 0xFFFF;

#pragma pack(push, 1)
// The image library header as stored.
struct ImageLibHeader
{
    char signature[8];   // "IMGLIB " and a NUL
    int32_t version;     // 1
    int32_t count;       // number of directory entries
};

// An image library directory entry as stored.
struct ImageLibEntry
{
    char name[kImageLibNameSize]; // 1..255 bytes, NUL, zero fill
    int32_t index;                // position in the directory, from 1
    uint32_t size;                // data length in bytes
    uint16_t type;                // 0 bitmap, 1 metafile, 2 slide
    unsigned char reserved[6]; // zero
};
#pragma pack(pop)

static_assert(sizeof(ImageLibHeader) == kImageLibHeaderSize, "ImageLibHeader is 16 bytes");
static_assert(sizeof(ImageLibEntry) == kImageLibEntrySize, "ImageLibEntry is 272 bytes");

// Holder of an Aldus placeable metafile. This library extracts no metafiles: the
// holder stays empty.
#pragma pack(push, 1)
class DOZUVOZE_EXPORT C_WMF
{
public:
    C_WMF();
    virtual ~C_WMF();
    // 1 when the holder holds a metafile: never, since none is extracted.
    int IsValid();
    int OpenAldusWMF(QFile* file); // extracts nothing: 0

    ALDUSMFHEADER aldusHeader; // zero
    void* bits; // null
};
#pragma pack(pop)

// Holder of a device-independent bitmap; owns its odrxAlloc block. Bitmaps are
// drawn through CDoZuvoze::KTLB_DrawBMPFromILB; the extraction members here have
// fixed results.
class DOZUVOZE_EXPORT C_DIB
{
public:
    C_DIB();
    ~C_DIB();
    // Releases the held bitmap; 0 when there was none.
    int DestroyDib();
    int DestroyDibMem(void* block); // releases an odrxAlloc block; 0 for null
    int ReadPackedFileHeader(QFile* file, tagBITMAPFILEHEADER* header, unsigned int* position); // reads a BMP file header at the file's position; 0 when it cannot
    int IsValid(); // always 1
    // The extraction members: fixed results (null, or 0).
    void* BitmapFromDIB(void* palette);
    void* CreateBIPalette(tagBITMAPINFOHEADER* info);
    int ColorTableSize(tagBITMAPINFOHEADER* info);
    int DIBNumColors(tagBITMAPINFOHEADER* info);
    void* CreatePaletteFromRGBQUAD(tagRGBQUAD* colours, unsigned short count);
    int OpenDIB(QFile* file);
    void* ReadDIBBitmapInfo(QFile* file, int* size);
    void* CreateDIBPalette();

    void* dib; // the held odrxAlloc block, or null

private:
    C_DIB(const C_DIB&) = delete;
    C_DIB& operator=(const C_DIB&) = delete;
};

// Extraction interface with fixed results: nothing is extracted or drawn.
DOZUVOZE_EXPORT int KTLB_GetWMF(C_WMF& holder, const wchar_t* path, const wchar_t* name);
DOZUVOZE_EXPORT int KTLB_GetDIB(C_DIB& holder, const wchar_t* path, const wchar_t* name);
DOZUVOZE_EXPORT int OpenAldusMetaFileHandle(QFile* file, ALDUSMFHEADER* header, void** bits, short* count);
DOZUVOZE_EXPORT int DrawMetaToDC(void* device, int left, int top, int right, int bottom, void* bits,
                                 ALDUSMFHEADER header);
DOZUVOZE_EXPORT int DrawBitmapToDC(void* device, int left, int top, int right, int bottom, void* info,
                                   void* bits);

#endif
