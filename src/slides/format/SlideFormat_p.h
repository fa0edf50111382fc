#ifndef DOZUVOZE_SLIDEFORMAT_P_H
#define DOZUVOZE_SLIDEFORMAT_P_H

// Facts of the slide file format shared by the reader and the renderer.
//
// Header (31 bytes): identification text (17 bytes), type and level indicators
// (one byte each), high X dot at 19 and high Y dot at 21 (unsigned 16-bit), aspect
// ratio x 10^7 at 23 (32-bit, always least significant byte first), hardware fill
// at 27, test number at 29. The test number reads 0x1234 little-endian in a slide written
// little-endian and 0x3412 in one written big-endian; every 16-bit quantity of the
// slide, header and vector data alike, is in that order.
//
// Vector data: records without gaps, each starting with a 16-bit word W whose high
// byte K tells the kind and whose low byte B may carry a field:
//   K 0..127   8 bytes  vector: from-x = W, then from-y, to-x, to-y (16-bit)
//   K 128..250 2 bytes  unknown, skipped
//   K 251      5 bytes  offset vector: dx1 = B, then dy1, dx2, dy2 (signed bytes)
//   K 252      2 bytes  end of the data
//   K 253      6 bytes  solid fill: x, y (signed 16-bit); y < 0 marks a sequence
//   K 254      3 bytes  common-endpoint vector: dx = B, then dy (signed bytes)
//   K 255      2 bytes  colour number B

#include "Slide.h"

#include "DzLimits.h"

#include <cstdint>

namespace dz {
namespace slides {

constexpr int kIdentificationSize = kSlideIdentificationSize; // DzLimits.h
constexpr int kTypeIndicatorOffset = 17;
constexpr int kLevelIndicatorOffset = 18;
constexpr int kHighXDotOffset = 19;
constexpr int kHighYDotOffset = 21;
constexpr int kAspectRatioOffset = 23;
constexpr int kHardwareFillOffset = 27;
// The old (level 1) header: the same first 23 bytes, then an 8-byte double, the
// hardware fill and a filler byte (34 bytes in all; see DzSlide.h).
constexpr int kOldAspectRatioOffset = 23;
constexpr int kOldHardwareFillOffset = 31;
constexpr int kOldFillerOffset = 33;
constexpr uint16_t kTestNumberSameOrder = 0x1234;
constexpr uint16_t kTestNumberSwapped = 0x3412;

constexpr unsigned kLastVectorKind = 127;
constexpr unsigned kLastSkippedKind = 250;
constexpr unsigned kOffsetVectorKind = 251;
constexpr unsigned kEndKind = 252;
constexpr unsigned kSolidFillKind = 253;
constexpr unsigned kCommonEndpointKind = 254;
constexpr unsigned kColourKind = 255;

constexpr int kVectorRecordSize = 8;
constexpr int kOffsetVectorRecordSize = 5;
constexpr int kSolidFillRecordSize = 6;
constexpr int kCommonEndpointRecordSize = 3;
constexpr int kShortRecordSize = 2;
// A fill polygon keeps at most this many vertices; later ones are dropped.
constexpr int kMaxFillVertices = 10;

inline uint16_t readLittleEndian16(const unsigned char* bytes)
{
    return uint16_t(bytes[0] | (bytes[1] << 8));
}

inline uint16_t readWord(const unsigned char* bytes, bool swap)
{
    return swap ? uint16_t((bytes[0] << 8) | bytes[1]) : readLittleEndian16(bytes);
}

inline uint16_t testNumber(const SlideStruct& slide)
{
    return readLittleEndian16(slide.header + kSlideTestNumberOffset);
}

inline bool isSlideTestNumber(uint16_t number)
{
    return number == kTestNumberSameOrder || number == kTestNumberSwapped;
}

} // namespace slides
} // namespace dz

#endif
