// render's vector outputs, run as the tool: SVG, PDF and DXF chosen by suffix or
// --format, from slide files and from both kinds of library, to files and to
// standard output, and what is refused.

#include <QtTest>

#ifdef DOZUVOZE_TOOL_PATH
#include "ProgramRun.h"
#include "TestWriters.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

using namespace testwriters;
using testsupport::ProgramRun;
using testsupport::runTool;

namespace {

// 100 x 100 pixels by default: a red line, a blue box, a bit of colour 0.
QByteArray pictureSlide()
{
    // The arguments are the highest coordinates, not the size: 0 to 99 makes 100 pixels each way.
    SlideWriter w(99, 99);
    w.colour(1).vector(0, 50, 99, 50);
    w.colour(5).fill({{10, 60}, {40, 60}, {40, 90}, {10, 90}});
    w.colour(0).vector(60, 10, 90, 10);
    return w.end().bytes();
}

// What the file is, told by its first bytes.
QString kindOf(const QByteArray& bytes)
{
    // An XML declaration alone could open other files, so the svg element is looked for too. It
    // may come after other lines, hence contains() and not startsWith().
    if (bytes.startsWith("<?xml") && bytes.contains("<svg "))
        return QStringLiteral("svg");
    if (bytes.startsWith("%PDF-"))
        return QStringLiteral("pdf");
    // A DXF file alternates a group code line with a value line; this is the opening of its header
    // section, and AC1015 is the format's version mark. The line ends are part of the match, so a
    // file with carriage returns would not count as dxf.
    if (bytes.startsWith("0\nSECTION\n2\nHEADER\n") && bytes.contains("\nAC1015\n"))
        return QStringLiteral("dxf");
    return QStringLiteral("something else");
}

} // namespace

// QtTest calls init before each test function and each data row, so every run gets a directory of
// its own. The tests that compare directory listings rely on this: whatever is there beyond the
// sample files was made by that run.
class ToolVectorTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void writesEachFormat_data();
    void writesEachFormat();
    void pageFollowsSizeAndBackground();
    void standardOutput();
    void refusals_data();
    void refusals();
    void dxfHasNoSize();
    void trueShape_data();
    void trueShape();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Held by pointer so that init can replace it; the reset also deletes the previous directory
    // with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void ToolVectorTest::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(writeFile(path("pic.sld"), pictureSlide()));
    // Without the call to end() the slide has no end record and breaks off after an offset vector,
    // the kind of record that the refusal for this file must name.
    QVERIFY(writeFile(path("cut.sld"), SlideWriter(99, 99).vector(1, 1, 5, 5).offsetVector(1, 1, 2, 2).bytes()));
    QVERIFY(writeFile(path("slides.slb"), slideLibrary({{"DOOR", pictureSlide()}})));
    // The last value is the entry's type, 0 for the bitmap and 2 for the slide. One library thus
    // serves an entry that can be drawn as vectors and one that is refused.
    QVERIFY(writeFile(path("img.lib"), imageLibrary({{"PIC", bmpFile(QSize(4, 2), qRgb(0, 255, 0)), 0},
                                                      {"PLAN", pictureSlide(), 2}})));
}

void ToolVectorTest::writesEachFormat_data()
{
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<QString>("suffix");
    // The capital SVG checks that the format is chosen without regard to letter case. Four
    // suffixes and three sources make twelve rows.
    for (const char* suffix : {"svg", "pdf", "dxf", "SVG"}) {
        const QString format = QString::fromLatin1(suffix);
        QTest::addRow("slide file to %s", suffix) << QStringList{"pic.sld"} << format;
        // The entry is stored as DOOR and asked for as door, so these rows also need a lookup that
        // ignores letter case.
        QTest::addRow("slide library entry to %s", suffix) << QStringList{"slides.slb", "door"} << format;
        QTest::addRow("image library slide to %s", suffix) << QStringList{"img.lib", "PLAN"} << format;
    }
}

void ToolVectorTest::writesEachFormat()
{
    QFETCH(QStringList, source);
    QFETCH(QString, suffix);
    const QString out = path("out." + suffix);
    // Only the first word of the source is a file and gets the directory put before it; the rest,
    // if there is any, is an entry name and goes through unchanged.
    QStringList arguments{"render", path(source.at(0))};
    arguments << source.mid(1) << "-o" << out;
    const ProgramRun run = runTool(arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    // kindOf answers in small letters, so out.SVG is expected to be "svg" while the file keeps its
    // name as given.
    QCOMPARE(kindOf(readFile(out)), suffix.toLower());
    // An exact listing also catches a second file beside the output, such as a temporary one left
    // behind under a similar name.
    QCOMPARE(QDir(m_dir->path()).entryList({"out*"}, QDir::Files), QStringList{"out." + suffix});
}

void ToolVectorTest::pageFollowsSizeAndBackground()
{
    const QString svg = path("page.svg");
    // The slide is square and the size asked for is not, so a page fitted to the drawing would
    // fail: the page must be 300 by 120, and the background must cover all of it.
    ProgramRun run = runTool({"render", path("pic.sld"), "-o", svg, "--size", "300x120", "--background", "#123456"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QByteArray text = readFile(svg);
    QVERIFY2(text.contains("width=\"300\" height=\"120\" viewBox=\"0 0 300 120\""), text.constData());
    QVERIFY2(text.contains("<rect width=\"300\" height=\"120\" fill=\"#123456\"/>"), text.constData());
    const QString pdf = path("page.pdf");
    run = runTool({"render", path("pic.sld"), "-o", pdf, "--size", "300x120"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // One pixel of --size becomes one PDF unit, so 300x120 appears as 300.000000 and 120.000000
    // with no scaling.
    QVERIFY(readFile(pdf).contains("/MediaBox [0 0 300.000000 120.000000]"));
}

void ToolVectorTest::standardOutput()
{
    for (const char* format : {"svg", "pdf", "dxf"}) {
        QProcess process;
        process.setProcessEnvironment(testsupport::localeEnvironment());
        // QProcess is used directly because kindOf needs the raw bytes, while ProgramRun holds
        // text. With "-" there is no suffix to tell the format, so --format has to give it.
        process.start(testsupport::toolPath(), {"render", path("pic.sld"), "-o", "-", "--format", format});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(kindOf(process.readAllStandardOutput()), QString::fromLatin1(format));
        QVERIFY(process.readAllStandardError().isEmpty());
    }
}

void ToolVectorTest::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("reason");
    for (const char* suffix : {"svg", "pdf", "dxf"}) {
        const QString out = QStringLiteral("@out.") + QLatin1String(suffix);
        QTest::addRow("bitmap entry to %s", suffix)
            << QStringList{"render", "@img.lib", "PIC", "-o", out} << "img.lib" << "holds no vectors";
        QTest::addRow("slide cut short to %s", suffix)
            << QStringList{"render", "@cut.sld", "-o", out} << "cut.sld" << "offset or common-endpoint vector";
    }
    QTest::newRow("unknown format names the vector formats")
        << QStringList{"render", "@pic.sld", "-o", "@out.xyz"} << "out.xyz" << "svg, pdf, dxf";
    // With standard output there is no file to blame, so the message must name the format word
    // itself.
    QTest::newRow("unknown --format names the vector formats")
        << QStringList{"render", "@pic.sld", "-o", "-", "--format", "no-such-format"} << "no-such-format"
        << "svg, pdf, dxf";
}

// One line naming the subject and the reason, exit code 1, no file left.
void ToolVectorTest::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    QFETCH(QString, reason);
    // The rows carry "@" because a data function runs before init has made the directory for the
    // row, so the real path is known only here.
    for (QString& argument : arguments)
        argument.replace(QLatin1Char('@'), m_dir->path() + QLatin1Char('/'));
    // Taken before the run, so that the comparison at the end finds a partly written output as
    // well as a sample file gone missing.
    const QStringList before = QDir(m_dir->path()).entryList(QDir::Files);
    const ProgramRun run = runTool(arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.trimmed().count(QLatin1Char('\n')) == 0, qPrintable(run.err));
    QVERIFY2(run.err.startsWith(QLatin1String("dozuvoze: ")) && run.err.contains(named) && run.err.contains(reason),
             qPrintable(run.err));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), before);
}

// DXF is in slide units: a --size is said not to apply, and the drawing is the same.
void ToolVectorTest::dxfHasNoSize()
{
    ProgramRun run = runTool({"render", path("pic.sld"), "-o", path("plain.dxf")});
    QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err));
    run = runTool({"render", path("pic.sld"), "-o", path("sized.dxf"), "--size", "500x500"});
    QCOMPARE(run.exitCode, 0);
    // The message is a warning: the exit code stays 0 and the file is still written.
    QCOMPARE(run.err, QStringLiteral("dozuvoze: %1: warning: --size does not apply to DXF, which is drawn in slide "
                                     "units\n").arg(path("sized.dxf")));
    // Equality byte for byte also requires that two runs put nothing variable, such as a time,
    // into the file.
    QCOMPARE(readFile(path("sized.dxf")), readFile(path("plain.dxf")));
}

void ToolVectorTest::trueShape_data()
{
    QTest::addColumn<int>("highX");
    QTest::addColumn<int>("highY");
    QTest::addColumn<double>("pixelAspect");
    QTest::newRow("0.6") << 400 << 300 << 0.6;
    QTest::newRow("1.0997, as real slides") << 572 << 413 << 1.0997;
    QTest::newRow("1.9, big-endian") << 640 << 200 << 1.9;
    QTest::newRow("square") << 300 << 300 << 1.0;
}

// The SVG page and the DXF extents have the header's proportions; the DXF says
// how its x is scaled. --aspect square gives back the square drawing.
void ToolVectorTest::trueShape()
{
    QFETCH(int, highX);
    QFETCH(int, highY);
    QFETCH(double, pixelAspect);
    // The header holds the proportions of the whole drawing, not of one pixel: 0.6 * 400 / 300 =
    // 0.8, and 1.9 * 640 / 200 = 6.08.
    const double aspect = pixelAspect * highX / highY;
    // The third argument selects big-endian byte order; only the row with 1.9 passes the
    // threshold.
    SlideWriter slide(uint16_t(highX), uint16_t(highY), pixelAspect > 1.5);
    slide.aspectRatio(aspect).colour(1).vector(0, 0, highX, highY).end();
    QVERIFY(writeFile(path("shape.sld"), slide.bytes()));
    ProgramRun run = runTool({"render", path("shape.sld"), "-o", path("shape.svg")});
    QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err));
    const QByteArray svg = readFile(path("shape.svg"));
    const QRegularExpression page(QStringLiteral("<svg [^>]*width=\"(\\d+)\" height=\"(\\d+)\""));
    const QRegularExpressionMatch size = page.match(QString::fromUtf8(svg));
    QVERIFY2(size.hasMatch(), svg.left(400).constData());
    const double pageRatio = size.captured(1).toDouble() / size.captured(2).toDouble();
    // The page is measured in whole pixels, so its ratio can miss the exact one by rounding; one
    // per cent allows for that.
    QVERIFY2(std::fabs(pageRatio / aspect - 1) < 0.01, qPrintable(QString::number(pageRatio)));

    run = runTool({"render", path("shape.sld"), "-o", path("shape.dxf")});
    QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err));
    const QStringList lines = QString::fromLatin1(readFile(path("shape.dxf"))).split('\n');
    // After the variable's name come code 10, x, code 20 and y on lines of their own, so x is two
    // lines below the name and y four.
    const int extMax = lines.indexOf("$EXTMAX");
    QVERIFY(extMax > 0);
    const double extentRatio = lines.value(extMax + 2).toDouble() / lines.value(extMax + 4).toDouble();
    QVERIFY2(std::fabs(extentRatio / aspect - 1) < 0.01, qPrintable(QString::number(extentRatio)));
    // 999 is the DXF group code of a comment, here the note on how x is scaled. With square pixels
    // nothing is scaled and the note must be absent.
    QCOMPARE(lines.contains("999"), pixelAspect != 1.0);

    run = runTool({"render", path("shape.sld"), "-o", path("square.dxf"), "--aspect", "square"});
    QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err));
    const QStringList square = QString::fromLatin1(readFile(path("square.dxf"))).split('\n');
    // With --aspect square the x extent is the header's own number, for instance 400 and not a
    // scaled value, and it is written without decimals.
    QCOMPARE(square.value(square.indexOf("$EXTMAX") + 2), QString::number(highX));
    QVERIFY(!square.contains("999"));
}

QTEST_GUILESS_MAIN(ToolVectorTest)

#else

class ToolVectorTest : public QObject
{
    Q_OBJECT
private slots:
    // Stands in under the same class name when the tool isn't built, so the test program still
    // exists and reports a skip instead of a failure.
    void skipped() { QSKIP("the dozuvoze tool is not built"); }
};
QTEST_GUILESS_MAIN(ToolVectorTest)

#endif

#include "tst_tool_vector.moc"
