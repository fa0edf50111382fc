// Changes of an existing slide library: the old library is read under its lock,
// the new one written beside it by the writer's own header and entry code and
// put in place by the image libraries' change path (without its backup).

#include "DzSlideLibraryChange.h"

#include "DzLibraries.h"
#include "DzReading.h"
#include "DzSlide.h"
#include "DzSlideLibraryWriter.h"
#include "KtKernel.h"
#include "libraries/EntryNames_p.h"
#include "libraries/EntryGuard_p.h"
#include "libraries/ChangeRunner_p.h"
#include "libraries/ImageLibFormat_p.h"
#include "libraries/SlideLibFormat_p.h"
#include "slidelib/SlideLibWriter_p.h"

#include <QCoreApplication>
#include <QFile>
#include <QVector>
#include <cerrno>
#include <sys/stat.h>

namespace dz {
namespace {

using imagelib::LibraryChange;
using Step = ChangeStatus::Step;

enum class Edit { Add, Replace, Delete, Rename, Move };

// Aggregate-initialised with every field, in their order.
struct Request
{
    Edit edit = Edit::Add;
    QString name;      // the entry changed (for Add: the new entry's name)
    QString newName;   // Rename
    QString slidePath; // Add, Replace
    int position = 0;  // Move
};

// One entry of the new library: its name bytes and where its bytes come from.
struct PlannedEntry
{
    QByteArray name;
    bool fromSource = false; // the slide file of the request, else the old library
    qint64 offset = 0;       // in the old library
    qint64 size = 0;
};

bool fail(ChangeStatus* failure, Step step, int systemError = 0)
{
    return imagelib::failAt(failure, step, systemError);
}

// The 8-bit name a new name is stored as; empty when it cannot be (empty, too
// long, a NUL, a character the encoding lacks).
QByteArray storableName(const QString& name)
{
    if (name.isEmpty() || name.contains(QChar(0)))
        return QByteArray();
    const QByteArray bytes = CKtString::toEightBit(name);
    if (bytes.isEmpty() || bytes.size() > kMaxSlideEntryNameBytes || bytes.contains('\0')
        || CKtString::fromEightBit(bytes.constData(), bytes.size()) != name)
        return QByteArray();
    return bytes;
}

// The first entry other than except that carries name, letter case ignored; -1
// when none.
int entryNamed(const LibraryDirectory& directory, const QString& name, int except)
{
    const internal::ReaderNameMatcher wanted(name);
    for (int i = 0; i < directory.entries.size(); ++i) {
        if (i != except && wanted.matchesName(directory.entries.at(i).name))
            return i;
    }
    return -1;
}

// Whether a later entry than found, matched by the same rule, is told apart
// from it only by bytes the decoding loses.
bool namedAmbiguously(const LibraryDirectory& directory, const QString& name, int found)
{
    const internal::ReaderNameMatcher wanted(name);
    const QByteArray& chosen = directory.entries.at(found).storedName;
    for (int i = found + 1; i < directory.entries.size(); ++i) {
        const LibraryEntry& other = directory.entries.at(i);
        if (wanted.matchesName(other.name) && internal::alikeOnlyByLossyDecoding(chosen, other.storedName))
            return true;
    }
    return false;
}

// The readers take the directory whole: every slide lies in the file, none
// before the one listed ahead of it. Empty when so, otherwise why not.
QString notChangeableReason(const LibraryDirectory& directory)
{
    if (directory.kind != LibraryKind::SlideLibrary)
        return QCoreApplication::translate("dozuvoze", "not a slide library any more; nothing was changed");
    if (!directory.endEntryPresent)
        return QCoreApplication::translate(
            "dozuvoze", "its directory has no end entry; such a library is only read, never changed");
    const unsigned broken = EntryDamage::StartsPastEnd | EntryDamage::NextEntryBeforeIt | EntryDamage::RunsPastEnd;
    for (const LibraryEntry& entry : directory.entries) {
        if ((entry.damage & broken) || entry.size < 0)
            return QCoreApplication::translate(
                       "dozuvoze", "the entry %1 is damaged: it does not lie whole in the file after the one "
                                   "before it; such a library is only read, never changed")
                .arg(entry.name);
    }
    return QString();
}

bool sameFile(const QFile& a, const QFile& b)
{
    return isSameOpenFile(a.handle(), b.handle());
}

// Opens the slide to store and checks that it is one; *size is its length.
bool openSlide(const QString& path, const QFile& library, QFile* source, qint64* size, ChangeStatus* failure)
{
    source->setFileName(path);
    errno = 0;
    if (!source->open(QIODevice::ReadOnly))
        return fail(failure, Step::OpenSource, errno);
    if (sameFile(*source, library))
        return fail(failure, Step::SourceIsLibrary);
    *size = source->size();
    errno = 0;
    const QByteArray head = source->read(kMaxSlideHeaderSize);
    if (head.size() < kMaxSlideHeaderSize && source->error() != QFileDevice::NoError)
        return fail(failure, Step::ReadSource, errno);
    if (!decodeSlideHeader(head).isSlide) {
        failure->reason = slideHeaderReason(head);
        return fail(failure, Step::NotASlide);
    }
    return source->seek(0) || fail(failure, Step::ReadSource, errno);
}

// Writes the planned library into out: the header and directory as the writer
// writes them, then the slides, consecutive old ones in one copy.
bool writePlanned(const QVector<PlannedEntry>& plan, QFile& library, QFile& source, QIODevice& out,
                  ChangeStatus* failure)
{
    QVector<QByteArray> names;
    QVector<qint64> sizes;
    names.reserve(plan.size());
    sizes.reserve(plan.size());
    for (const PlannedEntry& entry : plan) {
        names.append(entry.name);
        sizes.append(entry.size);
    }
    const QByteArray directory = slidelib::headAndDirectory(names, sizes);
    if (!imagelib::writeExactly(out, directory.constData(), directory.size(), failure, Step::WriteNewLibrary))
        return false;

    for (int i = 0; i < plan.size();) {
        const PlannedEntry& entry = plan.at(i);
        if (entry.fromSource) {
            if (!imagelib::copyBytes(source, out, entry.size, failure, Step::ReadSource, Step::WriteNewLibrary))
                return false;
            // A slide that grew since it was measured is not stored cut.
            char beyond;
            if (source.read(&beyond, 1) != 0)
                return fail(failure, Step::ReadSource);
            ++i;
            continue;
        }
        qint64 runSize = entry.size;
        int next = i + 1;
        while (next < plan.size() && !plan.at(next).fromSource && plan.at(next).offset == entry.offset + runSize)
            runSize += plan.at(next++).size;
        errno = 0;
        if (!library.seek(entry.offset))
            return fail(failure, Step::ReadLibrary, errno);
        if (!imagelib::copyBytes(library, out, runSize, failure, Step::ReadLibrary, Step::WriteNewLibrary))
            return false;
        i = next;
    }
    return true;
}

// The refusals of one request against the library's directory, and its plan.
ChangeCode planChange(const Request& request, const LibraryDirectory& directory, qint64 sourceSize,
                        QVector<PlannedEntry>* plan, ChangeStatus* failure)
{
    const QString notChangeable = notChangeableReason(directory);
    if (!notChangeable.isEmpty()) {
        if (failure->step == Step::None)
            failure->reason = notChangeable;
        fail(failure, Step::NotChangeable);
        return ChangeCode::Failed;
    }
    const int found = request.edit == Edit::Add ? -1 : directory.find(request.name, Qt::CaseInsensitive);
    if (request.edit != Edit::Add && found < 0) {
        failure->reason = imagelib::noSuchSlideReason(request.name);
        return ChangeCode::NoSuchEntry;
    }
    if (found >= 0 && namedAmbiguously(directory, request.name, found)) {
        failure->reason = imagelib::ambiguousNameReason(request.name);
        fail(failure, Step::Arguments);
        return ChangeCode::Failed;
    }
    const QString& newName = request.edit == Edit::Rename ? request.newName : request.name;
    const int taker = request.edit == Edit::Add || request.edit == Edit::Rename
        ? entryNamed(directory, newName, found)
        : -1;
    if (taker >= 0) {
        failure->reason = imagelib::nameTakenReason(directory.entries.at(taker).name, newName);
        return ChangeCode::NameTaken;
    }

    plan->reserve(directory.entries.size() + 1);
    for (int i = 0; i < directory.entries.size(); ++i) {
        const LibraryEntry& old = directory.entries.at(i);
        PlannedEntry entry{old.storedName, false, old.dataOffset, old.size};
        if (i == found) {
            if (request.edit == Edit::Delete)
                continue;
            if (request.edit == Edit::Replace) {
                entry.fromSource = true;
                entry.size = sourceSize;
            } else if (request.edit == Edit::Rename) {
                entry.name = storableName(request.newName);
            }
        }
        plan->append(entry);
    }
    if (request.edit == Edit::Add)
        plan->append(PlannedEntry{storableName(request.name), true, 0, sourceSize});
    if (request.edit == Edit::Move) {
        const PlannedEntry moved = plan->takeAt(found);
        plan->insert(qBound(0, request.position, plan->size()), moved);
    }

    qint64 librarySize = slidelib::dataAreaStart(qint64(plan->size()) + 1);
    for (const PlannedEntry& entry : *plan)
        librarySize += entry.size;
    if (librarySize > slidelib::kLargestLibrary || plan->size() >= kMaxListedEntries) {
        fail(failure, Step::TooLarge);
        return ChangeCode::Failed;
    }
    return ChangeCode::Done;
}

// Where the entry a change touches is after it: -1 when it went.
int leftPosition(const Request& request, int found, int entries)
{
    switch (request.edit) {
    case Edit::Add:
        return entries - 1;
    case Edit::Move:
        return qBound(0, request.position, entries - 1);
    case Edit::Delete:
        return -1;
    case Edit::Replace:
    case Edit::Rename:
        break;
    }
    return found;
}

ChangeCode runChange(LibraryChange& change, const Request& request, const QString& libraryPath, EntryGuard* guard,
                       int wait)
{
    ChangeStatus* failure = change.failure();
    const ChangeCode opened = change.openLibrary(libraryPath, wait);
    if (opened != ChangeCode::Done)
        return opened;
    QFile& library = change.library();
    const LibraryDirectory directory = readLibraryDirectory(&library);
    if (directory.kind == LibraryKind::Neither && directory.notALibrary == NotALibraryCode::CannotRead) {
        fail(failure, Step::ReadLibrary, errno);
        return ChangeCode::Failed;
    }

    QFile source;
    qint64 sourceSize = 0;
    const bool takesSlide = request.edit == Edit::Add || request.edit == Edit::Replace;
    // The plan's refusals come first: a name that is taken says more than a bad slide.
    QVector<PlannedEntry> plan;
    const ChangeCode planned = planChange(request, directory, 0, &plan, failure);
    if (planned != ChangeCode::Done)
        return planned;
    const int found = request.edit == Edit::Add ? -1 : directory.find(request.name, Qt::CaseInsensitive);
    if (guard) {
        const bool keepsOld = request.edit == Edit::Delete || request.edit == Edit::Replace;
        if (!imagelib::readEntryState(library, directory, found, &guard->found, keepsOld ? guard->oldData : nullptr,
                                      failure))
            return ChangeCode::Failed;
        // An add's condition is a free name, which the plan checked.
        if (request.edit != Edit::Add && !imagelib::meetsExpectation(*guard, guard->found, request.name, failure))
            return ChangeCode::EntryChanged;
    }
    if (takesSlide) {
        if (!openSlide(request.slidePath, library, &source, &sourceSize, failure))
            return ChangeCode::Failed;
        plan.clear();
        if (planChange(request, directory, sourceSize, &plan, failure) != ChangeCode::Done)
            return ChangeCode::Failed;
    }
    if (!change.createReplacement() || !writePlanned(plan, library, source, change.replacement(), failure))
        return change.abandon(ChangeCode::Failed);
    const int left = leftPosition(request, found, plan.size());
    if (guard && left >= 0 && !imagelib::readLeftEntry(change.replacement(), left, &guard->left, failure))
        return change.abandon(ChangeCode::Failed);
    return change.finish();
}

ChangeStatus changeSlideLibrary(const QString& libraryPath, const Request& request, int wait,
                                EntryGuard* guard = nullptr)
{
    const bool namesNew = request.edit == Edit::Add || request.edit == Edit::Rename;
    const QString& newName = request.edit == Edit::Rename ? request.newName : request.name;
    const bool takesSlide = request.edit == Edit::Add || request.edit == Edit::Replace;
    const imagelib::ChangeSubject subject{libraryPath, request.slidePath, true};
    LibraryChange change;
    ChangeStatus* failure = change.failure();
    if (libraryPath.isEmpty() || request.name.isEmpty() || (namesNew && storableName(newName).isEmpty())
        || (takesSlide && request.slidePath.isEmpty())) {
        failure->reason = imagelib::argumentsReason(libraryPath, request.name.isEmpty() ? request.name : newName,
                                                    !namesNew || !storableName(newName).isEmpty(), true);
        fail(failure, Step::Arguments);
        return imagelib::finishStatus(ChangeCode::Failed, *failure, subject);
    }
    const ChangeCode result = runChange(change, request, libraryPath, guard, wait);
    return imagelib::finishStatus(result, *failure, subject);
}

} // namespace

QByteArray newSlideLibraryHead(const QByteArray& name)
{
    // The one entry's data follow the directory at once: its size plays no part.
    return slidelib::headAndDirectory({name}, {0});
}

QByteArray slideLibraryStoredName(const QString& name)
{
    return storableName(name);
}

ChangeStatus addSlideLibraryEntry(const QString& libraryPath, const QString& entryName, const QString& slidePath,
                                  int waitMilliseconds)
{
    return changeSlideLibrary(libraryPath, Request{Edit::Add, entryName, QString(), slidePath, 0}, waitMilliseconds);
}

ChangeStatus replaceSlideLibraryEntry(const QString& libraryPath, const QString& entryName,
                                      const QString& slidePath, int waitMilliseconds)
{
    return changeSlideLibrary(libraryPath, Request{Edit::Replace, entryName, QString(), slidePath, 0},
                              waitMilliseconds);
}

ChangeStatus deleteSlideLibraryEntry(const QString& libraryPath, const QString& entryName, int waitMilliseconds)
{
    return changeSlideLibrary(libraryPath, Request{Edit::Delete, entryName, QString(), QString(), 0}, waitMilliseconds);
}

ChangeStatus renameSlideLibraryEntry(const QString& libraryPath, const QString& oldName, const QString& newName,
                                     int waitMilliseconds)
{
    return changeSlideLibrary(libraryPath, Request{Edit::Rename, oldName, newName, QString(), 0}, waitMilliseconds);
}

ChangeStatus moveSlideLibraryEntry(const QString& libraryPath, const QString& entryName, int position,
                                   int waitMilliseconds)
{
    return changeSlideLibrary(libraryPath, Request{Edit::Move, entryName, QString(), QString(), position},
                              waitMilliseconds);
}

namespace {

ChangeStatus changeGuarded(const QString& libraryPath, const Request& request, EntryGuard& guard, int wait)
{
    guard.found = guard.left = EntryState();
    const QString& newName = request.edit == Edit::Rename ? request.newName : request.name;
    return imagelib::guardedStatus(changeSlideLibrary(libraryPath, request, wait, &guard), guard, request.name,
                                   newName);
}

} // namespace

ChangeStatus addSlideLibraryEntry(const QString& libraryPath, const QString& entryName, const QString& slidePath,
                                  EntryGuard& guard, int waitMilliseconds)
{
    return changeGuarded(libraryPath, Request{Edit::Add, entryName, QString(), slidePath, 0}, guard,
                         waitMilliseconds);
}

ChangeStatus replaceSlideLibraryEntry(const QString& libraryPath, const QString& entryName,
                                      const QString& slidePath, EntryGuard& guard, int waitMilliseconds)
{
    return changeGuarded(libraryPath, Request{Edit::Replace, entryName, QString(), slidePath, 0}, guard,
                         waitMilliseconds);
}

ChangeStatus deleteSlideLibraryEntry(const QString& libraryPath, const QString& entryName, EntryGuard& guard,
                                     int waitMilliseconds)
{
    return changeGuarded(libraryPath, Request{Edit::Delete, entryName, QString(), QString(), 0}, guard,
                         waitMilliseconds);
}

ChangeStatus renameSlideLibraryEntry(const QString& libraryPath, const QString& oldName, const QString& newName,
                                     EntryGuard& guard, int waitMilliseconds)
{
    return changeGuarded(libraryPath, Request{Edit::Rename, oldName, newName, QString(), 0}, guard,
                         waitMilliseconds);
}

ChangeStatus moveSlideLibraryEntry(const QString& libraryPath, const QString& entryName, int position,
                                   EntryGuard& guard, int waitMilliseconds)
{
    return changeGuarded(libraryPath, Request{Edit::Move, entryName, QString(), QString(), position}, guard,
                         waitMilliseconds);
}

} // namespace dz
