#ifndef DOZUVOZE_TOOL_RENDERSOURCE_H
#define DOZUVOZE_TOOL_RENDERSOURCE_H

// What a drawing command draws: a slide file, or an entry of a slide library or
// image library, loaded through the library's exported functions, with what is
// wrong with it said the way the tool reports it.

#include "DrawingChoice.h"
#include "DzSlideValue.h"

#include "DzDrawing.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace dz {
class OutputTarget;
}

namespace dztool {

using dz::OutputTarget;

struct RenderSource
{
    QString subject;     // the file that messages name: the slide file, or the library found
    QString entry;       // the entry's name, empty for a slide file
    bool isBitmap = false;
    dz::Slide slide;     // a slide, unless isBitmap
    QImage bitmap;       // a bitmap entry, decoded

    // A reason or a warning about the source, as said after "<subject>: ":
    // prefixed with the entry's name for an entry.
    QString about(const QString& text) const;
    // The size the slide is drawn at by default in drawing (DrawingChoice::pictureSize).
    QSize slideSize(const DrawingChoice& drawing) const;
};

enum class BitmapEntries {
    Drawn,    // a bitmap entry is loaded (it needs a QGuiApplication, which is made)
    Refused   // the command draws slides only: a bitmap entry is refused as one
};

// Loads the slide file (one argument) or the library entry (library and name),
// after asking output whether it may be written over its input. The library's
// search path must be set already. Returns -1 when loaded, otherwise the exit
// code after the error line.
int loadRenderSource(const QStringList& positional, OutputTarget* output, BitmapEntries bitmaps,
                     RenderSource* source);

// Whether the slide can be drawn, and what about it deserves a warning.
struct SlideFindings
{
    QString refusal;        // why it cannot be drawn; empty when it can
    QStringList warnings;   // each one line's text, after "warning: "
};
// With aspect Header, a header aspect ratio that cannot be used is warned about:
// the slide is then drawn with square units.
SlideFindings examineSlide(const dz::Slide& slide, dz::SlideAspect aspect = dz::SlideAspect::Square);

} // namespace dztool

#endif
