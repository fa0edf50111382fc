// netpbm's sldtoppm reads the slide libraries this library creates: it lists them
// and draws every slide. And slides made on screens of pixels 0.6 to 1.9 times as
// wide as high, in both byte orders and in the old format too, have by default
// the size that sldtoppm -adjust gives them (within a pixel), and at that size
// its shapes. Without sldtoppm CTest reports this test as skipped.

#include "DoZuvoze.h"
#include "TestRequirements.h"
#include "TestWriters.h"
#include "VectorChecks.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace testwriters;

class SldtoppmTest : public QObject
{
    Q_OBJECT
private slots:
    void readsCreatedLibrary();
    void trueShapeOfGeneratedSlides();
};

namespace {

// A drawing of the things whose shape shows a wrong aspect: a frame along the
// whole extent, circles, diagonals and a filled triangle, in several colours.
QByteArray roundShapes(uint16_t highX, uint16_t highY, double aspect, bool bigEndian)
{
    SlideWriter slide(highX, highY, bigEndian);
    slide.aspectRatio(aspect).colour(7);
    slide.vector(0, 0, highX, 0).vector(highX, 0, highX, highY).vector(highX, highY, 0, highY).vector(0, highY, 0, 0);
    slide.colour(1).vector(0, 0, highX, highY).colour(3).vector(0, highY, highX, 0);
    // Circles in true shape: their x radius in slide units is the y radius over
    // the pixel aspect.
    const double pixelAspect = aspect * highY / highX;
    for (int circle = 1; circle <= 3; ++circle) {
        slide.colour(circle + 1);
        const double radius = 0.13 * circle * std::min(double(highY), highX * pixelAspect);
        for (int step = 0; step < 72; ++step) {
            const double a = 2 * M_PI * step / 72, b = 2 * M_PI * (step + 1) / 72;
            slide.vector(int(highX / 2 + radius / pixelAspect * std::cos(a)), int(highY / 2 + radius * std::sin(a)),
                         int(highX / 2 + radius / pixelAspect * std::cos(b)), int(highY / 2 + radius * std::sin(b)));
        }
    }
    slide.colour(5).fill({{highX / 10, highY / 10}, {highX / 4, highY / 10}, {highX / 6, highY / 3}});
    return slide.end().bytes();
}

QImage sldtoppmAdjusted(const QString& sldtoppm, const QString& slideFile, const QString& ppm)
{
    QProcess peer;
    peer.setStandardOutputFile(ppm);
    peer.setStandardErrorFile(QProcess::nullDevice());
    peer.start(sldtoppm, {"-adjust", slideFile});
    if (!peer.waitForFinished(30000) || peer.exitCode() != 0)
        return QImage();
    return QImage(ppm, "PPM");
}

QImage drawnOnBlack(const SlideStruct& slide, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    if (dz::drawSlide(slide, image, dz::SlideDrawOptions::readable(QRect(QPoint(0, 0), size), Qt::black))
        != dz::SlideDrawCode::Drawn)
        return QImage();
    return image;
}

} // namespace

void SldtoppmTest::trueShapeOfGeneratedSlides()
{
    const QString sldtoppm = QStandardPaths::findExecutable(QStringLiteral("sldtoppm"));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QRandomGenerator random(19);
    QStringList failures;
    for (double pixelAspect = 0.6; pixelAspect < 1.95; pixelAspect += 0.1) {
        const auto highX = uint16_t(200 + random.bounded(700));
        const auto highY = uint16_t(150 + random.bounded(500));
        const double aspect = pixelAspect * highX / highY;
        for (const bool bigEndian : {false, true}) {
            const QByteArray level2 = roundShapes(highX, highY, aspect, bigEndian);
            const QString peerFile = dir.filePath("peer.sld");
            QVERIFY(writeFile(peerFile, level2));
            const QImage theirs = sldtoppmAdjusted(sldtoppm, peerFile, dir.filePath("peer.ppm"));
            QVERIFY2(!theirs.isNull(), "sldtoppm failed");
            // sldtoppm reads no old-format slide: it draws the level-2 form of each.
            for (const QByteArray& ours : {level2, asOldFormat(level2, bigEndian)}) {
                const QString label = QStringLiteral("%1x%2, pixel aspect %3, %4, %5")
                                          .arg(highX)
                                          .arg(highY)
                                          .arg(pixelAspect)
                                          .arg(bigEndian ? "big-endian" : "little-endian")
                                          .arg(ours.size() == level2.size() ? "level 2" : "old format");
                const QString ourFile = dir.filePath("ours.sld");
                QVERIFY(writeFile(ourFile, ours));
                SlideStruct slide{};
                QVERIFY2(dz::readSlideFile(ourFile, &slide), qPrintable(label));
                const QSize own = dz::slidePictureSize(slide, dz::SlideAspect::Header);
                if (std::abs(own.width() - theirs.width()) > 1 || std::abs(own.height() - theirs.height()) > 1)
                    failures << QStringLiteral("%1: %2x%3, sldtoppm -adjust %4x%5")
                                    .arg(label)
                                    .arg(own.width())
                                    .arg(own.height())
                                    .arg(theirs.width())
                                    .arg(theirs.height());
                const QString disagreement =
                    testsupport::shapeDisagreement(drawnOnBlack(slide, theirs.size()), theirs, qRgb(0, 0, 0));
                if (!disagreement.isEmpty())
                    failures << label + ": " + disagreement;
                CDoZuvoze::DestroySlideData(&slide);
            }
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
}

void SldtoppmTest::readsCreatedLibrary()
{
    const QString sldtoppm = QStandardPaths::findExecutable(QStringLiteral("sldtoppm"));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The names are 5 to 15 characters long: sldtoppm's -lib lookup misses, now and
    // then, names of some other lengths (2, 3, 10, 11, 16, 17) in any library.
    QStringList inputs;
    for (const auto& slide : sampleSlideFiles()) {
        inputs << dir.filePath(slide.first);
        QVERIFY(writeFile(inputs.last(), slide.second));
    }
    const QString library = dir.filePath("made.slb");
    QCOMPARE(CDoZuvoze::createSlideLibrary(inputs, library, nullptr), 1);

    QProcess directory;
    directory.start(sldtoppm, {"-dir", library});
    QVERIFY(directory.waitForFinished(30000));
    QCOMPARE(directory.exitCode(), 0);
    QStringList listed;
    // It lists on its error output, one "sldtoppm:   NAME" line per slide.
    const QRegularExpression nameLine(QStringLiteral("^sldtoppm:   (.+)$"), QRegularExpression::MultilineOption);
    auto matches = nameLine.globalMatch(QString::fromLocal8Bit(directory.readAllStandardError()));
    while (matches.hasNext())
        listed << matches.next().captured(1).trimmed();
    QStringList expected;
    for (const QString& input : inputs)
        expected << QFileInfo(input).completeBaseName().toUpper();
    QCOMPARE(listed, expected);

    for (const QString& name : expected) {
        QProcess render;
        render.setStandardOutputFile(QProcess::nullDevice());
        render.start(sldtoppm, {"-lib", name, library});
        QVERIFY(render.waitForFinished(30000));
        QVERIFY2(render.exitStatus() == QProcess::NormalExit && render.exitCode() == 0, qPrintable(name));
    }
}

DOZUVOZE_TEST_MAIN_REQUIRING(SldtoppmTest, testsupport::programMissing(QStringLiteral("sldtoppm")))
#include "tst_peer_sldtoppm.moc"
