#ifndef DOZUVOZE_TOOL_PICTUREENTRIES_H
#define DOZUVOZE_TOOL_PICTUREENTRIES_H

// The pictures of whole libraries, for the commands that show or write every
// entry (sheet, export): the entries of slide libraries and image libraries and
// slide files given by themselves, each read through the library's own slide
// reader and drawn with the tool's readable defaults.
//
// Entries are read by the offset and size the library's directory reader gives,
// not looked up by name, so that an entry whose name an earlier one shares
// (ignoring letter case) is still its own picture. Each input is opened once, its
// directory read from that open file, and every entry read from it too: a change
// of the library meanwhile (which puts a new file in place) is not seen, so every
// picture is the entry named. Entries may be loaded on several threads.

#include "DzLibraries.h"
#include "DzReading.h"
#include "DrawingChoice.h"
#include "DzSlideDescription.h"
#include "DzSlideValue.h"
#include "ToolOutputTarget.h"

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <memory>

namespace dztool {

using PictureKind = dz::EntryKind;

// An input held open for the whole run; reads by position (pread) need no lock,
// the slide reader, which seeks, takes it.
struct OpenInput
{
    QFile file;
    QMutex mutex;
};

// The entry's place (DzReading.h): its name (a slide file's: without its suffix),
// kind, stored type code, offset and size in source, and why it cannot be read at
// all, or empty.
struct PictureEntry : dz::EntryPlace
{
    QString source;         // the library or slide file it is read from
    std::shared_ptr<OpenInput> file; // that file, open
    bool wholeFile = false; // a slide file given by itself
};

struct PictureInputs
{
    QVector<PictureEntry> entries;
    QStringList sources;    // every file read, for the refusal of outputs that are inputs
    QVector<FileIdentity> identities; // of each source's open file, so that no output looks them up again
};

// The entries of the inputs, in the order given and each library's directory
// order. A library path that does not open is looked for on the search path. An
// input that does not open, or that is neither a library nor a slide, is
// reported (one error line) and makes the result its exit code; inputs that hold
// no entries, and damaged directories, are warned about. 0 when all went well.
int collectPictureEntries(const QStringList& inputs, PictureInputs* collected);

// Reads a slide entry into slide (which must be cleared); the reason when it cannot.
QString loadSlide(const PictureEntry& entry, dz::Slide* slide);
// Decodes a bitmap entry; the reason when it cannot.
QString loadBitmap(const PictureEntry& entry, QImage* image);
// Copies an entry's bytes as stored into target; targetFailed tells whether the
// failure was the target's.
bool copyEntryBytes(const PictureEntry& entry, QIODevice* target, QString* error, bool* targetFailed);

// Why a slide that was read cannot be drawn at any size (an empty drawing area,
// data cut short inside a vector), or empty.
QString slideDrawProblem(const dz::Slide& slide);
// The size a slide is drawn at when none is given: one pixel more than its high
// X and Y dot. The reason when that is empty or beyond the tool's picture size.
QString ownSlideSize(const dz::Slide& slide, const DrawingChoice& drawing, QSize* size);
// The library's reason why a slide has no own size, with the tool's advice.
QString ownSizeRefusal(const dz::OwnSizeStatus& own);

// The name as it can be shown on one line of a terminal or a picture: control
// and formatting characters (escape sequences, direction overrides) are replaced
// by U+FFFD.
QString printableName(const QString& name);

} // namespace dztool

#endif
