// SVG written by the tool and the library, rasterised by librsvg's rsvg-convert
// at the PNG's size: the real slides agree in shape with the tool's PNG, and
// drawings of whole pixels agree pixel for pixel (but for the faint edge of a
// dot), transparency included. Without
// rsvg-convert or the real data CTest reports this test as skipped.

#include "DoZuvoze.h"
#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"
#include "VectorChecks.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;
using testwriters::SlideOnBytes;

namespace {

const QString kTool = toolPath();

QString rasterise(const QString& svg, const QSize& size, const QString& png)
{
    return runQuietly(QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")),
                      {"-w", QString::number(size.width()), "-h", QString::number(size.height()), "-o", png, svg});
}

// A dot is a line a hundredth of a pixel long, whose square end reaches a
// hundredth into the next pixel: librsvg tints that pixel by a level or two.
constexpr int kDotTint = 4;

// Empty when every pixel of a matches b's within kDotTint levels, alpha ignored.
QString pixelsDiffering(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) > kDotTint || qAbs(qGreen(p) - qGreen(q)) > kDotTint
                || qAbs(qBlue(p) - qBlue(q)) > kDotTint)
                return QStringLiteral("pixel (%1, %2): #%3 and #%4")
                    .arg(x)
                    .arg(y)
                    .arg(p & RGB_MASK, 6, 16, QLatin1Char('0'))
                    .arg(q & RGB_MASK, 6, 16, QLatin1Char('0'));
        }
    }
    return QString();
}

QString missing()
{
    return firstMissing({toolMissing(), realDataMissing(), programMissing(QStringLiteral("rsvg-convert"))});
}

} // namespace

class RsvgTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void realSlidesAgreeInShape();
    void wholePixelsExact_data();
    void wholePixelsExact();
    void transparentBackground();

private:
    QTemporaryDir m_dir;
};

void RsvgTest::realSlidesAgreeInShape()
{
    const QStringList failures = realSlidesDisagreeing(kTool, QStringLiteral("svg"), m_dir.path(), rasterise);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void RsvgTest::wholePixelsExact_data()
{
    addVectorPixelRows();
}

// The fitting, flip, colours, colour-0 rule, background and half-pixel placement
// of the raster output, in the SVG.
void RsvgTest::wholePixelsExact()
{
    QFETCH(QStringList, options);
    const QString slide = m_dir.filePath("axis.sld");
    QVERIFY(testwriters::writeFile(slide, axisAlignedSlide()));
    const QString problem =
        renderBothWays(kTool, {slide}, options, QStringLiteral("svg"), m_dir.filePath("axis"), rasterise);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QImage drawn = QImage(m_dir.filePath("axis.png")).convertToFormat(QImage::Format_RGB32);
    const QString raster = m_dir.filePath("axis.svg.png");
    const QString different = pixelsDiffering(QImage(raster), drawn);
    QVERIFY2(different.isEmpty(), qPrintable(different));
}

// Without a background the page stays clear; erasing paints the background
// colour, which is what the raster drawing's transparency shows on it.
void RsvgTest::transparentBackground()
{
    const QColor background(0x30, 0x60, 0x90);
    dz::SlideDrawOptions options = clearBackgroundOptions(QRect(0, 0, 200, 120), background);
    SlideOnBytes slide(axisAlignedSlide());
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    QCOMPARE(dz::writeSlideSvg(slide.record, QSize(200, 120), options, svg), dz::VectorWriteResult::Written);
    const QString svgFile = m_dir.filePath("clear.svg");
    const QString raster = m_dir.filePath("clear.svg.png");
    QVERIFY(testwriters::writeFile(svgFile, svg.data()));
    const QString problem = rasterise(svgFile, QSize(200, 120), raster);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QImage clear = QImage(raster).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(qAlpha(clear.pixel(120, 60)), 0);

    options.fillTarget = true;
    QImage drawn(200, 120, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::red);
    QCOMPARE(dz::drawSlide(slide.record, drawn, options), dz::SlideDrawResult::Drawn);
    QImage shown(200, 120, QImage::Format_RGB32);
    QImage vectorsShown(200, 120, QImage::Format_RGB32);
    shown.fill(background);
    vectorsShown.fill(background);
    QPainter(&shown).drawImage(0, 0, drawn);
    QPainter(&vectorsShown).drawImage(0, 0, clear);
    const QString different = pixelsDiffering(vectorsShown, shown);
    QVERIFY2(different.isEmpty(), qPrintable(different));
}

DOZUVOZE_TEST_MAIN_REQUIRING(RsvgTest, missing())
#include "tst_peer_rsvg.moc"
