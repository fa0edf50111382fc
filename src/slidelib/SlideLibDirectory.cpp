/*
 * Turns the directory of a slide library into a list, either as records with sizes and damage
 * flags or as a linked chain of ImageList nodes. The header is read first, which leaves the device
 * at the first entry; a DirectoryReader built at that point then hands out entries from a large
 * block. The chain's first node belongs to the caller and the later ones are allocated here, so a
 * filled chain is released through DelEntryLibList.
 */
#include "libraries/SlideLibFormat_p.h"

#include "KtKernel.h"
#include "OdRuntime.h"
#include "Slide.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

// The node is part of the exported interface: 256 + 2 + 4 + 8 bytes on 64-bit hosts.
static_assert(sizeof(void*) != 8 || sizeof(ImageList) == 270, "ImageList is 270 bytes packed");

namespace dz {
namespace slidelib {

namespace {
// Entries read per block: few reads for large directories, one for small ones.
constexpr int kEntriesPerBlock = 1024;
} // namespace

// Letter case is ignored, and header bytes behind the signature are not examined.
bool signatureMatches(const char* header)
{
    return CWin32_StdLib::_strnicmp(header, kSignature, kSlideLibrarySignatureLength) == 0;
}

bool readHeader(QIODevice* file)
{
    char header[kSlideLibraryHeaderSize];
    return file->read(header, kSlideLibraryHeaderSize) == kSlideLibraryHeaderSize && signatureMatches(header);
}

// The device must already stand at the first entry, because its position now is the base for
// settle().
DirectoryReader::DirectoryReader(QIODevice* file)
    : m_file(file), m_block(kEntriesPerBlock * kDirectoryEntrySize, Qt::Uninitialized), m_blockStart(file->pos())
{
}

void DirectoryReader::refill()
{
    // Keep the part of an entry that the last block cut, then read on behind it.
    const int kept = m_filled - m_used;
    std::memmove(m_block.data(), m_block.constData() + m_used, size_t(kept));
    m_blockStart += m_used;
    m_used = 0;
    const qint64 wanted = m_block.size() - kept;
    // A short read counts as the end, so no further refill follows it, even on a device that could
    // deliver more later.
    const qint64 got = m_file->read(m_block.data() + kept, wanted);
    m_filled = kept + int(qMax<qint64>(got, 0));
    if (got < wanted)
        m_atEnd = true;
}

// The entry's nameField points into the block and may be overwritten by the next call, so callers
// copy it first.
bool DirectoryReader::next(DirectoryEntry* entry)
{
    if (m_filled - m_used < kDirectoryEntrySize && !m_atEnd)
        refill();
    if (m_filled - m_used < kDirectoryEntrySize) {
        m_used = m_filled; // a cut entry's bytes have been read all the same
        return false;
    }
    const char* bytes = m_block.constData() + m_used;
    // Advancing before the end test makes the end entry count as consumed.
    m_used += kDirectoryEntrySize;
    if (bytes[0] == '\0') {
        m_reachedEndEntry = true;
        return false;
    }
    entry->nameField = bytes;
    entry->offset = qFromLittleEndian<quint32>(bytes + kEntryOffsetField);
    return true;
}

// Undoes the reading ahead: after two entries and an end entry of 36 bytes each, the device stands
// 108 bytes past where the reader began.
void DirectoryReader::settle()
{
    const qint64 position = m_blockStart + m_used;
    if (m_file->pos() != position)
        m_file->seek(position);
}

void listSlideLibraryEntries(QIODevice* file, qint64 fileSize, LibraryDirectory* directory)
{
    DirectoryReader reader(file);
    DirectoryEntry stored;
    while (directory->entries.size() < kMaxListedEntries && reader.next(&stored)) {
        LibraryEntry entry;
        entry.storedName = QByteArray(stored.nameField, int(qstrnlen(stored.nameField, kDirectoryNameSize)));
        entry.name = CKtString::fromEightBit(entry.storedName.constData(), entry.storedName.size());
        entry.type = kSlideEntryType;
        entry.index = directory->entries.size() + 1;
        entry.dataOffset = stored.offset;
        directory->entries.append(entry);
    }
    directory->endEntryPresent = reader.reachedEndEntry();

    // A slide's length is the next entry's offset, or the file's end, minus its own.
    QVector<LibraryEntry>& entries = directory->entries;
    // With offsets 200 and 500 in a file of 900 bytes, the sizes are 300 and 400. With offsets 500
    // and 200, the first size is -300 and is flagged NextEntryBeforeIt, not as too short.
    for (int i = 0; i < entries.size(); ++i) {
        LibraryEntry& entry = entries[i];
        const bool last = i + 1 == entries.size();
        const qint64 end = last ? fileSize : entries.at(i + 1).dataOffset;
        entry.size = end - entry.dataOffset;
        if (entry.dataOffset > fileSize)
            entry.damage |= EntryDamage::StartsPastEnd;
        if (!last && end < entry.dataOffset)
            entry.damage |= EntryDamage::NextEntryBeforeIt;
        if (end > fileSize)
            entry.damage |= EntryDamage::RunsPastEnd;
        if (end >= entry.dataOffset && entry.size < kSlideHeaderSize)
            entry.damage |= EntryDamage::ShorterThanSlideHeader;
    }
}

} // namespace slidelib
} // namespace dz

using namespace dz::slidelib;

int GetSlideLibListHandle(QFile* file, ImageList* head)
{
    if (!file || !head)
        return 0;
    if (!readHeader(file))
        return 0;

    // Stays 0 when the directory holds no entry, and head is then left untouched.
    int result = 0;
    ImageList* previous = nullptr;
    DirectoryReader directory(file);
    DirectoryEntry entry;
    while (directory.next(&entry)) {
        ImageList* node = previous ? static_cast<ImageList*>(odrxAlloc(sizeof(ImageList))) : head;
        if (!node) {
            // Nodes linked so far stay on head for the caller to release.
            result = 0;
            break;
        }
        std::memset(node, 0, sizeof *node);
        if (previous)
            previous->next = node;
        node->type = kSlideEntryType;
        node->offset = entry.offset;
        // A name fills its field without a terminator when it is 32 bytes long.
        char name[kDirectoryNameSize + 1];
        std::memcpy(name, entry.nameField, kDirectoryNameSize);
        name[kDirectoryNameSize] = '\0';
        CWin32_StdLib::strcpy_s(node->name, sizeof node->name, name);
        previous = node;
        result = 1;
    }
    directory.settle();
    return result;
}
int GetSlideLibList(const wchar_t* path, ImageList* head)
{
    if (!path || !head)
        return 0;
    const CKtString libraryPath(path);
    if (libraryPath.isEmpty())
        return 0; // QFile would warn about the empty name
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
        // The link must be read before the node holding it is freed.
        ImageList* following = node->next;
        odrxFree(node);
        node = following;
    }
    // Clearing the link makes a second call find nothing to free; head itself is never freed.
    head->next = nullptr;
    return 1;
}
