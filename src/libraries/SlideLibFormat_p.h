#ifndef DOZUVOZE_SLIDELIBFORMAT_P_H
#define DOZUVOZE_SLIDELIBFORMAT_P_H

// The one home of the slide library layout.
//
//   0            32 bytes   header: "AutoCAD Slide Library 1.0", 0D 0A 1A, 00 00 00 00
//   32           36 x n     directory: 32-byte name (NUL-terminated when shorter than
//                           32 bytes, zero filled) and a 32-bit little-endian absolute
//                           offset of the slide's first byte
//   32 + 36n     36         end entry: 32 zero name bytes; the writer stores D in its
//                           offset, readers stop at the zero first name byte
//   D            ...        the slides back to back, D = 32 + 36 x (n + 1)
//
// A slide's length is the next entry's offset minus its own; the last slide runs to
// the end of the file. Offsets are 32-bit, so a library stays below 4 GiB.

#include "DzLibraries.h"
#include "SlideLibrary.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>

class QFile;
class QIODevice;

namespace dz {
namespace slidelib {

constexpr char kSignature[] = "AutoCAD Slide Library 1.0";
static_assert(sizeof kSignature - 1 == kSlideLibrarySignatureLength, "signature length");
// Bytes 25..31 of the header as this library writes them.
constexpr char kHeaderTail[] = {'\x0D', '\x0A', '\x1A', '\0', '\0', '\0', '\0'};
static_assert(kSlideLibrarySignatureLength + sizeof kHeaderTail == kSlideLibraryHeaderSize, "header size");

constexpr int kEntryOffsetField = kDirectoryNameSize; // offset field within an entry
constexpr uint16_t kSlideEntryType = 2;
// Largest library the 32-bit offsets and lengths can describe.
constexpr qint64 kLargestLibrary = qint64(UINT32_MAX);

constexpr qint64 kHeldInputLimit = 1024 * 1024;
constexpr qint64 kHeldTotalLimit = 16 * 1024 * 1024;

inline qint64 dataAreaStart(qint64 nodeCount)
{
    return kSlideLibraryHeaderSize + qint64(kDirectoryEntrySize) * nodeCount;
}

// True when the 25 signature bytes at the start of header match, ignoring case.
bool signatureMatches(const char* header);
// Reads the 32-byte header at the file's current position and tests its signature;
// bytes 25 to 31 are not examined.
bool readHeader(QIODevice* file);

// One directory entry as stored.
struct DirectoryEntry
{
    const char* nameField = nullptr; // the 32-byte field; NUL-terminated only when shorter
    uint32_t offset = 0;             // absolute offset of the slide's first byte
};

// Hands out the directory's entries one at a time, from the file's current position
// (just after the header), reading the file in blocks. It stops at the end entry or
// where no whole entry is left. settle() puts the file where reading one entry at a
// time would have left it: after the last entry taken (the end entry included), or at
// the end of the file after a short read.
class DirectoryReader
{
public:
    explicit DirectoryReader(QIODevice* file);
    // The next entry; false at the end entry or when the directory runs out.
    bool next(DirectoryEntry* entry);
    // Whether next() stopped at the end entry (rather than at the end of the file).
    bool reachedEndEntry() const { return m_reachedEndEntry; }
    void settle();

private:
    void refill();

    QIODevice* m_file;
    QByteArray m_block;
    qint64 m_blockStart; // file position of the block's first byte
    int m_used = 0;      // bytes of the block taken
    int m_filled = 0;    // bytes of the block read
    bool m_atEnd = false;
    bool m_reachedEndEntry = false;
};

// The directory's entries with their lengths and damage, for a device positioned
// just after a header that passed readHeader(); fileSize bounds every entry.
void listSlideLibraryEntries(QIODevice* file, qint64 fileSize, LibraryDirectory* directory);

} // namespace slidelib
} // namespace dz

#endif
