#include "libraries/SlideLibFormat_p.h"

#include "ImageLibrary.h"
#include "libraries/ImageLibFormat_p.h"

#include <QFile>
#include <QtEndian>

// The kind is told by content. The image library test runs first and looks only at
// the 32-bit value at offset 8 (an image library's version, always 1); a slide
// library holds the text "Slid" there and never passes it.
unsigned short KTLB_GetLibraryTypeHandle(QFile* file)
{
    if (!file)
        return kLibraryKindUnknown;

    char bytes[kSlideLibraryHeaderSize];
    if (!file->seek(0) || file->read(bytes, kImageLibHeaderSize) != kImageLibHeaderSize)
        return kLibraryKindUnknown;
    if (qFromLittleEndian<quint32>(bytes + dz::imagelib::kVersionOffset) == quint32(dz::imagelib::kVersion))
        return kLibraryKindImage;

    if (!file->seek(0) || file->read(bytes, kSlideLibraryHeaderSize) != kSlideLibraryHeaderSize)
        return kLibraryKindUnknown;
    return dz::slidelib::signatureMatches(bytes) ? kLibraryKindSlide : kLibraryKindUnknown;
}

unsigned short KTLB_GetLibraryType(CKtString path)
{
    if (path.isEmpty())
        return kLibraryKindNone;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kLibraryKindNone;
    const unsigned short kind = KTLB_GetLibraryTypeHandle(&file);
    file.close();
    return kind;
}
