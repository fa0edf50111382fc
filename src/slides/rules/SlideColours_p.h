#ifndef DOZUVOZE_SLIDECOLOURS_P_H
#define DOZUVOZE_SLIDECOLOURS_P_H

// The colour rules of one drawing. A number is resolved the first time a colour
// record names it, so that a drawing costs no more than the colours it uses;
// resolveAll() resolves every number before the rules are shared between threads.

#include "DzDrawing.h"

#include <QRgb>
#include <array>
#include <cstdint>

namespace dz {
namespace slides {

struct ResolvedColour
{
    QRgb rgb = 0;        // the final colour, opaque
    bool erases = false; // colour 0 drawn as the background
    QRgb paint = 0;      // what a painter sets on this target: rgb, or for an
                         // erasing colour the background, transparency or a marker
};

class ColourRules
{
public:
    // erasePaint: what an erasing colour paints with on the target.
    ColourRules(ColourZero colourZero, ColourVisibility visibility, QRgb background, QRgb erasePaint);
    // The host application's rules: a colour equal to the background in its complement.
    static ColourRules host(QRgb background);

    const ResolvedColour& operator[](unsigned number) const
    {
        if (!(m_resolved[number >> 6] >> (number & 63) & 1))
            resolve(number);
        return m_table[number];
    }
    const ResolvedColour& start() const { return m_start; }
    QRgb background() const { return m_background; }

    void resolveAll() const;
    // Changes what erasing paints with (after resolveAll or before any look-up).
    void setErasePaint(QRgb paint);
    // An opaque colour that no resolved colour paints with, to mark erased pixels.
    QRgb unusedPaint() const;

private:
    void resolve(unsigned number) const;

    ColourZero m_colourZero;
    ColourVisibility m_visibility;
    QRgb m_background;
    QRgb m_erasePaint;
    ResolvedColour m_start;
    mutable std::array<ResolvedColour, 256> m_table;
    mutable uint64_t m_resolved[4] = {0, 0, 0, 0};
};

// The colour table's colour of a number, opaque.
QRgb tableColour(unsigned number);

} // namespace slides
} // namespace dz

#endif
