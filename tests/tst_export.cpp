// dozuvoze export, run as a process: safe and distinct file names, what each kind
// of entry becomes, failures that leave the others written, and the same files
// whatever the number of threads.

#include "ProgramRun.h"
#include "SheetChecks.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <cstdlib>
#include <unistd.h>

using namespace testwriters;
using testsupport::ProgramRun;
using testsupport::lines;
using testsupport::runTool;

namespace {

// The arguments are the highest coordinates, counted from 0, so the picture is one pixel larger
// each way: the default 59, 39 is exported as 60 x 40. Tests give entries different sizes and read
// the size back to tell which entry a file came from.
QByteArray pictureSlide(int highX = 59, int highY = 39)
{
    SlideWriter w{uint16_t(highX), uint16_t(highY)};
    w.colour(1).vector(0, highY / 2, highX, highY / 2);
    // The corners follow from the size in whole numbers: for 59, 39 the filled triangle is (2,2),
    // (19,2), (19,13).
    w.colour(5).fill({{2, 2}, {highX / 3, 2}, {highX / 3, highY / 3}});
    w.colour(3).vector(0, 0, highX, highY);
    return w.end().bytes();
}

// A slide of random records of every drawing kind, the same for the same seed.
QByteArray randomSlide(quint32 seed)
{
    // The compiler chooses the order in which function arguments draw from the generator, so the
    // records for a seed may differ between builds. Tests therefore compare two results made from
    // the same bytes and keep no stored picture of a seed.
    QRandomGenerator random(seed);
    // bounded(400) gives 0 to 399, so highX is 100 to 499, and highY is 100 to 399. The exported
    // picture is thus at least 101 pixels each way, which whatEachEntryBecomes relies on.
    const int highX = 100 + random.bounded(400);
    const int highY = 100 + random.bounded(300);
    SlideWriter w{uint16_t(highX), uint16_t(highY)};
    for (int record = 0; record < 200; ++record) {
        switch (random.bounded(5)) {
        case 0: w.colour(random.bounded(256)); break;
        // The upper bound is left out, so end points stay between 0 and highX - 1 or highY - 1.
        // The offset records below have no such limit and may lead outside the drawing area.
        case 1: w.vector(random.bounded(highX), random.bounded(highY), random.bounded(highX), random.bounded(highY)); break;
        case 2: w.offsetVector(random.bounded(-20, 20), random.bounded(-20, 20), random.bounded(-20, 20), random.bounded(-20, 20)); break;
        case 3: w.commonEndpoint(random.bounded(-30, 30), random.bounded(-30, 30)); break;
        default: w.fill({{random.bounded(highX), random.bounded(highY)}, {random.bounded(highX), random.bounded(highY)},
                         {random.bounded(highX), random.bounded(highY)}});
        }
    }
    return w.end().bytes();
}

// The four bytes of value, highest first, as PNG stores its numbers: 40000 is 0x9C40 and becomes
// 00 00 9C 40.
QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

// The CRC that ends a PNG chunk, worked out bit by bit: the register starts as all ones, is
// shifted right, and is inverted at the end. It covers the chunk's type and data but not its
// length.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // Without the cast a byte above 0x7F could be sign-extended where char is signed, and
        // would change the upper 24 bits of the register too.
        crc ^= quint8(byte);
        // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied just for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG file whose header claims width x height pixels, before the data of one pixel.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    // Starts from a real 1 x 1 PNG, so everything but the two numbers in the header stays well
    // formed. Eight bytes replace eight and four replace four, so the offsets into the file hold
    // throughout.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_RGB32).save(&buffer, "PNG");
    // The IHDR chunk: length at 8, type at 12, width and height at 16, its CRC at 29.
    png.replace(16, 8, be32(width) + be32(height));
    // The CRC must be taken after the new size is in place, or a decoder could reject the file for
    // its checksum before it looks at the size. The 17 bytes from 12 are the type (4) and the IHDR
    // data (13), ending just before the CRC at 29.
    png.replace(29, 4, be32(crc32(png.mid(12, 17))));
    return png;
}

// Every file under dir with its bytes, by path relative to dir.
QMap<QString, QByteArray> filesUnder(const QString& dir)
{
    // The map sorts its keys by character code, which the expected lists follow: capitals come
    // before small letters, and a_b-2.png before a_b.png because '-' is below '.'. Folders do not
    // appear themselves, so an empty one goes unseen, and a missing dir gives an empty map.
    QMap<QString, QByteArray> files;
    // Hidden and system entries are asked for as well, so a leftover temporary file with a leading
    // dot would show up in a comparison.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files.insert(QDir(dir).relativeFilePath(file), readFile(file));
    }
    return files;
}

} // namespace

// Each test writes its input with the testwriters helpers, runs the tool as a separate process,
// and checks exit code, both output streams and the files left on disk. The tests share nothing
// but m_dir, which init renews, so they can run in any order or alone.
class ExportTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function, and again for each data row.
    void init();

    void safeNames_data();
    void safeNames();
    void collisionsGetNumbers();
    void whatEachEntryBecomes();
    void vectorFormats_data();
    void vectorFormats();
    void drawingChoice_data();
    void drawingChoice();
    void failedEntriesLeaveTheOthersWritten();
    void parallelMatchesSerial();
    void outputDirectory();
    void progressBarOnATerminal();
    void refusals_data();
    void refusals();

private:
    // Joins name to the current test's directory without creating anything, and name may contain
    // folders. It needs init to have run, so the _data functions must not use it.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Held by pointer so that init can replace it; destroying the old QTemporaryDir removes its
    // files from disk.
    QScopedPointer<QTemporaryDir> m_dir;
};

// Every row starts with an empty directory, so files written for one row cannot be counted in the
// next. If the check fails, QtTest does not run the test function for that row.
void ExportTest::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// A hostile name becomes a plain file name in the directory, and the change is
// reported; nothing is written anywhere else.
void ExportTest::safeNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("plain") << QByteArray("DOOR") << "DOOR.png";
    QTest::newRow("blanks inside") << QByteArray("front door") << "front door.png";
    QTest::newRow("path separator") << QByteArray("doors/front") << "doors_front.png";
    QTest::newRow("backslash") << QByteArray("doors\\front") << "doors_front.png";
    // This row combines several of the others: each '/' becomes '_', giving .._.._etc_passwd; each
    // run of dots shrinks to one, giving ._._etc_passwd; and the leading dot becomes '_'.
    QTest::newRow("up the tree") << QByteArray("../../etc/passwd") << "__._etc_passwd.png";
    QTest::newRow("absolute") << QByteArray("/tmp/x") << "_tmp_x.png";
    // The two dots shrink to one, and that one is a leading dot, so a single '_' is left, the same
    // as for the name "." below.
    QTest::newRow("dot dot") << QByteArray("..") << "_.png";
    QTest::newRow("dot") << QByteArray(".") << "_.png";
    QTest::newRow("dots inside") << QByteArray("a...b") << "a.b.png";
    QTest::newRow("hidden file") << QByteArray(".profile") << "_profile.png";
    QTest::newRow("option") << QByteArray("-rf") << "_rf.png";
    QTest::newRow("trailing dot") << QByteArray("plan.") << "plan_.png";
    QTest::newRow("surrounding blanks") << QByteArray("  plan  ") << "plan.png";
    // Just the escape byte is replaced; the printable rest of the sequence stays in the name.
    QTest::newRow("escape sequence") << QByteArray("red\x1b[31m") << "red_[31m.png";
    QTest::newRow("line feed and tab") << QByteArray("a\nb\tc") << "a_b_c.png";
    QTest::newRow("delete") << QByteArray("x\x7fy") << "x_y.png";
    // Trimming the blanks leaves nothing, so a fixed name stands in.
    QTest::newRow("only blanks") << QByteArray("   ") << "unnamed.png";
    // The stem is cut to 200 characters and the extension is added after that, so the whole file
    // name is 204 characters long.
    QTest::newRow("too long") << QByteArray(255, 'n') << QString(200, 'n') + ".png";
}

void ExportTest::safeNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, fileName);
    QVERIFY(writeFile(path("lib.lib"), imageLibrary({entry(name, pictureSlide())})));
    // The output folder lies three levels down so that a name climbing two levels would still land
    // inside m_dir: ../../etc/passwd would become a/etc/passwd, and the listing of the whole tree
    // below would show it.
    QVERIFY(QDir(m_dir->path()).mkpath("a/b/out"));
    const QString out = path("a/b/out");
    const ProgramRun run = runTool({"export", path("lib.lib"), "-o", out});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{fileName});
    // The listing of out alone would miss a file written elsewhere. This one covers the whole
    // temporary directory, and the library itself is the one other file expected.
    QCOMPARE(filesUnder(m_dir->path()).keys(), (QStringList{"a/b/out/" + fileName, "lib.lib"}));
    QCOMPARE(QImage(QDir(out).filePath(fileName)).size(), QSize(60, 40));
    // chopped(4) takes off ".png". A row whose name comes through unchanged must cause no message
    // at all; the other rows must cause exactly one warning, containing the new name.
    if (QString::fromLatin1(name) == fileName.chopped(4)) {
        QVERIFY(run.err.isEmpty());
    } else {
        QCOMPARE(lines(run.err).size(), 1);
        QVERIFY2(run.err.contains(": warning: ") && run.err.contains(fileName), qPrintable(run.err));
    }
    // The renamed count is tied to the warning: 0 when standard error is empty, 1 otherwise.
    QCOMPARE(lines(run.out), QStringList{QStringLiteral("1 of 1 entries written to %1 (%2 renamed, 0 failed)")
                                             .arg(out)
                                             .arg(run.err.isEmpty() ? 0 : 1)});
}

// No entry's file is written over by another's: names that one file system may
// take for one (letter case, the safe form) get the first free number, free also
// of every name another entry has. Each is reported.
void ExportTest::collisionsGetNumbers()
{
    // Numbers start at 2. The entry door clashes with DOOR by letter case, and door-2 belongs to
    // another entry, so it becomes door-3. The entry a/b comes first and takes a_b, which leaves
    // a_b-2 for the entry really called a_b. Logo and LOGO do not clash, as one becomes a .png and
    // the other a .wmf.
    QVERIFY(writeFile(path("lib.lib"),
                      imageLibrary({entry("DOOR", pictureSlide(59, 39)), entry("door", pictureSlide(29, 19)),
                                    entry("door-2", pictureSlide(19, 9)), entry("a/b", pictureSlide(9, 9)),
                                    entry("a_b", pictureSlide(9, 19)), entry("Logo", bmpFile(QSize(3, 2), qRgb(9, 9, 9)), 0),
                                    entry("LOGO", placeableMetafile(), 1)})));
    // A slide file goes by its base name and shares one set of names with the library's entries,
    // so logo has to give way to Logo.
    QVERIFY(writeFile(path("logo.sld"), pictureSlide(5, 5)));
    const QString out = path("out");
    const ProgramRun run = runTool({"export", path("lib.lib"), path("logo.sld"), "-o", out});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QMap<QString, QByteArray> files = filesUnder(out);
    QCOMPARE(files.keys(), (QStringList{"DOOR.png", "LOGO.wmf", "Logo.png", "a_b-2.png", "a_b.png", "door-2.png",
                                        "door-3.png", "logo-2.png"}));
    // The file names alone would not show a mix-up of contents. The slides all have different
    // sizes, so each check ties a file to its entry: door was written with 29, 19 and must be 30 x
    // 20.
    QCOMPARE(QImage(out + "/DOOR.png").size(), QSize(60, 40));
    QCOMPARE(QImage(out + "/door-3.png").size(), QSize(30, 20));
    QCOMPARE(QImage(out + "/door-2.png").size(), QSize(20, 10));
    QCOMPARE(QImage(out + "/a_b.png").size(), QSize(10, 10));
    QCOMPARE(QImage(out + "/a_b-2.png").size(), QSize(10, 20));
    QCOMPARE(QImage(out + "/Logo.png").size(), QSize(3, 2));
    QCOMPARE(QImage(out + "/logo-2.png").size(), QSize(6, 6));

    const QStringList warnings = lines(run.err);
    // The warnings come in entry order. Renaming for safety and renaming for a clash are worded
    // differently, and the second kind also names the entry that holds the name.
    QCOMPARE(warnings.size(), 4);
    const QString library = "dozuvoze: " + path("lib.lib") + ": warning: ";
    QCOMPARE(warnings.at(0), library + "the entry door would be written as door.png, like the entry DOOR of "
                                 + path("lib.lib") + "; it is written as door-3.png");
    QCOMPARE(warnings.at(1), library + "the entry a/b is written as a_b.png, a safe file name");
    QCOMPARE(warnings.at(2), library + "the entry a_b would be written as a_b.png, like the entry a/b of "
                                 + path("lib.lib") + "; it is written as a_b-2.png");
    QVERIFY2(warnings.at(3).startsWith("dozuvoze: " + path("logo.sld") + ": warning: the slide logo would be written "
                                       "as logo.png, like the entry Logo"),
             qPrintable(warnings.at(3)));
    QCOMPARE(lines(run.out), QStringList{"8 of 8 entries written to " + out + " (4 renamed, 0 failed)"});
}

// Slides drawn as the tool draws them (their own size, or fitted into --size);
// bitmaps with their own pixels whatever --size says; metafiles byte for byte.
void ExportTest::whatEachEntryBecomes()
{
    // The 15 pixels all differ in colour, red rising with x and green with y over a fixed blue, so
    // a flipped, shifted or channel-swapped bitmap cannot compare equal.
    const QImage bitmap = QImage(QSize(5, 3), QImage::Format_RGB32);
    QImage pattern = bitmap;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            pattern.setPixel(x, y, qRgb(x * 50, y * 100, 77));
    // Kept in a variable because the same bytes go into the library and into the expected
    // drawings.
    const QByteArray slide = randomSlide(7);
    QVERIFY(writeFile(path("lib.lib"), imageLibrary({entry("plan", slide), entry("logo", bmpFile(pattern), 0),
                                                     entry("meta", placeableMetafile(), 1)})));
    QVERIFY(writeFile(path("wide.sld"), pictureSlide(299, 74)));

    const ProgramRun own = runTool({"export", path("lib.lib"), path("wide.sld"), "-o", path("own")});
    QVERIFY2(own.exitCode == 0, qPrintable(own.err));
    QVERIFY(own.err.isEmpty());
    const ProgramRun sized = runTool({"export", path("lib.lib"), path("wide.sld"), "-o", path("sized"), "--size", "64x48"});
    QVERIFY2(sized.exitCode == 0, qPrintable(sized.err));

    const QImage ownPlan(path("own/plan.png"));
    // The expected drawing takes its size from the file, so this compares the picture but not the
    // size, which has its own check below. Both sides are brought to one pixel format because
    // QImage's comparison takes the format into account.
    QCOMPARE(ownPlan.convertToFormat(QImage::Format_RGB32),
             testsupport::readableDrawing(slide, ownPlan.size()));
    // The slide's highest coordinates are at least 100, so its own size is at least 101 each way.
    QVERIFY(ownPlan.width() > 100 && ownPlan.height() > 100);
    QCOMPARE(QImage(path("sized/plan.png")).convertToFormat(QImage::Format_RGB32),
             testsupport::readableDrawing(slide, QSize(64, 48)));
    QCOMPARE(QImage(path("own/wide.png")).convertToFormat(QImage::Format_RGB32),
             testsupport::readableDrawing(pictureSlide(299, 74), QSize(300, 75)));
    // The 300 x 75 slide has other proportions than 64 x 48, yet the file must have exactly the
    // size asked for, with the slide fitted inside it.
    QCOMPARE(QImage(path("sized/wide.png")).convertToFormat(QImage::Format_RGB32),
             testsupport::readableDrawing(pictureSlide(299, 74), QSize(64, 48)));
    for (const QString dir : {"own", "sized"}) {
        QCOMPARE(QImage(path(dir + "/logo.png")).convertToFormat(QImage::Format_RGB32), pattern);
        QCOMPARE(readFile(path(dir + "/meta.wmf")), placeableMetafile());
    }
}

// The vector formats write each slide as render writes it in that format; a
// bitmap entry is still a PNG of its own pixels.
void ExportTest::vectorFormats_data()
{
    // start is the text a file of the format opens with, enough to show that the content, and not
    // just the extension, is of that kind.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("svg") << "svg" << QByteArray("<?xml");
    QTest::newRow("pdf") << "pdf" << QByteArray("%PDF-");
    QTest::newRow("dxf") << "dxf" << QByteArray("0\nSECTION\n2\nHEADER");
}

void ExportTest::vectorFormats()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, start);
    // The entries are stored as plan, door, logo, while the listing below is sorted by name.
    QVERIFY(writeFile(path("lib.lib"), imageLibrary({entry("plan", randomSlide(11)), entry("door", randomSlide(12)),
                                                     entry("logo", bmpFile(QSize(4, 3), qRgb(1, 2, 3)), 0)})));
    const ProgramRun exported = runTool({"export", path("lib.lib"), "-o", path("out"), "--format", format,
                                         "--background", "black", "--jobs", "2"});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    QCOMPARE(QDir(path("out")).entryList(QDir::Files, QDir::Name),
             QStringList({"door." + format, "logo.png", "plan." + format}));
    for (const QString name : {"plan", "door"}) {
        const QByteArray written = readFile(path("out/" + name + "." + format));
        QVERIFY2(written.startsWith(start), qPrintable(name));
        // Rendered beside the output folder, not in it, with the same background as the export; a
        // different background could change the drawing and so the bytes.
        const ProgramRun rendered = runTool({"render", path("lib.lib"), name, "-o", path(name + "." + format),
                                             "--background", "black"});
        QVERIFY2(rendered.exitCode == 0, qPrintable(rendered.err));
        // A PDF carries the time it was made; the other formats are the same bytes.
        if (format != "pdf")
            QCOMPARE(written, readFile(path(name + "." + format)));
    }
}

// The drawing options of render: slides drawn readable on the background given,
// transparent, or as the host draws them; bitmaps keep their own pixels.
void ExportTest::drawingChoice_data()
{
    // options is added to the command line as it stands. The other columns say how the test draws
    // its expected picture, with background giving the colour behind the slide.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("host");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("transparent");
    QTest::newRow("readable on white") << QStringList{} << false << QColor(Qt::white) << false;
    QTest::newRow("readable on black") << QStringList{"--background", "black"} << false << QColor(Qt::black) << false;
    QTest::newRow("readable on light yellow") << QStringList{"--background", "#ffff80"} << false << QColor("#ffff80")
                                              << false;
    QTest::newRow("transparent") << QStringList{"--background", "transparent"} << false << QColor(Qt::white) << true;
    QTest::newRow("host view") << QStringList{"--host-view"} << true << QColor(Qt::white) << false;
    QTest::newRow("host view on black") << QStringList{"--host-view", "--background", "black"} << true
                                        << QColor(Qt::black) << false;
}

void ExportTest::drawingChoice()
{
    QFETCH(QStringList, options);
    QFETCH(bool, host);
    QFETCH(QColor, background);
    QFETCH(bool, transparent);
    // A sheet of colour 0 with black, white and yellow lines on it.
    SlideWriter w(59, 39);
    // The colour 0 line added below crosses a sheet of the same colour, and the others cross it in
    // colours 7 and 2, so the readable and host options have differing cases to handle.
    w.vector(0, 0, 59, 39).colour(0).fill({{5, 5}, {50, 5}, {50, 30}, {5, 30}});
    w.colour(7).vector(5, 20, 50, 20).colour(2).vector(20, 5, 20, 30).colour(0).vector(30, 5, 30, 30);
    const QByteArray slide = w.end().bytes();
    QImage bitmap(4, 3, QImage::Format_RGB32);
    bitmap.fill(qRgb(10, 200, 30));
    // One pixel of another colour in the corner makes a flipped bitmap differ from the right one.
    bitmap.setPixel(0, 0, qRgb(250, 0, 0));
    QVERIFY(writeFile(path("lib.lib"), imageLibrary({entry("plan", slide), entry("logo", bmpFile(bitmap), 0)})));

    const ProgramRun run = runTool(QStringList{"export", path("lib.lib"), "-o", path("out")} + options);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QRect all(0, 0, 60, 40);
    // Drawn here with the draw options that belong to the row. The transparent case is painted
    // premultiplied and then converted, and that step can round the colours of partly transparent
    // pixels, so the expected image has to go through it too.
    QImage expected;
    if (host)
        expected = testsupport::slideDrawing(slide, all.size(), dz::SlideDrawOptions::host(all), background);
    else if (transparent)
        expected = testsupport::slideDrawing(slide, all.size(), dz::SlideDrawOptions::readable(all, background, true),
                                             Qt::transparent, QImage::Format_ARGB32_Premultiplied)
                       .convertToFormat(QImage::Format_ARGB32);
    else
        expected = testsupport::slideDrawing(slide, all.size(), dz::SlideDrawOptions::readable(all, background));
    // A failed drawing would give a null image, and a null file image could then compare equal to
    // it.
    QVERIFY(!expected.isNull());
    const QImage written(path("out/plan.png"));
    QCOMPARE(written.convertToFormat(expected.format()), expected);
    // Checked on the image as loaded, because the conversion above would add or drop the alpha
    // channel and hide a difference.
    QCOMPARE(written.hasAlphaChannel(), transparent);
    QCOMPARE(QImage(path("out/logo.png")).convertToFormat(QImage::Format_RGB32), bitmap);
}

// Entries that cannot be written are reported, one line each naming the library
// and the entry; the others are written all the same, and the exit code is 1.
void ExportTest::failedEntriesLeaveTheOthersWritten()
{
    // The missing end() leaves the slide without its end record, so reading it runs out of data;
    // the message must name an offset.
    const QByteArray cutShort = SlideWriter(99, 74).vector(1, 1, 50, 50).offsetVector(1, 1, 2, 2).bytes();
    const QByteArray notASlide = QByteArray(40, 'x');
    // The header claims 1.6 billion pixels, over 6 GB at four bytes each, while the file holds the
    // data of one. The message must give the claimed size.
    const QByteArray giant = pngClaiming(40000, 40000);
    QByteArray library = imageLibrary({entry("good1", pictureSlide()), entry("cut", cutShort), entry("odd", "????", 9),
                                       entry("text", notASlide), entry("flat", SlideWriter(100, 0).end().bytes()),
                                       entry("huge", SlideWriter(65535, 65535).end().bytes()), entry("giant", giant, 0),
                                       entry("good2", pictureSlide(19, 19)), entry("gone", pictureSlide())});
    // Taking five bytes off the end of the file damages just the entry stored last, gone, whose
    // data then runs past the end.
    library.chop(5);
    QVERIFY(writeFile(path("lib.lib"), library));
    const ProgramRun run = runTool({"export", path("lib.lib"), "-o", path("out")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(filesUnder(path("out")).keys(), (QStringList{"good1.png", "good2.png"}));
    const QStringList errors = lines(run.err);
    // This has to come before the loop, which uses the position of each error line as an index
    // into the two lists below; both are in the order of the entries in the library.
    QCOMPARE(errors.size(), 7);
    const QStringList failed = {"cut", "odd", "text", "flat", "huge", "giant", "gone"};
    const QStringList reasons = {"offset", "type code 9", "not a slide", "drawing area is empty", "--size",
                                 "40000x40000", "past the end"};
    for (int i = 0; i < errors.size(); ++i) {
        QVERIFY2(errors.at(i).startsWith("dozuvoze: " + path("lib.lib") + ": the entry " + failed.at(i) + ": "),
                 qPrintable(errors.at(i)));
        QVERIFY2(errors.at(i).contains(reasons.at(i)), qPrintable(errors.at(i)));
    }
    QCOMPARE(lines(run.out), QStringList{"2 of 9 entries written to " + path("out") + " (0 renamed, 7 failed)"});
}

// The files, and everything said, are the same on one thread and on many.
void ExportTest::parallelMatchesSerial()
{
    QList<NamedBytes> entries;
    for (int i = 0; i < 150; ++i) {
        // Of the 150 entries, 15 are bitmaps (3, 13, up to 143) and 6 are slides without an end
        // record (7, 32, 57, 82, 107, 132). Multiples of 9 get capitals and half their number, so
        // entry 9 is SLIDE4 and clashes with slide4, which makes renaming part of the comparison.
        if (i % 10 == 3)
            entries.append(entry("bitmap" + QByteArray::number(i), bmpFile(QSize(1 + i % 7, 1 + i % 5), qRgb(i, 255 - i, 9)), 0));
        else if (i % 25 == 7)
            entries.append(entry("cut" + QByteArray::number(i), SlideWriter(50, 50).offsetVector(1, 1, 1, 1).bytes()));
        else
            entries.append(entry(i % 9 ? "slide" + QByteArray::number(i) : "SLIDE" + QByteArray::number(i / 2),
                                 randomSlide(quint32(i))));
    }
    QVERIFY(writeFile(path("lib.lib"), imageLibrary(entries)));
    const ProgramRun serial = runTool({"export", path("lib.lib"), "-o", path("serial"), "--jobs", "1", "--size", "96x72"});
    const ProgramRun parallel = runTool({"export", path("lib.lib"), "-o", path("parallel"), "--jobs", "8", "--size", "96x72"});
    // The exit code is 1 because of the six unfinished slides.
    QCOMPARE(serial.exitCode, 1);
    QCOMPARE(parallel.exitCode, serial.exitCode);
    const QMap<QString, QByteArray> serialFiles = filesUnder(path("serial"));
    // 150 entries less the 6 that fail.
    QCOMPARE(serialFiles.size(), 144);
    QCOMPARE(filesUnder(path("parallel")), serialFiles);
    // Compared as it stands, so the order of the messages must not depend on which thread finishes
    // first. The messages name the library, which both runs share, and not the output folder.
    QCOMPARE(parallel.err, serial.err);
    // The summary does name the output folder, so that word is exchanged before comparing.
    QCOMPARE(QString(parallel.out).replace("parallel", "serial"), serial.out);
}

void ExportTest::outputDirectory()
{
    QVERIFY(writeFile(path("lib.slb"), slideLibrary({entry("DOOR", pictureSlide()), entry("WINDOW", pictureSlide(9, 9))})));

    // Made when missing, with the folders above it.
    QCOMPARE(runTool({"export", path("lib.slb"), "-o", path("new/deeper")}).exitCode, 0);
    QCOMPARE(filesUnder(path("new")).keys(), (QStringList{"deeper/DOOR.png", "deeper/WINDOW.png"}));

    // A file of an earlier run is replaced whole; a directory where a file would
    // go fails that entry only; no temporary file is left.
    QVERIFY(QDir(m_dir->path()).mkpath("out/WINDOW.png"));
    QVERIFY(writeFile(path("out/DOOR.png"), "old"));
    const ProgramRun run = runTool({"export", path("lib.slb"), "-o", path("out")});
    QCOMPARE(run.exitCode, 1);
    // The slide's size shows that the three bytes "old" are gone.
    QCOMPARE(QImage(path("out/DOOR.png")).size(), QSize(60, 40));
    QCOMPARE(lines(run.err), QStringList{"dozuvoze: " + path("out/WINDOW.png") + ": is a directory"});
    // Hidden entries are listed too, so a temporary file left by either the replaced or the failed
    // entry would be seen. WINDOW.png here is still the folder made above.
    QCOMPARE(QDir(path("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"DOOR.png", "WINDOW.png"}));

    // A file in the directory's place is refused before anything is written.
    QVERIFY(writeFile(path("plain"), "x"));
    const ProgramRun onFile = runTool({"export", path("lib.slb"), "-o", path("plain")});
    QCOMPARE(onFile.exitCode, 1);
    QCOMPARE(lines(onFile.err), QStringList{"dozuvoze: " + path("plain") + ": is not a directory"});
    QVERIFY(onFile.out.isEmpty());
}

// On a terminal a bar shows how far the export is and is gone at the end; off a
// terminal nothing but the summary is said.
void ExportTest::progressBarOnATerminal()
{
    QList<NamedBytes> slides;
    for (int i = 0; i < 5; ++i)
        slides.append(entry("S" + QByteArray::number(i), pictureSlide()));
    QVERIFY(writeFile(path("lib.slb"), slideLibrary(slides)));

    // A pseudo-terminal lets the tool find a real terminal on its standard error while the test
    // reads the other end. O_NOCTTY keeps it from becoming the test's own controlling terminal.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(terminal >= 0);
    // Both calls must succeed before the tool's end can be opened by its path.
    QVERIFY(grantpt(terminal) == 0 && unlockpt(terminal) == 0);
    const QString terminalPath = QString::fromLocal8Bit(ptsname(terminal));
    QProcess process;
    process.setProcessEnvironment(testsupport::localeEnvironment());
    // Just standard error goes to the terminal; standard output stays a pipe, so the summary can
    // be read apart from the bar.
    process.setStandardErrorFile(terminalPath);
    process.start(testsupport::toolPath(), {"export", path("lib.slb"), "-o", path("out"), "--jobs", "2"});
    // Nothing is read from the terminal until the process has ended, so everything the bar prints
    // must fit in the system's buffer or the tool would wait for a reader. Keep the number of
    // entries small.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QByteArray shown;
    char buffer[4096];
    // Without O_NONBLOCK the read below could wait for ever once the buffered text is used up.
    // With it, the loop ends on the first result that is not positive.
    const int flags = fcntl(terminal, F_GETFL);
    fcntl(terminal, F_SETFL, flags | O_NONBLOCK);
    for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, int(got));
    ::close(terminal);
    // Even with two jobs the bar counts in entry order: S0 goes with 1 and S4 with 5.
    QVERIFY2(shown.contains("] 1/5 S0") && shown.contains("[########################] 5/5 S4"), shown.constData());
    // Carriage return and erase to the end of the line: the last thing sent leaves an empty line.
    // With no line feed anywhere, the bar stays on the one line it is drawn on.
    QVERIFY2(shown.endsWith("\r\033[K"), shown.constData());
    QVERIFY(!shown.contains('\n'));
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardOutput()),
             "5 of 5 entries written to " + path("out") + " (0 renamed, 0 failed)\n");

    const ProgramRun offTerminal = runTool({"export", path("lib.slb"), "-o", path("out2")});
    QCOMPARE(offTerminal.exitCode, 0);
    QVERIFY(offTerminal.err.isEmpty());
}

void ExportTest::refusals_data()
{
    // QtTest runs this function before init makes the row's directory, so paths are written with a
    // leading '@' and completed in refusals. named is text the error line must contain.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("named");
    // The folder that refusals expects not to exist afterwards.
    const QString out = QStringLiteral("@out");
    // Exit code 2 stands for a wrong command line and 1 for an input that cannot be used.
    QTest::newRow("no output") << QStringList{"export", "@lib.slb"} << 2 << "-o";
    QTest::newRow("no input") << QStringList{"export", "-o", out} << 2 << "export";
    // Values that can never work are usage errors, named with their option.
    QTest::newRow("standard output") << QStringList{"export", "@lib.slb", "-o", "-"} << 2 << "export: -o -: ";
    QTest::newRow("unknown format") << QStringList{"export", "@lib.slb", "-o", out, "--format", "gif"} << 2
                                    << "export: --format gif: ";
    QTest::newRow("bad size") << QStringList{"export", "@lib.slb", "-o", out, "--size", "0x9"} << 2
                              << "export: --size 0x9: ";
    QTest::newRow("no jobs") << QStringList{"export", "@lib.slb", "-o", out, "--jobs", "0"} << 2 << "export: --jobs 0: ";
    QTest::newRow("bad background") << QStringList{"export", "@lib.slb", "-o", out, "--background", "#80ffffff"} << 2
                                    << "export: --background #80ffffff: ";
    QTest::newRow("transparent host view")
        << QStringList{"export", "@lib.slb", "-o", out, "--background", "transparent", "--host-view"} << 2
        << "export: --background transparent: ";
    // A good library comes before the missing file, so the row shows that the inputs are checked
    // before the first entry is written.
    QTest::newRow("missing input") << QStringList{"export", "@lib.slb", "@none.sld", "-o", out} << 1 << "none.sld";
    QTest::newRow("input neither library nor slide") << QStringList{"export", "@text.txt", "-o", out} << 1
                                                     << "neither a library nor a slide";
    // This path has no '@', so it is passed to the tool unchanged.
    QTest::newRow("input not a regular file") << QStringList{"export", "/dev/null", "-o", out} << 1 << "/dev/null";
}

// Refused before anything is written: no directory is made.
void ExportTest::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, named);
    QVERIFY(writeFile(path("lib.slb"), slideLibrary({entry("DOOR", pictureSlide())})));
    QVERIFY(writeFile(path("text.txt"), "not a slide"));
    // arguments is this row's own copy, so completing the paths in place leaves the test table as
    // it was.
    for (QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('@')))
            argument = path(argument.mid(1));
    }
    const ProgramRun run = runTool(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // One line is the whole message: a usage error must not print a help text after it.
    QCOMPARE(lines(run.err).size(), 1);
    QVERIFY2(run.err.startsWith("dozuvoze: ") && run.err.contains(named), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    QVERIFY(!QFile::exists(path("out")));
}

DOZUVOZE_TEST_MAIN_REQUIRING(ExportTest, testsupport::toolMissing())
#include "tst_export.moc"
