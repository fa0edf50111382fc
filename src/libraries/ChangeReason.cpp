// The reasons of library changes, in words: one home for the texts that the tool,
// the manager and the Python module show after a library's or a source's name.

#include "libraries/EntryGuard_p.h"
#include "libraries/ChangeRunner_p.h"
#include "libraries/ImageLibFormat_p.h"
#include "DzSlideLibraryWriter.h"
#include "libraries/EntryNames_p.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstring>

namespace dz {
namespace imagelib {

namespace {

// The tool's context: its translation holds these texts with its own. The class
// bears the context's name, so that lupdate files the texts under it whether or
// not it resolves the class.
class dozuvoze
{
    // The macro gives the class a static tr() that looks texts up under the class name as context,
    // so the plain functions below can translate without a QObject.
    Q_DECLARE_TR_FUNCTIONS(dozuvoze)
};

// systemError is an errno value, and 0 means that the failed step recorded none. strerror gives
// bytes in the locale's encoding, hence fromLocal8Bit.
QString causeText(int systemError)
{
    return systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError))
                            : dozuvoze::tr("the system gave no reason");
}

// The steps whose texts in failedReason are worded to follow the source's name; finishStatus puts
// the source in status.file for them. TooLarge is left out although it may mention the source: its
// sentence follows the library's name.
bool isAboutSource(Step step)
{
    return step == Step::OpenSource || step == Step::SourceIsLibrary || step == Step::ReadSource
        || step == Step::NotASlide;
}

// Each text continues a line that begins with the name in status.file, so "it" and "its" mean the
// library. A changed wording has to fit the file that isAboutSource picks for its step.
QString failedReason(const ChangeStatus& status, const ChangeSubject& subject)
{
    const QString cause = causeText(status.systemError);
    switch (status.step) {
    case Step::OpenLibrary:
        return dozuvoze::tr("cannot open it for reading and writing: %1").arg(cause);
    case Step::Lock:
        return dozuvoze::tr("cannot lock it for the change: %1").arg(cause);
    case Step::LibraryReplaced:
        return dozuvoze::tr("another program replaced it during the change; nothing was changed, try again");
    case Step::OpenSource:
        return dozuvoze::tr("cannot open: %1").arg(cause);
    case Step::SourceIsLibrary:
        return dozuvoze::tr("is the library itself; a library cannot hold itself");
    case Step::TooLarge:
        // The kind of library is asked first, since a slide library gets its own sentence whether
        // or not there is a source. An empty source means that the new data came from no file that
        // could be named.
        if (subject.slideLibrary)
            return dozuvoze::tr("the library would reach 4 GiB; nothing was changed");
        if (subject.source.isEmpty())
            return dozuvoze::tr("the new entry would make its data reach 4 GiB; nothing was changed");
        return dozuvoze::tr("adding %1 would make its data reach 4 GiB; nothing was changed").arg(subject.source);
    case Step::WriteBackup:
        // The two-argument form of arg() fills both places in one pass, so a path that itself
        // holds "%2" is not filled in again with the cause.
        return dozuvoze::tr("cannot write the backup file %1: %2; nothing was changed").arg(backupPathFor(subject.library), cause);
    case Step::ReadLibrary:
        // Without a system error the read merely came up short, which means that the file ended
        // before the expected bytes.
        return status.systemError != 0 ? dozuvoze::tr("cannot read it: %1; nothing was changed").arg(cause)
                                       : dozuvoze::tr("it ended early while it was being read; nothing was changed");
    case Step::NotChangeable:
        return subject.slideLibrary ? dozuvoze::tr("its directory is not one that can be changed")
                                    : dozuvoze::tr("its header is not one that the writers change");
    case Step::ReadSource:
        return status.systemError != 0 ? dozuvoze::tr("cannot read: %1; the library was not changed").arg(cause)
                                       : dozuvoze::tr("changed while it was being stored; the library was not changed");
    case Step::CreateNewLibrary:
        return dozuvoze::tr("cannot make the new library beside it: %1; nothing was changed").arg(cause);
    case Step::WriteNewLibrary:
        return dozuvoze::tr("cannot write the new library: %1; nothing was changed").arg(cause);
    case Step::KeepOwnerAndMode:
        return dozuvoze::tr("cannot give the new library the old one's mode: %1; nothing was changed").arg(cause);
    case Step::RemoveBackup:
        return dozuvoze::tr("cannot remove the backup file %1: %2; nothing was changed").arg(backupPathFor(subject.library), cause);
    case Step::PutInPlace:
        return dozuvoze::tr("cannot put the new library in place: %1; nothing was changed").arg(cause);
    case Step::NotASlide:
        return dozuvoze::tr("not a slide: it does not begin with a slide header");
    case Step::KeepOldData:
        return dozuvoze::tr("cannot keep the entry's former bytes: %1; nothing was changed").arg(cause);
    // These steps have no text of their own and share the closing sentence. With no default case,
    // a compiler that checks switches over enums can point out a step added later without a text.
    case Step::Arguments:
    case Step::None:
        break;
    }
    return dozuvoze::tr("the change was refused; nothing was changed");
}

// Most results explain themselves whatever step was reached. Failed does not, so it leaves the
// switch and is told by its step in failedReason. Done leaves the same way, but finishStatus
// returns before it could get here.
QString resultReason(ChangeCode result, const ChangeStatus& status, const ChangeSubject& subject)
{
    switch (result) {
    case ChangeCode::Busy:
        // The wait is told in whole seconds by integer division: 2500 milliseconds would read as
        // 2.
        return dozuvoze::tr("another process kept it locked for %1 seconds while changing it; nothing was changed, try again")
            .arg(kLibraryLockWaitMilliseconds / 1000);
    case ChangeCode::BackupStands:
        return dozuvoze::tr("a file stands at its backup path %1: it may be a copy someone keeps or another program's "
                  "backup in use, so it was left alone and nothing was changed; move it away, or remove it if it is "
                  "not needed")
            .arg(backupPathFor(subject.library));
    case ChangeCode::BackupInUse:
        return dozuvoze::tr("its backup file %1 was in use for %2 seconds by a change of another library whose backup "
                  "has the same name; nothing was changed, try again")
            .arg(backupPathFor(subject.library))
            .arg(kLibraryLockWaitMilliseconds / 1000);
    case ChangeCode::BackupKept:
        return dozuvoze::tr("the change failed and the library was replaced meanwhile by something else; its former "
                  "content is kept in %1")
            .arg(backupPathFor(subject.library));
    case ChangeCode::NameTaken:
    case ChangeCode::NoSuchEntry:
        // Told where the directory was read; these only stand in.
        return result == ChangeCode::NameTaken ? dozuvoze::tr("the name is taken by another entry")
                                                 : dozuvoze::tr("no entry carries the name");
    case ChangeCode::EntryChanged:
        // Told where the entry was read; this only stands in.
        return dozuvoze::tr("the entry is no longer as expected: another program changed it; nothing was changed");
    case ChangeCode::Failed:
    case ChangeCode::Done:
        break;
    }
    return failedReason(status, subject);
}

} // namespace

// Turns a result and what was noted on the way into the status handed to callers. A reason already
// set where the failure was found is kept, since it can name entries that are not known here; the
// general text fills in only when it is empty, or when the result is BackupKept.
ChangeStatus finishStatus(ChangeCode result, ChangeStatus status, const ChangeSubject& subject)
{
    // A success drops whatever step, error or reason the status had gathered, so nothing stale is
    // shown.
    if (result == ChangeCode::Done)
        return ChangeStatus();
    status.code = result;
    // For the other results the code alone tells what happened, so a step or errno left from the
    // way there is cleared. This comes before the file is chosen, which depends on the step.
    if (result != ChangeCode::Failed && result != ChangeCode::BackupKept) {
        status.step = Step::None;
        status.systemError = 0;
    }
    // Only a plain failure can be about the source. BackupKept speaks of the library even when
    // reading the source was the step that failed.
    status.file = isAboutSource(status.step) && result == ChangeCode::Failed ? subject.source : subject.library;
    // BackupKept tells more than the step that failed before it.
    if (result == ChangeCode::BackupKept || status.reason.isEmpty())
        status.reason = resultReason(result, status, subject);
    return status;
}

// existing is the name as the library holds it, asked the one wanted. With "Logo" stored and
// "LOGO" asked, the second text names both; an empty or equal existing gives the short one.
QString nameTakenReason(const QString& existing, const QString& asked)
{
    if (existing.isEmpty() || existing == asked)
        return dozuvoze::tr("an entry named %1 exists already").arg(asked);
    return dozuvoze::tr("an entry named %1 exists already; names are found ignoring letter case, so %2 could never be read back")
        .arg(existing, asked);
}

// nearly is an entry's name that differs from name in letter case, or empty if there is none, as
// nameIgnoringCase returns it.
QString noSuchEntryReason(const QString& name, const QString& nearly)
{
    if (nearly.isEmpty())
        return dozuvoze::tr("no entry named %1").arg(name);
    return dozuvoze::tr("no entry named exactly %1 (letter case counts; there is %2)").arg(name, nearly);
}

// A failed search and a search without a match both give an empty string, so a caller cannot tell
// them apart; noSuchEntryReason then simply mentions no near name.
QString nameIgnoringCase(QFile& library, const QString& name)
{
    EntryMatch match;
    return findEntry(&library, name, &match) && match.found ? readerName(match.entry) : QString();
}

QString ambiguousNameReason(const QString& name)
{
    return dozuvoze::tr("the name %1 is ambiguous: more than one entry's stored name reads as it, since bytes that are "
                      "no text in the system's encoding read alike; nothing was changed")
        .arg(name);
}

// Reads the directory from the start and returns true, with failure filled in, when two entries
// that match name differ in their stored bytes in a way that decoding loses. A header that cannot
// be read in full counts as not ambiguous, and the signature is not looked at here.
bool refuseAmbiguousName(QFile& library, const QString& name, ChangeStatus* failure)
{
    char head[kImageLibHeaderSize];
    bool ambiguous = false;
    if (library.seek(0) && library.read(head, kImageLibHeaderSize) == kImageLibHeaderSize) {
        ImageLibHeader header;
        decodeHeader(head, &header);
        QByteArray first;
        bool found = false;
        char record[kImageLibEntrySize];
        // A count larger than the file ends with the file.
        for (int32_t i = 0; i < header.count && !ambiguous; ++i) {
            if (library.read(record, kImageLibEntrySize) != kImageLibEntrySize)
                break;
            ImageLibEntry entry;
            decodeEntry(record, &entry);
            if (!storedNameEquals(entry, name))
                continue;
            // The first match only lends its bytes; each later match is compared with them, and
            // the loop ends at the first ambiguous pair.
            if (!found) {
                found = true;
                first = storedNameBytes(entry);
            } else {
                ambiguous = internal::alikeOnlyByLossyDecoding(first, storedNameBytes(entry));
            }
        }
    }
    // Both outcomes leave the file at its beginning, not somewhere in the directory.
    library.seek(0);
    if (!ambiguous)
        return false;
    // Step::Arguments has no text in failedReason, so without a reason set here the user would
    // read only that the change was refused.
    failure->reason = ambiguousNameReason(name);
    failAt(failure, Step::Arguments, 0);
    return true;
}

QString noSuchSlideReason(const QString& name)
{
    return dozuvoze::tr("no slide named %1").arg(name);
}

// Meant for a backup path already known to lead to the library's own file; only the wording is
// decided here. Equal paths come from the suffix, different ones from a second name of the same
// file.
QString backupIsLibraryReason(const QString& backupPath, const QString& canonicalPath)
{
    if (backupPath == canonicalPath)
        return dozuvoze::tr("a library whose suffix is bak cannot be changed: its backup file would be the library itself");
    return dozuvoze::tr("its backup path %1 is another name of this library itself (a hard link), so no backup can be "
                      "made there; nothing was changed; remove that name (the library keeps its content) or give the "
                      "library another name")
        .arg(backupPath);
}

namespace {

// The order matters: version and count mean something only once the signature is the expected one.
// The last text remains for a header that passes all these checks and was refused for something
// else.
QString imageLibHeaderReason(const ImageLibHeader& header)
{
    if (std::memcmp(header.signature, kSignature, sizeof kSignature) != 0)
        return dozuvoze::tr("its header does not begin with exactly \"IMGLIB \"; such a library is only read, never changed");
    if (header.version != kVersion)
        return dozuvoze::tr("its header gives version %1; the writers change version 1 only").arg(header.version);
    if (header.count == 0)
        return dozuvoze::tr("has no entries");
    if (header.count < 0)
        return dozuvoze::tr("its header gives a negative number of entries (%1)").arg(header.count);
    return dozuvoze::tr("its header is not one that the writers change");
}

} // namespace

// The header is explained only if no step has failed yet; otherwise the reason of the earlier
// failure stands.
bool refuseHeader(ChangeStatus* failure, const ImageLibHeader& header)
{
    if (failure->step == Step::None)
        failure->reason = imageLibHeaderReason(header);
    return failAt(failure, Step::NotChangeable, 0);
}

// Gives the first objection that applies, or an empty string when the arguments are in order.
// nameStorable is the caller's finding, asked only after the empty name and the NUL, which have
// texts of their own.
QString argumentsReason(const QString& libraryPath, const QString& name, bool nameStorable, bool slideLibrary,
                        unsigned short entryType)
{
    if (libraryPath.isEmpty())
        return dozuvoze::tr("no library was given");
    if (name.isEmpty())
        return dozuvoze::tr("the entry name is empty");
    if (name.contains(QChar(0)))
        return dozuvoze::tr("the entry name holds a NUL character");
    if (!nameStorable)
        return slideLibrary ? dozuvoze::tr("the entry name %1 cannot be stored: a slide library's names are 1 to %2 bytes of "
                                 "its 8-bit encoding")
                                  .arg(name)
                                  .arg(kMaxSlideEntryNameBytes)
                            : dozuvoze::tr("the entry name cannot be stored: it is longer than %1 characters")
                                  .arg(kMaxEntryNameLength);
    // The type is unsigned, so one upper bound is enough: 2 passes, 3 is refused.
    if (entryType > kImageTypeSlide)
        return dozuvoze::tr("the entry type %1 is none of bitmap (0), metafile (1) and slide (2)").arg(entryType);
    return QString();
}

QString entryChangedReason(const QString& name)
{
    return dozuvoze::tr("the entry %1 is no longer as expected: another program changed it; nothing was changed").arg(name);
}

QString entryGoneReason(const QString& name)
{
    return dozuvoze::tr("the entry %1 is gone: another program removed or renamed it; nothing was changed").arg(name);
}

QString nameGivenReason(const QString& name)
{
    return dozuvoze::tr("another program gave an entry the name %1; nothing was changed").arg(name);
}

} // namespace imagelib

// For callers that have only a result and a path. The status starts without a step, so a plain
// Failed ends in the general sentence about a refused change.
ChangeStatus changeStatus(ChangeCode result, const QString& libraryPath)
{
    ChangeStatus status;
    // What stands at the backup path is told as the writers tell it.
    const QString backupPath = backupPathFor(libraryPath);
    // The reason has to be set before finishStatus, which keeps it. Its own text for BackupStands
    // suggests moving or removing the file, and here that file is the library itself.
    if (result == ChangeCode::BackupStands && isSameFile(libraryPath, backupPath))
        status.reason = imagelib::backupIsLibraryReason(backupPath, QFileInfo(libraryPath).canonicalFilePath());
    return imagelib::finishStatus(result, status, imagelib::ChangeSubject{libraryPath, QString(), false});
}

} // namespace dz
