#ifndef DOZUVOZE_DZTHUMBNAIL_H
#define DOZUVOZE_DZTHUMBNAIL_H

// Extension: the thumbnail a file manager shows of a slide file or a library,
// drawn at the size asked (never drawn large and shrunk), so that thin lines
// stay sharp. Every client that makes thumbnails (the tool's thumbnail command,
// desktop thumbnail plugins) draws through here, so one file gets one picture.
//
//   a slide file    the slide whole, in the readable drawing on white
//                   (DzDrawingChoice.h), its proportions kept, its longer side
//                   side pixels long
//   a library       a side x side sheet on white of its first entries (up to 4,
//                   or 9 from 192 pixels up) in a centred grid, each framed;
//                   entries that cannot be drawn are grey placeholders
//
// Reasons are in the translation context "dozuvoze". Nothing throws, prints or logs.

#include "DoZuvozeExport.h"
#include "DzStatus.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

class QFile;

namespace dz {

// The longest side a thumbnail may have, in pixels.
constexpr int kMaxThumbnailSide = 4096;

// Whether a thumbnail was drawn, and if not, why.
enum class ThumbnailCode {
    Drawn,
    BadSide,     // side is not 1 to kMaxThumbnailSide
    CannotRead,  // the file does not open or read
    NotAPicture, // neither a library nor a slide
    NoEntries,   // a library without entries
    CannotDraw,  // the slide cannot be read or drawn
    NoMemory     // the picture cannot be allocated
};
// A ThumbnailCode with its reason in words (DzStatus.h).
using ThumbnailStatus = Status<ThumbnailCode>;

// The thumbnail of the slide file or library open in file (read from its start,
// by position: a regular file) into image, which is null on failure.
DOZUVOZE_EXPORT ThumbnailStatus drawThumbnail(QFile* file, int side, QImage* image);
// The same for the file at path.
DOZUVOZE_EXPORT ThumbnailStatus drawThumbnail(const QString& path, int side, QImage* image);

// A bitmap entry's picture in a cell of size on background, as thumbnails
// and contact sheets show it: fitted with its proportions kept and centred,
// small icons enlarged pixel by pixel and large pictures smoothed down. Null
// when the picture cannot be allocated.
DOZUVOZE_EXPORT QImage bitmapThumbnail(const QImage& bitmap, const QSize& size, const QColor& background);

} // namespace dz

#endif
