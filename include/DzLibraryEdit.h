#ifndef DOZUVOZE_DZLIBRARYEDIT_H
#define DOZUVOZE_DZLIBRARYEDIT_H

// Extension: the changes of a library at a path, as a program that is given
// paths makes them (the dozuvoze tool's add, delete, rename and create, the Python
// module): every check before a change (names, sources, symbolic links, backups,
// the kind of library told by content), then the change functions of
// DzLibraryChange.h and DzSlideLibraryChange.h. Each ends in a ChangeStatus whose
// reason, in words, follows the name of its file ("<file>: <reason>"); a status
// without a file is a refusal of the request itself (Step::Arguments).
//
// A new library is written beside its path and renamed into place once whole (a
// device, FIFO or symbolic link given as the path is written into, never
// replaced), under the lock of DzLibraryChange.h: two programs that make the same
// library take turns, and the second one adds to what the first made.

#include "DoZuvozeExport.h"
#include "DzLibraryChange.h"
#include "DzSlideLibraryWriter.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class QIODevice;

namespace dz {

// What an add asks: the file source stored as name in library, or in place of
// name's data (replace).
struct EntryAdd
{
    QString library;          // the library's path
    QString name;             // the entry's name
    QString source;           // a path; "-" reads standard input
    unsigned short type = 0;  // an image library's entry type (ImageLibrary.h)
    QString typeWord;         // the type as the caller's user gave it; empty when none was
    bool replace = false;     // put the data in place of an entry's of that name
    bool create = false;      // make a new library when none is at library
    // A slide library's add reads its source by path: a stream (a pipe, a FIFO,
    // "-") is made a file by the caller, which returns its path (empty with *error
    // set when it could not). Unset, the source is read as the path it is.
    std::function<QString(const QString& source, QString* error)> streamCopy;
};

// An add, to an image library or a slide library: told by content for a library
// that exists, by the suffix .slb (any letter case) for one that is made. An
// image library needs typeWord; without it the status is Failed, Step::Arguments,
// with no file. *made is the line that tells of a new library made for the entry
// ("<library>: a new slide library holding the slide <name>"), empty otherwise.
DOZUVOZE_EXPORT ChangeStatus addEntry(const EntryAdd& add, QString* made);
// Removes name from the library at library, of either kind.
DOZUVOZE_EXPORT ChangeStatus deleteEntry(const QString& library, const QString& name);
// Gives the entry oldName the name newName, in a library of either kind.
DOZUVOZE_EXPORT ChangeStatus renameEntry(const QString& library, const QString& oldName, const QString& newName);

// Building a slide library from slide files at a path: every input read once
// and checked (a slide, a name the library can be read by), the target refused
// where it would lose a file (anything there but a slide library), locked and
// opened; then the caller runs writeSlideLibrary (DzSlideLibraryWriter.h) into
// device(), with a progress callback of its own, and finish() puts the library in
// place or drops it.
class DOZUVOZE_EXPORT SlideLibraryCreation
{
public:
    SlideLibraryCreation();
    ~SlideLibraryCreation();
    SlideLibraryCreation(const SlideLibraryCreation&) = delete;
    SlideLibraryCreation& operator=(const SlideLibraryCreation&) = delete;

    // Reads the inputs and opens library for writing (a new file, a slide library
    // to replace, a device, or - for standard output).
    ChangeStatus prepare(const QString& library, const QStringList& inputs);
    // What the writer takes, once prepared.
    const QVector<SlideLibraryInput>& inputs() const;
    QIODevice* device() const;
    bool toStandardOutput() const;
    // After writeSlideLibrary into device(): puts the library in place, or drops
    // it when written failed.
    ChangeStatus finish(const SlideLibraryWriteStatus& written);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace dz

#endif
