#ifndef DOZUVOZE_WINRECORDS_H
#define DOZUVOZE_WINRECORDS_H

// Records of published picture formats, in their on-disk layouts (packed,
// little-endian fields). They appear in the library's signatures; the readers
// never cast file bytes onto them.

#include <cstdint>

#pragma pack(push, 1)

// A point, 8 bytes.
struct tagPOINT
{
    int32_t x; // x
    int32_t y; // y
};

// Aldus placeable metafile header, 22 bytes.
struct ALDUSMFHEADER
{
    uint32_t key;        // 0x9AC6CDD7
    uint16_t hmf; // zero in the file (a handle when loaded)
    int16_t left;        // bounding box
    int16_t top;         // bounding box
    int16_t right;       // bounding box
    int16_t bottom;      // bounding box
    uint16_t inch;       // metafile units per inch
    uint32_t reserved; // zero
    uint16_t checksum; // XOR of the ten 16-bit words before it
};

// BMP file header, 14 bytes.
struct tagBITMAPFILEHEADER
{
    uint16_t bfType;     // "BM"
    uint32_t bfSize; // the file's size in bytes
    uint16_t bfReserved1; // zero
    uint16_t bfReserved2; // zero
    uint32_t bfOffBits; // offset of the pixels from the file's start
};

// BMP information header, 40 bytes.
struct tagBITMAPINFOHEADER
{
    uint32_t biSize; // 40, this header's size
    int32_t biWidth; // width in pixels
    int32_t biHeight; // height in pixels; negative: top-down rows
    uint16_t biPlanes; // 1
    uint16_t biBitCount; // bits per pixel
    uint32_t biCompression; // BI_RGB (0), BI_RLE8, BI_RLE4 or BI_BITFIELDS
    uint32_t biSizeImage; // the pixels' size in bytes; may be 0 for BI_RGB
    int32_t biXPelsPerMeter; // horizontal resolution
    int32_t biYPelsPerMeter; // vertical resolution
    uint32_t biClrUsed; // colours in the table; 0: all for the bit count
    uint32_t biClrImportant; // colours needed; 0: all
};

// One colour table entry, 4 bytes.
struct tagRGBQUAD
{
    uint8_t rgbBlue; // blue
    uint8_t rgbGreen; // green
    uint8_t rgbRed; // red
    uint8_t rgbReserved; // zero
};

#pragma pack(pop)

static_assert(sizeof(tagPOINT) == 8, "tagPOINT is 8 bytes");
static_assert(sizeof(ALDUSMFHEADER) == 22, "ALDUSMFHEADER is 22 bytes");
static_assert(sizeof(tagBITMAPFILEHEADER) == 14, "tagBITMAPFILEHEADER is 14 bytes");
static_assert(sizeof(tagBITMAPINFOHEADER) == 40, "tagBITMAPINFOHEADER is 40 bytes");
static_assert(sizeof(tagRGBQUAD) == 4, "tagRGBQUAD is 4 bytes");

#endif
