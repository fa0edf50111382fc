// The slide reader and the renderer: the input read as a slide file, with and
// without a preset length, and drawn; then the input as a bare slide record
// (header = its first 31 bytes, data = the rest), which the reader might reject.

#include "FuzzSupport.h"

#include "DoZuvoze.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <cstring>
#include <memory>

// Draws the record; a refused drawing must leave the pixmap as it was, and the
// record is only borrowed.
static void draw(SlideStruct* slide, int right, int bottom)
{
    QPixmap pixmap(64, 48);
    pixmap.fill(Qt::white);
    const QImage before = pixmap.toImage();
    unsigned char header[kSlideHeaderSize];
    std::memcpy(header, slide->header, sizeof header);
    const int32_t dataSize = slide->dataSize;
    const unsigned char* block = slide->data;
    const int result = CDoZuvoze::DrawSlideToQPixmap(pixmap, 2, 1, right, bottom, slide);
    if (result == 0 && pixmap.toImage() != before)
        __builtin_trap();
    if (std::memcmp(header, slide->header, sizeof header) != 0 || slide->dataSize != dataSize || slide->data != block)
        __builtin_trap();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::setUp(true);
    QFile file(fuzzsupport::writeInput(data, size));
    if (file.open(QIODevice::ReadOnly)) {
        SlideStruct whole{};
        if (OpenSlideFileHandle(&file, &whole) == 1) {
            if (!whole.data || whole.dataSize != int32_t(size) - kSlideHeaderSize)
                __builtin_trap();
            draw(&whole, 62, 47);
        }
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
