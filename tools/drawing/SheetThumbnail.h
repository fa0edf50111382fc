#ifndef DOZUVOZE_TOOL_SHEETTHUMBNAIL_H
#define DOZUVOZE_TOOL_SHEETTHUMBNAIL_H

// A library's thumbnail for file managers: a small sheet of its first entries,
// drawn by the cells of `dozuvoze sheet`, without names (too small to read).

#include "DrawingChoice.h"

#include <QImage>
#include <QVector>

namespace dztool {

struct PictureEntry;

// A side x side picture of the first entries (up to 4, or 9 from 192 pixels up)
// in a grid on white; entries that cannot be drawn are grey placeholders.
// A null image when the picture cannot be allocated.
QImage drawSheetThumbnail(const QVector<PictureEntry>& entries, int side, const DrawingChoice& drawing);

} // namespace dztool

#endif
