/*
 * Turns failures to read a library, an entry or a slide into translated sentences, and loads
 * slides with such a reason attached. The functions in the reasons namespace work during a lookup,
 * from raw numbers or a Why that keeps the first fault; those directly in dz mostly judge a
 * LibraryDirectory already read, or the first bytes of a file. loadSlideFile opens a file and
 * hands it to loadSlide, which peeks at the header before the reader consumes it and explains a
 * failure from those bytes. In the functions that return a reason, an empty string means that they
 * found nothing to complain of.
 */
#include "libraries/ReadReasons_p.h"

#include "DzDeviceReading.h"
#include "DzDrawingChoice.h"
#include "DzLimits.h"
#include "DzReading.h"
#include "DzSlide.h"
#include "ImageLibrary.h"
#include "SlideLibrary.h"
#include "libraries/ImageLibFormat_p.h"
#include "libraries/SlideLibFormat_p.h"

#include "CDoZuvoze.h"
#include "KtKernel.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

namespace dz {

namespace {

// The %n of a translated text takes an int, so larger sizes are clamped rather than wrapped:
// 3000000000 becomes 2147483647, and -5 becomes 0.
int countForText(qint64 value)
{
    return int(qBound<qint64>(0, value, INT_MAX));
}

} // namespace

namespace reasons {

// The fallback text keeps the result from being empty even when openProblem finds nothing wrong,
// since the caller already knows that the open failed.
QString openReason(const QString& path, int* systemError)
{
    const QString problem = openProblem(path, systemError);
    return problem.isEmpty() ? QCoreApplication::translate("dozuvoze", "cannot open it") : problem;
}

QString openErrorReason(int error, const QString& fileError)
{
    if (error == ENOENT)
        return QCoreApplication::translate("dozuvoze", "no such file");
    if (error == EISDIR)
        return QCoreApplication::translate("dozuvoze", "is a directory");
    // A known errno wins over fileError: with EACCES the system's text is used even if the file
    // has an error string of its own.
    if (error != 0)
        return QCoreApplication::translate("dozuvoze", "cannot open: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
    if (!fileError.isEmpty())
        return QCoreApplication::translate("dozuvoze", "cannot open: %1").arg(fileError);
    return QCoreApplication::translate("dozuvoze", "cannot open it");
}

QString placementReason(qint64 start, qint64 length, qint64 fileSize)
{
    if (start > fileSize)
        return QCoreApplication::translate("dozuvoze", "its data start at byte %1, past the end of the file at %2")
            .arg(start)
            .arg(fileSize);
    // Compared by subtraction, which the test above keeps from going below zero; start + length is
    // formed only for the message. With a file of 1000 bytes, start 990 and length 50, 50 exceeds
    // the 10 bytes left and the text names byte 1040.
    if (length > fileSize - start)
        return QCoreApplication::translate("dozuvoze", "its data end at byte %1, past the end of the file at %2")
            .arg(start + length)
            .arg(fileSize);
    // Reached only when the data lie inside the file. Start 980 and length 20 in a file of 1000
    // bytes pass both tests above and are refused here, as 20 is less than 31.
    if (length < kSlideHeaderSize)
        return countedText(QCoreApplication::translate("dozuvoze", "a slide of %n byte(s), shorter than the 31-byte slide header",
                                           nullptr, countForText(length)), countForText(length));
    return QString();
}

// Call it only when type differs from wanted. Only the metafile case looks at wanted; the bitmap
// and slide cases take it that the other of the two was asked for.
QString wrongTypeReason(const QString& name, unsigned type, unsigned wanted)
{
    switch (type) {
    case kEntryTypeBitmap:
        return QCoreApplication::translate("dozuvoze", "the entry %1 is a bitmap, not a slide").arg(name);
    case kEntryTypeMetafile:
        return wanted == kEntryTypeSlide
            ? QCoreApplication::translate("dozuvoze", "the entry %1 is a metafile, not a slide").arg(name)
            : QCoreApplication::translate("dozuvoze", "the entry %1 is a metafile, not a bitmap").arg(name);
    case kEntryTypeSlide:
        return QCoreApplication::translate("dozuvoze", "the entry %1 is a slide, not a bitmap").arg(name);
    default:
        return QCoreApplication::translate("dozuvoze", "the entry %1 has the unknown type code %2").arg(name).arg(type);
    }
}

QString notALibraryReason(qint64 fileSize, bool tooShort)
{
    if (tooShort)
        return countedText(QCoreApplication::translate("dozuvoze", "not a slide library or image library: only %n byte(s) long",
                                           nullptr, countForText(fileSize)), countForText(fileSize));
    return QCoreApplication::translate("dozuvoze", "not a slide library or image library");
}

QString bitmapTooLargeReason(qint64 size)
{
    return QCoreApplication::translate("dozuvoze", "too large for a bitmap the tool can decode (%1 bytes)").arg(size);
}

// The text comes from the file's current error, so call this before another operation on the file
// can change it.
void readFailed(Why* why, QFile* file)
{
    why->fail(ReadCode::ReadFailed,
              QCoreApplication::translate("dozuvoze", "cannot read: %1").arg(file->errorString()));
}

// The lookup must have put the name into why->status.entryName, and set slideLibrary, before it
// reports damage. Both values go into one arg() call, so a "%2" inside an entry name is not taken
// for a place to fill.
void entryDamaged(Why* why, const QString& damage)
{
    const QString& name = why->status.entryName;
    if (why->slideLibrary)
        why->fail(ReadCode::DamagedEntry,
                  QCoreApplication::translate("dozuvoze", "the slide %1 is damaged: %2").arg(name, damage));
    else
        why->fail(ReadCode::DamagedEntry,
                  QCoreApplication::translate("dozuvoze", "the entry %1 is damaged: %2").arg(name, damage));
}

// Meant for a header that the test has already refused: the last branch takes any count other than
// 0 as negative. The fields of header are looked at only if headerRead is true. Example: count 0
// in a file of 40 bytes tells of 24 bytes after the 16-byte header.
void imageHeaderRefused(Why* why, QFile* file, const ImageLibHeader& header, bool headerRead)
{
    const qint64 size = file->size();
    if (!headerRead)
        readFailed(why, file);
    else if (header.version != imagelib::kVersion)
        why->fail(ReadCode::NotALibrary, notALibraryReason(size, false));
    else if (header.count == 0 && size > kImageLibHeaderSize)
        why->fail(ReadCode::NoEntries,
                  countedText(QCoreApplication::translate("dozuvoze", "has no entries, but %n byte(s) follow its header", nullptr,
                                              countForText(size - kImageLibHeaderSize)),
                                              countForText(size - kImageLibHeaderSize)));
    else if (header.count == 0)
        why->fail(ReadCode::NoEntries, QCoreApplication::translate("dozuvoze", "has no entries"));
    else
        why->fail(ReadCode::DamagedDirectory,
                  QCoreApplication::translate("dozuvoze", "its header gives a negative number of entries (%1)")
                      .arg(header.count));
}

void imageLibraryRefused(Why* why, const QFile& file, const QString& path, const QString& name, unsigned short kind)
{
    int systemError = 0;
    if (path.isEmpty() || !file.isOpen()) {
        // Built in its own statement so that systemError is set before fail() takes it by value;
        // within a single call the order in which the arguments are evaluated would not be fixed.
        const QString reason = openReason(path, &systemError);
        why->fail(ReadCode::CannotOpen, reason, systemError);
    } else if (name.isEmpty()) {
        why->fail(ReadCode::NoSuchEntry, QCoreApplication::translate("dozuvoze", "no entry name given"));
    } else if (kind == kLibraryKindSlide) {
        why->fail(ReadCode::NotALibrary, QCoreApplication::translate("dozuvoze", "not an image library"));
    } else {
        const qint64 size = file.size();
        // A file shorter than either header counts as too short, because KTLB_GetLibraryTypeHandle
        // reads both in turn and gives the unknown kind when a read falls short. A file of 10
        // bytes is told as "only 10 byte(s) long".
        why->fail(ReadCode::NotALibrary,
                  notALibraryReason(size, size < kImageLibHeaderSize || size < kSlideLibraryHeaderSize));
    }
}

void noEntryNamed(Why* why, const QString& name)
{
    why->fail(ReadCode::NoSuchEntry, QCoreApplication::translate("dozuvoze", "no entry named %1").arg(name));
}

void imageDirectoryCut(Why* why, QFile* file, int32_t count)
{
    // Counts the whole entries that fit after the header; the division drops a partial one. With
    // count 5 and room for three and a half entries the text says 3 of 5. The lower bound covers a
    // file shorter than the header.
    const qint64 inFile = qBound<qint64>(0, (file->size() - kImageLibHeaderSize) / kImageLibEntrySize, count);
    if (inFile < count)
        why->fail(ReadCode::DamagedDirectory,
                  QCoreApplication::translate("dozuvoze", "the directory ends early: %1 of its %2 entries are in the file")
                      .arg(inFile)
                      .arg(count));
    // Takes effect only when all the entries fit in the file, so that the read itself must have
    // failed; after the fail() above, Why keeps the earlier reason.
    readFailed(why, file);
}

} // namespace reasons

// Judges the bytes by decodeSlideHeader alone and returns an empty string when the header has no
// problem. The bytes must begin at the start of the slide.
QString slideHeaderReason(const QByteArray& firstBytes)
{
    const SlideHeader header = decodeSlideHeader(firstBytes);
    switch (header.problem) {
    case SlideHeaderCode::None:
        return QString();
    case SlideHeaderCode::TooShort:
        if (header.oldFormat)
            return countedText(QCoreApplication::translate("dozuvoze",
                                               "not a whole slide: %n byte(s), shorter than the 34-byte header of an "
                                               "old-format (level 1) slide",
                                               nullptr, countForText(header.availableBytes)), countForText(header.availableBytes));
        return countedText(QCoreApplication::translate("dozuvoze", "not a slide: %n byte(s), shorter than the 31-byte slide header",
                                           nullptr, countForText(header.availableBytes)), countForText(header.availableBytes));
    // Leaves the switch for the two wordings below. The text of a slide library is kept out of the
    // first one, since its bytes 17 and 18 are the letters "ra" and would be told as type 114,
    // level 97.
    case SlideHeaderCode::BadTestNumber:
        break;
    }
    // The identification of both formats, whose type and level are neither's.
    if (firstBytes.startsWith(kSlideIdentification) && firstBytes.size() > 18
        && !firstBytes.startsWith("AutoCAD Slide Library"))
        return QCoreApplication::translate("dozuvoze",
                                           "a slide header of a kind not known: type %1, level %2, byte-order test "
                                           "number 0x%3 (a level-2 slide has 0x1234 or 0x3412; an old-format slide "
                                           "has type 56 and level 1)")
            .arg(uint8_t(firstBytes.at(17)))
            .arg(uint8_t(firstBytes.at(18)))
            .arg(header.testNumber, 4, 16, QLatin1Char('0'));
    return QCoreApplication::translate("dozuvoze",
                                       "not a slide: byte-order test number 0x%1, expected 0x1234 or 0x3412, and not "
                                       "an old-format slide either")
        .arg(header.testNumber, 4, 16, QLatin1Char('0'));
}

// Gives a better reason when a file that is not a slide turns out to be a library. A good slide
// header ends the matter first, and a test for which too few bytes were passed is skipped, so the
// result is then the plain header reason.
QString slideFileReason(const QByteArray& firstBytes)
{
    const QString headerReason = slideHeaderReason(firstBytes);
    if (headerReason.isEmpty())
        return headerReason;
    // The kind rule of KTLB_GetLibraryTypeHandle, on the same bytes.
    if (firstBytes.size() >= kImageLibHeaderSize
        && qFromLittleEndian<quint32>(firstBytes.constData() + imagelib::kVersionOffset) == quint32(imagelib::kVersion))
        return QCoreApplication::translate("dozuvoze",
                                           "is an image library, not a slide; name the entry after the library");
    if (firstBytes.size() >= kSlideLibraryHeaderSize && slidelib::signatureMatches(firstBytes.constData()))
        return QCoreApplication::translate("dozuvoze",
                                           "is a slide library, not a slide; name the entry after the library");
    return headerReason;
}

QString notALibraryReason(const LibraryDirectory& directory)
{
    if (directory.notALibrary == NotALibraryCode::CannotRead)
        return QCoreApplication::translate("dozuvoze", "cannot read the file");
    return reasons::notALibraryReason(directory.fileSize, directory.notALibrary == NotALibraryCode::TooShort);
}

// The size must be exactly that of the header: 16 bytes pass, while with 17 imageLibraryReason
// tells of one byte that follows. That function still answers "has no entries" for an emptied
// library, so a caller that accepts one must ask here as well.
bool isEmptiedImageLibrary(const LibraryDirectory& directory)
{
    return directory.kind == LibraryKind::ImageLibrary && directory.signatureExact && directory.count == 0
        && directory.fileSize == kImageLibHeaderSize;
}

QString imageLibraryReason(const LibraryDirectory& directory)
{
    if (directory.kind != LibraryKind::ImageLibrary)
        return directory.notALibrary == NotALibraryCode::TooShort
            ? QCoreApplication::translate("dozuvoze", "not an image library: shorter than its 16-byte header")
            : QCoreApplication::translate("dozuvoze", "not an image library");
    // Tested before readable, so that a count of 0 is not told as a negative number of entries
    // below.
    if (directory.count == 0) {
        if (directory.fileSize > kImageLibHeaderSize)
            return countedText(QCoreApplication::translate("dozuvoze", "has no entries, but %n byte(s) follow its header", nullptr,
                                               countForText(directory.fileSize - kImageLibHeaderSize)),
                                               countForText(directory.fileSize - kImageLibHeaderSize));
        return QCoreApplication::translate("dozuvoze", "has no entries");
    }
    if (!directory.readable)
        return QCoreApplication::translate("dozuvoze", "its header gives a negative number of entries (%1)")
            .arg(directory.count);
    if (!directory.directoryComplete)
        return QCoreApplication::translate("dozuvoze", "the directory ends early: %1 of its %2 entries are in the file")
            .arg(directory.entries.size())
            .arg(directory.count);
    return QString();
}

// The index must be valid; it is not checked here. An entry may carry several damage bits, and the
// first match in this order is the one told, with position faults before size and name faults.
QString entryDamageReason(const LibraryDirectory& directory, int index)
{
    const LibraryEntry& entry = directory.entries.at(index);
    const unsigned damage = entry.damage;
    if (damage & EntryDamage::StartsPastEnd)
        return QCoreApplication::translate("dozuvoze", "its data start at byte %1, past the end of the file at %2")
            .arg(entry.dataOffset)
            .arg(directory.fileSize);
    // The next entry starts at dataOffset + size, so size is negative here: offset 500 and size
    // -80 give a next start of 420.
    if (damage & EntryDamage::NextEntryBeforeIt)
        return QCoreApplication::translate("dozuvoze", "the next entry starts at byte %1, before its own start at %2")
            .arg(entry.dataOffset + entry.size)
            .arg(entry.dataOffset);
    if (damage & EntryDamage::RunsPastEnd)
        return QCoreApplication::translate("dozuvoze", "its data end at byte %1, past the end of the file at %2")
            .arg(entry.dataOffset + entry.size)
            .arg(directory.fileSize);
    if (damage & EntryDamage::ShorterThanSlideHeader)
        return countedText(QCoreApplication::translate("dozuvoze", "a slide of %n byte(s), shorter than the 31-byte slide header",
                                           nullptr, countForText(entry.size)), countForText(entry.size));
    if (damage & EntryDamage::NameWithoutNul)
        return QCoreApplication::translate("dozuvoze", "its 256-byte name field holds no terminating NUL");
    return QString();
}

// The short form of entryDamageReason, without numbers and in the same order. It has no words for
// NameWithoutNul, so an entry with only that bit gives an empty string.
QString entryDamageSummary(unsigned damage)
{
    if (damage & EntryDamage::StartsPastEnd)
        return QCoreApplication::translate("dozuvoze", "it starts past the end of the file");
    if (damage & EntryDamage::NextEntryBeforeIt)
        return QCoreApplication::translate("dozuvoze", "the next entry starts before it");
    if (damage & EntryDamage::RunsPastEnd)
        return QCoreApplication::translate("dozuvoze", "its data run past the end of the file");
    if (damage & EntryDamage::ShorterThanSlideHeader)
        return QCoreApplication::translate("dozuvoze", "it is shorter than a slide header");
    return QString();
}

QString damagedEntryReason(const LibraryDirectory& directory, int index)
{
    if (index < 0 || index >= directory.entries.size())
        return QString();
    const LibraryEntry& entry = directory.entries.at(index);
    // Only damage within the Unreadable mask that entryDamageSummary has words for counts here. A
    // name without NUL is thus no reason by itself, and entryDamageReason cannot pick it below, as
    // it tests that bit last.
    if (entryDamageSummary(entry.damage & EntryDamage::Unreadable).isEmpty())
        return QString();
    const QString damage = entryDamageReason(directory, index);
    if (directory.kind == LibraryKind::SlideLibrary)
        return QCoreApplication::translate("dozuvoze", "the slide %1 is damaged: %2").arg(entry.name, damage);
    return QCoreApplication::translate("dozuvoze", "the entry %1 is damaged: %2").arg(entry.name, damage);
}

// Offset and size are copied as the directory gives them, also for a damaged entry, where they may
// point outside the file or the size may be negative. Look at damage before using them.
EntryPlace entryPlace(const LibraryEntry& entry)
{
    EntryPlace place;
    place.name = entry.name;
    place.kind = entryKind(entry.type);
    place.typeCode = entry.type;
    place.offset = entry.dataOffset;
    place.size = entry.size;
    place.damage = entryDamageSummary(entry.damage & EntryDamage::Unreadable);
    return place;
}

// The file must stand at the first byte of the slide. A positive slide->dataSize on entry is the
// length of the slide, as for one inside a library; zero or less sets no length.
ReadStatus loadSlide(QFile* file, SlideStruct* slide, SlideFormats formats)
{
    ReadStatus status;
    if (!file || !slide) {
        status.code = ReadCode::ReadFailed;
        return status;
    }
    // The first bytes tell why the slide is none; a peek leaves them to the reader,
    // also on a pipe.
    const int32_t preset = slide->dataSize;
    // The peek stops at the preset length, so that bytes after a short slide are not judged as
    // part of its header: with a preset of 20 at most 20 bytes are seen.
    const QByteArray head = file->peek(preset > 0 ? qMin(preset, int32_t(kMaxSlideHeaderSize)) : kMaxSlideHeaderSize);
    const int result = formats == SlideFormats::Both ? readSlide(file, slide) : OpenSlideFileHandle(file, slide);
    if (result == 1)
        return status;
    // Without a preset length the size of the whole file counts, and 3000000000 bytes exceed the
    // 2147483647 of an int32_t. This comes before the header test because the header of such a
    // file may be good. A sequential file such as a pipe has no size to test.
    if (preset <= 0 && !file->isSequential() && file->size() > INT32_MAX) {
        status.code = ReadCode::TooLarge;
        status.reason = QCoreApplication::translate("dozuvoze", "too large to be a slide (%1 bytes)").arg(file->size());
        return status;
    }
    status.reason = slideHeaderReason(head);
    // An old-format header has no problem of its own, so slideHeaderReason may return nothing for
    // it; here it is refused only because the caller asked for level 2.
    if (status.reason.isEmpty() && formats == SlideFormats::Level2Only && decodeSlideHeader(head).oldFormat)
        status.reason = QCoreApplication::translate("dozuvoze",
                                                    "an old-format (level 1) slide, where only level-2 slides are read");
    if (!status.reason.isEmpty()) {
        status.code = ReadCode::NotASlide;
        // Kept apart because loadSlideFile may replace reason with one that names a library.
        status.headerReason = status.reason;
        return status;
    }
    // The header is acceptable at this point, so the failure is put down to reading the data after
    // it.
    status.code = ReadCode::ReadFailed;
    status.reason = QCoreApplication::translate("dozuvoze", "cannot read the slide: %1").arg(file->errorString());
    return status;
}

ReadStatus loadSlideFile(const QString& path, SlideStruct* out, SlideFormats formats)
{
    ReadStatus status;
    if (!out) {
        status.code = ReadCode::ReadFailed;
        return status;
    }
    // Zeroing also sets dataSize to 0, which makes loadSlide work without a preset length.
    // Whatever out held is overwritten and not freed, so release it before the call.
    std::memset(out, 0, sizeof *out);
    const CKtString slidePath(path);
    QFile file(slidePath.text());
    if (slidePath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        status.code = ReadCode::CannotOpen;
        status.reason = reasons::openReason(slidePath.text(), &status.systemError);
        return status;
    }
    // Taken before loadSlide, whose reader moves the position; the library test below needs the
    // bytes from the start of the file.
    const QByteArray head = file.peek(kMaxSlideHeaderSize);
    status = loadSlide(&file, out, formats);
    // Set after the call, because the assignment from loadSlide replaces the whole status.
    status.file = path;
    if (status.code == ReadCode::NotASlide) {
        // A library named where a slide belongs.
        const QString reason = slideFileReason(head);
        // slideFileReason returns the header reason itself when the file is no library, so only a
        // different text means one was found. It is empty for an old-format slide refused under
        // Level2Only, which then keeps the reason from loadSlide.
        if (!reason.isEmpty() && reason != slideHeaderReason(head)) {
            status.code = ReadCode::IsALibrary;
            status.reason = reason;
        }
    }
    return status;
}

} // namespace dz
