// The metafile and bitmap holders. This library extracts no metafiles and no
// device-independent bitmaps: those members keep their fixed results, and bitmap
// entries are drawn through CDoZuvoze::KTLB_DrawBMPFromILB instead.

#include "ImageLibrary.h"
#include "OdRuntime.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

// The holder's layout is part of the interface: the packed header, then the
// pointer, behind the virtual table pointer.
static_assert(sizeof(C_WMF) == 22 + 2 * sizeof(void*), "C_WMF is packed");

C_WMF::C_WMF() : bits(nullptr)
{
    std::memset(&aldusHeader, 0, sizeof aldusHeader);
}

C_WMF::~C_WMF() = default;

int C_WMF::IsValid()
{
    return bits ? 1 : 0;
}

int C_WMF::OpenAldusWMF(QFile*)
{
    return 0;
}

C_DIB::C_DIB() : dib(nullptr) {}

C_DIB::~C_DIB()
{
    DestroyDib();
}

int C_DIB::DestroyDib()
{
    if (!dib)
        return 0;
    odrxFree(dib);
    dib = nullptr;
    return 1;
}

int C_DIB::DestroyDibMem(void* block)
{
    if (!block)
        return 0;
    odrxFree(block);
    return 1;
}

namespace {

// tagBITMAPFILEHEADER on disk: type (2), size (4), two reserved words (2 + 2),
// offset of the bits (4).
constexpr int kFileHeaderTypeSize = 2;
constexpr int kFileHeaderRestSize = 12;

} // namespace

int C_DIB::ReadPackedFileHeader(QFile* file, tagBITMAPFILEHEADER* header, unsigned int* position)
{
    if (!file || !header || !position)
        return 0;
    *position = static_cast<unsigned int>(file->pos());
    // QIODevice::read would warn about a device not open for reading; fail as it does.
    if (!file->isReadable())
        return -1;

    // Bytes that do not arrive leave their fields as they were, so each read starts
    // from the fields' present bytes.
    char typeBytes[kFileHeaderTypeSize];
    qToLittleEndian<quint16>(header->bfType, typeBytes);
    if (file->read(typeBytes, kFileHeaderTypeSize) > 0)
        header->bfType = qFromLittleEndian<quint16>(typeBytes);

    char rest[kFileHeaderRestSize];
    qToLittleEndian<quint32>(header->bfSize, rest);
    qToLittleEndian<quint16>(header->bfReserved1, rest + 4);
    qToLittleEndian<quint16>(header->bfReserved2, rest + 6);
    qToLittleEndian<quint32>(header->bfOffBits, rest + 8);
    const qint64 restRead = file->read(rest, kFileHeaderRestSize);
    if (restRead > 0) {
        header->bfSize = qFromLittleEndian<quint32>(rest);
        header->bfReserved1 = qFromLittleEndian<quint16>(rest + 4);
        header->bfReserved2 = qFromLittleEndian<quint16>(rest + 6);
        header->bfOffBits = qFromLittleEndian<quint32>(rest + 8);
    }
    return int(restRead);
}

int C_DIB::IsValid()
{
    return 1;
}

void* C_DIB::BitmapFromDIB(void*)
{
    return nullptr;
}

void* C_DIB::CreateBIPalette(tagBITMAPINFOHEADER*)
{
    return nullptr;
}

int C_DIB::ColorTableSize(tagBITMAPINFOHEADER*)
{
    return 0;
}

int C_DIB::DIBNumColors(tagBITMAPINFOHEADER*)
{
    return 0;
}

void* C_DIB::CreatePaletteFromRGBQUAD(tagRGBQUAD*, unsigned short)
{
    return nullptr;
}

int C_DIB::OpenDIB(QFile*)
{
    return 0;
}

void* C_DIB::ReadDIBBitmapInfo(QFile*, int*)
{
    return nullptr;
}

void* C_DIB::CreateDIBPalette()
{
    return nullptr;
}

int KTLB_GetWMF(C_WMF&, const wchar_t*, const wchar_t*)
{
    return 0;
}

int KTLB_GetDIB(C_DIB&, const wchar_t*, const wchar_t*)
{
    return 0;
}

int OpenAldusMetaFileHandle(QFile*, ALDUSMFHEADER*, void**, short*)
{
    return 0;
}

int DrawMetaToDC(void*, int, int, int, int, void*, ALDUSMFHEADER)
{
    return 1;
}

int DrawBitmapToDC(void*, int, int, int, int, void*, void*)
{
    return 1;
}
