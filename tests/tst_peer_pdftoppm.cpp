// PDF written by the tool and the library, rasterised by poppler's pdftoppm
// at the PNG's size: the real slides agree in shape with the tool's PNG, and
// drawings of whole pixels agree pixel for pixel, transparency included. Without
// pdftoppm or the real data CTest reports this test as skipped.

#include "DoZuvoze.h"
#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"
#include "VectorChecks.h"

#include <QBuffer>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;
using testwriters::SlideOnBytes;

namespace {

const QString kTool = toolPath();

QString rasterise(const QString& pdf, const QSize& size, const QString& png)
{
    QString base = png;
    base.chop(4); // pdftoppm adds ".png"
    return runQuietly(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
                      {"-png", "-singlefile", "-scale-to-x", QString::number(size.width()), "-scale-to-y",
                       QString::number(size.height()), pdf, base});
}

QString missing()
{
    return firstMissing({toolMissing(), realDataMissing(), programMissing(QStringLiteral("pdftoppm"))});
}

} // namespace

class PdftoppmTest : public QObject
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

void PdftoppmTest::realSlidesAgreeInShape()
{
    const QStringList failures = realSlidesDisagreeing(kTool, QStringLiteral("pdf"), m_dir.path(), rasterise);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void PdftoppmTest::wholePixelsExact_data()
{
    addVectorPixelRows();
}

// The fitting, flip, colours, colour-0 rule, background and half-pixel placement
// of the raster output, in the PDF.
void PdftoppmTest::wholePixelsExact()
{
    QFETCH(QStringList, options);
    const QString slide = m_dir.filePath("axis.sld");
    QVERIFY(testwriters::writeFile(slide, axisAlignedSlide()));
    const QString problem =
        renderBothWays(kTool, {slide}, options, QStringLiteral("pdf"), m_dir.filePath("axis"), rasterise);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QImage drawn = QImage(m_dir.filePath("axis.png")).convertToFormat(QImage::Format_RGB32);
    const QString raster = m_dir.filePath("axis.pdf.png");
    QCOMPARE(QImage(raster).convertToFormat(QImage::Format_RGB32), drawn);
}

// Without a background the paper shows; erasing paints the background colour.
void PdftoppmTest::transparentBackground()
{
    const QColor background(0x30, 0x60, 0x90);
    dz::SlideDrawOptions options = clearBackgroundOptions(QRect(0, 0, 200, 120), background);
    SlideOnBytes slide(axisAlignedSlide());
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QCOMPARE(dz::writeSlidePdf(slide.record, QSize(200, 120), options, pdf), dz::VectorWriteResult::Written);
    const QString pdfFile = m_dir.filePath("clear.pdf");
    const QString raster = m_dir.filePath("clear.pdf.png");
    QVERIFY(testwriters::writeFile(pdfFile, pdf.data()));
    const QString problem = rasterise(pdfFile, QSize(200, 120), raster);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QImage shown(raster);
    QCOMPARE(shown.pixelColor(120, 60), QColor(Qt::white));
    // The square filled in colour 0, slide (160, 10) to (190, 40).
    QCOMPARE(shown.pixelColor(175, 95), background);
    QCOMPARE(shown.pixelColor(160, 79), background);
}

DOZUVOZE_TEST_MAIN_REQUIRING(PdftoppmTest, missing())
#include "tst_peer_pdftoppm.moc"
