#include "DzPictureFile.h"

#include "io/PalettePng_p.h"

#include <QIODevice>
#include <QImageWriter>
#include <QVector>
#if QT_VERSION >= QT_VERSION_CHECK(5, 14, 0)
#include <QColorSpace>
#endif

#include <array>
#include <cstring>

namespace dz {
namespace {

constexpr int kMaxPaletteColours = 256;
// Twice the palette and a power of two: an empty slot is always found, soon.
constexpr int kColourSlots = 512;
constexpr int kColourSlotBits = 9;

// The colours seen so far, each with its palette index: open addressing on the
// 32-bit ARGB value.
class ColourTable
{
public:
    ColourTable() { m_slots.fill(-1); }

    // The colour's palette index, given on its first sight; -1 for a colour
    // beyond the palette's 256.
    int indexOf(QRgb colour)
    {
        unsigned slot = (colour * 0x9E3779B1u) >> (32 - kColourSlotBits);
        for (;; slot = (slot + 1) & (kColourSlots - 1)) {
            const int held = m_slots[slot];
            if (held < 0)
                break;
            if (m_colours[size_t(held)] == colour)
                return held;
        }
        if (m_count == kMaxPaletteColours)
            return -1;
        m_colours[size_t(m_count)] = colour;
        m_slots[slot] = int16_t(m_count);
        return m_count++;
    }
    int count() const { return m_count; }
    QRgb colour(int index) const { return m_colours[size_t(index)]; }

private:
    std::array<int16_t, kColourSlots> m_slots;
    std::array<QRgb, kMaxPaletteColours> m_colours;
    int m_count = 0;
};

// One bit a pixel, the first pixel in the high bit, as PNG packs them.
QImage monoFrom(const QImage& indexed)
{
    QImage mono(indexed.size(), QImage::Format_Mono);
    if (mono.isNull())
        return mono;
    const int width = indexed.width();
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* indices = indexed.constScanLine(y);
        uchar* bits = mono.scanLine(y);
        std::memset(bits, 0, size_t(mono.bytesPerLine()));
        for (int x = 0; x < width; ++x) {
            if (indices[x])
                bits[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    }
    return mono;
}

// What an image writer writes of a picture besides its pixels.
void copyMetadata(const QImage& from, QImage* to)
{
    to->setDotsPerMeterX(from.dotsPerMeterX());
    to->setDotsPerMeterY(from.dotsPerMeterY());
    to->setOffset(from.offset());
    for (const QString& key : from.textKeys())
        to->setText(key, from.text(key));
#if QT_VERSION >= QT_VERSION_CHECK(5, 14, 0)
    to->setColorSpace(from.colorSpace());
#endif
}

// The image writer's quality that Qt's PNG writer turns into zlib level:
// it takes (100 - quality) * 9 / 91.
int pngQualityFor(int level)
{
    return 100 - (91 * level + 8) / 9;
}

// The picture's pixels as indices into colours, every colour it has in the order
// they first appear (see paletteImage); null when paletteImage's is.
QImage indexedImage(const QImage& image, QVector<QRgb>* colours);

// What Qt's PNG writer writes besides the pixels and pHYs, which the own writer
// does not: text, a colour space, an offset.
bool plainMetadata(const QImage& image)
{
#if QT_VERSION >= QT_VERSION_CHECK(5, 14, 0)
    if (image.colorSpace().isValid())
        return false;
#endif
    return image.textKeys().isEmpty() && image.offset().isNull();
}

} // namespace

QImage paletteImage(const QImage& image)
{
    QVector<QRgb> colours;
    const QImage indexed = indexedImage(image, &colours);
    if (indexed.isNull())
        return indexed;
    QImage palette = colours.size() <= 2 ? monoFrom(indexed) : indexed;
    if (palette.isNull())
        return palette;
    palette.setColorTable(colours);
    copyMetadata(image, &palette);
    return palette;
}

namespace {

QImage indexedImage(const QImage& image, QVector<QRgb>* colours)
{
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied)
        return QImage();
    const int width = image.width();
    const int height = image.height();
    QImage indexed(width, height, QImage::Format_Indexed8);
    if (indexed.isNull() || width <= 0 || height <= 0)
        return QImage();
    // RGB32 leaves the alpha byte undefined; it reads as opaque.
    const QRgb opaque = format == QImage::Format_RGB32 ? 0xff000000u : 0u;
    // A premultiplied pixel of partial alpha has no one straight colour: Qt's
    // conversions round it differently. An opaque one is its straight colour, a
    // clear one transparent black whatever else it holds.
    const bool premultiplied = format == QImage::Format_ARGB32_Premultiplied;
    ColourTable table;
    uchar* indexRow = indexed.bits();
    const int indexStride = indexed.bytesPerLine();
    for (int y = 0; y < height; ++y, indexRow += indexStride) {
        const QRgb* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRgb last = 0;
        int lastIndex = -1;
        for (int x = 0; x < width; ++x) {
            QRgb colour = pixels[x] | opaque;
            if (premultiplied && qAlpha(colour) == 0)
                colour = 0;
            if (colour != last || lastIndex < 0) {
                const int seen = table.count();
                lastIndex = table.indexOf(colour);
                if (lastIndex < 0)
                    return QImage();
                if (premultiplied && lastIndex == seen && qAlpha(colour) != 0 && qAlpha(colour) != 255)
                    return QImage();
                last = colour;
            }
            indexRow[x] = uchar(lastIndex);
        }
    }
    colours->resize(table.count());
    for (int i = 0; i < table.count(); ++i)
        (*colours)[i] = table.colour(i);
    indexed.setDotsPerMeterX(image.dotsPerMeterX());
    indexed.setDotsPerMeterY(image.dotsPerMeterY());
    return indexed;
}

} // namespace

bool writePicture(const QImage& image, QIODevice* device, const QByteArray& format, int pngLevel,
                  QString* writerError)
{
    QImageWriter writer(device, format);
    const bool png = format.toLower() == "png";
    QImage palette;
    if (png) {
        if (pngLevel < kMinPngLevel || pngLevel > kMaxPngLevel)
            pngLevel = kDefaultPngLevel;
        writer.setQuality(pngQualityFor(pngLevel));
        // The own writer where Qt's would write nothing it does not: the smallest
        // bit depth, deflated on all cores.
        QVector<QRgb> colours;
        const QImage indexed = plainMetadata(image) ? indexedImage(image, &colours) : QImage();
        if (!indexed.isNull() && device && device->isWritable()) {
            const host::PngWrite written = host::writePalettePng(indexed, colours, pngLevel, device);
            if (written == host::PngWrite::DeviceFailed && writerError)
                *writerError = device->errorString();
            if (written != host::PngWrite::NothingWritten)
                return written == host::PngWrite::Written;
        }
        palette = paletteImage(image);
    }
    const bool written = writer.write(palette.isNull() ? image : palette);
    if (!written && writerError)
        *writerError = writer.errorString();
    return written;
}

} // namespace dz
