#include "slidelib/SlideLibFormat_p.h"

#include "CDoZuvoze.h"
#include "DzLibraries.h"
#include "DzSlide.h"
#include "ImageLibrary.h"
#include "KtKernel.h"
#include "OdRuntime.h"
#include "host/EntryNames_p.h"
#include "imagelib/ImageLibFormat_p.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The slide reader a lookup ends in: the host's OpenSlideFileHandle, or the
// extension's dz::readSlide, which reads old-format slides too.
using SlideReader = int (*)(QFile*, SlideStruct*);

// Reads the slide of `length` bytes that starts at `start` into sld. The directory
// that gave start and length may be corrupt: a slide that does not lie wholly inside
// the file, or is too short for its own header, is refused before anything is
// allocated. A length of 0 must never reach the reader, which would take it as
// "the whole file".
int readSlideAt(C_SLD& sld, QFile* file, qint64 start, qint64 length, SlideReader reader)
{
    const qint64 fileSize = file->size();
    if (start < 0 || length < kSlideHeaderSize || length > std::numeric_limits<int32_t>::max()
        || start > fileSize || length > fileSize - start)
        return 0;
    if (!file->seek(start))
        return 0;
    sld.slide.dataSize = int32_t(length);
    return reader(file, &sld.slide) == 1 ? 1 : 0;
}

int readFromImageLibrary(C_SLD& sld, QFile* file, const QString& name, SlideReader reader)
{
    using namespace dz::imagelib;
    ImageLibHeader header;
    if (!readHeaderForReaders(file, &header))
        return 0;
    EntryMatch match;
    if (!walkDirectory(file, header.count, name, &match) || !match.found)
        return 0;
    // The walk leaves the file at the data area; the sum of the sizes before the
    // match leads to its data.
    return readSlideAt(sld, file, file->pos() + qint64(match.runningSum), qint64(match.entry.size), reader);
}

template <class Read>
int openAndRead(C_SLD& sld, const QString& path, const QString& name, const Read& read, bool* opened)
{
    // The search path's miss is an empty name, which QFile would warn about.
    QFile file(path);
    *opened = !path.isEmpty() && file.open(QIODevice::ReadOnly);
    if (!*opened)
        return 0;
    const int result = read(sld, &file, name);
    file.close();
    return result;
}

// The directory is walked as the listing walks it, without building its chain: the
// first entry that matches wins, and its slide ends where the next listed entry's
// slide begins, or at the end of the file.
int readFromSlideLibrary(C_SLD& sld, QFile* file, const QString& name, SlideReader reader)
{
    using namespace dz::slidelib;
    if (!file || name.isEmpty())
        return 0;
    if (!readHeader(file))
        return 0;
    DirectoryReader directory(file);
    DirectoryEntry entry;
    if (!directory.next(&entry))
        return 0; // a library without slides lists as a failure

    const dz::internal::ReaderNameMatcher wanted(name);
    bool found = wanted.matchesField(entry.nameField, kDirectoryNameSize);
    while (!found && directory.next(&entry))
        found = wanted.matchesField(entry.nameField, kDirectoryNameSize);
    if (!found) {
        directory.settle();
        return 0;
    }
    const qint64 start = entry.offset;
    DirectoryEntry following;
    const qint64 end = directory.next(&following) ? qint64(following.offset) : file->size();
    directory.settle();
    return end >= start ? readSlideAt(sld, file, start, end - start, reader) : 0;
}

int readWithHandle(C_SLD& sld, QFile* file, const QString& name, SlideReader reader)
{
    if (!file || name.isEmpty())
        return 0;
    if (!file->seek(0))
        return 0;
    const unsigned short kind = ::KTLB_GetLibraryTypeHandle(file);
    if (!file->seek(0))
        return 0;
    if (kind == kLibraryKindSlide)
        return readFromSlideLibrary(sld, file, name, reader);
    // Everything else is tried as an image library; its header test decides.
    return readFromImageLibrary(sld, file, name, reader);
}

int readByPath(C_SLD& sld, const QString& path, const QString& name, SlideReader reader)
{
    if (path.isEmpty() || name.isEmpty())
        return 0;
    const auto withHandle = [reader](C_SLD& target, QFile* file, const QString& wanted) {
        return readWithHandle(target, file, wanted, reader);
    };
    bool opened = false;
    const int result = openAndRead(sld, CKtString(path), name, withHandle, &opened);
    if (opened)
        return result;

    // The host's search path may hold the library under the name with ".slb" added,
    // whatever extension the name already has.
    CKtString withSuffix(path);
    withSuffix += CKtString(L".slb");
    CKtString found;
    GetKtSystemServices()->findFile(found, withSuffix, 0, 0, 0);
    return openAndRead(sld, found, name, withHandle, &opened);
}

int readIntoRecord(SlideStruct* out, const QString& path, const QString& name, SlideReader reader)
{
    if (!out)
        return 0;
    C_SLD found;
    std::memset(out, 0, sizeof *out);
    const int result = (!path.isEmpty() && !name.isEmpty()) ? readByPath(found, path, name, reader) : 0;
    if (result == 1 && found.slide.data) {
        *out = found.slide; // the caller's record now owns the block
        std::memset(&found.slide, 0, sizeof found.slide);
        return 1;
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
