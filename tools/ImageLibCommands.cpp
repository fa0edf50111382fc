// dozuvoze add, delete and type: the entries of image libraries.

#include "Commands.h"
#include "LibraryInspect.h"
#include "ToolSupport.h"

#include "CDoZuvoze.h"
#include "DzLibraries.h"
#include "ImageLibrary.h"
#include "KtKernel.h"
#include "LibraryChange.h"
#include "SlideLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cstring>

namespace dztool {
namespace {

// The shift is done in qint64 because shifting a plain int by 32 is undefined. The checks compare
// with >=, so the largest size let through is 4294967295, the last one that fits the uint32_t size
// in createImageLibrary.
constexpr qint64 kMaxDataArea = qint64(1) << 32;
// The key as a number read in little-endian order: a file that begins with the bytes D7 CD C6 9A
// gives 0x9AC6CDD7 in contentProblem.
constexpr uint32_t kAldusKey = 0x9AC6CDD7;

// The word must match exactly, so "Bitmap" is refused. On false *type keeps its old value.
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
// content plainly is not what --type says.
QString contentProblem(const QString& source, unsigned short type)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return readProblem(source);
    // Only the header's bytes are read, so a slide with a good header but damaged records behind
    // it passes this check.
    if (type == kImageTypeSlide)
        return slideHeaderProblem(file.read(kSlideHeaderSize));
    if (type == kImageTypeMetafile) {
        const QByteArray key = file.read(4);
        const auto* b = reinterpret_cast<const unsigned char*>(key.constData());
        // The size is tested first: for a file of fewer than four bytes && stops there, and b[3]
        // is never read beyond the bytes that came. Each byte is widened before its shift, since
        // 0x9A shifted left by 24 does not fit a signed int.
        const bool placeable = key.size() == 4
            && (uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24)) == kAldusKey;
        return placeable ? QString() : QStringLiteral("not an Aldus placeable metafile (its first four bytes are not the key 0x9AC6CDD7)");
    }
    // canRead is a quick test of the format and does not decode the whole picture, so an image
    // damaged further on can still pass. The reader only borrows file, which must outlive it.
    QImageReader reader(&file);
    return reader.canRead() ? QString() : QStringLiteral("not an image file that can be read as a bitmap");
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
    // Existence is tested first because canonicalFilePath is empty for a missing file. An existing
    // library with a separate backup gets an empty answer here; the writers report that case later
    // as BackupStands.
    if (info.exists() && backup == info.canonicalFilePath())
        return QStringLiteral("a library whose suffix is bak cannot be changed: its backup file would be the library itself");
    // Without this test, add --create would make a fresh library next to a backup that may hold
    // the real entries.
    if (!info.exists() && QFileInfo::exists(backup))
        return QStringLiteral("no such file, but a backup file %1 is left from an interrupted change; it may hold the "
                              "library: check it, then restore or remove it").arg(backup);
    return QString();
}

// For a library that still exists, so the advice is to check and remove the backup, not to restore
// it.
QString backupLeftReason(const QString& library)
{
    return QStringLiteral("a backup file %1 is left from an interrupted change; check it and remove it")
        .arg(backupPathFor(library));
}

// Why a change that the library reports was not made; empty for the outcomes
// whose reason must be looked for in the library (Failed, and the name cases).
QString changeResultProblem(dz::ChangeResult result, const QString& library)
{
    // The default takes in Done, Failed, NameTaken and NoSuchEntry. An empty answer is therefore
    // no sign of success: both commands compare the result with Done themselves.
    switch (result) {
    case dz::ChangeResult::Busy:
        return busyReason();
    case dz::ChangeResult::BackupStands:
        return backupLeftReason(library);
    case dz::ChangeResult::BackupKept:
        return QStringLiteral("the change failed and the library was replaced meanwhile by something else; its former "
                              "content is kept in %1")
            .arg(backupPathFor(library));
    default:
        return QString();
    }
}

// Reasons, visible from outside, why one of the library's writers answered 0.
QString writerProblem(const QString& library)
{
    // The tests go from the outside in, and the first that fails gives the answer: opening the
    // library, the backup's directory, then the content. They run after the failed change, so they
    // may find a different state from the one the writer met. Empty means that nothing found here
    // explains the failure, and the callers then print a general text.
    const QString backup = backupPathFor(library);
    QFile file(library);
    // ReadWrite without Truncate leaves an existing file's bytes in place, so this tries the
    // permission without changing the library.
    if (!file.open(QIODevice::ReadWrite))
        return QStringLiteral("cannot open for writing: %1").arg(file.errorString());
    // The directory is asked, not the backup file, because making a new file needs the right to
    // write in its directory.
    if (!QFileInfo(QFileInfo(backup).absolutePath()).isWritable())
        return QStringLiteral("cannot write the backup file %1: its directory is not writable").arg(backup);
    const dz::LibraryDirectory dir = dz::readLibraryDirectory(&file);
    const QString directoryProblem = imageLibraryProblem(dir);
    if (!directoryProblem.isEmpty())
        return directoryProblem;
    // Tested last, because a library can have a readable directory and still be refused by the
    // writers for its signature alone.
    if (!dir.signatureExact)
        return QStringLiteral("its header does not begin with exactly \"IMGLIB \"; such a library is only read, never changed");
    return QString();
}

// Empty means that the file is an image library and the command may go on. A slide library gets
// its own text, since it is a valid library of the wrong kind.
QString notAnImageLibraryReason(const QString& library)
{
    const unsigned short kind = KTLB_GetLibraryType(CKtString(library));
    if (kind == kLibraryKindSlide)
        return QStringLiteral("is a slide library; entries are added to and deleted from image libraries only");
    if (kind == kLibraryKindImage)
        return QString();
    // A file that cannot be read is reported as such; only a readable one is called "not an image
    // library".
    const QString problem = readProblem(library);
    return problem.isEmpty() ? QStringLiteral("not an image library") : problem;
}

// A new library holding one entry: "IMGLIB " NUL, version 1, count 1, the entry
// with index 1, then the source's bytes.
int createImageLibrary(const QString& library, const QString& name, const QString& source, unsigned short type)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return fail(source, readProblem(source));
    // The calls on output go in a fixed order: problem, open, the writes, then commit or cancel.
    // Once open has succeeded, a failed write or copy must cancel before it returns.
    OutputTarget output(library, OutputTarget::Content::Library, false);
    QString error = output.problem({source});
    if (!error.isEmpty())
        return fail(library, error);
    QIODevice* target = output.open(&error);
    if (!target)
        return fail(library, error);
    // The same input.size() goes into the entry and, below, to copyRange, so the recorded size
    // matches the bytes copied as long as the source stays unchanged. The cast loses nothing
    // because addCommand has refused sources of 4 GiB or more.
    const QByteArray start = dz::newImageLibraryHead(name, type, uint32_t(input.size()));
    if (target->write(start) != start.size()) {
        output.cancel();
        return fail(library, QStringLiteral("cannot write: %1").arg(target->errorString()));
    }
    if (!copyRange(&input, 0, input.size(), target, &error)) {
        output.cancel();
        // copyRange can fail on either side, and only its text tells which. A message that begins
        // with "cannot write" is put down to the library, any other to the source, so rewording it
        // there would name the wrong file here.
        return fail(error.startsWith(QLatin1String("cannot write")) ? library : source, error);
    }
    if (!output.commit(&error))
        return fail(library, error);
    printLine(QStringLiteral("%1: new image library with the %2 %3").arg(library, entryTypeName(type), name));
    return 0;
}

} // namespace

// Checks the arguments, then the name, then the source, and only then the library, so a bad source
// is told before anything is locked or written. From there a missing library with --create goes to
// createImageLibrary, and an existing one to dz::addImageLibEntry, which does the change.
int addCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("add"), QStringLiteral("add LIBRARY NAME FILE --type bitmap|metafile|slide [--create]"),
                          QStringLiteral("Adds FILE, unchanged, as the entry NAME at the end of an image library. The "
                                         "library is changed through a backup file beside it."));
    QCommandLineParser& parser = command.parser();
    const QCommandLineOption type(QStringLiteral("type"), QStringLiteral("What FILE is: bitmap, metafile or slide."),
                                  QStringLiteral("TYPE"));
    const QCommandLineOption create(QStringLiteral("create"),
                                    QStringLiteral("Make a new image library holding this entry when LIBRARY does not exist."));
    parser.addOptions({type, create});
    parser.addPositionalArgument(QStringLiteral("LIBRARY"), QStringLiteral("The image library."));
    parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The new entry's name, 1 to 255 bytes."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The bitmap, metafile or slide file to store."));
    // Exactly three positional arguments are asked for. A result of 0 or more ends the command
    // with that value; a negative one means go on.
    const int parsed = command.parse(arguments, 3, 3);
    if (parsed >= 0)
        return parsed;
    unsigned short entryType = 0;
    if (!parser.isSet(type))
        return usageError(QStringLiteral("add: missing --type bitmap|metafile|slide (see dozuvoze add --help)"));
    if (!entryTypeFromName(parser.value(type), &entryType))
        return usageError(QStringLiteral("add: --type %1: give bitmap, metafile or slide").arg(parser.value(type)));
    const QString library = command.positional().at(0);
    const QString name = command.positional().at(1);
    const QString source = command.positional().at(2);

    if (name.isEmpty())
        return fail(library, QStringLiteral("the entry name is empty"));
    // The limit counts the bytes of the encoded name, not its QString characters, because bytes
    // are what the entry's name field holds.
    if (CKtString::toEightBit(name).size() > kImageLibMaxNameBytes)
        return fail(library, QStringLiteral("the entry name is longer than %1 bytes").arg(kImageLibMaxNameBytes));
    const QString sourceProblem = readProblem(source);
    if (!sourceProblem.isEmpty())
        return fail(source, sourceProblem);
    const qint64 sourceSize = QFileInfo(source).size();
    // This bounds the one entry; the sum with the data already in the library is checked further
    // down, once the library is known to be readable.
    if (sourceSize >= kMaxDataArea)
        return fail(source, QStringLiteral("4 GiB or more; an entry holds less than 4 GiB"));
    const QString mismatch = contentProblem(source, entryType);
    if (!mismatch.isEmpty())
        return fail(source, mismatch + QStringLiteral(" (--type %1)").arg(parser.value(type)));

    // Must come before the --create branch, which would otherwise act on a missing library without
    // looking for its backup.
    const QString backupProblem = standingBackupProblem(library);
    if (!backupProblem.isEmpty())
        return fail(library, backupProblem);
    if (!QFileInfo::exists(library)) {
        if (!parser.isSet(create))
            return fail(library, QStringLiteral("no such file; give --create to make a new image library"));
        // Two runs that create the same library take turns; the second one adds to
        // what the first made.
        dz::LibraryLock lock;
        // The lock is taken after the existence test, so another run may have made the library in
        // between. What kind of lock was obtained decides below which way to go.
        const QString notLocked = lockForChange(&lock, library);
        if (!notLocked.isEmpty())
            return fail(library, notLocked);
        // createImageLibrary runs while the lock is held. With any other kind of lock control
        // leaves this block, where lock is destroyed, and goes on to the ordinary add.
        if (lock.isDirectoryLock())
            return createImageLibrary(library, name, source, entryType);
    }
    // Also covers a library that another run has just created, since the branch above can fall
    // through to here.
    const QString kindProblem = notAnImageLibraryReason(library);
    if (!kindProblem.isEmpty())
        return fail(library, kindProblem);
    // The canonical path follows symbolic links, so the check is made on the real file and its
    // directory, not on the link.
    const QString notWritable = replaceProblem(QFileInfo(library).canonicalFilePath());
    if (!notWritable.isEmpty())
        return fail(library, notWritable);
    if (isSameFile(source, library))
        return fail(source, QStringLiteral("is the library itself; a library cannot hold itself"));
    {
        QFile file(library);
        if (file.open(QIODevice::ReadOnly)) {
            const dz::LibraryDirectory dir = dz::readLibraryDirectory(&file);
            // The data area and the new file together must stay below 2^32 bytes. With 3 GiB of
            // data there, a file of 1 GiB gives exactly 4294967296 and is refused; one byte less
            // passes. A library that cannot be opened is passed over here and left to the add
            // itself to report. The inner block closes the file before the change starts.
            if (dir.readable && file.size() - dir.dataStart + sourceSize >= kMaxDataArea)
                return fail(library, QStringLiteral("adding %1 would make the data reach 4 GiB").arg(source));
        }
    }
    // Readers find names ignoring letter case: a name that only differs so from one
    // that is there could never be read back.
    const dz::ChangeResult added = dz::addImageLibEntry(library, name, source, entryType, dz::TakenNames::IgnoringCase);
    // An ordinary add prints nothing here on success, unlike the creation of a new library.
    if (added == dz::ChangeResult::Done)
        return 0;
    QString problem = changeResultProblem(added, library);
    if (problem.isEmpty() && added == dz::ChangeResult::NameTaken) {
        QFile file(library);
        // The writer tells only that the name is taken, so the directory is read again to find the
        // entry in the way. If the file no longer opens, an empty directory stands in.
        const dz::LibraryDirectory dir = file.open(QIODevice::ReadOnly) ? dz::readLibraryDirectory(&file) : dz::LibraryDirectory();
        // Looking for "DOOR" finds a stored "Door", and the message names both; a stored "DOOR"
        // gives the plain text. With -1, when the entry has gone meanwhile, existing falls back to
        // name and the plain text is used as well.
        const int taken = dir.find(name, Qt::CaseInsensitive);
        const QString existing = taken >= 0 ? dir.entries.at(taken).name : name;
        problem = existing == name
            ? QStringLiteral("an entry named %1 exists already").arg(name)
            : QStringLiteral("an entry named %1 exists already; names are found ignoring letter case, so %2 could "
                             "never be read back")
                  .arg(existing, name);
    }
    // NameTaken has filled problem by now, so this is reached with an empty one only when neither
    // the result nor the name explains the failure.
    if (problem.isEmpty())
        problem = writerProblem(library);
    return fail(library, problem.isEmpty() ? QStringLiteral("the entry could not be added; the library is unchanged") : problem);
}

// Follows the order of addCommand without the source checks and without a way to create a library.
// The writer decides whether the entry is there; the directory is read here only afterwards, to
// explain a refusal.
int deleteCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("delete"), QStringLiteral("delete LIBRARY NAME"),
                          QStringLiteral("Removes the entry NAME (letter case counts) and its data from an image "
                                         "library, through a backup file beside it."));
    command.parser().addPositionalArgument(QStringLiteral("LIBRARY"), QStringLiteral("The image library."));
    command.parser().addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The entry to remove."));
    const int parsed = command.parse(arguments, 2, 2);
    if (parsed >= 0)
        return parsed;
    const QString library = command.positional().at(0);
    const QString name = command.positional().at(1);
    if (name.isEmpty())
        return fail(library, QStringLiteral("the entry name is empty"));
    const QString backupProblem = standingBackupProblem(library);
    if (!backupProblem.isEmpty())
        return fail(library, backupProblem);
    const QString kindProblem = notAnImageLibraryReason(library);
    if (!kindProblem.isEmpty())
        return fail(library, kindProblem);
    const QString notWritable = replaceProblem(QFileInfo(library).canonicalFilePath());
    if (!notWritable.isEmpty())
        return fail(library, notWritable);
    const dz::ChangeResult deleted = dz::deleteImageLibEntry(library, name);
    if (deleted != dz::ChangeResult::Done) {
        QString problem = changeResultProblem(deleted, library);
        // A missing entry has nothing to do with write access, so NoSuchEntry skips writerProblem
        // and goes straight to the search by name.
        if (problem.isEmpty() && deleted != dz::ChangeResult::NoSuchEntry)
            problem = writerProblem(library);
        if (problem.isEmpty()) {
            QFile file(library);
            if (file.open(QIODevice::ReadOnly)) {
                const dz::LibraryDirectory dir = dz::readLibraryDirectory(&file);
                // If the exact name is there after all, problem stays empty and the general text
                // below is used.
                if (dir.find(name, Qt::CaseSensitive) < 0) {
                    // A second search ignoring letter case helps with a mistyped name: asking for
                    // "DOOR" when only "Door" is stored names "Door" in the message.
                    const int nearly = dir.find(name, Qt::CaseInsensitive);
                    problem = nearly < 0 ? QStringLiteral("no entry named %1").arg(name)
                                         : QStringLiteral("no entry named exactly %1 (letter case counts; there is %2)")
                                               .arg(name, dir.entries.at(nearly).name);
                }
            }
        }
        return fail(library, problem.isEmpty() ? QStringLiteral("the entry could not be deleted; the library is unchanged") : problem);
    }
    return 0;
}

// Asks for the entry's type and the library's kind first, and looks for a reason only when the
// type is unknown. This command changes nothing, so it needs neither a lock nor the backup checks.
int typeCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("type"), QStringLiteral("type LIBRARY NAME"),
                          QStringLiteral("Prints bitmap, metafile or slide: the type of the entry NAME of an image "
                                         "library or slide library."));
    command.parser().addPositionalArgument(QStringLiteral("LIBRARY"), QStringLiteral("An image library or slide library."));
    command.parser().addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The entry."));
    const int parsed = command.parse(arguments, 2, 2);
    if (parsed >= 0)
        return parsed;
    const QString library = command.positional().at(0);
    const QString name = command.positional().at(1);
    const unsigned short type = CDoZuvoze::KTLB_GetImageType(library, name);
    const unsigned short kind = KTLB_GetLibraryType(CKtString(library));
    if (type != kImageTypeUnknown) {
        // Every entry of a slide library is a slide, so the library answers for any
        // name; the tool says so only for one that is there.
        if (kind == kLibraryKindSlide) {
            QVector<SlideLibItem> items;
            listSlideLibrary(library, &items);
            // Slide names are compared ignoring letter case, so "door" is found as "DOOR".
            const bool present = std::any_of(items.begin(), items.end(), [&name](const SlideLibItem& item) {
                return CKtString(item.name).compareNoCase(CKtString(name)) == 0;
            });
            if (!present)
                return fail(library, QStringLiteral("no slide named %1").arg(name));
        }
        printLine(entryTypeName(type));
        return 0;
    }
    // From here on the type is unknown, and the reasons are tried from the plainest to the most
    // special: empty name, wrong kind of file, then the entry itself.
    if (name.isEmpty())
        return fail(library, QStringLiteral("the entry name is empty"));
    if (kind != kLibraryKindImage)
        return fail(library, notALibraryReason(library));
    const QString problem = imageLibEntryProblem(library, name);
    return fail(library, problem.isEmpty() ? QStringLiteral("cannot tell the type of the entry %1").arg(name) : problem);
}

} // namespace dztool
