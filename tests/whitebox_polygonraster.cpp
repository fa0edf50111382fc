// The own polygon fill must set exactly the pixels that QPainter fills, byte for
// byte, alone and with the outline the renderer's pen adds: random polygons of
// every kind (degenerate, self-intersecting, tiny, reaching far out) on images of
// every size, and the polygons of the real slides beside the project. Compiled
// with the library's sources, to reach the fill.

#include "DoZuvoze.h"
#include "DzDrawing.h"
#include "Fixtures.h"
#include "RealSlideObjects.h"
#include "TestRequirements.h"
#include "slides/raster/PolygonRaster_p.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using dz::slides::PolygonRaster;

namespace {

// Draws each scene twice into equal blank images, once with QPainter alone and once with
// PolygonRaster standing in for the polygons it takes, and compares the finished images. Scenes
// come from a seeded generator, from a hand-made border case, or from polygons collected while a
// slide is visited. firstMismatch() joins the two paths: it compares whole scenes first and looks
// for the guilty polygon only when they differ. The same comparison run with one term of the fill
// rule dropped is expected to fail, which proves that the scenes exercise that term. Tests that
// compare pixels skip themselves unless fillRuleVerified() holds.
struct Polygon
{
    std::vector<QPoint> points;
    QRgb colour; // alpha 0: transparency, in Source composition mode only
};

struct Scene
{
    QSize size;
    QImage::Format format = QImage::Format_RGB32;
    QColor background;
    bool source = false; // Source composition mode, as on transparent targets
    std::vector<Polygon> polygons;

    // Gives the text needed to rebuild a failing polygon by hand, for example "image 8x180 format
    // 4 polygon 4294,0 -5,172". The index must be that of an existing polygon; -1 from
    // firstMismatch() must not reach it.
    QString describe(int index) const
    {
        QString text = QString("image %1x%2 format %3%4 polygon")
                           .arg(size.width())
                           .arg(size.height())
                           .arg(int(format))
                           .arg(source ? " source" : "");
        for (const QPoint& p : polygons[size_t(index)].points)
            text += QString(" %1,%2").arg(p.x()).arg(p.y());
        return text;
    }
};

// The 32-bit value the raster writes for a colour: alpha 0 becomes 0, anything else is made
// opaque, so qRgb(20, 40, 60) gives 0xFF14283C. A half-transparent colour would be written opaque
// here while QPainter blends it, so scenes hold only alpha 0 or 255.
uint32_t stored(QRgb colour)
{
    return qAlpha(colour) == 0 ? 0u : 0xFF000000u | colour;
}

QImage blankImage(const Scene& scene)
{
    QImage image(scene.size, scene.format);
    // A new QImage has uninitialised pixels; without the fill the two drawings would differ
    // outside the polygons as well.
    image.fill(scene.background);
    return image;
}

// As the renderer's painter: clipped to the device, Source mode on transparent targets.
void setUp(QPainter& painter, const Scene& scene)
{
    painter.setClipRect(QRect(QPoint(0, 0), scene.size));
    if (scene.source)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
}

// What is drawn of each polygon: the renderer draws both.
enum class Part { Inside, Outline, Both };

void qtPolygon(QPainter& painter, const Polygon& polygon, Part part)
{
    // Width 0 makes a cosmetic pen, one pixel wide under any transformation. Qt::NoPen has to be
    // set for the inside alone, since a painter starts with a visible pen.
    if (part != Part::Inside)
        painter.setPen(QPen(QColor::fromRgba(polygon.colour), 0, Qt::SolidLine));
    else
        painter.setPen(Qt::NoPen);
    if (part != Part::Outline)
        painter.setBrush(QBrush(QColor::fromRgba(polygon.colour), Qt::SolidPattern));
    else
        painter.setBrush(Qt::NoBrush);
    // With the odd-even rule the middle of a five-pointed star, crossed twice, stays empty; a
    // winding fill would colour it.
    painter.drawPolygon(polygon.points.data(), int(polygon.points.size()), Qt::OddEvenFill);
}

// Draws only the first count polygons, always on a fresh image, so that firstMismatch() can
// compare growing beginnings of one scene.
QImage drawnByQPainter(const Scene& scene, int count, Part part)
{
    QImage image = blankImage(scene);
    QPainter painter(&image);
    setUp(painter, scene);
    for (int i = 0; i < count; ++i)
        qtPolygon(painter, scene.polygons[size_t(i)], part);
    return image;
}

// The own inside and outline where it takes the polygon, QPainter where not, as
// the renderer's raster sink draws.
QImage drawnByPolygonRaster(const Scene& scene, int count, Part part, unsigned droppedTerms)
{
    QImage image = blankImage(scene);
    // The raster and the painter share one image, so the polygons land in scene order and later
    // ones cover earlier ones, whichever of the two draws them.
    PolygonRaster fill(image);
    fill.dropTermsForTesting(droppedTerms);
    QPainter painter(&image);
    setUp(painter, scene);
    for (int i = 0; i < count; ++i) {
        const Polygon& polygon = scene.polygons[size_t(i)];
        fill.setPixelValue(stored(polygon.colour));
        const int n = int(polygon.points.size());
        // A polygon that is not taken is drawn by QPainter in both images and cannot itself cause
        // a difference. It still matters as background for the ones after it.
        if (!PolygonRaster::takes(polygon.points.data(), n)) {
            qtPolygon(painter, polygon, part);
            continue;
        }
        // Once takes() has agreed, a refusal counts as a failure. The null image equals no drawn
        // image, so firstMismatch() reports it like a wrong pixel.
        if (part != Part::Outline && !fill.fill(polygon.points.data(), n))
            return QImage();
        if (part != Part::Inside && !fill.outline(polygon.points.data(), n))
            return QImage();
    }
    return image;
}

// The index of the first polygon after which the two drawings differ, or -1.
int firstMismatch(const Scene& scene, Part part, unsigned droppedTerms = 0)
{
    // The full scene is compared first because that is the usual end of the work. Only on a
    // difference are the beginnings of 1, 2, 3... polygons redrawn: if 1 and 2 agree and 3 differ,
    // the answer is index 2. If no shorter beginning differs, the last polygon is to blame.
    const int count = int(scene.polygons.size());
    if (drawnByQPainter(scene, count, part) == drawnByPolygonRaster(scene, count, part, droppedTerms))
        return -1;
    for (int n = 1; n < count; ++n) {
        if (drawnByQPainter(scene, n, part) != drawnByPolygonRaster(scene, n, part, droppedTerms))
            return n - 1;
    }
    return count - 1;
}

QSize randomSize(QRandomGenerator& random)
{
    // bounded() leaves out its upper end, so 13 of the 20 picks fall to the default, and the thin
    // images are 1 or 2 pixels in their short direction.
    switch (random.bounded(20)) {
    case 0: return QSize(1, 1);
    case 1: return QSize(32767, random.bounded(1, 3));
    case 2: return QSize(random.bounded(1, 3), 32767);
    case 3: case 4: return QSize(random.bounded(1, 8), random.bounded(100, 600)); // tall
    case 5: case 6: return QSize(random.bounded(100, 600), random.bounded(1, 8)); // wide
    default: return QSize(random.bounded(1, 200), random.bounded(1, 200));
    }
}

QPoint randomPoint(QRandomGenerator& random, const QSize& size, int reach)
{
    // The + 1 makes the far end inclusive: width 10 and reach 4 give x from -4 to 14, the same
    // margin of reach around 0 and the width.
    return QPoint(random.bounded(-reach, size.width() + reach + 1), random.bounded(-reach, size.height() + reach + 1));
}

// Every kind of polygon the records can give, placed on and around the image.
std::vector<QPoint> randomPolygon(QRandomGenerator& random, const QSize& size)
{
    std::vector<QPoint> points;
    const QPoint at = randomPoint(random, size, 4);
    // Picks 8 to 11 all fall to the default, so a third of the polygons are plain random ones and
    // each special kind gets a twelfth.
    switch (random.bounded(12)) {
    case 0: { // tiny, within a few pixels
        const int count = random.bounded(2, 7);
        for (int i = 0; i < count; ++i)
            points.push_back(at + QPoint(random.bounded(-2, 3), random.bounded(-2, 3)));
        break;
    }
    case 1: { // zero area: collinear, one point, two points
        // All points are whole multiples, -3 to 3, of one step from the same start, so they lie on
        // one line. The step may be 0,0, which puts them all on one spot.
        const QPoint step(random.bounded(-40, 41), random.bounded(-40, 41));
        const int count = random.bounded(1, 6);
        for (int i = 0; i < count; ++i)
            points.push_back(at + step * random.bounded(-3, 4));
        break;
    }
    case 2: { // a star or bow tie: self-intersecting
        // The count is odd, 5 to 11, so stepping by count / 2 visits every corner once before
        // returning. With 5 the order is 0, 2, 4, 1, 3, a pentagram. A small radius cut to whole
        // pixels lets corners coincide.
        const int count = random.bounded(2, 6) * 2 + 1;
        const int radius = random.bounded(1, 120);
        for (int i = 0; i < count; ++i) {
            const double angle = 2 * M_PI * (i * (count / 2)) / count;
            points.push_back(at + QPoint(int(radius * std::cos(angle)), int(radius * std::sin(angle))));
        }
        break;
    }
    case 3: { // repeated vertices, the ring closed by hand now and then
        const int count = random.bounded(3, 6);
        for (int i = 0; i < count; ++i) {
            points.push_back(randomPoint(random, size, 30));
            if (random.bounded(2))
                points.push_back(points.back());
        }
        if (random.bounded(2))
            points.push_back(points.front());
        break;
    }
    case 4: { // an axis-parallel rectangle, either way round, maybe closed
        // far may share a row or column with at, which leaves a rectangle without area.
        const QPoint far = randomPoint(random, size, 20);
        points = {at, QPoint(far.x(), at.y()), far, QPoint(at.x(), far.y())};
        if (random.bounded(2))
            std::reverse(points.begin(), points.end());
        if (random.bounded(2))
            points.push_back(points.front());
        break;
    }
    case 5: { // at the edge of the coordinates the fill takes
        const int limit = PolygonRaster::kCoordinateLimit;
        // Either -limit to 0 or 0 to limit, so the two extreme picks are exactly limit apart, the
        // widest span the fill accepts. A third pick near the image can push past it: low 0 with x
        // -5 and x limit spans limit + 5, and takes() then decides who draws.
        const int low = random.bounded(2) ? -limit : 0;
        const int count = random.bounded(3, 8);
        for (int i = 0; i < count; ++i) {
            const int pick = random.bounded(3);
            const int x = pick == 0 ? low : (pick == 1 ? low + limit : random.bounded(-5, size.width() + 5));
            points.push_back(QPoint(qBound(-limit, x, limit), random.bounded(-20, size.height() + 20)));
        }
        // Half the time the extreme values move from x to y and x is drawn anew near the image, so
        // both directions are tried.
        if (random.bounded(2))
            for (QPoint& p : points)
                p = QPoint(random.bounded(-5, size.width() + 5), qBound(-limit, p.x(), limit));
        break;
    }
    case 6: { // huge, far outside: QPainter keeps these
        // The reach of 1 << 29 keeps the range handed to bounded() at 2^30 plus the image size,
        // which fits an int; a reach of 1 << 30 would overflow it.
        const int count = random.bounded(3, 7);
        for (int i = 0; i < count; ++i)
            points.push_back(randomPoint(random, size, 1 << 29));
        break;
    }
    case 7: { // long thin slivers crossing the image
        // The third point lies at most 2 pixels from the second in each direction, so the two long
        // edges run almost on top of each other.
        const QPoint from = randomPoint(random, size, 300), to = randomPoint(random, size, 300);
        points = {from, to, to + QPoint(random.bounded(-2, 3), random.bounded(-2, 3))};
        break;
    }
    default: { // random, the reach now and then wide
        const int reach = random.bounded(4) == 0 ? 3000 : 10;
        // The + 1 lets a polygon have exactly kMaxVertices points, the largest number still taken.
        const int count = random.bounded(3, dz::slides::PolygonRaster::kMaxVertices + 1);
        for (int i = 0; i < count; ++i)
            points.push_back(randomPoint(random, size, reach));
        break;
    }
    }
    return points;
}

Scene randomScene(QRandomGenerator& random, QImage::Format format, bool source, int count)
{
    Scene scene;
    // The size has to be chosen before the polygons, which are placed relative to it.
    scene.size = randomSize(random);
    scene.format = format;
    scene.source = source;
    scene.background = random.bounded(4) == 0 ? QColor(Qt::transparent)
                                              : QColor(random.bounded(256), random.bounded(256), random.bounded(256));
    for (int i = 0; i < count; ++i) {
        // Transparent colours appear in Source mode only. In the default mode QPainter would leave
        // the pixels as they are, while the raster would write the 0 from stored().
        const QRgb colour = source && random.bounded(4) == 0 ? qRgba(0, 0, 0, 0) : (random.generate() | 0xFF000000u);
        scene.polygons.push_back({randomPolygon(random, scene.size), colour});
    }
    return scene;
}

constexpr int kPolygonsPerScene = 10;

using RealSlide = testsupport::RealSlideObject;

std::vector<RealSlide> realSlides()
{
    return testsupport::realSlideObjects();
}

// The polygons a slide hands the renderer, in device coordinates of a target.
class PolygonCollector : public dz::SlideDrawingVisitor
{
public:
    std::vector<Polygon> polygons;
    // Copies the points, so that they outlive the visit, and makes the colour opaque because the
    // scenes built from them use the default composition mode.
    void polygon(int32_t, const QPoint* points, int count, QRgb colour, bool) override
    {
        polygons.push_back({std::vector<QPoint>(points, points + count), colour | 0xFF000000u});
    }
};

} // namespace

class PolygonRasterTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test; a slot with the same name plus _data runs first
    // and supplies its rows.
    void probesPassOnThisQt();
    void randomPolygonsMatchQPainter_data();
    void randomPolygonsMatchQPainter();
    void droppingAnyTermOfTheRuleShows_data();
    void droppingAnyTermOfTheRuleShows();
    void leavesToQPainterWhatItDoesNotTake();
    void realPolygonsMatchQPainter();
};

void PolygonRasterTest::probesPassOnThisQt()
{
    const bool verifiedQt = QByteArray(qVersion()).startsWith("5.15.");
    // Checked both ways: the probes must pass on Qt 5.15 and must fail on every other version. The
    // version is that of the Qt loaded at run time.
    QCOMPARE(dz::slides::fillRuleVerified(), verifiedQt);
    if (!verifiedQt)
        QSKIP("the fill rule was found on Qt 5.15");
}

void PolygonRasterTest::randomPolygonsMatchQPainter_data()
{
    // The values of a row must follow the order of the columns. The enums travel as int and are
    // cast back in the test.
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("source");
    QTest::addColumn<int>("part");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("RGB32, inside") << int(QImage::Format_RGB32) << false << int(Part::Inside) << 0xF111u;
    QTest::newRow("RGB32, outline") << int(QImage::Format_RGB32) << false << int(Part::Outline) << 0x07Eu;
    QTest::newRow("RGB32, both") << int(QImage::Format_RGB32) << false << int(Part::Both) << 0x071u;
    QTest::newRow("ARGB32_Premultiplied, Source mode, inside")
        << int(QImage::Format_ARGB32_Premultiplied) << true << int(Part::Inside) << 0x5012u;
    QTest::newRow("ARGB32_Premultiplied, Source mode, outline")
        << int(QImage::Format_ARGB32_Premultiplied) << true << int(Part::Outline) << 0x5014u;
    QTest::newRow("ARGB32_Premultiplied, Source mode, both")
        << int(QImage::Format_ARGB32_Premultiplied) << true << int(Part::Both) << 0x5013u;
    QTest::newRow("ARGB32, both") << int(QImage::Format_ARGB32) << false << int(Part::Both) << 0xA4u;
}

void PolygonRasterTest::randomPolygonsMatchQPainter()
{
    if (!dz::slides::fillRuleVerified())
        QSKIP("the fill rule does not hold on this Qt");
    QFETCH(int, format);
    QFETCH(bool, source);
    QFETCH(int, part);
    QFETCH(quint32, seed);
    // A fixed seed repeats the same scenes in each run of a build, so the scene number in a
    // failure message is enough to find the scene again.
    QRandomGenerator random(seed);
    for (int i = 0; i < 1500; ++i) {
        const Scene scene = randomScene(random, QImage::Format(format), source, kPolygonsPerScene);
        const int mismatch = firstMismatch(scene, Part(part));
        // The message may be built even when the check passes, so describe() must be kept from the
        // index -1.
        QVERIFY2(mismatch < 0, qPrintable(QString("scene %1: %2").arg(i).arg(mismatch < 0 ? QString() : scene.describe(mismatch))));
    }
}

void PolygonRasterTest::droppingAnyTermOfTheRuleShows_data()
{
    QTest::addColumn<unsigned>("term");
    QTest::addColumn<int>("part");
    const int inside = int(Part::Inside), outline = int(Part::Outline);
    // Each term is paired with the part that shows it, the outline terms with the outline alone,
    // so the inside cannot hide or cause the difference.
    QTest::newRow("half-open rows") << unsigned(PolygonRaster::HalfOpenRows) << inside;
    QTest::newRow("column centre") << unsigned(PolygonRaster::ColumnCentre) << inside;
    QTest::newRow("row centre") << unsigned(PolygonRaster::RowCentre) << inside;
    QTest::newRow("16.16 step") << unsigned(PolygonRaster::Step16Dot16) << inside;
    QTest::newRow("border split") << unsigned(PolygonRaster::BorderSplit) << inside;
    QTest::newRow("odd-even") << unsigned(PolygonRaster::OddEven) << inside;
    QTest::newRow("outline, closing joint") << unsigned(PolygonRaster::OutlineClosingJoint) << outline;
    QTest::newRow("outline, turning back") << unsigned(PolygonRaster::OutlineTurnBack) << outline;
    QTest::newRow("outline, gap at a joint") << unsigned(PolygonRaster::OutlineGap) << outline;
    QTest::newRow("outline, jump on the same way") << unsigned(PolygonRaster::OutlineSameWay) << outline;
}

// Each term of the rule matters: without it the random scenes soon differ from
// QPainter. Splitting at the border shows only where a flat edge crosses the
// right border a hair before a row's centre: the split's row estimate lands on
// that row, the row's own x just left of the border.
void PolygonRasterTest::droppingAnyTermOfTheRuleShows()
{
    if (!dz::slides::fillRuleVerified())
        QSKIP("the fill rule does not hold on this Qt");
    QFETCH(unsigned, term);
    QFETCH(int, part);
    Scene border;
    border.size = QSize(8, 180);
    border.background = Qt::white;
    // The edge from 4294,0 to -5,172 moves about 24.99 pixels left per row. It meets the right
    // border x = 8 at y = 171.48, just before the centre of row 171 at 171.5, where its x is
    // already about 7.497.
    border.polygons = {{{{4294, 0}, {-5, 172}, {-10, 172}, {-10, 0}}, qRgb(20, 40, 60)}};
    // The full rule must match first; otherwise a difference found below would say nothing about
    // the dropped term.
    for (Part whole : {Part::Inside, Part::Outline, Part::Both})
        QCOMPARE(firstMismatch(border, whole), -1);
    if (firstMismatch(border, Part(part), term) >= 0)
        return;
    QRandomGenerator random(0xAB1A + term);
    bool shown = false;
    // Stops at the first scene that shows the term; 3000 scenes without a difference fail the
    // test.
    for (int i = 0; i < 3000 && !shown; ++i)
        shown = firstMismatch(randomScene(random, QImage::Format_RGB32, false, kPolygonsPerScene), Part(part), term) >= 0;
    QVERIFY(shown);
}

// Too many vertices or coordinates beyond the limits: not filled, the pixels alone.
void PolygonRasterTest::leavesToQPainterWhatItDoesNotTake()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The reference for two checks: equal after all the refusals, different after the one polygon
    // that is taken.
    const QImage before = image;
    PolygonRaster fill(image);
    fill.setPixelValue(0xFF000000u);
    const int limit = PolygonRaster::kCoordinateLimit;
    // In order: x below the lowest value, y above the highest, an x span of limit + 20, a y span
    // of limit + 1, and no points at all.
    const std::vector<std::vector<QPoint>> refused = {
        {{-limit - 1, 0}, {20, 20}, {20, 0}},
        {{0, 0}, {20, limit + 1}, {20, 0}},
        {{-20, 0}, {limit, 20}, {20, 0}},         // spans more than the limit
        {{0, -limit}, {20, 1}, {20, 0}},
        {},
    };
    for (const std::vector<QPoint>& points : refused)
        QVERIFY(!fill.fill(points.data(), int(points.size())));
    std::vector<QPoint> many;
    // The <= gives kMaxVertices + 1 points, one too many, with coordinates that are otherwise
    // small.
    for (int i = 0; i <= PolygonRaster::kMaxVertices; ++i)
        many.push_back(QPoint(i, i % 3 * 10));
    QVERIFY(!fill.fill(many.data(), int(many.size())));
    QCOMPARE(image, before);
    // Reaches from -20 to limit - 20, a span of exactly limit, so this is the accepted neighbour
    // of the third refused polygon.
    const QPoint inside[] = {{-20, 0}, {limit - 20, 25}, {0, 25}};
    QVERIFY(fill.fill(inside, 3));
    QVERIFY(image != before);
    QVERIFY(!PolygonRaster::supports(QImage(3, 2, QImage::Format_RGB16)));
    // fill() itself has to refuse an image format it cannot write, even when the caller has not
    // asked supports().
    QImage indexed(2, 2, QImage::Format_Indexed8);
    QVERIFY(!PolygonRaster(indexed).fill(inside, 3));
}

void PolygonRasterTest::realPolygonsMatchQPainter()
{
    if (!dz::slides::fillRuleVerified())
        QSKIP("the fill rule does not hold on this Qt");
    const std::vector<RealSlide> slides = realSlides();
    if (slides.empty())
        QSKIP("no real slides beside the project");
    const QSize sizes[] = {QSize(1, 1), QSize(3, 2), QSize(128, 96), QSize(333, 201), QSize(1000, 51),
                           QSize(37, 600), QSize(1024, 768), QSize(4000, 3000)};
    int filled = 0;
    for (const RealSlide& real : slides) {
        // The shifted target is twice as wide as the image: for 1000x51 it starts at -333,12 and
        // is 2000x51, so it passes the left, right and bottom borders.
        for (const QSize& size : sizes) {
            // On the image and shifted, so that the polygons cross its borders.
            for (const QRect& target : {QRect(QPoint(0, 0), size),
                                        QRect(-size.width() / 3, size.height() / 4, size.width() * 2, size.height())}) {
                // A new collector for each target, since the coordinates it gathers belong to that
                // target alone.
                PolygonCollector collector;
                dz::visitSlideDrawing(real.sld->slide, dz::SlideDrawOptions::readable(target, Qt::white), collector);
                if (collector.polygons.empty())
                    continue;
                for (Part part : {Part::Inside, Part::Outline, Part::Both}) {
                    Scene scene;
                    scene.size = size;
                    scene.background = QColor(128, 128, 128);
                    scene.polygons = collector.polygons;
                    const int count = int(scene.polygons.size());
                    const QString what = QString("%1 at %2,%3 %4x%5 in %6x%7")
                                             .arg(real.name)
                                             .arg(target.x())
                                             .arg(target.y())
                                             .arg(target.width())
                                             .arg(target.height())
                                             .arg(size.width())
                                             .arg(size.height());
                    // One comparison of the whole scene decides; firstMismatch() redraws it only
                    // to name the polygon in the message.
                    if (drawnByQPainter(scene, count, part) != drawnByPolygonRaster(scene, count, part, 0))
                        QFAIL(qPrintable(what + ": " + scene.describe(firstMismatch(scene, part))));
                    filled += count;
                }
            }
        }
    }
    // Without this the test would pass although nothing had been compared.
    if (filled == 0)
        QSKIP("the real slides hold no fills");
}

QTEST_MAIN(PolygonRasterTest)
#include "whitebox_polygonraster.moc"
