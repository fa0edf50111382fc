#include "slidelib/SlideLibFormat_p.h"

#include "CDoZuvoze.h"
#include "ImageLibrary.h"
#include "KtKernel.h"
#include "OdRuntime.h"
#include "imagelib/ImageLibFormat_p.h"

#include <QFile>
#include <cstring>
#include <limits>

namespace {

// Reads the slide of `length` bytes that starts at `start` into sld. The directory
// that gave start and length may be corrupt: a slide that does not lie wholly inside
// the file, or is too short for its own header, is refused before anything is
// allocated. A length of 0 must never reach the reader, which would take it as
// "the whole file".
int readSlideAt(C_SLD& sld, QFile* file, qint64 start, qint64 length)
{
    const qint64 fileSize = file->size();
    if (start < 0 || length < kSlideHeaderSize || length > std::numeric_limits<int32_t>::max()
        || start > fileSize || length > fileSize - start)
        return 0;
    if (!file->seek(start))
        return 0;
    sld.slide.dataSize = int32_t(length);
    return OpenSlideFileHandle(file, &sld.slide) == 1 ? 1 : 0;
}

// Slide library node names are 8-bit text in the library's encoding.
bool nodeNameMatches(const ImageList& node, const CKtString& wanted)
{
    return CKtString(CKtString::fromEightBit(node.name)).compareNoCase(wanted) == 0;
}

int readFromImageLibrary(C_SLD& sld, QFile* file, const QString& name)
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
    return readSlideAt(sld, file, file->pos() + qint64(match.runningSum), qint64(match.entry.size));
}

int openAndRead(C_SLD& sld, const QString& path, const QString& name,
                int (*read)(C_SLD&, QFile*, QString), bool* opened)
{
    QFile file(path);
    *opened = file.open(QIODevice::ReadOnly);
    if (!*opened)
        return 0;
    const int result = read(sld, &file, name);
    file.close();
    return result;
}

} // namespace

int CDoZuvoze::KTLB_GetSLDFromSLBwithHandle(C_SLD& sld, QFile* file, QString name)
{
    if (!file || name.isEmpty())
        return 0;
    ImageList head;
    std::memset(&head, 0, sizeof head);
    if (!GetSlideLibListHandle(file, &head)) {
        DelEntryLibList(&head);
        return 0;
    }
    const CKtString wanted(name);
    const ImageList* match = &head;
    while (match && !nodeNameMatches(*match, wanted))
        match = match->next;

    int result = 0;
    if (match) {
        const qint64 start = match->offset;
        const qint64 end = match->next ? qint64(match->next->offset) : file->size();
        if (end >= start)
            result = readSlideAt(sld, file, start, end - start);
    }
    DelEntryLibList(&head);
    return result;
}

int CDoZuvoze::KTLB_GetSLDwithHandle(C_SLD& sld, QFile* file, QString name)
{
    if (!file || name.isEmpty())
        return 0;
    if (!file->seek(0))
        return 0;
    const unsigned short kind = KTLB_GetLibraryTypeHandle(file);
    if (!file->seek(0))
        return 0;
    if (kind == kLibraryKindSlide)
        return KTLB_GetSLDFromSLBwithHandle(sld, file, name);
    // Everything else is tried as an image library; its header test decides.
    return readFromImageLibrary(sld, file, name);
}

int CDoZuvoze::KTLB_GetSLD(C_SLD& sld, QString path, QString name)
{
    if (path.isEmpty() || name.isEmpty())
        return 0;
    bool opened = false;
    const int result = openAndRead(sld, CKtString(path), name, &KTLB_GetSLDwithHandle, &opened);
    if (opened)
        return result;

    // The host's search path may hold the library under the name with ".slb" added,
    // whatever extension the name already has.
    CKtString withSuffix(path);
    withSuffix += CKtString(L".slb");
    CKtString found;
    GetKtSystemServices()->findFile(found, withSuffix, 0, 0, 0);
    return openAndRead(sld, found, name, &KTLB_GetSLDwithHandle, &opened);
}

int CDoZuvoze::KTLB_GetSLDFromSLB(C_SLD& sld, QString path, QString name)
{
    if (path.isEmpty() || name.isEmpty())
        return 0;
    bool opened = false;
    return openAndRead(sld, CKtString(path), name, &KTLB_GetSLDFromSLBwithHandle, &opened);
}

int CDoZuvoze::KTLB_GetSLDandStruct(SlideStruct* out, QString path, QString name)
{
    if (!out)
        return 0;
    C_SLD found;
    std::memset(out, 0, sizeof *out);
    const int result = (!path.isEmpty() && !name.isEmpty()) ? KTLB_GetSLD(found, path, name) : 0;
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
