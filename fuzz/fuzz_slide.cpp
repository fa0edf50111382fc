// The slide reader and the renderer: the input read as a slide file, with and
// without a preset length, and drawn; then the input as a bare slide record
// (header = its first 31 bytes, data = the rest), which the reader might reject.

#include "FuzzSupport.h"

#include "DoZuvoze.h"

#include <QFile>
#include <QPixmap>
#include <cstring>
#include <memory>

static void draw(SlideStruct* slide, int right, int bottom)
{
    QPixmap pixmap(64, 48);
    pixmap.fill(Qt::white);
    CDoZuvoze::DrawSlideToQPixmap(pixmap, 2, 1, right, bottom, slide);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::setUp(true);
    QFile file(fuzzsupport::writeInput(data, size));
    if (file.open(QIODevice::ReadOnly)) {
        SlideStruct whole{};
        if (OpenSlideFileHandle(&file, &whole) == 1)
            draw(&whole, 62, 47);
        CDoZuvoze::DestroySlideData(&whole);
        file.seek(0);
        SlideStruct part{};
        part.dataSize = int32_t(size / 2); // a slide inside a larger file
        OpenSlideFileHandle(&file, &part);
        CDoZuvoze::DestroySlideData(&part);
    }
    SlideStruct raw{};
    std::memcpy(raw.header, data, std::min<size_t>(size, kSlideHeaderSize));
    const size_t dataBytes = size > size_t(kSlideHeaderSize) ? size - kSlideHeaderSize : 0;
    std::unique_ptr<unsigned char[]> block(new unsigned char[dataBytes]); // exact size, so overreads show
    if (dataBytes)
        std::memcpy(block.get(), data + kSlideHeaderSize, dataBytes);
    raw.data = block.get();
    raw.dataSize = int32_t(std::min<size_t>(dataBytes, INT32_MAX));
    draw(&raw, 62, 47);
    draw(&raw, 2, 47); // an empty rectangle
    return 0;
}
