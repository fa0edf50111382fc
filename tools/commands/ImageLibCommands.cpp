// dozuvoze add, delete and type: the entries of image libraries.

#include "Commands.h"
#include "LibraryEdit.h"
#include "LibraryInspect.h"
#include "DzSlideValue.h"
#include "ToolCommandLine.h"
#include "ToolInput.h"
#include "ToolOutputTarget.h"
#include "ToolReporting.h"
#include "ToolSearchRule.h"
#include "ToolText.h"

#include "CDoZuvoze.h"
#include "DzEntryChecks.h"
#include "DzLibraries.h"
#include "DzLimits.h"
#include "DzReading.h"
#include "DzSlide.h"
#include "ImageLibrary.h"
#include "KtKernel.h"
#include "DzLibraryChange.h"
#include "SlideLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <cstring>

namespace dztool {
namespace {

constexpr qint64 kMaxDataArea = dz::kMaxImageLibraryDataArea;
constexpr qint64 kMaxSlideBytes = dz::kMaxSlideBytes;

// The library never changes a library while a backup stands beside it: that
// backup may be the only whole copy left by an interrupted change. Whether one
// stands beside an existing library is told by the library itself, under its
// lock, where a running change of another process cannot be mistaken for an
// interrupted one; a backup beside a library that is gone is told here.
QString standingBackupProblem(const QString& library)
{
    const QString backup = backupPathFor(library);
    const QFileInfo info(library);
    if (info.exists() && backup == info.canonicalFilePath())
        return dozuvoze::tr("a library whose suffix is bak cannot be changed: its backup file would be the library itself");
    if (!info.exists() && QFileInfo::exists(backup))
        return dozuvoze::tr("no such file, but a file %1 stands at its backup path: a copy someone keeps, or the backup "
                        "of an interrupted change that may hold the library: check it, then restore or remove it")
            .arg(backup);
    return QString();
}

// Why a library cannot be changed: not an image library, emptied (for delete),
// damaged. Empty when the writers may try. directory is the library's as read
// once (opened false when it did not open).
QString notAnImageLibraryReason(const QString& library, bool opened, const dz::LibraryDirectory& directory,
                                bool emptiedIsFine)
{
    if (!opened)
        return readProblem(library);
    if (directory.kind == dz::LibraryKind::SlideLibrary)
        return dozuvoze::tr("is a slide library; entries are added to and deleted from image libraries only");
    if (directory.kind == dz::LibraryKind::Neither)
        return dozuvoze::tr("not an image library");
    if (emptiedIsFine && dz::isEmptiedImageLibrary(directory))
        return QString();
    const QString problem = dz::imageLibraryReason(directory);
    if (directory.count <= 0)
        return problem;
    return QString();
}

// Why the writers may not change library, an existing one: a backup stands
// beside it, it is no image library the writers change (see above), or it
// cannot be replaced. Empty when they may try.
QString imageLibraryChangeProblem(const QString& library, bool opened, const dz::LibraryDirectory& directory,
                                  bool emptiedIsFine)
{
    QString problem = standingBackupProblem(library);
    if (problem.isEmpty())
        problem = notAnImageLibraryReason(library, opened, directory, emptiedIsFine);
    if (problem.isEmpty())
        problem = replaceProblem(QFileInfo(library).canonicalFilePath());
    return problem;
}

// A new library holding one entry, written by the library into the output: a whole
// new file, in place of an emptied library or where none is.
dz::ChangeStatus writeOneEntryLibrary(const QString& library, const QString& name, QFile& input, const QString& source,
                                      unsigned short type)
{
    OutputTarget output(library, OutputTarget::Content::Library, false);
    QString error = output.problem({source}, {identityOf(input.handle())});
    if (!error.isEmpty())
        return refusal(library, error);
    const qint64 size = regularFileSize(input);
    // A stream's length is written into the entry at its end, which a device cannot take back.
    if (size < 0 && !output.replacesFile())
        return refusal(source, dozuvoze::tr("not a regular file; a library written into a device is made from files only"));
    QIODevice* target = output.open(&error);
    if (!target)
        return refusal(library, error);
    const dz::ChangeStatus written = dz::writeOneEntryImageLibrary(target, name, &input, type);
    if (!written.ok()) {
        output.cancel();
        return refusal(written.step == dz::ChangeStatus::Step::WriteNewLibrary ? library : source, written.reason);
    }
    if (!output.commit(&error))
        return refusal(library, error);
    return dz::ChangeStatus();
}

// The status of the library's change, on the line of the source as the command
// named it where the library had no name for it (standard input).
dz::ChangeStatus naming(dz::ChangeStatus status, const QString& source)
{
    if (!status.ok() && status.file.isEmpty())
        status.file = source;
    return status;
}

dz::ChangeStatus addToImageLibrary(const EntryAdd& add, bool exists, bool opened, dz::LibraryDirectory directory,
                                   QString* made)
{
    const QString& library = add.library;
    const QString& name = add.name;
    const QString& source = add.source;
    const QString nameProblem = dz::imageEntryNameProblem(name);
    if (!nameProblem.isEmpty())
        return refusal(library, nameProblem);
    // Opened once and read once, whatever it is: a file, a pipe, a FIFO, "-".
    QFile input;
    const QString sourceProblem = openInput(source, &input);
    if (!sourceProblem.isEmpty())
        return refusal(source, sourceProblem);
    const qint64 sourceSize = regularFileSize(input);
    // The replacement is read by path, after this look at its first bytes.
    if (add.replace && sourceSize < 0)
        return refusal(source, dozuvoze::tr("not a regular file; --replace reads the new data from a file"));
    if (sourceSize >= kMaxDataArea)
        return refusal(source, dozuvoze::tr("4 GiB or more; an entry holds less than 4 GiB"));
    if (add.type == kImageTypeSlide && sourceSize > kMaxSlideBytes)
        return refusal(source, dozuvoze::tr("too large to be a slide (%1 bytes); a slide is read with a length below 2 GiB")
                                   .arg(sourceSize));
    const QString mismatch = dz::entryContentProblem(input, add.type);
    if (!mismatch.isEmpty())
        return refusal(source, dozuvoze::tr("%1 (--type %2)").arg(mismatch, add.typeWord));

    const QString foreignLink = foreignLinkProblem(library);
    if (!foreignLink.isEmpty())
        return refusal(library, foreignLink);
    const QString backupProblem = standingBackupProblem(library);
    if (!backupProblem.isEmpty())
        return refusal(library, backupProblem);
    if (!exists) {
        dz::LibraryLock lock;
        const dz::ChangeStatus locked = lockForNewLibrary(
            library, add.replace, add.create, dozuvoze::tr("no such file; give --create to make a new image library"),
            &lock);
        if (!locked.ok())
            return locked;
        if (lock.isDirectoryLock()) {
            const dz::ChangeStatus written = writeOneEntryLibrary(library, name, input, source, add.type);
            if (written.ok())
                *made = dozuvoze::tr("%1: a new image library holding the %2 entry %3")
                            .arg(library, entryTypeName(add.type), name);
            return written;
        }
        // Another run made it meanwhile.
        directory = directoryOf(library, &opened);
    }
    const QString libraryProblem = imageLibraryChangeProblem(library, opened, directory, true);
    if (!libraryProblem.isEmpty())
        return refusal(library, libraryProblem);
    if (identityOf(input.handle()) == identityOfPath(library))
        return refusal(source, dozuvoze::tr("is the library itself; a library cannot hold itself"));
    if (add.replace)
        return replaceInImageLibrary(library, name, source, add.type);
    // The library's add takes an emptied library under its lock. Readers find
    // names ignoring letter case: a name that only differs so from one that is
    // there could never be read back.
    return naming(dz::addImageLibEntry(library, name, &input, add.type, dz::TakenNames::IgnoringCase), source);
}

} // namespace

dz::ChangeStatus addEntry(const EntryAdd& add, QString* made)
{
    made->clear();
    const QString& library = add.library;
    const bool exists = QFileInfo::exists(library);
    bool opened = false;
    const dz::LibraryDirectory directory = exists ? directoryOf(library, &opened) : dz::LibraryDirectory();
    QString unreadable;
    if (addsToSlideLibrary(library, exists, opened, directory, &unreadable)) {
        if (!add.typeWord.isEmpty() && add.type != kImageTypeSlide)
            return refusal(library, dozuvoze::tr("is a slide library; it holds slides only (--type %1)").arg(add.typeWord));
        const QString foreignLink = foreignLinkProblem(library);
        if (!foreignLink.isEmpty())
            return refusal(library, foreignLink);
        // A stream is read once, into a private copy: the slide library change reads
        // its source by path.
        QString streamProblem;
        const QString slideSource = readablePath(add.source, &streamProblem);
        if (slideSource.isEmpty())
            return refusal(add.source, streamProblem);
        return addToSlideLibrary(library, add.name, slideSource, add.replace, add.create, made);
    }
    if (add.typeWord.isEmpty()) {
        if (!unreadable.isEmpty())
            return refusal(library, unreadable);
        return usageRefusal(dozuvoze::tr("add: missing --type bitmap|metafile|slide (see dozuvoze add --help)"));
    }
    return addToImageLibrary(add, exists, opened, directory, made);
}

int addCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("add"),
                          QStringLiteral("add LIBRARY NAME FILE [--type bitmap|metafile|slide] [--create] [--replace]"),
                          dozuvoze::tr("Adds FILE, unchanged, as the entry NAME at the end of an image library or a "
                                   "slide library (told by content). An image library needs --type and is changed "
                                   "through a backup file beside it; a slide library holds slides only, with names "
                                   "of 1 to 31 bytes. LIBRARY is taken as given, never looked for on a search "
                                   "path: a change goes to the file named."));
    QCommandLineParser& parser = command.parser();
    const QCommandLineOption type(QStringLiteral("type"), dozuvoze::tr("What FILE is: bitmap, metafile or slide."),
                                  QStringLiteral("TYPE"));
    const QCommandLineOption create(QStringLiteral("create"),
                                    dozuvoze::tr("Make a new library holding this entry when LIBRARY does not exist: a "
                                             "slide library when LIBRARY ends in .slb, an image library otherwise."));
    const QCommandLineOption replace(QStringLiteral("replace"),
                                     dozuvoze::tr("Put FILE in place of the data of the entry NAME, which keeps its name "
                                              "and place."));
    parser.addOptions({type, create, replace});
    parser.addPositionalArgument(QStringLiteral("LIBRARY"), dozuvoze::tr("The image library or slide library."));
    parser.addPositionalArgument(QStringLiteral("NAME"),
                                 dozuvoze::tr("The new entry's name, 1 to 255 bytes (1 to 31 in a slide library)."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 dozuvoze::tr("The bitmap, metafile or slide file to store; - reads standard input."));
    const int parsed = command.parse(arguments, 3, 3);
    if (parsed >= 0)
        return parsed;
    EntryAdd add;
    if (parser.isSet(type) && !dz::entryTypeFromName(parser.value(type), &add.type))
        return usageError(dozuvoze::tr("add: --type %1: give bitmap, metafile or slide").arg(parser.value(type)));
    add.typeWord = parser.isSet(type) ? parser.value(type) : QString();
    add.library = command.positional().at(0);
    add.name = command.positional().at(1);
    add.source = command.positional().at(2);
    add.replace = parser.isSet(replace);
    add.create = parser.isSet(create);
    QString made;
    const dz::ChangeStatus status = addEntry(add, &made);
    if (!made.isEmpty())
        printLine(made);
    return reportChange(status);
}

dz::ChangeStatus deleteEntry(const QString& library, const QString& name)
{
    if (name.isEmpty())
        return refusal(library, dozuvoze::tr("the entry name is empty"));
    const QString foreignLink = foreignLinkProblem(library);
    if (!foreignLink.isEmpty())
        return refusal(library, foreignLink);
    bool opened = false;
    const dz::LibraryDirectory directory = QFileInfo(library).isFile() ? directoryOf(library, &opened)
                                                                       : dz::LibraryDirectory();
    if (directory.kind == dz::LibraryKind::SlideLibrary)
        return deleteFromSlideLibrary(library, name);
    const QString problem = imageLibraryChangeProblem(library, opened, directory, false);
    return problem.isEmpty() ? dz::deleteImageLibEntry(library, name) : refusal(library, problem);
}

int deleteCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("delete"), QStringLiteral("delete LIBRARY NAME"),
                          dozuvoze::tr("Removes the entry NAME and its data from an image library (letter case "
                                   "counts), through a backup file beside it, or from a slide library (letter case "
                                   "ignored). LIBRARY is taken as given, never looked for on a search path: a "
                                   "change goes to the file named."));
    command.parser().addPositionalArgument(QStringLiteral("LIBRARY"), dozuvoze::tr("The image library or slide library."));
    command.parser().addPositionalArgument(QStringLiteral("NAME"), dozuvoze::tr("The entry to remove."));
    const int parsed = command.parse(arguments, 2, 2);
    if (parsed >= 0)
        return parsed;
    return reportChange(deleteEntry(command.positional().at(0), command.positional().at(1)));
}

// The image library changes beside add and delete: the same checks first, the
// library's reasons after.
dz::ChangeStatus replaceInImageLibrary(const QString& library, const QString& name, const QString& source,
                                       unsigned short type)
{
    return dz::replaceImageLibEntry(library, name, source, type);
}

dz::ChangeStatus renameInImageLibrary(const QString& library, const QString& oldName, const QString& newName,
                                      const dz::LibraryDirectory& directory)
{
    // An old name that is empty is no entry's; the new one must be one the library holds.
    const QString nameProblem = dz::imageEntryNameProblem(oldName.isEmpty() ? oldName : newName);
    if (!nameProblem.isEmpty())
        return refusal(library, nameProblem);
    const QString problem = imageLibraryChangeProblem(library, true, directory, false);
    if (!problem.isEmpty())
        return refusal(library, problem);
    return dz::renameImageLibEntry(library, oldName, newName, dz::TakenNames::IgnoringCase);
}

int typeCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("type"), QStringLiteral("type LIBRARY NAME"),
                          dozuvoze::tr("Prints bitmap, metafile or slide: the type of the entry NAME of an image "
                                   "library or slide library."));
    const QCommandLineOption searchPath = searchPathOption();
    command.parser().addOption(searchPath);
    command.parser().addPositionalArgument(QStringLiteral("LIBRARY"), dozuvoze::tr("An image library or slide library."));
    command.parser().addPositionalArgument(QStringLiteral("NAME"), dozuvoze::tr("The entry."));
    const int parsed = command.parse(arguments, 2, 2);
    if (parsed >= 0)
        return parsed;
    applySearchPath(command.parser().values(searchPath));
    const QString given = command.positional().at(0);
    const QString name = command.positional().at(1);
    const QString library = resolveLibraryPath(given);
    if (library.isEmpty())
        return fail(given, libraryNotFoundReason(given));
    if (name.isEmpty())
        return fail(library, dozuvoze::tr("the entry name is empty"));
    QFile file(library);
    if (!file.open(QIODevice::ReadOnly))
        return fail(library, readProblem(library));
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(&file);
    file.close();
    switch (directory.kind) {
    case dz::LibraryKind::SlideLibrary:
        // Every entry of a slide library is a slide, so the library answers for any
        // name; the tool says so only for one that is there.
        if (directory.find(name, Qt::CaseInsensitive) < 0)
            return fail(library, dozuvoze::tr("no slide named %1").arg(name));
        printLine(entryTypeName(kImageTypeSlide));
        return 0;
    case dz::LibraryKind::ImageLibrary:
        break;
    case dz::LibraryKind::Neither:
        return fail(library, dz::notALibraryReason(directory));
    }
    const unsigned short type = CDoZuvoze::KTLB_GetImageType(library, name);
    if (type != kImageTypeUnknown) {
        printLine(entryTypeName(type));
        return 0;
    }
    // Why not, as the library's read of the entry says it (a bitmap or metafile
    // entry it takes for what it is can only lie outside the file).
    dz::Slide slide;
    const dz::ReadStatus read = dz::Slide::readLibraryEntry(library, name, &slide, dz::EntryTypes::SlideOnly);
    const QString problem = isStoredEntry(read) ? storedEntryDamage(read, directory, name) : read.reason;
    return fail(library, problem.isEmpty() ? dozuvoze::tr("cannot tell the type of the entry %1").arg(name) : problem);
}

} // namespace dztool
