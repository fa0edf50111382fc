// Vector files written by the tool and the library, rasterised by other programs
// at the PNG's size, one row per rasteriser: PDF by poppler's pdftoppm, SVG by
// librsvg's rsvg-convert. The real slides agree in shape with the tool's PNG, and
// drawings of whole pixels agree pixel for pixel (but for the faint edge of a dot
// in librsvg), transparency included. A row whose program is missing is skipped;
// without either program or the real data CTest reports this test as skipped.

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

#include <iterator>

using namespace testsupport;
using testwriters::SlideOnBytes;

namespace {

const QString kTool = toolPath();

QString pdftoppm(const QString& pdf, const QSize& size, const QString& png)
{
    QString base = png;
    base.chop(4); // pdftoppm adds ".png"
    return runQuietly(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
                      {"-png", "-singlefile", "-scale-to-x", QString::number(size.width()), "-scale-to-y",
                       QString::number(size.height()), pdf, base});
}

QString rsvgConvert(const QString& svg, const QSize& size, const QString& png)
{
    return runQuietly(QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")),
                      {"-w", QString::number(size.width()), "-h", QString::number(size.height()), "-o", png, svg});
}

struct RasterPeer
{
    const char* program;
    const char* format;     // the tool's suffix for the vector file
    Rasteriser rasterise;
    int tint;               // how many levels a channel may differ from the PNG's
};

// A dot is a line a hundredth of a pixel long, whose square end reaches a
// hundredth into the next pixel: librsvg tints that pixel by a level or two.
constexpr int kDotTint = 4;

const RasterPeer kPeers[] = {
    {"pdftoppm", "pdf", pdftoppm, 0},
    {"rsvg-convert", "svg", rsvgConvert, kDotTint},
};

// Empty when every pixel of a matches b's within tint levels, alpha ignored.
QString pixelsDiffering(const QImage& a, const QImage& b, int tint)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) > tint || qAbs(qGreen(p) - qGreen(q)) > tint
                || qAbs(qBlue(p) - qBlue(q)) > tint)
                return QStringLiteral("pixel (%1, %2): #%3 and #%4")
                    .arg(x)
                    .arg(y)
                    .arg(p & RGB_MASK, 6, 16, QLatin1Char('0'))
                    .arg(q & RGB_MASK, 6, 16, QLatin1Char('0'));
        }
    }
    return QString();
}

// Skips the test function when program is not installed.
#define SKIP_UNLESS_INSTALLED(program)                                    \
    do {                                                                  \
        const QString absent = programMissing(QString::fromLatin1(program)); \
        if (!absent.isEmpty()) {                                          \
            QTest::qSkip(qPrintable(absent), __FILE__, __LINE__);         \
            return;                                                       \
        }                                                                 \
    } while (false)

QString missing()
{
    const QString noPeer = programMissing(QStringLiteral("pdftoppm")).isEmpty()
            || programMissing(QStringLiteral("rsvg-convert")).isEmpty()
        ? QString()
        : QStringLiteral("neither pdftoppm nor rsvg-convert is installed");
    return firstMissing({toolMissing(), realDataMissing(), noPeer});
}

} // namespace

class RasterPeerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void realSlidesAgreeInShape_data();
    void realSlidesAgreeInShape();
    void wholePixelsExact_data();
    void wholePixelsExact();
    void pdfPaperShowsWithoutBackground();
    void svgClearWithoutBackground();

private:
    QTemporaryDir m_dir;
};

void RasterPeerTest::realSlidesAgreeInShape_data()
{
    QTest::addColumn<int>("peerIndex");
    for (int peer = 0; peer < int(std::size(kPeers)); ++peer)
        QTest::newRow(kPeers[peer].program) << peer;
}

void RasterPeerTest::realSlidesAgreeInShape()
{
    QFETCH(int, peerIndex);
    const RasterPeer& peer = kPeers[peerIndex];
    SKIP_UNLESS_INSTALLED(peer.program);
    const QStringList failures =
        realSlidesDisagreeing(kTool, QString::fromLatin1(peer.format), m_dir.path(), peer.rasterise);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void RasterPeerTest::wholePixelsExact_data()
{
    QTest::addColumn<int>("peerIndex");
    QTest::addColumn<QStringList>("options");
    for (int peer = 0; peer < int(std::size(kPeers)); ++peer) {
        for (const auto& row : vectorPixelRows())
            QTest::addRow("%s: %s", kPeers[peer].program, qPrintable(row.first)) << peer << row.second;
    }
}

// The fitting, flip, colours, colour-0 rule, background and half-pixel placement
// of the raster output, in the vector file.
void RasterPeerTest::wholePixelsExact()
{
    QFETCH(int, peerIndex);
    const RasterPeer& peer = kPeers[peerIndex];
    SKIP_UNLESS_INSTALLED(peer.program);
    QFETCH(QStringList, options);
    const QString format = QString::fromLatin1(peer.format);
    const QString slide = m_dir.filePath("axis.sld");
    QVERIFY(testwriters::writeFile(slide, axisAlignedSlide()));
    const QString problem = renderBothWays(kTool, {slide}, options, format, m_dir.filePath("axis"), peer.rasterise);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QImage drawn = QImage(m_dir.filePath("axis.png")).convertToFormat(QImage::Format_RGB32);
    const QString raster = m_dir.filePath("axis." + format + ".png");
    const QString different = pixelsDiffering(QImage(raster).convertToFormat(QImage::Format_RGB32), drawn, peer.tint);
    QVERIFY2(different.isEmpty(), qPrintable(different));
}

// Without a background the paper shows; erasing paints the background colour.
void RasterPeerTest::pdfPaperShowsWithoutBackground()
{
    SKIP_UNLESS_INSTALLED("pdftoppm");
    const QColor background(0x30, 0x60, 0x90);
    dz::SlideDrawOptions options = clearBackgroundOptions(QRect(0, 0, 200, 120), background);
    SlideOnBytes slide(axisAlignedSlide());
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QCOMPARE(dz::writeSlidePdf(slide.record, QSize(200, 120), options, pdf), dz::VectorWriteCode::Written);
    const QString pdfFile = m_dir.filePath("clear.pdf");
    const QString raster = m_dir.filePath("clear.pdf.png");
    QVERIFY(testwriters::writeFile(pdfFile, pdf.data()));
    const QString problem = pdftoppm(pdfFile, QSize(200, 120), raster);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QImage shown(raster);
    QCOMPARE(shown.pixelColor(120, 60), QColor(Qt::white));
    // The square filled in colour 0, slide (160, 10) to (190, 40).
    QCOMPARE(shown.pixelColor(175, 95), background);
    QCOMPARE(shown.pixelColor(160, 79), background);
}

// Without a background the page stays clear; erasing paints the background
// colour, which is what the raster drawing's transparency shows on it.
void RasterPeerTest::svgClearWithoutBackground()
{
    SKIP_UNLESS_INSTALLED("rsvg-convert");
    const QColor background(0x30, 0x60, 0x90);
    dz::SlideDrawOptions options = clearBackgroundOptions(QRect(0, 0, 200, 120), background);
    SlideOnBytes slide(axisAlignedSlide());
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    QCOMPARE(dz::writeSlideSvg(slide.record, QSize(200, 120), options, svg), dz::VectorWriteCode::Written);
    const QString svgFile = m_dir.filePath("clear.svg");
    const QString raster = m_dir.filePath("clear.svg.png");
    QVERIFY(testwriters::writeFile(svgFile, svg.data()));
    const QString problem = rsvgConvert(svgFile, QSize(200, 120), raster);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QImage clear = QImage(raster).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(qAlpha(clear.pixel(120, 60)), 0);

    options.fillTarget = true;
    QImage drawn(200, 120, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::red);
    QCOMPARE(dz::drawSlide(slide.record, drawn, options), dz::SlideDrawCode::Drawn);
    QImage shown(200, 120, QImage::Format_RGB32);
    QImage vectorsShown(200, 120, QImage::Format_RGB32);
    shown.fill(background);
    vectorsShown.fill(background);
    QPainter(&shown).drawImage(0, 0, drawn);
    QPainter(&vectorsShown).drawImage(0, 0, clear);
    const QString different = pixelsDiffering(vectorsShown, shown, kDotTint);
    QVERIFY2(different.isEmpty(), qPrintable(different));
}

DOZUVOZE_TEST_MAIN_REQUIRING(RasterPeerTest, missing())
#include "tst_peer_raster.moc"
