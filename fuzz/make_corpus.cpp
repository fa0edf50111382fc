// Writes the seed corpora of the fuzz harnesses, made with the test-side
// writers: dozuvoze-make-corpus <corpus directory>. Each target gets a
// subdirectory; the files are small, valid or slightly broken inputs.

#include "TestWriters.h"

#include <QBuffer>
#include <QDir>
#include <QCoreApplication>
#include <QImage>
#include <cstdio>

using namespace testwriters;

namespace {

// Both byte orders run through the same calls, so the two drawings differ only by what the writer
// does with the flag.
QByteArray drawingSlide(bool bigEndian)
{
    SlideWriter w(639, 349, bigEndian);
    w.colour(1).vector(10, 10, 600, 300).offsetVector(-3, 4, 20, -7).commonEndpoint(5, 5).commonEndpoint(-9, 2);
    w.colour(7).fill({{100, 100}, {200, 100}, {150, 200}});
    // The last vector runs from corner to corner, (0, 349) to (639, 0), and so reaches the full
    // 639 by 349 given to the constructor.
    w.word(0x8123).colour(250).vector(0, 349, 639, 0).end();
    return w.bytes();
}

QByteArray bitmapBytes()
{
    return bmpFile(QSize(3, 2), qRgb(200, 10, 10));
}

// The header adds up to 4 + 2 + 8 + 2 + 4 + 2 = 22 bytes; with the 18 filler bytes the whole is 40
// bytes long.
QByteArray metafileBytes()
{
    // An Aldus placeable header (key, bounding box, units) and a few bytes after it.
    return le32(0x9AC6CDD7) + le16(0) + le16(0) + le16(0) + le16(100) + le16(100) + le16(1440) + le32(0)
        + le16(0) + QByteArray(18, '\x01');
}

// Reports a failure and returns false instead of ending the program, so main can go on with the
// other files. The result of mkpath is not looked at: without the directory the write fails and is
// reported there.
bool put(const QString& directory, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(directory);
    if (writeFile(directory + QLatin1Char('/') + name, bytes))
        return true;
    std::fprintf(stderr, "cannot write %s/%s\n", qPrintable(directory), qPrintable(name));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: dozuvoze-make-corpus <corpus directory>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QByteArray littleEndian = drawingSlide(false);
    const QByteArray bigEndian = drawingSlide(true);
    const QByteArray shortSlide = SlideWriter(40, 30).vector(1, 1, 39, 29).end().bytes();

    // Pairs of file name and content. Rows that leave out end() stop early on purpose:
    // no-end-record after a colour, cut-vector after two lone words, trailing-byte after one raw
    // byte. Both converted old-format rows start from the little-endian drawing and differ only in
    // the flag.
    QList<QPair<QString, QByteArray>> slides = {
        {"drawing-le.sld", littleEndian},
        {"drawing-be.sld", bigEndian},
        {"header-only.sld", SlideWriter().header()},
        {"no-end-record.sld", SlideWriter(100, 100).vector(0, 0, 100, 100).colour(3).bytes()},
        {"cut-offset-vector.sld", SlideWriter(100, 100).vector(0, 0, 5, 5).offsetVector(1, 1, 2, 2).bytes()},
        {"cut-vector.sld", SlideWriter(100, 100).word(10).word(20).bytes()},
        {"trailing-byte.sld", SlideWriter(100, 100).vector(0, 0, 9, 9).raw("\x01").bytes()},
        {"zero-high-x.sld", SlideWriter(0, 100).vector(0, 0, 9, 9).end().bytes()},
        {"long-fill.sld", SlideWriter(50, 50).fill({{1, 1}, {2, 9}, {3, 1}, {4, 9}, {5, 1}, {6, 9}, {7, 1}, {8, 9},
                                                    {9, 1}, {10, 9}, {11, 1}, {12, 9}}).end().bytes()},
        {"old-format-le.sld", asOldFormat(littleEndian, false)},
        {"old-format-be.sld", asOldFormat(littleEndian, true)},
        {"old-format-header-only.sld", SlideWriter(30, 20).oldHeader()},
        {"old-format-zero-aspect.sld", SlideWriter(30, 20, true).aspectRatio(0).vector(0, 0, 9, 9).end().oldFormatBytes()},
        {"wide-pixels.sld", SlideWriter(300, 200).aspectRatio(2.7).vector(0, 0, 300, 200).end().bytes()},
    };
    const QList<NamedBytes> twoSlides = {{"DOOR", littleEndian, 2}, {"WINDOW", shortSlide, 2}};
    // Unlike the old-format slides above, the OLD entry is converted from the big-endian drawing.
    const QList<NamedBytes> mixedFormats = {{"NEW", littleEndian, 2}, {"OLD", asOldFormat(bigEndian, true), 2}};
    const QByteArray slideLib = slideLibrary(twoSlides);
    // The number closing each entry goes with the kind of its bytes: 0 with the bitmap, 1 with the
    // metafile, 2 with the slides. A new entry needs the one that fits its content.
    const QList<NamedBytes> pictures = {
        {"RED", bitmapBytes(), 0}, {"PLAN", littleEndian, 2}, {"LOGO", metafileBytes(), 1}, {"TINY", shortSlide, 2}};
    const QByteArray imageLib = imageLibrary(pictures);

    // The cut at 32 + 36 * 2 = 104 bytes keeps the header and two directory entries and drops all
    // that follows. The lower-case signature is 25 characters long, like the span it replaces, so
    // nothing behind it moves. The picture library is here to give the slide library reader the
    // other kind.
    QList<QPair<QString, QByteArray>> libraries = {
        {"two-slides.slb", slideLib},
        {"no-slides.slb", slideLibrary({})},
        {"no-end-entry.slb", slideLib.left(32 + 36 * 2)},
        {"lower-case-signature.slb", QByteArray(slideLib).replace(0, 25, "autocad slide library 1.0")},
        {"pictures.ilb", imageLib},
        {"mixed-formats.slb", slideLibrary(mixedFormats)},
    };
    // The second argument sets the count apart from the entries: short-directory claims 5 for 4
    // pictures. The slide library is the wrong kind here, as the picture library is above.
    QList<QPair<QString, QByteArray>> imageLibraries = {
        {"pictures.ilb", imageLib},
        {"one-slide.ilb", imageLibrary({{"DOOR", bigEndian, 2}})},
        {"short-directory.ilb", imageLibrary(pictures, 5)},
        {"zero-count.ilb", imageLibrary({}, 0)},
        {"cut-data.ilb", imageLib.left(imageLib.size() - 20)},
        {"two-slides.slb", slideLib},
    };

    // The image plugin tells its formats by content: things that are not slides
    // but come close, beside the slides and libraries.
    QByteArray otherIdentification = littleEndian;
    // The replacement has the same 13 characters as the span it covers, so only the identification
    // changes and the records keep their places.
    otherIdentification.replace(0, 13, "AutoCAD Slyde");
    // These go to the image plugin's directory alone. 65535 is the largest value 16 bits can hold,
    // and CUT keeps just the first 20 bytes of its slide.
    const QList<QPair<QString, QByteArray>> imagePluginOnly = {
        {"ogc-style.sld", "<?xml version=\"1.0\"?>\n<StyledLayerDescriptor xmlns=\"http://www.opengis.net/sld\"/>\n"},
        {"other-identification.sld", otherIdentification},
        {"large-extent.sld", SlideWriter(65535, 30000).vector(0, 0, 65535, 30000).end().bytes()},
        {"slides-of-every-kind.slb",
         slideLibrary({{"DOOR", bigEndian}, {"EMPTY", SlideWriter(9, 9).header()}, {"CUT", shortSlide.left(20)},
                       {"PLAN", littleEndian}})},
    };

    // The &= evaluates put each time, so one failed file does not keep the later ones from being
    // written; ok && put(...) would stop at the first failure.
    bool ok = true;
    for (const auto& file : slides) {
        ok &= put(root + "/slide", file.first, file.second);
        ok &= put(root + "/extension", file.first, file.second);
        ok &= put(root + "/imageplugin", file.first, file.second);
    }
    for (const auto& file : libraries) {
        ok &= put(root + "/slidelib", file.first, file.second);
        ok &= put(root + "/extension", file.first, file.second);
        ok &= put(root + "/imageplugin", file.first, file.second);
    }
    for (const auto& file : imagePluginOnly)
        ok &= put(root + "/imageplugin", file.first, file.second);
    // The names pictures.ilb and two-slides.slb were already written to extension by the libraries
    // loop. Both lists hold the same bytes for them, so the second write changes nothing; a shared
    // name with different content would lose the earlier file.
    for (const auto& file : imageLibraries) {
        ok &= put(root + "/imagelib", file.first, file.second);
        ok &= put(root + "/extension", file.first, file.second);
    }
    // 1 means that at least one file was not written, 2 above a wrong call.
    return ok ? 0 : 1;
}
