// LibreCAD, a CAD program none of this project's code is in, opens the DXF of
// every real slide and of the fixtures and prints it to a PDF page with the
// drawing on it (librecad dxf2pdf --fit, all files in one run; the pages looked at
// with poppler's pdftoppm). Without LibreCAD, pdftoppm or the real data CTest
// reports this test as skipped.

#include "DoZuvoze.h"
#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"
#include "VectorChecks.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;
using testwriters::SlideOnBytes;

namespace {

const QString kTool = toolPath();

QString missing()
{
    return firstMissing({toolMissing(), realDataMissing(), programMissing(QStringLiteral("librecad")),
                         programMissing(QStringLiteral("pdftoppm"))});
}

// Stops at the first pixel that is not pure white, so a faint grey counts as ink. A null image has
// no rows and gives false.
bool hasInk(const QImage& image)
{
    // The cast of each row to QRgb below needs 32 bits per pixel, whatever format the PNG was
    // loaded in.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // The mask drops the alpha byte: 0xFFFFFFFF becomes 0xFFFFFF, which is white, while
            // 0xFFFEFEFE becomes 0xFEFEFE, which is ink.
            if ((row[x] & RGB_MASK) != 0xFFFFFF)
                return true;
        }
    }
    return false;
}

} // namespace

class LibreCadTest : public QObject
{
    Q_OBJECT
private slots:
    void printsEveryDrawing();
};

// Writes all the drawings first, has LibreCAD print them in one run, then looks at each page.
// Problems are gathered by name, so that one run reports every slide that fails a stage.
void LibreCadTest::printsEveryDrawing()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QDir dir(work.path());
    QStringList failures;
    QStringList names;
    // Runs parallel to names: entry i tells whether page i must show ink, so both lists grow
    // together.
    QList<bool> drawsSomething;
    for (const RealSlide& slide : realSlides()) {
        const QString dxf = dir.filePath(slide.name + QStringLiteral(".dxf"));
        const QString problem = renderQuietly(kTool, slide.source, dxf);
        if (!problem.isEmpty())
            failures << slide.name + QStringLiteral(": ") + problem;
        SlideOnBytes record(slide.bytes);
        // Notes whether the slide has any line or fill. A slide without them may print a blank
        // page without failing.
        struct Drawn : dz::SlideRecordVisitor
        {
            bool any = false;
            void line(dz::SlideLineKind, int32_t, dz::SlidePoint, dz::SlidePoint) override { any = true; }
            void fillPolygon(int32_t, const dz::SlidePoint*, int) override { any = true; }
        } drawn;
        dz::walkSlideRecords(record.record, drawn);
        names << slide.name;
        drawsSomething << drawn.any;
    }
    // Every kind of entity, wipeouts too.
    SlideOnBytes showcase(showcaseSlide());
    dz::SlideDrawOptions erasing;
    erasing.colourZero = dz::ColourZero::Background;
    QFile showcaseFile(dir.filePath(QStringLiteral("showcase.dxf")));
    QVERIFY(showcaseFile.open(QIODevice::WriteOnly));
    QCOMPARE(dz::writeSlideDxf(showcase.record, erasing, showcaseFile), dz::VectorWriteCode::Written);
    // Closing flushes what QFile still buffers, so that LibreCAD, a separate process, reads the
    // whole drawing.
    showcaseFile.close();
    names << QStringLiteral("showcase");
    drawsSomething << true;
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));

    const QString pages = dir.filePath(QStringLiteral("pages"));
    QVERIFY(dir.mkpath(pages));
    // The pages go to a directory of their own, where the loop below looks for NAME.pdf for each
    // NAME.dxf.
    QStringList arguments{"dxf2pdf", "--fit", "-t", pages};
    for (const QString& name : names)
        arguments << dir.filePath(name + QStringLiteral(".dxf"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt's offscreen platform lets the program run where there is no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const ProgramRun print = runProgram(QStandardPaths::findExecutable(QStringLiteral("librecad")), arguments,
                                        QString(), environment);
    QVERIFY2(print.exitCode == 0, qPrintable(print.out + print.err));

    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    for (int i = 0; i < names.size(); ++i) {
        const QString pdf = QDir(pages).filePath(names.at(i) + QStringLiteral(".pdf"));
        // Has no suffix because pdftoppm adds ".png" to the name it is given; the load below adds
        // the same.
        const QString png = QDir(pages).filePath(names.at(i));
        QString problem = QFile::exists(pdf) ? runQuietly(pdftoppm, {"-png", "-r", "30", "-singlefile", pdf, png})
                                             : QStringLiteral("no page printed");
        const QImage page(png + QStringLiteral(".png"));
        // The first problem found is kept. A page that does not load is told apart before hasInk,
        // which would find it blank.
        if (problem.isEmpty() && page.isNull())
            problem = QStringLiteral("the printed page does not show");
        else if (problem.isEmpty() && drawsSomething.at(i) && !hasInk(page))
            problem = QStringLiteral("the printed page is blank");
        if (!problem.isEmpty())
            failures << names.at(i) + QStringLiteral(": ") + problem;
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

DOZUVOZE_TEST_MAIN_REQUIRING(LibreCadTest, missing())
#include "tst_peer_librecad.moc"
