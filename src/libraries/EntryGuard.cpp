// The checks of the guarded changes: what an entry held, read under the change's
// lock, compared with what the caller expects.

#include "libraries/EntryGuard_p.h"

#include "libraries/ImageLibFormat_p.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dz {
namespace imagelib {

// Reads what a library entry holds and compares it with what the caller expects, so that a change
// goes ahead only on the entry it was meant for. guardImageLibEntry() looks the name up, has the
// entry hashed and, if asked, copied to a sink, then compares and rewinds the library.
// readLeftEntry() takes the same kind of state from the replacement once it has been written.
// guardedStatus() finally rewords refusals for callers that gave an expectation.
bool readEntryState(QIODevice& device, const LibraryDirectory& directory, int position, EntryState* state,
                    QIODevice* sink, ChangeStatus* failure)
{
    *state = EntryState();
    // A position outside the directory, such as the -1 of a failed lookup, is a valid answer: the
    // state says absent and nothing has failed.
    if (position < 0 || position >= directory.entries.size())
        return true;
    const LibraryEntry& entry = directory.entries.at(position);
    state->present = true;
    state->storedName = entry.storedName;
    state->type = entry.type;
    state->size = entry.size;
    state->position = position;
    // Subtracting the size avoids an overflow that adding it to the offset could cause. In a file
    // of 1000 bytes an entry of 200 may start at 800 but not at 801.
    if (entry.size < 0 || entry.dataOffset < 0 || entry.dataOffset > directory.fileSize - entry.size)
        return failAt(failure, Step::ReadLibrary, 0);
    const qint64 was = device.pos();
    errno = 0;
    if (!device.seek(entry.dataOffset))
        return failAt(failure, Step::ReadLibrary, errno);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk;
    // An entry of 2.5 MiB is read as 1, 1 and 0.5 MiB; an empty one skips the loop and gets the
    // hash of no bytes.
    for (qint64 left = entry.size; left > 0;) {
        const qint64 length = std::min(left, kCopyChunkSize);
        chunk.resize(int(length));
        if (!readExactly(device, chunk.data(), length, failure, Step::ReadLibrary))
            return false;
        hash.addData(chunk.constData(), int(length));
        // The sink receives the very bytes that were hashed. After a failure it may hold only part
        // of the entry.
        if (sink && !writeExactly(*sink, chunk.constData(), length, failure, Step::KeepOldData))
            return false;
        left -= length;
    }
    state->sha256 = hash.result();
    errno = 0;
    return device.seek(was) || failAt(failure, Step::ReadLibrary, errno);
}

bool readLeftEntry(QIODevice& replacement, int position, EntryState* state, ChangeStatus* failure)
{
    const LibraryDirectory directory = readLibraryDirectory(&replacement);
    // A negative position asks for the last entry; in an empty directory it stays -1 and fails the
    // range test below.
    if (position < 0)
        position = int(directory.entries.size()) - 1;
    // The change has just written that entry: one missing is a write that failed.
    if (position < 0 || position >= directory.entries.size())
        return failAt(failure, Step::WriteNewLibrary, 0);
    return readEntryState(replacement, directory, position, state, nullptr, failure);
}

bool meetsExpectation(const EntryGuard& guard, const EntryState& found, const QString& name, ChangeStatus* failure)
{
    if (!guard.expected || sameEntry(*guard.expected, found))
        return true;
    // The entry counts as gone only when one was expected and none is found; one that appears
    // where none was expected is reported as changed.
    failure->reason = found.present || !guard.expected->present ? entryChangedReason(name) : entryGoneReason(name);
    return false;
}

int imageLibPosition(const LibraryDirectory& directory, const QString& name)
{
    for (int i = 0; i < directory.entries.size(); ++i) {
        const QByteArray& stored = directory.entries.at(i).storedName;
        // The zeroed entry leaves zeros after a short stored name, and the copy is cut at the size
        // of the name array.
        ImageLibEntry entry{};
        std::memcpy(entry.name, stored.constData(), std::min(sizeof entry.name, size_t(stored.size())));
        if (storedNameEquals(entry, name))
            return i;
    }
    return -1;
}

ChangeCode guardImageLibEntry(LibraryChange& change, const QString& name, EntryGuard& guard, bool keepOldData)
{
    QFile& library = change.library();
    const LibraryDirectory directory = readLibraryDirectory(&library);
    if (!readEntryState(library, directory, imageLibPosition(directory, name), &guard.found,
                        keepOldData ? guard.oldData : nullptr, change.failure()))
        return ChangeCode::Failed;
    // The comparison comes after the read, so oldData may already be filled when EntryChanged is
    // returned.
    if (!meetsExpectation(guard, guard.found, name, change.failure()))
        return ChangeCode::EntryChanged;
    // Reading the directory may move the position; the library goes back to offset 0, where
    // openLibrary() left it.
    errno = 0;
    if (!library.seek(0)) {
        failAt(change.failure(), Step::ReadLibrary, errno);
        return ChangeCode::Failed;
    }
    return ChangeCode::Done;
}

ChangeStatus guardedStatus(ChangeStatus status, const EntryGuard& guard, const QString& name,
                           const QString& newName)
{
    if (!guard.expected)
        return status;
    // With an expectation, a missing or already taken name means that the library differs from
    // what the caller saw, so both become EntryChanged.
    if (status.code == ChangeCode::NoSuchEntry) {
        status.code = ChangeCode::EntryChanged;
        status.reason = entryGoneReason(name);
    } else if (status.code == ChangeCode::NameTaken) {
        status.code = ChangeCode::EntryChanged;
        status.reason = nameGivenReason(newName);
    }
    return status;
}

} // namespace imagelib
} // namespace dz
