#ifndef DOZUVOZE_WINRECORDS_H
#define DOZUVOZE_WINRECORDS_H

// Records of published picture formats, in their on-disk layouts (packed,
// little-endian fields). They appear in the library's signatures; the readers
// never cast file bytes onto them.

#include <cstdint>

#pragma pack(push, 1)

struct tagPOINT
{
    int32_t x;
    int32_t y;
};

// Aldus placeable metafile header, 22 bytes.
struct ALDUSMFHEADER
{
    uint32_t key;        // 0x9AC6CDD7
    uint16_t hmf;
    int16_t left;        // bounding box
    int16_t top;
    int16_t right;
    int16_t bottom;
    uint16_t inch;       // metafile units per inch
    uint32_t reserved;
    uint16_t checksum;
};

// BMP file header, 14 bytes.
struct tagBITMAPFILEHEADER
{
    uint16_t bfType;     // "BM"
    uint32_t bfSize;
    uint16_t bfReserved1;
    uint16_t bfReserved2;
    uint32_t bfOffBits;
};

// BMP information header, 40 bytes.
struct tagBITMAPINFOHEADER
{
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};

// One colour table entry, 4 bytes.
struct tagRGBQUAD
{
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};

#pragma pack(pop)

static_assert(sizeof(tagPOINT) == 8, "tagPOINT is 8 bytes");
static_assert(sizeof(ALDUSMFHEADER) == 22, "ALDUSMFHEADER is 22 bytes");
static_assert(sizeof(tagBITMAPFILEHEADER) == 14, "tagBITMAPFILEHEADER is 14 bytes");
static_assert(sizeof(tagBITMAPINFOHEADER) == 40, "tagBITMAPINFOHEADER is 40 bytes");
static_assert(sizeof(tagRGBQUAD) == 4, "tagRGBQUAD is 4 bytes");

#endif
