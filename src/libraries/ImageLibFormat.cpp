/*
 * Converts image library headers and directory records between file bytes and structs, and looks
 * entries up by name. A lookup reads the header first, then walks the directory from where the
 * header ended, which leaves the file at the data area. findEntry rewinds to offset 0 before these
 * two steps, while lookUpEntry starts where the file stands and can record why it failed. The
 * exact name comparisons used by changes are kept apart from the walk's caseless match.
 */
#include "libraries/ImageLibFormat_p.h"

#include "KtKernel.h"
#include "OdRuntime.h"
#include "libraries/EntryNames_p.h"
#include "libraries/ReadReasons_p.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace dz {
namespace imagelib {

void decodeHeader(const char* bytes, ImageLibHeader* header)
{
    std::memcpy(header->signature, bytes, sizeof header->signature);
    header->version = qFromLittleEndian<qint32>(bytes + kVersionOffset);
    // The count is signed: stored bytes FF FF FF FF give -1, which both header tests refuse.
    header->count = qFromLittleEndian<qint32>(bytes + kCountOffset);
}

void encodeHeader(const ImageLibHeader& header, char* bytes)
{
    std::memcpy(bytes, header.signature, sizeof header.signature);
    qToLittleEndian<qint32>(header.version, bytes + kVersionOffset);
    qToLittleEndian<qint32>(header.count, bytes + kCountOffset);
}

void decodeEntry(const char* bytes, ImageLibEntry* entry)
{
    std::memcpy(entry->name, bytes, kImageLibNameSize);
    entry->index = qFromLittleEndian<qint32>(bytes + kEntryIndexOffset);
    entry->size = qFromLittleEndian<quint32>(bytes + kEntrySizeOffset);
    entry->type = qFromLittleEndian<quint16>(bytes + kEntryTypeOffset);
    // Reserved bytes, like those after the name's NUL, are carried along unchanged, so decoding
    // and encoding again does not lose them.
    std::memcpy(entry->reserved, bytes + kEntryTypeOffset + 2, sizeof entry->reserved);
}

void encodeEntry(const ImageLibEntry& entry, char* bytes)
{
    std::memcpy(bytes, entry.name, kImageLibNameSize);
    qToLittleEndian<qint32>(entry.index, bytes + kEntryIndexOffset);
    qToLittleEndian<quint32>(entry.size, bytes + kEntrySizeOffset);
    qToLittleEndian<quint16>(entry.type, bytes + kEntryTypeOffset);
    std::memcpy(bytes + kEntryTypeOffset + 2, entry.reserved, sizeof entry.reserved);
}

bool readHeaderForReaders(QFile* file, ImageLibHeader* header)
{
    char bytes[kImageLibHeaderSize];
    if (!file || file->read(bytes, kImageLibHeaderSize) != kImageLibHeaderSize)
        return false;
    decodeHeader(bytes, header);
    // After a whole read the header stays decoded even when this is false, so lookUpEntry can pass
    // it on with the refusal.
    return header->version == kVersion && header->count > 0;
}

bool headerPassesWritersTest(const ImageLibHeader& header)
{
    return header.version == kVersion && header.count > 0
        && std::memcmp(header.signature, kSignature, sizeof kSignature) == 0;
}

QByteArray storedNameBytes(const ImageLibEntry& entry)
{
    return QByteArray(entry.name, int(qstrnlen(entry.name, kImageLibNameSize)));
}

QString readerName(const ImageLibEntry& entry)
{
    const QByteArray bytes = storedNameBytes(entry);
    return CKtString(OdAnsiString(bytes.constData(), bytes.size())).text();
}

QByteArray nameFieldBytes(const QString& name)
{
    return CKtString::toEightBitLimited(name, kImageLibMaxNameBytes);
}

bool storedNameIs(const ImageLibEntry& entry, const QByteArray& nameBytes)
{
    // Bytes after the first NUL take no part: a field holding "A", NUL, "x" equals "A".
    return storedNameBytes(entry) == nameBytes;
}

bool storedNameEquals(const ImageLibEntry& entry, const QString& name)
{
    const QByteArray bytes = storedNameBytes(entry);
    // Compares decoded text, so two different byte strings can both equal name when the encoding
    // loses bytes; storedNameIs would tell them apart.
    return QString::compare(CKtString::fromEightBit(bytes.constData(), bytes.size()), name,
                            Qt::CaseSensitive) == 0;
}

namespace {

// Directory records are read this many at a time; a short block means a short
// directory, which fails the walk just as a short single record would.
constexpr int32_t kEntriesPerBlock = 64;

} // namespace

bool walkDirectory(QFile* file, int32_t count, const QString& name, EntryMatch* match)
{
    *match = EntryMatch();
    if (!file)
        return false;
    const internal::ReaderNameMatcher matcher(name);
    char block[kEntriesPerBlock * kImageLibEntrySize];
    for (int32_t done = 0; done < count;) {
        // A count of 130 is read as blocks of 64, 64 and 2 records.
        const int32_t inBlock = std::min(kEntriesPerBlock, count - done);
        const qint64 blockBytes = qint64(inBlock) * kImageLibEntrySize;
        // A match from an earlier block stays in *match here, so callers must check the result
        // before using it.
        if (file->read(block, blockBytes) != blockBytes)
            return false;
        done += inBlock;
        // A match ends the comparing and summing but not the outer loop, which reads the remaining
        // records to reach the data area.
        for (int32_t i = 0; i < inBlock && !match->found; ++i) {
            const char* record = block + qint64(i) * kImageLibEntrySize;
            if (matcher.matchesField(record, kImageLibNameSize)) {
                match->found = true;
                decodeEntry(record, &match->entry);
            } else {
                // With sizes 100 and 50 before a match on the third entry, the sum stays at 150.
                match->runningSum += qFromLittleEndian<quint32>(record + kEntrySizeOffset);
            }
        }
    }
    return true;
}

bool findEntry(QFile* file, const QString& name, EntryMatch* match)
{
    *match = EntryMatch();
    ImageLibHeader header;
    if (!file || !file->seek(0) || !readHeaderForReaders(file, &header))
        return false;
    return walkDirectory(file, header.count, name, match);
}

bool lookUpEntry(QFile* file, const QString& name, EntryMatch* match, reasons::Why* why)
{
    *match = EntryMatch();
    // Zeroed because a short read leaves it undecoded, yet it is still handed to
    // imageHeaderRefused.
    ImageLibHeader header{};
    // Unlike in findEntry, file must not be null. The distance moved from here tells a header cut
    // short from a whole one that failed the test.
    const qint64 headerStart = file->pos();
    if (!readHeaderForReaders(file, &header)) {
        if (why)
            reasons::imageHeaderRefused(why, file, header, file->pos() - headerStart == kImageLibHeaderSize);
        return false;
    }
    if (why)
        why->status.kind = LibraryKind::ImageLibrary;
    if (!walkDirectory(file, header.count, name, match)) {
        if (why)
            reasons::imageDirectoryCut(why, file, header.count);
        return false;
    }
    if (!match->found) {
        if (why)
            reasons::noEntryNamed(why, name);
        return false;
    }
    if (why) {
        // Records the stored spelling, which may differ in letter case: a lookup of "door" can
        // report "Door".
        why->status.entryName = readerName(match->entry);
        why->status.entryType = match->entry.type;
    }
    return true;
}

} // namespace imagelib
} // namespace dz
