#ifndef DOZUVOZE_VECTORCHECKS_H
#define DOZUVOZE_VECTORCHECKS_H

// What the tests of the vector outputs share: their fixture slides, the real
// slides one by one (slide files and the slides of slide libraries), a Python
// that can run the DXF checker, and the comparison of shapes.

#include "DzDrawing.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace testsupport {

// 200 by 120 pixels at the tool's default size (high dots 199, 119: scale 1).
// Only horizontal and vertical lines, rectangles and a dot, in colours 1, 2, 5, 7
// and 0, and a line running off the page: every renderer lights whole pixels.
QByteArray axisAlignedSlide();
// Every kind of DXF entity: lines, a connected run, a dot, a diagonal, a triangle,
// a convex and a concave quadrilateral, a pentagon, fills without area, and colour
// 0 over them (which erases under options that make it erase), also 200 by 120.
QByteArray showcaseSlide();

// One slide of the real data.
struct RealSlide
{
    QString name;         // unique and safe as a file name: "LOPATKA", "LINES.slb-D_REZ"
    QStringList source;   // what the tool takes for it: {file} or {library, entry}
    QByteArray bytes;     // the slide file's bytes (header and data)
};
// Every slide file and every slide of every slide library in realDataDir().
QList<RealSlide> realSlides();

// A python3 on PATH that imports every module, or empty.
QString pythonWith(const QStringList& modules);

// The share of the lit pixels of `of` (pixels of another colour than background,
// or not opaque) that have a lit pixel of `in` at most one pixel away; 1 when
// `of` has none. Images of different sizes share nothing (0).
double litWithinOnePixel(const QImage& of, const QImage& in, QRgb background);
// Both ways at least minimum; otherwise a line that says how far they agree.
QString shapeDisagreement(const QImage& a, const QImage& b, QRgb background, double minimum = 0.97);

// Turns a vector file into a PNG file of the size; returns why it could not.
using Rasteriser = std::function<QString(const QString& vectorFile, const QSize& size, const QString& pngFile)>;

// Draws a slide with the tool (render's source arguments, then its options) as
// BASE.png and in the vector format as BASE.FORMAT, and rasterises the vector file
// at the PNG's size into BASE.FORMAT.png. Returns why any step failed.
QString renderBothWays(const QString& tool, const QStringList& source, const QStringList& options,
                       const QString& format, const QString& base, const Rasteriser& rasterise);

// Render's options under which a drawing of whole pixels (axisAlignedSlide())
// comes out of a vector file exactly as the PNG, each with a row name:
// backgrounds, where colour 0 shows white on black, and sizes.
QList<QPair<QString, QStringList>> vectorPixelRows();

// The host's drawing into target with a background that is not drawn: colour 0
// erases to background, and the rest of the page stays clear.
dz::SlideDrawOptions clearBackgroundOptions(const QRect& target, const QColor& background);

// Draws every real slide with renderBothWays into workDir and compares the shapes
// of the PNG and of the rasterised vector file. Returns a line for each slide that
// failed or disagrees.
QStringList realSlidesDisagreeing(const QString& tool, const QString& format, const QString& workDir,
                                  const Rasteriser& rasterise);

// Runs a program for the tests of the vector outputs (at most a minute): empty
// when it exited with 0, otherwise what went wrong with its error output.
QString runQuietly(const QString& program, const QStringList& arguments);
// Runs the tool's render quietly: source (a slide file, or a library and an entry)
// drawn into out, with render's options after them.
QString renderQuietly(const QString& tool, const QStringList& source, const QString& out,
                      const QStringList& options = QStringList());

} // namespace testsupport

#endif
