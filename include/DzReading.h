#ifndef DOZUVOZE_DZREADING_H
#define DOZUVOZE_DZREADING_H

// Extension API: reading a slide file or a library's slide, and telling why not.
//
// loadSlideFile and loadLibrarySlide read exactly as readSlideFile and
// readLibrarySlide (DzSlide.h, DzLibraries.h) do: the same kind test, name
// matching, ".slb" search, records and bytes. Where those answer only 0, these
// say what stopped the read, found while reading the file once, in the form of
// DzStatus.h. The reason-making functions below turn facts that were already
// read (a directory, a header's bytes) into the same words, so that every
// program built on the library shows one reason for one fault.
//
// Reasons follow the file's name ("...: no slide named WINDOW") and are in the
// translation context "dozuvoze". A null record, file or pixmap fails as
// ReadFailed without a reason. Nothing throws, prints or logs.

#include "DoZuvozeExport.h"
#include "DzLibraries.h"
#include "DzStatus.h"
#include "Slide.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class QFile;
class QPixmap;

namespace dz {

// Why a read stopped; None when it read.
enum class ReadCode {
    None,
    CannotOpen,       // no file name, no such file (nor one with ".slb"), a directory, or open failed
    NotALibrary,      // neither kind of library, by content
    IsALibrary,       // a slide file read that is a slide library or an image library
    NoEntries,        // a library without entries: no slides, or an image library's count of 0
    DamagedDirectory, // an image library's negative count, or a directory cut short
    NoSuchEntry,      // no entry carries the name
    WrongType,        // an image library entry of another type than the read takes
    DamagedEntry,     // the directory puts the entry's data outside the file, or makes it too short
    TooLarge,         // more than a slide's signed 32-bit length
    NotASlide,        // the bytes do not begin with a slide header
    ReadFailed        // an I/O error, a short read or no memory, after a sound header
};

// The result of a load* read: the code, the reason, and what was read.
struct ReadStatus : Status<ReadCode>
{
    // The file that was read: the path given, or the library found on the search
    // path with ".slb" added; empty when none opened.
    QString file;
    // Library reads: the kind the file was read as, once its header passed.
    LibraryKind kind = LibraryKind::Neither;
    // Library reads: the entry that carries the name, as stored, and its type code
    // (2 for every slide library entry); empty and 2 until one is found.
    QString entryName;
    uint16_t entryType = kEntryTypeSlide;
    // NotASlide: why the bytes are no slide header, without the entry's name that
    // reason puts before it.
    QString headerReason;
};

// Which slide formats a slide file read takes.
enum class SlideFormats {
    Both,      // level 2 and the old format, as readSlideFile (DzSlide.h)
    Level2Only // as CDoZuvoze::OpenSlideFile
};

// Reads a slide from the open file's current position into slide, as readSlide
// (DzSlide.h) or, with Level2Only, OpenSlideFileHandle does: slide->dataSize preset
// to the slide's total length, or 0 or less for the whole file from offset 0.
// Its first bytes are peeked before, so that a pipe tells its reason too.
DOZUVOZE_EXPORT ReadStatus loadSlide(QFile* file, SlideStruct* slide, SlideFormats formats = SlideFormats::Both);

// Reads the slide file at path into out (which must hold no data; it is cleared
// first), as readSlideFile or, with Level2Only, as CDoZuvoze::OpenSlideFile does.
DOZUVOZE_EXPORT ReadStatus loadSlideFile(const QString& path, SlideStruct* out,
                                         SlideFormats formats = SlideFormats::Both);

// Which entries of an image library a library read takes.
enum class EntryTypes {
    Any,      // any entry of the name is read as a slide, as readLibrarySlide does
    SlideOnly // an entry whose type is not 2 is refused (WrongType) before it is read
};

// Reads the entry name of the slide library or image library at path into out, as
// readLibrarySlide does (out cleared first; old-format slides read too).
DOZUVOZE_EXPORT ReadStatus loadLibrarySlide(const QString& path, const QString& name, SlideStruct* out,
                                            EntryTypes types = EntryTypes::Any);

// Reads the bitmap entry name of the image library at path into pixmap, as
// CDoZuvoze::KTLB_DrawBMPFromILB does (the same kind test, matching and bytes; the
// pixmap is null when the bytes do not decode, which is no fault of the read).
DOZUVOZE_EXPORT ReadStatus loadBitmapEntry(const QString& path, const QString& name, QPixmap* pixmap);

// An entry as a reader that takes entries by their place in the file sees it:
// where its bytes are, what its type code says they hold, and why they cannot be
// read at all (entryDamageSummary), or empty.
struct EntryPlace
{
    QString name; // as stored, decoded
    EntryKind kind = EntryKind::Slide; // what the type code says
    unsigned typeCode = kEntryTypeSlide; // the stored type code
    qint64 offset = 0; // file offset of the entry's first byte
    qint64 size = 0; // its length in bytes
    QString damage; // entryDamageSummary of its damage; empty when sound
};
// The entry's place as the directory gives it.
DOZUVOZE_EXPORT EntryPlace entryPlace(const LibraryEntry& entry);

// What a stream (standard input, a pipe, a FIFO, a device) holds, told by its
// first bytes before it is read on, and so how far it is read: a slide of either
// format (level 2 or the old level 1) to what its signed 32-bit length can hold,
// a slide library to the 4 GiB its offsets reach, an image library to its
// directory and 4 GiB of data. Anything else is read no further than the first
// bytes; its readers tell what it is not (a slide's text, say, is read whole by
// the reader that takes it, not judged here).
enum class StreamContent { Slide, SlideLibrary, ImageLibrary, Other };

// The first bytes that tell what a stream holds: the longest header of the
// formats, an old-format slide's.
constexpr int kStreamHeadSize = 34;

// What judgeStream tells of a stream's first bytes.
struct StreamJudgement
{
    StreamContent content = StreamContent::Other; // what the stream holds
    // The bytes the whole stream may hold, head included; head's size for Other.
    qint64 limit = 0;
};

// head: the stream's first kStreamHeadSize bytes, or all it held when it ended
// before them. The kind rules are the readers': the image library test first.
DOZUVOZE_EXPORT StreamJudgement judgeStream(const QByteArray& head);


// ---- reasons from what was read -------------------------------------------------

// Why bytes that should begin with a slide header do not; empty when they do.
DOZUVOZE_EXPORT QString slideHeaderReason(const QByteArray& firstBytes);
// Why the first bytes of a file given as a slide are none: a library named as one
// ("is a slide library, not a slide; name the entry after the library"), or the
// header's reason; empty when they begin with a slide header.
DOZUVOZE_EXPORT QString slideFileReason(const QByteArray& firstBytes);
// Why the file whose directory this is is neither kind of library.
DOZUVOZE_EXPORT QString notALibraryReason(const LibraryDirectory& directory);
// Why the image library whose directory this is cannot be read by the library's
// readers ("has no entries" for an emptied one); empty when its header and
// directory are sound.
DOZUVOZE_EXPORT QString imageLibraryReason(const LibraryDirectory& directory);
// True for the 16 bytes that deleting the last entry leaves: the writers' header
// with count 0 and nothing after it.
DOZUVOZE_EXPORT bool isEmptiedImageLibrary(const LibraryDirectory& directory);
// What is wrong with an entry of either kind, as a clause that follows "corrupt: "
// or "is damaged: ", with the offsets and the file's size; empty when it is sound.
DOZUVOZE_EXPORT QString entryDamageReason(const LibraryDirectory& directory, int index);
// Why a reader refuses the entry: "the slide DOOR is damaged: " (in a slide
// library; "the entry DOOR ..." in an image library) and the clause above, as
// loadLibrarySlide says it; empty when the entry can be read.
DOZUVOZE_EXPORT QString damagedEntryReason(const LibraryDirectory& directory, int index);
// The same in short, for the damage that makes an entry unreadable
// (EntryDamage::Unreadable): "its data run past the end of the file"; empty when none.
DOZUVOZE_EXPORT QString entryDamageSummary(unsigned damage);

} // namespace dz

#endif
