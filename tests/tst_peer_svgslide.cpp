// An SVG drawing made into a slide by dozuvoze compose: netpbm's sldtoppm reads
// the slide, and the slide drawn by dozuvoze render has the shapes librsvg's
// rsvg-convert draws from the SVG at the same size (95% of the lit pixels of each
// picture within two pixels of a lit pixel of the other). Without rsvg-convert or
// sldtoppm CTest reports this test as skipped.

#include "DzSlidePainter.h"
#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace testwriters;

namespace {

// A rectangle, a circle, a filled triangle, a polyline, a wide Bezier curve, a
// rotated star with a hole (even-odd), colours.
const char kDrawing[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='320' height='240' viewBox='0 0 160 120'>\n"
    "  <rect x='10' y='10' width='60' height='40' fill='none' stroke='#ff0000' stroke-width='0.5'/>\n"
    "  <circle cx='115' cy='35' r='22' fill='#0000ff'/>\n"
    "  <polygon points='20,110 70,110 45,65' fill='#00ff00' stroke='#000000' stroke-width='0.5'/>\n"
    "  <polyline points='85,70 100,100 115,75 130,105 150,80' fill='none' stroke='#000000' stroke-width='0.5'/>\n"
    "  <path d='M 85 115 C 100 60, 130 130, 155 100' fill='none' stroke='#ff00ff' stroke-width='3'/>\n"
    "  <polygon transform='rotate(15 40 30)' points='40,14 49,44 24,25 56,25 31,44' fill='#ffaa00' fill-rule='evenodd'/>\n"
    "</svg>\n";

// A pixel counts as lit when it is more than half opaque and at least one channel lies over 64
// levels below white. A lowest channel of 191 is 64 below and stays unlit, while 190 is lit, so
// the palest blended edges drop out of the comparison.
bool lit(QRgb pixel)
{
    return qAlpha(pixel) > 128 && (255 - qRed(pixel) > 64 || 255 - qGreen(pixel) > 64 || 255 - qBlue(pixel) > 64);
}

// The share runs one way only: marks that b has and a lacks do not lower it, so the caller asks in
// both directions. Near means the 5 by 5 square around the pixel: a lit pixel at (10, 10) is
// matched by one at (12, 8), but not by one at (13, 10).
double nearShare(const QImage& a, const QImage& b)
{
    int litPixels = 0;
    int near = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!lit(a.pixel(x, y)))
                continue;
            ++litPixels;
            bool found = false;
            for (int dy = -2; dy <= 2 && !found; ++dy) {
                // The bounds test must come first, since near the border the square reaches
                // outside b, where pixel() has no valid value.
                for (int dx = -2; dx <= 2 && !found; ++dx)
                    found = b.rect().contains(x + dx, y + dy) && lit(b.pixel(x + dx, y + dy));
            }
            near += found ? 1 : 0;
        }
    }
    // An a with nothing lit scores 0 rather than dividing by zero, so a blank picture fails the
    // 95% limit instead of passing it.
    return litPixels == 0 ? 0.0 : double(near) / litPixels;
}

} // namespace

class SvgSlideTest : public QObject
{
    Q_OBJECT
private slots:
    void slideHasTheShapesOfTheDrawing_data();
    void slideHasTheShapesOfTheDrawing();
    void sldtoppmReadsRandomPaintings();
};

void SvgSlideTest::slideHasTheShapesOfTheDrawing_data()
{
    QTest::addColumn<QSize>("size");
    // The invalid QSize() means that no --size is passed. The other rows keep the drawing's 4:3
    // proportions.
    QTest::newRow("the drawing's own size") << QSize();
    QTest::newRow("--size 200x150") << QSize(200, 150);
    QTest::newRow("--size 640x480") << QSize(640, 480);
}

// The drawing goes through compose once, then the slide is read by sldtoppm and rendered to PNG.
// Only that PNG is compared with rsvg-convert's picture; sldtoppm's output just has to be a
// readable image.
void SvgSlideTest::slideHasTheShapesOfTheDrawing()
{
    QFETCH(QSize, size);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString svg = dir.filePath("drawing.svg");
    const QString slide = dir.filePath("drawing.sld");
    QVERIFY(writeFile(svg, kDrawing));
    QStringList compose{"compose", svg, "-o", slide};
    if (size.isValid())
        compose << "--size" << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    testsupport::ProgramRun run = testsupport::runTool(compose);
    // This has to precede the exit code check below, which would turn a build without Qt Svg into
    // a failure. Any other error still fails there.
    if (run.exitCode != 0 && run.err.contains("without Qt Svg"))
        QSKIP("the dozuvoze tool is built without Qt Svg");
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Without --size the slide takes the SVG's width and height, 320 by 240, not its viewBox of
    // 160 by 120.
    const QSize expected = size.isValid() ? size : QSize(320, 240);

    QProcess sldtoppm;
    sldtoppm.setStandardOutputFile(dir.filePath("sldtoppm.ppm"));
    sldtoppm.start(QStandardPaths::findExecutable("sldtoppm"), {slide});
    QVERIFY(sldtoppm.waitForFinished(30000));
    QVERIFY2(sldtoppm.exitStatus() == QProcess::NormalExit && sldtoppm.exitCode() == 0,
             sldtoppm.readAllStandardError().constData());
    QVERIFY(!QImage(dir.filePath("sldtoppm.ppm")).isNull());

    // No size is given to render, so the size check below also shows that the slide itself carries
    // the expected size.
    run = testsupport::runTool({"render", slide, "-o", dir.filePath("slide.png")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QImage ours(dir.filePath("slide.png"));
    QCOMPARE(ours.size(), expected);
    QProcess rsvg;
    rsvg.start(QStandardPaths::findExecutable("rsvg-convert"),
               {"-w", QString::number(expected.width()), "-h", QString::number(expected.height()), "-b", "white", "-o",
                dir.filePath("rsvg.png"), svg});
    QVERIFY(rsvg.waitForFinished(30000));
    QCOMPARE(rsvg.exitCode(), 0);
    const QImage theirs = QImage(dir.filePath("rsvg.png")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(theirs.size(), expected);

    // The first share falls when the slide has marks the SVG lacks, the second when the slide has
    // lost some.
    const double oursNearTheirs = nearShare(ours.convertToFormat(QImage::Format_ARGB32), theirs);
    const double theirsNearOurs = nearShare(theirs, ours.convertToFormat(QImage::Format_ARGB32));
    // Logged before the checks, so that a failing row still shows both shares.
    qInfo("%s: %.1f%% of the slide's lit pixels near rsvg's, %.1f%% of rsvg's near the slide's",
          QTest::currentDataTag(), 100 * oursNearTheirs, 100 * theirsNearOurs);
    QVERIFY(oursNearTheirs >= 0.95);
    QVERIFY(theirsNearOurs >= 0.95);
}

// Whatever a painter draws, the slide is one sldtoppm reads.
void SvgSlideTest::sldtoppmReadsRandomPaintings()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The fixed seed lets a failing painting be repeated with the same build.
    QRandomGenerator random(2112);
    auto real = [&](double low, double high) { return low + random.generateDouble() * (high - low); };
    // Points fall up to 50 units left of or above the origin, and often beyond the far edges of a
    // small device, so many shapes cross its border.
    auto point = [&]() { return QPointF(real(-50, 350), real(-50, 250)); };
    for (int i = 0; i < 40; ++i) {
        dz::SlidePaintDevice device(QSize(int(random.bounded(2, 800)), int(random.bounded(2, 600))));
        QPainter painter(&device);
        for (int shape = 0; shape < 12; ++shape) {
            painter.setPen(QPen(QColor::fromRgb(random.generate()), real(0, 12)));
            painter.setBrush(random.bounded(2) ? QBrush(QColor::fromRgb(random.generate())) : QBrush());
            QPainterPath path;
            path.moveTo(point());
            for (int step = int(random.bounded(1, 30)); step > 0; --step) {
                if (random.bounded(3) == 0)
                    path.cubicTo(point(), point(), point());
                else
                    path.lineTo(point());
            }
            if (random.bounded(2))
                path.closeSubpath();
            path.setFillRule(random.bounded(2) ? Qt::WindingFill : Qt::OddEvenFill);
            // setTransform replaces the previous shape's transform, so rotations and stretches do
            // not build up over the twelve shapes.
            painter.setTransform(QTransform().rotate(real(0, 360)).scale(real(0.2, 3), 1.0));
            painter.drawPath(path);
        }
        // Painting has to be finished before the slide's bytes are taken from the device.
        painter.end();
        const QString slide = dir.filePath(QStringLiteral("random%1.sld").arg(i));
        QVERIFY(writeFile(slide, device.slideBytes()));
        QProcess sldtoppm;
        sldtoppm.setStandardOutputFile(QProcess::nullDevice());
        sldtoppm.start(QStandardPaths::findExecutable("sldtoppm"), {slide});
        QVERIFY(sldtoppm.waitForFinished(30000));
        const QByteArray errors = sldtoppm.readAllStandardError();
        // Exit code 0 is not enough here: a single message on standard error also fails the
        // painting.
        QVERIFY2(sldtoppm.exitStatus() == QProcess::NormalExit && sldtoppm.exitCode() == 0 && errors.isEmpty(),
                 qPrintable(slide + ": " + QString::fromLocal8Bit(errors)));
    }
}

// The test functions use the paths from findExecutable unchecked, relying on this list to have
// established that the tool and both programs exist.
DOZUVOZE_TEST_MAIN_REQUIRING(SvgSlideTest,
                             testsupport::firstMissing({testsupport::toolMissing(),
                                                        testsupport::programMissing(QStringLiteral("rsvg-convert")),
                                                        testsupport::programMissing(QStringLiteral("sldtoppm"))}))
#include "tst_peer_svgslide.moc"
