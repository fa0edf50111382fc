/*
 * Reads a slide library's directory into a linked chain of ImageList nodes and frees that chain
 * again. GetSlideLibList opens the path and leaves the reading to GetSlideLibListHandle. The
 * caller owns the first node, head; the later ones come from odrxAlloc and go back through
 * DelEntryLibList.
 */
#include "slidelib/SlideLibFormat_p.h"

#include "KtKernel.h"
#include "OdRuntime.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

// The node is part of the exported interface: 256 + 2 + 4 + 8 bytes on 64-bit hosts.
static_assert(sizeof(void*) != 8 || sizeof(ImageList) == 270, "ImageList is 270 bytes packed");

namespace dz {
namespace slidelib {

bool signatureMatches(const char* header)
{
    return CWin32_StdLib::_strnicmp(header, kSignature, kSlideLibrarySignatureLength) == 0;
}

} // namespace slidelib
} // namespace dz

using namespace dz::slidelib;

// Reads from the file's current position, so the caller must have it at the header. Returns 1 only
// when at least one slide was listed.
int GetSlideLibListHandle(QFile* file, ImageList* head)
{
    if (!file || !head)
        return 0;
    char header[kSlideLibraryHeaderSize];
    if (file->read(header, kSlideLibraryHeaderSize) != kSlideLibraryHeaderSize)
        return 0;
    if (!signatureMatches(header))
        return 0;

    int result = 0;
    ImageList* previous = nullptr;
    char entry[kDirectoryEntrySize];
    for (;;) {
        // A directory cut off before its end entry still yields the entries read so far.
        if (file->read(entry, kDirectoryEntrySize) != kDirectoryEntrySize)
            break;
        if (entry[0] == '\0')
            break; // the end entry
        ImageList* node = previous ? static_cast<ImageList*>(odrxAlloc(sizeof(ImageList))) : head;
        if (!node) {
            // Nodes linked so far stay on head, so the caller must free them even after a 0.
            result = 0;
            break;
        }
        std::memset(node, 0, sizeof *node);
        if (previous)
            previous->next = node;
        node->type = kSlideEntryType;
        node->offset = qFromLittleEndian<quint32>(entry + kEntryOffsetField);
        // A name fills its field without a terminator when it is 32 bytes long.
        char name[kDirectoryNameSize + 1];
        std::memcpy(name, entry, kDirectoryNameSize);
        name[kDirectoryNameSize] = '\0';
        CWin32_StdLib::strcpy_s(node->name, sizeof node->name, name);
        previous = node;
        result = 1;
    }
    return result;
}

int GetSlideLibList(const wchar_t* path, ImageList* head)
{
    if (!path || !head)
        return 0;
    const CKtString libraryPath(path);
    QFile file(libraryPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const int result = GetSlideLibListHandle(&file, head);
    file.close();
    return result;
}

int DelEntryLibList(ImageList* head)
{
    if (!head)
        return 0;
    ImageList* node = head->next;
    while (node) {
        // Fetched before the free, which takes the link with it.
        ImageList* following = node->next;
        odrxFree(node);
        node = following;
    }
    // Makes a second call on the same head harmless.
    head->next = nullptr;
    return 1;
}
