#ifndef DOZUVOZE_TOOL_VECTOROUTPUT_H
#define DOZUVOZE_TOOL_VECTOROUTPUT_H

// render's vector outputs: SVG, PDF and DXF, written by the library's writers
// (DzVector.h) through the tool's output rules.

#include "DrawingChoice.h"

#include <QByteArray>
#include <QSize>
#include <QString>

struct SlideStruct;

namespace dz {
class OutputTarget;
}

namespace dztool {

using dz::OutputTarget;

// True for "svg", "pdf" and "dxf" (a suffix or a --format value, in lower case).
bool isVectorFormat(const QByteArray& format);
// The format a path's suffix names: a vector format, an image format Qt writes,
// or empty.
QByteArray renderFormatFor(const QString& path);
// Every format render writes, for messages.
QString renderFormatNames();

// Writes the slide in the vector format into target, drawn as the raster output
// draws it; returns the exit code. The slide is one that render draws (see
// examineSlide); the library's writers refuse any other before writing a byte. page is the picture size asked for, or empty
// for the slide's own (high X + 1 by high Y + 1); DXF has none, it is in slide units.
int writeVectorSlide(const QString& subject, const SlideStruct& slide, const QSize& page, const DrawingChoice& drawing,
                     OutputTarget* target, const QByteArray& format);
// The same without a word on standard error, for work on several threads: the
// reason it failed, or empty. outputFailed tells whether the output (rather than
// the slide) is to blame. The slide must be drawable.
QString writeVectorFile(const SlideStruct& slide, const QSize& page, const DrawingChoice& drawing, OutputTarget* target,
                        const QByteArray& format, bool* outputFailed);
// Why a bitmap entry is not written in a vector format.
QString bitmapAsVectorReason(const QByteArray& format);

} // namespace dztool

#endif
