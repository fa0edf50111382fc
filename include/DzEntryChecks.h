#ifndef DOZUVOZE_DZENTRYCHECKS_H
#define DOZUVOZE_DZENTRYCHECKS_H

// Extension: what a change checks before it stores an entry: a name each kind
// of library can hold and read back, and content that is what its type says.
// Reasons are in the translation context "dozuvoze"; empty when all is well.

#include "DoZuvozeExport.h"

#include <QString>

class QFile;

namespace dz {

// "bitmap", "metafile", "slide" or "unknown N": the type of a library entry.
DOZUVOZE_EXPORT QString entryTypeName(unsigned int type);
// The type the words "bitmap", "metafile" or "slide" name; false for any other.
DOZUVOZE_EXPORT bool entryTypeFromName(const QString& word, unsigned short* type);

// An image library's entry name: not empty, no NUL, at most
// kImageLibMaxNameBytes bytes as stored.
DOZUVOZE_EXPORT QString imageEntryNameProblem(const QString& name);
// A slide library's entry name: not empty, no NUL, characters a stored name can
// hold, 1 to kMaxSlideEntryNameBytes bytes as stored.
DOZUVOZE_EXPORT QString slideEntryNameProblem(const QString& name);

// Whether file's content is what an entry of type (kEntryTypeBitmap, ...Metafile,
// ...Slide) holds: a slide header, an Aldus placeable metafile's key, an image
// Qt reads as a bitmap (no slide or slide library). Only peeked at: a stream is
// read on from where it was; a file is left where it was.
DOZUVOZE_EXPORT QString entryContentProblem(QFile& file, unsigned short type);

} // namespace dz

#endif
