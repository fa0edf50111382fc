#ifndef DOZUVOZE_ENTRYGUARD_P_H
#define DOZUVOZE_ENTRYGUARD_P_H

// What the guarded changes of both library kinds share (EntryGuard,
// DzLibraryChange.h): an entry's state read under the change's lock, the check
// of the expectation, and the refusals in words.

#include "DzLibraries.h"
#include "DzLibraryChange.h"
#include "libraries/ChangeRunner_p.h"

namespace dz {
namespace imagelib {

// The state of the entry at position of directory, read from device (the open
// library the directory was read from, random access); absent for a position
// outside it. Its bytes are also copied to sink when one is given. The device is
// left at the position it had. False, recorded (ReadLibrary; KeepOldData for the
// sink), when a read or a write fails.
bool readEntryState(QIODevice& device, const LibraryDirectory& directory, int position, EntryState* state,
                    QIODevice* sink, ChangeStatus* failure);

// The state of the entry at position (the last for a negative one) of the new
// library being written to replacement, for EntryGuard::left.
bool readLeftEntry(QIODevice& replacement, int position, EntryState* state, ChangeStatus* failure);

// True when found meets guard's expectation, or there is none; otherwise records
// why, naming name.
bool meetsExpectation(const EntryGuard& guard, const EntryState& found, const QString& name, ChangeStatus* failure);

// The position of the first entry whose stored name is exactly name, as the image
// library changes match; -1 when none.
int imageLibPosition(const LibraryDirectory& directory, const QString& name);

// For a guarded change of an image library whose library the change has open and
// locked: reads the entry that name finds into guard.found (its old bytes to
// guard.oldData when keepOldData) and checks the expectation. Done to go on; the
// library stands at offset 0 then.
ChangeCode guardImageLibEntry(LibraryChange& change, const QString& name, EntryGuard& guard, bool keepOldData);

// The status of a guarded change: under an expectation, an entry that is gone
// (NoSuchEntry) and a name that is taken (NameTaken, newName) are EntryChanged.
ChangeStatus guardedStatus(ChangeStatus status, const EntryGuard& guard, const QString& name,
                           const QString& newName);

// ---- the reasons (ChangeReason.cpp) ----
QString entryChangedReason(const QString& name);
QString entryGoneReason(const QString& name);
QString nameGivenReason(const QString& name);

} // namespace imagelib
} // namespace dz

#endif
