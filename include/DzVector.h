#ifndef DOZUVOZE_DZVECTOR_H
#define DOZUVOZE_DZVECTOR_H

// Extension API: a slide written as a vector picture, SVG, PDF or DXF.
//
// SVG and PDF show the drawing of DzDrawing.h on a page: the same fitting, y flip,
// colour rules and background as drawSlide into an image of the page's size, made
// of lines and filled polygons instead of pixels (no bitmap is embedded). One
// page unit is one pixel of that image (a PDF point), and coordinates are device
// pixels, so a viewer that shows the page at its own size shows the image's pixels.
//  - Lines are hairlines: one device pixel wide at any zoom (SVG
//    vector-effect="non-scaling-stroke", PDF line width 0), with square ends so
//    that both end pixels are covered, as the image's lines cover them. A line
//    runs through the centres of the pixels it lights: device point (x, y) is
//    written as the page point (x + 0.5, y + 0.5).
//  - Connected runs of lines of one colour (each starting where the one before it
//    ended) become one path, and consecutive lines of one colour share a path
//    element; fill polygons stay apart, filled with the odd-even rule and outlined
//    in their colour, in drawing order.
//  - The page is filled with the background first, unless the options ask for a
//    transparent background: then there is no background at all. Erasing (colour 0
//    as the background) paints the background colour in either case: a vector
//    picture has no pixels to clear, and the background colour is what an erased
//    pixel shows on the background the picture is meant for.
//
// DXF holds the slide itself for CAD programs, in slide units: no fitting, no flip
// (DXF's y axis points up like the slide's), no colour rules. In true shape
// (options.aspect SlideAspect::Header with a usable aspect not square, see
// DzDrawing.h) x is slide x times the pixel aspect, as a real number, so that a
// circle drawn on the slide's screen is a circle in the CAD program and the
// extents have the header's aspect ratio; a 999 comment at the start of the
// HEADER section says so and gives the factor. The file is DXF R2000
// (AC1015), the oldest version with all the entities below (R12 has no WIPEOUT,
// HATCH or LWPOLYLINE), which every current DXF reader opens.
//  - Each vector is a LINE; a connected run of two or more vectors of one colour is
//    one LWPOLYLINE.
//  - A fill polygon is a SOLID when it is a triangle or a convex quadrilateral,
//    otherwise a HATCH with the SOLID pattern and the odd-even (normal) style. A
//    polygon without area (all its vertices on one line) is written as its outline,
//    as the renderer's outline is then all that shows; one whose vertices are all
//    one point shows nothing and is left out, in every format.
//  - The entity colour (62) is the slide's colour number, an ACI number. Before
//    the first colour record, and for colour 0 when it does not erase, the colour
//    is 7, which CAD programs show black on white and white on black, as the
//    renderer shows its black start colour and colour 0 against those backgrounds.
//  - What erases under the options (colour 0 as the background, ColourZero::
//    Background) becomes a WIPEOUT, the entity CAD programs show as their
//    background, covering what was drawn before it: the polygon of an erasing fill,
//    and for an erasing line a rectangle one slide unit wide around it. Programs
//    that do not know WIPEOUT leave it out.
//  - Entities come in drawing order; the header's extents $EXTMIN and $EXTMAX are
//    (0, 0) and (high X, high Y), high X times the pixel aspect in true shape.
//
// The writers refuse what the renderer refuses, before writing any byte: no slide,
// a drawing area of 0, data that end inside an offset or common-endpoint vector.
// They need a QCoreApplication, not a QGuiApplication (QPdfWriter draws lines and
// polygons without one). Nothing throws, prints or logs; calls keep no state.

#include "DoZuvozeExport.h"
#include "DzDrawing.h"
#include "Slide.h"

#include <QByteArray>
#include <QSize>
#include <QString>

class QIODevice;
class QPainter;

namespace dz {

// The vector formats the writers write.
enum class VectorFormat { Svg, Pdf, Dxf };

// How a vector write ended; Written is success.
enum class VectorWriteCode {
    Written,
    NoSlide,           // no data block, or the test number is not a slide's
    EmptyArea,         // high X or Y dot 0, an empty page, or a target the drawing refuses
    CutShort,          // the data end inside an offset or common-endpoint vector
    BackgroundUnknown, // the options ask to sample the background: a page has none
    WriteFailed        // the device is not open for writing, or did not take every byte
};

// How a writer ended, with the reason in words when it did not write (DzStatus.h).
using VectorWriteStatus = Status<VectorWriteCode>;

// The format a file suffix names ("svg", "pdf", "dxf", letter case ignored).
DOZUVOZE_EXPORT bool vectorFormatForSuffix(const QString& suffix, VectorFormat* format);
// The suffix of a format, in lower case.
DOZUVOZE_EXPORT QString vectorFormatSuffix(VectorFormat format);

// The SVG or PDF page of the given size with the slide drawn as options say
// (options.target in page coordinates, the background given, not sampled).
// options.fillTarget has no effect: the whole page is filled, unless transparent.
DOZUVOZE_EXPORT VectorWriteStatus writeSlideSvg(const SlideStruct& slide, const QSize& page,
                                                const SlideDrawOptions& options, QIODevice& device);
DOZUVOZE_EXPORT VectorWriteStatus writeSlidePdf(const SlideStruct& slide, const QSize& page,
                                                const SlideDrawOptions& options, QIODevice& device);
// The DXF drawing of the slide. Of the options only the colour-0 rule (it tells
// what erases) and the aspect count.
DOZUVOZE_EXPORT VectorWriteStatus writeSlideDxf(const SlideStruct& slide, const SlideDrawOptions& options,
                                                QIODevice& device);
// One of the three by format; page is not used for DXF.
DOZUVOZE_EXPORT VectorWriteStatus writeSlideVector(VectorFormat format, const SlideStruct& slide, const QSize& page,
                                                   const SlideDrawOptions& options, QIODevice& device);

// Draws the slide with painter as the SVG and PDF writers draw it: hairlines (a
// cosmetic pen of width 0) with square caps, connected runs as one path, polygons
// filled odd-even and outlined, erasing in the background colour, all half a unit
// off the device coordinates (see above), antialiasing off. For vector devices
// (PDF, printers, an SVG generator) and pages of several pictures. options.fillTarget
// fills the target rectangle with the background first (never transparent). The
// painter's state is restored afterwards; the data are walked once first, so that a
// slide that cannot be drawn draws nothing.
DOZUVOZE_EXPORT SlideDrawStatus drawSlideVectors(const SlideStruct& slide, QPainter& painter,
                                                 const SlideDrawOptions& options);

} // namespace dz

#endif
