#ifndef DOZUVOZE_TOOL_RASTEROUTPUT_H
#define DOZUVOZE_TOOL_RASTEROUTPUT_H

// Pictures as image files (png, ppm, bmp, jpg and whatever else Qt writes): a
// slide drawn into a QImage, which a QCoreApplication is enough for, or a bitmap
// entry scaled into one. The file is written through the output helper without
// fdatasync: a picture can be made again.

#include "DrawingChoice.h"
#include "DzPictureFile.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QSize>
#include <QString>

class QCommandLineParser;

namespace dz {
class OutputTarget;
}

namespace dztool {

using dz::OutputTarget;
struct RenderSource;

struct RasterTarget
{
    OutputTarget* output = nullptr;
    QByteArray format;
    bool sizeGiven = false;
    QSize size;              // when given
    DrawingChoice drawing;
    int pngLevel = dz::kDefaultPngLevel;
};

// --png-level LEVEL of the commands that write pictures: zlib's level for PNG.
QCommandLineOption pngLevelOption();
// The level given, or the default; false with problem ("--png-level 12: ...")
// for a value that is no level.
bool readPngLevel(const QCommandLineParser& parser, const QCommandLineOption& option, int* level, QString* problem);

// True when the image format keeps the alpha channel of what it writes, as the
// written bytes read back show.
bool formatKeepsAlpha(const QByteArray& format);
// The formats Qt writes that keep alpha, separated by commas.
QString formatsKeepingAlpha();

// Draws source into a picture and writes it; the exit code, after the error line
// or the warning lines.
int renderRaster(const RenderSource& source, const RasterTarget& target);

} // namespace dztool

#endif
