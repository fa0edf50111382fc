// add, delete and rename of a library at a path: the checks before a change, for
// both kinds of library, then the change functions.

#include "DzLibraryEdit.h"
#include "libraries/PathChange_p.h"

#include "DzDeviceReading.h"
#include "DzOutputTarget.h"
#include "DzText.h"

#include "DzDrawingChoice.h"
#include "DzEntryChecks.h"
#include "DzFileReplacement.h"
#include "DzLibraries.h"
#include "DzLimits.h"
#include "DzReading.h"
#include "DzSlide.h"
#include "DzSlideLibraryChange.h"
#include "ImageLibrary.h"

#include <QFile>
#include <QFileInfo>

namespace dz {
namespace {

using pathchange::refusal;

// The directory of library, read once; *opened false when it does not open.
LibraryDirectory directoryOf(const QString& library, bool* opened)
{
    QFile file(library);
    const bool open = file.open(QIODevice::ReadOnly);
    if (opened)
        *opened = open;
    return open ? readLibraryDirectory(&file) : LibraryDirectory();
}

// One look at the path of a library, handed to every check after it: whether a
// file is there, its real path, and its directory as read once.
struct LibraryLook
{
    QString path;
    bool exists = false;
    bool isFile = false;
    bool opened = false; // the file opened for reading
    LibraryDirectory directory;
    QString canonical;   // the real path of what is there
};

// filesOnly: only a regular file (through links) is read.
LibraryLook lookAt(const QString& library, bool filesOnly)
{
    LibraryLook look;
    look.path = library;
    const QFileInfo info(library);
    // One stat for a file; what else stands there is asked apart.
    look.isFile = info.isFile();
    look.exists = look.isFile || info.exists();
    if (look.exists) {
        look.canonical = info.canonicalFilePath();
        if (look.isFile || !filesOnly)
            look.directory = directoryOf(library, &look.opened);
    }
    return look;
}

// An add where no library is yet: refused with replace or without create
// (notCreated says how to make one), otherwise lock is taken, so that two runs
// that create the same library take turns; the second one adds to what the first
// made. A directory lock on *lock tells that no file appeared meanwhile.
ChangeStatus lockForNewLibrary(const QString& library, bool replace, bool create, const QString& notCreated,
                               LibraryLock* lock)
{
    if (replace)
        return refusal(library, dozuvoze::tr("no such file; --replace changes an entry of a library that exists"));
    if (!create)
        return refusal(library, notCreated);
    const QString notLocked = lockForChange(lock, library);
    return notLocked.isEmpty() ? ChangeStatus() : refusal(library, notLocked);
}

// ---- Slide libraries

// A new slide library holding the one slide, written by the library's writer into
// a whole new file.
ChangeStatus writeOneSlideLibrary(const QString& library, const QString& name, const QString& source)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return refusal(source, readProblem(source));
    const QString headerProblem = slideHeaderReason(input.read(kMaxSlideHeaderSize));
    if (!headerProblem.isEmpty())
        return refusal(source, headerProblem);
    if (input.size() + newSlideLibraryHead(slideLibraryStoredName(name)).size() > qint64(UINT32_MAX))
        return refusal(library, dozuvoze::tr("the library would reach 4 GiB; nothing was changed"));
    OutputTarget output(library, OutputTarget::Content::Library, false);
    QString error = output.problem({source});
    if (!error.isEmpty())
        return refusal(library, error);
    QIODevice* target = output.open(&error);
    if (!target)
        return refusal(library, error);
    // The library's one writer, the slide read from its start, under the name given.
    SlideLibraryInput slide;
    slide.path = source;
    slide.name = slideLibraryStoredName(name);
    slide.size = input.size();
    slide.device = &input;
    if (!input.seek(0)) {
        output.cancel();
        return refusal(source, dozuvoze::tr("cannot read: %1").arg(input.errorString()));
    }
    const SlideLibraryWriteStatus written = writeSlideLibrary({slide}, target);
    if (!written.ok()) {
        output.cancel();
        return refusal(written.code == SlideLibraryWriteCode::WriteLibrary ? library : source, written.reason);
    }
    if (!output.commit(&error))
        return refusal(library, error);
    return ChangeStatus();
}

// What every change of an existing slide library checks first, after the look
// that read its directory.
QString existingLibraryProblem(const LibraryLook& look)
{
    const QString problem = look.opened ? QString() : readProblem(look.path);
    if (!problem.isEmpty())
        return problem;
    return replaceProblem(look.canonical.isEmpty() ? QFileInfo(look.path).canonicalFilePath() : look.canonical);
}

// Whether an add to library goes to a slide library: one that exists and is one by
// content (its directory given), or none yet at a path ending in .slb (any letter
// case). When a file is there whose kind cannot be told, *kindProblem says why.
bool addsToSlideLibrary(const QString& library, bool exists, bool opened, const LibraryDirectory& directory,
                        QString* kindProblem)
{
    if (exists) {
        // What the kind is decides the path, and a read that failed is reported
        // rather than taken for the other kind.
        if (!opened) {
            QFile file(library);
            file.open(QIODevice::ReadOnly);
            *kindProblem = dozuvoze::tr("cannot open: %1").arg(file.errorString());
            return false;
        }
        if (directory.kind == LibraryKind::Neither)
            *kindProblem = dozuvoze::tr("neither a slide library nor an image library could be read in it");
        return directory.kind == LibraryKind::SlideLibrary;
    }
    return QFileInfo(library).suffix().compare(QLatin1String("slb"), Qt::CaseInsensitive) == 0;
}

ChangeStatus addToSlideLibrary(LibraryLook look, const QString& name, const QString& source, bool replace,
                               bool create, QString* made)
{
    const QString& library = look.path;
    if (!replace) {
        const QString nameProblem = slideEntryNameProblem(name);
        if (!nameProblem.isEmpty())
            return refusal(library, nameProblem);
    } else if (name.isEmpty()) {
        return refusal(library, dozuvoze::tr("the entry name is empty"));
    }
    const QString sourceProblem = readProblem(source);
    if (!sourceProblem.isEmpty())
        return refusal(source, sourceProblem);
    if (!look.exists) {
        LibraryLock lock;
        const ChangeStatus locked = lockForNewLibrary(
            library, replace, create, dozuvoze::tr("no such file; give --create to make a new slide library"), &lock);
        if (!locked.ok())
            return locked;
        if (lock.isDirectoryLock()) {
            const ChangeStatus written = writeOneSlideLibrary(library, name, source);
            if (written.ok())
                *made = dozuvoze::tr("%1: a new slide library holding the slide %2").arg(library, name);
            return written;
        }
        look = lookAt(library, true);
        if (!look.isFile || look.directory.kind != LibraryKind::SlideLibrary)
            return refusal(library, dozuvoze::tr("another program made this file meanwhile, and it is not a slide library"));
    }
    const QString libraryProblem = existingLibraryProblem(look);
    if (!libraryProblem.isEmpty())
        return refusal(library, libraryProblem);
    if (isSameFile(source, library))
        return refusal(source, dozuvoze::tr("is the library itself; a library cannot hold itself"));
    return replace ? replaceSlideLibraryEntry(library, name, source) : addSlideLibraryEntry(library, name, source);
}

ChangeStatus deleteFromSlideLibrary(const LibraryLook& look, const QString& name)
{
    const QString libraryProblem = existingLibraryProblem(look);
    if (!libraryProblem.isEmpty())
        return refusal(look.path, libraryProblem);
    return deleteSlideLibraryEntry(look.path, name);
}

ChangeStatus renameInSlideLibrary(const LibraryLook& look, const QString& oldName, const QString& newName)
{
    // An old name that is empty is no entry's; the new one must be one the library holds.
    QString problem = slideEntryNameProblem(oldName.isEmpty() ? oldName : newName);
    if (problem.isEmpty())
        problem = existingLibraryProblem(look);
    return problem.isEmpty() ? renameSlideLibraryEntry(look.path, oldName, newName) : refusal(look.path, problem);
}

// ---- Image libraries

// A library is never changed while a backup stands beside it: that backup may be
// the only whole copy left by an interrupted change. Whether one stands beside an
// existing library is told by the change itself, under its lock, where a running
// change of another process cannot be mistaken for an interrupted one; a backup
// beside a library that is gone is told here.
QString standingBackupProblem(const LibraryLook& look)
{
    // The backup of an existing library is its real path with the suffix bak.
    const QString suffix = QFileInfo(look.canonical).suffix();
    const QString backup = look.exists
        ? look.canonical.left(look.canonical.size() - suffix.size()) + QLatin1String("bak")
        : backupPathFor(look.path);
    if (look.exists && backup == look.canonical)
        return dozuvoze::tr("a library whose suffix is bak cannot be changed: its backup file would be the library itself");
    if (!look.exists && QFileInfo::exists(backup))
        return dozuvoze::tr("no such file, but a file %1 stands at its backup path: a copy someone keeps, or the backup "
                  "of an interrupted change that may hold the library: check it, then restore or remove it")
            .arg(backup);
    return QString();
}

// Why a library cannot be changed: not an image library, emptied (for delete),
// damaged. Empty when the writers may try. directory is the library's as read
// once (opened false when it did not open).
QString notAnImageLibraryReason(const LibraryLook& look, bool emptiedIsFine)
{
    const LibraryDirectory& directory = look.directory;
    if (!look.opened)
        return readProblem(look.path);
    if (directory.kind == LibraryKind::SlideLibrary)
        return dozuvoze::tr("is a slide library; entries are added to and deleted from image libraries only");
    if (directory.kind == LibraryKind::Neither)
        return dozuvoze::tr("not an image library");
    if (emptiedIsFine && isEmptiedImageLibrary(directory))
        return QString();
    const QString problem = imageLibraryReason(directory);
    if (directory.count <= 0)
        return problem;
    return QString();
}

// Why the writers may not change library, an existing one: a backup stands
// beside it (unless that was asked already), it is no image library the writers
// change (see above), or it cannot be replaced. Empty when they may try.
QString imageLibraryChangeProblem(const LibraryLook& look, bool emptiedIsFine, bool backupAsked = false)
{
    QString problem = backupAsked ? QString() : standingBackupProblem(look);
    if (problem.isEmpty())
        problem = notAnImageLibraryReason(look, emptiedIsFine);
    if (problem.isEmpty())
        problem = replaceProblem(look.canonical.isEmpty() ? QFileInfo(look.path).canonicalFilePath() : look.canonical);
    return problem;
}

// A new library holding one entry, written into the output: a whole new file, in
// place of an emptied library or where none is.
ChangeStatus writeOneEntryLibrary(const QString& library, const QString& name, QFile& input, const QString& source,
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
    const ChangeStatus written = writeOneEntryImageLibrary(target, name, &input, type);
    if (!written.ok()) {
        output.cancel();
        return refusal(written.step == ChangeStatus::Step::WriteNewLibrary ? library : source, written.reason);
    }
    if (!output.commit(&error))
        return refusal(library, error);
    return ChangeStatus();
}

// The status of a change, on the line of the source as the caller named it where
// the change had no name for it (standard input).
ChangeStatus naming(ChangeStatus status, const QString& source)
{
    if (!status.ok() && status.file.isEmpty())
        status.file = source;
    return status;
}

ChangeStatus addToImageLibrary(const EntryAdd& add, LibraryLook look, QString* made)
{
    const QString& library = add.library;
    const QString& name = add.name;
    const QString& source = add.source;
    const QString nameProblem = imageEntryNameProblem(name);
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
    if (sourceSize >= kMaxImageLibraryDataArea)
        return refusal(source, dozuvoze::tr("4 GiB or more; an entry holds less than 4 GiB"));
    if (add.type == kImageTypeSlide && sourceSize > kMaxSlideBytes)
        return refusal(source, dozuvoze::tr("too large to be a slide (%1 bytes); a slide is read with a length below 2 GiB")
                                   .arg(sourceSize));
    const QString mismatch = entryContentProblem(input, add.type);
    if (!mismatch.isEmpty())
        return refusal(source, dozuvoze::tr("%1 (--type %2)").arg(mismatch, add.typeWord));

    const QString foreignLink = foreignLinkProblem(library);
    if (!foreignLink.isEmpty())
        return refusal(library, foreignLink);
    const QString backupProblem = standingBackupProblem(look);
    if (!backupProblem.isEmpty())
        return refusal(library, backupProblem);
    const bool existed = look.exists;
    if (!existed) {
        LibraryLock lock;
        const ChangeStatus locked = lockForNewLibrary(
            library, add.replace, add.create, dozuvoze::tr("no such file; give --create to make a new image library"), &lock);
        if (!locked.ok())
            return locked;
        if (lock.isDirectoryLock()) {
            const ChangeStatus written = writeOneEntryLibrary(library, name, input, source, add.type);
            if (written.ok())
                *made = dozuvoze::tr("%1: a new image library holding the %2 entry %3")
                            .arg(library, entryTypeName(add.type), name);
            return written;
        }
        // Another run made it meanwhile.
        look = lookAt(library, false);
    }
    const QString libraryProblem = imageLibraryChangeProblem(look, true, existed);
    if (!libraryProblem.isEmpty())
        return refusal(library, libraryProblem);
    if (identityOf(input.handle()) == identityOfPath(library))
        return refusal(source, dozuvoze::tr("is the library itself; a library cannot hold itself"));
    if (add.replace)
        return replaceImageLibEntry(library, name, source, add.type);
    // The add takes an emptied library under its lock. Readers find names ignoring
    // letter case: a name that only differs so from one that is there could never
    // be read back.
    return naming(addImageLibEntry(library, name, &input, add.type, TakenNames::IgnoringCase), source);
}

ChangeStatus renameInImageLibrary(const LibraryLook& look, const QString& oldName, const QString& newName)
{
    const QString& library = look.path;
    // An old name that is empty is no entry's; the new one must be one the library holds.
    const QString nameProblem = imageEntryNameProblem(oldName.isEmpty() ? oldName : newName);
    if (!nameProblem.isEmpty())
        return refusal(library, nameProblem);
    const QString problem = imageLibraryChangeProblem(look, false);
    if (!problem.isEmpty())
        return refusal(library, problem);
    return renameImageLibEntry(library, oldName, newName, TakenNames::IgnoringCase);
}

} // namespace

ChangeStatus addEntry(const EntryAdd& add, QString* made)
{
    made->clear();
    const QString& library = add.library;
    const LibraryLook look = lookAt(library, false);
    QString unreadable;
    if (addsToSlideLibrary(library, look.exists, look.opened, look.directory, &unreadable)) {
        if (!add.typeWord.isEmpty() && add.type != kImageTypeSlide)
            return refusal(library, dozuvoze::tr("is a slide library; it holds slides only (--type %1)").arg(add.typeWord));
        const QString foreignLink = foreignLinkProblem(library);
        if (!foreignLink.isEmpty())
            return refusal(library, foreignLink);
        QString streamProblem;
        const QString slideSource = add.streamCopy ? add.streamCopy(add.source, &streamProblem) : add.source;
        if (slideSource.isEmpty())
            return refusal(add.source, streamProblem);
        return addToSlideLibrary(look, add.name, slideSource, add.replace, add.create, made);
    }
    if (add.typeWord.isEmpty()) {
        if (!unreadable.isEmpty())
            return refusal(library, unreadable);
        ChangeStatus status =
            refusal(QString(), dozuvoze::tr("an image library's entry needs its type: bitmap, metafile or slide"));
        status.step = ChangeStatus::Step::Arguments;
        return status;
    }
    return addToImageLibrary(add, look, made);
}

ChangeStatus deleteEntry(const QString& library, const QString& name)
{
    if (name.isEmpty())
        return refusal(library, dozuvoze::tr("the entry name is empty"));
    const QString foreignLink = foreignLinkProblem(library);
    if (!foreignLink.isEmpty())
        return refusal(library, foreignLink);
    const LibraryLook look = lookAt(library, true);
    if (look.directory.kind == LibraryKind::SlideLibrary)
        return deleteFromSlideLibrary(look, name);
    const QString problem = imageLibraryChangeProblem(look, false);
    return problem.isEmpty() ? deleteImageLibEntry(library, name) : refusal(library, problem);
}

ChangeStatus renameEntry(const QString& library, const QString& oldName, const QString& newName)
{
    // The look's read tells whether it can be read at all; why not, a second look.
    const LibraryLook look = lookAt(library, false);
    QString problem = look.opened ? QString() : readProblem(library);
    if (problem.isEmpty())
        problem = foreignLinkProblem(library);
    if (!problem.isEmpty())
        return refusal(library, problem);
    switch (look.directory.kind) {
    case LibraryKind::SlideLibrary:
        return renameInSlideLibrary(look, oldName, newName);
    case LibraryKind::ImageLibrary:
        return renameInImageLibrary(look, oldName, newName);
    case LibraryKind::Neither:
        break;
    }
    return refusal(library, notALibraryReason(look.directory));
}

} // namespace dz
