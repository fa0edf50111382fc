#ifndef DOZUVOZE_MANAGER_EDITCOMMANDS_H
#define DOZUVOZE_MANAGER_EDITCOMMANDS_H

// Changes of a library as undo commands: each command makes one change through
// one function of the library's change API (LibraryChange.h) and knows the one
// change that reverses it. A command is applied once before it is pushed (apply),
// so a change that fails never reaches the undo stack; QUndoStack's first redo()
// then does nothing. A later undo or redo that fails makes the command obsolete
// and says why through the reporter.

#include "LibraryChange.h"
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

// The text for a change result that is not Done.
QString changeProblem(dz::ChangeResult result, const dz::ChangeFailure& failure, const QString& name);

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

// Adds a file as a new entry (dz::addImageLibEntry); undone by deleting it.
class AddEntryCommand : public LibraryCommand
{
public:
    AddEntryCommand(const QString& libraryPath, const QString& entryName, const QString& sourcePath,
                    unsigned short type, ChangeReporter report, ChangeDone done);

protected:
    QString forward() override;
    QString backward() override;

private:
    QString m_name;
    QString m_source;
    unsigned short m_type;
};

// Deletes an entry (dz::deleteImageLibEntry), keeping its bytes in a file of its
// own; undone by adding them again (at the end of the library: the change API
// adds only there).
class DeleteEntryCommand : public LibraryCommand
{
public:
    DeleteEntryCommand(const QString& libraryPath, const QString& entryName, unsigned short type,
                       const QByteArray& bytes, ChangeReporter report, ChangeDone done);
    bool saved() const { return !m_keptPath.isEmpty(); }

protected:
    QString forward() override;
    QString backward() override;

private:
    QString m_name;
    unsigned short m_type;
    QTemporaryDir m_keep;
    QString m_keptPath;
};

} // namespace dzm

#endif
