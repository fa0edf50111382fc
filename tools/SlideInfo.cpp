/*
 * Decodes a slide's header fields, then walks its vector data record by record and tallies what it
 * meets, keeping no coordinates. The header's test number settles the byte order that the later
 * 16-bit reads share, so it is checked before them. The walk carries two pieces of state, the
 * position and the number of open fill vertices, and the end reason stays EndOfData unless a
 * record changes it.
 */
#include "SlideInfo.h"

#include <algorithm>

namespace dztool {
namespace {

constexpr int kHighXOffset = 19;
constexpr int kHighYOffset = 21;
constexpr int kAspectOffset = 23;
constexpr int kHardwareFillOffset = 27;
constexpr int kTestNumberOffset = 29;
constexpr uint16_t kTestNumberLittle = 0x1234;
constexpr uint16_t kTestNumberBig = 0x3412;

uint16_t little16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint16_t big16(const unsigned char* p) { return uint16_t((p[0] << 8) | p[1]); }
uint32_t little32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

} // namespace

SlideInfo describeSlide(const QByteArray& slideBytes)
{
    SlideInfo info;
    const auto* bytes = reinterpret_cast<const unsigned char*>(slideBytes.constData());
    const qint64 total = slideBytes.size();
    if (total < kInfoHeaderSize) {
        info.problem = QStringLiteral("not a slide: %1 bytes, shorter than the 31-byte slide header").arg(total);
        return info;
    }
    const uint16_t testNumber = little16(bytes + kTestNumberOffset);
    // Both values come from a low-byte-first read: bytes 34 12 give 0x1234, a little-endian slide,
    // and bytes 12 34 give 0x3412, a big-endian one.
    if (testNumber != kTestNumberLittle && testNumber != kTestNumberBig) {
        info.problem = QStringLiteral("not a slide: byte-order test number 0x%1, expected 0x1234 or 0x3412")
                           .arg(testNumber, 4, 16, QLatin1Char('0'));
        return info;
    }
    info.isSlide = true;
    info.bigEndian = testNumber == kTestNumberBig;
    auto read16 = [&info](const unsigned char* p) { return info.bigEndian ? big16(p) : little16(p); };
    info.identification = slideBytes.left(17);
    info.typeIndicator = bytes[17];
    info.levelIndicator = bytes[18];
    info.highX = read16(bytes + kHighXOffset);
    info.highY = read16(bytes + kHighYOffset);
    // Read low byte first even when bigEndian is set, unlike the 16-bit fields around it.
    info.aspectRatioRaw = little32(bytes + kAspectOffset);
    info.hardwareFill = read16(bytes + kHardwareFillOffset);

    const unsigned char* data = bytes + kInfoHeaderSize;
    const qint64 n = total - kInfoHeaderSize;
    info.dataLength = n;

    qint64 pending = 0;
    qint64 pos = 0;
    while (pos < n) {
        const qint64 left = n - pos;
        if (left < 2) {
            info.strayTrailingByte = true;
            break;
        }
        const uint16_t w = read16(data + pos);
        // The high byte picks the record and the low byte can carry a small value: in
        // little-endian data, bytes 03 FF give 0xFF03, so kind 255 and colour 3.
        const int kind = w >> 8;
        const unsigned char low = uint8_t(w & 0xFF);
        if (kind <= 127) {
            ++info.vectors;
            // A vector that is cut short is still counted; pos then moves past n, which ends the
            // loop.
            if (left < 8)
                info.lastRecordPartial = true;
            pos += 8;
        } else if (kind <= 250) {
            ++info.skipped;
            pos += 2;
        } else if (kind == 251) {
            if (left < 6) {
                info.end = SlideInfo::End::CutShort;
                info.endOffset = kInfoHeaderSize + pos;
                break;
            }
            ++info.offsetVectors;
            pos += 5;
        } else if (kind == 252) {
            info.end = SlideInfo::End::EndRecord;
            info.endOffset = kInfoHeaderSize + pos;
            info.bytesAfterEnd = left - 2;
            break;
        } else if (kind == 253) {
            // A negative y marks a polygon's border: a marker, four vertices and a marker give one
            // polygon, because the first marker finds pending at 0. In a cut record y stays 0, so
            // it counts as a vertex and leaves the fill open.
            int y = 0;
            if (left >= 6)
                y = int16_t(read16(data + pos + 4));
            else
                info.lastRecordPartial = true;
            if (y < 0) {
                if (pending > 0)
                    ++info.fillPolygons;
                pending = 0;
            } else {
                ++pending;
            }
            pos += 6;
        } else if (kind == 254) {
            if (left < 4) {
                info.end = SlideInfo::End::CutShort;
                info.endOffset = kInfoHeaderSize + pos;
                break;
            }
            ++info.commonEndpointVectors;
            pos += 3;
        } else {
            ++info.colourRecords;
            const int colour = low;
            if (!info.colours.contains(colour))
                info.colours.append(colour);
            pos += 2;
        }
    }
    info.unfinishedFill = pending > 0;
    std::sort(info.colours.begin(), info.colours.end());
    return info;
}

} // namespace dztool
