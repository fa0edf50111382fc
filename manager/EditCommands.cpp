#include "EditCommands.h"

#include "DzSlideLibraryChange.h"
#include "DzLibraryChange.h"

#include <QFile>

#include <cstring>

namespace dzm {

QString changeProblem(dz::ChangeResult result, const dz::ChangeFailure& failure, const QString& name)
{
    switch (result) {
    case dz::ChangeResult::Done:
        return QString();
    case dz::ChangeResult::Busy:
        return Text::tr("another program is changing the library; try again later");
    case dz::ChangeResult::BackupStands:
        return Text::tr("a backup of an interrupted change stands beside the library; check and remove it first");
    case dz::ChangeResult::NameTaken:
        return Text::tr("an entry named %1 is there already (letter case ignored)").arg(name);
    case dz::ChangeResult::NoSuchEntry:
        return Text::tr("no entry is named %1").arg(name);
    case dz::ChangeResult::BackupInUse:
        return Text::tr("a change of another library holds the backup's name; nothing was changed, try again later");
    case dz::ChangeResult::BackupKept:
        return Text::tr("the library was replaced during the change; its old content is kept in the backup");
    case dz::ChangeResult::Failed:
        break;
    }
    const QString system = failure.systemError ? QString::fromLocal8Bit(std::strerror(failure.systemError)) : QString();
    QString step;
    switch (failure.step) {
    case dz::ChangeFailure::Step::Arguments: step = Text::tr("the name cannot be stored"); break;
    case dz::ChangeFailure::Step::OpenLibrary: step = Text::tr("the library does not open for writing"); break;
    case dz::ChangeFailure::Step::Lock: step = Text::tr("the library cannot be locked"); break;
    case dz::ChangeFailure::Step::LibraryReplaced: step = Text::tr("the library was replaced meanwhile"); break;
    case dz::ChangeFailure::Step::OpenSource: step = Text::tr("the file to add does not open"); break;
    case dz::ChangeFailure::Step::SourceIsLibrary: step = Text::tr("the file to add is the library itself"); break;
    case dz::ChangeFailure::Step::TooLarge: step = Text::tr("the library would reach 4 GiB"); break;
    case dz::ChangeFailure::Step::NotChangeable:
        step = Text::tr("the library's header is not one the writers change");
        break;
    case dz::ChangeFailure::Step::ReadSource: step = Text::tr("the file to add cannot be read whole"); break;
    case dz::ChangeFailure::Step::NotASlide: step = Text::tr("the file is not a slide"); break;
    case dz::ChangeFailure::Step::WriteBackup:
    case dz::ChangeFailure::Step::ReadLibrary:
    case dz::ChangeFailure::Step::CreateNewLibrary:
    case dz::ChangeFailure::Step::WriteNewLibrary:
    case dz::ChangeFailure::Step::KeepOwnerAndMode:
    case dz::ChangeFailure::Step::RemoveBackup:
    case dz::ChangeFailure::Step::PutInPlace:
    case dz::ChangeFailure::Step::None: step = Text::tr("the new library could not be written"); break;
    }
    return system.isEmpty() ? Text::tr("%1; nothing was changed").arg(step)
                            : Text::tr("%1 (%2); nothing was changed").arg(step, system);
}

QString editingUnavailable(const Document& document)
{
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
    const QString problem = (this->*change)();
    if (!problem.isEmpty()) {
        setObsolete(true);
        if (m_report)
            m_report(problem);
    }
    if (m_done)
        m_done();
}

void LibraryCommand::redo()
{
    // The push after apply() would make the change twice.
    if (m_applied) {
        m_applied = false;
        return;
    }
    run(&LibraryCommand::forward);
}

void LibraryCommand::undo()
{
    run(&LibraryCommand::backward);
}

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
    dz::ChangeFailure failure;
    const dz::ChangeResult result =
        library == LibraryType::Slide
            ? dz::addSlideLibraryEntry(libraryPath, name, source, dz::kLibraryLockWaitMilliseconds, &failure)
            : dz::addImageLibEntry(libraryPath, name, source, type, taken, dz::kLibraryLockWaitMilliseconds,
                                   &failure);
    return changeProblem(result, failure, name);
}

QString deleteEntry(LibraryType library, const QString& libraryPath, const QString& name)
{
    dz::ChangeFailure failure;
    const dz::ChangeResult result =
        library == LibraryType::Slide
            ? dz::deleteSlideLibraryEntry(libraryPath, name, dz::kLibraryLockWaitMilliseconds, &failure)
            : dz::deleteImageLibEntry(libraryPath, name, dz::kLibraryLockWaitMilliseconds, &failure);
    return changeProblem(result, failure, name);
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
    const QString problem = addEntry(m_library, m_libraryPath, m_name, m_kept.path(), m_type, dz::TakenNames::Exact);
    if (!problem.isEmpty() || m_library != LibraryType::Slide)
        return problem;
    dz::ChangeFailure failure;
    const dz::ChangeResult result =
        dz::moveSlideLibraryEntry(m_libraryPath, m_name, m_position, dz::kLibraryLockWaitMilliseconds, &failure);
    if (result == dz::ChangeResult::Done)
        return QString();
    return Text::tr("%1 is back, but at the end of the library: %2").arg(m_name, changeProblem(result, failure, m_name));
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
    dz::ChangeFailure failure;
    const dz::ChangeResult result =
        m_library == LibraryType::Slide
            ? dz::replaceSlideLibraryEntry(m_libraryPath, m_name, source, dz::kLibraryLockWaitMilliseconds, &failure)
            : dz::replaceImageLibEntry(m_libraryPath, m_name, source, type, dz::kLibraryLockWaitMilliseconds,
                                       &failure);
    return changeProblem(result, failure, m_name);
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
    dz::ChangeFailure failure;
    const dz::ChangeResult result =
        m_library == LibraryType::Slide
            ? dz::renameSlideLibraryEntry(m_libraryPath, from, to, dz::kLibraryLockWaitMilliseconds, &failure)
            : dz::renameImageLibEntry(m_libraryPath, from, to, dz::TakenNames::IgnoringCase,
                                      dz::kLibraryLockWaitMilliseconds, &failure);
    // NameTaken names the name asked for, NoSuchEntry the one looked for.
    return changeProblem(result, failure, result == dz::ChangeResult::NoSuchEntry ? from : to);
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
