#include "libraries/SlideLibFormat_p.h"

#include "CDoZuvoze.h"
#include "DzLibraries.h"
#include "DzReading.h"
#include "DzSlide.h"
#include "ImageLibrary.h"
#include "KtKernel.h"
#include "OdRuntime.h"
#include "libraries/EntryNames_p.h"
#include "libraries/ImageLibFormat_p.h"
#include "libraries/ReadReasons_p.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The slide reader a lookup ends in: the host's OpenSlideFileHandle, or the
// extension's dz::readSlide, which reads old-format slides too.
using SlideReader = int (*)(QFile*, SlideStruct*);

using dz::reasons::Why;

// Why the slide whose first bytes are head, which the directory puts wholly inside
// the file, did not read.
void readerFailed(Why* why, const QByteArray& head)
{
    const QString headerReason = dz::slideHeaderReason(head);
    if (!headerReason.isEmpty() && why->status.ok())
        why->status.headerReason = headerReason;
    if (!headerReason.isEmpty())
        why->fail(dz::ReadCode::NotASlide,
                  QCoreApplication::translate("dozuvoze", "the entry %1: %2").arg(why->status.entryName, headerReason));
    else
        why->fail(dz::ReadCode::ReadFailed,
                  QCoreApplication::translate("dozuvoze", "the entry %1 is not a readable slide")
                      .arg(why->status.entryName));
}

// Reads the slide of `length` bytes that starts at `start` into sld. The directory
// that gave start and length may be corrupt: a slide that does not lie wholly inside
// the file, or is too short for its own header, is refused before anything is
// allocated. A length of 0 must never reach the reader, which would take it as
// "the whole file".
int readSlideAt(C_SLD& sld, QFile* file, qint64 start, qint64 length, SlideReader reader, Why* why)
{
    const qint64 fileSize = file->size();
    if (start < 0 || length < kSlideHeaderSize || length > std::numeric_limits<int32_t>::max()
        || start > fileSize || length > fileSize - start) {
        if (why) {
            const QString damage = dz::reasons::placementReason(start, length, fileSize);
            if (!damage.isEmpty())
                dz::reasons::entryDamaged(why, damage);
            why->fail(dz::ReadCode::TooLarge,
                      QCoreApplication::translate("dozuvoze", "too large to be a slide (%1 bytes)").arg(length));
        }
        return 0;
    }
    if (!file->seek(start)) {
        if (why)
            dz::reasons::readFailed(why, file);
        return 0;
    }
    sld.slide.dataSize = int32_t(length);
    // Peeked, the bytes the reader then reads tell why it refused them.
    const QByteArray head = why ? file->peek(qMin<qint64>(length, dz::kMaxSlideHeaderSize)) : QByteArray();
    if (reader(file, &sld.slide) == 1)
        return 1;
    if (why)
        readerFailed(why, head);
    return 0;
}

int readFromImageLibrary(C_SLD& sld, QFile* file, const QString& name, SlideReader reader, Why* why)
{
    using namespace dz::imagelib;
    EntryMatch match;
    if (!lookUpEntry(file, name, &match, why))
        return 0;
    if (why && why->types == dz::EntryTypes::SlideOnly && match.entry.type != dz::kEntryTypeSlide) {
        why->fail(dz::ReadCode::WrongType,
                  dz::reasons::wrongTypeReason(why->status.entryName, match.entry.type, dz::kEntryTypeSlide));
        return 0;
    }
    // The walk leaves the file at the data area; the sum of the sizes before the
    // match leads to its data.
    return readSlideAt(sld, file, file->pos() + qint64(match.runningSum), qint64(match.entry.size), reader, why);
}

template <class Read>
int openAndRead(C_SLD& sld, const QString& path, const QString& name, const Read& read, bool* opened,
                Why* why = nullptr)
{
    // The search path's miss is an empty name, which QFile would warn about.
    QFile file(path);
    *opened = !path.isEmpty() && file.open(QIODevice::ReadOnly);
    if (!*opened)
        return 0;
    if (why)
        why->status.file = path;
    const int result = read(sld, &file, name);
    file.close();
    return result;
}

// The directory is walked as the listing walks it, without building its chain: the
// first entry that matches wins, and its slide ends where the next listed entry's
// slide begins, or at the end of the file.
int readFromSlideLibrary(C_SLD& sld, QFile* file, const QString& name, SlideReader reader, Why* why = nullptr)
{
    using namespace dz::slidelib;
    if (!file || name.isEmpty())
        return 0;
    if (!readHeader(file)) {
        if (why)
            why->fail(dz::ReadCode::NotALibrary,
                      dz::reasons::notALibraryReason(file->size(), file->size() < kSlideLibraryHeaderSize));
        return 0;
    }
    if (why)
        why->status.kind = dz::LibraryKind::SlideLibrary;
    DirectoryReader directory(file);
    DirectoryEntry entry;
    if (!directory.next(&entry)) {
        if (why)
            why->fail(dz::ReadCode::NoEntries,
                      QCoreApplication::translate("dozuvoze", "the slide library holds no slides"));
        return 0; // a library without slides lists as a failure
    }

    const dz::internal::ReaderNameMatcher wanted(name);
    bool found = wanted.matchesField(entry.nameField, kDirectoryNameSize);
    while (!found && directory.next(&entry))
        found = wanted.matchesField(entry.nameField, kDirectoryNameSize);
    if (!found) {
        directory.settle();
        if (why)
            why->fail(dz::ReadCode::NoSuchEntry,
                      QCoreApplication::translate("dozuvoze", "no slide named %1").arg(name));
        return 0;
    }
    const qint64 start = entry.offset;
    if (why) {
        why->slideLibrary = true;
        why->status.entryName =
            CKtString::fromEightBit(entry.nameField, int(qstrnlen(entry.nameField, kDirectoryNameSize)));
    }
    DirectoryEntry following;
    const qint64 end = directory.next(&following) ? qint64(following.offset) : file->size();
    directory.settle();
    if (end < start && why && start > file->size())
        dz::reasons::entryDamaged(why, dz::reasons::placementReason(start, 0, file->size()));
    if (end < start && why)
        dz::reasons::entryDamaged(why, QCoreApplication::translate(
                                           "dozuvoze", "the next entry starts at byte %1, before its own start at %2")
                                           .arg(end)
                                           .arg(start));
    return end >= start ? readSlideAt(sld, file, start, end - start, reader, why) : 0;
}

int readWithHandle(C_SLD& sld, QFile* file, const QString& name, SlideReader reader, Why* why = nullptr)
{
    if (!file || name.isEmpty())
        return 0;
    if (!file->seek(0)) {
        if (why)
            dz::reasons::readFailed(why, file);
        return 0;
    }
    const unsigned short kind = ::KTLB_GetLibraryTypeHandle(file);
    if (!file->seek(0)) {
        if (why)
            dz::reasons::readFailed(why, file);
        return 0;
    }
    if (kind == kLibraryKindSlide)
        return readFromSlideLibrary(sld, file, name, reader, why);
    // Everything else is tried as an image library; its header test decides.
    if (why && kind != kLibraryKindImage) {
        const qint64 size = file->size();
        why->fail(dz::ReadCode::NotALibrary,
                  dz::reasons::notALibraryReason(size, size < kImageLibHeaderSize || size < kSlideLibraryHeaderSize));
    }
    return readFromImageLibrary(sld, file, name, reader, why);
}

int readByPath(C_SLD& sld, const QString& path, const QString& name, SlideReader reader, Why* why = nullptr)
{
    if (path.isEmpty() || name.isEmpty())
        return 0;
    const auto withHandle = [reader, why](C_SLD& target, QFile* file, const QString& wanted) {
        return readWithHandle(target, file, wanted, reader, why);
    };
    bool opened = false;
    const int result = openAndRead(sld, CKtString(path), name, withHandle, &opened, why);
    if (opened)
        return result;

    // The host's search path may hold the library under the name with ".slb" added,
    // whatever extension the name already has.
    CKtString withSuffix(path);
    withSuffix += CKtString(L".slb");
    CKtString found;
    GetKtSystemServices()->findFile(found, withSuffix, 0, 0, 0);
    const int foundResult = openAndRead(sld, found, name, withHandle, &opened, why);
    if (!opened && why) {
        int systemError = 0;
        const QString reason = dz::reasons::openReason(CKtString(path), &systemError);
        why->fail(dz::ReadCode::CannotOpen, reason, systemError);
    }
    return foundResult;
}

int readIntoRecord(SlideStruct* out, const QString& path, const QString& name, SlideReader reader,
                   Why* why = nullptr)
{
    if (!out)
        return 0;
    C_SLD found;
    std::memset(out, 0, sizeof *out);
    const int result = (!path.isEmpty() && !name.isEmpty()) ? readByPath(found, path, name, reader, why) : 0;
    if (result == 1 && found.slide.data) {
        *out = found.slide; // the caller's record now owns the block
        std::memset(&found.slide, 0, sizeof found.slide);
        return 1;
    }
    if (why) {
        if (path.isEmpty())
            why->fail(dz::ReadCode::CannotOpen, QCoreApplication::translate("dozuvoze", "no file name given"));
        else if (name.isEmpty())
            why->fail(dz::ReadCode::NoSuchEntry, QCoreApplication::translate("dozuvoze", "no entry name given"));
        else
            why->fail(dz::ReadCode::ReadFailed,
                      QCoreApplication::translate("dozuvoze", "the entry %1 is not a readable slide")
                          .arg(why->status.entryName));
    }
    if (found.slide.data)
        odrxFree(found.slide.data);
    std::memset(&found.slide, 0, sizeof found.slide);
    return 0;
}

} // namespace

int CDoZuvoze::KTLB_GetSLDFromSLBwithHandle(C_SLD& sld, QFile* file, QString name)
{
    return readFromSlideLibrary(sld, file, name, &OpenSlideFileHandle);
}

int CDoZuvoze::KTLB_GetSLDwithHandle(C_SLD& sld, QFile* file, QString name)
{
    return readWithHandle(sld, file, name, &OpenSlideFileHandle);
}

int CDoZuvoze::KTLB_GetSLD(C_SLD& sld, QString path, QString name)
{
    return readByPath(sld, path, name, &OpenSlideFileHandle);
}

int CDoZuvoze::KTLB_GetSLDFromSLB(C_SLD& sld, QString path, QString name)
{
    if (path.isEmpty() || name.isEmpty())
        return 0;
    bool opened = false;
    const auto fromSlideLibrary = [](C_SLD& target, QFile* file, const QString& wanted) {
        return readFromSlideLibrary(target, file, wanted, &OpenSlideFileHandle);
    };
    return openAndRead(sld, CKtString(path), name, fromSlideLibrary, &opened);
}

int CDoZuvoze::KTLB_GetSLDandStruct(SlideStruct* out, QString path, QString name)
{
    return readIntoRecord(out, path, name, &OpenSlideFileHandle);
}

int dz::readLibrarySlide(SlideStruct* out, const QString& path, const QString& name)
{
    return readIntoRecord(out, path, name, &dz::readSlide);
}

dz::ReadStatus dz::loadLibrarySlide(const QString& path, const QString& name, SlideStruct* out, EntryTypes types)
{
    Why why;
    why.types = types;
    if (!out) {
        why.fail(ReadCode::ReadFailed, QString());
        return why.status;
    }
    if (readIntoRecord(out, path, name, &dz::readSlide, &why) == 1) {
        why.status.code = ReadCode::None;
        why.status.reason.clear();
        why.status.systemError = 0;
    }
    return why.status;
}
