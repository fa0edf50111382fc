#ifndef DOZUVOZE_PYTHON_RGBAPIXELS_H
#define DOZUVOZE_PYTHON_RGBAPIXELS_H

// A picture drawn as the tool draws it (Format_RGB32, or Format_ARGB32 with every
// pixel opaque or 0) turned in place into RGBA bytes (Format_RGBA8888), the order
// Python's buffers hand out. On little-endian machines that is one swap of the red
// and blue bytes per pixel, a loop compilers vectorise; Qt's general conversion
// takes several times as long. Large pictures are swapped in bands on several
// cores, as the library draws them.

#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace dzpython {

inline void swapRedAndBlue(QImage& image, int firstRow, int endRow)
{
    const int width = image.width();
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = firstRow; y < endRow; ++y) {
        auto* pixel = reinterpret_cast<uint32_t*>(bits + y * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t argb = pixel[x];
            pixel[x] = (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
        }
    }
}

inline void toRgba(QImage& image)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
        constexpr qint64 kPixelsPerBand = 1 << 19;
        const qint64 pixels = qint64(image.width()) * image.height();
        const int bands = int(std::clamp<qint64>(pixels / kPixelsPerBand, 1,
                                                 std::max(1u, std::min(8u, std::thread::hardware_concurrency()))));
        image.bits(); // detaches once, before the bands share the memory
        if (bands == 1) {
            swapRedAndBlue(image, 0, image.height());
        } else {
            std::vector<std::thread> workers;
            const int rows = (image.height() + bands - 1) / bands;
            for (int band = 1; band < bands; ++band)
                workers.emplace_back(swapRedAndBlue, std::ref(image), band * rows,
                                     std::min(image.height(), (band + 1) * rows));
            swapRedAndBlue(image, 0, std::min(image.height(), rows));
            for (std::thread& worker : workers)
                worker.join();
        }
        image.reinterpretAsFormat(QImage::Format_RGBA8888);
        return;
    }
#endif
    image.convertTo(QImage::Format_RGBA8888);
}

} // namespace dzpython

#endif
