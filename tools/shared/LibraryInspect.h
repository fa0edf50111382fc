#ifndef DOZUVOZE_TOOL_LIBRARYINSPECT_H
#define DOZUVOZE_TOOL_LIBRARYINSPECT_H

// What the tool's commands make of the library's reading results (DzReading.h):
// the reasons are the library's; what is here is the tool's own (the words --type
// takes, entries taken as stored).

#include "DzEntryChecks.h"

#include <QString>

namespace dz {
struct LibraryDirectory;
struct ReadStatus;
} // namespace dz

namespace dztool {

// True when an image library read that takes slides only (dz::EntryTypes::SlideOnly)
// refused the entry for being a bitmap or metafile: its bytes are taken as stored.
bool isStoredEntry(const dz::ReadStatus& read);
// Why such an entry, the one name finds, cannot be taken as stored, by its place
// in the file whose directory this is ("the entry NAME is damaged: ..."); empty
// when it can.
QString storedEntryDamage(const dz::ReadStatus& read, const dz::LibraryDirectory& directory, const QString& name);

// "bitmap", "metafile", "slide" (the words --type takes) or "unknown N".
using dz::entryTypeName;

} // namespace dztool

#endif
