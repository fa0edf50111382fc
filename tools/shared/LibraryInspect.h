#ifndef DOZUVOZE_TOOL_LIBRARYINSPECT_H
#define DOZUVOZE_TOOL_LIBRARYINSPECT_H

// The library's reading reasons (DzReading.h) in the forms the tool's commands
// ask for them. The reasons are made by the library; what is here is the tool's
// own (the words --type takes) and forwards kept for commands that look at a file
// before changing it.

#include <QByteArray>
#include <QString>

namespace dz {
struct LibraryDirectory;
} // namespace dz

namespace dztool {

// Readable form of a library kind failure for a path that KTLB_GetLibraryType
// calls 0 or 0xFFFF.
QString notALibraryReason(const QString& path);
// Why the named slide cannot be read from the slide library at path.
QString slideLibEntryProblem(const QString& path, const QString& name);
// Why the named entry cannot be read from the image library at path (empty when
// nothing the tool can see is wrong).
QString imageLibEntryProblem(const QString& path, const QString& name);

// Forwards to the library's reasons (DzReading.h).
QString slideHeaderProblem(const QByteArray& firstBytes);
QString imageLibraryProblem(const dz::LibraryDirectory& directory);
bool isEmptiedImageLibrary(const dz::LibraryDirectory& directory);
QString entryDamage(const dz::LibraryDirectory& directory, int index);

// "bitmap", "metafile", "slide" (the words --type takes) or "unknown N".
QString entryTypeName(unsigned int type);

} // namespace dztool

#endif
