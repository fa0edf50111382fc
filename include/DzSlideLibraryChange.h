#ifndef DOZUVOZE_DZSLIDELIBRARYCHANGE_H
#define DOZUVOZE_DZSLIDELIBRARYCHANGE_H

// Extension API: changing a slide library that exists, one entry at a time
// (add, replace, delete, rename, move), beside the writer of whole libraries
// (DzSlideLibraryWriter.h).
//
// Every change follows the image libraries' safe path (DzLibraryChange.h) without
// its backup, which slide libraries never had:
//   1. The library file is locked (the same LibraryLock, the same wait).
//   2. The new library is written to a temporary file beside the old one, given
//      the old file's owner, group and mode, synced and renamed over it. Until
//      the rename the old library is only read, so a reader that opens it at any
//      moment sees the old or the new library, and a failure at any step leaves
//      the old one as it was.
// The new library is laid out as the slide library writer lays one out: the
// header, one entry per slide, the end entry holding the start of the data, the
// slides back to back in directory order. Slides the change does not touch keep
// their bytes (each as long as the readers take it: to the next entry's offset,
// the last to the end of the file) and their stored names. Slides are copied in
// bounded chunks: memory grows with the number of entries, never with the size of
// the slides.
//
// Names are matched as the readers match them: letter case ignored, first match
// in directory order. A new name is stored as given, in the library's 8-bit
// encoding (see KtKernel.h), and must be 1 to 31 bytes there, without NUL, hold
// only characters that encoding has, and differ, ignoring letter case, from the
// name of every other entry (add: NameTaken; rename: NameTaken). A slide to store
// must begin with a slide header as decodeSlideHeader (DzSlide.h) tells it: a
// level-2 header with its test number, or a whole 34-byte old-format header.
//
// Only a library whose directory the readers take whole is changed: the
// signature, an end entry, every slide inside the file and no entry's offset
// below the one before it (otherwise NotChangeable). Each change returns a
// ChangeStatus of DzLibraryChange.h, its reason in words; Step::NotASlide tells
// an input that is not a slide.
// Nothing throws, prints or logs.

#include "DoZuvozeExport.h"
#include "DzLibraryChange.h"

#include <QByteArray>
#include <QString>

namespace dz {

// Adds the slide file slidePath as the last entry, named entryName.
DOZUVOZE_EXPORT ChangeStatus addSlideLibraryEntry(const QString& libraryPath, const QString& entryName,
                                                  const QString& slidePath,
                                                  int waitMilliseconds = kLibraryLockWaitMilliseconds);

// Puts the bytes of slidePath in place of the entry entryName; the entry keeps
// its stored name and its place. NoSuchEntry when no entry carries the name.
DOZUVOZE_EXPORT ChangeStatus replaceSlideLibraryEntry(const QString& libraryPath, const QString& entryName,
                                                      const QString& slidePath,
                                                      int waitMilliseconds = kLibraryLockWaitMilliseconds);

// Removes the entry entryName and its slide. The last entry may go too: a library
// with no slides is left (readers then find nothing in it).
DOZUVOZE_EXPORT ChangeStatus deleteSlideLibraryEntry(const QString& libraryPath, const QString& entryName,
                                                     int waitMilliseconds = kLibraryLockWaitMilliseconds);

// Gives the entry oldName the name newName; its slide and place stay. newName may
// differ from the entry's own name in letter case only.
DOZUVOZE_EXPORT ChangeStatus renameSlideLibraryEntry(const QString& libraryPath, const QString& oldName,
                                                     const QString& newName,
                                                     int waitMilliseconds = kLibraryLockWaitMilliseconds);

// Moves the entry entryName to position (0 is the first; a position past the
// end means the last), the others keeping their order.
DOZUVOZE_EXPORT ChangeStatus moveSlideLibraryEntry(const QString& libraryPath, const QString& entryName,
                                                   int position, int waitMilliseconds = kLibraryLockWaitMilliseconds);

// The first bytes of a new slide library holding one slide under name (its stored
// bytes, 1 to 31): the header, the entry, the end entry. The slide's bytes follow
// them, to the end of the file.
DOZUVOZE_EXPORT QByteArray newSlideLibraryHead(const QByteArray& name);

// The bytes a name is stored as in a slide library: its 8-bit form, when that is
// 1 to 31 bytes without NUL and decodes to the name again; empty otherwise.
DOZUVOZE_EXPORT QByteArray slideLibraryStoredName(const QString& name);

// The guarded forms of the changes above (EntryGuard, DzLibraryChange.h): the same
// changes, on guard's condition. A move's entry is left at its new position.
DOZUVOZE_EXPORT ChangeStatus addSlideLibraryEntry(const QString& libraryPath, const QString& entryName,
                                                  const QString& slidePath, EntryGuard& guard,
                                                  int waitMilliseconds = kLibraryLockWaitMilliseconds);
DOZUVOZE_EXPORT ChangeStatus replaceSlideLibraryEntry(const QString& libraryPath, const QString& entryName,
                                                      const QString& slidePath, EntryGuard& guard,
                                                      int waitMilliseconds = kLibraryLockWaitMilliseconds);
DOZUVOZE_EXPORT ChangeStatus deleteSlideLibraryEntry(const QString& libraryPath, const QString& entryName,
                                                     EntryGuard& guard,
                                                     int waitMilliseconds = kLibraryLockWaitMilliseconds);
DOZUVOZE_EXPORT ChangeStatus renameSlideLibraryEntry(const QString& libraryPath, const QString& oldName,
                                                     const QString& newName, EntryGuard& guard,
                                                     int waitMilliseconds = kLibraryLockWaitMilliseconds);
DOZUVOZE_EXPORT ChangeStatus moveSlideLibraryEntry(const QString& libraryPath, const QString& entryName,
                                                   int position, EntryGuard& guard,
                                                   int waitMilliseconds = kLibraryLockWaitMilliseconds);

} // namespace dz

#endif
