/*
 * Turns the drawing options of a command line into one DrawingChoice and supplies the help
 * paragraphs that explain them. The option objects serve twice, to register with the parser and to
 * look their values up again, so addTo must run before the command line is parsed and read after
 * it. read settles the host view and the aspect first and the background second, because both
 * later checks depend on whether the host view was asked for. It stops at the first value it
 * cannot use.
 */
#include "DrawingChoice.h"

#include "ToolOptionValues.h"
#include "ToolText.h"

#include <QCommandLineParser>

namespace dztool {
namespace {

const char kTransparent[] = "transparent";
// Doubles as the default value of --aspect, so a command line without that option passes the
// comparison in read.
const char kAspectTrue[] = "true";
const char kAspectSquare[] = "square";

} // namespace

// The defaults live in the options themselves: parser.value gives "white" and "true" when nothing
// was typed, and read needs no branch for a missing value.
DrawingOptions::DrawingOptions()
    : m_background(QStringLiteral("background"),
                   dozuvoze::tr("What the picture is seen on: a colour name or #rrggbb (default white), or transparent "
                            "(kept by PNG and other formats with alpha; colours are then kept visible as on white)."),
                   QStringLiteral("COLOUR"), QStringLiteral("white")),
      m_hostView(QStringLiteral("host-view"),
                 dozuvoze::tr("Draw exactly what the host application's functions draw: their fitting, colour 0 as "
                          "black, and only a colour equal to the background in its complement.")),
      m_aspect(QStringLiteral("aspect"),
               dozuvoze::tr("true (default): the slide's true shape, from the aspect ratio in its header; square: "
                        "slide units as square, as the host application draws them."),
               QStringLiteral("ASPECT"), QLatin1String(kAspectTrue))
{
}

void DrawingOptions::addTo(QCommandLineParser& parser) const
{
    parser.addOption(m_background);
    parser.addOption(m_hostView);
    parser.addOption(m_aspect);
}

// choice is reset first, so nothing from an earlier call survives. On false it may be partly
// filled and must not be used; problem is written only then.
bool DrawingOptions::read(const QCommandLineParser& parser, DrawingChoice* choice, QString* problem) const
{
    *choice = DrawingChoice();
    choice->hostView = parser.isSet(m_hostView);
    const QString aspect = parser.value(m_aspect);
    // The plain value "true" leaves the aspect as DrawingChoice sets it. With --host-view, an
    // explicit "--aspect true" is refused while the default is not, which is why the third branch
    // asks isSet and not just the value; "--aspect square" agrees with the host view and passes
    // here. An empty value matches neither word and is refused.
    if (aspect.compare(QLatin1String(kAspectSquare), Qt::CaseInsensitive) == 0) {
        choice->aspect = dz::SlideAspect::Square;
    } else if (aspect.compare(QLatin1String(kAspectTrue), Qt::CaseInsensitive) != 0) {
        *problem = dozuvoze::tr("--aspect %1: give true or square").arg(aspect);
        return false;
    } else if (choice->hostView && parser.isSet(m_aspect)) {
        *problem = dozuvoze::tr("--aspect %1: --host-view draws slide units as square, as the host application does")
                       .arg(aspect);
        return false;
    }
    const QString background = parser.value(m_background);
    // The word is taken out before parseColour sees it. On this path choice->background keeps the
    // value it got from the reset.
    if (background.compare(QLatin1String(kTransparent), Qt::CaseInsensitive) == 0) {
        if (choice->hostView) {
            *problem = dozuvoze::tr("--background %1: --host-view draws over a background and samples it, as the host "
                                "application does; it cannot be transparent")
                           .arg(background);
            return false;
        }
        choice->transparent = true;
        return true;
    }
    // A colour that parses but is partly see-through, say with alpha 128, is refused too: past
    // this point a background is fully opaque, and transparency is asked for by its word alone.
    if (!parseColour(background, &choice->background) || choice->background.alpha() != 255) {
        *problem = dozuvoze::tr("--background %1: not a colour; give a name such as white, #rrggbb, or transparent")
                       .arg(background);
        return false;
    }
    return true;
}

QString DrawingOptions::colourRuleText()
{
    // The two ratios come from the library's constants, so the help follows them when they change.
    return dozuvoze::tr("Colour 0 is the background: slides made on a dark screen erase with colour 0, painting the "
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

QString DrawingOptions::aspectText()
{
    // The example in the text works out as 1.523 x 413 / 573 = 1.0977; the own size is then
    // round(573 x 1.0977) + 1 = 630 wide and 413 + 1 = 414 high.
    return dozuvoze::tr("Slides keep their true shape: the aspect ratio in a slide's header is the width by the height "
                    "of the screen area it was made on, so one slide unit is aspect x high Y / high X as wide as "
                    "it is high (1 on square pixels; 1.0977 for a slide of 573 by 413 made at 1.523). The slide's "
                    "own size keeps its height, high Y + 1, and scales its width to round(high X x that) + 1, as "
                    "netpbm's sldtoppm -adjust does; SVG and PDF pages take that size, and DXF scales x by it. An "
                    "aspect that makes no sense (0, negative, not a number, or units more than 4 times as wide as "
                    "high or as narrow) is ignored with a warning. --aspect square draws slide units as square, "
                    "as the host application and --host-view do.");
}

} // namespace dztool
