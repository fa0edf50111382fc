// The tool's drawing of every real slide, loose and in libraries, against
// netpbm's sldtoppm -adjust, which draws slides in their true shape: by default
// the tool's picture has sldtoppm's size within a pixel, and at sldtoppm's size
// on black each has the shapes of the other. Without the real data, sldtoppm or
// the tool, CTest reports this test as skipped.

#include "DoZuvoze.h"
#include "DzLibraries.h"
#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

using namespace testwriters;

namespace {

QString missing()
{
    return testsupport::firstMissing({testsupport::toolMissing(), testsupport::realDataMissing(),
                                      testsupport::programMissing(QStringLiteral("sldtoppm"))});
}

// A slide to compare: a slide file, or a library entry copied out into one.
struct RealSlide
{
    QString label;
    QStringList renderArguments; // what the tool draws
    QString slideFile;           // what sldtoppm draws
};

QList<RealSlide> realSlides(const QString& workDir)
{
    QList<RealSlide> slides;
    const QDir realData(testsupport::realDataDir());
    for (const QFileInfo& file : realData.entryInfoList(QDir::Files, QDir::Name)) {
        const QString suffix = file.suffix().toLower();
        if (suffix == QLatin1String("sld")) {
            slides.append({file.fileName(), {"render", file.absoluteFilePath()}, file.absoluteFilePath()});
            continue;
        }
        if (suffix != QLatin1String("slb"))
            continue;
        // sldtoppm's own -lib lookup misses names of some lengths: it gets each
        // slide as a file of its own.
        const dz::LibraryDirectory directory = dz::readLibraryDirectory(file.absoluteFilePath());
        const QByteArray library = readFile(file.absoluteFilePath());
        for (const dz::LibraryEntry& entry : directory.entries) {
            const QString copy = QDir(workDir).filePath(file.completeBaseName() + '-' + entry.name + ".sld");
            writeFile(copy, library.mid(int(entry.dataOffset), int(entry.size)));
            slides.append({file.fileName() + ' ' + entry.name, {"render", file.absoluteFilePath(), entry.name}, copy});
        }
    }
    return slides;
}

bool lit(const QImage& image, int x, int y)
{
    return (image.pixel(x, y) & 0xFFFFFF) != 0;
}

// The share of lit pixels of either image that have a lit pixel of the other
// within one pixel (in the 3 by 3 square around them); 1 when neither has any.
double sharedShape(const QImage& a, const QImage& b)
{
    qint64 litPixels = 0;
    qint64 matched = 0;
    auto count = [&](const QImage& from, const QImage& other) {
        for (int y = 0; y < from.height(); ++y) {
            for (int x = 0; x < from.width(); ++x) {
                if (!lit(from, x, y))
                    continue;
                ++litPixels;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy) {
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        near = nx >= 0 && ny >= 0 && nx < other.width() && ny < other.height() && lit(other, nx, ny);
                    }
                }
                matched += near ? 1 : 0;
            }
        }
    };
    count(a, b);
    count(b, a);
    return litPixels == 0 ? 1.0 : double(matched) / double(litPixels);
}

} // namespace

class RealDataSldtoppmTest : public QObject
{
    Q_OBJECT
private slots:
    void shapesOnBlackMatchSldtoppm();
};

void RealDataSldtoppmTest::shapesOnBlackMatchSldtoppm()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString sldtoppm = QStandardPaths::findExecutable(QStringLiteral("sldtoppm"));
    const QList<RealSlide> slides = realSlides(work.path());
    QVERIFY(!slides.isEmpty());
    QStringList failures;
    double lowest = 1.0;
    QString lowestLabel;
    for (const RealSlide& slide : slides) {
        QProcess peer;
        peer.setStandardOutputFile(work.filePath("peer.ppm"));
        peer.setStandardErrorFile(QProcess::nullDevice()); // it tells of the resizing
        peer.start(sldtoppm, {"-adjust", slide.slideFile});
        if (!peer.waitForFinished(60000) || peer.exitCode() != 0) {
            failures << slide.label + ": sldtoppm failed";
            continue;
        }
        const QImage theirs(work.filePath("peer.ppm"), "PPM");
        const QString ownSize = work.filePath("own.png");
        const testsupport::ProgramRun own = testsupport::runTool(slide.renderArguments + QStringList{"-o", ownSize});
        const QSize size = QImage(ownSize).size();
        if (own.exitCode != 0 || std::abs(size.width() - theirs.width()) > 1
            || std::abs(size.height() - theirs.height()) > 1) {
            failures << QStringLiteral("%1: %2x%3, sldtoppm -adjust %4x%5 %6")
                            .arg(slide.label)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(theirs.width())
                            .arg(theirs.height())
                            .arg(own.err.trimmed());
            continue;
        }
        const QString ours = work.filePath("ours.png");
        const QString peerSize = QStringLiteral("%1x%2").arg(theirs.width()).arg(theirs.height());
        const testsupport::ProgramRun render = testsupport::runTool(
            slide.renderArguments + QStringList{"-o", ours, "--background", "black", "--size", peerSize});
        if (render.exitCode != 0 || !render.err.isEmpty()) {
            failures << slide.label + ": render: " + render.err.trimmed();
            continue;
        }
        const QImage mine(ours);
        const double shared = sharedShape(mine, theirs);
        if (shared < lowest) {
            lowest = shared;
            lowestLabel = slide.label;
        }
        if (shared < 0.97)
            failures << QStringLiteral("%1: only %2% of lit pixels shared").arg(slide.label).arg(shared * 100, 0, 'f', 2);
    }
    qInfo().noquote() << slides.size() << "slides; the fewest lit pixels shared:"
                      << QString::number(lowest * 100, 'f', 2) + "% in" << lowestLabel;
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
}

DOZUVOZE_TEST_MAIN_REQUIRING(RealDataSldtoppmTest, missing())
#include "tst_realdata_sldtoppm.moc"
