#include "slides/raster/SlideWorkingCopy_p.h"

#include <QImage>

#include <cstdlib>
#include <cstring>

namespace dz {
namespace slides {

// Rows a multiple of 128 bytes long put the pixels of a column into few cache sets,
// and a steep line then misses the cache at nearly every pixel: at 1024 pixels a
// row, lines take twice as long. Large canvases with such rows are drawn in a
// working copy whose rows are an odd number of cache lines long, unless the slide
// is too small to repay the copy.
constexpr qint64 kWorkingCopyMinBytes = 256 << 10;
constexpr int32_t kWorkingCopyMinDataBytes = 16 << 10;

bool wantsWorkingCopy(const QImage& canvas, const SlideStruct& slide)
{
    return slide.dataSize >= kWorkingCopyMinDataBytes && canvas.bytesPerLine() % 128 == 0
        && qint64(canvas.bytesPerLine()) * canvas.height() >= kWorkingCopyMinBytes;
}

qsizetype spreadStride(int width)
{
    const qsizetype cacheLines = (qsizetype(width) * 4 + 63) / 64;
    return (cacheLines | 1) * 64;
}

void releaseMemory(void* memory)
{
    std::free(memory);
}

// A copy of a 32-bit canvas in rows of spreadStride; null without the memory.
QImage spreadCopy(const QImage& canvas)
{
    const int height = canvas.height();
    const qsizetype rowBytes = qsizetype(canvas.width()) * 4;
    const qsizetype stride = spreadStride(canvas.width());
    void* memory = std::malloc(size_t(stride) * size_t(height));
    if (!memory)
        return QImage();
    auto* bits = static_cast<uchar*>(memory);
    const uchar* source = canvas.constBits();
    for (int row = 0; row < height; ++row)
        std::memcpy(bits + stride * row, source + canvas.bytesPerLine() * row, size_t(rowBytes));
    return QImage(bits, canvas.width(), height, stride, canvas.format(), releaseMemory, memory);
}

// The pixels of from into to, of the same size and 32-bit format.
bool copyPixels(const QImage& from, QImage& to)
{
    uchar* bits = to.bits(); // detaches
    if (!bits)
        return false;
    const qsizetype rowBytes = qsizetype(to.width()) * 4;
    for (int row = 0; row < to.height(); ++row)
        std::memcpy(bits + to.bytesPerLine() * row, from.constBits() + from.bytesPerLine() * row, size_t(rowBytes));
    return true;
}

} // namespace slides
} // namespace dz
