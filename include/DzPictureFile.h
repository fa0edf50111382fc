#ifndef DOZUVOZE_DZPICTUREFILE_H
#define DOZUVOZE_DZPICTUREFILE_H

// Extension: pictures written as image files, the one way the tool and the
// manager write them.
//
// A slide has at most 256 colours, so its picture is written as a palette PNG
// (colour type 3, with the colours' alpha in the tRNS chunk): a quarter of the
// bytes for zlib to squeeze, and files a few times smaller than truecolour. The
// palette is found by an exact scan: no dithering, no colour reduction, every
// pixel reads back with the RGBA it had. A picture is written at the fewest bits
// per pixel its colours fit: 1 for up to 2 colours, 2 for 4, 4 for 16, else 8;
// its rows are deflated in stretches on all cores, joined into one zlib stream.
// A picture that holds text, a colour space or an offset is written by Qt's PNG
// writer, at 1 or 8 bits, so that these are kept. Pictures of more colours, and
// other formats, are written as Qt's image writer writes them.

#include "DoZuvozeExport.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;

namespace dz {

// zlib's compression levels for PNG: 0 stores, 1 is fastest, 9 smallest. The
// default is zlib's own, 6: on slides' palette pixels level 1 writes files
// about 1.7 times as large for some 15% less encoding time.
constexpr int kMinPngLevel = 0;
constexpr int kMaxPngLevel = 9;
constexpr int kDefaultPngLevel = 6;

// The picture with a palette holding exactly its colours (alpha included), in the
// order they first appear: Format_Mono for 1 or 2 colours, Format_Indexed8 for
// up to 256. Null when it has more colours, or is not a 32-bit picture (RGB32,
// ARGB32, ARGB32_Premultiplied), or is premultiplied with partial alpha: such a
// pixel has no one straight colour (Qt's conversions round it differently), so
// the picture is left to the writer. Opaque and clear pixels are exact.
DOZUVOZE_EXPORT QImage paletteImage(const QImage& image);

// Writes image to device in format (a lower-case name such as "png", as
// QImageWriter takes it). A PNG is written with a palette where paletteImage
// gives one, with zlib level pngLevel (kMinPngLevel to kMaxPngLevel; others are
// taken as the default). False when the writer fails; writerError then receives
// its reason. A failed write of the device is the device's to tell: image
// writers do not report it, so a caller that needs the reason writes through a
// device that keeps it.
DOZUVOZE_EXPORT bool writePicture(const QImage& image, QIODevice* device, const QByteArray& format,
                                  int pngLevel = kDefaultPngLevel, QString* writerError = nullptr);

} // namespace dz

#endif
