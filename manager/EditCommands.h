#ifndef DOZUVOZE_MANAGER_EDITCOMMANDS_H
#define DOZUVOZE_MANAGER_EDITCOMMANDS_H

// Changes of a library as undo commands: each command makes one change through
// one function of the library's change API (DzLibraryChange.h for image libraries,
// DzSlideLibraryChange.h for slide libraries) and knows the change that reverses it. A command is applied once before it is pushed (apply),
// so a change that fails never reaches the undo stack; QUndoStack's first redo()
// then does nothing. A later undo or redo that fails makes the command obsolete
// and says why through the reporter.

#include "DzLibraryChange.h"
#include "ManagerCore.h"

#include <QTemporaryDir>
#include <QUndoCommand>
#include <functional>
#include <memory>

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
    QString m_libraryPath;

private:
    void run(QString (LibraryCommand::*change)());
    ChangeReporter m_report;
    ChangeDone m_done;
    bool m_applied = false;
};

// Which change API a command calls.
enum class LibraryType { Image, Slide };

// Keeps bytes in a temporary file of their own, for an undo that stores them again.
class KeptBytes
{
public:
    explicit KeptBytes(const QByteArray& bytes);
    QString path() const { return m_path; } // empty when they could not be kept

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Adds a file as a new, last entry; undone by deleting it.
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
};

// Deletes an entry, keeping its bytes; undone by adding them again. A slide
// library's entry is then moved back to position (its place when it went); an
// image library's stays at the end (that change API adds only there).
class DeleteEntryCommand : public LibraryCommand
{
public:
    DeleteEntryCommand(LibraryType library, const QString& libraryPath, const QString& entryName,
                       unsigned short type, const QByteArray& bytes, int position, ChangeReporter report,
                       ChangeDone done);
    bool saved() const { return !m_kept.path().isEmpty(); }

protected:
    QString forward() override;
    QString backward() override;

private:
    LibraryType m_library;
    QString m_name;
    unsigned short m_type;
    int m_position;
    KeptBytes m_kept;
};

// Puts a file's bytes in place of an entry's, keeping the old bytes; undone by
// putting them back.
class ReplaceEntryCommand : public LibraryCommand
{
public:
    ReplaceEntryCommand(LibraryType library, const QString& libraryPath, const QString& entryName,
                        const QString& sourcePath, unsigned short newType, const QByteArray& oldBytes,
                        unsigned short oldType, ChangeReporter report, ChangeDone done);
    bool saved() const { return !m_kept.path().isEmpty(); }

protected:
    QString forward() override;
    QString backward() override;

private:
    QString replace(const QString& source, unsigned short type);
    LibraryType m_library;
    QString m_name;
    QString m_source;
    unsigned short m_newType;
    unsigned short m_oldType;
    KeptBytes m_kept;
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
    QString rename(const QString& from, const QString& to);
    LibraryType m_library;
    QString m_old;
    QString m_new;
};

} // namespace dzm

#endif
