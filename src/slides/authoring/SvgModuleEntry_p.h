#ifndef DOZUVOZE_SVGMODULEENTRY_P_H
#define DOZUVOZE_SVGMODULEENTRY_P_H

// What the library and its module dozuvoze-svg (src/svg/), built together,
// agree on: the entry point the library looks up by name (C linkage). It paints
// the SVG drawing onto a slide of the requested size (the drawing's own when it
// is QSize()) and gives the SvgSlideCode of how it ended, Made, Refused or
// OwnSizeUnfit, with the reason in *error when it made none. The caller has made
// sure a QGuiApplication runs.

#include <QByteArray>
#include <QSize>
#include <QString>

namespace dz {
namespace internal {

using SlideFromSvgEntry = int (*)(const QByteArray* svg, const QSize* requested, QByteArray* slide, QString* error);
constexpr const char kSlideFromSvgEntryName[] = "dozuvozeSlideFromSvg";

} // namespace internal
} // namespace dz

#endif
