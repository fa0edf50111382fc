#pragma once

// The words of the drawing and vector-writing results, made once for every
// program that shows them (in the "dozuvoze" translation context).

#include "DzDrawing.h"
#include "DzVector.h"

class QIODevice;

namespace dz {
namespace slides {

SlideDrawStatus drawStatus(SlideDrawCode result);
// WriteFailed names what the device said.
VectorWriteStatus vectorStatus(VectorWriteCode result, const QIODevice& device);

} // namespace slides
} // namespace dz
