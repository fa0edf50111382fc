#ifndef DOZUVOZE_IMAGELIBFORMAT_P_H
#define DOZUVOZE_IMAGELIBFORMAT_P_H

// The one home of image library offsets and of the readers' directory walk.

#include "DzLibraries.h"
#include "ImageLibrary.h"

#include <QString>
#include <cstdint>
#include <limits>

class QFile;
class QIODevice;

namespace dz {
struct ChangeStatus;
namespace reasons {
struct Why;
}
namespace imagelib {

constexpr char kSignature[8] = {'I', 'M', 'G', 'L', 'I', 'B', ' ', '\0'};
constexpr int32_t kVersion = 1;
constexpr int kVersionOffset = 8;
constexpr int kCountOffset = 12;
constexpr int kEntryIndexOffset = 256;
constexpr int kEntrySizeOffset = 260;
constexpr int kEntryTypeOffset = 264;
// A new entry's name is at most this many UTF-16 code units (and 255 bytes stored).
constexpr int kMaxEntryNameLength = 255;

// Where the directory of count entries ends and the data area begins.
inline qint64 directoryEnd(int32_t count) { return kImageLibHeaderSize + qint64(kImageLibEntrySize) * count; }

// Byte <-> record conversions, little-endian, no casts of file data.
void decodeHeader(const char* bytes, ImageLibHeader* header);
void encodeHeader(const ImageLibHeader& header, char* bytes);
void decodeEntry(const char* bytes, ImageLibEntry* entry);
void encodeEntry(const ImageLibEntry& entry, char* bytes);

// Reads 16 header bytes at the file's current position. Readers' test: version 1
// and count > 0; the signature is not looked at.
bool readHeaderForReaders(QFile* file, ImageLibHeader* header);
// The writers' stricter test on a decoded header: also the exact signature.
bool headerPassesWritersTest(const ImageLibHeader& header);

// The entry's name as the readers see it: the bytes before the first NUL (at most
// the 256 of the field), decoded with the library's 8-bit encoding.
QString readerName(const ImageLibEntry& entry);
// The stored name bytes before the first NUL; a field without a NUL (never written
// by this library) gives all of its 256 bytes.
QByteArray storedNameBytes(const ImageLibEntry& entry);

// The writers' exact matches, letter case significant, in the same 8-bit encoding
// the readers decode with. nameFieldBytes gives what the add operation stores for
// a name: its 8-bit form cut to 255 bytes at a character boundary.
QByteArray nameFieldBytes(const QString& name);
// True when the stored bytes are exactly the given ones (the add's taken-name test).
bool storedNameIs(const ImageLibEntry& entry, const QByteArray& nameBytes);
// True when the stored name decodes to exactly name (the delete's match).
bool storedNameEquals(const ImageLibEntry& entry, const QString& name);
// The delete's match on the open library: when a later entry's stored name also
// decodes to exactly name, told apart from the first only by bytes the decoding
// loses, records that name is ambiguous (Arguments) and returns true. Reads from
// offset 0 and leaves the file there.
bool refuseAmbiguousName(QFile& library, const QString& name, ChangeStatus* failure);
// Why a change refuses a name that more than one entry's stored name reads as.
QString ambiguousNameReason(const QString& name);

struct EntryMatch
{
    bool found = false;
    uint32_t runningSum = 0; // sizes of the entries before the match
    ImageLibEntry entry{};   // the matching entry
};

// Reads all count entries from the file's current position (just after the
// header), matching name case-blind; the first match wins. False on any short
// read, also after the match. On true the file stands at the data area.
bool walkDirectory(QFile* file, int32_t count, const QString& name, EntryMatch* match);

// The readers' whole lookup on a file open for reading: header test at offset 0,
// then the directory walk. On true the file stands at the data area; match->found
// tells whether an entry carries the name.
bool findEntry(QFile* file, const QString& name, EntryMatch* match);

// The readers' lookup from the file's current position (the header, then the
// directory walk), as findEntry after its seek: true when an entry carries the
// name, the file then at the data area. why, when given, learns the kind, the
// entry found, or why none was.
bool lookUpEntry(QFile* file, const QString& name, EntryMatch* match, reasons::Why* why);

// The header and the entries that the file holds, with their data offsets and
// damage, for a device positioned just after the 16 header bytes; fileSize bounds
// every entry and what is read.
void listImageLibraryEntries(QIODevice* file, const char* headerBytes, qint64 fileSize, LibraryDirectory* directory);

// Entry sizes and their sums are unsigned 32-bit: a data area never reaches 4 GiB.
constexpr qint64 kMaxDataAreaSize = qint64(0xFFFFFFFFu);

// A slide entry is read with a signed 32-bit length: a larger one is never read back.
inline qint64 maxEntrySize(unsigned short entryType)
{
    return entryType == kImageTypeSlide ? qint64(std::numeric_limits<int32_t>::max()) : kMaxDataAreaSize;
}

} // namespace imagelib
} // namespace dz

#endif
