#ifndef DOZUVOZE_TOOL_LIBRARYINSPECT_H
#define DOZUVOZE_TOOL_LIBRARYINSPECT_H

// Where the library answers only 0 or 0xFFFF, these checks find the reason the
// tool can name, from the library's own header decoder and directory reader
// (DzSlide.h, DzLibraries.h), read-only.

#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>

namespace dz {
struct LibraryDirectory;
struct LibraryEntry;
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
// Why the named entry of the image library at path cannot be read as a slide: a
// bitmap or metafile entry, or one of the reasons above; empty when it is a slide
// entry and nothing the tool can see is wrong.
QString imageLibSlideProblem(const QString& path, const QString& name);
// Why the slide file at path cannot be read.
QString slideFileProblem(const QString& path);

// Why bytes that should begin with a slide header do not; empty when they do.
QString slideHeaderProblem(const QByteArray& firstBytes);
// Why the image library whose directory this is cannot be read by the library's
// readers ("has no entries" for an emptied one); empty when its header and
// directory are sound.
QString imageLibraryProblem(const dz::LibraryDirectory& directory);
// True for the 16 bytes that deleting the last entry leaves: the writers' header
// with count 0 and nothing after it.
bool isEmptiedImageLibrary(const dz::LibraryDirectory& directory);

// What is wrong with an entry of either kind of library, as a clause that follows
// "corrupt: " or "is damaged: "; empty when it is sound. The directory gives the
// neighbours and the file's size the damage is measured against.
QString entryDamage(const dz::LibraryDirectory& directory, int index);

// "bitmap", "metafile", "slide" (the words --type takes) or "unknown N".
QString entryTypeName(unsigned int type);

} // namespace dztool

#endif
