#ifndef DOZUVOZE_MANAGER_EDITCOMMANDS_H
#define DOZUVOZE_MANAGER_EDITCOMMANDS_H

// Changes of a library as undo commands: each command makes one change through
// one function of the library's change API (DzLibraryChange.h for image libraries,
// DzSlideLibraryChange.h for slide libraries) and knows the change that reverses it. A command is applied once before it is pushed (apply),
// so a change that fails never reaches the undo stack; QUndoStack's first redo()
// then does nothing. A later undo or redo that fails makes the command obsolete
// and says why through the reporter.
//
// Every undo and redo is a guarded change (EntryGuard): it is made only while the
// entry is still what this command left, as the library reads it under the
// change's lock, so a change another program made meanwhile is never undone or
// overwritten; the library refuses and names the entry. The bytes an undo stores
// again are the ones the change itself removed, read under its lock.

#include "DzLibraryChange.h"
#include "ManagerCore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUndoCommand>
#include <functional>
#include <memory>
#include <optional>

namespace dzm {

// Says why a change failed (a text for the user); called on the GUI thread.
using ChangeReporter = std::function<void(const QString& problem)>;
// Called after every change that was made, to read the library again.
using ChangeDone = std::function<void()>;

// The text for a change that was not made: the library's reason; empty when it was made.
QString changeProblem(const dz::ChangeStatus& status);

// Whether the document's kind can be changed here; the reason when not.
QString editingUnavailable(const Document& document);

class LibraryCommand : public QUndoCommand
{
public:
    // Makes the change the first time; false (and the reason) when it was not made.
    bool apply(QString* problem);
    void redo() override;
    void undo() override;

protected:
    LibraryCommand(const QString& libraryPath, const QString& text, ChangeReporter report, ChangeDone done);
    virtual QString forward() = 0;  // empty when made
    virtual QString backward() = 0;
    // Says something about a change that was made all the same.
    void tell(const QString& text);
    QString m_libraryPath;

private:
    void run(QString (LibraryCommand::*change)(), const QString& refused);
    ChangeReporter m_report;
    ChangeDone m_done;
    bool m_applied = false;
    bool m_failed = false; // a change that failed leaves the command inert
};

// Which change API a command calls.
enum class LibraryType { Image, Slide };

// Keeps bytes in a temporary file of its own, for an undo or redo that stores them
// again: the library writes them into device() while it changes the library.
class KeptBytes
{
public:
    KeptBytes();
    QIODevice* device() { return m_file.isOpen() ? &m_file : nullptr; } // null when none could be made
    // Closes the file; true when all the bytes reached it.
    bool close();
    QString path() const { return m_whole ? m_file.fileName() : QString(); } // empty until closed whole

private:
    QTemporaryDir m_dir;
    QFile m_file;
    bool m_whole = false;
};

// Adds a file as a new, last entry; undone by deleting it (while it holds what
// was added), redone by adding the bytes the undo removed.
class AddEntryCommand : public LibraryCommand
{
public:
    AddEntryCommand(LibraryType library, const QString& libraryPath, const QString& entryName,
                    const QString& sourcePath, unsigned short type, ChangeReporter report, ChangeDone done);

protected:
    QString forward() override;
    QString backward() override;

private:
    LibraryType m_library;
    QString m_name;
    QString m_source;
    unsigned short m_type;
    dz::EntryState m_added;
    std::unique_ptr<KeptBytes> m_kept; // after an undo
};

// Deletes an entry, keeping the bytes the delete removed; undone by adding them
// again. A slide library's entry is then moved back to its place when it went;
// an image library's stays at the end (that change API adds only there).
class DeleteEntryCommand : public LibraryCommand
{
public:
    DeleteEntryCommand(LibraryType library, const QString& libraryPath, const QString& entryName,
                       ChangeReporter report, ChangeDone done);
    bool saved() const { return m_canKeep; }

protected:
    QString forward() override;
    QString backward() override;

private:
    LibraryType m_library;
    QString m_name;
    KeptBytes m_kept;
    bool m_canKeep;
    dz::EntryState m_deleted;
    std::optional<dz::EntryState> m_restored; // as the last undo left it
};

// Puts a file's bytes in place of an entry's, keeping the bytes it replaced;
// undone by putting them back, redone by putting back the ones the undo replaced.
class ReplaceEntryCommand : public LibraryCommand
{
public:
    ReplaceEntryCommand(LibraryType library, const QString& libraryPath, const QString& entryName,
                        const QString& sourcePath, unsigned short newType, ChangeReporter report, ChangeDone done);
    bool saved() const { return m_old->device() != nullptr; }

protected:
    QString forward() override;
    QString backward() override;

private:
    LibraryType m_library;
    QString m_name;
    QString m_source;
    unsigned short m_newType;
    std::unique_ptr<KeptBytes> m_old;
    std::unique_ptr<KeptBytes> m_new; // after the first undo
    dz::EntryState m_oldState;        // the entry with its old bytes, as last found or left
    dz::EntryState m_newState;        // with the new ones, as last left
};

// Renames an entry; undone by renaming it back.
class RenameEntryCommand : public LibraryCommand
{
public:
    RenameEntryCommand(LibraryType library, const QString& libraryPath, const QString& oldName,
                       const QString& newName, ChangeReporter report, ChangeDone done);

protected:
    QString forward() override;
    QString backward() override;

private:
    QString rename(const QString& from, const QString& to, dz::EntryGuard& guard);
    LibraryType m_library;
    QString m_old;
    QString m_new;
    dz::EntryState m_renamed;                  // as the rename left it
    std::optional<dz::EntryState> m_renamedBack; // as the last undo left it
};

// Moves a slide library's entry to another place in the directory; undone by
// moving it back. Only slide libraries have a move.
class MoveEntryCommand : public LibraryCommand
{
public:
    MoveEntryCommand(const QString& libraryPath, const QString& entryName, int from, int to, ChangeReporter report,
                     ChangeDone done);

protected:
    QString forward() override;
    QString backward() override;

private:
    QString m_name;
    int m_from;
    int m_to;
    dz::EntryState m_moved;                  // as the move left it
    std::optional<dz::EntryState> m_movedBack; // as the last undo left it
};

} // namespace dzm

#endif
