// Old-format (level 1) slides: the 34-byte header and its byte order told from the
// values, the extension reader and lookups that read them, drawn as their level-2
// form, while the host's own functions keep refusing them.

#include "DoZuvoze.h"
#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

using namespace testwriters;

namespace {

// A small drawing with every record kind.
SlideWriter drawing(uint16_t highX, uint16_t highY, bool bigEndian)
{
    // The two diagonals and the middle line follow the highs, while the triangle keeps fixed
    // corners reaching (60, 70). With highs of 10 by 10 it lies outside the picture, which does no
    // harm in notASlideEither, where that slide is not drawn.
    SlideWriter slide(highX, highY, bigEndian);
    // The relative records come straight after a vector because they take their position from the
    // one before. Reordering the calls changes the picture.
    slide.colour(1).vector(0, 0, highX, highY).vector(0, highY, highX, 0).commonEndpoint(-20, 15);
    slide.offsetVector(3, -4, 30, 40).colour(3).fill({{10, 10}, {60, 12}, {40, 70}});
    // 639 / 2 is cut to 319, so both ends of this line share one whole x. In all the drawing holds
    // five lines and one filled triangle.
    slide.colour(5).vector(highX / 2, 0, highX / 2, highY).end();
    return slide;
}

// Draws through dz::drawSlide into a fixed 32-bit format so that results compare pixel for pixel.
// A failed draw gives a null image, and two null images compare equal, so a caller must check at
// least one side.
QImage readable(const SlideStruct& slide, const QSize& size)
{
    // QImage leaves new pixels uninitialised. Comparing two results therefore relies on drawSlide
    // painting the whole rectangle given in the options.
    QImage image(size, QImage::Format_RGB32);
    const dz::SlideDrawOptions options = dz::SlideDrawOptions::readable(QRect(QPoint(0, 0), size), Qt::white);
    if (dz::drawSlide(slide, image, options) != dz::SlideDrawCode::Drawn)
        return QImage();
    return image;
}

// Draws an already loaded record with the host's drawing function, which reports success as 1. The
// pixmap is filled first so that pixels the slide leaves alone are white.
QImage host(SlideStruct& slide, const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    if (CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, size.width(), size.height(), &slide) != 1)
        return QImage();
    // A pixmap's own image format depends on the platform, so it is brought to the same fixed
    // format as in readable().
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// The old header's bytes with a given aspect double, hardware fill and highs.
QByteArray oldHeader(uint16_t highX, uint16_t highY, double aspect, uint16_t fill, bool bigEndian)
{
    // The writer supplies a complete 34-byte header. The aspect at bytes 23 to 30 and the fill at
    // 31 and 32 are then overwritten, which lets a test plant values such as NaN exactly.
    QByteArray bytes = SlideWriter(highX, highY, bigEndian).aspectRatio(std::fabs(aspect)).oldHeader();
    uint64_t bits;
    // Copying the bits into an integer lets the shifts below pick bytes by significance, whatever
    // the byte order of the machine running the test.
    std::memcpy(&bits, &aspect, sizeof bits);
    // Step i places the i-th least significant byte: at 23 + i for little-endian, at 30 - i for
    // big-endian. The lowest byte thus lands at 23 or at 30.
    for (int i = 0; i < 8; ++i)
        bytes[23 + (bigEndian ? 7 - i : i)] = char((bits >> (8 * i)) & 0xFF);
    // A fill of 2 becomes 02 00 in little-endian and 00 02 in big-endian. Read in the wrong order
    // it would be 512, which is what lets the fill tell the order.
    bytes[bigEndian ? 32 : 31] = char(fill & 0xFF);
    bytes[bigEndian ? 31 : 32] = char(fill >> 8);
    return bytes;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. The slots share no members, so each can run alone.
class OldFormatTest : public QObject
{
    Q_OBJECT
private slots:
    void headerByteOrder_data();
    void headerByteOrder();
    void drawsAsItsLevel2Form_data();
    void drawsAsItsLevel2Form();
    void hostFunctionsRefuseIt();
    void mixedLibraries();
    void walkAndBytes();
    void notASlideEither();
    void tool();
};

void OldFormatTest::headerByteOrder_data()
{
    // Values in a row must follow the order and exact types of these columns, as QFETCH looks them
    // up by name and type.
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<int>("highX");
    QTest::addColumn<int>("highY");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const bool big : {false, true}) {
        const QByteArray order = big ? " big" : " little";
        QTest::newRow("aspect tells" + order) << oldHeader(639, 349, 1.5, 2, big) << big << 639 << 349;
        QTest::newRow("wide aspect tells" + order) << oldHeader(1023, 767, 1.3333, 0, big) << big << 1023 << 767;
        // An aspect of 0 reads 0 in either order: the hardware fill tells.
        QTest::newRow("fill tells" + order) << oldHeader(300, 200, 0.0, 2, big) << big << 300 << 200;
        // Neither aspect nor fill tells: the smaller reading of the highs.
        QTest::newRow("highs tell" + order) << oldHeader(639, 349, nan, 0, big) << big << 639 << 349;
    }
    // Nothing tells (highs of equal bytes): little-endian.
    QTest::newRow("nothing tells") << oldHeader(0x0101, 0x0202, 0.0, 0, true) << false << 0x0101 << 0x0202;
}

void OldFormatTest::headerByteOrder()
{
    QFETCH(QByteArray, header);
    QFETCH(bool, bigEndian);
    QFETCH(int, highX);
    QFETCH(int, highY);
    const dz::SlideHeader decoded = dz::decodeSlideHeader(header);
    QVERIFY(decoded.isSlide);
    QVERIFY(decoded.oldFormat);
    QCOMPARE(decoded.headerSize, dz::kOldSlideHeaderSize);
    QCOMPARE(decoded.levelIndicator, uint8_t(1));
    QCOMPARE(decoded.typeIndicator, uint8_t(56));
    QCOMPARE(decoded.bigEndian(), bigEndian);
    QCOMPARE(int(decoded.highX), highX);
    QCOMPARE(int(decoded.highY), highY);
    // Fewer than 34 bytes of an old header are too short, not a bad test number.
    const dz::SlideHeader cut = dz::decodeSlideHeader(header.left(33));
    QVERIFY(!cut.isSlide);
    QCOMPARE(cut.problem, dz::SlideHeaderCode::TooShort);
    QVERIFY(cut.oldFormat);
}

void OldFormatTest::drawsAsItsLevel2Form_data()
{
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<double>("aspect");
    // An aspect equal to highX / highY, here about 1.83, means square pixels. The 639.0 keeps the
    // division from being cut to 1.
    QTest::newRow("little, square") << false << 639.0 / 349;
    QTest::newRow("big, square") << true << 639.0 / 349;
    QTest::newRow("little, pixels 1.4 wide") << false << 1.4 * 639 / 349;
    QTest::newRow("big, pixels 0.7 wide") << true << 0.7 * 639 / 349;
}

void OldFormatTest::drawsAsItsLevel2Form()
{
    QFETCH(bool, bigEndian);
    QFETCH(double, aspect);
    SlideWriter writer = drawing(639, 349, bigEndian);
    writer.aspectRatio(aspect);
    const QByteArray level2 = writer.bytes();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString level2Path = dir.filePath("new.sld");
    const QString oldPath = dir.filePath("old.sld");
    QVERIFY(writeFile(level2Path, level2));
    QVERIFY(writeFile(oldPath, asOldFormat(level2, bigEndian)));

    SlideStruct original{};
    SlideStruct old{};
    QVERIFY(dz::readSlideFile(level2Path, &original));
    QVERIFY(dz::readSlideFile(oldPath, &old));
    // The headers differ but the records do not, so both slides must load the same amount of data.
    QCOMPARE(old.dataSize, original.dataSize);
    const dz::SlideHeader header = dz::decodeSlideHeader(old);
    QVERIFY(header.oldFormat);
    QCOMPARE(header.bigEndian(), bigEndian);
    // The old header keeps the aspect as a double, yet decoding must arrive at the same raw value
    // as level 2, or the two picture sizes could drift apart.
    QCOMPARE(header.aspectRatioRaw, dz::decodeSlideHeader(original).aspectRatioRaw);

    const QSize own = dz::slidePictureSize(original, dz::SlideAspect::Header);
    QCOMPARE(dz::slidePictureSize(old, dz::SlideAspect::Header), own);
    // Besides the slide's own size, one target is wider and one taller than the picture, so
    // fitting is compared in both directions.
    for (const QSize& size : {own, QSize(200, 90), QSize(90, 200)}) {
        const QImage expected = readable(original, size);
        // Without this check two failed draws would pass as equal images.
        QVERIFY(!expected.isNull());
        QCOMPARE(readable(old, size), expected);
        QCOMPARE(host(old, size), host(original, size));
    }
    // Its bytes come back as they were written.
    QCOMPARE(dz::slideFileBytes(old), asOldFormat(level2, bigEndian));
    CDoZuvoze::DestroySlideData(&original);
    CDoZuvoze::DestroySlideData(&old);
}

void OldFormatTest::hostFunctionsRefuseIt()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray old = drawing(200, 100, false).oldFormatBytes();
    const QString path = dir.filePath("old.sld");
    QVERIFY(writeFile(path, old));
    C_SLD sld;
    QCOMPARE(sld.OpenSLD(path), 0);
    QVERIFY(!sld.IsValid());
    // A header that is neither format says so.
    QByteArray neither = old;
    // Byte 18 is the level indicator. With 3 there, the header matches neither level 1 nor level
    // 2.
    neither[18] = char(3);
    QVERIFY(writeFile(path, neither));
    SlideStruct slide{};
    QCOMPARE(dz::readSlideFile(path, &slide), 0);
    // A failed read must leave no data behind, so there is nothing to destroy here.
    QVERIFY(!slide.data);
    QCOMPARE(dz::decodeSlideHeader(neither).problem, dz::SlideHeaderCode::BadTestNumber);
    QVERIFY(!dz::decodeSlideHeader(neither).oldFormat);
}

void OldFormatTest::mixedLibraries()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray level2 = drawing(300, 200, false).aspectRatio(1.8).bytes();
    // All four entries hold the same picture, so one reference image serves them all. The names
    // matter too: the host lookup below is expected to succeed just for those starting with NEW.
    const QList<NamedBytes> entries = {entry("NEW", level2), entry("OLDLITTLE", asOldFormat(level2, false)),
                                       entry("OLDBIG", asOldFormat(level2, true)), entry("NEWBIG", withByteOrder(level2, true))};
    const QString slideLib = dir.filePath("mixed.slb");
    const QString imageLib = dir.filePath("mixed.ilb");
    QVERIFY(writeFile(slideLib, slideLibrary(entries)));
    QVERIFY(writeFile(imageLib, imageLibrary(entries)));

    SlideOnBytes reference(level2);
    const QImage expected = readable(reference.record, QSize(331, 201));
    for (const QString& library : {slideLib, imageLib}) {
        for (const NamedBytes& wanted : entries) {
            const QString name = QString::fromLatin1(wanted.name);
            SlideStruct slide{};
            // The name is passed in mixed case because this lookup must ignore case. The message
            // names library and entry, since a plain loop has no row names.
            QVERIFY2(dz::readLibrarySlide(&slide, library, mixedCase(name)), qPrintable(library + ' ' + name));
            QCOMPARE(readable(slide, QSize(331, 201)), expected);
            CDoZuvoze::DestroySlideData(&slide);
            // The host's lookup reads the level-2 entries only.
            QCOMPARE(CDoZuvoze::KTLB_GetSLDandStruct(&slide, library, name), name.startsWith("NEW") ? 1 : 0);
            CDoZuvoze::DestroySlideData(&slide);
        }
    }
}

void OldFormatTest::walkAndBytes()
{
    struct Count : dz::SlideRecordVisitor
    {
        int lines = 0;
        int polygons = 0;
        dz::SlideDataEnd dataEnd;
        void line(dz::SlideLineKind, int32_t, dz::SlidePoint, dz::SlidePoint) override { ++lines; }
        void fillPolygon(int32_t, const dz::SlidePoint*, int) override { ++polygons; }
        void end(const dz::SlideDataEnd& e) override { dataEnd = e; }
    };
    const QByteArray level2 = drawing(400, 300, false).bytes();
    Count fromNew, fromOld;
    dz::walkSlideFile(level2, fromNew);
    dz::walkSlideFile(asOldFormat(level2, true), fromOld);
    QCOMPARE(fromOld.lines, fromNew.lines);
    QCOMPARE(fromOld.polygons, fromNew.polygons);
    QCOMPARE(fromOld.dataEnd.how, dz::SlideDataEnd::How::EndRecord);
    // The headers differ in length, so equal offsets show that the end is counted from the start
    // of the records, not of the file.
    QCOMPARE(fromOld.dataEnd.offset, fromNew.dataEnd.offset);

    // A record borrowed over the bytes draws like one read from a file.
    const QByteArray old = asOldFormat(level2, true);
    // The record points into the bytes of old, which must outlive it. It owns nothing, so
    // DestroySlideData is not called on it.
    SlideStruct borrowed;
    QVERIFY(dz::borrowSlideFile(old, &borrowed));
    SlideOnBytes reference(level2);
    QCOMPARE(readable(borrowed, QSize(120, 90)), readable(reference.record, QSize(120, 90)));
    // The record still points at the earlier bytes here, so a refused borrow has to clear it
    // rather than leave it untouched.
    QVERIFY(!dz::borrowSlideFile(old.left(33), &borrowed));
    QVERIFY(!borrowed.data);
}

void OldFormatTest::notASlideEither()
{
    // A slide library, or text: neither format, and not taken for the old one.
    for (const QByteArray& bytes : {slideLibrary({entry("A", drawing(10, 10, false).bytes())}),
                                    QByteArray("AutoCAD Slide\r\n\x1a\0\x38\x02 and more bytes than a header", 48)}) {
        const dz::SlideHeader header = dz::decodeSlideHeader(bytes);
        QVERIFY(!header.isSlide);
        QVERIFY(!header.oldFormat);
        QCOMPARE(header.problem, dz::SlideHeaderCode::BadTestNumber);
    }
}

// The tool: info tells the old format and its byte order, render draws it as
// the level-2 form, create stores it and extract gives it back byte for byte.
void OldFormatTest::tool()
{
    const QString missing = testsupport::toolMissing();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray level2 = drawing(300, 200, false).aspectRatio(2.1).bytes();
    const QByteArray old = asOldFormat(level2, true);
    QVERIFY(writeFile(dir.filePath("new.sld"), level2));
    QVERIFY(writeFile(dir.filePath("old.sld"), old));

    testsupport::ProgramRun run = testsupport::runTool({"info", dir.filePath("old.sld")});
    QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err));
    QVERIFY2(run.out.contains("type 56, level 1: the old format"), qPrintable(run.out));
    QVERIFY2(run.out.contains("big-endian, told from the header's values"), qPrintable(run.out));
    // The width comes from the aspect: 2.1 * 200 = 420 steps, plus one pixel, gives 421. The
    // height is 200 + 1.
    QVERIFY2(run.out.contains("drawn 421x201 in true shape"), qPrintable(run.out));

    for (const QString& name : {QStringLiteral("new"), QStringLiteral("old")}) {
        run = testsupport::runTool({"render", dir.filePath(name + ".sld"), "-o", dir.filePath(name + ".png")});
        QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err));
    }
    QCOMPARE(QImage(dir.filePath("old.png")), QImage(dir.filePath("new.png")));
    // Two images that failed to load would also compare equal, so the size check proves that real
    // pictures were compared.
    QCOMPARE(QImage(dir.filePath("old.png")).size(), QSize(421, 201));

    run = testsupport::runTool({"create", dir.filePath("mixed.slb"), dir.filePath("new.sld"), dir.filePath("old.sld")});
    QVERIFY2(run.exitCode == 0 && !run.err.contains("warning"), qPrintable(run.err)); // progress goes there
    // Entry names are the file names without suffix, in capitals, and the old slide is stored
    // unconverted. The extraction below finds it by its lower-case name.
    QCOMPARE(readFile(dir.filePath("mixed.slb")), slideLibrary({entry("NEW", level2), entry("OLD", old)}));
    run = testsupport::runTool({"extract", dir.filePath("mixed.slb"), "old", "-o", dir.filePath("back.sld")});
    QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err));
    QCOMPARE(readFile(dir.filePath("back.sld")), old);
    run = testsupport::runTool({"render", dir.filePath("mixed.slb"), "OLD", "-o", dir.filePath("entry.png")});
    QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err));
    QCOMPARE(QImage(dir.filePath("entry.png")), QImage(dir.filePath("new.png")));

    // A senseless aspect: drawn square, with one warning.
    QVERIFY(writeFile(dir.filePath("flat.sld"), drawing(300, 200, false).aspectRatio(0).oldFormatBytes()));
    run = testsupport::runTool({"render", dir.filePath("flat.sld"), "-o", dir.filePath("flat.png")});
    QCOMPARE(run.exitCode, 0);
    // Counting line ends proves that the warning is printed once and that nothing else is.
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.contains("makes no sense"), qPrintable(run.err));
    // With an aspect of 0 the highs alone give the size: 300 + 1 by 200 + 1.
    QCOMPARE(QImage(dir.filePath("flat.png")).size(), QSize(301, 201));
}

// QPixmap needs a GUI application object, which this macro creates before the slots run.
QTEST_MAIN(OldFormatTest)
#include "tst_old_format.moc"
