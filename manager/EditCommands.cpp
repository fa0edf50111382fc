/*
 * Makes each change to a library file an undoable step. A command's forward and backward choose
 * the slide or the image library function by the stored library type and return an empty string on
 * success, otherwise the reason. The first change goes through apply, before the command is on a
 * stack; the redo that the push triggers is then skipped, and later undos and redos go through
 * run. Deleting and replacing first put the old bytes in a temporary file, because the change
 * functions take their data as a path.
 */
#include "EditCommands.h"

#include "DzSlideLibraryChange.h"
#include "DzLibraryChange.h"

#include <QFile>

namespace dzm {

QString changeProblem(const dz::ChangeStatus& status)
{
    return status.ok() ? QString() : status.reason;
}

QString editingUnavailable(const Document& document)
{
    // An empty result means the library can be edited. Read-only matters for the two library kinds
    // only; an unreadable file leaves the switch for the last text.
    switch (document.kind) {
    case Document::Kind::ImageLibrary:
    case Document::Kind::SlideLibrary:
        if (document.readOnly)
            return Text::tr("The library is read-only.");
        return QString();
    case Document::Kind::SlideFile:
        return Text::tr("A slide file has no entries to change.");
    case Document::Kind::Unreadable:
        break;
    }
    return Text::tr("The file is not a library.");
}

LibraryCommand::LibraryCommand(const QString& libraryPath, const QString& text, ChangeReporter report, ChangeDone done)
    : m_libraryPath(libraryPath), m_report(std::move(report)), m_done(std::move(done))
{
    setText(text);
}

// Unlike run, this reports through problem instead of the reporter and calls m_done only on
// success, as the caller still holds the command and can drop it.
bool LibraryCommand::apply(QString* problem)
{
    *problem = forward();
    m_applied = problem->isEmpty();
    if (m_applied && m_done)
        m_done();
    return m_applied;
}

void LibraryCommand::run(QString (LibraryCommand::*change)())
{
    // The member pointer calls the virtual function, so the derived command's forward or backward
    // runs.
    const QString problem = (this->*change)();
    if (!problem.isEmpty()) {
        // QUndoStack removes a command that is obsolete after its undo or redo, so a step the file
        // no longer allows is not offered again.
        setObsolete(true);
        if (m_report)
            m_report(problem);
    }
    // Runs after a failure too: a change can be half made, as when a deleted slide comes back but
    // cannot be moved to its place.
    if (m_done)
        m_done();
}

void LibraryCommand::redo()
{
    // The push after apply() would make the change twice.
    if (m_applied) {
        // Only one redo is skipped. After an undo the flag is false, and the next redo makes the
        // change again.
        m_applied = false;
        return;
    }
    run(&LibraryCommand::forward);
}

void LibraryCommand::undo()
{
    run(&LibraryCommand::backward);
}

// The path is set only when all bytes were written and flushed, so an empty path covers every
// failure. The file lives as long as this object, since QTemporaryDir removes its directory when
// destroyed.
KeptBytes::KeptBytes(const QByteArray& bytes)
{
    if (!m_dir.isValid())
        return;
    QFile kept(m_dir.filePath(QStringLiteral("entry")));
    if (kept.open(QIODevice::WriteOnly) && kept.write(bytes) == bytes.size() && kept.flush())
        m_path = kept.fileName();
}

namespace {

QString addEntry(LibraryType library, const QString& libraryPath, const QString& name, const QString& source,
                 unsigned short type, dz::TakenNames taken)
{
    // type and taken reach only the image library function; for a slide library they have no
    // effect.
    return changeProblem(library == LibraryType::Slide ? dz::addSlideLibraryEntry(libraryPath, name, source)
                                                       : dz::addImageLibEntry(libraryPath, name, source, type, taken));
}

QString deleteEntry(LibraryType library, const QString& libraryPath, const QString& name)
{
    return changeProblem(library == LibraryType::Slide ? dz::deleteSlideLibraryEntry(libraryPath, name)
                                                       : dz::deleteImageLibEntry(libraryPath, name));
}

} // namespace

AddEntryCommand::AddEntryCommand(LibraryType library, const QString& libraryPath, const QString& entryName,
                                 const QString& sourcePath, unsigned short type, ChangeReporter report,
                                 ChangeDone done)
    : LibraryCommand(libraryPath, Text::tr("Add %1").arg(entryName), std::move(report), std::move(done)),
      m_library(library), m_name(entryName), m_source(sourcePath), m_type(type)
{
}

QString AddEntryCommand::forward()
{
    return addEntry(m_library, m_libraryPath, m_name, m_source, m_type, dz::TakenNames::IgnoringCase);
}

QString AddEntryCommand::backward()
{
    return deleteEntry(m_library, m_libraryPath, m_name);
}

// The bytes are written out during construction, before forward can run, so saved() can be asked
// while the entry still exists.
DeleteEntryCommand::DeleteEntryCommand(LibraryType library, const QString& libraryPath, const QString& entryName,
                                       unsigned short type, const QByteArray& bytes, int position,
                                       ChangeReporter report, ChangeDone done)
    : LibraryCommand(libraryPath, Text::tr("Delete %1").arg(entryName), std::move(report), std::move(done)),
      m_library(library), m_name(entryName), m_type(type), m_position(position), m_kept(bytes)
{
}

QString DeleteEntryCommand::forward()
{
    return deleteEntry(m_library, m_libraryPath, m_name);
}

QString DeleteEntryCommand::backward()
{
    // Passes Exact where a new entry passes IgnoringCase, because this name was already in the
    // library before the delete.
    const QString problem = addEntry(m_library, m_libraryPath, m_name, m_kept.path(), m_type, dz::TakenNames::Exact);
    if (!problem.isEmpty() || m_library != LibraryType::Slide)
        return problem;
    // The entry was added at the end, so a second change moves it to its old place. If only this
    // one fails, the text returned is not empty and run treats the undo as failed, although the
    // entry is back.
    const dz::ChangeStatus moved = dz::moveSlideLibraryEntry(m_libraryPath, m_name, m_position);
    if (moved.ok())
        return QString();
    // Both places are filled by one arg call, so a name that itself contains %2 stays as it is.
    return Text::tr("%1 is back, but at the end of the library: %2").arg(m_name, changeProblem(moved));
}

ReplaceEntryCommand::ReplaceEntryCommand(LibraryType library, const QString& libraryPath, const QString& entryName,
                                         const QString& sourcePath, unsigned short newType,
                                         const QByteArray& oldBytes, unsigned short oldType, ChangeReporter report,
                                         ChangeDone done)
    : LibraryCommand(libraryPath, Text::tr("Replace %1").arg(entryName), std::move(report), std::move(done)),
      m_library(library), m_name(entryName), m_source(sourcePath), m_newType(newType), m_oldType(oldType),
      m_kept(oldBytes)
{
}

QString ReplaceEntryCommand::replace(const QString& source, unsigned short type)
{
    return changeProblem(m_library == LibraryType::Slide ? dz::replaceSlideLibraryEntry(m_libraryPath, m_name, source)
                                                         : dz::replaceImageLibEntry(m_libraryPath, m_name, source, type));
}

QString ReplaceEntryCommand::forward()
{
    return replace(m_source, m_newType);
}

QString ReplaceEntryCommand::backward()
{
    return replace(m_kept.path(), m_oldType);
}

RenameEntryCommand::RenameEntryCommand(LibraryType library, const QString& libraryPath, const QString& oldName,
                                       const QString& newName, ChangeReporter report, ChangeDone done)
    : LibraryCommand(libraryPath, Text::tr("Rename %1 to %2").arg(oldName, newName), std::move(report),
                     std::move(done)),
      m_library(library), m_old(oldName), m_new(newName)
{
}

QString RenameEntryCommand::rename(const QString& from, const QString& to)
{
    // Undo is the same call with the names swapped, so it is refused if the old name can no longer
    // be given.
    return changeProblem(m_library == LibraryType::Slide
                             ? dz::renameSlideLibraryEntry(m_libraryPath, from, to)
                             : dz::renameImageLibEntry(m_libraryPath, from, to, dz::TakenNames::IgnoringCase));
}

QString RenameEntryCommand::forward()
{
    return rename(m_old, m_new);
}

QString RenameEntryCommand::backward()
{
    return rename(m_new, m_old);
}

} // namespace dzm
