/*
 * Draws each slide twice with the tool, as a PNG and as a vector file, lets the caller's
 * rasteriser turn the vector file into a second PNG, and compares the two shapes. Failures travel
 * as strings: an empty one means success, so a later step runs only while the string is still
 * empty and the first message reaches the test. The slides come either from the fixture builders,
 * which write records with SlideWriter, or from the real data folder, where libraries are cut into
 * single slides.
 */
#include "VectorChecks.h"

#include "DzLibraries.h"
#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using testwriters::SlideWriter;

namespace testsupport {

QByteArray axisAlignedSlide()
{
    SlideWriter w(199, 119);
    w.vector(5, 5, 60, 5);                    // black before any colour record
    // Each offset counts from the start of the vector before it: (10, 20) leads to (50, 20), (50,
    // 60) and (10, 60), so the four lines close a square.
    w.colour(1).vector(10, 20, 10, 60).commonEndpoint(40, 0).commonEndpoint(0, 40).commonEndpoint(-40, 0);
    w.colour(2).vector(80, 20, 80, 20);       // a dot
    w.colour(5).fill({{90, 20}, {130, 20}, {130, 50}, {90, 50}});
    w.colour(7).vector(90, 70, 190, 70).vector(150, 60, 150, 110);
    w.colour(0).fill({{160, 10}, {190, 10}, {190, 40}, {160, 40}}).vector(20, 100, 120, 100);
    w.colour(3).vector(0, 0, 1000, 0);        // beyond the right edge
    w.vector(199, 0, 199, 119);               // the last column
    return w.end().bytes();
}

QByteArray showcaseSlide()
{
    SlideWriter w(199, 119);
    // Here the run stays open: the offsets lead from (10, 10) to (10, 40) and then (60, 40), three
    // joined lines that never return to (60, 10).
    w.colour(1).vector(10, 10, 60, 10).commonEndpoint(0, 30).commonEndpoint(50, 0);
    w.colour(2).vector(80, 10, 80, 10);
    w.colour(3).vector(80, 20, 120, 50);
    w.colour(4).fill({{130, 10}, {160, 10}, {145, 40}});
    w.fill({{165, 10}, {195, 10}, {195, 40}, {165, 40}});
    // The vertex (25, 80) lies inside the triangle of the other three, which makes this
    // quadrilateral concave.
    w.colour(6).fill({{10, 60}, {50, 80}, {10, 100}, {25, 80}});
    w.fill({{60, 60}, {90, 60}, {100, 80}, {75, 100}, {50, 80}});
    w.colour(1).fill({{110, 60}, {150, 60}, {130, 60}});
    w.fill({{160, 60}});
    // The square lies wholly within the pentagon drawn before it, and the line crosses the
    // rectangle at 165 to 195 and sticks out on both sides. Both must come after those fills to
    // lie over them.
    w.colour(0).fill({{70, 70}, {85, 70}, {85, 85}, {70, 85}}).vector(160, 25, 199, 25);
    w.fill({{120, 80}, {140, 80}, {130, 80}});
    w.colour(7).vector(100, 110, 190, 110);
    return w.end().bytes();
}

QList<RealSlide> realSlides()
{
    QList<RealSlide> slides;
    const QDir dir(realDataDir());
    // Sorting by name keeps the order of the slides, and so of any failure lines, the same from
    // run to run.
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString suffix = file.suffix().toLower();
        if (suffix == QLatin1String("sld")) {
            slides.append({file.completeBaseName(), {file.filePath()}, testwriters::readFile(file.filePath())});
        } else if (suffix == QLatin1String("slb")) {
            // The library is read once as a whole; the directory then gives the offset and size by
            // which each slide is cut out of it.
            const QByteArray library = testwriters::readFile(file.filePath());
            const dz::LibraryDirectory directory = dz::readLibraryDirectory(file.filePath());
            for (const dz::LibraryEntry& entry : directory.entries) {
                if (!entry.isSound())
                    continue;
                // The library's file name goes in front because two libraries may hold entries of
                // the same name, and realSlidesDisagreeing() names its output files after this.
                slides.append({file.fileName() + QLatin1Char('-') + entry.name,
                               {file.filePath(), entry.name},
                               library.mid(int(entry.dataOffset), int(entry.size))});
            }
        }
    }
    return slides;
}

QString pythonWith(const QStringList& modules)
{
    // Each python3 on PATH in turn: an interpreter of its own (a virtual
    // environment, say) may come first without the system's modules.
    const QString probe = QStringLiteral("import ") + modules.join(QLatin1String(", "));
    const QStringList directories = qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& directory : directories) {
        // Given a single directory, findExecutable() looks there and not along the rest of PATH,
        // so a python3 that fails the probe does not hide a later one.
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {directory});
        if (python.isEmpty())
            continue;
        QProcess process;
        process.start(python, {QStringLiteral("-c"), probe});
        // Exit status and code count only once the process has finished. A probe that cannot start
        // or takes over 30 seconds is passed over, and QProcess kills one still running when it
        // goes out of scope.
        if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return python;
    }
    return QString();
}

namespace {

bool isLit(QRgb pixel, QRgb background)
{
    // The mask leaves the alpha out of the colour comparison, so the alpha of background has no
    // effect.
    return qAlpha(pixel) != 255 || (pixel & RGB_MASK) != (background & RGB_MASK);
}

} // namespace

double litWithinOnePixel(const QImage& of, const QImage& in, QRgb background)
{
    if (of.size() != in.size())
        return 0;
    // Both images need 32-bit pixels here, since the rows below are read as QRgb.
    const QImage a = of.convertToFormat(QImage::Format_ARGB32);
    const QImage b = in.convertToFormat(QImage::Format_ARGB32);
    qint64 lit = 0, near = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (!isLit(row[x], background))
                continue;
            ++lit;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                if (y + dy < 0 || y + dy >= b.height())
                    continue;
                const QRgb* other = reinterpret_cast<const QRgb*>(b.constScanLine(y + dy));
                // The range tests come first, so that other[] is not read outside the row at the
                // left and right edges.
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = x + dx >= 0 && x + dx < b.width() && isLit(other[x + dx], background);
            }
            near += found;
        }
    }
    return lit == 0 ? 1.0 : double(near) / double(lit);
}

QString shapeDisagreement(const QImage& a, const QImage& b, QRgb background, double minimum)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    // One direction is not enough: a line missing from b lowers only the first share, an extra
    // line in b only the second. With 200 lit pixels, 194 matched ones give 0.97, which just
    // passes the default minimum.
    const double ab = litWithinOnePixel(a, b, background);
    const double ba = litWithinOnePixel(b, a, background);
    if (ab >= minimum && ba >= minimum)
        return QString();
    return QStringLiteral("%1 and %2 of the lit pixels are within one pixel of the other's")
        .arg(ab, 0, 'f', 4)
        .arg(ba, 0, 'f', 4);
}

QString runQuietly(const QString& program, const QStringList& arguments)
{
    const ProgramRun run = runProgram(program, arguments);
    if (run.exitCode == 0)
        return QString();
    return QStringLiteral("%1 %2 gave %3: %4")
        .arg(QFileInfo(program).fileName(), arguments.join(QLatin1Char(' ')))
        .arg(run.exitCode)
        .arg(run.err.trimmed());
}

QString renderQuietly(const QString& tool, const QStringList& source, const QString& out,
                      const QStringList& options)
{
    return runQuietly(tool, QStringList{QStringLiteral("render")} + source + QStringList{"-o", out} + options);
}

QString renderBothWays(const QString& tool, const QStringList& source, const QStringList& options,
                       const QString& format, const QString& base, const Rasteriser& rasterise)
{
    const QString png = base + QStringLiteral(".png");
    const QString vector = base + QLatin1Char('.') + format;
    QString problem = renderQuietly(tool, source, png, options);
    if (problem.isEmpty())
        problem = renderQuietly(tool, source, vector, options);
    // The size is read back from the PNG just drawn, so it follows whatever size the options or
    // the tool's defaults gave. The rasterised file keeps the format in its name and so does not
    // overwrite the first PNG.
    if (problem.isEmpty())
        problem = rasterise(vector, QImage(png).size(), vector + QStringLiteral(".png"));
    return problem;
}

QList<QPair<QString, QStringList>> vectorPixelRows()
{
    // Neither size given here has the slide's 5 to 3 shape: 413 by 250 is close to it, 90 by 120
    // is taller than wide.
    return {
        {QStringLiteral("white"), QStringList{}},
        {QStringLiteral("black, where colour 0 shows white"), QStringList{"--background", "black"}},
        {QStringLiteral("grey, larger"), QStringList{"--background", "#808080", "--size", "413x250"}},
        {QStringLiteral("white, narrower"), QStringList{"--size", "90x120"}},
    };
}

dz::SlideDrawOptions clearBackgroundOptions(const QRect& target, const QColor& background)
{
    // The host's options come first, since the lines after them override single fields and leave
    // the rest as the host has them.
    dz::SlideDrawOptions options = dz::SlideDrawOptions::host(target);
    options.sampleBackground = false;
    options.background = background;
    options.colourZero = dz::ColourZero::Background;
    options.transparentBackground = true;
    return options;
}

QStringList realSlidesDisagreeing(const QString& tool, const QString& format, const QString& workDir,
                                  const Rasteriser& rasterise)
{
    QStringList failures;
    const QDir dir(workDir);
    const QList<RealSlide> slides = realSlides();
    // An empty data folder counts as a failure; otherwise the loop would do nothing and the empty
    // list would read as full agreement.
    if (slides.isEmpty())
        failures << QStringLiteral("no real slides");
    for (const RealSlide& slide : slides) {
        const QString base = dir.filePath(slide.name);
        QString problem = renderBothWays(tool, slide.source, {}, format, base, rasterise);
        if (problem.isEmpty())
            problem = shapeDisagreement(QImage(base + QStringLiteral(".png")),
                                        QImage(base + QLatin1Char('.') + format + QStringLiteral(".png")),
                                        qRgb(255, 255, 255));
        // A failure is noted and the loop goes on, so one run reports every slide that disagrees.
        if (!problem.isEmpty())
            failures << slide.name + QStringLiteral(": ") + problem;
    }
    return failures;
}

} // namespace testsupport
