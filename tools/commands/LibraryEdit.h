#ifndef DOZUVOZE_TOOL_LIBRARYEDIT_H
#define DOZUVOZE_TOOL_LIBRARYEDIT_H

// The changes of add, delete and rename, apart from their command lines: the
// tool's own checks before a change (names, sources, links, backups, the kind of
// library) and the library's change functions, each ending in a status
// (DzLibraryChange.h) whose reason is the library's or the tool's. The commands
// report it with reportChange; the Python module raises it.

#include "DzLibraries.h"
#include "DzLibraryChange.h"

#include <QString>

namespace dztool {

// A change refused by the tool: reason on the line of file.
dz::ChangeStatus refusal(const QString& file, const QString& reason);
// A usage error: no file, the reason on its own line.
dz::ChangeStatus usageRefusal(const QString& reason);
// 0 for a change that was made; otherwise the status's reason on the line of its
// file (a usage error without one) and the exit code.
int reportChange(const dz::ChangeStatus& status);

// What an add asks: FILE stored as NAME in LIBRARY, or in place of NAME's data.
struct EntryAdd
{
    QString library;
    QString name;
    QString source;           // as given; "-" reads standard input
    unsigned short type = 0;
    QString typeWord;         // as given to --type; empty when none was
    bool replace = false;
    bool create = false;
};

// An add, to an image library or a slide library (told by content). *made is the
// line the add command prints when a new library was made for the entry, empty
// otherwise.
dz::ChangeStatus addEntry(const EntryAdd& add, QString* made);
dz::ChangeStatus deleteEntry(const QString& library, const QString& name);
dz::ChangeStatus renameEntry(const QString& library, const QString& oldName, const QString& newName);

// An add where no library is yet: refused with --replace or without --create
// (notCreated says how to make one), otherwise lock is taken, so that two runs
// that create the same library take turns; the second one adds to what the first
// made. A directory lock on *lock tells that no file appeared meanwhile. Ok when
// the add goes on.
dz::ChangeStatus lockForNewLibrary(const QString& library, bool replace, bool create, const QString& notCreated,
                                   dz::LibraryLock* lock);

// The directory of library, read once; *opened false when it does not open.
dz::LibraryDirectory directoryOf(const QString& library, bool* opened = nullptr);

// Whether an add to library goes to a slide library: one that exists and is one by
// content (its directory given), or none yet at a path ending in .slb (any letter
// case). When a file is there whose kind cannot be told, *kindProblem says why.
bool addsToSlideLibrary(const QString& library, bool exists, bool opened, const dz::LibraryDirectory& directory,
                        QString* kindProblem);

// The slide library changes (SlideLibEditCommands.cpp) and the image library ones
// beside add and delete (ImageLibCommands.cpp).
dz::ChangeStatus addToSlideLibrary(const QString& library, const QString& name, const QString& source, bool replace,
                                   bool create, QString* made);
dz::ChangeStatus deleteFromSlideLibrary(const QString& library, const QString& name);
dz::ChangeStatus renameInSlideLibrary(const QString& library, const QString& oldName, const QString& newName);
dz::ChangeStatus replaceInImageLibrary(const QString& library, const QString& name, const QString& source,
                                       unsigned short type);
dz::ChangeStatus renameInImageLibrary(const QString& library, const QString& oldName, const QString& newName,
                                      const dz::LibraryDirectory& directory);

} // namespace dztool

#endif
