#ifndef DOZUVOZE_SLIDELIBWRITER_P_H
#define DOZUVOZE_SLIDELIBWRITER_P_H

// The one slide library writer, behind both CDoZuvoze::createSlideLibrary and
// dz::writeSlideLibrary. Its inputs are dz::SlideLibraryInput; a policy says where
// the two callers differ: the name each input is stored under, whether names that
// readers cannot find again are refused, and where the progress messages go.
// createSlideLibrary adds its own failure message and puts the file at its path.

#include "DzSlideLibraryWriter.h"
#include "SlideLibrary.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>

#include <functional>

class QIODevice;

namespace dz {
namespace slidelib {

struct WriterPolicy
{
    // The 8-bit name input i is stored under; at most 32 bytes of it reach the
    // directory, NUL-terminated only when shorter.
    std::function<QByteArray(int)> entryName;
    // Refuse a name of more than kMaxSlideEntryNameBytes bytes and a name given
    // twice, ignoring letter case, as readers compare names; otherwise both are
    // stored as the fixed field allows. An empty name is always refused: its entry
    // would read as the directory's end.
    bool refuseUnfindableNames = true;
    // Receives the steps and one message per input (code 1); never a failure.
    SlideLibraryProgress progress = nullptr;
};

// What the writer refuses before a byte is written; on success librarySize is the
// size the library will have.
SlideLibraryWriteStatus checkInputs(const QVector<SlideLibraryInput>& inputs, const WriterPolicy& policy);

// Checks, then writes header, directory and inputs front to back into library and
// leaves it open; what was written before a failure stays in the device.
SlideLibraryWriteStatus writeInputs(const QVector<SlideLibraryInput>& inputs, QIODevice* library,
                                    const WriterPolicy& policy);

// Header and directory of a library whose entries are stored in this order under
// these names with these sizes, their data following from the directory's end:
// the bytes every writer of slide libraries puts before the data. A multibyte
// character that straddles byte 32 of a name is cut, as the fixed field demands.
QByteArray headAndDirectory(const QVector<QByteArray>& names, const QVector<qint64>& sizes);

// The first pass of creation. Builds the chain as PrepareSlidesImageList does and, when
// prepared is given, records every input that became a node with its measured size;
// small inputs are then read at once and held, so that the second pass need not open
// them again (bounded by kHeldInputLimit each and kHeldTotalLimit in all).
bool prepareInputs(const QStringList& slidePaths, ImageList& head, int& nodeCount,
                   int (*progress)(int, QString, void*), QVector<SlideLibraryInput>* prepared);

} // namespace slidelib
} // namespace dz

#endif
