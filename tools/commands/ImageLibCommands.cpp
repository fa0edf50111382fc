// dozuvoze add, delete and type: the entries of image libraries.

#include "Commands.h"
#include "LibraryEdit.h"
#include "LibraryInspect.h"
#include "ToolSupport.h"
#include "ToolText.h"

#include "CDoZuvoze.h"
#include "DzLibraries.h"
#include "DzSlide.h"
#include "ImageLibrary.h"
#include "KtKernel.h"
#include "DzLibraryChange.h"
#include "SlideLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <limits>
#include <cstring>

namespace dztool {
namespace {

constexpr qint64 kMaxDataArea = qint64(1) << 32;
// A slide is read with a signed 32-bit length.
constexpr qint64 kMaxSlideBytes = std::numeric_limits<int32_t>::max();
constexpr uint32_t kAldusKey = 0x9AC6CDD7;

bool entryTypeFromName(const QString& text, unsigned short* type)
{
    if (text == QLatin1String("bitmap"))
        *type = kImageTypeBitmap;
    else if (text == QLatin1String("metafile"))
        *type = kImageTypeMetafile;
    else if (text == QLatin1String("slide"))
        *type = kImageTypeSlide;
    else
        return false;
    return true;
}

// The library stores whatever bytes it is given; the tool refuses a source whose
// content plainly is not what --type says. Only peeked at: a pipe is read once,
// by the library.
QString contentProblem(QFile& file, unsigned short type)
{
    if (type == kImageTypeSlide)
        return slideHeaderProblem(file.peek(dz::kMaxSlideHeaderSize));
    if (type == kImageTypeMetafile) {
        const QByteArray key = file.peek(4);
        const auto* b = reinterpret_cast<const unsigned char*>(key.constData());
        const bool placeable = key.size() == 4
            && (uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24)) == kAldusKey;
        return placeable ? QString()
                         : Text::tr("not an Aldus placeable metafile (its first four bytes are not the key 0x9AC6CDD7)");
    }
    // The image reader peeks at the format; what it read of a file is given back.
    const qint64 start = file.pos();
    QImageReader reader(&file);
    // The image plugin, where Qt finds it, reads slides and slide libraries too:
    // they are no bitmaps.
    const bool bitmap = reader.canRead() && reader.format() != "sld" && reader.format() != "slb";
    if (!file.isSequential())
        file.seek(start);
    return bitmap ? QString() : Text::tr("not an image file that can be read as a bitmap");
}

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
        return Text::tr("a library whose suffix is bak cannot be changed: its backup file would be the library itself");
    if (!info.exists() && QFileInfo::exists(backup))
        return Text::tr("no such file, but a backup file %1 is left from an interrupted change; it may hold the "
                        "library: check it, then restore or remove it")
            .arg(backup);
    return QString();
}

QString backupLeftReason(const QString& library)
{
    return Text::tr("a backup file %1 stands that no running change holds and that is not a copy of this library: "
                    "kept by hand, or left by an interrupted change of another library whose backup has the same "
                    "name; check it and remove it")
        .arg(backupPathFor(library));
}

// Why a change that the library reports was not made; empty for the outcomes
// whose reason is told elsewhere (Failed, and the name cases).
QString changeResultProblem(dz::ChangeResult result, const QString& library)
{
    switch (result) {
    case dz::ChangeResult::Busy:
        return busyReason();
    case dz::ChangeResult::BackupStands:
        return backupLeftReason(library);
    case dz::ChangeResult::BackupInUse:
        return Text::tr("its backup file %1 was in use for %2 seconds by a change of another library whose backup "
                        "has the same name; nothing was changed, try again")
            .arg(backupPathFor(library))
            .arg(dz::kLibraryLockWaitMilliseconds / 1000);
    case dz::ChangeResult::BackupKept:
        return Text::tr("the change failed and the library was replaced meanwhile by something else; its former "
                        "content is kept in %1")
            .arg(backupPathFor(library));
    default:
        return QString();
    }
}

QString causeText(int systemError)
{
    return systemError != 0 ? systemErrorText(systemError) : Text::tr("the system gave no reason");
}

// Why the header of an existing library keeps the writers from changing it.
QString notChangeableReason(const QString& library)
{
    QFile file(library);
    const dz::LibraryDirectory directory = file.open(QIODevice::ReadOnly) ? dz::readLibraryDirectory(&file)
                                                                          : dz::LibraryDirectory();
    const QString problem = imageLibraryProblem(directory);
    if (!problem.isEmpty())
        return problem;
    if (!directory.signatureExact)
        return Text::tr("its header does not begin with exactly \"IMGLIB \"; such a library is only read, never changed");
    return Text::tr("its header is not one that the writers change");
}

// A failed change, on the line of the file at fault: the library, or the source
// of an add.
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
    case Step::TooLarge:
        return fail(library, Text::tr("adding %1 would make its data reach 4 GiB; nothing was changed").arg(source));
    case Step::WriteBackup:
        return fail(library, Text::tr("cannot write the backup file %1: %2; nothing was changed")
                                 .arg(backupPathFor(library), cause));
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
    case Step::RemoveBackup:
        return fail(library, Text::tr("cannot remove the backup file %1: %2; nothing was changed")
                                 .arg(backupPathFor(library), cause));
    case Step::PutInPlace:
        return fail(library, Text::tr("cannot put the new library in place: %1; nothing was changed").arg(cause));
    case Step::Arguments:
    case Step::NotASlide:
    case Step::None:
        break;
    }
    return fail(library, Text::tr("the change was refused; nothing was changed"));
}

// Why a library cannot be changed: not an image library, emptied (for delete),
// damaged. Empty when the writers may try.
QString notAnImageLibraryReason(const QString& library, bool emptiedIsFine)
{
    QFile file(library);
    if (!file.open(QIODevice::ReadOnly))
        return readProblem(library);
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(&file);
    if (directory.kind == dz::LibraryKind::SlideLibrary)
        return Text::tr("is a slide library; entries are added to and deleted from image libraries only");
    if (directory.kind == dz::LibraryKind::Neither)
        return Text::tr("not an image library");
    if (emptiedIsFine && isEmptiedImageLibrary(directory))
        return QString();
    const QString problem = imageLibraryProblem(directory);
    if (directory.count <= 0)
        return problem;
    return QString();
}

// A new library holding one entry: "IMGLIB " NUL, version 1, count 1, the entry
// with index 1, then the source's bytes. Written as a whole new file, in place of
// an emptied library or where none is.
int writeOneEntryLibrary(const QString& library, const QString& name, QFile& input, const QString& source,
                         unsigned short type, bool announce)
{
    OutputTarget output(library, OutputTarget::Content::Library, false);
    QString error = output.problem({source}, {identityOf(input.handle())});
    if (!error.isEmpty())
        return fail(library, error);
    const qint64 size = regularFileSize(input);
    // A stream's length is written into the entry at its end, which a device cannot take back.
    if (size < 0 && !output.replacesFile())
        return fail(source, Text::tr("not a regular file; a library written into a device is made from files only"));
    QIODevice* target = output.open(&error);
    if (!target)
        return fail(library, error);
    const QByteArray start = dz::newImageLibraryHead(name, type, uint32_t(std::max<qint64>(0, size)));
    if (target->write(start) != start.size()) {
        output.cancel();
        return fail(library, Text::tr("cannot write: %1").arg(target->errorString()));
    }
    bool writing = false;
    const qint64 limit = type == kImageTypeSlide ? kMaxSlideBytes : kMaxDataArea - 1;
    qint64 copied = 0;
    if (!copyStream(&input, size, limit, target, &copied, &error, &writing)) {
        output.cancel();
        return fail(writing ? library : source, error);
    }
    if (size < 0) {
        // The size field of the one entry: 16 header bytes, then 260 into the entry.
        constexpr qint64 kSizeField = 16 + 260;
        char sizeBytes[4];
        for (int i = 0; i < 4; ++i)
            sizeBytes[i] = char((quint64(copied) >> (8 * i)) & 0xFF);
        if (!target->seek(kSizeField) || target->write(sizeBytes, 4) != 4 || !target->seek(target->size())) {
            output.cancel();
            return fail(library, Text::tr("cannot write: %1").arg(target->errorString()));
        }
    }
    if (!output.commit(&error))
        return fail(library, error);
    if (announce)
        printLine(Text::tr("%1: a new image library holding the %2 entry %3").arg(library, entryTypeName(type), name));
    return 0;
}

// An emptied library (count 0) is refused by the library's add. Under the lock the
// library's writers take, the tool puts a library holding the one entry in its
// place. False in *handled when the library is no longer empty once locked.
int addToEmptiedLibrary(const QString& library, const QString& name, QFile& input, const QString& source,
                        unsigned short type, bool* handled)
{
    *handled = true;
    dz::LibraryLock lock;
    const QString notLocked = lockForChange(&lock, library);
    if (!notLocked.isEmpty())
        return fail(library, notLocked);
    if (QFileInfo::exists(backupPathFor(library)))
        return fail(library, backupLeftReason(library));
    QFile file(library);
    if (!file.open(QIODevice::ReadOnly) || !isEmptiedImageLibrary(dz::readLibraryDirectory(&file))) {
        *handled = false;
        return 0;
    }
    return writeOneEntryLibrary(library, name, input, source, type, false);
}

bool isEmptiedLibrary(const QString& library)
{
    QFile file(library);
    return file.open(QIODevice::ReadOnly) && isEmptiedImageLibrary(dz::readLibraryDirectory(&file));
}

// The name as the library stores it of the entry named name but for letter case;
// empty when there is none.
QString storedNameIgnoringCase(const QString& library, const QString& name)
{
    QFile file(library);
    const dz::LibraryDirectory dir = file.open(QIODevice::ReadOnly) ? dz::readLibraryDirectory(&file) : dz::LibraryDirectory();
    const int found = dir.find(name, Qt::CaseInsensitive);
    return found >= 0 ? dir.entries.at(found).name : QString();
}

} // namespace

int addCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("add"),
                          QStringLiteral("add LIBRARY NAME FILE [--type bitmap|metafile|slide] [--create] [--replace]"),
                          Text::tr("Adds FILE, unchanged, as the entry NAME at the end of an image library or a "
                                   "slide library (told by content). An image library needs --type and is changed "
                                   "through a backup file beside it; a slide library holds slides only, with names "
                                   "of 1 to 31 bytes. LIBRARY is taken as given, never looked for on a search "
                                   "path: a change goes to the file named."));
    QCommandLineParser& parser = command.parser();
    const QCommandLineOption type(QStringLiteral("type"), Text::tr("What FILE is: bitmap, metafile or slide."),
                                  QStringLiteral("TYPE"));
    const QCommandLineOption create(QStringLiteral("create"),
                                    Text::tr("Make a new library holding this entry when LIBRARY does not exist: a "
                                             "slide library when LIBRARY ends in .slb, an image library otherwise."));
    const QCommandLineOption replace(QStringLiteral("replace"),
                                     Text::tr("Put FILE in place of the data of the entry NAME, which keeps its name "
                                              "and place."));
    parser.addOptions({type, create, replace});
    parser.addPositionalArgument(QStringLiteral("LIBRARY"), Text::tr("The image library or slide library."));
    parser.addPositionalArgument(QStringLiteral("NAME"),
                                 Text::tr("The new entry's name, 1 to 255 bytes (1 to 31 in a slide library)."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 Text::tr("The bitmap, metafile or slide file to store; - reads standard input."));
    const int parsed = command.parse(arguments, 3, 3);
    if (parsed >= 0)
        return parsed;
    unsigned short entryType = 0;
    if (parser.isSet(type) && !entryTypeFromName(parser.value(type), &entryType))
        return usageError(Text::tr("add: --type %1: give bitmap, metafile or slide").arg(parser.value(type)));
    const QString library = command.positional().at(0);
    const QString name = command.positional().at(1);
    const QString source = command.positional().at(2);
    QString unreadable;
    if (addsToSlideLibrary(library, &unreadable)) {
        if (parser.isSet(type) && entryType != kImageTypeSlide)
            return fail(library, Text::tr("is a slide library; it holds slides only (--type %1)").arg(parser.value(type)));
        const QString foreignLink = foreignLinkProblem(library);
        if (!foreignLink.isEmpty())
            return fail(library, foreignLink);
        // A stream is read once, into a private copy: the slide library change reads
        // its source by path.
        QString streamProblem;
        const QString slideSource = readablePath(source, &streamProblem);
        if (slideSource.isEmpty())
            return fail(source, streamProblem);
        return addToSlideLibrary(library, name, slideSource, parser.isSet(replace), parser.isSet(create));
    }
    if (!parser.isSet(type)) {
        if (!unreadable.isEmpty())
            return fail(library, unreadable);
        return usageError(Text::tr("add: missing --type bitmap|metafile|slide (see dozuvoze add --help)"));
    }

    if (name.isEmpty())
        return fail(library, Text::tr("the entry name is empty"));
    if (name.contains(QChar(0)))
        return fail(library, Text::tr("the entry name holds a NUL character"));
    if (CKtString::toEightBit(name).size() > kImageLibMaxNameBytes)
        return fail(library, Text::tr("the entry name is longer than %1 bytes").arg(kImageLibMaxNameBytes));
    // Opened once and read once, whatever it is: a file, a pipe, a FIFO, "-".
    QFile input;
    const QString sourceProblem = openInput(source, &input);
    if (!sourceProblem.isEmpty())
        return fail(source, sourceProblem);
    const qint64 sourceSize = regularFileSize(input);
    // The replacement is read by path, after this look at its first bytes.
    if (parser.isSet(replace) && sourceSize < 0)
        return fail(source, Text::tr("not a regular file; --replace reads the new data from a file"));
    if (sourceSize >= kMaxDataArea)
        return fail(source, Text::tr("4 GiB or more; an entry holds less than 4 GiB"));
    if (entryType == kImageTypeSlide && sourceSize > kMaxSlideBytes)
        return fail(source, Text::tr("too large to be a slide (%1 bytes); a slide is read with a length below 2 GiB")
                                .arg(sourceSize));
    const QString mismatch = contentProblem(input, entryType);
    if (!mismatch.isEmpty())
        return fail(source, Text::tr("%1 (--type %2)").arg(mismatch, parser.value(type)));

    const QString foreignLink = foreignLinkProblem(library);
    if (!foreignLink.isEmpty())
        return fail(library, foreignLink);
    const QString backupProblem = standingBackupProblem(library);
    if (!backupProblem.isEmpty())
        return fail(library, backupProblem);
    if (!QFileInfo::exists(library)) {
        if (parser.isSet(replace))
            return fail(library, Text::tr("no such file; --replace changes an entry of a library that exists"));
        if (!parser.isSet(create))
            return fail(library, Text::tr("no such file; give --create to make a new image library"));
        // Two runs that create the same library take turns; the second one adds to
        // what the first made.
        dz::LibraryLock lock;
        const QString notLocked = lockForChange(&lock, library);
        if (!notLocked.isEmpty())
            return fail(library, notLocked);
        if (lock.isDirectoryLock())
            return writeOneEntryLibrary(library, name, input, source, entryType, true);
    }
    const QString kindProblem = notAnImageLibraryReason(library, true);
    if (!kindProblem.isEmpty())
        return fail(library, kindProblem);
    const QString notWritable = replaceProblem(QFileInfo(library).canonicalFilePath());
    if (!notWritable.isEmpty())
        return fail(library, notWritable);
    if (identityOf(input.handle()) == identityOfPath(library))
        return fail(source, Text::tr("is the library itself; a library cannot hold itself"));
    if (parser.isSet(replace))
        return replaceInImageLibrary(library, name, source, entryType);
    if (isEmptiedLibrary(library)) {
        bool handled = false;
        const int added = addToEmptiedLibrary(library, name, input, source, entryType, &handled);
        if (handled)
            return added;
    }
    // Readers find names ignoring letter case: a name that only differs so from one
    // that is there could never be read back.
    dz::ChangeFailure failure;
    const dz::ChangeResult added = dz::addImageLibEntry(library, name, &input, entryType, dz::TakenNames::IgnoringCase,
                                                        dz::kLibraryLockWaitMilliseconds, &failure);
    if (added == dz::ChangeResult::Done)
        return 0;
    if (added == dz::ChangeResult::NameTaken) {
        const QString taken = storedNameIgnoringCase(library, name);
        const QString existing = taken.isEmpty() ? name : taken;
        return fail(library, existing == name
                                 ? Text::tr("an entry named %1 exists already").arg(name)
                                 : Text::tr("an entry named %1 exists already; names are found ignoring letter case, "
                                            "so %2 could never be read back")
                                       .arg(existing, name));
    }
    const QString problem = changeResultProblem(added, library);
    if (!problem.isEmpty())
        return fail(library, problem);
    return changeFailure(failure, library, source);
}

int deleteCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("delete"), QStringLiteral("delete LIBRARY NAME"),
                          Text::tr("Removes the entry NAME and its data from an image library (letter case "
                                   "counts), through a backup file beside it, or from a slide library (letter case "
                                   "ignored). LIBRARY is taken as given, never looked for on a search path: a "
                                   "change goes to the file named."));
    command.parser().addPositionalArgument(QStringLiteral("LIBRARY"), Text::tr("The image library or slide library."));
    command.parser().addPositionalArgument(QStringLiteral("NAME"), Text::tr("The entry to remove."));
    const int parsed = command.parse(arguments, 2, 2);
    if (parsed >= 0)
        return parsed;
    const QString library = command.positional().at(0);
    const QString name = command.positional().at(1);
    if (name.isEmpty())
        return fail(library, Text::tr("the entry name is empty"));
    const QString foreignLink = foreignLinkProblem(library);
    if (!foreignLink.isEmpty())
        return fail(library, foreignLink);
    if (isSlideLibraryFile(library))
        return deleteFromSlideLibrary(library, name);
    const QString backupProblem = standingBackupProblem(library);
    if (!backupProblem.isEmpty())
        return fail(library, backupProblem);
    const QString kindProblem = notAnImageLibraryReason(library, false);
    if (!kindProblem.isEmpty())
        return fail(library, kindProblem);
    const QString notWritable = replaceProblem(QFileInfo(library).canonicalFilePath());
    if (!notWritable.isEmpty())
        return fail(library, notWritable);
    dz::ChangeFailure failure;
    const dz::ChangeResult deleted = dz::deleteImageLibEntry(library, name, dz::kLibraryLockWaitMilliseconds, &failure);
    if (deleted == dz::ChangeResult::Done)
        return 0;
    if (deleted == dz::ChangeResult::NoSuchEntry) {
        const QString nearly = storedNameIgnoringCase(library, name);
        return fail(library, nearly.isEmpty() ? Text::tr("no entry named %1").arg(name)
                                              : Text::tr("no entry named exactly %1 (letter case counts; there is %2)")
                                                    .arg(name, nearly));
    }
    const QString problem = changeResultProblem(deleted, library);
    if (!problem.isEmpty())
        return fail(library, problem);
    return changeFailure(failure, library, QString());
}

// The image library changes beside add and delete: the same checks first, the
// same reasons after.
int replaceInImageLibrary(const QString& library, const QString& name, const QString& source, unsigned short type)
{
    dz::ChangeFailure failure;
    const dz::ChangeResult replaced =
        dz::replaceImageLibEntry(library, name, source, type, dz::kLibraryLockWaitMilliseconds, &failure);
    if (replaced == dz::ChangeResult::Done)
        return 0;
    if (replaced == dz::ChangeResult::NoSuchEntry) {
        const QString nearly = storedNameIgnoringCase(library, name);
        return fail(library, nearly.isEmpty() ? Text::tr("no entry named %1").arg(name)
                                              : Text::tr("no entry named exactly %1 (letter case counts; there is %2)")
                                                    .arg(name, nearly));
    }
    const QString problem = changeResultProblem(replaced, library);
    if (!problem.isEmpty())
        return fail(library, problem);
    return changeFailure(failure, library, source);
}

int renameInImageLibrary(const QString& library, const QString& oldName, const QString& newName)
{
    if (oldName.isEmpty() || newName.isEmpty())
        return fail(library, Text::tr("the entry name is empty"));
    if (newName.contains(QChar(0)))
        return fail(library, Text::tr("the entry name holds a NUL character"));
    if (CKtString::toEightBit(newName).size() > kImageLibMaxNameBytes)
        return fail(library, Text::tr("the entry name is longer than %1 bytes").arg(kImageLibMaxNameBytes));
    const QString backupProblem = standingBackupProblem(library);
    if (!backupProblem.isEmpty())
        return fail(library, backupProblem);
    const QString kindProblem = notAnImageLibraryReason(library, false);
    if (!kindProblem.isEmpty())
        return fail(library, kindProblem);
    const QString notWritable = replaceProblem(QFileInfo(library).canonicalFilePath());
    if (!notWritable.isEmpty())
        return fail(library, notWritable);
    dz::ChangeFailure failure;
    const dz::ChangeResult renamed = dz::renameImageLibEntry(library, oldName, newName, dz::TakenNames::IgnoringCase,
                                                             dz::kLibraryLockWaitMilliseconds, &failure);
    if (renamed == dz::ChangeResult::Done)
        return 0;
    if (renamed == dz::ChangeResult::NameTaken)
        return fail(library, Text::tr("an entry named %1 exists already").arg(storedNameIgnoringCase(library, newName)));
    if (renamed == dz::ChangeResult::NoSuchEntry) {
        const QString nearly = storedNameIgnoringCase(library, oldName);
        return fail(library, nearly.isEmpty() ? Text::tr("no entry named %1").arg(oldName)
                                              : Text::tr("no entry named exactly %1 (letter case counts; there is %2)")
                                                    .arg(oldName, nearly));
    }
    const QString problem = changeResultProblem(renamed, library);
    if (!problem.isEmpty())
        return fail(library, problem);
    return changeFailure(failure, library, QString());
}

int typeCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("type"), QStringLiteral("type LIBRARY NAME"),
                          Text::tr("Prints bitmap, metafile or slide: the type of the entry NAME of an image "
                                   "library or slide library."));
    const QCommandLineOption searchPath = searchPathOption();
    command.parser().addOption(searchPath);
    command.parser().addPositionalArgument(QStringLiteral("LIBRARY"), Text::tr("An image library or slide library."));
    command.parser().addPositionalArgument(QStringLiteral("NAME"), Text::tr("The entry."));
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
        return fail(library, Text::tr("the entry name is empty"));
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
            return fail(library, Text::tr("no slide named %1").arg(name));
        printLine(entryTypeName(kImageTypeSlide));
        return 0;
    case dz::LibraryKind::ImageLibrary:
        break;
    case dz::LibraryKind::Neither:
        return fail(library, notALibraryReason(library));
    }
    const unsigned short type = CDoZuvoze::KTLB_GetImageType(library, name);
    if (type != kImageTypeUnknown) {
        printLine(entryTypeName(type));
        return 0;
    }
    const QString problem = imageLibEntryProblem(library, name);
    return fail(library, problem.isEmpty() ? Text::tr("cannot tell the type of the entry %1").arg(name) : problem);
}

} // namespace dztool
