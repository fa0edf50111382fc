#ifndef DOZUVOZE_DZDRAWINGCHOICE_H
#define DOZUVOZE_DZDRAWINGCHOICE_H

// Extension: how a slide is drawn by a client that offers the choices of the
// dozuvoze tool, and why a slide cannot be drawn, in words.
//
// By default a slide is drawn readable (SlideDrawOptions::readable): its whole
// extent inside the picture, colour 0 as the background, every other colour kept
// visible against it, in the slide's true shape (SlideAspect::Header), its own
// size keeping the height and scaling the width. The host's view gives the pixels
// of CDoZuvoze::DrawSlideToQPixmap on a pixmap filled with the background: the
// host's fitting, colour 0 as black, only a colour equal to the background in its
// complement, slide units square.
//
// Reasons are in the translation context "dozuvoze" and name no program's
// options; without a translator their English counts agree with the number.

#include "DoZuvozeExport.h"
#include "DzDrawing.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

struct SlideStruct;

namespace dz {

// What a program asks for when it draws a slide: the host's view or a readable picture, on which background, in which shape.
struct DOZUVOZE_EXPORT DrawingChoice
{
    bool hostView = false; // draw as the host application's functions do
    // Erased pixels and the picture's ground are transparent; colours are kept
    // visible as on background.
    bool transparent = false;
    QColor background = Qt::white; // what the picture is seen on
    SlideAspect aspect = SlideAspect::Header; // true shape unless square units are asked for

    // The options for drawing into target. Readable options fill the target
    // first. Host options sample the target's background: the caller fills it
    // with canvasColour() before drawing.
    SlideDrawOptions options(const QRect& target) const;
    // The options for a vector page, which has no pixels to sample: the
    // background is the one the page is filled with.
    SlideDrawOptions vectorOptions(const QSize& page) const;
    // What the picture's ground is filled with: the background, or transparent.
    QColor canvasColour() const;
    // The aspect the drawing uses: square in the host's view.
    SlideAspect drawnAspect() const;
    // The slide's own picture size in this drawing (slidePictureSize).
    QSize pictureSize(const SlideStruct& slide) const;
};

// A colour name or #rgb / #rrggbb / #aarrggbb; false for anything else.
DOZUVOZE_EXPORT bool parseColour(const QString& text, QColor* colour);
// The slide drawn into a new image of size as choice says; transparent pictures
// come as ARGB32, others as RGB32. The reason when it cannot be drawn. Whether a
// slide can be drawn at all, and its own size, are its description's and
// slideOwnSize's (DzSlideDescription.h), with choice.drawnAspect().
DOZUVOZE_EXPORT QString drawSlideInto(const SlideStruct& slide, const QSize& size, const DrawingChoice& choice,
                                      QImage* image);

// Why path cannot be read: "no such file", "is a directory", "cannot open: ...",
// or empty when it opens for reading; *systemError, when given, gets the errno
// behind the reason (ENOENT, EISDIR, EACCES, ...; 0 for none).
DOZUVOZE_EXPORT QString readProblem(const QString& path, int* systemError = nullptr);

// A text translated with a count n ("%n byte(s)"), in English forms where no
// translation gave them: "(s)" and "y(ies)" become the singular or the plural.
DOZUVOZE_EXPORT QString countedText(QString translated, int n);

} // namespace dz

#endif
