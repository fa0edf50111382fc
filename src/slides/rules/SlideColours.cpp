#include "slides/rules/SlideColours_p.h"

#include "Slide.h"

#include <algorithm>
#include <cmath>

namespace dz {
namespace slides {

namespace {

const std::array<QRgb, 256>& colourTable()
{
    static const std::array<QRgb, 256> table = [] {
        std::array<QRgb, 256> colours{};
        for (int number = 0; number < 256; ++number) {
            const unsigned int c = KTDR_ColorRef(short(number));
            colours[size_t(number)] = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        }
        return colours;
    }();
    return table;
}

QRgb opaque(QRgb colour)
{
    return qRgb(qRed(colour), qGreen(colour), qBlue(colour));
}

QRgb complement(QRgb colour)
{
    return qRgb(255 - qRed(colour), 255 - qGreen(colour), 255 - qBlue(colour));
}

// sRGB channel byte -> linear light.
const std::array<double, 256>& linearChannels()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> linear{};
        for (int value = 0; value < 256; ++value) {
            const double c = value / 255.0;
            linear[size_t(value)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return linear;
    }();
    return table;
}

double relativeLuminance(QRgb colour)
{
    const std::array<double, 256>& linear = linearChannels();
    return 0.2126 * linear[size_t(qRed(colour))] + 0.7152 * linear[size_t(qGreen(colour))]
        + 0.0722 * linear[size_t(qBlue(colour))];
}

// OKLab, a perceptual space: L is lightness (0 black, 1 white), a and b the
// opponent axes; chroma and hue are the polar form of (a, b). Equal steps of hue
// look alike in every lightness, which keeps a recoloured line in its own colour.
struct OkLab
{
    double lightness;
    double a;
    double b;
};

OkLab okLabOfLinear(double red, double green, double blue)
{
    const double l = std::cbrt(0.4122214708 * red + 0.5363325363 * green + 0.0514459929 * blue);
    const double m = std::cbrt(0.2119034982 * red + 0.6806995451 * green + 0.1073969566 * blue);
    const double s = std::cbrt(0.0883024619 * red + 0.2817188376 * green + 0.6299787005 * blue);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

// Linear sRGB of an OKLab colour; false when a channel lies outside the gamut.
bool linearOfOkLab(const OkLab& colour, double linear[3])
{
    const double l = colour.lightness + 0.3963377774 * colour.a + 0.2158037573 * colour.b;
    const double m = colour.lightness - 0.1055613458 * colour.a - 0.0638541728 * colour.b;
    const double s = colour.lightness - 0.0894841775 * colour.a - 1.2914855480 * colour.b;
    const double l3 = l * l * l;
    const double m3 = m * m * m;
    const double s3 = s * s * s;
    linear[0] = 4.0767416621 * l3 - 3.3077115913 * m3 + 0.2309699292 * s3;
    linear[1] = -1.2684380046 * l3 + 2.6097574011 * m3 - 0.3413193965 * s3;
    linear[2] = -0.0041960863 * l3 - 0.7034186147 * m3 + 1.7076147010 * s3;
    const double slack = 1e-9;
    return std::all_of(linear, linear + 3, [slack](double c) { return c >= -slack && c <= 1 + slack; });
}

int channelByte(double linear)
{
    const double c = std::clamp(linear, 0.0, 1.0);
    const double encoded = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return int(std::lround(encoded * 255));
}

// Halvings of an interval of lightness or chroma (both below 1): finer than any
// step of a channel byte.
constexpr int kBisectionSteps = 24;

// The colour of a lightness and hue with as much of the chroma asked for as the
// sRGB gamut holds there (found by bisection: along a hue, a lightness is in the
// gamut from grey up to one chroma and outside beyond it).
QRgb gamutColour(double lightness, double chroma, double hueCos, double hueSin)
{
    double linear[3];
    if (!linearOfOkLab({lightness, chroma * hueCos, chroma * hueSin}, linear)) {
        double inside = 0;
        double outside = chroma;
        for (int step = 0; step < kBisectionSteps; ++step) {
            const double middle = (inside + outside) / 2;
            if (linearOfOkLab({lightness, middle * hueCos, middle * hueSin}, linear))
                inside = middle;
            else
                outside = middle;
        }
        linearOfOkLab({lightness, inside * hueCos, inside * hueSin}, linear);
    }
    return qRgb(channelByte(linear[0]), channelByte(linear[1]), channelByte(linear[2]));
}

// White in the table is colour 7, the foreground: white on the dark screens slides
// were made on, black on paper. It takes whichever of the two stands out more.
QRgb foreground(QRgb background)
{
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

QRgb keptVisible(QRgb colour, QRgb background)
{
    if (colour == qRgb(255, 255, 255))
        return foreground(background);
    if (contrastRatio(colour, background) >= kMinimumContrast)
        return colour;
    // Away from the background's luminance, unless the target cannot be reached that
    // way (white on #ffff80); equal luminances go where the ground leaves more room.
    const double ownLuminance = relativeLuminance(colour);
    const double groundLuminance = relativeLuminance(background);
    const double towardsWhite = contrastRatio(qRgb(255, 255, 255), background);
    const double towardsBlack = contrastRatio(qRgb(0, 0, 0), background);
    bool lighter = ownLuminance != groundLuminance ? ownLuminance > groundLuminance : towardsWhite > towardsBlack;
    if ((lighter ? towardsWhite : towardsBlack) < kReplacementContrast)
        lighter = !lighter;
    const auto reaches = [background](QRgb candidate) {
        return contrastRatio(candidate, background) >= kReplacementContrast;
    };

    if (qRed(colour) == qGreen(colour) && qGreen(colour) == qBlue(colour)) {
        // A grey stays grey: the first grey from its own that reaches the target.
        int grey = qRed(colour);
        while (!reaches(qRgb(grey, grey, grey)) && grey != (lighter ? 255 : 0))
            grey += lighter ? 1 : -1;
        return qRgb(grey, grey, grey);
    }

    const std::array<double, 256>& linear = linearChannels();
    const OkLab own = okLabOfLinear(linear[size_t(qRed(colour))], linear[size_t(qGreen(colour))],
                                    linear[size_t(qBlue(colour))]);
    const double chroma = std::hypot(own.a, own.b);
    const double hueCos = own.a / chroma;
    const double hueSin = own.b / chroma;
    // Bisect the lightness between the colour's own (too close) and white or black
    // (which reach the target): the result is the reaching end, nearest the colour.
    double tooClose = own.lightness;
    double reaching = lighter ? 1.0 : 0.0;
    QRgb replacement = lighter ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    for (int step = 0; step < kBisectionSteps; ++step) {
        const double middle = (tooClose + reaching) / 2;
        const QRgb candidate = gamutColour(middle, chroma, hueCos, hueSin);
        if (reaches(candidate)) {
            reaching = middle;
            replacement = candidate;
        } else {
            tooClose = middle;
        }
    }
    return replacement;
}

QRgb visible(QRgb colour, QRgb background, ColourVisibility visibility)
{
    switch (visibility) {
    case ColourVisibility::ComplementEqual:
        return colour == background ? complement(colour) : colour;
    case ColourVisibility::KeepVisible:
        return keptVisible(colour, background);
    case ColourVisibility::Exact:
        break;
    }
    return colour;
}

} // namespace

QRgb tableColour(unsigned number)
{
    return colourTable()[number & 0xFF];
}

ColourRules::ColourRules(ColourZero colourZero, ColourVisibility visibility, QRgb background, QRgb erasePaint)
    : m_colourZero(colourZero), m_visibility(visibility), m_background(opaque(background)), m_erasePaint(erasePaint)
{
    // The black before the first colour record is no colour number: it never
    // erases, and only the rule that keeps everything visible looks at it.
    const QRgb black = qRgb(0, 0, 0);
    m_start.rgb = visibility == ColourVisibility::KeepVisible ? keptVisible(black, m_background) : black;
    m_start.paint = m_start.rgb;
}

ColourRules ColourRules::host(QRgb background)
{
    return ColourRules(ColourZero::AsColour, ColourVisibility::ComplementEqual, background, opaque(background));
}

void ColourRules::resolve(unsigned number) const
{
    ResolvedColour& resolved = m_table[number];
    if (number == 0 && m_colourZero == ColourZero::Background) {
        resolved.rgb = m_background;
        resolved.erases = true;
        resolved.paint = m_erasePaint;
    } else {
        resolved.rgb = number == 0 && m_colourZero == ColourZero::Black
            ? qRgb(0, 0, 0)
            : visible(tableColour(number), m_background, m_visibility);
        resolved.erases = false;
        resolved.paint = resolved.rgb;
    }
    m_resolved[number >> 6] |= uint64_t(1) << (number & 63);
}

void ColourRules::resolveAll() const
{
    for (unsigned number = 0; number < 256; ++number)
        (*this)[number];
}

void ColourRules::setErasePaint(QRgb paint)
{
    m_erasePaint = paint;
    for (ResolvedColour& resolved : m_table) {
        if (resolved.erases)
            resolved.paint = paint;
    }
}

QRgb ColourRules::unusedPaint() const
{
    resolveAll();
    for (QRgb candidate = 1;; ++candidate) {
        const QRgb marker = opaque(candidate);
        const bool used = marker == m_start.paint
            || std::any_of(m_table.begin(), m_table.end(),
                           [marker](const ResolvedColour& c) { return c.paint == marker; });
        if (!used)
            return marker;
    }
}

} // namespace slides

double contrastRatio(QRgb a, QRgb b)
{
    const double first = slides::relativeLuminance(a);
    const double second = slides::relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QRgb resolveSlideColour(int number, QRgb background, const SlideDrawOptions& options, bool* erases)
{
    if (erases)
        *erases = false;
    if (number < 0 || number > 255)
        return 0;
    const slides::ColourRules rules(options.colourZero, options.visibility, background, background);
    const slides::ResolvedColour& resolved = rules[unsigned(number)];
    if (erases)
        *erases = resolved.erases;
    return resolved.rgb;
}

} // namespace dz
