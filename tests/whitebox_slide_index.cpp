// Drawing from the spatial index must give exactly the pixels of the whole walk
// into the same image: random slides and real ones, images of many sizes placed
// anywhere in target rectangles up to 64 times larger (a view zoomed in and
// panned), every kind of drawing option, serial, layered and in bands of rows
// (each band choosing its own primitives), in true shape (x and
// y scaled apart, from the header's aspect ratio) and in square units, level-2 and
// old-format slides. Each term of the selection is dropped once to show that the
// comparison catches it.

#include "DoZuvoze.h"
#include "DzLibraries.h"
#include "DzSlideIndex.h"
#include "TestRequirements.h"
#include "TestWriters.h"
#include "slides/raster/SlideIndex_p.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using testwriters::asOldFormat;
using testwriters::randomDrawOptions;
using testwriters::randomImage;
using testwriters::randomSlide;
using testwriters::SlideOnBytes;
using testsupport::realDataDir;
using testsupport::realDataMissing;
using Mode = dz::slides::RenderMode;

Q_DECLARE_METATYPE(dz::slides::RenderMode)

namespace {

// A view of size into a slide drawn zoom times larger than the view, panned.
QRect zoomedTarget(QRandomGenerator& random, const QSize& size, int zoom)
{
    const int width = size.width() * zoom + random.bounded(0, 30);
    const int height = size.height() * zoom + random.bounded(0, 30);
    return QRect(-random.bounded(-20, width - size.width() + 20), -random.bounded(-20, height - size.height() + 20),
                 width, height);
}

// A level-2 slide whose header's aspect ratio makes a slide unit pixelAspect times
// as wide as high (the aspect ratio is stored x 10^7, low byte first, in any order).
QByteArray withPixelAspect(QByteArray slide, double pixelAspect)
{
    const dz::SlideHeader header = dz::decodeSlideHeader(slide);
    const double ratio = header.highY ? pixelAspect * header.highX / header.highY : 0.0;
    const auto stored = uint32_t(std::clamp(std::round(ratio * 10000000.0), 0.0, 4294967295.0));
    for (int i = 0; i < 4; ++i)
        slide[23 + i] = char((stored >> (8 * i)) & 0xFF);
    return slide;
}

// The number of mismatching pixels of drawing with the index (terms dropped)
// against the whole walk; -1 when the results differ. Layered draws 5 layers;
// Banded 1 to 13 bands by the image's height, bands of a row or two among them.
int mismatch(const SlideStruct& slide, const dz::SlideIndex& index, const QImage& original,
             const dz::SlideDrawOptions& options, Mode mode, unsigned dropped, int* selected = nullptr)
{
    QImage whole = original;
    QImage indexed = original;
    const dz::SlideDrawCode expected = dz::drawSlide(slide, whole, options);
    const int threads = mode == Mode::Layered ? 5 : mode == Mode::Banded ? 1 + original.height() % 13 : 0;
    const dz::SlideDrawCode got = dz::slides::drawSlideIndexedForTesting(slide, index, indexed, options, mode, threads,
                                                                          dropped, selected);
    if (expected != got)
        return -1;
    if (whole == indexed)
        return 0;
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            differing += whole.pixel(x, y) != indexed.pixel(x, y);
    if (differing == 0 && whole.format() != indexed.format())
        return -1;
    return differing;
}

struct RealSlide
{
    QString name;
    std::unique_ptr<SlideOnBytes> slide;
};

std::vector<RealSlide> realSlides()
{
    std::vector<RealSlide> slides;
    const QDir dir(realDataDir());
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        const dz::LibraryDirectory directory = dz::readLibraryDirectory(info.filePath());
        if (directory.kind == dz::LibraryKind::Neither) {
            const dz::SlideHeader header = dz::decodeSlideHeader(bytes);
            if (!header.isSlide)
                continue;
            slides.push_back({info.fileName(), std::make_unique<SlideOnBytes>(bytes)});
            // Their old-format form, in the byte order of the other kind of CPU.
            if (!header.oldFormat)
                slides.push_back({info.fileName() + " old format",
                                  std::make_unique<SlideOnBytes>(asOldFormat(bytes, !header.bigEndian()))});
            continue;
        }
        for (const dz::LibraryEntry& entry : directory.entries) {
            if (entry.type != dz::kEntryTypeSlide || !entry.isSound())
                continue;
            const QByteArray entryBytes = bytes.mid(entry.dataOffset, entry.size);
            if (dz::decodeSlideHeader(entryBytes).isSlide)
                slides.push_back({info.fileName() + ':' + entry.name, std::make_unique<SlideOnBytes>(entryBytes)});
        }
    }
    return slides;
}

} // namespace

class SlideIndexTest : public QObject
{
    Q_OBJECT
private slots:
    void indexedMatchesWholeWalkOnRandomSlides();
    void indexedMatchesWholeWalkOnRealSlides();
    void indexedMatchesWholeWalkInTrueShape();
    void zoomedViewsSelectFewPrimitives();
    void coordinatesFarOutsideStayExact();
    void droppedTermsAreCaught_data();
    void droppedTermsAreCaught();
    void foreignIndexFallsBack();
};

void SlideIndexTest::indexedMatchesWholeWalkOnRandomSlides()
{
    QRandomGenerator random(0x1dec5);
    for (int round = 0; round < 240; ++round) {
        const SlideOnBytes slide(randomSlide(random, random.bounded(1, round % 20 == 0 ? 20000 : 2500), round % 2));
        const dz::SlideIndex index(slide.record);
        const QSize size(random.bounded(1, 400), random.bounded(1, 300));
        const int zoom = 1 << random.bounded(0, 7);
        const dz::SlideDrawOptions options = randomDrawOptions(random, zoomedTarget(random, size, zoom));
        const QImage original = randomImage(random, size);
        const QString what = QString("round %1, %2x%3 at zoom %4").arg(round).arg(size.width()).arg(size.height()).arg(zoom);
        QVERIFY2(mismatch(slide.record, index, original, options, Mode::Serial, 0) == 0, qPrintable(what));
        QVERIFY2(mismatch(slide.record, index, original, options, Mode::Layered, 0) == 0, qPrintable(what + " layered"));
        QVERIFY2(mismatch(slide.record, index, original, options, Mode::Banded, 0) == 0, qPrintable(what + " banded"));
    }
}

void SlideIndexTest::indexedMatchesWholeWalkOnRealSlides()
{
    if (!realDataMissing().isEmpty())
        QSKIP(qPrintable(realDataMissing()));
    const std::vector<RealSlide> slides = realSlides();
    QVERIFY(!slides.empty());
    QRandomGenerator random(0x4ea1);
    for (const RealSlide& real : slides) {
        const dz::SlideIndex index(real.slide->record);
        for (int round = 0; round < 6; ++round) {
            const QSize size(random.bounded(16, 500), random.bounded(16, 400));
            const int zoom = 1 << (round % 7);
            const QRect target = zoomedTarget(random, size, zoom);
            dz::SlideDrawOptions options = round % 2
                ? dz::SlideDrawOptions::readable(target, round % 3 ? QColor(Qt::white) : QColor(Qt::black))
                : randomDrawOptions(random, target);
            // True shape in four rounds of six, with the whole extent in two of them.
            options.aspect = round % 3 == 2 ? dz::SlideAspect::Square : dz::SlideAspect::Header;
            if (round == 0)
                options.fitting = dz::SlideFitting::WholeExtent;
            const QImage original = randomImage(random, size);
            const QString what = QString("%1 round %2").arg(real.name).arg(round);
            QVERIFY2(mismatch(real.slide->record, index, original, options, round % 3 == 0 ? Mode::Layered : Mode::Serial,
                              0) == 0,
                     qPrintable(what));
            QVERIFY2(mismatch(real.slide->record, index, original, options, Mode::Banded, 0) == 0,
                     qPrintable(what + " banded"));
        }
    }
}

// Slide units 0.6 to 1.9 times as wide as high (and senseless aspects, drawn
// square), level-2 and old-format in both byte orders, fitted whole in true shape.
void SlideIndexTest::indexedMatchesWholeWalkInTrueShape()
{
    QRandomGenerator random(0x7a5e);
    const double aspects[] = {0.6, 0.75, 1.0977, 1.3, 1.9, 1.0, 0.0, 9.0};
    for (int round = 0; round < 120; ++round) {
        const double pixelAspect = aspects[round % 8];
        QByteArray bytes = withPixelAspect(randomSlide(random, random.bounded(1, 2500), round % 2), pixelAspect);
        const int layout = random.bounded(3); // level 2, old format low or high byte first
        if (layout > 0)
            bytes = asOldFormat(bytes, layout == 2);
        const SlideOnBytes slide(bytes);
        const dz::SlideIndex index(slide.record);
        const QSize size(random.bounded(1, 400), random.bounded(1, 300));
        const int zoom = 1 << random.bounded(0, 7);
        dz::SlideDrawOptions options = randomDrawOptions(random, zoomedTarget(random, size, zoom));
        options.fitting = dz::SlideFitting::WholeExtent;
        options.aspect = random.bounded(4) ? dz::SlideAspect::Header : dz::SlideAspect::Square;
        const QImage original = randomImage(random, size);
        const QString what = QString("round %1 (pixel aspect %2, layout %3), %4x%5 at zoom %6")
                                 .arg(round).arg(pixelAspect).arg(layout).arg(size.width()).arg(size.height()).arg(zoom);
        QVERIFY2(mismatch(slide.record, index, original, options, Mode::Serial, 0) == 0, qPrintable(what));
        QVERIFY2(mismatch(slide.record, index, original, options, Mode::Layered, 0) == 0, qPrintable(what + " layered"));
        QVERIFY2(mismatch(slide.record, index, original, options, Mode::Banded, 0) == 0, qPrintable(what + " banded"));
    }
}

// The point of the index: zoomed in, a small share of the primitives is drawn;
// an index this large is filtered on several threads, in record order.
void SlideIndexTest::zoomedViewsSelectFewPrimitives()
{
    for (const int count : {20000, 70000}) {
        testwriters::SlideWriter writer(1023, 767);
        QRandomGenerator random(0x5e1ec7);
        for (int i = 0; i < count; ++i) {
            if (i % 50 == 0) // colours show the record order where lines cross
                writer.colour(1 + i / 50 % 7);
            const int x = random.bounded(1000), y = random.bounded(740);
            writer.vector(x, y, x + random.bounded(20), y + random.bounded(20));
        }
        writer.end();
        const SlideOnBytes slide(writer.bytes());
        const dz::SlideIndex index(slide.record);
        QCOMPARE(index.primitiveCount(), count);
        QImage image(256, 192, QImage::Format_RGB32);
        image.fill(Qt::white);
        int selected = 0;
        const dz::SlideDrawOptions options =
            dz::SlideDrawOptions::readable(QRect(-1000, -800, 256 * 8, 192 * 8), Qt::white);
        QCOMPARE(mismatch(slide.record, index, image, options, Mode::Serial, 0, &selected), 0);
        QVERIFY2(selected > 0 && selected < count / 40, qPrintable(QString::number(selected)));
        QCOMPARE(mismatch(slide.record, index, image, options, Mode::Layered, 0), 0);
        QCOMPARE(mismatch(slide.record, index, image, options, Mode::Banded, 0), 0);
    }
}

// Offset vectors wander far beyond the slide's extent, where device coordinates
// are clamped: those primitives are drawn as the walk draws them.
void SlideIndexTest::coordinatesFarOutsideStayExact()
{
    testwriters::SlideWriter writer(600, 400);
    writer.vector(300, 200, 310, 210);
    for (int i = 0; i < 30000; ++i)
        writer.offsetVector(127, 120, 127, 127);
    writer.commonEndpoint(-100, -90);
    writer.vector(0, 0, 600, 400);
    writer.end();
    const SlideOnBytes slide(writer.bytes());
    const dz::SlideIndex index(slide.record);
    QRandomGenerator random(0xfa4);
    for (int round = 0; round < 40; ++round) {
        const QSize size(random.bounded(1, 300), random.bounded(1, 300));
        const QRect target = zoomedTarget(random, size, 1 << random.bounded(0, 7));
        const QImage original = randomImage(random, size);
        const dz::SlideDrawOptions options = randomDrawOptions(random, target);
        QCOMPARE(mismatch(slide.record, index, original, options, round % 2 ? Mode::Layered : Mode::Serial, 0), 0);
        QCOMPARE(mismatch(slide.record, index, original, options, Mode::Banded, 0), 0);
    }
}

void SlideIndexTest::droppedTermsAreCaught_data()
{
    QTest::addColumn<unsigned>("term");
    QTest::addColumn<Mode>("mode");
    QTest::newRow("no margin around the image") << unsigned(dz::slides::ReachMargin) << Mode::Serial;
    QTest::newRow("runs without their colour") << unsigned(dz::slides::RunColours) << Mode::Layered;
    QTest::newRow("no margin around the bands") << unsigned(dz::slides::ReachMargin) << Mode::Banded;
}

void SlideIndexTest::droppedTermsAreCaught()
{
    QFETCH(unsigned, term);
    QFETCH(Mode, mode);
    QRandomGenerator random(0xab1a7e);
    int caught = 0;
    for (int round = 0; round < 80 && caught == 0; ++round) {
        const SlideOnBytes slide(randomSlide(random, random.bounded(200, 2500), round % 2));
        const dz::SlideIndex index(slide.record);
        const QSize size(random.bounded(20, 300), random.bounded(20, 300));
        const QRect target = zoomedTarget(random, size, 1 << random.bounded(0, 5));
        const QImage original = randomImage(random, size);
        const dz::SlideDrawOptions options = dz::SlideDrawOptions::readable(target, Qt::white);
        // The whole selection stays right without the term's removal.
        QCOMPARE(mismatch(slide.record, index, original, options, mode, 0), 0);
        caught += mismatch(slide.record, index, original, options, mode, term) != 0;
    }
    QVERIFY(caught > 0);
}

void SlideIndexTest::foreignIndexFallsBack()
{
    QRandomGenerator random(0xf0e1);
    const SlideOnBytes first(randomSlide(random, 500));
    const SlideOnBytes second(randomSlide(random, 500));
    const dz::SlideIndex index(first.record);
    QVERIFY(index.isIndexOf(first.record));
    QVERIFY(!index.isIndexOf(second.record));
    QImage whole(200, 150, QImage::Format_RGB32);
    whole.fill(Qt::white);
    QImage indexed = whole;
    const dz::SlideDrawOptions options = dz::SlideDrawOptions::readable(QRect(0, 0, 200, 150), Qt::white);
    QCOMPARE(dz::drawSlideIndexed(second.record, index, indexed, options), dz::drawSlide(second.record, whole, options));
    QCOMPARE(indexed, whole);
    const dz::SlideIndex none;
    QCOMPARE(none.primitiveCount(), 0);
    QCOMPARE(dz::drawSlideIndexed(first.record, none, indexed, options), dz::SlideDrawCode::Drawn);
}

QTEST_MAIN(SlideIndexTest)
#include "whitebox_slide_index.moc"
