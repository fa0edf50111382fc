/*
 * Turns slide colour numbers into paints under a drawing's rules for colour 0, visibility and
 * background. A number goes through a shared table to its RGB value, then through the visibility
 * rule, and ColourRules keeps the result in a cache of its own that fills on demand, even from
 * const methods. Where colours must stay visible, the rule weighs contrast by relative luminance.
 */
#include "slides/SlideColours_p.h"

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

// Tries the colour, then its complement, then black or white. The complement can fail too: grey
// 128 turns into 127. The last step cannot end up faint, since the contrasts of black and white
// with one background multiply to 21, so the better one is at least about 4.58.
QRgb keptVisible(QRgb colour, QRgb background)
{
    if (contrastRatio(colour, background) >= kMinimumContrast)
        return colour;
    const QRgb inverse = complement(colour);
    if (contrastRatio(inverse, background) >= kMinimumContrast)
        return inverse;
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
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

// The background loses its alpha so that it can equal a table colour, while the erase paint keeps
// its own, because 0 there means transparency.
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

// Needs a number below 256, as nothing is masked here. It writes the cache although const, so
// threads may share the rules only after resolveAll.
void ColourRules::resolve(unsigned number) const
{
    ResolvedColour& resolved = m_table[number];
    if (number == 0 && m_colourZero == ColourZero::Background) {
        resolved.rgb = m_background;
        resolved.erases = true;
        resolved.paint = m_erasePaint;
    } else {
        // Colour 0 under the Black rule skips the visibility rule and stays black even on a black
        // background.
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

// Entries not yet resolved need no change here, since resolve reads m_erasePaint when it fills
// them.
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
    // Unresolved entries would hide paints still to come, hence the full resolve. The search ends
    // because the table and the start colour use at most 257 paints.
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
    // The 0.05 keeps a black divisor above zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QRgb resolveSlideColour(int number, QRgb background, const SlideDrawOptions& options, bool* erases)
{
    if (erases)
        *erases = false;
    // Out-of-range numbers give 0, which has alpha 0, unlike the opaque colours returned below.
    if (number < 0 || number > 255)
        return 0;
    const slides::ColourRules rules(options.colourZero, options.visibility, background, background);
    const slides::ResolvedColour& resolved = rules[unsigned(number)];
    if (erases)
        *erases = resolved.erases;
    return resolved.rgb;
}

} // namespace dz
