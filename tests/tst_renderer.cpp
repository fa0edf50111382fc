/*
 * Builds slides record by record, draws them with CDoZuvoze::DrawSlideToQPixmap and checks the
 * result code and the pixels. The bytes from a SlideWriter go through SlideBlock, which turns them
 * into the record the renderer takes, and draw hands back the result with the picture. What to
 * expect is either worked out by hand or drawn with the exported DrawVec and PolygonFill under the
 * same mapping. Most tests share one slide size and pixmap, at scale 1, so slide coordinates turn
 * into pixels by flipping y alone. Refused or cut short slides must give 0 and leave the pixmap as
 * it was.
 */
#include "DoZuvoze.h"
#include "TestWriters.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QtTest>

#include <climits>
#include <cstring>
#include <functional>

using testwriters::SlideWriter;

namespace {

// A slide of 99 x 49 dots in a 100 x 50 rectangle at the origin fits at scale 1:
// fw 100, fh 49, ox 0, oy 0, so the slide point (x, y) lands on the pixel (x, 49 - y).
constexpr int kHighX = 99;
constexpr int kHighY = 49;
const QSize kPixmapSize(100, 50);

// The rectangle to draw into. Right and bottom lie one past the last pixel: 0 to 100 is 100
// columns wide.
struct Target
{
    int left, top, right, bottom;
};
const Target kWholePixmap{0, 0, 100, 50};

// The record in an exactly sized block, so that the address sanitizer catches any
// read past the data.
class SlideBlock
{
public:
    // The bytes must hold at least a whole header, since the size of the data is what remains
    // after it. The record is zeroed first, so that no field is left undefined.
    explicit SlideBlock(const QByteArray& slideBytes)
    {
        std::memset(&record, 0, sizeof record);
        std::memcpy(record.header, slideBytes.constData(), kSlideHeaderSize);
        const int size = slideBytes.size() - kSlideHeaderSize;
        record.data = static_cast<unsigned char*>(odrxAlloc(size_t(size)));
        std::memcpy(record.data, slideBytes.constData() + kSlideHeaderSize, size_t(size));
        record.dataSize = size;
    }
    // Releases the data block, so a test that changes data or dataSize has to put them back before
    // the block goes out of scope.
    ~SlideBlock() { CDoZuvoze::DestroySlideData(&record); }
    // A copy would share the data pointer, and both destructors would release the same block.
    SlideBlock(const SlideBlock&) = delete;
    SlideBlock& operator=(const SlideBlock&) = delete;

    SlideStruct record;
};

QPixmap filledPixmap(QSize size, QColor background)
{
    QPixmap pixmap(size);
    pixmap.fill(background);
    return pixmap;
}

// What a call returned, 1 for drawn and 0 for refused or failed, and the pixmap after it. The
// image is null when the pixmap was.
struct Drawing
{
    int result;
    QImage image;
};

// The pixmap comes by value: the renderer works on this function's own, and the caller's stays as
// the picture from before to compare with.
Drawing draw(const QByteArray& slideBytes, QPixmap pixmap, Target target = kWholePixmap)
{
    SlideBlock block(slideBytes);
    const int result = CDoZuvoze::DrawSlideToQPixmap(pixmap, target.left, target.top, target.right, target.bottom,
                                                     &block.record);
    return {result, pixmap.toImage()};
}

Drawing draw(const QByteArray& slideBytes, QColor background = Qt::white)
{
    return draw(slideBytes, filledPixmap(kPixmapSize, background));
}

// What the renderer must produce, drawn with the exported primitives on a painter
// set up for the 99 x 49 slide in the 100 x 50 pixmap.
struct Primitive
{
    // True for PolygonFill with all the points, false for DrawVec, which takes the first two.
    bool fill;
    QColor colour;
    QPolygon points; // two points for a line
};
using Primitives = QVector<Primitive>;

// The coordinates are slide dots with y upwards, not pixels; drawnWithPrimitives maps them.
Primitive line(int x1, int y1, int x2, int y2, QColor colour = Qt::black)
{
    return {false, colour, QPolygon(QVector<QPoint>{QPoint(x1, y1), QPoint(x2, y2)})};
}

Primitive polygon(const QPolygon& points, QColor colour = Qt::black)
{
    return {true, colour, points};
}

// The size changes only the pixmap. The mapping stays that of the 100 x 50 rectangle at the
// origin, so on a larger pixmap the drawing keeps to the top left.
QImage drawnWithPrimitives(const Primitives& primitives, QSize size = kPixmapSize)
{
    QPixmap pixmap = filledPixmap(size, Qt::white);
    {
        // The inner block ends the painter before the pixmap is turned into an image.
        QPainter painter(&pixmap);
        // Window and viewport are both 100 x 49, so the scale is 1. The viewport starts at row 49
        // with a negative height, which turns y upwards: y 0 lands on row 49 and y 49 on row 0.
        painter.setWindow(QRect(0, 0, 100, 49));
        painter.setViewport(QRect(0, 49, 100, -49));
        for (const Primitive& p : primitives) {
            if (p.fill)
                PolygonFill(&painter, p.colour, p.points);
            else
                DrawVec(&painter, p.colour, p.points[0].x(), p.points[0].y(), p.points[1].x(), p.points[1].y());
        }
    }
    return pixmap.toImage();
}

// The smallest rectangle around all pixels that differ from the background, or a null rectangle
// when none does. Alpha is compared too, so the background must be given as an opaque colour.
QRect drawnBounds(const QImage& image, QRgb background)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

using Recipe = std::function<void(SlideWriter&)>;

// Plays the recipe on a fresh writer, so one recipe gives the same records in either byte order.
QByteArray slideFrom(const Recipe& recipe, bool bigEndian, int highX = kHighX, int highY = kHighY)
{
    SlideWriter writer(uint16_t(highX), uint16_t(highY), bigEndian);
    recipe(writer);
    return writer.bytes();
}

// Gives a braced list its type, so that the same points can go to the writer and to
// drawingPolygon.
QList<QPair<int, int>> vertices(std::initializer_list<QPair<int, int>> points)
{
    return QList<QPair<int, int>>(points);
}

QPolygon drawingPolygon(const QList<QPair<int, int>>& points)
{
    QPolygon polygon;
    for (const auto& p : points)
        polygon << QPoint(p.first, p.second);
    return polygon;
}

} // namespace

// Qt Test carries the columns of a data table as variants, which need these types declared.
Q_DECLARE_METATYPE(Recipe)
Q_DECLARE_METATYPE(Primitives)
Q_DECLARE_METATYPE(Target)

class RendererTest : public QObject
{
    Q_OBJECT
private slots:
    void fitsTheWorkedExample();
    void fitsAndCentres_data();
    void fitsAndCentres();
    void lineEndsAndUpwardY();
    void drawsRecordsAsPrimitives_data();
    void drawsRecordsAsPrimitives();
    void coloursAgainstSampledBackground_data();
    void coloursAgainstSampledBackground();
    void tinyPixmapSamplesBlack();
    void fillsOddEven();
    void cutShortVectorsFail_data();
    void cutShortVectorsFail();
    void refusesWhatCannotBeFitted_data();
    void refusesWhatCannotBeFitted();
    void emptyDataLeavesPixmap();
    void pixmapBeingPaintedIsLeftAlone();
    void nullPixmapGivesResultOnly();
    void borrowsTheCallersRecord();
    void extremeCoordinatesStayDefined();
    void primitivesSetPenAndBrush();
    void deviceFormsDoNothing();
    void largeSlideMatchesPrimitives();
};

void RendererTest::fitsTheWorkedExample()
{
    // Rectangle (10, 20)-(330, 260), slide 639 x 349: fw 320, fh 174, ox 10, oy 53.
    const QByteArray slide = SlideWriter(639, 349).vector(0, 0, 639, 349).end().bytes();
    const Drawing drawn = draw(slide, filledPixmap(QSize(340, 270), Qt::white), {10, 20, 330, 260});
    QCOMPARE(drawn.result, 1);
    QCOMPARE(drawn.image.pixel(10, 227), qRgb(0, 0, 0));
    QCOMPARE(drawn.image.pixel(328, 53), qRgb(0, 0, 0));
    // The line runs from corner to corner of the slide, so its bounds show the whole fit. The
    // rectangle is 240 rows high and 174 are used: half of the 66 left over puts the top at 20 +
    // 33 = 53 and the bottom at 53 + 174 = 227.
    QCOMPARE(drawnBounds(drawn.image, qRgb(255, 255, 255)), QRect(QPoint(10, 53), QPoint(328, 227)));
}

void RendererTest::fitsAndCentres_data()
{
    QTest::addColumn<int>("highX");
    QTest::addColumn<int>("highY");
    QTest::addColumn<QSize>("pixmapSize");
    QTest::addColumn<Target>("target");
    // The bounds of the drawn pixels, both corners included, clipped to the pixmap.
    QTest::addColumn<QRect>("frame");

    // 400 x 100 in 101 x 52: fw 101, fh 25, scale 0.25; 27 rows left over, 13 above.
    QTest::newRow("wider, centred vertically") << 400 << 100 << QSize(110, 60) << Target{0, 0, 101, 52}
                                              << QRect(QPoint(0, 13), QPoint(100, 38));
    // 100 x 400 in 52 x 101: fh 101, fw 25; 27 columns left over, 13 to the left.
    QTest::newRow("taller, centred horizontally") << 100 << 400 << QSize(60, 110) << Target{0, 0, 52, 101}
                                                 << QRect(QPoint(13, 1), QPoint(38, 101));
    // The first row's fit moved by (20, 10): the corner (0, 13) becomes (20, 23) and (100, 38)
    // becomes (120, 48).
    QTest::newRow("moved rectangle") << 400 << 100 << QSize(130, 80) << Target{20, 10, 121, 62}
                                     << QRect(QPoint(20, 23), QPoint(120, 48));
    // Drawing leaves the rectangle freely; only the pixmap's edges limit it.
    QTest::newRow("rectangle partly outside") << 400 << 100 << QSize(60, 60) << Target{-50, 0, 51, 52}
                                              << QRect(QPoint(0, 13), QPoint(50, 38));
}

void RendererTest::fitsAndCentres()
{
    QFETCH(int, highX);
    QFETCH(int, highY);
    QFETCH(QSize, pixmapSize);
    QFETCH(Target, target);
    QFETCH(QRect, frame);

    // A frame around the whole drawing area of the slide.
    const QByteArray slide = SlideWriter(uint16_t(highX), uint16_t(highY))
                                 .vector(0, 0, highX, 0)
                                 .vector(highX, 0, highX, highY)
                                 .vector(highX, highY, 0, highY)
                                 .vector(0, highY, 0, 0)
                                 .end()
                                 .bytes();
    // The frame touches all four edges of the slide, so a wrong scale or offset on either axis
    // changes the bounds.
    const Drawing drawn = draw(slide, filledPixmap(pixmapSize, Qt::white), target);
    QCOMPARE(drawn.result, 1);
    QCOMPARE(drawnBounds(drawn.image, qRgb(255, 255, 255)), frame);
}

// Both ends of a line are drawn, so x 10 to 20 gives eleven pixels. Slide y 5 lands on row 49 - 5
// = 44. The whole image is compared, so a stray pixel anywhere fails too.
void RendererTest::lineEndsAndUpwardY()
{
    const QByteArray slide = SlideWriter(kHighX, kHighY).vector(10, 5, 20, 5).vector(60, 0, 60, 49).end().bytes();
    const Drawing drawn = draw(slide);
    QCOMPARE(drawn.result, 1);
    QImage expected = filledPixmap(kPixmapSize, Qt::white).toImage();
    for (int x = 10; x <= 20; ++x)
        expected.setPixel(x, 44, qRgb(0, 0, 0));
    for (int y = 0; y <= 49; ++y)
        expected.setPixel(60, y, qRgb(0, 0, 0));
    QCOMPARE(drawn.image, expected);
}

// Each row pairs records with the primitives they must amount to. Where a later record is
// relative, its line shows which point the renderer kept as the last one.
void RendererTest::drawsRecordsAsPrimitives_data()
{
    QTest::addColumn<Recipe>("recipe");
    QTest::addColumn<Primitives>("expected");

    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);

    QTest::newRow("vectors, black by default")
        << Recipe([](SlideWriter& w) { w.vector(5, 5, 90, 40).vector(90, 40, 5, 40).end(); })
        << Primitives{line(5, 5, 90, 40), line(90, 40, 5, 40)};
    // The short line starts at (10, 10), the start of the vector, and not at its end (50, 50).
    QTest::newRow("a vector saves its start point")
        << Recipe([](SlideWriter& w) { w.vector(10, 10, 50, 50).commonEndpoint(5, 5).end(); })
        << Primitives{line(10, 10, 50, 50), line(10, 10, 15, 15)};
    // Before any vector the last point is (0, 0). The from point (-1, -1) is then saved, so the
    // next record ends at (-1 + 3, -1 + 0) = (2, -1).
    QTest::newRow("an offset vector starts from the origin and saves its from point")
        << Recipe([](SlideWriter& w) { w.offsetVector(-1, -1, 2, 2).commonEndpoint(3, 0).end(); })
        << Primitives{line(-1, -1, 2, 2), line(-1, -1, 2, -1)};
    // Both offsets count from the saved (20, 20): from (21, 22) to (23, 24). The to offset is not
    // added to the from point.
    QTest::newRow("an offset vector follows the last vector's start")
        << Recipe([](SlideWriter& w) { w.vector(20, 20, 30, 30).offsetVector(1, 2, 3, 4).commonEndpoint(1, 1).end(); })
        << Primitives{line(20, 20, 30, 30), line(21, 22, 23, 24), line(21, 22, 22, 23)};
    // Here the end is saved, so the lines form a chain. The last step uses the extremes of a
    // signed byte: 45 - 128 = -83 and 15 + 127 = 142.
    QTest::newRow("common endpoints save their end point")
        << Recipe([](SlideWriter& w) { w.vector(40, 10, 0, 0).commonEndpoint(5, 0).commonEndpoint(0, 5).commonEndpoint(-128, 127).end(); })
        << Primitives{line(40, 10, 0, 0), line(40, 10, 45, 10), line(45, 10, 45, 15), line(45, 15, -83, 142)};
    // A colour stays in force until the next colour record, and naming the same one again changes
    // nothing.
    QTest::newRow("colours")
        << Recipe([](SlideWriter& w) { w.colour(1).vector(5, 5, 50, 5).colour(5).vector(5, 10, 50, 10).colour(5).vector(5, 15, 50, 15).end(); })
        << Primitives{line(5, 5, 50, 5, red), line(5, 10, 50, 10, blue), line(5, 15, 50, 15, blue)};
    // The kind is the high byte of the word: 0x80 is 128, 0xFA is 250 and 0xC3 lies between.
    // Skipping any other number of bytes would misread the vector that follows.
    QTest::newRow("kinds 128 to 250 are skipped two bytes at a time")
        << Recipe([](SlideWriter& w) { w.word(0x8000).vector(5, 5, 50, 5).word(0xFA12).word(0xC3FF).vector(5, 10, 50, 10).end(); })
        << Primitives{line(5, 5, 50, 5), line(5, 10, 50, 10)};
    QTest::newRow("the end record stops the data")
        << Recipe([](SlideWriter& w) { w.vector(5, 5, 50, 5).end().vector(5, 10, 50, 10).offsetVector(1, 1, 1, 1); })
        << Primitives{line(5, 5, 50, 5)};
    // An empty drawing is still a success: the test asks for result 1 here as in every row.
    QTest::newRow("data that begins with an end record")
        << Recipe([](SlideWriter& w) { w.end().vector(5, 5, 50, 5).raw(QByteArray("\xFB", 1)); }) << Primitives{};
    QTest::newRow("no end record")
        << Recipe([](SlideWriter& w) { w.vector(5, 5, 50, 5); }) << Primitives{line(5, 5, 50, 5)};
    QTest::newRow("a fill sequence")
        << Recipe([](SlideWriter& w) { w.colour(1).fill(vertices({{10, 10}, {40, 10}, {25, 40}})).end(); })
        << Primitives{polygon(drawingPolygon(vertices({{10, 10}, {40, 10}, {25, 40}})), red)};
    // Two of the twelve vertices are too many. They lie far to the right, at (90, 45) and (95, 0),
    // so keeping either would change the picture visibly.
    QTest::newRow("a fill keeps its first ten vertices")
        << Recipe([](SlideWriter& w) {
               w.fill(vertices({{5, 5}, {10, 5}, {15, 5}, {20, 5}, {25, 10}, {25, 20}, {20, 25}, {10, 25}, {5, 20},
                                {5, 10}, {90, 45}, {95, 0}}));
               w.end();
           })
        << Primitives{polygon(drawingPolygon(vertices({{5, 5}, {10, 5}, {15, 5}, {20, 5}, {25, 10}, {25, 20},
                                                       {20, 25}, {10, 25}, {5, 20}, {5, 10}})))};
    // The three vertices are collected, but no second marker comes to fill them before the end
    // record.
    QTest::newRow("a fill without its end marker is dropped")
        << Recipe([](SlideWriter& w) { w.fillMarker(3).fillVertex(10, 10).fillVertex(40, 10).fillVertex(25, 40).end(); })
        << Primitives{};
    // The second triangle has no opening marker of its own and is still filled by the marker after
    // it. The last marker finds no new vertices and draws nothing.
    QTest::newRow("each marker fills what came since the last one")
        << Recipe([](SlideWriter& w) {
               w.fill(vertices({{10, 10}, {40, 10}, {25, 40}}));
               w.fillVertex(50, 10).fillVertex(90, 10).fillVertex(70, 40).fillMarker(0, -9).fillMarker(4, -1).end();
           })
        << Primitives{polygon(drawingPolygon(vertices({{10, 10}, {40, 10}, {25, 40}}))),
                      polygon(drawingPolygon(vertices({{50, 10}, {90, 10}, {70, 40}})))};
    // The common endpoint still starts at (60, 30), the start of the vector before the fill, and
    // not at one of the corners.
    QTest::newRow("fills do not move the last point")
        << Recipe([](SlideWriter& w) { w.vector(60, 30, 60, 40).fill(vertices({{10, 10}, {40, 10}, {25, 40}})).commonEndpoint(10, 0).end(); })
        << Primitives{line(60, 30, 60, 40), polygon(drawingPolygon(vertices({{10, 10}, {40, 10}, {25, 40}}))),
                      line(60, 30, 70, 30)};
    // Words missing at the end of the data count as 0: here both of the to point, in the next two
    // rows to-y alone and then everything after from-x.
    QTest::newRow("a vector cut after from-y draws to the origin")
        << Recipe([](SlideWriter& w) { w.vector(5, 5, 50, 5).word(30).word(20); })
        << Primitives{line(5, 5, 50, 5), line(30, 20, 0, 0)};
    QTest::newRow("a vector cut after to-x")
        << Recipe([](SlideWriter& w) { w.word(30).word(20).word(40); }) << Primitives{line(30, 20, 40, 0)};
    QTest::newRow("a vector cut after its word")
        << Recipe([](SlideWriter& w) { w.word(30); }) << Primitives{line(30, 0, 0, 0)};
    // One byte is less than a word, so it is left alone and the result stays 1.
    QTest::newRow("a single trailing byte ends the data")
        << Recipe([](SlideWriter& w) { w.vector(5, 5, 50, 5).raw(QByteArray("\xFF", 1)); })
        << Primitives{line(5, 5, 50, 5)};
}

// The little-endian picture is compared with the primitives and the big-endian one with the
// little-endian, which ties both to the same expectation.
void RendererTest::drawsRecordsAsPrimitives()
{
    QFETCH(Recipe, recipe);
    QFETCH(Primitives, expected);

    const Drawing little = draw(slideFrom(recipe, false));
    const Drawing big = draw(slideFrom(recipe, true));
    QCOMPARE(little.result, 1);
    QCOMPARE(big.result, 1);
    QCOMPARE(little.image, drawnWithPrimitives(expected));
    QCOMPARE(big.image, little.image);
}

// A colour equal to the sampled pixel is replaced by its complement, each channel taken from 255;
// otherwise it is drawn as it is.
void RendererTest::coloursAgainstSampledBackground_data()
{
    QTest::addColumn<QColor>("sampled");   // pixel (1, 1) and the rest
    QTest::addColumn<QColor>("corner");    // pixel (0, 0)
    QTest::addColumn<int>("colourNumber"); // -1: no colour record
    QTest::addColumn<QColor>("drawn");

    const QColor white(255, 255, 255), black(0, 0, 0), red(255, 0, 0);
    QTest::newRow("white on a white sample is black") << white << red << 7 << black;
    QTest::newRow("only pixel (1, 1) counts") << red << white << 7 << white;
    // The black in force before any colour record is not compared with the sample, while an
    // explicit colour 0 in the next row is.
    QTest::newRow("black at the start, even on black") << black << black << -1 << black;
    QTest::newRow("black on a black sample is white") << black << black << 0 << white;
    QTest::newRow("red on white") << white << white << 1 << red;
    // Red (255, 0, 0) becomes (255 - 255, 255 - 0, 255 - 0), which is cyan.
    QTest::newRow("red on red is cyan") << red << red << 1 << QColor(0, 255, 255);
    // 255 - 102 = 153 in each channel. For a grey near the middle the complement stays close to
    // the background.
    QTest::newRow("grey 8 on its own grey") << QColor(102, 102, 102) << black << 8 << QColor(153, 153, 153);
    // Only an exact match is replaced: 254 against 255 in the red channel leaves the red as it is.
    QTest::newRow("near but not equal") << QColor(254, 0, 0) << black << 1 << red;
    // The sample is fully transparent black, yet it matches colour 0, which is therefore drawn
    // white.
    QTest::newRow("alpha of the sample is ignored") << QColor(0, 0, 0, 0) << QColor(0, 0, 0, 0) << 0 << white;
}

void RendererTest::coloursAgainstSampledBackground()
{
    QFETCH(QColor, sampled);
    QFETCH(QColor, corner);
    QFETCH(int, colourNumber);
    QFETCH(QColor, drawn);

    QPixmap pixmap = filledPixmap(kPixmapSize, sampled);
    {
        QPainter painter(&pixmap);
        // Source mode writes the corner colour with its alpha instead of blending it over the
        // fill.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(0, 0, 1, 1, corner);
    }
    SlideWriter writer(kHighX, kHighY);
    if (colourNumber >= 0)
        writer.colour(colourNumber);
    const Drawing result = draw(writer.vector(10, 20, 80, 20).end().bytes(), pixmap);
    QCOMPARE(result.result, 1);
    // Slide y 20 lies on row 49 - 20 = 29, and x 40 is well inside the line from 10 to 80.
    QCOMPARE(result.image.pixel(40, 29), drawn.rgba());
    // The line does not come near the corner, so its pixel must be just what was put there.
    QCOMPARE(result.image.pixel(0, 0), corner.rgba());
}

void RendererTest::tinyPixmapSamplesBlack()
{
    // A pixmap one row high has no pixel (1, 1): the sample is black, so colour 0 is
    // drawn white, unseen here; without a colour record the line is black.
    const Target row{0, 0, 30, 1};
    // The line runs along the slide's top, y 1, which lands on row 0, the only row of the pixmap.
    const QByteArray whiteAgainstBlack = SlideWriter(29, 1).colour(0).vector(0, 1, 29, 1).end().bytes();
    const QByteArray plainBlack = SlideWriter(29, 1).vector(0, 1, 29, 1).end().bytes();
    const QPixmap white = filledPixmap(QSize(30, 1), Qt::white);

    const Drawing unseen = draw(whiteAgainstBlack, white, row);
    QCOMPARE(unseen.result, 1);
    // A white line on white leaves no trace, so this row shows only that drawing succeeds without
    // a pixel to sample. The black line below shows that this row is really reached.
    QCOMPARE(unseen.image, white.toImage());
    const Drawing seen = draw(plainBlack, white, row);
    QCOMPARE(seen.image.pixel(15, 0), qRgb(0, 0, 0));
}

void RendererTest::fillsOddEven()
{
    // A five-pointed star drawn in one stroke: its centre is crossed twice and stays empty.
    const auto star = vertices({{50, 47}, {37, 7}, {71, 32}, {29, 32}, {63, 7}});
    const Drawing drawn = draw(SlideWriter(kHighX, kHighY).colour(3).fill(star).end().bytes());
    QCOMPARE(drawn.result, 1);
    // The rows are written as 49 minus the slide's y. (50, 25) lies in the star's inner pentagon,
    // which the odd-even rule leaves empty; the next two points lie in its arms.
    QCOMPARE(drawn.image.pixel(50, 49 - 25), qRgb(255, 255, 255));
    QCOMPARE(drawn.image.pixel(50, 49 - 42), qRgb(0, 255, 0));
    QCOMPARE(drawn.image.pixel(34, 49 - 30), qRgb(0, 255, 0));
    QCOMPARE(drawn.image, drawnWithPrimitives({polygon(drawingPolygon(star), QColor(0, 255, 0))}));
}

void RendererTest::cutShortVectorsFail_data()
{
    // The bytes after a complete vector, low byte first: 0x01 0xFB is the word 0xFB01, whose high
    // byte gives the kind.
    QTest::addColumn<QByteArray>("tail");

    // Offset vectors need one byte more than their 5, common-endpoint vectors one
    // more than their 3, counted from the record's first byte.
    QTest::newRow("offset vector as the last 5 bytes") << QByteArray("\x01\xFB\x02\x03\x04", 5);
    QTest::newRow("offset vector of 4 bytes") << QByteArray("\x01\xFB\x02\x03", 4);
    // The record's own 3 bytes are all there, but the fourth that is asked for is not, so even
    // this one fails.
    QTest::newRow("common endpoint as the last 3 bytes") << QByteArray("\x01\xFE\x02", 3);
    QTest::newRow("common endpoint of 2 bytes") << QByteArray("\x01\xFE", 2);
}

void RendererTest::cutShortVectorsFail()
{
    QFETCH(QByteArray, tail);

    const QPixmap before = filledPixmap(kPixmapSize, Qt::white);
    // The vector before the tail is drawn into the copy, never into the pixmap.
    const QByteArray slide = SlideWriter(kHighX, kHighY).vector(5, 5, 90, 40).raw(tail).bytes();
    const Drawing drawn = draw(slide, before);
    QCOMPARE(drawn.result, 0);
    QCOMPARE(drawn.image, before.toImage());
}

// Each row spoils one thing about a slide and rectangle that would otherwise be drawn. The test
// number is 0x1234 except in the last two rows.
void RendererTest::refusesWhatCannotBeFitted_data()
{
    QTest::addColumn<int>("highX");
    QTest::addColumn<int>("highY");
    QTest::addColumn<Target>("target");
    QTest::addColumn<int>("testNumber");

    QTest::newRow("high X dot 0") << 0 << kHighY << kWholePixmap << 0x1234;
    QTest::newRow("high Y dot 0") << kHighX << 0 << kWholePixmap << 0x1234;
    QTest::newRow("zero width") << kHighX << kHighY << Target{10, 0, 10, 50} << 0x1234;
    QTest::newRow("zero height") << kHighX << kHighY << Target{0, 20, 100, 20} << 0x1234;
    QTest::newRow("negative width") << kHighX << kHighY << Target{100, 0, 0, 50} << 0x1234;
    QTest::newRow("negative height") << kHighX << kHighY << Target{0, 50, 100, 0} << 0x1234;
    // INT_MAX - INT_MIN does not fit in an int, so the width cannot be computed in plain int
    // arithmetic.
    QTest::newRow("width beyond int") << kHighX << kHighY << Target{INT_MIN, 0, INT_MAX, 50} << 0x1234;
    // The height here is only 50; it is the position of the edge that is refused.
    QTest::newRow("edge at INT_MIN") << kHighX << kHighY << Target{0, INT_MIN, 100, INT_MIN + 50} << 0x1234;
    // At a width of 100 the height comes to about 100 / 65535 of a pixel, which leaves no row to
    // draw on.
    QTest::newRow("fitted height below a pixel") << 65535 << 1 << Target{0, 0, 100, 50} << 0x1234;
    QTest::newRow("not a slide") << kHighX << kHighY << kWholePixmap << 0x0000;
    // The high byte 0x12 is right and the low byte is 0x12 instead of 0x34: both bytes have to
    // match.
    QTest::newRow("byte order mark half right") << kHighX << kHighY << kWholePixmap << 0x1212;
}

void RendererTest::refusesWhatCannotBeFitted()
{
    QFETCH(int, highX);
    QFETCH(int, highY);
    QFETCH(Target, target);
    QFETCH(int, testNumber);

    QByteArray slide = SlideWriter(uint16_t(highX), uint16_t(highY)).vector(0, 0, 99, 49).end().bytes();
    // Overwrites the test number in the finished bytes, low byte first, as the little-endian
    // writer stores it. The vector stays in the slide, so a drawing made by mistake would show.
    slide[kSlideTestNumberOffset] = char(testNumber & 0xFF);
    slide[kSlideTestNumberOffset + 1] = char(testNumber >> 8);
    const QPixmap before = filledPixmap(kPixmapSize, Qt::white);
    const Drawing drawn = draw(slide, before, target);
    QCOMPARE(drawn.result, 0);
    QCOMPARE(drawn.image, before.toImage());
}

// A pixmap that another painter is painting on can be neither painted on nor
// replaced: 0, the pixmap as it was, and no warning from Qt.
void RendererTest::pixmapBeingPaintedIsLeftAlone()
{
    const QPixmap before = filledPixmap(kPixmapSize, Qt::gray);
    QPixmap pixmap = before;
    SlideBlock block(SlideWriter(kHighX, kHighY).vector(0, 0, 99, 49).end().bytes());
    QPainter other(&pixmap);
    QCOMPARE(CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, 100, 50, &block.record), 0);
    // The other painter has to end before the pixmap is read for the comparison.
    other.end();
    QCOMPARE(pixmap.toImage(), before.toImage());
}

void RendererTest::emptyDataLeavesPixmap()
{
    const QPixmap before = filledPixmap(kPixmapSize, Qt::gray);
    QPixmap pixmap = before;
    SlideBlock block(SlideWriter(kHighX, kHighY).vector(0, 0, 99, 49).end().bytes());

    // The block stays allocated while its size says 0: no data is a success that draws nothing,
    // unlike the missing block further down.
    const int32_t size = block.record.dataSize;
    block.record.dataSize = 0;
    QCOMPARE(CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, 100, 50, &block.record), 1);
    QCOMPARE(pixmap.toImage(), before.toImage());
    block.record.dataSize = size;

    // Without a block there is nothing to draw from.
    unsigned char* data = block.record.data;
    block.record.data = nullptr;
    QCOMPARE(CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, 100, 50, &block.record), 0);
    // Put back so that the destructor of SlideBlock can release the block; with a null pointer it
    // would be lost.
    block.record.data = data;

    // A slide file of exactly its header reads with an empty block and draws nothing.
    QTemporaryDir dir;
    const QString path = dir.filePath("header-only.sld");
    QVERIFY(testwriters::writeFile(path, SlideWriter(kHighX, kHighY).header()));
    C_SLD headerOnly;
    QCOMPARE(headerOnly.OpenSLD(path), 1);
    // The same case by way of a file: no data after the header still makes a valid slide.
    QCOMPARE(headerOnly.slide.dataSize, 0);
    QCOMPARE(headerOnly.IsValid(), 1);
    QCOMPARE(headerOnly.DrawSLD(pixmap, 0, 0, 100, 50, 0), 1);
    QCOMPARE(pixmap.toImage(), before.toImage());
}

void RendererTest::nullPixmapGivesResultOnly()
{
    // Nothing to draw into: no painter is opened, the records still decide the result.
    const QByteArray whole = SlideWriter(kHighX, kHighY).vector(5, 5, 90, 40).end().bytes();
    const QByteArray cutShort = SlideWriter(kHighX, kHighY).vector(5, 5, 90, 40).commonEndpoint(1, 1).bytes();
    const Drawing drawn = draw(whole, QPixmap());
    QCOMPARE(drawn.result, 1);
    QVERIFY(drawn.image.isNull());
    // Without its last byte the common-endpoint record is one short of the 4 bytes it needs. The
    // result is 0 although there is no pixmap to draw on, so the records are still read.
    QCOMPARE(draw(cutShort.left(cutShort.size() - 1), QPixmap()).result, 0);
}

// Drawing must leave the record as it found it, fields and data alike, because the caller goes on
// using it and releases it.
void RendererTest::borrowsTheCallersRecord()
{
    SlideStruct record;
    std::memset(&record, 0, sizeof record);
    QTemporaryDir dir;
    const QString path = dir.filePath("door.sld");
    const QByteArray bytes = SlideWriter(kHighX, kHighY).colour(1).vector(5, 5, 90, 40).end().bytes();
    QVERIFY(testwriters::writeFile(path, bytes));
    QCOMPARE(CDoZuvoze::OpenSlideFile(path, &record), 1);

    SlideStruct before;
    // Copied as raw memory because memcmp below compares padding bytes as well, which a plain
    // assignment need not carry over.
    std::memcpy(&before, &record, sizeof record);
    QPixmap first = filledPixmap(kPixmapSize, Qt::white);
    QPixmap second = filledPixmap(kPixmapSize, Qt::white);
    QCOMPARE(CDoZuvoze::DrawSlideToQPixmap(first, 0, 0, 100, 50, &record), 1);
    QCOMPARE(CDoZuvoze::DrawSlideToQPixmap(second, 0, 0, 100, 50, &record), 1);
    QCOMPARE(std::memcmp(&before, &record, sizeof record), 0);
    // The fields may be unchanged while the bytes they point to are not, so the data is compared
    // with the file's contents after the header.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(record.data), record.dataSize), bytes.mid(kSlideHeaderSize));
    QCOMPARE(first.toImage(), second.toImage());

    // Released once, here; a second release would be caught by the address sanitizer.
    CDoZuvoze::DestroySlideData(&record);
    // Releasing also clears the pointer, so the record no longer refers to freed memory.
    QVERIFY(!record.data);
}

void RendererTest::extremeCoordinatesStayDefined()
{
    // A rectangle a billion pixels wide scales slide dots far beyond int; the drawing
    // must stay defined and succeed, whatever lands in the small pixmap.
    const int far = (1 << 30) - 1;
    // The slide is 1 x 1, so each dot is stretched over the whole rectangle, and the coordinates
    // run to the ends of the 16-bit range, read as signed or unsigned.
    const QByteArray slide = SlideWriter(1, 1)
                                 .vector(0, 0, 65535, 65535)
                                 .vector(32767, 0, 0, 65535)
                                 .offsetVector(-128, 127, 127, -128)
                                 .commonEndpoint(127, 127)
                                 .fill(vertices({{-32768, 0}, {32767, 32767}, {0, 32767}}))
                                 .end()
                                 .bytes();
    // With far at 1073741823 the rectangle is 2147483646 pixels wide, one less than the largest
    // int.
    const Drawing drawn = draw(slide, filledPixmap(QSize(64, 64), Qt::white), {-far, -far, far, far});
    QCOMPARE(drawn.result, 1);

    // One step further out the left edge is refused. The width, 1073741888, is smaller than the
    // one just accepted, so the limit is on the edge itself.
    const Drawing beyond = draw(slide, filledPixmap(QSize(64, 64), Qt::white), {-far - 1, 0, 64, 64});
    QCOMPARE(beyond.result, 0);
}

// Both primitives leave their pen, and PolygonFill its brush, set on the painter, so a caller that
// draws on afterwards draws with them.
void RendererTest::primitivesSetPenAndBrush()
{
    QPixmap pixmap = filledPixmap(QSize(20, 20), Qt::white);
    QPainter painter(&pixmap);
    const QColor colour(10, 20, 30);

    DrawVec(&painter, colour, 1, 1, 5, 1);
    QCOMPARE(painter.pen(), QPen(colour, 1, Qt::SolidLine));
    QCOMPARE(painter.pen().capStyle(), Qt::SquareCap);

    QCOMPARE(PolygonFill(&painter, colour, QPolygon(QVector<QPoint>{QPoint(2, 2), QPoint(10, 2), QPoint(6, 10)})), 1);
    // The outline of a fill has pen width 0, which Qt draws one pixel wide under any scaling,
    // while DrawVec sets width 1.
    QCOMPARE(painter.pen(), QPen(colour, 0, Qt::SolidLine));
    QCOMPARE(painter.brush(), QBrush(colour, Qt::SolidPattern));
    painter.end();

    const QImage image = pixmap.toImage();
    // Both end pixels of the line are coloured, and (6, 5) lies inside the triangle.
    QCOMPARE(image.pixel(1, 1), colour.rgb());
    QCOMPARE(image.pixel(5, 1), colour.rgb());
    QCOMPARE(image.pixel(6, 5), colour.rgb());
}

// The overloads that take a device pointer accept the call and touch nothing: PolygonFill reports
// 1 and the 16 bytes behind the pointer stay zero.
void RendererTest::deviceFormsDoNothing()
{
    unsigned char device[16] = {};
    DrawVec(static_cast<void*>(device), 0xFFFFFFu, 0, 0, 10, 10);
    QCOMPARE(PolygonFill(static_cast<void*>(device), 0xFFu, std::vector<tagPOINT>{{0, 0}, {5, 5}, {0, 5}}), 1);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(device), 16), QByteArray(16, '\0'));
}

void RendererTest::largeSlideMatchesPrimitives()
{
    // Enough data and pixels for the renderer to draw in layers on a machine with
    // several cores; the pixels must still be those of the primitives in order.
    QRandomGenerator random(20240611);
    // Every record written is matched by a primitive or a change of state below, so the two lists
    // stay in step.
    SlideWriter writer(kHighX, kHighY);
    Primitives expected;
    // Mirrors the last point the renderer keeps, which starts at the origin; colour does the same
    // for the colour in force, black at the start.
    int lastX = 0, lastY = 0;
    QColor colour(0, 0, 0);
    // Goes on until there are at least 320 KiB, or 327680 bytes, of slide data.
    while (writer.data().size() < (320 << 10)) {
        // Of ten draws, four on average give a vector, two a common endpoint, one an offset
        // vector, one a fill and two a colour.
        const int choice = random.bounded(10);
        if (choice < 4) {
            const int x1 = random.bounded(100), y1 = random.bounded(50), x2 = random.bounded(100),
                      y2 = random.bounded(50);
            writer.vector(x1, y1, x2, y2);
            expected << line(x1, y1, x2, y2, colour);
            // A vector hands on its start point, a common endpoint its end and an offset vector
            // its from point; a fill hands on nothing.
            lastX = x1;
            lastY = y1;
        } else if (choice < 6) {
            // Steps from -8 to 8, since the upper bound is left out. Chains of them may wander off
            // the slide, where both drawings are clipped alike.
            const int dx = random.bounded(-8, 9), dy = random.bounded(-8, 9);
            writer.commonEndpoint(dx, dy);
            expected << line(lastX, lastY, lastX + dx, lastY + dy, colour);
            lastX += dx;
            lastY += dy;
        } else if (choice < 7) {
            const int dx1 = random.bounded(-8, 9), dy1 = random.bounded(-8, 9);
            const int dx2 = random.bounded(-8, 9), dy2 = random.bounded(-8, 9);
            writer.offsetVector(dx1, dy1, dx2, dy2);
            expected << line(lastX + dx1, lastY + dy1, lastX + dx2, lastY + dy2, colour);
            lastX += dx1;
            lastY += dy1;
        } else if (choice < 8) {
            // The corners are drawn once and used twice, so writer and expectation get the same
            // triangle.
            QList<QPair<int, int>> corners;
            for (int i = 0; i < 3; ++i)
                corners << qMakePair(random.bounded(100), random.bounded(50));
            writer.fill(corners);
            expected << polygon(drawingPolygon(corners), colour);
        } else {
            // Colours 1 to 6. Colour 7 would match the white background and be drawn black, which
            // the expected list does not work out.
            const int number = random.bounded(1, 7);
            writer.colour(number);
            // The red channel is in the lowest byte, then green, then blue.
            const unsigned int c = KTDR_ColorRef(short(number));
            colour = QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        }
    }
    writer.end();

    // The slide fills the top-left 100 x 50 of a large pixmap.
    const QSize large(1024, 768);
    QPixmap pixmap = filledPixmap(large, Qt::white);
    SlideBlock block(writer.bytes());
    QCOMPARE(CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, 100, 50, &block.record), 1);
    // The full image is compared, so drawing outside the 100 x 50 area or overlapping shapes in
    // another order would fail.
    QCOMPARE(pixmap.toImage(), drawnWithPrimitives(expected, large));
}

// Pixmaps need a GUI application object, which this main creates before the tests run.
QTEST_MAIN(RendererTest)
#include "tst_renderer.moc"
