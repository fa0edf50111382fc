#ifndef DOZUVOZE_TOOL_DRAWINGCHOICE_H
#define DOZUVOZE_TOOL_DRAWINGCHOICE_H

// How the tool draws slides, chosen by the same options and defaults in every
// command that draws them (into raster images, vector files or sheets):
//
//   --background COLOUR | transparent   what the picture is seen on (default white)
//   --host-view                         exactly what the host application draws
//   --aspect true | square              the slide's true shape (default) or square units
//
// By default a slide is drawn readable (dz::SlideDrawOptions::readable): its whole
// extent inside the picture, colour 0 as the background (slides made on a dark
// screen erase with colour 0), and every other colour kept visible against the
// background. --host-view gives the pixels of CDoZuvoze::DrawSlideToQPixmap on a
// pixmap filled with the background: the host's fitting, colour 0 as black, and
// only a colour equal to the background drawn in its complement.
// The readable drawing has the slide's true shape: its header's aspect ratio tells
// how wide the pixels of the screen it was made on were (dz::SlideAspect::Header);
// its own size keeps the height and scales the width. --aspect square and
// --host-view take slide units as square.

#include "DzDrawing.h"
#include "DzDrawingChoice.h"

#include <QColor>
#include <QCommandLineOption>
#include <QRect>
#include <QSize>
#include <QString>

class QCommandLineParser;

namespace dztool {

// The choice itself, and what it draws, are the library's (DzDrawingChoice.h).
using DrawingChoice = dz::DrawingChoice;

class DrawingOptions
{
public:
    DrawingOptions();

    void addTo(QCommandLineParser& parser) const;
    // The choice the command line makes. On a value that cannot be used, false and
    // problem says why, starting with the option as given ("--background x: ...").
    bool read(const QCommandLineParser& parser, DrawingChoice* choice, QString* problem) const;

    // The colour rule in one paragraph, for a command's --help.
    static QString colourRuleText();
    // The aspect in one paragraph, for a command's --help.
    static QString aspectText();

private:
    QCommandLineOption m_background;
    QCommandLineOption m_hostView;
    QCommandLineOption m_aspect;
};

} // namespace dztool

#endif
