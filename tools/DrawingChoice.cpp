/*
 * Turns the command-line choice of background and host view into the options a slide is drawn with
 * and the colour of the canvas under it. DrawingOptions must first add its options to the parser;
 * once the arguments are parsed, read() checks them and fills a DrawingChoice. That choice then
 * yields drawing options for each target rectangle and the matching canvas colour.
 */
#include "DrawingChoice.h"

#include "ToolSupport.h"
#include "ToolText.h"

#include <QCommandLineParser>

namespace dztool {
namespace {

const char kTransparent[] = "transparent";

} // namespace

// The host's options are made from the target alone; the chosen background reaches such a drawing
// only through canvasColour().
dz::SlideDrawOptions DrawingChoice::options(const QRect& target) const
{
    if (hostView)
        return dz::SlideDrawOptions::host(target);
    return dz::SlideDrawOptions::readable(target, background, transparent);
}

QColor DrawingChoice::canvasColour() const
{
    return transparent ? QColor(Qt::transparent) : background;
}

DrawingOptions::DrawingOptions()
    : m_background(QStringLiteral("background"),
                   Text::tr("What the picture is seen on: a colour name or #rrggbb (default white), or transparent "
                            "(kept by PNG and other formats with alpha; colours are then kept visible as on white)."),
                   QStringLiteral("COLOUR"), QStringLiteral("white")),
      m_hostView(QStringLiteral("host-view"),
                 Text::tr("Draw exactly what the host application's functions draw: their fitting, colour 0 as "
                          "black, and only a colour equal to the background in its complement."))
{
}

void DrawingOptions::addTo(QCommandLineParser& parser) const
{
    parser.addOption(m_background);
    parser.addOption(m_hostView);
}

// Returns false with the reason in problem, which is left alone on success. The choice is reset
// first and may be partly filled after a failure, so it is to be used only when true is returned.
bool DrawingOptions::read(const QCommandLineParser& parser, DrawingChoice* choice, QString* problem) const
{
    *choice = DrawingChoice();
    choice->hostView = parser.isSet(m_hostView);
    // Without the option on the command line, value() returns the default "white", so that case
    // needs no branch of its own.
    const QString background = parser.value(m_background);
    // Tested before the colour is parsed, because the check below accepts only full opacity and
    // would refuse this word.
    if (background.compare(QLatin1String(kTransparent), Qt::CaseInsensitive) == 0) {
        if (choice->hostView) {
            *problem = Text::tr("--background %1: --host-view draws over a background and samples it, as the host "
                                "application does; it cannot be transparent")
                           .arg(background);
            return false;
        }
        // background keeps its initial value here, and options() still passes it on beside the
        // transparent flag.
        choice->transparent = true;
        return true;
    }
    // A colour that parses but is partly see-through, with alpha 128 for instance, is refused as
    // well.
    if (!parseColour(background, &choice->background) || choice->background.alpha() != 255) {
        *problem = Text::tr("--background %1: not a colour; give a name such as white, #rrggbb, or transparent")
                       .arg(background);
        return false;
    }
    return true;
}

// The two contrast figures come from the library's constants, so the text follows when they
// change. Each arg() fills the lowest-numbered marker left, so the minimum must come before the
// replacement.
QString DrawingOptions::colourRuleText()
{
    return Text::tr("Colour 0 is the background: slides made on a dark screen erase with colour 0, painting the "
                    "sheet and the holes of letters with it, so these take the background's colour, or become "
                    "transparent. Every other colour is kept visible by the contrast rule: one whose contrast ratio "
                    "against the background is below %1 (white on white or on #ffff80, yellow on white) is drawn "
                    "in a darker or lighter shade of its own hue, moved away from the background until the contrast "
                    "is %2:1 (yellow on white as dark yellow, white as grey). With --host-view the "
                    "slide is drawn as the host application's functions draw it instead: their fitting, which can "
                    "leave the slide's bottom row and right column outside the picture, colour 0 as black, and "
                    "only a colour equal to the background in its complement.")
        .arg(dz::kMinimumContrast)
        .arg(dz::kReplacementContrast);
}

} // namespace dztool
