/*
 * Fills a SlideStruct from an open file, a path or bytes in memory, and turns a record back into
 * the bytes of a slide file. On entry dataSize may preset the total length, header included; a
 * successful read replaces it with the length of the vector data alone. Old-format headers are
 * stored in level-2 layout but keep their old type and level indicators, by which slideFileBytes
 * later restores the 34-byte form. Data that was read belongs to the record and is released with
 * odrxFree; borrowed data stays with its byte array.
 */
#include "CDoZuvoze.h"
#include "DzDeviceReading.h"
#include "DzSlide.h"
#include "KtKernel.h"
#include "OdRuntime.h"
#include "slides/format/SlideFormat_p.h"

#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <cstring>

namespace {

using namespace dz::slides;

// A pipe or other sequential file cannot say what it still holds. Its bytes are
// collected as they arrive, so that a corrupt length costs no more memory than the
// data that really comes; a short read still leaves what arrived in the record.
int readSequentialData(QFile* file, SlideStruct* slide, int32_t dataLength)
{
    QByteArray arrived;
    dz::DeviceReading reading;
    reading.limit = dataLength;
    reading.expected = dataLength;
    const bool complete = dz::readDevice(file, reading, &arrived).ok();
    slide->data = static_cast<unsigned char*>(odrxAlloc(size_t(arrived.size())));
    if (!slide->data)
        return 0;
    std::memcpy(slide->data, arrived.constData(), size_t(arrived.size()));
    if (!complete)
        return 0;
    slide->dataSize = dataLength;
    return 1;
}

void clearRecord(SlideStruct* slide)
{
    std::memset(slide, 0, sizeof *slide);
}

// The total length, header included: preset by a library lookup, or else the
// whole file, which must then fit a signed 32-bit count. -1 when it does not.
int32_t slideLength(QFile* file, const SlideStruct* slide, qint64* fileSize)
{
    *fileSize = -1;
    // With a preset length *fileSize stays -1, and readSlideData asks for the size itself if it
    // needs it.
    if (slide->dataSize > 0)
        return slide->dataSize;
    *fileSize = file->size();
    if (*fileSize < 0 || *fileSize > INT32_MAX)
        return -1;
    return int32_t(*fileSize);
}

// The vector data after a header of headerSize bytes.
int readSlideData(QFile* file, SlideStruct* slide, int32_t totalLength, qint64 fileSize, int headerSize)
{
    // A preset of 500 bytes leaves 469 for the data after a 31-byte header and 466 after a 34-byte
    // one. A total shorter than the header comes out negative and is refused below.
    const int32_t dataLength = totalLength - headerSize;
    // Cleared without being freed, so a block the record already owns must be released before the
    // read.
    slide->data = nullptr;
    if (dataLength < 0)
        return 0;
    if (file->isSequential())
        return readSequentialData(file, slide, dataLength);

    // Never allocate for bytes that the file cannot supply.
    if (fileSize < 0)
        fileSize = file->size();
    // Measured from the current position, since a slide inside a library does not start at 0: with
    // 1000 bytes in the file and the header read up to 631, at most 369 bytes of data are
    // accepted.
    if (qint64(dataLength) > fileSize - file->pos())
        return 0;
    slide->data = static_cast<unsigned char*>(odrxAlloc(size_t(dataLength)));
    if (!slide->data)
        return 0;
    if (file->read(reinterpret_cast<char*>(slide->data), dataLength) != dataLength)
        return 0;
    slide->dataSize = dataLength;
    return 1;
}

// Writes 0x1234 as 34 12, or as 12 34 when bigEndian is set, whatever the byte order of the
// machine.
void putWord(unsigned char* bytes, uint16_t value, bool bigEndian)
{
    bytes[bigEndian ? 1 : 0] = uint8_t(value & 0xFF);
    bytes[bigEndian ? 0 : 1] = uint8_t(value >> 8);
}

// The level-2 form of a decoded old-format header, which every drawing function reads.
void putLevel2Header(const dz::SlideHeader& old, unsigned char* header)
{
    const bool big = old.bigEndian();
    std::memcpy(header, old.identification.constData(), kIdentificationSize);
    header[kTypeIndicatorOffset] = old.typeIndicator;
    header[kLevelIndicatorOffset] = old.levelIndicator;
    putWord(header + kHighXDotOffset, old.highX, big);
    putWord(header + kHighYDotOffset, old.highY, big);
    // The aspect ratio is stored least significant byte first in either byte order, so putWord's
    // choice does not apply: 10000000 (ratio 1.0) becomes 80 96 98 00.
    for (int i = 0; i < 4; ++i)
        header[kAspectRatioOffset + i] = uint8_t((old.aspectRatioRaw >> (8 * i)) & 0xFF);
    putWord(header + kHardwareFillOffset, old.hardwareFill, big);
    // Written in the slide's own order, this is what tells later readers the order: the big-endian
    // bytes 12 34 read back little-endian as 0x3412, the swapped mark.
    putWord(header + kSlideTestNumberOffset, kTestNumberSameOrder, big);
}

} // namespace

C_SLD::C_SLD()
{
    // The zero dataSize means that no length is preset, and the null data that there is nothing to
    // free.
    clearRecord(&slide);
}

C_SLD::~C_SLD()
{
    if (slide.data)
        odrxFree(slide.data);
    clearRecord(&slide);
}

int C_SLD::IsValid()
{
    return slide.data ? 1 : 0;
}

int C_SLD::OpenSLD(QString path)
{
    return CDoZuvoze::OpenSlideFile(path, &slide);
}

int C_SLD::OpenSLD(QFile* file)
{
    return OpenSlideFileHandle(file, &slide);
}

CDoZuvoze::CDoZuvoze() = default;
CDoZuvoze::~CDoZuvoze() = default;

int CDoZuvoze::OpenSlideFile(QString path, SlideStruct* slide)
{
    const CKtString slidePath(path);
    // QFile warns about an empty name; the library never prints.
    if (slidePath.isEmpty())
        return 0;
    QFile file(slidePath.text());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const int result = OpenSlideFileHandle(&file, slide);
    file.close();
    return result;
}

// Clearing the whole record also resets dataSize; otherwise the old data length would pass for a
// preset total length at the next read.
void CDoZuvoze::DestroySlideData(SlideStruct* slide)
{
    if (slide->data)
        odrxFree(slide->data);
    clearRecord(slide);
}

// Reads a level-2 slide from the current position of the file. The record must be initialised,
// because dataSize is taken as a preset when it is above zero. The header is read straight into
// the record, so it is overwritten even when the result is 0.
int OpenSlideFileHandle(QFile* file, SlideStruct* slide)
{
    if (!file || !slide)
        return 0;

    qint64 fileSize = -1;
    const int32_t totalLength = slideLength(file, slide, &fileSize);
    if (totalLength < 0)
        return 0;

    if (file->read(reinterpret_cast<char*>(slide->header), kSlideHeaderSize) != kSlideHeaderSize)
        return 0;
    if (!isSlideTestNumber(testNumber(*slide)))
        return 0;
    return readSlideData(file, slide, totalLength, fileSize, kSlideHeaderSize);
}

namespace dz {

// Accepts both header formats, where OpenSlideFileHandle accepts only a test number at offset 29,
// a place that lies inside the aspect ratio of an old header.
int readSlide(QFile* file, SlideStruct* slide)
{
    if (!file || !slide)
        return 0;
    // Peeking leaves the position alone, so whichever reader follows starts at the header's first
    // byte.
    const QByteArray head = file->peek(kOldSlideHeaderSize);
    if (!decodeSlideHeader(head).oldFormat)
        return OpenSlideFileHandle(file, slide);

    qint64 fileSize = -1;
    const int32_t totalLength = slideLength(file, slide, &fileSize);
    if (totalLength < 0)
        return 0;
    unsigned char old[kOldSlideHeaderSize];
    const qint64 got = file->read(reinterpret_cast<char*>(old), kOldSlideHeaderSize);
    if (got != kOldSlideHeaderSize) {
        // Keeps what arrived of a cut-off header. The bounds turn a failed read (-1) into 0 bytes
        // and stop 32 or 33 bytes from overrunning the 31-byte header field.
        std::memcpy(slide->header, old, size_t(qBound<qint64>(0, got, kSlideHeaderSize)));
        return 0;
    }
    putLevel2Header(decodeSlideHeader(old, kOldSlideHeaderSize), slide->header);
    return readSlideData(file, slide, totalLength, fileSize, kOldSlideHeaderSize);
}

int readSlideFile(const QString& path, SlideStruct* slide)
{
    const CKtString slidePath(path);
    if (slidePath.isEmpty())
        return 0;
    QFile file(slidePath.text());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return readSlide(&file, slide);
}

// Makes a record that points into slideFile instead of copying the data. The array must outlive
// the record and stay unchanged, and the record must not go to DestroySlideData, which would free
// memory it does not own.
bool borrowSlideFile(const QByteArray& slideFile, SlideStruct* record)
{
    std::memset(record, 0, sizeof *record);
    const SlideHeader header = decodeSlideHeader(slideFile);
    // dataSize is a signed 32-bit count, so longer data cannot be described.
    if (!header.isSlide || slideFile.size() - header.headerSize > INT32_MAX)
        return false;
    if (header.oldFormat)
        putLevel2Header(header, record->header);
    else
        std::memcpy(record->header, slideFile.constData(), kSlideHeaderSize);
    record->dataSize = int32_t(slideFile.size() - header.headerSize);
    // QByteArray keeps a terminating NUL, so the pointer is valid even for no data.
    record->data = const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(slideFile.constData()))
        + header.headerSize;
    return true;
}

QByteArray slideFileBytes(const SlideStruct& slide)
{
    QByteArray bytes;
    const SlideHeader header = decodeSlideHeader(slide);
    if (header.isSlide && header.oldFormat) {
        unsigned char old[kOldSlideHeaderSize] = {};
        std::memcpy(old, slide.header, kAspectRatioOffset); // identification to high Y: the same places
        // The record holds the ratio only to seven decimals, so an original 1.33333333333 comes
        // back as 1.3333333.
        const double aspect = header.aspectRatioRaw / 10000000.0;
        uint64_t bits;
        std::memcpy(&bits, &aspect, sizeof bits);
        // Byte i counts from the least significant: byte 0 goes to offset 23 in a little-endian
        // slide and to 30 in a big-endian one.
        for (int i = 0; i < 8; ++i)
            old[kOldAspectRatioOffset + (header.bigEndian() ? 7 - i : i)] = uint8_t((bits >> (8 * i)) & 0xFF);
        putWord(old + kOldHardwareFillOffset, header.hardwareFill, header.bigEndian());
        old[kOldFillerOffset] = 0;
        bytes = QByteArray(reinterpret_cast<const char*>(old), kOldSlideHeaderSize);
    } else {
        bytes = QByteArray(reinterpret_cast<const char*>(slide.header), kSlideHeaderSize);
    }
    if (slide.data && slide.dataSize > 0)
        bytes.append(reinterpret_cast<const char*>(slide.data), slide.dataSize);
    return bytes;
}

} // namespace dz
