#ifndef DOZUVOZE_DZDRAWING_H
#define DOZUVOZE_DZDRAWING_H

// Extension API: drawing a slide with options, into a QImage, onto any QPainter,
// or as resolved primitives for writers of other formats. Every drawing of the
// library, CDoZuvoze::DrawSlideToQPixmap and C_SLD::DrawSLD included (with
// SlideDrawOptions::host()), runs one pipeline: record walk (DzSlide.h), fitting,
// colour rules, a sink. docs/library.md ("Drawing") gives the fitting, aspect and
// colour rules in full, with worked examples.
//
// Units: slide coordinates in, device pixels out (y up in the slide, down on the
// device). Lines are one pixel wide and aliased; polygons are filled odd-even and
// outlined in their colour. A QCoreApplication is enough when drawing into a
// QImage; calls keep no state, so different targets may be drawn from different
// threads at once. Failures are a SlideDrawStatus, never an exception.

#include "DoZuvozeExport.h"
#include "DzStatus.h"
#include "Slide.h"

#include <QColor>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <cstdint>

class QImage;
class QPainter;

namespace dz {

// Where the slide lands in the target rectangle; both keep its proportions and
// centre it.
enum class SlideFitting {
    Host,        // the host's fitting: one column and one row past the fitted area
    WholeExtent, // 0..high X by 0..high Y inside the rectangle, at an exact scale
};
// How wide a slide unit is (whole extent only).
enum class SlideAspect {
    Square, // as high as wide, as the host's functions draw
    Header, // true shape: the pixel aspect of the header's aspect ratio
};
// What colour 0 draws.
enum class ColourZero {
    AsColour,   // the colour table's black, under the visibility rule
    Background, // erases: the background, or alpha 0 on a transparent one
    Black,      // pure black, exempt from the visibility rule
};
// Which colours are changed so that they show against the background.
enum class ColourVisibility {
    ComplementEqual, // only a colour equal to the background, into its complement
    KeepVisible,     // colour 7 black or white, low-contrast colours a shade of their hue
    Exact,           // none
};

// Below this contrast ratio, KeepVisible replaces a colour. A one-pixel line of
// lower contrast is hard to make out: white on #fefefe (1.01) or on #ffff80 (1.06),
// yellow on white (1.07), cyan on white (1.25). Green on white (1.37) and blue on
// black (2.44) are clear enough to keep their own colour; 3:1 as the trigger would
// recolour those and most dark shades on black.
constexpr double kMinimumContrast = 1.3;
// What a replaced colour reaches: well above the trigger, so that it is clearly
// visible, and the 3:1 asked of graphics in accessibility guidelines.
constexpr double kReplacementContrast = 3.0;

// How drawSlide draws: the target rectangle, the fitting, aspect, colour rules and background.
struct DOZUVOZE_EXPORT SlideDrawOptions
{
    QRect target;                      // the rectangle, in the target's coordinates
    SlideFitting fitting = SlideFitting::Host; // how the slide lands in target
    SlideAspect aspect = SlideAspect::Square; // square units or true shape (WholeExtent only)
    ColourZero colourZero = ColourZero::AsColour; // what colour 0 draws
    ColourVisibility visibility = ColourVisibility::ComplementEqual; // which colours change to stay visible
    bool sampleBackground = true;      // else background below
    QColor background = Qt::white; // used when sampleBackground is false
    bool transparentBackground = false; // erasing clears to alpha 0 on a target with alpha
    bool fillTarget = false;           // fill the rectangle with the background first

    // What the host application's functions draw into the rectangle.
    static SlideDrawOptions host(const QRect& target);
    // A readable picture on the given background: whole extent in true shape (the
    // header's aspect), colour 0 erasing, every colour kept visible, the rectangle
    // filled first (transparent when asked).
    static SlideDrawOptions readable(const QRect& target, const QColor& background, bool transparent = false);
};

// How a drawing ended; Drawn is success.
enum class SlideDrawCode {
    Drawn,
    NoSlide,          // no data block, or the test number is not a slide's
    EmptyArea,        // high X or Y dot 0, an empty rectangle, or one beyond 2^30
    CutShort,         // the data end inside an offset or common-endpoint vector: nothing drawn
    UnusableTarget,   // null image, a format QPainter cannot paint on, inactive painter
    BackgroundUnknown // sampling asked for where there is nothing to sample
};

// How a drawing ended, with the reason in words when it did not draw (DzStatus.h).
using SlideDrawStatus = Status<SlideDrawCode>;

// Draws into image. On any result other than Drawn the image is left exactly as it
// was. Large slides on large images are drawn in layers on several cores, with the
// same pixels as one painter would give. Every entry point only reads the slide
// record, whose block must hold dataSize bytes (as after a successful read).
DOZUVOZE_EXPORT SlideDrawStatus drawSlide(const SlideStruct& slide, QImage& image, const SlideDrawOptions& options);

// Draws with painter, in its current coordinates (the target rectangle too): any
// QPaintDevice, such as an image, an SVG generator or a PDF writer. Pens are those
// of the host's DrawVec and PolygonFill (width 1 and 0 in the painter's
// coordinates), antialiasing off; a writer that wants hairlines at any zoom takes
// the primitives from visitSlideDrawing instead. The painter's state is restored
// afterwards. The data are walked once before drawing, so that a slide that cannot
// be drawn draws nothing.
DOZUVOZE_EXPORT SlideDrawStatus drawSlide(const SlideStruct& slide, QPainter& painter,
                                          const SlideDrawOptions& options);

// Where and how a drawing lands, handed to a visitor before the first primitive.
struct SlideDrawingFrame
{
    QRect target;            // the rectangle of the options
    QPoint origin;           // where slide point (0, 0) lands
    QPoint farCorner;        // where slide point (high X, high Y) lands
    double scale = 0;        // device pixels per slide unit (vertically)
    double scaleX = 0;       // horizontally: scale x the pixel aspect in true shape
    QRgb background = 0;     // the background, opaque
    bool transparent = false;// erasing makes pixels transparent
    QRgb startColour = 0;    // the colour before the first colour record
};

// The drawing after fitting and colour rules, for writers of other formats (SVG,
// DXF, ...): each primitive in device coordinates, with its final opaque colour and
// whether it erases (colour 0 as the background: painted in the background colour,
// or cleared to transparency when the frame says transparent). Coordinates may lie
// far outside the rectangle, as the slide's do; drawing clips them.
class DOZUVOZE_EXPORT SlideDrawingVisitor
{
public:
    virtual ~SlideDrawingVisitor();
    // Called once before the primitives, with the fitting and colours in force.
    virtual void begin(const SlideDrawingFrame& frame);
    // A one-pixel line from the record at offset, in its final colour.
    virtual void line(int32_t offset, const QLine& line, QRgb colour, bool erases);
    // Filled odd-even and outlined in the same colour; points are valid during the call.
    virtual void polygon(int32_t offset, const QPoint* points, int count, QRgb colour, bool erases);
};

// Hands the drawing to visitor. The background must be given (sampleBackground
// false), or the result is BackgroundUnknown. A CutShort result comes after the
// primitives before the cut were handed out: discard them.
DOZUVOZE_EXPORT SlideDrawStatus visitSlideDrawing(const SlideStruct& slide, const SlideDrawOptions& options,
                                                  SlideDrawingVisitor& visitor);

// The picture size that shows the whole extent of the slide at vertical scale 1:
// high X + 1 by high Y + 1 with square units; in true shape (SlideAspect::Header
// with a usable aspect) round(high X x pixel aspect) + 1 by high Y + 1. An empty
// size when high X or Y is 0 or the record holds no slide header.
DOZUVOZE_EXPORT QSize slidePictureSize(const SlideStruct& slide, SlideAspect aspect);
// The pixel aspect a drawing in the given aspect uses: 1 for Square, for an
// unusable aspect and within a millionth of 1; else the header's.
DOZUVOZE_EXPORT double drawnPixelAspect(const SlideStruct& slide, SlideAspect aspect);

// The contrast ratio of two colours, alpha ignored: 1 (equal) to 21.
DOZUVOZE_EXPORT double contrastRatio(QRgb a, QRgb b);
// The colour a colour number gets on a background under the rules of the options
// (colourZero and visibility); erases tells when colour 0 erases.
DOZUVOZE_EXPORT QRgb resolveSlideColour(int number, QRgb background, const SlideDrawOptions& options,
                                        bool* erases = nullptr);

} // namespace dz

#endif
