// Pictures written as files (DzPictureFile.h): palette PNGs whose every pixel
// reads back as drawn, over random and real slides, sizes and backgrounds; the
// palette's bit depth, the truecolour fallback, zlib's level; the tool's
// --png-level, and export refusing outputs that are its inputs.

#include "DzDrawing.h"
#include "DzPictureFile.h"
#include "Fixtures.h"
#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <QStandardPaths>

#include <sched.h>
#include <unistd.h>
#include <zlib.h>

using namespace testwriters;
using testsupport::ProgramRun;
using testsupport::runTool;

namespace {

// What IHDR and the first IDAT say of a PNG.
struct PngFacts
{
    // The -1 defaults stay when the bytes are not a PNG or the chunk never comes, so a comparison
    // with an expected depth, type or level then fails instead of passing by chance.
    int bitDepth = -1;
    int colourType = -1; // 2 RGB, 3 palette, 6 RGBA
    int zlibLevel = -1;  // FLEVEL of the zlib header: 0 for levels 0-1, 1 for 2-5, 2 for 6, 3 for 7-9
    bool hasTransparency = false;
};

// Walks the chunks by their lengths and checks no CRC; paletteFromPng below does the strict
// reading. Bytes without the PNG signature give the defaults.
PngFacts pngFacts(const QByteArray& png)
{
    PngFacts facts;
    if (!png.startsWith("\x89PNG\r\n\x1a\n"))
        return facts;
    int position = 8;
    // A chunk's length and kind take 8 bytes, so the walk stops when fewer are left. The data is
    // taken with mid(), which clips at the end of the array; hence the size checks before bytes
    // are picked out of it.
    while (position + 8 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + position);
        const QByteArray kind = png.mid(position + 4, 4);
        const QByteArray data = png.mid(position + 8, int(length));
        if (kind == "IHDR" && data.size() >= 10) {
            // IHDR starts with width and height, 4 bytes each, so the bit depth is byte 8 and the
            // colour type byte 9.
            facts.bitDepth = uchar(data.at(8));
            facts.colourType = uchar(data.at(9));
        } else if (kind == "tRNS") {
            facts.hasTransparency = true;
        } else if (kind == "IDAT" && facts.zlibLevel < 0 && data.size() >= 2) {
            // The zlib header is the stream's first two bytes, and the top two bits of the second
            // are FLEVEL: 0x9C >> 6 is 2, 0xDA >> 6 is 3. Later IDAT chunks go on with the same
            // stream and have no header, so a level already found is kept.
            facts.zlibLevel = uchar(data.at(1)) >> 6;
        }
        // 12 is the length, kind and CRC around the data, 4 bytes each. After the 13 bytes of IHDR
        // at position 8 the next chunk is at 33.
        position += 12 + int(length);
    }
    return facts;
}

// Writes the picture to memory as the tests' common way into dz::writePicture. An empty array
// means that the writer refused; readsBackIdentical checks for it before it reads the bytes.
QByteArray encode(const QImage& image, int level = dz::kDefaultPngLevel)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!dz::writePicture(image, &buffer, "png", level))
        return QByteArray();
    return png;
}

// Counted apart from the code under test: the straight ARGB of every pixel.
int colourCount(const QImage& image)
{
    // Converting first puts all formats on one footing: the undefined alpha byte of RGB32 becomes
    // opaque and premultiplied pixels become straight, so that one colour is not counted twice.
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < straight.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        for (int x = 0; x < straight.width(); ++x)
            colours.insert(row[x]);
    }
    return colours.size();
}

// Empty when every pixel of the PNG has the RGBA of image's pixel, else where not.
// A palette PNG read apart from Qt's reader: every chunk's CRC checked, the IDAT
// data inflated by zlib as one stream (which checks its Adler-32), the rows
// unfiltered and unpacked at any bit depth. Null for other PNGs; *error says why
// a palette PNG does not read.
QImage paletteFromPng(const QByteArray& png, QString* error)
{
    // The comma sets the message and then returns a null image. The other failures below end in
    // the same way, so a null image with an empty message is left to mean a PNG that has no
    // palette.
    if (!png.startsWith("\x89PNG\r\n\x1a\n"))
        return *error = QStringLiteral("no signature"), QImage();
    int width = 0, height = 0, depth = 0, type = -1;
    QByteArray palette, alpha, idat;
    bool ended = false;
    // The walk ends at IEND. Running out of bytes first leaves ended false, which a palette PNG is
    // refused for further down.
    for (int position = 8; position < png.size() && !ended;) {
        if (position + 12 > png.size())
            return *error = QStringLiteral("cut short"), QImage();
        const quint32 length = qFromBigEndian<quint32>(png.constData() + position);
        // Compared unsigned, before the length is used as an int: a length above the int range
        // would turn negative and pass. The check above has made sure that the subtraction does
        // not go below zero.
        if (length > quint32(png.size() - position - 12))
            return *error = QStringLiteral("chunk beyond the end"), QImage();
        // The CRC covers the kind and the data but not the length, so the 4 bytes of the kind are
        // taken along here and cut off after the check.
        const QByteArray kindAndData = png.mid(position + 4, int(length) + 4);
        const quint32 crc = qFromBigEndian<quint32>(png.constData() + position + 8 + length);
        if (crc != quint32(crc32(0, reinterpret_cast<const Bytef*>(kindAndData.constData()), uInt(length + 4))))
            return *error = QStringLiteral("bad CRC in ") + QString::fromLatin1(kindAndData.left(4)), QImage();
        const QByteArray kind = kindAndData.left(4), data = kindAndData.mid(4);
        if (kind == "IHDR") {
            width = int(qFromBigEndian<quint32>(data.constData()));
            height = int(qFromBigEndian<quint32>(data.constData() + 4));
            depth = uchar(data.at(8));
            type = uchar(data.at(9));
        } else if (kind == "PLTE") {
            palette = data;
        } else if (kind == "tRNS") {
            alpha = data;
        } else if (kind == "IDAT") {
            // Chunk borders may fall anywhere in the zlib stream, so the pieces are joined in file
            // order before anything is inflated.
            idat += data;
        } else if (kind == "IEND") {
            ended = true;
        }
        position += 12 + int(length);
    }
    // A truecolour PNG ends here with no message set; readBackDifference then goes by Qt's reading
    // alone.
    if (type != 3)
        return QImage();
    // The palette holds 3 bytes a colour and may not have more colours than the depth can number:
    // at 1 bit, 6 bytes pass and 9 do not.
    if (!ended || width <= 0 || height <= 0 || palette.size() % 3 != 0 || (1 << depth) < palette.size() / 3)
        return *error = QStringLiteral("bad header"), QImage();
    // Each row is a filter byte and then the pixels packed to whole bytes. Five pixels at 2 bits
    // are 10 bits, so (10 + 7) / 8 = 2 bytes, 3 with the filter byte.
    const int lineBytes = 1 + (width * depth + 7) / 8;
    QByteArray rows(lineBytes * height, '\0');
    // Goes in as the room there is and comes back as the bytes inflated. Too much data fails in
    // uncompress itself; too little shows as a smaller size, hence the second condition.
    uLongf size = uLongf(rows.size());
    if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &size, reinterpret_cast<const Bytef*>(idat.constData()),
                   uLong(idat.size())) != Z_OK
        || size != uLongf(rows.size()))
        return *error = QStringLiteral("IDAT does not inflate to the rows"), QImage();
    QImage image(width, height, QImage::Format_ARGB32);
    // PNG filters take the row above the first one as zeros.
    QByteArray previous(lineBytes, '\0');
    for (int y = 0; y < height; ++y) {
        // Rows are unfiltered in place, from left to right, because the filters refer to the
        // decoded left neighbour, which line[i - 1] is by then.
        auto* line = reinterpret_cast<uchar*>(rows.data()) + y * lineBytes;
        const auto* above = reinterpret_cast<const uchar*>(previous.constData());
        const int filter = line[0];
        for (int i = 1; i < lineBytes; ++i) {
            // a is the byte to the left, b the one above, c the one above left. A palette pixel
            // takes at most one byte, so the left neighbour is one byte back at any depth. Byte 0
            // is the filter type and must not count as a neighbour, hence i > 1.
            const int a = i > 1 ? line[i - 1] : 0, b = above[i], c = i > 1 ? above[i - 1] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            // Filters 1 to 4 are Sub, Up, Average and Paeth. Paeth takes the neighbour nearest to
            // a + b - c, ties going to a, then b: with a 10, b 20 and c 12, p is 18, the distances
            // are 8, 2 and 6, and 20 is predicted. An unknown filter predicts 0 here and is
            // refused after the row.
            const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2
                : filter == 4 ? (pa <= pb && pa <= pc ? a : pb <= pc ? b : c) : 0;
            // The sum wraps at 256, as the filters are defined: 250 + 10 gives 4.
            line[i] = uchar(line[i] + predicted);
        }
        if (filter > 4)
            return *error = QStringLiteral("bad filter"), QImage();
        // The next row's filter needs this row decoded, so the copy is taken after the loop has
        // undone the filter.
        previous = QByteArray(reinterpret_cast<const char*>(line), lineBytes);
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int bit = x * depth;
            // Pixels fill a byte from its high bits down. At 2 bits, pixel 5 starts at bit 10: the
            // second data byte, shifted by 8 - 2 - 2 = 4 and masked with 3. At 8 bits the shift is
            // 0 and the mask 255.
            const int index = (line[1 + bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
            // A palette need not fill its depth: three colours at 2 bits leave index 3 without an
            // entry.
            if (index >= palette.size() / 3)
                return *error = QStringLiteral("index beyond the palette"), QImage();
            // tRNS may be shorter than the palette; entries past its end are opaque.
            const int a = index < alpha.size() ? uchar(alpha.at(index)) : 255;
            out[x] = qRgba(uchar(palette.at(3 * index)), uchar(palette.at(3 * index + 1)),
                           uchar(palette.at(3 * index + 2)), a);
        }
    }
    return image;
}

// Stops at the first pixel that differs and names its place, both values as aarrggbb and the
// reader, which is enough for a failure message. Both images must be Format_ARGB32, since rows are
// compared as QRgb; the callers convert them.
QString pixelDifference(const QImage& expected, const QImage& back, const QString& reader)
{
    // Goes first because the loops below take their bounds from the expected picture. It also
    // catches a PNG that did not load, whose null image is 0x0.
    if (back.size() != expected.size())
        return QStringLiteral("size %1x%2 read back by %3").arg(back.width()).arg(back.height()).arg(reader);
    for (int y = 0; y < expected.height(); ++y) {
        const QRgb* want = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        const QRgb* got = reinterpret_cast<const QRgb*>(back.constScanLine(y));
        for (int x = 0; x < expected.width(); ++x) {
            if (want[x] != got[x])
                return QStringLiteral("(%1, %2): %3 written, %4 read back by %5")
                    .arg(x)
                    .arg(y)
                    .arg(want[x], 8, 16, QLatin1Char('0'))
                    .arg(got[x], 8, 16, QLatin1Char('0'))
                    .arg(reader);
        }
    }
    return QString();
}

// What differs between the picture and its PNG read back by Qt and, for a
// palette PNG, by the reader above.
QString readBackDifference(const QImage& image, const QByteArray& png)
{
    // The written picture is brought to the format of both readings, so that an RGB32 picture is
    // expected to come back opaque whatever its alpha byte held.
    const QImage expected = image.convertToFormat(QImage::Format_ARGB32);
    const QString byQt =
        pixelDifference(expected, QImage::fromData(png, "png").convertToFormat(QImage::Format_ARGB32), "Qt");
    if (!byQt.isEmpty())
        return byQt;
    QString error;
    // A message is a palette PNG that did not read. A null image without one is truecolour, for
    // which Qt's result above has to do.
    const QImage own = paletteFromPng(png, &error);
    if (!error.isEmpty())
        return error;
    return own.isNull() ? QString() : pixelDifference(expected, own, "the test's reader");
}

// Premultiplied pixels of partial alpha: their straight colour is not exact.
bool partialPremultiplied(const QImage& image)
{
    // The other formats used here hold their colours straight or have no alpha, so nothing is lost
    // in reading them.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            if (alpha != 0 && alpha != 255)
                return true;
        }
    }
    return false;
}

// The palette (bit depth) a picture of count colours is written with, or
// truecolour; a palette only where every colour is exact.
void verifyEncoding(const PngFacts& facts, int count, bool alpha, bool exact = true)
{
    // A QCOMPARE that fails leaves just this function: the failure is recorded and the calling
    // test runs on.
    if (count <= 256 && exact) {
        QCOMPARE(facts.colourType, 3);
        // The smallest depth that can number the colours: 2 still take 1 bit, 3 take 2, 16 take 4,
        // and 17 need 8.
        QCOMPARE(facts.bitDepth, count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8);
    } else {
        // Type 6 or 2 follows from what the caller says of the picture's format, not from whether
        // any pixel is in fact transparent.
        QCOMPARE(facts.colourType, alpha ? 6 : 2);
        QCOMPARE(facts.bitDepth, 8);
    }
}

// count distinct colours spread over width x height pixels; with an alphaStep,
// colour i has alpha i x alphaStep (mod 256), colour 0 transparent.
QImage coloursImage(int count, QImage::Format format, int width, int height, int alphaStep = 0)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The colours come in turn over the pixels, so the picture must have at least count
            // pixels for all of them to appear.
            const int index = (y * width + x) % count;
            // A step of 85 gives four colours the alphas 0, 85, 170 and 255. A step of 37, being
            // odd, gives 256 colours 256 different alphas.
            const int alpha = alphaStep ? (index * alphaStep) % 256 : 255;
            // Red repeats after 200 colours and green then moves on, which keeps the colours
            // apart: index 0 has red 17 and green 0, index 200 red 17 and green 3.
            image.setPixel(x, y, qRgba(17 + index % 200, index / 200 * 3, 255 - index % 97, alpha));
        }
    }
    return image.convertToFormat(format);
}

// A null image means that the slide was not drawn in full accord with SlideDrawCode::Drawn. Both
// callers pass over such a slide, as the drawing itself is not under test here.
QImage drawn(const QByteArray& slideBytes, const QSize& size, const dz::SlideDrawOptions& options,
             QImage::Format format)
{
    SlideOnBytes slide(slideBytes);
    QImage image(size, format);
    // A new QImage has undefined pixels, so the picture is cleared before the slide is drawn on
    // it.
    image.fill(Qt::transparent);
    if (dz::drawSlide(slide.record, image, options).code != dz::SlideDrawCode::Drawn)
        return QImage();
    return image;
}

QString fromRoot(const QTemporaryDir& dir, const QString& name)
{
    return dir.filePath(name);
}

} // namespace

// The tests come in two groups. Those from readsBackIdentical to levelIsZlibLevel call the picture
// writer directly and judge the bytes it gives; those from toolWritesPalettes on run the tool as a
// process and judge its files, messages and exit codes.
class PictureFileTest : public QObject
{
    Q_OBJECT

private slots:
    void readsBackIdentical_data();
    void readsBackIdentical();
    void realSlidesReadBackIdentical();
    void largePicturesDeflatedInStretches_data();
    void largePicturesDeflatedInStretches();
    void metadataKeptByQtsWriter();
    void otherFormatsKeepTheirPixels();
    void levelIsZlibLevel_data();
    void levelIsZlibLevel();

    void toolWritesPalettes_data();
    void toolWritesPalettes();
    void badLevelIsUsageError_data();
    void badLevelIsUsageError();
    void exportRefusesOutputsThatAreInputs();

private:
    // The data functions write the tool's inputs here and put their paths into the rows. The
    // directory is a member so that the files are still there when the rows run.
    QTemporaryDir m_dir;
};

// The rows sit on both sides of the limits where the depth changes: 2, 4, 16 and 256 colours. They
// hold no expected depth; the test counts the colours of each picture itself, so the row names are
// labels and nothing is checked against them.
void PictureFileTest::readsBackIdentical_data()
{
    QTest::addColumn<QImage>("image");
    const QImage::Format opaque = QImage::Format_RGB32;
    const QImage::Format straight = QImage::Format_ARGB32;
    const QImage::Format premultiplied = QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("1 colour, 1x1") << coloursImage(1, opaque, 1, 1);
    QTest::newRow("1 colour, transparent") << coloursImage(1, straight, 9, 4, 255);
    QTest::newRow("2 colours, odd width") << coloursImage(2, opaque, 13, 5);
    QTest::newRow("2 colours, one transparent") << coloursImage(2, straight, 17, 3, 255);
    QTest::newRow("3 colours") << coloursImage(3, opaque, 31, 7);
    // Five pixels at 2 bits fill one byte and a quarter of the next, so the row ends in padding
    // bits.
    QTest::newRow("4 colours, 2 bits, a byte and a pixel a row") << coloursImage(4, straight, 5, 9, 85);
    QTest::newRow("5 colours, 4 bits, odd width") << coloursImage(5, opaque, 9, 3);
    QTest::newRow("16 colours") << coloursImage(16, straight, 33, 4, 17);
    QTest::newRow("17 colours, 8 bits") << coloursImage(17, opaque, 7, 6);
    QTest::newRow("256 colours") << coloursImage(256, opaque, 64, 8);
    QTest::newRow("256 colours of any alpha") << coloursImage(256, straight, 64, 8, 37);
    // Partial alpha has no one straight colour (Qt's conversions round it apart):
    // such a picture is left to the writer.
    QTest::newRow("256 colours premultiplied, any alpha") << coloursImage(256, premultiplied, 64, 8, 37);
    QTest::newRow("256 colours premultiplied, opaque or clear") << [] {
        QImage image = coloursImage(256, QImage::Format_ARGB32, 64, 8);
        for (int x = 0; x < 64; x += 3)
            image.setPixel(x, 1, qRgba(0, 0, 0, 0));
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }();
    QTest::newRow("257 colours") << coloursImage(257, opaque, 64, 8);
    QTest::newRow("257 colours of any alpha") << coloursImage(257, straight, 64, 8, 37);
    QTest::newRow("the 257th colour in the last pixel") << [] {
        QImage image = coloursImage(256, opaque, 16, 16);
        image.setPixel(15, 15, qRgb(1, 2, 3));
        return image;
    }();
    // Clear pixels that still hold a colour: written as transparent black.
    QTest::newRow("premultiplied clear pixels holding a colour") << [] {
        // The top row alternates opaque blue with clear pixels that hold red; the second mixes
        // clear pixels that hold green with plain zeros. As straight colours that leaves two, blue
        // and transparent black.
        QImage image(11, 2, QImage::Format_ARGB32_Premultiplied);
        for (int x = 0; x < 11; ++x) {
            image.setPixel(x, 0, x % 2 ? 0x00ff0000u : 0xff0000ffu);
            image.setPixel(x, 1, x % 5 ? 0x0000ff00u : 0x00000000u);
        }
        return image;
    }();
    // RGB32 leaves the alpha byte undefined: it must read as opaque.
    QTest::newRow("RGB32 with its alpha byte unset") << [] {
        // Written through scanLine so that the top byte stays as given: 0x00 in every third
        // column, 0xff in the others. The row number goes into the blue byte, so two base colours
        // over three rows make six colours.
        QImage image(10, 3, QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < 10; ++x)
                row[x] = (x % 3 == 0 ? 0x00ff0000u : 0xff00ff00u) | quint32(y);
        }
        return image;
    }();

    // The fixed seed gives the same slides on every run, so a failing row can be run again. Slides
    // and options draw on one generator in turn: an added row or an extra draw changes the
    // pictures that follow.
    QRandomGenerator random(20240611);
    const QSize sizes[] = {{1, 1}, {5, 3}, {64, 48}, {129, 77}, {301, 203}, {640, 480}};
    const QImage::Format formats[] = {opaque, premultiplied, straight};
    for (int row = 0; row < 36; ++row) {
        const QSize size = sizes[row % 6];
        // Sizes change with each row and formats with every sixth, so the 36 rows go through the
        // 18 pairs twice. Row 20 has size 20 % 6 = 2, which is 64x48, and format (20 / 6) % 3 = 0,
        // which is RGB32.
        const QImage::Format format = formats[(row / 6) % 3];
        const QByteArray slide = randomSlide(random, 50 + random.bounded(600), row % 2 == 0);
        const QRect target(QPoint(0, 0), size);
        dz::SlideDrawOptions options;
        switch (row % 4) {
        case 0:
            options = dz::SlideDrawOptions::readable(target, Qt::white);
            break;
        case 1:
            options = dz::SlideDrawOptions::readable(target, Qt::black);
            break;
        case 2:
            options = dz::SlideDrawOptions::readable(target, Qt::white, true);
            break;
        default:
            options = randomDrawOptions(random, target);
            break;
        }
        const QImage image = drawn(slide, size, options, format);
        // A slide that was not drawn gets no row, so there can be fewer than 36.
        if (!image.isNull())
            QTest::addRow("random slide %d, %dx%d", row, size.width(), size.height()) << image;
    }
}

void PictureFileTest::readsBackIdentical()
{
    QFETCH(QImage, image);
    const QByteArray png = encode(image);
    QVERIFY(!png.isEmpty());
    const QString difference = readBackDifference(image, png);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // A premultiplied picture with partial alpha must come out as truecolour even with few
    // colours, so the expectation needs this beside the count.
    const bool exact = !partialPremultiplied(image);
    verifyEncoding(pngFacts(png), colourCount(image), image.hasAlphaChannel(), exact);
    // Asked directly, the palette must be refused in the same cases in which the file is
    // truecolour. Where there is one, its size must equal the counted colours, so it has neither
    // duplicates nor unused entries.
    const QImage palette = dz::paletteImage(image);
    QCOMPARE(palette.isNull(), colourCount(image) > 256 || !exact);
    if (!palette.isNull())
        QCOMPARE(palette.colorCount(), colourCount(image));
}

void PictureFileTest::realSlidesReadBackIdentical()
{
    const QString missing = testsupport::realDataMissing();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    // Counts the pictures that were really compared, as several conditions below pass over a case.
    int checked = 0;
    for (const QString& path : testsupport::realDataFiles({QStringLiteral("sld")})) {
        const QByteArray bytes = readFile(path);
        SlideOnBytes slide(bytes);
        const QSize own = dz::slidePictureSize(slide.record, dz::SlideAspect::Header);
        struct Case
        {
            QSize size;
            QColor background;
            bool transparent;
            QImage::Format format;
        };
        // The slide's own size on white, once opaque and once with a clear background, then two
        // fixed sizes whose shape need not fit the slide, on black and on dark grey. Together they
        // use all three pixel formats.
        const Case cases[] = {
            {own, Qt::white, false, QImage::Format_RGB32},
            {own, Qt::white, true, QImage::Format_ARGB32_Premultiplied},
            {QSize(200, 150), Qt::black, false, QImage::Format_RGB32},
            {QSize(97, 311), QColor(0x20, 0x20, 0x20), true, QImage::Format_ARGB32},
        };
        for (const Case& c : cases) {
            // The header may give an empty or a huge size. The product is taken in 64 bits: 65535
            // x 65535 is 4294836225, more than an int holds.
            if (c.size.isEmpty() || qint64(c.size.width()) * c.size.height() > 4000000)
                continue;
            const QImage image = drawn(bytes, c.size,
                                       dz::SlideDrawOptions::readable(QRect(QPoint(0, 0), c.size), c.background,
                                                                      c.transparent),
                                       c.format);
            if (image.isNull())
                continue;
            const QByteArray png = encode(image);
            const QString where = QFileInfo(path).fileName() + QStringLiteral(" at %1x%2: ")
                                                                   .arg(c.size.width())
                                                                   .arg(c.size.height());
            const QString difference = readBackDifference(image, png);
            QVERIFY2(difference.isEmpty(), qPrintable(where + difference));
            const int count = colourCount(image);
            QVERIFY2(count <= 256, qPrintable(where + QString::number(count)));
            // exact is left at true, so a picture with partial alpha in the premultiplied format
            // would not meet this. The alpha argument matters for truecolour alone, which the
            // count check above has ruled out.
            verifyEncoding(pngFacts(png), count, c.transparent);
            ++checked;
        }
    }
    // Without this the test would pass on a folder whose slides were all passed over. Four cases a
    // slide make 20 at least five slides.
    QVERIFY(checked >= 20);
}

// count opaque colours in runs of random length, so that deflate finds matches
// that reach back across the stretches' seams.
QImage runsImage(int count, int width, int height, quint32 seed)
{
    // The seed makes the picture repeatable, so a failure at one size and level can be brought
    // back.
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    QRgb colour = 0;
    int left = 0;
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // colour and left live outside both loops, so a run goes on over the end of a row.
        for (int x = 0; x < width; ++x, --left) {
            if (left <= 0) {
                const int index = random.bounded(count);
                // Blue is the index itself, which keeps up to 256 colours apart whatever red and
                // green come to.
                colour = qRgb(index * 37 % 256, index * 91 % 256, index);
                left = random.bounded(1, 40);
            }
            row[x] = colour;
        }
    }
    return image;
}

// Trusts the chunk lengths, so it is meant for PNGs that have been read back in full before. The
// comparison adds 1 for a chunk that is IDAT and 0 for another.
int idatCount(const QByteArray& png)
{
    int count = 0;
    for (int position = 8; position + 8 <= png.size();) {
        count += png.mid(position + 4, 4) == "IDAT";
        position += 12 + int(qFromBigEndian<quint32>(png.constData() + position));
    }
    return count;
}

// Pictures large enough to be deflated in several stretches on several cores, at
// every bit depth and at the levels that deflate differently (stored, fast,
// lazy, best): one valid zlib stream, the pixels read back by Qt, by the test's
// reader and, where it is installed, by netpbm's pngtopnm.
void PictureFileTest::largePicturesDeflatedInStretches_data()
{
    QTest::addColumn<int>("colours");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("level");
    // The fewer the bits, the more the pixels, so that all rows have much the same amount to
    // deflate. 2900 pixels at 1 bit are 363 bytes and a filter byte, times 1900 rows 691600 bytes;
    // the 8-bit picture of 1000x700 has 701 x 700 = 490700.
    QTest::newRow("1 bit, level 6") << 2 << QSize(2900, 1900) << 6;
    QTest::newRow("2 bits, level 1") << 4 << QSize(2001, 1300) << 1;
    QTest::newRow("4 bits, level 9") << 11 << QSize(1403, 1000) << 9;
    QTest::newRow("8 bits, level 0") << 200 << QSize(1000, 700) << 0;
    QTest::newRow("8 bits, level 6") << 256 << QSize(1001, 901) << 6;
}

void PictureFileTest::largePicturesDeflatedInStretches()
{
    QFETCH(int, colours);
    QFETCH(QSize, size);
    QFETCH(int, level);
    const QImage image = runsImage(colours, size.width(), size.height(), quint32(colours * 7 + level));
    const QByteArray png = encode(image, level);
    // Counts the colours in the picture rather than using the row's number, since the random runs
    // need not hit every colour.
    verifyEncoding(pngFacts(png), colourCount(image), false);
    // However many IDAT chunks there are, the stream has one header, in the first of them, and it
    // must still tell the level asked for.
    QCOMPARE(pngFacts(png).zlibLevel, level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3);
    const QString difference = readBackDifference(image, png);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
#if defined(__linux__)
    cpu_set_t allowed;
    // Several IDAT chunks are taken as the sign of several stretches. This is asked only where the
    // process may run on more than one processor; the affinity mask is used because it can allow
    // fewer than the machine has.
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 1)
        QVERIFY2(idatCount(png) >= 2, "written in one stretch");
#endif
    const QString pngtopnm = QStandardPaths::findExecutable(QStringLiteral("pngtopnm"));
    // An optional third reader: without it the checks above still stand, so the test ends as
    // passed and is not skipped.
    if (pngtopnm.isEmpty())
        return;
    testsupport::RunOptions options;
    // The PNG goes in on standard input and the picture comes back as raw bytes on standard
    // output, so no files are needed.
    options.standardInput = png;
    const ProgramRun run = testsupport::runProgram(pngtopnm, {}, options);
    QCOMPARE(run.exitCode, 0);
    const QString byNetpbm = pixelDifference(image.convertToFormat(QImage::Format_ARGB32),
                                             QImage::fromData(run.rawOut).convertToFormat(QImage::Format_ARGB32),
                                             "pngtopnm");
    QVERIFY2(byNetpbm.isEmpty(), qPrintable(byNetpbm));
}

// A picture with text, a colour space or an offset goes to Qt's writer, which
// keeps them (at 1 or 8 bits a pixel).
void PictureFileTest::metadataKeptByQtsWriter()
{
    QImage image = coloursImage(3, QImage::Format_RGB32, 12, 5);
    image.setText(QStringLiteral("Title"), QStringLiteral("plan"));
    const QByteArray png = encode(image);
    // Three colours would take 2 bits if the palette writer had them, so 8 bits shows that the
    // picture went the other way.
    QCOMPARE(pngFacts(png).bitDepth, 8);
    QCOMPARE(QImage::fromData(png, "png").text(QStringLiteral("Title")), QStringLiteral("plan"));
    QVERIFY(readBackDifference(image, png).isEmpty());
    // The same picture without its text, to show that it is the text that made the difference
    // above.
    QCOMPARE(pngFacts(encode(coloursImage(3, QImage::Format_RGB32, 12, 5))).bitDepth, 2);
}

// Only PNG changes: a BMP of few colours stays as Qt writes it, pixels and all.
void PictureFileTest::otherFormatsKeepTheirPixels()
{
    const QImage image = coloursImage(3, QImage::Format_RGB32, 9, 9);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(dz::writePicture(image, &buffer, "bmp"));
    const QImage back = QImage::fromData(bmp, "bmp");
    // 32 bits read back means that no palette was made: a picture reduced to its three colours
    // would have come back at a lower depth.
    QCOMPARE(back.depth(), 32);
    QCOMPARE(back.convertToFormat(QImage::Format_RGB32), image);
}

void PictureFileTest::levelIsZlibLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("flevel");
    // Indexed by the level itself, so its ten entries must cover kMinPngLevel to kMaxPngLevel; a
    // wider range needs a longer table.
    const int flevels[] = {0, 0, 1, 1, 1, 1, 2, 3, 3, 3};
    for (int level = dz::kMinPngLevel; level <= dz::kMaxPngLevel; ++level)
        QTest::addRow("level %d", level) << level << flevels[level];
    // A level out of range does not fail here but is written with the FLEVEL of level 6. The tool,
    // in contrast, refuses such a value, as badLevelIsUsageError checks.
    QTest::newRow("below 0: the default") << -1 << 2;
    QTest::newRow("above 9: the default") << 10 << 2;
}

void PictureFileTest::levelIsZlibLevel()
{
    QFETCH(int, level);
    QFETCH(int, flevel);
    // Two colours go out as a palette and 300 as truecolour, so the level is checked on both ways
    // of writing.
    for (const QImage& image : {coloursImage(2, QImage::Format_RGB32, 40, 40), coloursImage(300, QImage::Format_ARGB32, 40, 40)}) {
        const QByteArray png = encode(image, level);
        QCOMPARE(pngFacts(png).zlibLevel, flevel);
        QVERIFY(readBackDifference(image, png).isEmpty());
    }
}

// Every PNG the tool writes, against the same picture in PPM (which Qt writes as
// truecolour): the same pixels, and a palette where they have at most 256 colours.
void PictureFileTest::toolWritesPalettes_data()
{
    QVERIFY(m_dir.isValid());
    QTest::addColumn<QStringList>("png");
    QTest::addColumn<QStringList>("ppm");
    QTest::addColumn<int>("colourType");
    QTest::addColumn<int>("bitDepth");

    const QString slide = fromRoot(m_dir, "plan.sld");
    SlideWriter plan(199, 149);
    plan.colour(7).vector(0, 0, 199, 149).vector(0, 149, 199, 0);
    QVERIFY(writeFile(slide, plan.end().bytes()));
    const QString colourful = fromRoot(m_dir, "colourful.sld");
    SlideWriter many(299, 99);
    // One vertical line for each colour number from 1 to 255, each in a column of its own, so that
    // none covers another.
    for (int colour = 1; colour < 256; ++colour)
        many.colour(colour).vector(colour, 0, colour, 99);
    QVERIFY(writeFile(colourful, many.end().bytes()));
    // 20 x 20 pixels of 400 colours: more than a palette holds.
    QImage gradient(20, 20, QImage::Format_RGB32);
    // Red follows x and green follows y in steps of 12, up to 228, so no two of the 400 pixels are
    // alike.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            gradient.setPixel(x, y, qRgb(x * 12, y * 12, 90));
    const QString library = fromRoot(m_dir, "pictures.lib");
    QVERIFY(writeFile(library, imageLibrary({entry("GRADIENT", bmpFile(gradient), 0)})));
    const QString slides = fromRoot(m_dir, "slides.slb");
    // Uses the writers' bytes after end() was called on both, when their files were written above.
    QVERIFY(writeFile(slides, slideLibrary({{"PLAN", plan.bytes()}, {"MANY", many.bytes()}})));

    // Builds a render command line. More options may follow the output path, so the test finds
    // that path by its -o and not as the last argument.
    const auto render = [&](const QStringList& input, const QString& out, const QStringList& more = {}) {
        return QStringList{"render"} + input + QStringList{"-o", fromRoot(m_dir, out)} + more;
    };
    QTest::newRow("render, 2 colours") << render({slide}, "plan.png") << render({slide}, "plan.ppm") << 3 << 1;
    QTest::newRow("render, 2 colours, large")
        << render({slide}, "plan-large.png", {"--size", "3000x2000"})
        << render({slide}, "plan-large.ppm", {"--size", "3000x2000"}) << 3 << 1;
    QTest::newRow("render, 256 colours on black")
        << render({colourful}, "many.png", {"--background", "black"})
        << render({colourful}, "many.ppm", {"--background", "black"}) << 3 << 8;
    // The PPM is made without the option: the level may change the size of the PNG but none of its
    // pixels.
    QTest::newRow("render, level 0") << render({colourful}, "many0.png", {"--png-level", "0"})
                                     << render({colourful}, "many0.ppm") << 3 << 8;
    QTest::newRow("render, a bitmap of 400 colours")
        << render({library, "GRADIENT"}, "gradient.png") << render({library, "GRADIENT"}, "gradient.ppm") << 2 << 8;
    // -1 stands for a colour type that is not known beforehand; the test then works it out from
    // the colours of the PPM. The depth of 8 is required all the same.
    QTest::newRow("sheet with names")
        << QStringList{"sheet", slides, "-o", fromRoot(m_dir, "sheet.png")}
        << QStringList{"sheet", slides, "-o", fromRoot(m_dir, "sheet.ppm")} << -1 << 8;
}

void PictureFileTest::toolWritesPalettes()
{
    QFETCH(QStringList, png);
    QFETCH(QStringList, ppm);
    QFETCH(int, colourType);
    QFETCH(int, bitDepth);
    const ProgramRun pngRun = runTool(png);
    QVERIFY2(pngRun.exitCode == 0, qPrintable(pngRun.err));
    const ProgramRun ppmRun = runTool(ppm);
    QVERIFY2(ppmRun.exitCode == 0, qPrintable(ppmRun.err));
    const QByteArray written = readFile(png.at(png.indexOf("-o") + 1));
    const QImage reference(ppm.at(ppm.indexOf("-o") + 1), "ppm");
    QVERIFY(!reference.isNull());
    // The PPM is the expected side. It has no alpha and so converts to opaque pixels, which means
    // that the PNG must be opaque throughout as well.
    const QString difference = readBackDifference(reference, written);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    const PngFacts facts = pngFacts(written);
    if (colourType < 0) // as many colours as the names' edges take
        verifyEncoding(facts, colourCount(reference), false);
    else
        QCOMPARE(facts.colourType, colourType);
    QCOMPARE(facts.bitDepth, bitDepth);
}

void PictureFileTest::badLevelIsUsageError_data()
{
    QTest::addColumn<QStringList>("arguments");
    const QString slide = fromRoot(m_dir, "bad-level.sld");
    QVERIFY(writeFile(slide, SlideWriter(9, 9).colour(1).vector(0, 0, 9, 9).end().bytes()));
    const QString out = fromRoot(m_dir, "bad-level.png");
    const QString dir = fromRoot(m_dir, "bad-level");
    // One past each end of the range, a word, a fraction and an empty value: a number that is read
    // in part, such as the 1 of 1.5, must not be accepted.
    for (const QString& value : {QStringLiteral("10"), QStringLiteral("-1"), QStringLiteral("fast"),
                                 QStringLiteral("1.5"), QString()}) {
        // The test relies on this order in all three commands: the command first, the output at
        // index 3 and the value last.
        QTest::addRow("render %s", qPrintable(value)) << QStringList{"render", slide, "-o", out, "--png-level", value};
        QTest::addRow("sheet %s", qPrintable(value)) << QStringList{"sheet", slide, "-o", out, "--png-level", value};
        QTest::addRow("export %s", qPrintable(value)) << QStringList{"export", slide, "-o", dir, "--png-level", value};
    }
}

void PictureFileTest::badLevelIsUsageError()
{
    QFETCH(QStringList, arguments);
    const ProgramRun run = runTool(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(QStringLiteral("%1: --png-level %2: not a compression level; give 0 to 9")
                                  .arg(arguments.first(), arguments.last())),
             qPrintable(run.err));
    // The level must be refused before anything is written. For export this path is the output
    // directory, which must not have been made either. The rows share their output paths, so one
    // that wrote would fail later ones too.
    QVERIFY(!QFile::exists(arguments.at(3)));
}

// Export knows its inputs' identities once: an earlier output that is now an
// input, by name or by a hard link, is still refused, and the others are written.
void PictureFileTest::exportRefusesOutputsThatAreInputs()
{
    // A directory of its own keeps the files of the other tests out of the export.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath("out");
    QVERIFY(QDir().mkpath(out));
    const QByteArray door = SlideWriter(9, 9).colour(1).vector(0, 0, 9, 9).end().bytes();
    // A slide that export would write over with its own picture.
    const QString selfInput = QDir(out).filePath("door.png");
    QVERIFY(writeFile(selfInput, door));
    const QString library = dir.filePath("parts.slb");
    QVERIFY(writeFile(library, slideLibrary({{"WINDOW", door}, {"STAIR", door}})));
    // Another name for the library's own file: writing the WINDOW picture through it would destroy
    // the input that STAIR has yet to be read from. The names differ, so comparing paths would not
    // find it.
    const QString linked = QDir(out).filePath("WINDOW.png");
    QCOMPARE(::link(QFile::encodeName(library).constData(), QFile::encodeName(linked).constData()), 0);
    // An ordinary file left at an output path is no input, so it has to be written over.
    QVERIFY(writeFile(QDir(out).filePath("STAIR.png"), "an earlier output"));

    const ProgramRun run = runTool({"export", selfInput, library, "-o", out});
    // Two outputs refused make the command fail with 1, though the third is written. This is apart
    // from the 2 of a usage error.
    QCOMPARE(run.exitCode, 1);
    // The two messages tell the cases apart: door.png is itself named as an input, while
    // WINDOW.png is the same file under another name, and the message gives the input it belongs
    // to.
    QVERIFY2(run.err.contains("door.png: is also an input of this command"), qPrintable(run.err));
    QVERIFY2(run.err.contains("WINDOW.png: is the same file as the input " + library), qPrintable(run.err));
    QCOMPARE(readFile(selfInput), door);
    QCOMPARE(QFileInfo(linked).size(), QFileInfo(library).size());
    // The text put there before is no PNG and would give -1, so a 3 shows that STAIR was exported
    // in spite of the refusals.
    QCOMPARE(pngFacts(readFile(QDir(out).filePath("STAIR.png"))).colourType, 3);
}

DOZUVOZE_TEST_MAIN_REQUIRING(PictureFileTest, testsupport::toolMissing())
#include "tst_picture_file.moc"
