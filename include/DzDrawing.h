#ifndef DOZUVOZE_DZDRAWING_H
#define DOZUVOZE_DZDRAWING_H

// Extension API: drawing a slide with options, into a QImage, onto any QPainter,
// or as resolved primitives for writers of other formats.
//
// One pipeline serves every way of showing a slide, and CDoZuvoze::DrawSlideToQPixmap
// and C_SLD::DrawSLD go through it too (with SlideDrawOptions::host()):
//
//   record walk (DzSlide.h) -> fitting -> colour rules -> a sink
//
// The sink gets lines and polygons in device coordinates with their final colour.
// Lines are one pixel wide and aliased; polygons are filled with the odd-even rule
// and outlined in their colour with a one-pixel line.
//
// Fitting. Both fittings keep the slide's proportions and centre it in the target
// rectangle, an odd leftover pixel going right or below; y points up in the slide
// and down on the device.
//   Host:        what the host application's functions do. The fitted size is the
//                rectangle's width (or height); slide x from 0 to high X reaches up to
//                the column just right of the fitted area, and y = 0 lands on the row
//                just below it: the picture takes one column and one row more than
//                the fitted area, outside the rectangle where the fit fills it.
//   WholeExtent: the whole extent, x from 0 to high X and y from 0 to high Y, lands
//                inside the rectangle. A rectangle of high X + 1 by high Y + 1
//                pixels shows the slide at scale 1, slide point (x, y) on the pixel
//                (left + x, top + high Y - y). The scale is exact (integer ratio), so
//                the far edges land on the rectangle's last column or row.
//
// Aspect (whole extent only; the host's fitting always takes slide units as square).
//   Square:      slide units are square, as the host's functions draw.
//   Header:      true shape. The header's aspect ratio is the horizontal by the
//                vertical size of the graphics area the slide was made on, whose
//                pixels were pixel aspect = aspect x high Y / high X as wide as high
//                (SlideHeader::pixelAspect). The slide is fitted as high X x pixel
//                aspect by high Y square units, each axis mapped exactly onto its
//                fitted size. A rectangle of round(high X x pixel aspect) + 1 by
//                high Y + 1 pixels (slidePictureSize) holds it with y at scale 1. An
//                aspect that is not usable (0, negative, not a number, infinite, or a
//                pixel aspect beyond 1/4 to 4) draws with square units; so does one
//                within a millionth of square.
//
// Colour 0.
//   AsColour:    the colour table's black, under the visibility rule like any colour
//                (what the host application draws).
//   Background:  the background: colour 0 erases. Slides made on a dark screen erase
//                with colour 0: they paint the sheet and the holes of letters in it.
//                On a transparent background, erased pixels get alpha 0.
//   Black:       always pure black, exempt from the visibility rule.
//
// Visibility, for every colour number other than an erasing colour 0:
//   ComplementEqual: a colour exactly equal to the background is drawn in its
//                complement (255 - r, 255 - g, 255 - b); the black in force before
//                the first colour record is never compared (what the host draws).
//   KeepVisible: white (colour 7, the foreground colour, and any other number
//                the table makes white) is drawn black or white, whichever has
//                the higher contrast against the background (black on a tie): on
//                paper colour 7 is black. Any other colour whose contrast against
//                the background is below kMinimumContrast (the hue rule) is
//                replaced by the colour of the same hue whose
//                lightness lies further from the background's, just far enough
//                for the contrast to reach kReplacementContrast (3:1), with as
//                much of its own chroma as the sRGB gamut holds at that lightness.
//                Hue, chroma and lightness are those of OKLab, a perceptual space,
//                so the replacement looks like a darker or lighter shade of the
//                same colour: a yellow line stays a yellow line. The lightness
//                moves away from the background's (darker for a colour darker
//                than the background, lighter for a lighter one), or the other way
//                where even black or white would not reach 3:1. A grey (equal
//                channels) becomes the nearest grey that reaches the target.
//                Contrast is the ratio (L1 + 0.05) / (L2 + 0.05) of relative luminances
//                (sRGB, L = 0.2126 R + 0.7152 G + 0.0722 B of the linearised
//                channels), 1 for equal colours, 21 for black on white. The black
//                before the first colour record follows the rule too. Colours at
//                or above kMinimumContrast keep their exact value. For example:
//                  on white:   yellow #ffff00 -> #9a9a00, cyan #00ffff -> #00a6a5,
//                              white -> black; green #00ff00 (1.37) stays;
//                  on black:   white stays, dark grey 250 #3f3f3f (2.0) and
//                              blue (2.44) stay, black -> #5a5a5a, colour 18
//                              #260700 -> #775042;
//                  on #808080: white -> black, grey 252 -> #e1e1e1;
//                  on #ffff80: white -> black, yellow -> #959500,
//                              green #00ff00 (1.298) -> #00a800.
//                The rule is computed, not looked up, and gives the same colour
//                for the same colour and background every time.
//   Exact:       every colour as the colour table gives it.
//
// Background. Sampled: the colour of the target's pixel (1, 1) before drawing, alpha
// ignored, black when the target is smaller than 2 by 2 (what the host does);
// possible on QImage and QPixmap targets only. Otherwise the colour the caller gives,
// alpha ignored. The background decides the visibility rule and what erasing paints.
//
// Transparency. With transparentBackground, on a target with an alpha channel
// (a QImage such as ARGB32 or ARGB32_Premultiplied, or a painter on such an image),
// erasing sets pixels to transparent (alpha 0) instead of painting the background,
// and fillTarget clears the rectangle to transparent. The background colour is still
// the one the picture is meant to be seen on, for the visibility rule.
//
// Nothing here needs a QGuiApplication when drawing into a QImage: a
// QCoreApplication is enough (no fonts, no pixmaps are used). Calls keep no state:
// different targets may be drawn from different threads at once.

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

enum class SlideFitting { Host, WholeExtent };
enum class SlideAspect { Square, Header };
enum class ColourZero { AsColour, Background, Black };
enum class ColourVisibility { ComplementEqual, KeepVisible, Exact };

// Below this contrast ratio, KeepVisible replaces a colour. A one-pixel line of
// lower contrast is hard to make out: white on #fefefe (1.01) or on #ffff80 (1.06),
// yellow on white (1.07), cyan on white (1.25). Green on white (1.37) and blue on
// black (2.44) are clear enough to keep their own colour; 3:1 as the trigger would
// recolour those and most dark shades on black.
constexpr double kMinimumContrast = 1.3;
// What a replaced colour reaches: well above the trigger, so that it is clearly
// visible, and the 3:1 asked of graphics in accessibility guidelines.
constexpr double kReplacementContrast = 3.0;

struct DOZUVOZE_EXPORT SlideDrawOptions
{
    QRect target;                      // the rectangle, in the target's coordinates
    SlideFitting fitting = SlideFitting::Host;
    SlideAspect aspect = SlideAspect::Square;
    ColourZero colourZero = ColourZero::AsColour;
    ColourVisibility visibility = ColourVisibility::ComplementEqual;
    bool sampleBackground = true;      // else background below
    QColor background = Qt::white;
    bool transparentBackground = false;
    bool fillTarget = false;           // fill the rectangle with the background first

    // What the host application's functions draw into the rectangle.
    static SlideDrawOptions host(const QRect& target);
    // A readable picture on the given background: whole extent in true shape (the
    // header's aspect), colour 0 erasing, every colour kept visible, the rectangle
    // filled first (transparent when asked).
    static SlideDrawOptions readable(const QRect& target, const QColor& background, bool transparent = false);
};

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
    virtual void begin(const SlideDrawingFrame& frame);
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
