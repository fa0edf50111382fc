#include "Slide.h"

#include <cstdint>

// Colour numbers 0..255: eight base colours, greys at 8, 9 and 250..255, and a hue
// and shade scheme for 10..249 (tens digit: one of 24 hues, units digit: one of five
// brightness levels at full or half saturation). All arithmetic is single precision,
// in this order; some values (154: green 51) depend on it.

namespace {

const float kBaseColours[8][3] = {
    {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1},
};
const float kBrightness[5] = {1.0f, 0.65f, 0.5f, 0.3f, 0.15f};
const float kSaturation[2] = {1.0f, 0.5f};

unsigned int channelByte(float fraction)
{
    return unsigned(int(fraction * 255.0f));
}

} // namespace

unsigned int KTDR_ColorRef(short index)
{
    unsigned number = uint16_t(index);
    if (number > 255)
        return 0;
    if (number == 8)
        number = 251;
    else if (number == 9)
        number = 253;

    float red, green, blue;
    if (number <= 7) {
        red = kBaseColours[number][0];
        green = kBaseColours[number][1];
        blue = kBaseColours[number][2];
    } else if (number >= 250) {
        const float grey = float(int(number) - 250) * 0.15f + 0.25f;
        red = green = blue = grey;
    } else {
        const unsigned units = number % 10;
        const float value = kBrightness[units / 2];
        const float saturation = kSaturation[units % 2];
        // The units digit adds tenths to the hue: not truncated on purpose.
        const float hue = float(double(int(number) - 10) / 10.0);
        const float sixths = hue * 0.25f;
        const int sector = int(sixths);
        const float f = sixths - float(sector);
        const float p = (1.0f - saturation) * value;
        const float q = (1.0f - saturation * f) * value;
        const float t = (1.0f - (1.0f - f) * saturation) * value;
        switch (sector) {
        case 0: red = value; green = t; blue = p; break;
        case 1: red = q; green = value; blue = p; break;
        case 2: red = p; green = value; blue = t; break;
        case 3: red = p; green = q; blue = value; break;
        case 4: red = t; green = p; blue = value; break;
        default: red = value; green = p; blue = q; break;
        }
    }
    return channelByte(red) + 256u * channelByte(green) + 65536u * channelByte(blue);
}
