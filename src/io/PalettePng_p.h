#ifndef DOZUVOZE_PALETTEPNG_P_H
#define DOZUVOZE_PALETTEPNG_P_H

// A palette PNG written without Qt's image writer: at the smallest bit depth its
// colours fit (1, 2, 4 or 8 bits a pixel), and deflated in parallel. The rows are
// cut into stretches that zlib deflates on threads of their own, each with the
// stretch before as its dictionary, ended by a sync flush (the last one by the
// stream's end) and joined into one zlib stream whose Adler-32 is combined from
// the stretches': the stream any inflater reads, within a few bytes of the one
// deflated serially.

#include <QRgb>
#include <QVector>

class QIODevice;
class QImage;

namespace dz {
namespace host {

// The bits a pixel a palette of count colours takes: 1, 2, 4 or 8.
int paletteBitDepth(int count);

enum class PngWrite { Written, DeviceFailed, NothingWritten };

// Writes indexed (Format_Indexed8, every index within colours, at most 256) to
// device as a PNG of colour type 3 with zlib level (0 to 9), pHYs from indexed's
// dots per metre where they are not those of every new QImage, and tRNS where a
// colour is not opaque. threads: the most
// threads, 0 for the cores. NothingWritten when memory or zlib fails before a
// byte is written.
PngWrite writePalettePng(const QImage& indexed, const QVector<QRgb>& colours, int level, QIODevice* device,
                         int threads = 0);

} // namespace host
} // namespace dz

#endif
