#ifndef DOZUVOZE_DZLIBRARIES_H
#define DOZUVOZE_DZLIBRARIES_H

// Extension API: the directory of a slide library or an image library, as entries.
//
// The kind is told by content exactly as KTLB_GetLibraryType tells it: a file whose
// 32-bit little-endian value at offset 8 is 1 is an image library (its version),
// otherwise one whose first 25 bytes are "AutoCAD Slide Library 1.0", letter case
// ignored, is a slide library.
//
// Reading is bounded by what the file holds: no allocation grows with a count or a
// size the file claims, only with the bytes really there, and every entry is
// checked against the file's size instead of being trusted. Names are decoded with
// the library's one 8-bit encoding (see KtKernel.h), as its readers decode them.
// Nothing throws, prints or logs.

#include "DoZuvozeExport.h"
#include "ImageLibrary.h"
#include "Slide.h"
#include "SlideLibrary.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>

class QIODevice;

namespace dz {

// The kinds take the host's codes (SlideLibrary.h): a kind converts to what
// KTLB_GetLibraryType answers for the file, Neither to kLibraryKindUnknown (a file
// that cannot be read, kLibraryKindNone there, is Neither with CannotRead).
enum class LibraryKind : unsigned short {
    SlideLibrary = kLibraryKindSlide,
    ImageLibrary = kLibraryKindImage,
    Neither = kLibraryKindUnknown
};

// Why a file is neither kind.
enum class NotALibraryCode {
    None,        // it is a library
    CannotRead,  // the file does not open, or the device is not readable
    TooShort,    // fewer than the 16 bytes (or, for a slide library, 32) that tell the kind
    NoSignature  // neither an image library's version nor a slide library's signature
};

// Damage of one entry, as flags: what the readers would trip over.
namespace EntryDamage {
enum : unsigned {
    None = 0,
    StartsPastEnd = 1u << 0,          // its data begin beyond the end of the file
    NextEntryBeforeIt = 1u << 1,      // slide library: the next entry's offset is below its own
    RunsPastEnd = 1u << 2,            // its data end beyond the end of the file
    ShorterThanSlideHeader = 1u << 3, // a slide (type 2) of fewer than 31 bytes
    NameWithoutNul = 1u << 4          // image library: the 256-byte name field holds no NUL
};
// The damage that makes an entry unreadable: a name without its NUL is still read
// by the library's readers.
constexpr unsigned Unreadable = StartsPastEnd | NextEntryBeforeIt | RunsPastEnd | ShorterThanSlideHeader;
}

// No directory lists more entries than this (about 150 MiB of entries in memory);
// a longer one reads as incomplete (image library) or without its end entry (slide
// library).
constexpr int kMaxListedEntries = 1 << 20;

// Entry type codes of both kinds (slide library entries are all slides): the
// host's kImageType* codes (ImageLibrary.h) under the extension API's names.
constexpr uint16_t kEntryTypeBitmap = kImageTypeBitmap;
constexpr uint16_t kEntryTypeMetafile = kImageTypeMetafile;
constexpr uint16_t kEntryTypeSlide = kImageTypeSlide;

// What an entry's type code says it holds.
enum class EntryKind { Slide, Bitmap, Metafile, Unknown };
constexpr EntryKind entryKind(unsigned type)
{
    return type == kEntryTypeSlide ? EntryKind::Slide
        : type == kEntryTypeBitmap ? EntryKind::Bitmap
        : type == kEntryTypeMetafile ? EntryKind::Metafile
                                     : EntryKind::Unknown;
}

// One directory entry of either kind of library, as read.
struct LibraryEntry
{
    QString name;          // decoded from storedName
    QByteArray storedName; // the name bytes before the first NUL (all of the field when none)
    uint16_t type = kEntryTypeSlide; // image library: as stored, any value; slide library: 2
    int32_t index = 0;     // image library: the stored index; slide library: position from 1
    qint64 dataOffset = 0; // absolute file offset of the entry's first byte
    // The entry's length in bytes. Image library: the stored size. Slide library: as
    // the lookup computes it, the next entry's offset (or the file's size, for the
    // last) minus its own; negative when NextEntryBeforeIt or StartsPastEnd.
    qint64 size = 0;
    unsigned damage = EntryDamage::None; // EntryDamage bits; None when sound

    // True when the directory gives the entry no damage.
    bool isSound() const { return damage == EntryDamage::None; }
};

// What readLibraryDirectory found: the kind, the entries and the header facts.
struct DOZUVOZE_EXPORT LibraryDirectory
{
    LibraryKind kind = LibraryKind::Neither; // Neither when the file is no library
    NotALibraryCode notALibrary = NotALibraryCode::CannotRead; // why the file is no library (kind Neither)
    qint64 fileSize = 0; // the file's size in bytes when it was read
    // In directory order. Slide library: up to the end entry, or as many whole
    // entries as the file holds. Image library: the first min(count, whole entries
    // in the file) entries; none when count is 0 or negative.
    QVector<LibraryEntry> entries;

    // Image library header facts (kind ImageLibrary only).
    bool signatureExact = false;    // "IMGLIB " with a NUL in byte 7: the writers' test
    int32_t version = 0;            // always 1 for an image library
    int32_t count = 0;              // the stored count, signed
    bool readable = false;          // count > 0: what every reader of entries needs
    bool directoryComplete = false; // all count entries are in the file
    qint64 dataStart = 0;           // 16 + 272 x count, where the data area begins

    // Slide library facts (kind SlideLibrary only).
    bool endEntryPresent = false;   // the directory ends with its all-zero end entry

    // The first entry whose name matches, or -1. Qt::CaseInsensitive matches as the
    // library's readers do (letter case ignored); Qt::CaseSensitive as the image
    // library's writers do (exactly).
    int find(const QString& name, Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive) const;
};

// Reads the directory of the file at path.
DOZUVOZE_EXPORT LibraryDirectory readLibraryDirectory(const QString& path);
// Reads the directory of an open, readable device from its start; a random-access
// device is left at the position it had. A sequential device is read to its end,
// of which the first 256 MiB are kept for the directory. Where a sequential device
// has nothing yet, each wait for more lasts at most dz::kDeviceWaitMilliseconds
// (DzLimits.h); then its end is taken as reached and what arrived is listed.
DOZUVOZE_EXPORT LibraryDirectory readLibraryDirectory(QIODevice* device);

// Reads the entry name of a slide library or image library at path into out, as
// CDoZuvoze::KTLB_GetSLDandStruct does (the same kind test, name matching, ".slb"
// search and result; out cleared first), with dz::readSlide (DzSlide.h) as its
// reader: old-format slides read too, so libraries that mix both formats read whole.
DOZUVOZE_EXPORT int readLibrarySlide(SlideStruct* out, const QString& path, const QString& name);

// The first bytes of a new image library holding one entry: the 16-byte header
// ("IMGLIB " NUL, version 1, count 1) and the entry (name in the library's 8-bit
// encoding, at most 255 bytes, index 1, size, type). The entry's data follow them.
DOZUVOZE_EXPORT QByteArray newImageLibraryHead(const QString& name, uint16_t type, uint32_t size);

} // namespace dz

#endif
