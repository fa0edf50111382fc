#ifndef DOZUVOZE_TOOL_TOOLOPTIONVALUES_H
#define DOZUVOZE_TOOL_TOOLOPTIONVALUES_H

// The values options take: sizes within the picture limits, colours, image formats.

#include "DzDrawingChoice.h"
#include "DzLimits.h"

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

namespace dztool {

constexpr int kMaxImageSide = dz::kMaxPictureSide;
constexpr qint64 kMaxImagePixels = dz::kMaxPicturePixels;

// WIDTHxHEIGHT, each 1 to kMaxImageSide, at most kMaxImagePixels in all.
bool parseSize(const QString& text, QSize* size);
inline bool sizeFits(const QSize& size) { return dz::pictureSizeFits(size); }
// A colour name or #rgb / #rrggbb / #aarrggbb.
using dz::parseColour;

// The image format QImageWriter writes for the path's suffix, or empty.
QByteArray imageFormatFor(const QString& path);
// Whether QImageWriter writes the format (lower-case name, such as "png").
bool imageFormatWritable(const QByteArray& format);
// Whether Qt Gui writes the format (lower-case name) itself, without a plugin.
bool imageFormatIsBuiltIn(const QByteArray& format);
// QImageWriter offers every format to each image plugin before its own writers,
// loading all of them (and Qt Svg and Qt Widgets with them) for one PNG. A
// command that reads no picture through Qt's plugins from here on calls this
// before it writes a format Qt Gui writes itself: no plugin is then loaded.
void leaveOutImagePlugins();
QString supportedImageSuffixes();

} // namespace dztool

#endif
