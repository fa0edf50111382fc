// Placeholder until implemented.
#include "ImageLibrary.h"
#include "OdRuntime.h"
#include <QFile>
#include <cstring>

// IsValid() looks only at bits, so a new object answers 0. The header is zeroed because its fields
// would otherwise hold indeterminate values.
C_WMF::C_WMF() : bits(nullptr) { std::memset(&aldusHeader, 0, sizeof aldusHeader); }
C_WMF::~C_WMF() = default;
int C_WMF::IsValid() { return bits ? 1 : 0; }
int C_WMF::OpenAldusWMF(QFile*) { return 0; }
C_DIB::C_DIB() : dib(nullptr) {}
C_DIB::~C_DIB() { if (dib) odrxFree(dib); dib = nullptr; }
// Returns 1 only when a block was held and freed. Clearing dib makes a second call return 0 and
// keeps the destructor from freeing the same block again.
int C_DIB::DestroyDib() { if (!dib) return 0; odrxFree(dib); dib = nullptr; return 1; }
// Frees the block passed in without looking at dib, so it is for blocks this object does not hold;
// its own block goes through DestroyDib(), which also clears the pointer.
int C_DIB::DestroyDibMem(void* b) { if (!b) return 0; odrxFree(b); return 1; }
int C_DIB::ReadPackedFileHeader(QFile*, tagBITMAPFILEHEADER*, unsigned int*) { return 0; }
int C_DIB::IsValid() { return 1; }
void* C_DIB::BitmapFromDIB(void*) { return nullptr; }
void* C_DIB::CreateBIPalette(tagBITMAPINFOHEADER*) { return nullptr; }
int C_DIB::ColorTableSize(tagBITMAPINFOHEADER*) { return 0; }
int C_DIB::DIBNumColors(tagBITMAPINFOHEADER*) { return 0; }
void* C_DIB::CreatePaletteFromRGBQUAD(tagRGBQUAD*, unsigned short) { return nullptr; }
int C_DIB::OpenDIB(QFile*) { return 0; }
void* C_DIB::ReadDIBBitmapInfo(QFile*, int*) { return nullptr; }
void* C_DIB::CreateDIBPalette() { return nullptr; }
int KTLB_GetWMF(C_WMF&, const wchar_t*, const wchar_t*) { return 0; }
int KTLB_GetDIB(C_DIB&, const wchar_t*, const wchar_t*) { return 0; }
int OpenAldusMetaFileHandle(QFile*, ALDUSMFHEADER*, void**, short*) { return 0; }
int DrawMetaToDC(void*, int, int, int, int, void*, ALDUSMFHEADER) { return 1; }
int DrawBitmapToDC(void*, int, int, int, int, void*, void*) { return 1; }
