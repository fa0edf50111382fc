// dozuvoze add, delete and rename on slide libraries, and the rename command.

#include "Commands.h"
#include "LibraryEdit.h"
#include "LibraryInspect.h"
#include "ToolSupport.h"
#include "ToolText.h"

#include "DzLibraries.h"
#include "DzSlide.h"
#include "DzSlideLibraryChange.h"
#include "DzSlideLibraryWriter.h"
#include "KtKernel.h"
#include "DzLibraryChange.h"
#include "Slide.h"

#include <QFile>
#include <QFileInfo>

namespace dztool {
namespace {

// Why name cannot be stored in a slide library; empty when it can.
QString slideNameProblem(const QString& name)
{
    if (name.isEmpty())
        return Text::tr("the entry name is empty");
    if (name.contains(QChar(0)))
        return Text::tr("the entry name holds a NUL character");
    const QByteArray bytes = CKtString::toEightBit(name);
    if (CKtString::fromEightBit(bytes.constData(), bytes.size()) != name)
        return Text::tr("the entry name %1 holds characters that a library name cannot hold").arg(name);
    if (dz::slideLibraryStoredName(name).isEmpty())
        return Text::tr("the entry name %1 is longer than %2 bytes; a slide library's names are 1 to %2 bytes")
            .arg(name)
            .arg(dz::kMaxSlideEntryNameBytes);
    return QString();
}

dz::LibraryDirectory directoryOf(const QString& library)
{
    QFile file(library);
    return file.open(QIODevice::ReadOnly) ? dz::readLibraryDirectory(&file) : dz::LibraryDirectory();
}

// Why the library's directory keeps the change from being made.
QString notChangeableReason(const QString& library)
{
    const dz::LibraryDirectory directory = directoryOf(library);
    if (directory.kind != dz::LibraryKind::SlideLibrary)
        return Text::tr("not a slide library any more; nothing was changed");
    if (!directory.endEntryPresent)
        return Text::tr("its directory has no end entry; such a library is only read, never changed");
    for (int i = 0; i < directory.entries.size(); ++i) {
        const QString damage = entryDamage(directory, i);
        if (!damage.isEmpty())
            return Text::tr("the entry %1 is damaged: %2; such a library is only read, never changed")
                .arg(directory.entries.at(i).name, damage);
    }
    return Text::tr("its directory is not one that can be changed");
}

QString causeText(int systemError)
{
    return systemError != 0 ? systemErrorText(systemError) : Text::tr("the system gave no reason");
}

QString notASlideReason(const QString& source)
{
    QFile file(source);
    const QString problem = file.open(QIODevice::ReadOnly) ? slideHeaderProblem(file.read(dz::kMaxSlideHeaderSize))
                                                           : QString();
    return problem.isEmpty() ? Text::tr("not a slide") : problem;
}

int changeFailure(const dz::ChangeFailure& failure, const QString& library, const QString& source)
{
    using Step = dz::ChangeFailure::Step;
    const QString cause = causeText(failure.systemError);
    switch (failure.step) {
    case Step::OpenLibrary:
        return fail(library, Text::tr("cannot open it for reading and writing: %1").arg(cause));
    case Step::Lock:
        return fail(library, Text::tr("cannot lock it for the change: %1").arg(cause));
    case Step::LibraryReplaced:
        return fail(library, Text::tr("another program replaced it during the change; nothing was changed, try again"));
    case Step::OpenSource:
        return fail(source, Text::tr("cannot open: %1").arg(cause));
    case Step::SourceIsLibrary:
        return fail(source, Text::tr("is the library itself; a library cannot hold itself"));
    case Step::NotASlide:
        return fail(source, notASlideReason(source));
    case Step::TooLarge:
        return fail(library, Text::tr("the library would reach 4 GiB; nothing was changed"));
    case Step::ReadLibrary:
        return fail(library, failure.systemError != 0
                                 ? Text::tr("cannot read it: %1; nothing was changed").arg(cause)
                                 : Text::tr("it ended early while it was being read; nothing was changed"));
    case Step::NotChangeable:
        return fail(library, notChangeableReason(library));
    case Step::ReadSource:
        return fail(source, failure.systemError != 0
                                ? Text::tr("cannot read: %1; the library was not changed").arg(cause)
                                : Text::tr("changed while it was being stored; the library was not changed"));
    case Step::CreateNewLibrary:
        return fail(library, Text::tr("cannot make the new library beside it: %1; nothing was changed").arg(cause));
    case Step::WriteNewLibrary:
        return fail(library, Text::tr("cannot write the new library: %1; nothing was changed").arg(cause));
    case Step::KeepOwnerAndMode:
        return fail(library, Text::tr("cannot give the new library the old one's mode: %1; nothing was changed")
                                 .arg(cause));
    case Step::PutInPlace:
        return fail(library, Text::tr("cannot put the new library in place: %1; nothing was changed").arg(cause));
    case Step::WriteBackup:
    case Step::RemoveBackup:
    case Step::Arguments:
    case Step::None:
        break;
    }
    return fail(library, Text::tr("the change was refused; nothing was changed"));
}

// The stored name of the entry that name finds, letter case ignored; empty when none.
QString storedNameOf(const QString& library, const QString& name)
{
    const dz::LibraryDirectory directory = directoryOf(library);
    const int found = directory.find(name, Qt::CaseInsensitive);
    return found >= 0 ? directory.entries.at(found).name : QString();
}

int reportResult(dz::ChangeResult result, const dz::ChangeFailure& failure, const QString& library,
                 const QString& name, const QString& source)
{
    switch (result) {
    case dz::ChangeResult::Done:
        return 0;
    case dz::ChangeResult::Busy:
        return fail(library, busyReason());
    case dz::ChangeResult::NameTaken: {
        const QString existing = storedNameOf(library, name);
        return fail(library, existing.isEmpty() || existing == name
                                 ? Text::tr("an entry named %1 exists already").arg(name)
                                 : Text::tr("an entry named %1 exists already; names are found ignoring letter case, "
                                            "so %2 could never be read back")
                                       .arg(existing, name));
    }
    case dz::ChangeResult::NoSuchEntry:
        return fail(library, Text::tr("no slide named %1").arg(name));
    default:
        return changeFailure(failure, library, source);
    }
}

// A new slide library holding the one slide, written as a whole new file.
int writeOneSlideLibrary(const QString& library, const QString& name, const QString& source)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return fail(source, readProblem(source));
    const QString headerProblem = slideHeaderProblem(input.read(dz::kMaxSlideHeaderSize));
    if (!headerProblem.isEmpty())
        return fail(source, headerProblem);
    if (input.size() + dz::newSlideLibraryHead(dz::slideLibraryStoredName(name)).size() > qint64(UINT32_MAX))
        return fail(library, Text::tr("the library would reach 4 GiB; nothing was changed"));
    OutputTarget output(library, OutputTarget::Content::Library, false);
    QString error = output.problem({source});
    if (!error.isEmpty())
        return fail(library, error);
    QIODevice* target = output.open(&error);
    if (!target)
        return fail(library, error);
    const QByteArray head = dz::newSlideLibraryHead(dz::slideLibraryStoredName(name));
    if (target->write(head) != head.size()) {
        output.cancel();
        return fail(library, Text::tr("cannot write: %1").arg(target->errorString()));
    }
    bool writing = false;
    if (!copyRange(&input, 0, input.size(), target, &error, &writing)) {
        output.cancel();
        return fail(writing ? library : source, error);
    }
    if (!output.commit(&error))
        return fail(library, error);
    printLine(Text::tr("%1: a new slide library holding the slide %2").arg(library, name));
    return 0;
}

// What every change of an existing slide library checks first.
QString existingLibraryProblem(const QString& library)
{
    const QString problem = readProblem(library);
    if (!problem.isEmpty())
        return problem;
    return replaceProblem(QFileInfo(library).canonicalFilePath());
}

} // namespace

bool isSlideLibraryFile(const QString& library)
{
    return QFileInfo(library).isFile() && directoryOf(library).kind == dz::LibraryKind::SlideLibrary;
}

bool addsToSlideLibrary(const QString& library, QString* kindProblem)
{
    if (QFileInfo::exists(library)) {
        // Read once: what the kind is decides the path, and a read that failed
        // is reported rather than taken for the other kind.
        QFile file(library);
        if (!file.open(QIODevice::ReadOnly)) {
            *kindProblem = Text::tr("cannot open: %1").arg(file.errorString());
            return false;
        }
        const dz::LibraryDirectory directory = dz::readLibraryDirectory(&file);
        if (directory.kind == dz::LibraryKind::Neither)
            *kindProblem = Text::tr("neither a slide library nor an image library could be read in it");
        return directory.kind == dz::LibraryKind::SlideLibrary;
    }
    return QFileInfo(library).suffix().compare(QLatin1String("slb"), Qt::CaseInsensitive) == 0;
}

int addToSlideLibrary(const QString& library, const QString& name, const QString& source, bool replace, bool create)
{
    if (!replace) {
        const QString nameProblem = slideNameProblem(name);
        if (!nameProblem.isEmpty())
            return fail(library, nameProblem);
    } else if (name.isEmpty()) {
        return fail(library, Text::tr("the entry name is empty"));
    }
    const QString sourceProblem = readProblem(source);
    if (!sourceProblem.isEmpty())
        return fail(source, sourceProblem);
    if (!QFileInfo::exists(library)) {
        if (replace)
            return fail(library, Text::tr("no such file; --replace changes an entry of a library that exists"));
        if (!create)
            return fail(library, Text::tr("no such file; give --create to make a new slide library"));
        // Two runs that create the same library take turns; the second one adds to
        // what the first made.
        dz::LibraryLock lock;
        const QString notLocked = lockForChange(&lock, library);
        if (!notLocked.isEmpty())
            return fail(library, notLocked);
        if (lock.isDirectoryLock())
            return writeOneSlideLibrary(library, name, source);
        if (!isSlideLibraryFile(library))
            return fail(library, Text::tr("another program made this file meanwhile, and it is not a slide library"));
    }
    const QString libraryProblem = existingLibraryProblem(library);
    if (!libraryProblem.isEmpty())
        return fail(library, libraryProblem);
    if (isSameFile(source, library))
        return fail(source, Text::tr("is the library itself; a library cannot hold itself"));
    dz::ChangeFailure failure;
    const dz::ChangeResult result =
        replace ? dz::replaceSlideLibraryEntry(library, name, source, dz::kLibraryLockWaitMilliseconds, &failure)
                : dz::addSlideLibraryEntry(library, name, source, dz::kLibraryLockWaitMilliseconds, &failure);
    return reportResult(result, failure, library, name, source);
}

int deleteFromSlideLibrary(const QString& library, const QString& name)
{
    const QString libraryProblem = existingLibraryProblem(library);
    if (!libraryProblem.isEmpty())
        return fail(library, libraryProblem);
    dz::ChangeFailure failure;
    const dz::ChangeResult result =
        dz::deleteSlideLibraryEntry(library, name, dz::kLibraryLockWaitMilliseconds, &failure);
    return reportResult(result, failure, library, name, QString());
}

int renameInSlideLibrary(const QString& library, const QString& oldName, const QString& newName)
{
    if (oldName.isEmpty())
        return fail(library, Text::tr("the entry name is empty"));
    const QString nameProblem = slideNameProblem(newName);
    if (!nameProblem.isEmpty())
        return fail(library, nameProblem);
    const QString libraryProblem = existingLibraryProblem(library);
    if (!libraryProblem.isEmpty())
        return fail(library, libraryProblem);
    dz::ChangeFailure failure;
    const dz::ChangeResult result =
        dz::renameSlideLibraryEntry(library, oldName, newName, dz::kLibraryLockWaitMilliseconds, &failure);
    if (result == dz::ChangeResult::NameTaken)
        return reportResult(result, failure, library, newName, QString());
    return reportResult(result, failure, library, oldName, QString());
}

int renameCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("rename"), QStringLiteral("rename LIBRARY OLD NEW"),
                          Text::tr("Gives the entry OLD of a slide library or image library the name NEW; its "
                                   "data and place stay. A slide library finds OLD ignoring letter case, an image "
                                   "library only as spelt. NEW must differ, ignoring letter case, from every other "
                                   "entry's name. LIBRARY is taken as given, never looked for on a search path."));
    QCommandLineParser& parser = command.parser();
    parser.addPositionalArgument(QStringLiteral("LIBRARY"), Text::tr("The slide library or image library."));
    parser.addPositionalArgument(QStringLiteral("OLD"), Text::tr("The entry to rename."));
    parser.addPositionalArgument(QStringLiteral("NEW"),
                                 Text::tr("Its new name: 1 to 31 bytes in a slide library, 1 to 255 in an image library."));
    const int parsed = command.parse(arguments, 3, 3);
    if (parsed >= 0)
        return parsed;
    const QString library = command.positional().at(0);
    const QString oldName = command.positional().at(1);
    const QString newName = command.positional().at(2);
    const QString problem = readProblem(library);
    if (!problem.isEmpty())
        return fail(library, problem);
    const QString foreignLink = foreignLinkProblem(library);
    if (!foreignLink.isEmpty())
        return fail(library, foreignLink);
    switch (directoryOf(library).kind) {
    case dz::LibraryKind::SlideLibrary:
        return renameInSlideLibrary(library, oldName, newName);
    case dz::LibraryKind::ImageLibrary:
        return renameInImageLibrary(library, oldName, newName);
    case dz::LibraryKind::Neither:
        break;
    }
    return fail(library, notALibraryReason(library));
}

} // namespace dztool
