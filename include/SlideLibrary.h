#ifndef DOZUVOZE_SLIDELIBRARY_H
#define DOZUVOZE_SLIDELIBRARY_H

// Slide libraries: directory listing, kind detection, creation.
//
// Layout (little-endian): a 32-byte header (the 25 bytes "AutoCAD Slide Library 1.0",
// 0D 0A 1A, four zero bytes), then one
// 36-byte directory entry per slide (32-byte NUL-padded name, 32-bit absolute
// offset), an end entry whose name is all zero, then the slides back to back. A
// slide's length is the next entry's offset minus its own; the last one runs to
// the end of the file.

#include "DoZuvozeExport.h"
#include "KtKernel.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QFile;

// Slide library layout: a 32-byte header of which 25 bytes are the signature, then 36-byte directory entries whose names take 32 bytes.
constexpr int kSlideLibraryHeaderSize = 32;
constexpr int kSlideLibrarySignatureLength = 25;
constexpr int kDirectoryEntrySize = 36;
constexpr int kDirectoryNameSize = 32;

// Library kind codes.
constexpr unsigned short kLibraryKindNone = 0;
constexpr unsigned short kLibraryKindImage = 3;
constexpr unsigned short kLibraryKindSlide = 4;
constexpr unsigned short kLibraryKindUnknown = 0xFFFF;

#pragma pack(push, 1)
// One node of a directory chain.
struct ImageList
{
    char name[256];       // NUL-terminated, 8-bit as in the file
    uint16_t type;        // entry type code; 2 for slides
    uint32_t offset;      // absolute (listing) or relative to the data area (creation)
    ImageList* next; // the next node, or null
};
#pragma pack(pop)
static_assert(sizeof(ImageList) == 262 + sizeof(void*), "ImageList is packed");

// Reports a step of library creation: its code and translated message.
typedef int (*SlideLibraryProgress)(int code, QString message, void* reserved);

// List a slide library's directory, from an open file or a path, into the chain after head; 1 on success.
DOZUVOZE_EXPORT int GetSlideLibListHandle(QFile* file, ImageList* head);
DOZUVOZE_EXPORT int GetSlideLibList(const wchar_t* path, ImageList* head);
DOZUVOZE_EXPORT int DelEntryLibList(ImageList* head); // releases the chain after head

// 4 for a slide library, 3 for an image library, kLibraryKindUnknown otherwise.
DOZUVOZE_EXPORT unsigned short KTLB_GetLibraryTypeHandle(QFile* file);
DOZUVOZE_EXPORT unsigned short KTLB_GetLibraryType(CKtString path);

// Checks slidePaths and builds the chain of entries that creation writes; false, reported through progress, when an input does not do.
DOZUVOZE_EXPORT bool PrepareSlidesImageList(QStringList slidePaths, ImageList& head, int& nodeCount,
                                            int (*progress)(int, QString, void*));

#endif
