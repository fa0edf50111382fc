#ifndef DOZUVOZE_TOOL_LIBRARYINSPECT_H
#define DOZUVOZE_TOOL_LIBRARYINSPECT_H

// Where the library answers only 0 or 0xFFFF, these checks find the reason the
// tool can name: they look at the files themselves, read-only.

#include <QString>
#include <QVector>
#include <cstdint>

namespace dztool {

struct SlideLibItem
{
    QString name;
    uint32_t offset = 0;
    uint32_t length = 0;  // next offset (or file size) minus offset, as the lookup computes it
    QString damage;       // why the length cannot be right, empty when it is sound
};

// Lists a slide library with the library's own lister. False when it lists no
// entry (empty library, short or foreign header).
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

} // namespace dztool

#endif
