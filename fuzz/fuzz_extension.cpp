// The extension API's readers: the header decoder (both header formats), the
// reader of either format, the record walk, drawing with options into an image
// and as primitives, and the directory reader from a buffer and from a path, and
// the lookup of both formats in it. Besides not crashing, each keeps its promises: the walk
// hands out what it says, drawing refuses exactly what the walk calls undrawable
// and leaves the image alone then, directories stay within the file.

#include "FuzzSupport.h"

#include "DoZuvoze.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <cstring>
#include <memory>

namespace {

class CheckingWalk : public dz::SlideRecordVisitor
{
public:
    explicit CheckingWalk(int32_t size) : m_size(size) {}
    int32_t lastOffset = -1;
    int ends = 0;

    void line(dz::SlideLineKind, int32_t offset, dz::SlidePoint, dz::SlidePoint) override { step(offset); }
    void fillPolygon(int32_t offset, const dz::SlidePoint*, int count) override
    {
        step(offset);
        if (count < 1 || count > 10)
            __builtin_trap();
    }
    void colour(int32_t offset, int number) override
    {
        step(offset);
        if (number < 0 || number > 255)
            __builtin_trap();
    }
    void skipped(int32_t offset, uint16_t) override { step(offset); }
    void end(const dz::SlideDataEnd&) override { ++ends; }

private:
    void step(int32_t offset)
    {
        if (offset <= lastOffset || offset >= m_size)
            __builtin_trap();
        lastOffset = offset;
    }
    int32_t m_size;
};

void drawChecked(const SlideStruct& slide, const dz::SlideDrawOptions& options, bool drawable)
{
    QImage image(24, 18, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const QImage before = image;
    const dz::SlideDrawCode result = dz::drawSlide(slide, image, options);
    if (result != dz::SlideDrawCode::Drawn && image != before)
        __builtin_trap();
    if (result == dz::SlideDrawCode::CutShort && drawable)
        __builtin_trap();
    if (result == dz::SlideDrawCode::Drawn && !drawable)
        __builtin_trap();
    dz::SlideDrawingVisitor primitives;
    dz::SlideDrawOptions given = options;
    given.sampleBackground = false;
    if ((dz::visitSlideDrawing(slide, given, primitives) == dz::SlideDrawCode::Drawn) != (result == dz::SlideDrawCode::Drawn))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::setUp(false);
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));

    const dz::SlideHeader header = dz::decodeSlideHeader(bytes);
    if (header.isSlide) {
        // The data in a block of exactly their size, so that an overread shows.
        const size_t dataBytes = size - size_t(header.headerSize);
        std::unique_ptr<unsigned char[]> block(new unsigned char[dataBytes]);
        std::memcpy(block.get(), data + header.headerSize, dataBytes);
        SlideStruct slide{};
        if (!dz::borrowSlideFile(bytes, &slide) || slide.dataSize != int32_t(dataBytes))
            __builtin_trap();
        slide.data = block.get();
        // A senseless aspect never makes a picture wider than 4 times the square one.
        const QSize own = dz::slidePictureSize(slide, dz::SlideAspect::Header);
        if (own.isValid() && own.width() > 4 * (header.highX + 1) + 1)
            __builtin_trap();
        CheckingWalk walk(slide.dataSize);
        const dz::SlideDataEnd end = dz::walkSlideRecords(slide, walk);
        if (walk.ends != 1 || end.offset > slide.dataSize || end.offset < walk.lastOffset)
            __builtin_trap();
        const uint8_t choice = size > 0 ? data[size - 1] : 0;
        const QRect target(1, 2, 20 + choice % 5, 14);
        drawChecked(slide, dz::SlideDrawOptions::host(target), end.drawable());
        dz::SlideDrawOptions readable = dz::SlideDrawOptions::readable(target, QColor(choice, 128, 255 - choice), choice & 1);
        readable.colourZero = dz::ColourZero(choice % 3);
        readable.visibility = dz::ColourVisibility((choice / 3) % 3);
        drawChecked(slide, readable, end.drawable());
    }

    // The reader of either format: the whole file, then a slide inside a larger one.
    const QString path = fuzzsupport::writeInput(data, size);
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            SlideStruct whole{};
            if (dz::readSlide(&file, &whole) == 1
                && (!whole.data || !header.isSlide || whole.dataSize != int32_t(size) - header.headerSize))
                __builtin_trap();
            CDoZuvoze::DestroySlideData(&whole);
            file.seek(0);
            SlideStruct part{};
            part.dataSize = int32_t(size / 2);
            dz::readSlide(&file, &part);
            CDoZuvoze::DestroySlideData(&part);
        }
    }

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const dz::LibraryDirectory fromBuffer = dz::readLibraryDirectory(&buffer);
    const dz::LibraryDirectory fromPath = dz::readLibraryDirectory(path);
    if (fromBuffer.kind != fromPath.kind || fromBuffer.entries.size() != fromPath.entries.size())
        __builtin_trap();
    const int entrySize = fromBuffer.kind == dz::LibraryKind::ImageLibrary ? kImageLibEntrySize : kDirectoryEntrySize;
    if (qint64(fromBuffer.entries.size()) * entrySize > qint64(size))
        __builtin_trap();
    for (int i = 0; i < fromBuffer.entries.size(); ++i) {
        const int found = fromBuffer.find(fromBuffer.entries.at(i).name);
        if (found < 0 || found > i)
            __builtin_trap();
    }
    if (!fromBuffer.entries.isEmpty()) {
        SlideStruct looked{};
        dz::readLibrarySlide(&looked, path, fromBuffer.entries.first().name);
        CDoZuvoze::DestroySlideData(&looked);
    }
    return 0;
}
