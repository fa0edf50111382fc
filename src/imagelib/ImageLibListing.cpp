/*
 * Decodes the directory of an image library and builds the head of a new library with one entry.
 * The reader takes header bytes the caller has already fetched, then reads fixed-size records
 * block by block into the caller's LibraryDirectory. Records hold no position, so each entry's
 * data offset follows from the sizes before it. Inconsistent entries are flagged and kept, and the
 * listing goes on.
 */
#include "libraries/ImageLibFormat_p.h"

#include "Slide.h"

#include <QIODevice>
#include <QVector>
#include <algorithm>
#include <cstring>

namespace dz {
namespace imagelib {

namespace {

// Directory records are read this many at a time.
constexpr qint64 kEntriesPerBlock = 64;

} // namespace

// Reads from the device's current position without seeking, so the caller must leave it at the
// first directory record. The entries list must come in empty, since its size drives the loop.
void listImageLibraryEntries(QIODevice* file, const char* headerBytes, qint64 fileSize, LibraryDirectory* directory)
{
    ImageLibHeader header;
    decodeHeader(headerBytes, &header);
    directory->signatureExact = std::memcmp(header.signature, kSignature, sizeof kSignature) == 0;
    directory->version = header.version;
    directory->count = header.count;
    // A wrong signature alone does not stop the listing; another version or a zero count does,
    // before dataStart is set.
    directory->readable = header.version == kVersion && header.count > 0;
    if (!directory->readable)
        return;
    directory->dataStart = directoryEnd(header.count);

    // Never more entries than the file can hold, whatever count claims.
    const qint64 listed = std::min<qint64>(header.count, kMaxListedEntries);
    const qint64 present = std::min<qint64>(listed, std::max<qint64>(0, fileSize - kImageLibHeaderSize) / kImageLibEntrySize);
    directory->entries.reserve(int(present));
    QByteArray block(int(kEntriesPerBlock * kImageLibEntrySize), Qt::Uninitialized);
    qint64 runningSum = 0;
    while (directory->entries.size() < listed) {
        const qint64 wanted = std::min<qint64>(kEntriesPerBlock, listed - directory->entries.size());
        const qint64 got = file->read(block.data(), wanted * kImageLibEntrySize);
        // A failed read (-1) counts as zero records, and a record cut off by the end of the file
        // is dropped.
        const qint64 whole = std::max<qint64>(got, 0) / kImageLibEntrySize;
        for (qint64 i = 0; i < whole; ++i) {
            ImageLibEntry stored;
            decodeEntry(block.constData() + i * kImageLibEntrySize, &stored);
            LibraryEntry entry;
            entry.storedName = storedNameBytes(stored);
            entry.name = readerName(stored);
            entry.type = stored.type;
            entry.index = stored.index;
            entry.size = stored.size;
            // Data lies in directory order without gaps: sizes 100 and 50 put the third entry at
            // dataStart + 150.
            entry.dataOffset = directory->dataStart + runningSum;
            runningSum += stored.size;
            if (!std::memchr(stored.name, 0, kImageLibNameSize))
                entry.damage |= EntryDamage::NameWithoutNul;
            // An empty entry exactly at the end of the file gets neither this flag nor the next.
            if (entry.dataOffset > fileSize)
                entry.damage |= EntryDamage::StartsPastEnd;
            if (entry.dataOffset + entry.size > fileSize)
                entry.damage |= EntryDamage::RunsPastEnd;
            if (entry.type == kImageTypeSlide && entry.size < kSlideHeaderSize)
                entry.damage |= EntryDamage::ShorterThanSlideHeader;
            directory->entries.append(entry);
        }
        if (whole < wanted)
            break;
    }
    // Also false when the listing stopped at kMaxListedEntries.
    directory->directoryComplete = directory->entries.size() == header.count;
}

} // namespace imagelib

QByteArray newImageLibraryHead(const QString& name, uint16_t type, uint32_t size)
{
    using namespace imagelib;
    ImageLibHeader header{};
    std::memcpy(header.signature, kSignature, sizeof header.signature);
    header.version = kVersion;
    header.count = 1;
    // Zeroed first, so the name field is NUL-filled after a shorter name.
    ImageLibEntry entry{};
    const QByteArray nameBytes = nameFieldBytes(name);
    std::memcpy(entry.name, nameBytes.constData(), size_t(nameBytes.size()));
    entry.index = 1;
    entry.size = size;
    entry.type = type;
    QByteArray bytes(kImageLibHeaderSize + kImageLibEntrySize, '\0');
    encodeHeader(header, bytes.data());
    encodeEntry(entry, bytes.data() + kImageLibHeaderSize);
    return bytes;
}

} // namespace dz
