#ifndef DOZUVOZE_TOOL_SLIDEINFO_H
#define DOZUVOZE_TOOL_SLIDEINFO_H

// A walk over the bytes of one slide (31-byte header and vector data), counting
// its records the way the renderer interprets them. Pure and bounds-checked: it
// never reads past the given bytes, so any input is safe.

#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>

namespace dztool {

struct SlideInfo
{
    // Header. Valid when isSlide; otherwise problem says why the bytes are not a slide.
    bool isSlide = false;
    QString problem;
    QByteArray identification;   // the 17 bytes of the identification text
    uint8_t typeIndicator = 0;
    uint8_t levelIndicator = 0;
    bool bigEndian = false;
    uint16_t highX = 0;
    uint16_t highY = 0;
    uint32_t aspectRatioRaw = 0; // ratio x 10^7, stored least significant byte first
    uint16_t hardwareFill = 0;
    qint64 dataLength = 0;       // bytes after the header

    // Records, counted as the renderer meets them.
    qint64 vectors = 0;
    qint64 offsetVectors = 0;
    qint64 commonEndpointVectors = 0;
    qint64 fillPolygons = 0;     // polygons that a marker closes with at least one vertex
    qint64 colourRecords = 0;
    qint64 skipped = 0;          // words whose high byte is 128 to 250
    QVector<int> colours;        // colour numbers chosen by colour records, ascending

    enum class End {
        EndRecord,   // an end record stops the data
        EndOfData,   // the data run out without an end record
        CutShort     // an offset or common-endpoint vector runs past the data
    };
    End end = End::EndOfData;
    qint64 endOffset = 0;        // file offset of the end record or of the record cut short
    qint64 bytesAfterEnd = 0;    // bytes after the end record, never looked at when drawing
    bool lastRecordPartial = false; // a vector or fill record cut by the end of the data
    bool strayTrailingByte = false; // one byte left over, too short for a record word
    bool unfinishedFill = false;    // vertices collected but never closed by a marker

    double aspectRatio() const { return aspectRatioRaw / 10000000.0; }
    // The renderer draws this slide (it refuses only a cut-short offset or
    // common-endpoint vector).
    bool drawable() const { return isSlide && end != End::CutShort; }
};

constexpr int kInfoHeaderSize = 31;

SlideInfo describeSlide(const QByteArray& slideBytes);

} // namespace dztool

#endif
