/*
 * Finds what a command is to draw and loads it into a RenderSource: two arguments name a library
 * and an entry in it, one names a slide file or stream. The loading functions here return -1 when
 * the work can go on, and otherwise the exit code of an error already reported. The output is
 * compared with the input before the slide or bitmap is loaded, so a command that would overwrite
 * its own input stops early.
 */
#include "RenderSource.h"

#include "DrawingChoice.h"
#include "ToolApplication.h"
#include "ToolInput.h"
#include "ToolOutputTarget.h"
#include "ToolReporting.h"
#include "ToolSearchRule.h"
#include "ToolText.h"

#include "DzLibraries.h"
#include "DzReading.h"
#include "DzSlide.h"
#include "ImageLibrary.h"

#include <QPixmap>

namespace dztool {
namespace {

// -1 means no objection; 0 would read as an exit code to the callers, which test for >= 0.
int refuseOverwritingInput(OutputTarget* output, const QString& input)
{
    const QString problem = output->problem({input});
    return problem.isEmpty() ? -1 : fail(output->path(), problem);
}

// An entry of a slide library, or of an image library: a slide, or a bitmap where
// the command draws them.
int loadLibraryEntry(const QString& library, const QString& name, BitmapEntries bitmaps, RenderSource* source)
{
    // One read tells a slide entry from the others, and why it is none.
    const dz::ReadStatus read = dz::loadLibrarySlide(library, name, source->slide.get(), dz::EntryTypes::SlideOnly);
    if (read.ok())
        return -1;
    // An entry of an image library can be stored as a slide and still hold no valid one; the
    // header's fault is then reported under the entry's name.
    if (read.code == dz::ReadCode::NotASlide && read.kind == dz::LibraryKind::ImageLibrary)
        return fail(library, dozuvoze::tr("%1: %2", "an entry's name, then what is wrong with it")
                                 .arg(read.entryName, read.headerReason));
    // Other failures keep the library's own wording. Past this line the entry exists and has a
    // known type that is not a slide.
    if (read.code != dz::ReadCode::WrongType || dz::entryKind(read.entryType) == dz::EntryKind::Unknown)
        return fail(library, read.reason);
    // Has to come before the bitmap steps, because whatever passes it is treated as a bitmap.
    if (read.entryType == kImageTypeMetafile)
        return fail(library, source->about(dozuvoze::tr("metafile entries cannot be drawn")));
    if (bitmaps == BitmapEntries::Refused)
        return fail(library, source->about(dozuvoze::tr("is a bitmap entry; only slides can be drawn this way")));
    // The library loads bitmaps into a QPixmap only.
    if (!requireGuiApplication())
        return fail(library, source->about(dozuvoze::tr("cannot start the drawing of bitmaps")));
    QPixmap bitmap;
    const dz::ReadStatus bitmapRead = dz::loadBitmapEntry(library, name, &bitmap);
    if (!bitmapRead.ok())
        return fail(library, bitmapRead.reason);
    // Tested besides the status, so that an empty picture never reaches the renderer.
    if (bitmap.isNull())
        return fail(library, dozuvoze::tr("the bitmap entry %1 does not decode as an image").arg(name));
    // Set only once the bitmap is loaded. It is kept as a QImage, which the renderer can scale and
    // paint directly.
    source->isBitmap = true;
    source->bitmap = bitmap.toImage();
    return -1;
}

int loadNamedEntry(const QString& library, const QString& name, OutputTarget* output, BitmapEntries bitmaps,
                   RenderSource* source)
{
    const QString resolved = resolveLibraryPath(library);
    if (resolved.isEmpty())
        return fail(library, libraryNotFoundReason(library));
    // subject and entry are filled in before the checks, because about() puts the entry's name in
    // front of the messages that follow.
    source->subject = resolved;
    source->entry = name;
    const int refused = refuseOverwritingInput(output, resolved);
    if (refused >= 0)
        return refused;
    return loadLibraryEntry(resolved, name, bitmaps, source);
}

} // namespace

QString RenderSource::about(const QString& text) const
{
    // A slide file given by itself has no entry name; the subject in the error line already tells
    // which file is meant.
    if (entry.isEmpty())
        return text;
    return dozuvoze::tr("%1: %2", "an entry's name, then what is wrong with it").arg(entry, text);
}

QSize RenderSource::slideSize(const DrawingChoice& drawing) const
{
    return drawing.pictureSize(slide.record());
}

int loadRenderSource(const QStringList& positional, OutputTarget* output, BitmapEntries bitmaps,
                     RenderSource* source)
{
    // Any count other than two is handled as a single argument, so positional must hold at least
    // one.
    if (positional.size() == 2)
        return loadNamedEntry(positional.at(0), positional.at(1), output, bitmaps, source);
    QString streamError;
    const QString path = readablePath(positional.at(0), &streamError);
    if (!streamError.isEmpty())
        return fail(positional.at(0), streamError);
    source->subject = path;
    // Compares the path that is actually read, which readablePath may have changed from the
    // argument.
    const int refused = refuseOverwritingInput(output, path);
    if (refused >= 0)
        return refused;
    const dz::ReadStatus read = dz::loadSlideFile(path, source->slide.get());
    return read.ok() ? -1 : fail(path, read.reason);
}

} // namespace dztool
