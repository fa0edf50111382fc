#ifndef DOZUVOZE_SLIDEWALK_P_H
#define DOZUVOZE_SLIDEWALK_P_H

// The one interpretation of the vector records, shared by the renderer (inlined
// into each of its sinks) and by the public record walk of DzSlide.h.
//
// A handler provides, all inline-able:
//   int32_t stopOffset() const;   the walk stops before the record at this offset
//   void line(SlideLineKind, int32_t offset, SlidePoint from, SlidePoint to);
//   void polygon(int32_t offset, const SlidePoint* vertices, int count);
//   void colour(int32_t offset, unsigned number);
//   void skipped(int32_t offset, uint16_t word);

#include "DzSlide.h"
#include "slides/format/SlideFormat_p.h"

#include <algorithm>
#include <cstdint>

namespace dz {
namespace slides {

struct WalkResult
{
    SlideDataEnd end;
    bool stopped = false; // the handler's stop offset was reached first
};

inline int signedByte(unsigned char value)
{
    return int(int8_t(value));
}

// Offsets accumulate over up to hundreds of millions of records: wrap like the
// 32-bit integers they are instead of overflowing.
inline int32_t addWrapping(int32_t point, int offset)
{
    return int32_t(uint32_t(point) + uint32_t(offset));
}

// Never reads outside data[0, size): a 16-bit field cut off by the end counts as 0.
template <class Handler>
WalkResult walkRecords(const unsigned char* data, int32_t size, bool swap, Handler& handler)
{
    WalkResult result;
    SlideDataEnd& end = result.end;
    const unsigned char* const start = data;
    const unsigned char* p = data;
    int32_t remaining = size;
    SlidePoint last;
    SlidePoint pending[kMaxFillVertices];
    int pendingCount = 0;

    auto field = [&](int offset) -> uint16_t {
        return remaining >= offset + 2 ? readWord(p + offset, swap) : uint16_t(0);
    };
    auto consume = [&](int recordSize) {
        p += std::min(recordSize, remaining);
        remaining -= recordSize;
    };
    auto finish = [&](SlideDataEnd::How how, int32_t offset) {
        end.how = how;
        end.offset = offset;
        end.unfinishedFill = pendingCount > 0;
        return result;
    };

    while (remaining > 0) {
        const int32_t offset = int32_t(p - start);
        // Every record needs its word: a single trailing byte ends the data.
        if (remaining < 2) {
            end.strayTrailingByte = true;
            return finish(SlideDataEnd::How::EndOfData, size);
        }
        if (offset >= handler.stopOffset()) {
            result.stopped = true;
            return finish(SlideDataEnd::How::EndOfData, offset);
        }
        const uint16_t word = readWord(p, swap);
        const unsigned kind = word >> 8;
        const unsigned low = word & 0xFF;

        if (kind <= kLastVectorKind) {
            const SlidePoint from{word, field(2)};
            const SlidePoint to{field(4), field(6)};
            handler.line(SlideLineKind::Vector, offset, from, to);
            last = from;
            consume(kVectorRecordSize);
            continue;
        }
        if (kind <= kLastSkippedKind) {
            handler.skipped(offset, word);
            consume(kShortRecordSize);
            continue;
        }
        switch (kind) {
        case kOffsetVectorKind: {
            // Checked against one byte more than the record holds.
            if (remaining < kOffsetVectorRecordSize + 1)
                return finish(SlideDataEnd::How::CutShort, offset);
            const SlidePoint from{addWrapping(last.x, signedByte(uint8_t(low))), addWrapping(last.y, signedByte(p[2]))};
            const SlidePoint to{addWrapping(last.x, signedByte(p[3])), addWrapping(last.y, signedByte(p[4]))};
            handler.line(SlideLineKind::OffsetVector, offset, from, to);
            last = from;
            consume(kOffsetVectorRecordSize);
            break;
        }
        case kEndKind:
            end.bytesAfterEnd = remaining - kShortRecordSize;
            return finish(SlideDataEnd::How::EndRecord, offset);
        case kSolidFillKind: {
            const int x = int16_t(field(2));
            const int y = int16_t(field(4));
            if (y < 0) {
                if (pendingCount > 0) {
                    handler.polygon(offset, pending, pendingCount);
                    pendingCount = 0;
                }
            } else if (pendingCount < kMaxFillVertices) {
                pending[pendingCount++] = SlidePoint{x, y};
            }
            consume(kSolidFillRecordSize);
            break;
        }
        case kCommonEndpointKind: {
            if (remaining < kCommonEndpointRecordSize + 1)
                return finish(SlideDataEnd::How::CutShort, offset);
            const SlidePoint to{addWrapping(last.x, signedByte(uint8_t(low))), addWrapping(last.y, signedByte(p[2]))};
            handler.line(SlideLineKind::CommonEndpoint, offset, last, to);
            last = to;
            consume(kCommonEndpointRecordSize);
            break;
        }
        default: // kColourKind
            handler.colour(offset, low);
            consume(kShortRecordSize);
            break;
        }
    }
    // Only vector and fill records can take more than what remained.
    end.lastRecordCut = remaining < 0;
    return finish(SlideDataEnd::How::EndOfData, size);
}

} // namespace slides
} // namespace dz

#endif
