#ifndef DOZUVOZE_SLIDEWORKINGCOPY_P_H
#define DOZUVOZE_SLIDEWORKINGCOPY_P_H

// Working copies of 32-bit canvases whose rows are an odd number of cache lines
// long, where a steep line in the canvas's own rows would miss the cache at
// nearly every pixel.

#include "Slide.h"

#include <QImage>

namespace dz {
namespace slides {

// Whether drawing slide into canvas repays a working copy.
bool wantsWorkingCopy(const QImage& canvas, const SlideStruct& slide);
// The row length in bytes of a working copy of width pixels: an odd number of
// cache lines.
qsizetype spreadStride(int width);
// Releases memory from std::malloc or std::calloc (a QImage cleanup function).
void releaseMemory(void* memory);
// A copy of a 32-bit canvas in rows of spreadStride; null without the memory.
QImage spreadCopy(const QImage& canvas);
// The pixels of from into to, of the same size and 32-bit format.
bool copyPixels(const QImage& from, QImage& to);

} // namespace slides
} // namespace dz

#endif
