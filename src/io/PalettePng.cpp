#include "io/PalettePng_p.h"

#include "DzCores.h"

#include <QIODevice>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <thread>
#include <vector>

namespace dz {
namespace host {
namespace {

constexpr int kDeflateWindow = 32768;
// Packed bytes a stretch holds at least: each costs a flush, a dictionary and a
// thread. At most this many, so that zlib's 32-bit counts hold a stretch.
constexpr qint64 kMinStretchBytes = qint64(256) << 10;
constexpr qint64 kMaxStretchBytes = qint64(64) << 20;
constexpr int kMemLevel = 8; // zlib's and libpng's default
// Slides' palette rows deflate a little smaller filtered than by the default
// strategy, at every level from 4 on (about 0.4% on the real slides at 6).
constexpr int kStrategy = Z_FILTERED;


// The rows firstRow to endRow - 1 as PNG keeps them: filter type 0 (none, as
// for every palette picture), then the indices packed depth bits each, the first
// pixel in the high bits.
void packRows(const QImage& indexed, int depth, int firstRow, int endRow, uchar* out, qsizetype lineBytes)
{
    const int width = indexed.width();
    const int perByte = 8 / depth;
    for (int y = firstRow; y < endRow; ++y, out += lineBytes) {
        const uchar* indices = indexed.constScanLine(y);
        out[0] = 0;
        uchar* packed = out + 1;
        if (depth == 8) {
            std::memcpy(packed, indices, size_t(width));
            continue;
        }
        for (int x = 0, byte = 0; x < width; x += perByte, ++byte) {
            unsigned value = 0;
            const int count = std::min(perByte, width - x);
            for (int k = 0; k < count; ++k)
                value |= unsigned(indices[x + k]) << (8 - depth * (k + 1));
            packed[byte] = uchar(value);
        }
    }
}

// One stretch of the packed rows deflated raw, the window before it as its
// dictionary; ended by a sync flush, the last one by the end of the stream.
struct Stretch
{
    std::vector<uchar> deflated;
    uLong adler = 0;
    bool ok = false;
};

void deflateStretch(const uchar* packed, qint64 begin, qint64 end, bool last, int level, Stretch* stretch)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -15, kMemLevel, kStrategy) != Z_OK)
        return;
    const qint64 dictionary = std::min<qint64>(begin, kDeflateWindow);
    bool ok = dictionary == 0
        || deflateSetDictionary(&stream, packed + begin - dictionary, uInt(dictionary)) == Z_OK;
    try {
        stretch->deflated.resize(size_t(deflateBound(&stream, uLong(end - begin))) + 64);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (ok) {
        stream.next_in = const_cast<Bytef*>(packed + begin);
        stream.avail_in = uInt(end - begin);
        stream.next_out = stretch->deflated.data();
        stream.avail_out = uInt(stretch->deflated.size());
        const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        ok = stream.avail_in == 0 && (last ? result == Z_STREAM_END : result == Z_OK && stream.avail_out > 0);
        stretch->deflated.resize(size_t(stream.total_out));
    }
    deflateEnd(&stream);
    stretch->adler = adler32(adler32(0, nullptr, 0), packed + begin, uInt(end - begin));
    stretch->ok = ok;
}

bool writeChunk(QIODevice* device, const char* type, const uchar* data, qint64 size)
{
    uchar head[8];
    qToBigEndian<quint32>(quint32(size), head);
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(crc32(0, nullptr, 0), head + 4, 4);
    if (size > 0)
        crc = crc32(crc, data, uInt(size));
    uchar tail[4];
    qToBigEndian<quint32>(quint32(crc), tail);
    return device->write(reinterpret_cast<const char*>(head), 8) == 8
        && (size == 0 || device->write(reinterpret_cast<const char*>(data), size) == size)
        && device->write(reinterpret_cast<const char*>(tail), 4) == 4;
}

// The zlib stream's first two bytes: deflate with a 32K window, the level's
// FLEVEL as zlib sets it, the check bits.
void zlibHeader(int level, uchar* out)
{
    const unsigned flevel = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    unsigned header = (0x78u << 8) | (flevel << 6);
    header += 31 - header % 31;
    out[0] = uchar(header >> 8);
    out[1] = uchar(header & 0xFF);
}

} // namespace

int paletteBitDepth(int count)
{
    return count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
}

PngWrite writePalettePng(const QImage& indexed, const QVector<QRgb>& colours, int level, QIODevice* device,
                         int threads)
{
    const int width = indexed.width();
    const int height = indexed.height();
    const int count = colours.size();
    if (indexed.format() != QImage::Format_Indexed8 || width <= 0 || height <= 0 || count < 1 || count > 256)
        return PngWrite::NothingWritten;
    const int depth = paletteBitDepth(count);
    const qsizetype lineBytes = 1 + (qsizetype(width) * depth + 7) / 8;
    const qint64 packedBytes = qint64(lineBytes) * height;
    const int cores = threads > 0 ? threads : availableCores();
    // Enough stretches for the cores where there is work for them, and enough for
    // zlib's 32-bit counts.
    const qint64 fewest = (packedBytes + kMaxStretchBytes - 1) / kMaxStretchBytes;
    const qint64 wanted = std::min<qint64>(std::max<qint64>(1, packedBytes / kMinStretchBytes), cores);
    const int stretchCount = int(std::min<qint64>(std::max(wanted, fewest), height));
    std::vector<uchar> packed;
    std::vector<Stretch> stretches;
    try {
        packed.resize(size_t(packedBytes));
        stretches.resize(size_t(stretchCount));
    } catch (const std::bad_alloc&) {
        return PngWrite::NothingWritten;
    }
    auto firstRow = [&](int stretch) { return int(qint64(height) * stretch / stretchCount); };
    runConcurrently(stretchCount, [&](int i) {
        packRows(indexed, depth, firstRow(i), firstRow(i + 1), packed.data() + qsizetype(firstRow(i)) * lineBytes,
                 lineBytes);
    });
    // Each stretch needs the packed bytes before it, so all are packed first.
    runConcurrently(stretchCount, [&](int i) {
        deflateStretch(packed.data(), qint64(firstRow(i)) * lineBytes, qint64(firstRow(i + 1)) * lineBytes,
                       i == stretchCount - 1, level, &stretches[size_t(i)]);
    });
    uLong adler = adler32(0, nullptr, 0);
    for (int i = 0; i < stretchCount; ++i) {
        if (!stretches[size_t(i)].ok)
            return PngWrite::NothingWritten;
        const qint64 size = qint64(firstRow(i + 1) - firstRow(i)) * lineBytes;
        adler = adler32_combine(adler, stretches[size_t(i)].adler, z_off_t(size));
    }

    static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    uchar header[13];
    qToBigEndian<quint32>(quint32(width), header);
    qToBigEndian<quint32>(quint32(height), header + 4);
    header[8] = uchar(depth);
    header[9] = 3; // palette
    header[10] = header[11] = header[12] = 0;
    bool ok = device->write(signature, 8) == 8 && writeChunk(device, "IHDR", header, 13);
    // The resolution every new image has says nothing of this one: only another
    // one is written, as Qt's writer writes any.
    static const QImage fresh(1, 1, QImage::Format_Indexed8);
    const bool ownResolution = indexed.dotsPerMeterX() != fresh.dotsPerMeterX()
        || indexed.dotsPerMeterY() != fresh.dotsPerMeterY();
    if (ok && ownResolution && (indexed.dotsPerMeterX() > 0 || indexed.dotsPerMeterY() > 0)) {
        uchar physical[9];
        qToBigEndian<quint32>(quint32(std::max(0, indexed.dotsPerMeterX())), physical);
        qToBigEndian<quint32>(quint32(std::max(0, indexed.dotsPerMeterY())), physical + 4);
        physical[8] = 1; // the unit is the metre
        ok = writeChunk(device, "pHYs", physical, 9);
    }
    uchar palette[256 * 3];
    uchar alpha[256];
    int alphaCount = 0;
    for (int i = 0; i < count; ++i) {
        const QRgb colour = colours[i];
        palette[3 * i] = uchar(qRed(colour));
        palette[3 * i + 1] = uchar(qGreen(colour));
        palette[3 * i + 2] = uchar(qBlue(colour));
        alpha[i] = uchar(qAlpha(colour));
        if (alpha[i] != 255)
            alphaCount = i + 1;
    }
    ok = ok && writeChunk(device, "PLTE", palette, 3 * count);
    if (ok && alphaCount > 0)
        ok = writeChunk(device, "tRNS", alpha, alphaCount);
    // The zlib header opens the first stretch's chunk, the Adler-32 ends the last one's.
    uchar zlibStart[2];
    zlibHeader(level, zlibStart);
    uchar zlibEnd[4];
    qToBigEndian<quint32>(quint32(adler), zlibEnd);
    for (int i = 0; ok && i < stretchCount; ++i) {
        std::vector<uchar>& deflated = stretches[size_t(i)].deflated;
        try {
            if (i == 0)
                deflated.insert(deflated.begin(), zlibStart, zlibStart + 2);
            if (i == stretchCount - 1)
                deflated.insert(deflated.end(), zlibEnd, zlibEnd + 4);
        } catch (const std::bad_alloc&) {
            ok = false;
            break;
        }
        ok = writeChunk(device, "IDAT", deflated.data(), qint64(deflated.size()));
    }
    ok = ok && writeChunk(device, "IEND", nullptr, 0);
    return ok ? PngWrite::Written : PngWrite::DeviceFailed;
}

} // namespace host
} // namespace dz
