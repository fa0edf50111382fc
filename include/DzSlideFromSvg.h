#ifndef DOZUVOZE_DZSLIDEFROMSVG_H
#define DOZUVOZE_DZSLIDEFROMSVG_H

// Extension API: a slide made from an SVG drawing, as dozuvoze compose makes it.
//
// The drawing is made safe by svgForSlide (DzSlidePainter.h) and painted by
// Qt Svg onto a SlidePaintDevice of the requested size, or of the drawing's own
// size when the request is QSize(); either way a side must be 2 to
// SlidePaintDevice::kMaxSide. The reasons name no option of any program: a
// program that takes the size adds its own advice (compose: "give --size").
// Qt Svg, and the Qt Widgets it links, are never linked by the library: the
// painting is done by a module of its own, dozuvoze-svg, which the first call
// loads (and keeps loaded) from beside the library file (a build tree), or from
// the module folder below the library's folder where it is installed
// (<libdir>/dozuvoze). svgModulePlaces() lists where it is looked for.
//
// Qt Svg draws text through the font database, so the drawing needs a
// QGuiApplication. In a process that has no Qt application at all (a Python
// interpreter, a program without Qt), the first call starts one of its own on
// Qt's offscreen platform (or the one QT_QPA_PLATFORM names), kept until the
// process ends; a program that wants an application of its own makes it before
// that call. Under a QCoreApplication that is not a QGuiApplication the call
// refuses (NoGuiApplication). Nothing throws, prints or logs.

#include "DoZuvozeExport.h"
#include "DzStatus.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

class QIODevice;

namespace dz {

// How making a slide from an SVG drawing ended; Made is success.
enum class SvgSlideCode {
    Made,
    NotBuilt,         // the library was built where Qt Svg was missing: it has no module
    ModuleMissing,    // the module is in none of svgModulePlaces()
    ModuleUnusable,   // the file there does not load, or is not the module
    NoGuiApplication, // a QCoreApplication runs that is not a QGuiApplication
    OwnSizeUnfit,     // no size was requested and the drawing's own is none a slide has
    Refused,          // a requested size no slide has, or the drawing: refused by
                      // svgForSlide, unreadable by Qt Svg, of a size no slide has,
                      // or its painting ran out of time or room
};

// How it ended, with the reason in words when no slide was made (DzStatus.h).
using SvgSlideStatus = Status<SvgSlideCode>;

// Makes *slide the slide file painted from svg at the requested size (the
// drawing's own when requested is QSize()); *slide is left empty on failure.
DOZUVOZE_EXPORT SvgSlideStatus slideFromSvg(const QByteArray& svg, const QSize& requested, QByteArray* slide);

// Reads an SVG drawing from device (a file, a pipe, standard input) as
// slideFromSvg takes it: to its end, or to one byte past kMaxSvgBytes
// (DzSlidePainter.h), which is enough for its refusal. False, with the device's
// error text in *error, when a read fails.
DOZUVOZE_EXPORT bool readSvgDrawing(QIODevice* device, QByteArray* svg, QString* error);

// The file name of the module on this system (dozuvoze-svg.so, ...).
DOZUVOZE_EXPORT QString svgModuleFileName();

// The paths where slideFromSvg looks for the module, first found first used;
// empty when the library cannot tell its own file.
DOZUVOZE_EXPORT QStringList svgModulePlaces();

} // namespace dz

#endif
