#ifndef DOZUVOZE_PYTHON_RGBAPIXELS_H
#define DOZUVOZE_PYTHON_RGBAPIXELS_H

// A picture drawn as the tool draws it (Format_RGB32, or Format_ARGB32 with every
// pixel opaque or 0) turned in place into RGBA bytes (Format_RGBA8888), the order
// Python's buffers hand out. On little-endian machines that is one swap of the red
// and blue bytes per pixel, a loop compilers vectorise; Qt's general conversion
// takes several times as long.

#include <QImage>
#include <QtEndian>
#include <cstdint>

namespace dzpython {

inline void toRgba(QImage& image)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
        const int width = image.width();
        for (int y = 0; y < image.height(); ++y) {
            auto* pixel = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const uint32_t argb = pixel[x];
                pixel[x] = (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
            }
        }
        image.reinterpretAsFormat(QImage::Format_RGBA8888);
        return;
    }
#endif
    image.convertTo(QImage::Format_RGBA8888);
}

} // namespace dzpython

#endif
