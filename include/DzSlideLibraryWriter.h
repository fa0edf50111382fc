#ifndef DOZUVOZE_DZSLIDELIBRARYWRITER_H
#define DOZUVOZE_DZSLIDELIBRARYWRITER_H

// Extension API: writing a slide library into any device, from inputs the caller
// may have read already, with a result that says why a library was not written.
//
// CDoZuvoze::createSlideLibrary takes paths only, writes only to a path and tells a
// failure as one progress message. writeSlideLibrary writes the same layout (see
// SlideLibrary.h) and stores every input unchanged under the same name, but
//   - takes each input as its bytes already read, as an open device, or as a path
//     that it opens when the input's turn comes, so that a caller which looked at
//     its inputs need not open them again;
//   - writes front to back into any device: a file the caller puts in place once
//     it is complete, a pipe, standard output;
//   - refuses, before a byte is written, what would make a library whose slides
//     cannot all be found again (checkSlideLibraryInputs): an entry name that is
//     empty, one longer than kMaxSlideEntryNameBytes, a name given twice (readers
//     match names ignoring letter case and take the first), and inputs that add up
//     to a library of 4 GiB or more (its offsets are 32-bit); every name is
//     looked at before the sizes, and the first input at fault is named;
//   - stops at the first input that does not open, cannot be read or no longer
//     holds the bytes it was measured with, instead of leaving it out.
// The callback receives the progress messages of createSlideLibrary, translated in
// the context "DoZuvoze" ("\nSlide library creation started...", "\nCreating
// header", "Processing %1 file" per input, code 1), never a failure text: the
// result says what went wrong, with its reason in words (DzStatus.h).
//
// Both run the same writer: createSlideLibrary is the same loop with its own
// rules (names as its chain holds them, cut to the 32-byte field, and given twice
// if the inputs say so; its failure message; the file put in place at its path).
//
// Nothing throws, prints or logs.

#include "DoZuvozeExport.h"
#include "DzStatus.h"
#include "SlideLibrary.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class QIODevice;

namespace dz {

// A name field holds 32 bytes; a name needs one of them for its terminating NUL.
constexpr int kMaxSlideEntryNameBytes = kDirectoryNameSize - 1;

// The name a slide file is stored under: its file name without the last suffix
// (the complete base name), in upper case, in the library's 8-bit encoding (see
// KtKernel.h). "door.left.sld" gives "DOOR.LEFT".
DOZUVOZE_EXPORT QByteArray slideEntryName(const QString& slidePath);

// One slide for writeSlideLibrary: held bytes, an open device or a path.
struct SlideLibraryInput
{
    QString path;               // names the entry, and is opened when neither of the next is given
    qint64 size = 0;            // the input's size: the directory's offsets rest on it
    bool held = false;          // content holds the whole input (size bytes)
    QByteArray content; // the input's bytes, when held
    QIODevice* device = nullptr; // otherwise an open device, read from its current position
    QByteArray name;            // the stored name (1 to 31 bytes); empty: slideEntryName(path)
};

// What stopped writeSlideLibrary; None is success.
enum class SlideLibraryWriteCode
{
    None,
    NoInputs,      // an empty list
    EmptyName,     // input's file name gives an empty entry name
    NameTooLong,   // input's entry name has more than kMaxSlideEntryNameBytes bytes
    DuplicateName, // input's entry name equals that of otherInput, ignoring letter case
    TooLarge,      // the library would reach 4 GiB
    OpenInput,     // input does not open
    ReadInput,     // reading input failed
    InputChanged,  // input delivered fewer or more bytes than its size
    WriteLibrary,  // a write into the library's device failed
};

// The code says what stopped the run, systemError the errno of the failing call
// where there was one, and reason says it in words, to be shown after the name of
// the file at fault: the input's path, or the library's for NoInputs and WriteLibrary
// ("gives the slide name DOOR, as door.sld does already", "cannot write: No space
// left on device").
struct SlideLibraryWriteStatus : Status<SlideLibraryWriteCode>
{
    using Failure = SlideLibraryWriteCode; // another name of the code type
    int input = -1;      // the input at fault
    int otherInput = -1; // DuplicateName: the earlier input of that name
    qint64 librarySize = 0; // the library's size (bytes written when it failed while writing)
};

// The refusals of writeSlideLibrary, without writing anything. On success
// librarySize is the size the library will have.
DOZUVOZE_EXPORT SlideLibraryWriteStatus checkSlideLibraryInputs(const QVector<SlideLibraryInput>& inputs);

// Writes the library of the inputs, in their order, into library (open for
// writing) and leaves it open. On a failure while writing, what was written stays
// in the device: the caller drops it.
DOZUVOZE_EXPORT SlideLibraryWriteStatus writeSlideLibrary(const QVector<SlideLibraryInput>& inputs, QIODevice* library,
                                                          SlideLibraryProgress progress = nullptr);

} // namespace dz

#endif
