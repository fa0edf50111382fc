#include "EditCommands.h"

#include "LibraryChange.h"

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
        if (document.readOnly)
            return Text::tr("The library is read-only.");
        return QString();
    case Document::Kind::SlideLibrary:
        return Text::tr("Changing entries is not available for slide libraries.");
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

AddEntryCommand::AddEntryCommand(const QString& libraryPath, const QString& entryName, const QString& sourcePath,
                                 unsigned short type, ChangeReporter report, ChangeDone done)
    : LibraryCommand(libraryPath, Text::tr("Add %1").arg(entryName), std::move(report), std::move(done)),
      m_name(entryName), m_source(sourcePath), m_type(type)
{
}

QString AddEntryCommand::forward()
{
    dz::ChangeFailure failure;
    const dz::ChangeResult result = dz::addImageLibEntry(m_libraryPath, m_name, m_source, m_type,
                                                         dz::TakenNames::IgnoringCase,
                                                         dz::kLibraryLockWaitMilliseconds, &failure);
    return changeProblem(result, failure, m_name);
}

QString AddEntryCommand::backward()
{
    dz::ChangeFailure failure;
    const dz::ChangeResult result =
        dz::deleteImageLibEntry(m_libraryPath, m_name, dz::kLibraryLockWaitMilliseconds, &failure);
    return changeProblem(result, failure, m_name);
}

DeleteEntryCommand::DeleteEntryCommand(const QString& libraryPath, const QString& entryName, unsigned short type,
                                       const QByteArray& bytes, ChangeReporter report, ChangeDone done)
    : LibraryCommand(libraryPath, Text::tr("Delete %1").arg(entryName), std::move(report), std::move(done)),
      m_name(entryName), m_type(type)
{
    if (!m_keep.isValid())
        return;
    QFile kept(m_keep.filePath(QStringLiteral("entry")));
    if (kept.open(QIODevice::WriteOnly) && kept.write(bytes) == bytes.size() && kept.flush())
        m_keptPath = kept.fileName();
}

QString DeleteEntryCommand::forward()
{
    dz::ChangeFailure failure;
    const dz::ChangeResult result =
        dz::deleteImageLibEntry(m_libraryPath, m_name, dz::kLibraryLockWaitMilliseconds, &failure);
    return changeProblem(result, failure, m_name);
}

QString DeleteEntryCommand::backward()
{
    dz::ChangeFailure failure;
    const dz::ChangeResult result = dz::addImageLibEntry(m_libraryPath, m_name, m_keptPath, m_type,
                                                         dz::TakenNames::Exact, dz::kLibraryLockWaitMilliseconds,
                                                         &failure);
    return changeProblem(result, failure, m_name);
}

} // namespace dzm
