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

struct SlideLibItem
{
    QString name;
    uint32_t offset = 0;
    uint32_t length = 0;  // next offset (or file size) minus offset, as the lookup computes it
    QString damage;       // why the length cannot be right, empty when it is sound
};

// Lists a slide library. False when it lists no entry (empty library, short or
// foreign header).
bool listSlideLibrary(const QString& path, QVector<SlideLibItem>* items);

// Readable form of a library kind failure for a path that KTLB_GetLibraryType
// calls 0 or 0xFFFF.
QString notALibraryReason(const QString& path);
// Why the named slide cannot be read from the slide library at path.
QString slideLibEntryProblem(const QString& path, const QString& name);
// Why the named entry cannot be read from the image library at path (empty when
// nothing the tool can see is wrong).
QString imageLibEntryProblem(const QString& path, const QString& name);
// Why the slide file at path cannot be read.
QString slideFileProblem(const QString& path);

// Why bytes that should begin with a slide header do not; empty when they do.
QString slideHeaderProblem(const QByteArray& firstBytes);
// Why the image library whose directory this is cannot be read by the library's
// readers; empty when its header and directory are sound.
QString imageLibraryProblem(const dz::LibraryDirectory& directory);
// "corrupt: ..." reason of an image library entry, empty when it is sound.
QString imageLibEntryDamage(const dz::LibraryEntry& entry);

// "bitmap", "metafile", "slide" or "unknown N".
QString entryTypeName(unsigned int type);

} // namespace dztool

#endif
