/*
 * Turns the bytes of an image library's header and directory into structures, and such structures
 * back into bytes. readImageLibDirectory fetches no more than the file can hold and hands it to
 * parseImageLibDirectory, which does all the checking and works out where each entry's data begin.
 * Numbers are put together byte by byte, so the result does not depend on the machine's byte order
 * or on struct padding. A failure is not thrown but left in problem, next to whatever could still
 * be read.
 */
#include "ImageLibReader.h"

#include "KtKernel.h"

#include <QIODevice>
#include <cstring>

namespace dztool {
namespace {

// The first two offsets count from the start of the file, the kEntry ones from the start of an
// entry. The entry's name fills the bytes before kEntryIndexOffset, 0 to 255.
constexpr int kVersionOffset = 8;
constexpr int kCountOffset = 12;
constexpr int kEntryIndexOffset = 256;
constexpr int kEntrySizeOffset = 260;
constexpr int kEntryTypeOffset = 264;
constexpr int kEntryReservedOffset = 266;

// Reading through unsigned char keeps bytes of 0x80 and above from being sign-extended. The bytes
// 10 01 00 00 give 0x110, which is 272.
uint32_t little32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}
uint16_t little16(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint16_t(b[0] | (b[1] << 8));
}

// The reverse of little32: 272 is written as 10 01 00 00. p must have room for four bytes.
void putLittle32(char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

} // namespace

QByteArray encodeHeader(const ImageLibHeader& header)
{
    QByteArray bytes(kImageLibHeaderSize, '\0');
    std::memcpy(bytes.data(), header.signature, sizeof header.signature);
    putLittle32(bytes.data() + kVersionOffset, uint32_t(header.version));
    putLittle32(bytes.data() + kCountOffset, uint32_t(header.count));
    return bytes;
}

// The buffer starts out as zeros, so a byte that no copy covers is written as 0. The name is
// copied at its full width, including whatever follows its NUL.
QByteArray encodeEntry(const ImageLibEntry& entry)
{
    QByteArray bytes(kImageLibEntrySize, '\0');
    std::memcpy(bytes.data(), entry.name, kImageLibNameSize);
    putLittle32(bytes.data() + kEntryIndexOffset, uint32_t(entry.index));
    putLittle32(bytes.data() + kEntrySizeOffset, entry.size);
    bytes[kEntryTypeOffset] = char(entry.type & 0xFF);
    bytes[kEntryTypeOffset + 1] = char(entry.type >> 8);
    std::memcpy(bytes.data() + kEntryReservedOffset, entry.reserved, sizeof entry.reserved);
    return bytes;
}

int ImageLibDirectory::find(const QString& name, Qt::CaseSensitivity sensitivity) const
{
    // Directory order decides: of two entries with equal names only the first is ever returned.
    for (int i = 0; i < items.size(); ++i) {
        const QString stored = entryName(items.at(i));
        if (stored.compare(name, sensitivity) == 0)
            return i;
    }
    return -1;
}

ImageLibDirectory parseImageLibDirectory(const QByteArray& headAndDirectory, qint64 fileSize)
{
    ImageLibDirectory dir;
    const char* bytes = headAndDirectory.constData();
    // The smaller of the two lengths is the bound for everything read below, so neither a short
    // buffer nor a small fileSize is overrun.
    const qint64 available = qMin<qint64>(headAndDirectory.size(), fileSize);
    if (available < kImageLibHeaderSize) {
        dir.problem = QStringLiteral("not an image library: shorter than its 16-byte header");
        return dir;
    }
    dir.headerRead = true;
    std::memcpy(dir.header.signature, bytes, sizeof dir.header.signature);
    // The cast makes the fields signed: a count stored as FF FF FF FF becomes -1 and is refused
    // below as holding no entries.
    dir.header.version = int32_t(little32(bytes + kVersionOffset));
    dir.header.count = int32_t(little32(bytes + kCountOffset));
    // Only recorded. A different signature does not stop the parsing, so such a library can still
    // come out as readable.
    dir.signatureExact = std::memcmp(dir.header.signature, "IMGLIB \0", 8) == 0;
    if (dir.header.version != 1) {
        dir.problem = QStringLiteral("not an image library: version %1, expected 1").arg(dir.header.version);
        return dir;
    }
    if (dir.header.count <= 0) {
        dir.problem = QStringLiteral("the image library holds no entries (count %1)").arg(dir.header.count);
        return dir;
    }
    // Set before the entries are looked at, so a library with a cut directory is readable too;
    // directoryComplete tells the two apart.
    dir.readable = true;
    dir.dataStart = kImageLibHeaderSize + qint64(kImageLibEntrySize) * dir.header.count;

    // Only whole entries count. With 700 bytes available, (700 - 16) / 272 gives 2, so a count of
    // 3 yields two items and the message "2 of 3".
    const qint64 whole = (available - kImageLibHeaderSize) / kImageLibEntrySize;
    const qint64 present = qMin<qint64>(whole, dir.header.count);
    dir.items.reserve(int(present));
    // Entries hold no offset, so each one's place is the sum of the sizes before it. With two
    // entries of 100 and 50 bytes, dataStart is 560 and the data begin at 560 and 660.
    qint64 runningSum = 0;
    for (qint64 i = 0; i < present; ++i) {
        const char* e = bytes + kImageLibHeaderSize + i * kImageLibEntrySize;
        ImageLibItem item;
        std::memcpy(item.entry.name, e, kImageLibNameSize);
        item.entry.index = int32_t(little32(e + kEntryIndexOffset));
        item.entry.size = little32(e + kEntrySizeOffset);
        item.entry.type = little16(e + kEntryTypeOffset);
        std::memcpy(item.entry.reserved, e + kEntryReservedOffset, sizeof item.entry.reserved);
        const void* nul = std::memchr(item.entry.name, 0, kImageLibNameSize);
        // A name without a NUL takes all 256 bytes; memchr is bounded, so the search never runs
        // into the index field.
        const int nameLength = nul ? int(static_cast<const char*>(nul) - item.entry.name) : kImageLibNameSize;
        item.storedName = QByteArray(item.entry.name, nameLength);
        item.dataOffset = dir.dataStart + runningSum;
        item.dataComplete = item.dataOffset + qint64(item.entry.size) <= fileSize;
        runningSum += item.entry.size;
        dir.items.append(item);
    }
    dir.directoryComplete = present == dir.header.count;
    if (!dir.directoryComplete)
        dir.problem = QStringLiteral("the directory ends early: %1 of %2 entries are in the file")
                          .arg(present)
                          .arg(dir.header.count);
    return dir;
}

ImageLibDirectory readImageLibDirectory(QIODevice* device)
{
    const qint64 fileSize = device->size();
    // A device that cannot seek is parsed as an empty file and so gets the problem for a missing
    // header.
    if (!device->seek(0))
        return parseImageLibDirectory(QByteArray(), 0);
    QByteArray head = device->read(kImageLibHeaderSize);
    if (head.size() == kImageLibHeaderSize) {
        const int32_t count = int32_t(little32(head.constData() + kCountOffset));
        if (count > 0) {
            // Never ask for more than the file holds, whatever count claims.
            const qint64 wanted = qMin<qint64>(qint64(kImageLibEntrySize) * count, fileSize - kImageLibHeaderSize);
            if (wanted > 0)
                head += device->read(wanted);
        }
    }
    return parseImageLibDirectory(head, fileSize);
}

QString entryName(const ImageLibItem& item)
{
    return CKtString::fromEightBit(item.storedName.constData(), item.storedName.size());
}

QString entryTypeName(unsigned int type)
{
    switch (type) {
    case kImageTypeBitmap:
        return QStringLiteral("bitmap");
    case kImageTypeMetafile:
        return QStringLiteral("metafile");
    case kImageTypeSlide:
        return QStringLiteral("slide");
    default:
        return QStringLiteral("unknown %1").arg(type);
    }
}

} // namespace dztool
