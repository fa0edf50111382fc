#include "CDoZuvoze.h"
#include "ImageLibrary.h"
#include "KtKernel.h"
#include "OdRuntime.h"
#include "SlideLibrary.h"
#include "DzReading.h"
#include "libraries/ImageLibFormat_p.h"
#include "libraries/ReadReasons_p.h"


#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QPixmap>
#include <QtEndian>
#include <array>
#include <atomic>
#include <cstring>
#include <limits>

using namespace dz::imagelib;

namespace {

// The largest entry a QByteArray can take in one piece, with room for its header.
constexpr qint64 kMaxBitmapBytes = std::numeric_limits<int>::max() - 64;

// Both loaders take image libraries only, by path and name; opens file on one.
// The kind is told from the file opened, by KTLB_GetLibraryTypeHandle's rule.
bool openImageLibrary(QFile& file, const QString& path, const QString& name, unsigned short* kind = nullptr)
{
    if (path.isEmpty() || name.isEmpty())
        return false;
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const unsigned short told = KTLB_GetLibraryTypeHandle(&file);
    if (kind)
        *kind = told;
    return told == kLibraryKindImage;
}

// Qt's image decoders report damaged data through Qt's message handler, which
// prints it; the library never prints. While one of its decodes runs, messages
// from that thread are dropped and those of every other thread passed on.
class DecoderMessagesDropped
{
public:
    DecoderMessagesDropped()
    {
        QMutexLocker locker(&s_mutex);
        t_dropping = true;
        if (s_decoding++ == 0)
            s_passedOn = qInstallMessageHandler(&handle);
    }

    ~DecoderMessagesDropped()
    {
        QMutexLocker locker(&s_mutex);
        t_dropping = false;
        if (--s_decoding == 0) {
            const QtMessageHandler current = qInstallMessageHandler(s_passedOn);
            // A handler the host installed meanwhile stays; it passes on to ours.
            if (current != &handle)
                qInstallMessageHandler(current);
        }
    }

    DecoderMessagesDropped(const DecoderMessagesDropped&) = delete;
    DecoderMessagesDropped& operator=(const DecoderMessagesDropped&) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (t_dropping && type != QtFatalMsg)
            return;
        if (const QtMessageHandler passedOn = s_passedOn.load())
            passedOn(type, context, message);
    }

    static QMutex s_mutex;
    static int s_decoding;
    static std::atomic<QtMessageHandler> s_passedOn;
    static thread_local bool t_dropping;
};

QMutex DecoderMessagesDropped::s_mutex;
int DecoderMessagesDropped::s_decoding = 0;
std::atomic<QtMessageHandler> DecoderMessagesDropped::s_passedOn{nullptr};
thread_local bool DecoderMessagesDropped::t_dropping = false;

constexpr std::array<uint32_t, 256> crc32Table()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

uint32_t crc32(const char* bytes, qint64 length)
{
    static constexpr std::array<uint32_t, 256> table = crc32Table();
    uint32_t c = 0xFFFFFFFFu;
    for (qint64 i = 0; i < length; ++i)
        c = table[(c ^ uchar(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// libpng prints its errors to standard error itself, past Qt's message handler.
// Those that damage leaves behind (a file cut short, a changed byte in a chunk the
// decoder cannot skip) are seen here first, so such a PNG is not decoded at all.
// PNG chunks: 4-byte big-endian length, 4-byte type, data, CRC-32 over type and
// data; a type whose first letter is lower case may be skipped by a decoder.
bool pngHasWholeChunks(const QByteArray& bytes)
{
    static const char kPngSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.constData(), kPngSignature, 8) != 0)
        return true; // not a PNG
    constexpr qint64 kChunkFrame = 12; // length, type, CRC
    qint64 at = 8;
    for (;;) {
        if (bytes.size() - at < kChunkFrame)
            return false;
        const char* chunk = bytes.constData() + at;
        const qint64 length = qFromBigEndian<quint32>(chunk);
        if (length > bytes.size() - at - kChunkFrame)
            return false;
        const char* type = chunk + 4;
        const bool critical = (uchar(type[0]) & 0x20) == 0;
        if (critical && crc32(type, 4 + length) != qFromBigEndian<quint32>(type + 4 + length))
            return false;
        if (std::memcmp(type, "IEND", 4) == 0)
            return true;
        at += kChunkFrame + length;
    }
}

using dz::reasons::Why;

// KTLB_DrawBMPFromILB, telling why when why is given.
int drawBitmapEntry(QPixmap& pixmap, const QString& path, const QString& name, Why* why)
{
    QFile file;
    unsigned short kind = kLibraryKindUnknown;
    const bool library = openImageLibrary(file, path, name, &kind);
    if (why && file.isOpen())
        why->status.file = path;
    if (!library) {
        if (why)
            dz::reasons::imageLibraryRefused(why, file, path, name, kind);
        return 0;
    }

    // One walk gives the entry's type (a bitmap is required) and where its data lie;
    // the first entry carrying the name decides both.
    EntryMatch match;
    if (!file.seek(0)) {
        if (why)
            dz::reasons::readFailed(why, &file);
        return 0;
    }
    if (!lookUpEntry(&file, name, &match, why))
        return 0;
    if (match.entry.type != kImageTypeBitmap) {
        if (why)
            why->fail(dz::ReadCode::WrongType,
                      dz::reasons::wrongTypeReason(why->status.entryName, match.entry.type, kImageTypeBitmap));
        return 0;
    }
    const qint64 start = file.pos() + match.runningSum;
    const qint64 size = match.entry.size;
    if (size > kMaxBitmapBytes || start + size > file.size() || !file.seek(start)) {
        if (why) {
            if (size > kMaxBitmapBytes)
                why->fail(dz::ReadCode::TooLarge, dz::reasons::bitmapTooLargeReason(size));
            else if (start + size > file.size())
                dz::reasons::entryDamaged(why, dz::reasons::placementReason(start, size, file.size()));
            dz::reasons::readFailed(why, &file);
        }
        return 0;
    }
    QByteArray bytes(int(size), Qt::Uninitialized);
    if (file.read(bytes.data(), size) != size) {
        if (why)
            dz::reasons::readFailed(why, &file);
        return 0;
    }
    // The format is told by the bytes; whether they decode does not change the result.
    // Data that do not decode leave a null pixmap, as loadFromData does.
    if (!pngHasWholeChunks(bytes)) {
        pixmap = QPixmap();
        return 1;
    }
    const DecoderMessagesDropped quiet;
    pixmap.loadFromData(bytes);
    return 1;
}

} // namespace

int CDoZuvoze::KTLB_DrawBMPFromILB(QPixmap& pixmap, QString path, QString name)
{
    return drawBitmapEntry(pixmap, path, name, nullptr);
}

dz::ReadStatus dz::loadBitmapEntry(const QString& path, const QString& name, QPixmap* pixmap)
{
    Why why;
    if (!pixmap) {
        why.fail(ReadCode::ReadFailed, QString());
        return why.status;
    }
    drawBitmapEntry(*pixmap, path, name, &why);
    return why.status;
}

int CDoZuvoze::KTLB_GetSlideStructFromILB(SlideStruct* out, QString path, QString name)
{
    QFile file;
    if (!out || !openImageLibrary(file, path, name))
        return 0;

    C_SLD sld;
    std::memset(out, 0, sizeof *out);
    if (KTLB_GetSLDwithHandle(sld, &file, name) == 1 && sld.slide.data) {
        *out = sld.slide;
        std::memset(&sld.slide, 0, sizeof sld.slide);
        return 1;
    }
    if (sld.slide.data) {
        odrxFree(sld.slide.data);
        sld.slide.data = nullptr;
    }
    return 0;
}
