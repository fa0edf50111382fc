/*
 * Makes library changes that can be taken back. The base class runs the steps: apply() makes the
 * change and sets m_applied, the redo() that comes with the push only clears that flag, and later
 * undo() and redo() calls go through run() to a subclass's backward() and forward(). The two
 * directions hand each other dz::EntryState values: what guard.left held after one becomes
 * guard.expected in the other. Bytes needed for a reversal are collected in KeptBytes while the
 * change runs, and its path() gives them out only after close() succeeded. An empty string from
 * forward() or backward() means the change was made.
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
    // Both library kinds depend only on readOnly. Unreadable leaves the switch and gets the
    // general reason below it.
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
    // The text also opens the message run() gives when an undo or redo fails, so it should read
    // well before "was not undone".
    setText(text);
}

// Push the command only after this returned true. On false m_applied stays false, so a push would
// try the change a second time through redo().
bool LibraryCommand::apply(QString* problem)
{
    *problem = forward();
    m_applied = problem->isEmpty();
    if (m_applied && m_done)
        m_done();
    return m_applied;
}

void LibraryCommand::tell(const QString& text)
{
    if (m_report)
        m_report(text);
}

// Shared path of undo and redo after the first change. The first failure is final for the command:
// it reports once, and later calls in either direction return at once, because the states and
// bytes it holds no longer describe the library.
void LibraryCommand::run(QString (LibraryCommand::*change)(), const QString& refused)
{
    // After a failure the library is not where this command would take it from.
    if (m_failed)
        return;
    const QString problem = (this->*change)();
    if (!problem.isEmpty()) {
        m_failed = true;
        // QUndoStack drops an obsolete command that it ran itself. A command run as a child of
        // another is not dropped that way, so m_failed has to stop it as well.
        setObsolete(true);
        // Both values go into one arg() call, so a "%2" inside an entry's name is not taken for a
        // placeholder.
        tell(refused.arg(text(), problem));
    }
    // This runs after a failure too, so that the view is read again when the refusal came from a
    // library that differs from what is shown.
    if (m_done)
        m_done();
}

void LibraryCommand::redo()
{
    // The push after apply() would make the change twice.
    if (m_applied) {
        // Cleared on the first redo() only, so the next redo(), which follows a real undo, does
        // make the change.
        m_applied = false;
        return;
    }
    // The pointer names a virtual function, so the call in run() reaches the subclass's forward().
    run(&LibraryCommand::forward, Text::tr("%1 was not redone: %2"));
}

void LibraryCommand::undo()
{
    run(&LibraryCommand::backward, Text::tr("%1 was not undone: %2"));
}

// On failure the file stays closed and device() returns null. Callers test that before they touch
// the library, since a change without kept bytes could not be reversed.
KeptBytes::KeptBytes()
{
    if (!m_dir.isValid())
        return;
    m_file.setFileName(m_dir.filePath(QStringLiteral("entry")));
    if (!m_file.open(QIODevice::WriteOnly))
        m_file.setFileName(QString());
}

bool KeptBytes::close()
{
    // A second call, or one after a failed open, repeats the earlier result; m_whole starts as
    // false.
    if (!m_file.isOpen())
        return m_whole;
    // The flush comes before the error check because buffered bytes may fail only when they are
    // really written, for example on a full disk.
    m_whole = m_file.flush() && m_file.error() == QFileDevice::NoError;
    m_file.close();
    return m_whole;
}

namespace {

QString keptProblem()
{
    return Text::tr("its content could not be kept for undo");
}

// Type and taken matter to image libraries only; for a slide library they are dropped here.
QString addEntry(LibraryType library, const QString& libraryPath, const QString& name, const QString& source,
                 unsigned short type, dz::TakenNames taken, dz::EntryGuard& guard)
{
    return changeProblem(library == LibraryType::Slide
                             ? dz::addSlideLibraryEntry(libraryPath, name, source, guard)
                             : dz::addImageLibEntry(libraryPath, name, source, type, taken, guard));
}

QString deleteEntry(LibraryType library, const QString& libraryPath, const QString& name, dz::EntryGuard& guard)
{
    return changeProblem(library == LibraryType::Slide ? dz::deleteSlideLibraryEntry(libraryPath, name, guard)
                                                       : dz::deleteImageLibEntry(libraryPath, name, guard));
}

QString replaceEntry(LibraryType library, const QString& libraryPath, const QString& name, const QString& source,
                     unsigned short type, dz::EntryGuard& guard)
{
    return changeProblem(library == LibraryType::Slide
                             ? dz::replaceSlideLibraryEntry(libraryPath, name, source, guard)
                             : dz::replaceImageLibEntry(libraryPath, name, source, type, guard));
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
    // The first time no expectation is set and the source is the user's file. After an undo the
    // source is the kept copy, so a later edit or removal of that file does not change what a redo
    // stores.
    dz::EntryGuard guard;
    QString source = m_source;
    if (m_kept) {
        // A redo stores what the undo removed, while no entry carries the name.
        source = m_kept->path();
        if (source.isEmpty())
            return keptProblem();
        guard.expected = dz::EntryState();
    }
    const QString problem = addEntry(m_library, m_libraryPath, m_name, source, m_type, dz::TakenNames::IgnoringCase, guard);
    // The next undo deletes the entry only while it matches this state.
    if (problem.isEmpty())
        m_added = guard.left;
    return problem;
}

QString AddEntryCommand::backward()
{
    // Each undo fills a fresh file, and m_kept takes it over only once the delete succeeded. A
    // refused undo therefore leaves the earlier m_kept alone.
    auto kept = std::make_unique<KeptBytes>();
    if (!kept->device())
        return keptProblem();
    dz::EntryGuard guard;
    guard.expected = m_added;
    guard.oldData = kept->device();
    const QString problem = deleteEntry(m_library, m_libraryPath, m_name, guard);
    if (!problem.isEmpty())
        return problem;
    // If the bytes did not arrive whole, path() stays empty and the next redo stops with
    // keptProblem() instead of adding a cut entry.
    kept->close();
    m_kept = std::move(kept);
    return QString();
}

DeleteEntryCommand::DeleteEntryCommand(LibraryType library, const QString& libraryPath, const QString& entryName,
                                       ChangeReporter report, ChangeDone done)
    : LibraryCommand(libraryPath, Text::tr("Delete %1").arg(entryName), std::move(report), std::move(done)),
      m_library(library), m_name(entryName), m_canKeep(m_kept.device() != nullptr)
{
}

QString DeleteEntryCommand::forward()
{
    dz::EntryGuard guard;
    // This branch is needed for more than the guard: the kept file was closed by the first delete,
    // so device() is null from then on.
    if (m_restored) {
        // A redo deletes only what the undo put back; its bytes are kept already.
        guard.expected = *m_restored;
        return deleteEntry(m_library, m_libraryPath, m_name, guard);
    }
    if (!m_kept.device())
        return keptProblem();
    guard.oldData = m_kept.device();
    const QString problem = deleteEntry(m_library, m_libraryPath, m_name, guard);
    if (!problem.isEmpty())
        return problem;
    // The type and position found by the first delete serve every later undo; a redo does not
    // renew them.
    m_deleted = guard.found;
    // The entry is gone by now, so a failed close is only told and the command still counts as
    // made. An undo will then refuse, as path() is empty.
    if (!m_kept.close())
        tell(Text::tr("%1: %2").arg(m_name, keptProblem()));
    return QString();
}

// For a slide library this takes two changes, add and then move. An entry deleted from position 3
// is first added at the end and then moved to 3.
QString DeleteEntryCommand::backward()
{
    if (m_kept.path().isEmpty())
        return keptProblem();
    dz::EntryGuard guard;
    guard.expected = dz::EntryState(); // the name is still free
    const QString problem = addEntry(m_library, m_libraryPath, m_name, m_kept.path(), m_deleted.type,
                                     dz::TakenNames::Exact, guard);
    if (!problem.isEmpty())
        return problem;
    // Set before the move, so that a redo has the right state to expect even when the move is
    // refused.
    m_restored = guard.left;
    if (m_library != LibraryType::Slide)
        return QString();
    dz::EntryGuard back;
    // The move is guarded by what the add just left, so an entry changed between the two steps is
    // not moved.
    back.expected = *m_restored;
    const dz::ChangeStatus moved = dz::moveSlideLibraryEntry(m_libraryPath, m_name, m_deleted.position, back);
    if (moved.ok())
        m_restored = back.left;
    else
        tell(Text::tr("%1 is back, but at the end of the library: %2").arg(m_name, changeProblem(moved)));
    return QString();
}

ReplaceEntryCommand::ReplaceEntryCommand(LibraryType library, const QString& libraryPath, const QString& entryName,
                                         const QString& sourcePath, unsigned short newType, ChangeReporter report,
                                         ChangeDone done)
    : LibraryCommand(libraryPath, Text::tr("Replace %1").arg(entryName), std::move(report), std::move(done)),
      m_library(library), m_name(entryName), m_source(sourcePath), m_newType(newType),
      m_old(std::make_unique<KeptBytes>())
{
}

// The first run takes the user's file and keeps the replaced bytes in m_old. Once an undo has
// filled m_new, redo works from that copy and no longer reads m_source.
QString ReplaceEntryCommand::forward()
{
    dz::EntryGuard guard;
    if (m_new) {
        // A redo puts back what the undo replaced, over what the undo left.
        if (m_new->path().isEmpty())
            return keptProblem();
        guard.expected = m_oldState;
        // The type comes from the state the replacement left, not from m_newType, so it belongs to
        // the kept bytes.
        const QString problem = replaceEntry(m_library, m_libraryPath, m_name, m_new->path(), m_newState.type, guard);
        if (problem.isEmpty())
            m_newState = guard.left;
        return problem;
    }
    if (!m_old->device())
        return keptProblem();
    guard.oldData = m_old->device();
    const QString problem = replaceEntry(m_library, m_libraryPath, m_name, m_source, m_newType, guard);
    if (!problem.isEmpty())
        return problem;
    m_oldState = guard.found;
    m_newState = guard.left;
    // Closing makes m_old's path available to backward(). When it fails the replacement stands,
    // and only the undo is lost.
    if (!m_old->close())
        tell(Text::tr("%1: %2").arg(m_name, keptProblem()));
    return QString();
}

QString ReplaceEntryCommand::backward()
{
    if (m_old->path().isEmpty())
        return keptProblem();
    dz::EntryGuard guard;
    guard.expected = m_newState;
    // The first undo keeps the new bytes, for the redo.
    std::unique_ptr<KeptBytes> kept;
    // Later undos skip this, because m_new already holds the same bytes.
    if (!m_new) {
        kept = std::make_unique<KeptBytes>();
        if (!kept->device())
            return keptProblem();
        guard.oldData = kept->device();
    }
    const QString problem = replaceEntry(m_library, m_libraryPath, m_name, m_old->path(), m_oldState.type, guard);
    if (!problem.isEmpty())
        return problem;
    // The library's state after the undo replaces the one first found, since the next redo must
    // expect the entry as it is now.
    m_oldState = guard.left;
    if (kept) {
        kept->close();
        m_new = std::move(kept);
    }
    return QString();
}

RenameEntryCommand::RenameEntryCommand(LibraryType library, const QString& libraryPath, const QString& oldName,
                                       const QString& newName, ChangeReporter report, ChangeDone done)
    : LibraryCommand(libraryPath, Text::tr("Rename %1 to %2").arg(oldName, newName), std::move(report),
                     std::move(done)),
      m_library(library), m_old(oldName), m_new(newName)
{
}

QString RenameEntryCommand::rename(const QString& from, const QString& to, dz::EntryGuard& guard)
{
    return changeProblem(m_library == LibraryType::Slide
                             ? dz::renameSlideLibraryEntry(m_libraryPath, from, to, guard)
                             : dz::renameImageLibEntry(m_libraryPath, from, to, dz::TakenNames::IgnoringCase, guard));
}

QString RenameEntryCommand::forward()
{
    dz::EntryGuard guard;
    // An undo that succeeded fills this, so a redo renames only the entry that undo left behind.
    guard.expected = m_renamedBack; // none the first time
    const QString problem = rename(m_old, m_new, guard);
    if (problem.isEmpty())
        m_renamed = guard.left;
    return problem;
}

QString RenameEntryCommand::backward()
{
    dz::EntryGuard guard;
    guard.expected = m_renamed;
    // The names are swapped: for a rename of A to B the undo looks up B and gives it the name A.
    const QString problem = rename(m_new, m_old, guard);
    if (problem.isEmpty())
        m_renamedBack = guard.left;
    return problem;
}

MoveEntryCommand::MoveEntryCommand(const QString& libraryPath, const QString& entryName, int from, int to,
                                   ChangeReporter report, ChangeDone done)
    : LibraryCommand(libraryPath, Text::tr("Move %1").arg(entryName), std::move(report), std::move(done)),
      m_name(entryName), m_from(from), m_to(to)
{
}

QString MoveEntryCommand::forward()
{
    dz::EntryGuard guard;
    guard.expected = m_movedBack; // none the first time
    // Forward passes m_to and backward m_from: a move from 5 to 2 asks for 2, and its undo asks
    // for 5.
    const QString problem = changeProblem(dz::moveSlideLibraryEntry(m_libraryPath, m_name, m_to, guard));
    if (problem.isEmpty())
        m_moved = guard.left;
    return problem;
}

QString MoveEntryCommand::backward()
{
    dz::EntryGuard guard;
    guard.expected = m_moved;
    const QString problem = changeProblem(dz::moveSlideLibraryEntry(m_libraryPath, m_name, m_from, guard));
    if (problem.isEmpty())
        m_movedBack = guard.left;
    return problem;
}

} // namespace dzm
