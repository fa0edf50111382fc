// dozuvoze render, run as a process: readable colours by default and the host's
// pixels on request, the whole extent at any size, tiny and huge sizes, warnings
// for damaged slides, and write failures told once with the system's reason.

#include "DoZuvoze.h"
#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace testwriters;
using testsupport::ProgramRun;
using testsupport::kAddressSanitizer;
using testsupport::lines;
using testsupport::runTool;

namespace {

#ifdef DOZUVOZE_FAULTSHIM_PATH
// A null path means that the build made no shim, and the rows of fullDiskGivesTheSystemsReason
// that write to an ordinary file are then skipped; the /dev/full row does not use it.
const char* const kShimPath = DOZUVOZE_FAULTSHIM_PATH;
#else
const char* const kShimPath = nullptr;
#endif

// A slide made on a dark screen, 40 x 30 at its own size: a sheet filled in
// colour 0, a square letter filled in colour 7, and the letter's hole filled in
// colour 0 again.
QByteArray letterSlide()
{
    // The writer takes the highest coordinates, not the size: 39 and 29 give 40 columns and 30
    // rows, since both ends count.
    SlideWriter w(39, 29);
    // The three fills are painted in order, each over the one before. With the sheet last, it
    // would cover the letter, and with the letter last, the hole would be gone.
    w.colour(0).fill({{0, 0}, {39, 0}, {39, 29}, {0, 29}});
    w.colour(7).fill({{10, 5}, {30, 5}, {30, 25}, {10, 25}});
    w.colour(0).fill({{17, 12}, {23, 12}, {23, 18}, {17, 18}});
    return w.end().bytes();
}
// Where sheet, letter and hole land at the letter slide's own size (row 29 - y).
const QPoint kSheet(3, 26);
// Row 21 is slide y 29 - 21 = 8, inside the letter (x 10 to 30, y 5 to 25) but below the hole,
// which starts at y 12. kHole at row 14 is slide y 15, well inside the hole. All three points keep
// clear of edges, so a rounding of one pixel does not matter.
const QPoint kLetter(12, 21);
const QPoint kHole(20, 14);
// Colour 7, the foreground, drawn on white: black, as on paper.
const QRgb kSevenOnWhite = qRgb(0, 0, 0);

// 100 x 100 at its own size: a border along the whole extent, 0 to 99.
QByteArray borderedSlide()
{
    // The four vectors form a closed path, each starting where the last one ended, so every corner
    // belongs to two sides and no corner pixel can be left out.
    return SlideWriter(99, 99).colour(7).vector(0, 0, 99, 0).vector(99, 0, 99, 99).vector(99, 99, 0, 99)
        .vector(0, 99, 0, 0).end().bytes();
}

// Lines of many colours all over a wide slide.
QByteArray busySlide(int lineCount, bool bigEndian = false)
{
    // The line count is the seed, so the same call gives the same slide on each run and a failure
    // can be repeated. No test compares the result with a stored picture, so only its variety
    // matters.
    QRandomGenerator random(lineCount);
    SlideWriter w(639, 349, bigEndian);
    // The upper bound of bounded() is excluded: 640 and 350 give 0 to 639 and 0 to 349, exactly
    // the extent given to the writer.
    for (int i = 0; i < lineCount; ++i)
        w.colour(random.bounded(256))
            .vector(random.bounded(640), random.bounded(350), random.bounded(640), random.bounded(350));
    // This comes after the lines so that a fill in the background colour has to erase some of
    // them; drawing it out of order would show in the pixels.
    w.colour(0).fill({{100, 100}, {200, 100}, {150, 300}});
    return w.end().bytes();
}

// The slide is taken by value, so the caller's copy stays as it is and calls can be nested to
// change several places. Exactly as many bytes are replaced as are put in, which keeps the length
// and the position of every record after the header.
QByteArray withHeaderBytes(QByteArray slide, int offset, const QByteArray& bytes)
{
    slide.replace(offset, bytes.size(), bytes);
    return slide;
}

} // namespace

class ToolRenderTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void readableColours_data();
    void readableColours();
    void blackStrokesOfADrawingStayBlack_data();
    void blackStrokesOfADrawingStayBlack();
    void hostViewIsTheHostFunctions_data();
    void hostViewIsTheHostFunctions();
    void wholeExtentAtAnySize_data();
    void wholeExtentAtAnySize();
    void tinySizes_data();
    void tinySizes();
    void damagedSlidesWarn_data();
    void damagedSlidesWarn();
    void undrawableSlidesRefused_data();
    void undrawableSlidesRefused();
    void outOfMemorySaysSo();
    void fullDiskGivesTheSystemsReason_data();
    void fullDiskGivesTheSystemsReason();
    void slidesNeedNoPlatformBitmapsGetOne();

private:
    // Valid only once init() has made the folder. Qt Test calls a _data function before init()
    // runs for its rows, so data rows carry slide bytes or bare names and the test itself turns
    // them into paths.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Pass run when a refusal or a warning is expected and the caller checks exit code and
    // messages itself; leave it null when the run should succeed silently.
    QImage render(const QStringList& arguments, const QString& out, ProgramRun* run = nullptr);
    QScopedPointer<QTemporaryDir> m_dir;
};

void ToolRenderTest::initTestCase()
{
    // A skip here, in initTestCase(), skips all tests of the class, so none of them has to check
    // for the tool again.
    if (testsupport::toolPath().isEmpty())
        QSKIP("the dozuvoze tool is not built");
}

void ToolRenderTest::init()
{
    // Qt Test calls init() before every data row, and the reset deletes the previous folder with
    // its contents. No row can pass because of a file that an earlier row wrote.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(writeFile(path("letter.sld"), letterSlide()));
}

QImage ToolRenderTest::render(const QStringList& arguments, const QString& out, ProgramRun* run)
{
    // A picture from an earlier call would otherwise be read as this run's result, and the tests
    // that expect no file after a refusal would find the old one.
    QFile::remove(out);
    const ProgramRun result = runTool(QStringList{"render"} + arguments + QStringList{"-o", out});
    // Without run, an unexpected exit code or message is only printed here and does not fail the
    // test; the caller notices a failed run by the null image.
    if (run)
        *run = result;
    else if (result.exitCode != 0 || !result.err.isEmpty())
        qWarning().noquote() << arguments.join(' ') << "exit" << result.exitCode << result.err;
    // The image is null both when the tool failed and when its file cannot be read as a picture.
    return result.exitCode == 0 ? QImage(out) : QImage();
}

// A drawing's black strokes become colour 7 in the slide compose makes: rendered,
// they are black again on white, and white on black.
void ToolRenderTest::blackStrokesOfADrawingStayBlack_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QRgb>("ground");
    QTest::addColumn<QRgb>("stroke");
    QTest::newRow("white") << "white" << qRgb(255, 255, 255) << qRgb(0, 0, 0);
    QTest::newRow("black") << "black" << qRgb(0, 0, 0) << qRgb(255, 255, 255);
}

void ToolRenderTest::blackStrokesOfADrawingStayBlack()
{
    QFETCH(QString, background);
    QFETCH(QRgb, ground);
    QFETCH(QRgb, stroke);
    // The half coordinates put the stroke of width 1 on whole pixels: the left side at 5.5 covers
    // x 5 to 6 and the right side at 5.5 + 29 = 34.5 covers 34 to 35. The outline is thus 30 x 20
    // pixels, or 2 * 30 + 2 * 18 = 96 in all, a little above the 90 that the test asks for.
    QVERIFY(writeFile(path("border.svg"), "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'>"
                                           "<rect x='5.5' y='5.5' width='29' height='19' fill='none' stroke='#000000' "
                                           "stroke-width='1'/></svg>"));
    const ProgramRun composed = runTool({"compose", path("border.svg"), "-o", path("border.sld")});
    if (composed.exitCode != 0 && composed.err.contains("without Qt Svg"))
        QSKIP("the dozuvoze tool is built without Qt Svg");
    QVERIFY2(composed.exitCode == 0, qPrintable(composed.err));
    const QImage image = render({path("border.sld"), "--background", background}, path("border.png"));
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(40, 30));
    // This point lies inside the rectangle, which has no fill, so the background must show
    // through.
    QCOMPARE(image.pixel(20, 20), ground);
    int strokePixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte, so only the colour is compared. Each pixel must be
            // exactly ground or stroke, which also rules out blended shades along the edges.
            const QRgb pixel = image.pixel(x, y) & RGB_MASK;
            QVERIFY2(pixel == (ground & RGB_MASK) || pixel == (stroke & RGB_MASK),
                     qPrintable(QStringLiteral("#%1 at (%2, %3)").arg(pixel, 6, 16, QLatin1Char('0')).arg(x).arg(y)));
            strokePixels += pixel == (stroke & RGB_MASK);
        }
    }
    // The four sides, one pixel wide.
    QVERIFY2(strokePixels >= 90, qPrintable(QString::number(strokePixels)));
}

// Colour 0 takes the background and colour 7 is black or white, whichever stands
// out; transparent where colour 0 erases.
void ToolRenderTest::readableColours_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QRgb>("sheet");
    QTest::addColumn<QRgb>("letter");
    QTest::newRow("black") << "black" << qRgb(0, 0, 0) << qRgb(255, 255, 255);
    // An empty background means that the option is not passed at all, so this row tests the tool's
    // own default.
    QTest::newRow("white (the default)") << QString() << qRgb(255, 255, 255) << kSevenOnWhite;
    // This row and the next lie on either side of the switch: on grey 128 the letter is black, on
    // grey 64 it is white.
    QTest::newRow("grey") << "#808080" << qRgb(128, 128, 128) << qRgb(0, 0, 0);
    QTest::newRow("dark grey") << "#404040" << qRgb(64, 64, 64) << qRgb(255, 255, 255);
    QTest::newRow("light yellow") << "#ffff80" << qRgb(255, 255, 128) << qRgb(0, 0, 0);
    // The expected sheet has alpha 0, while kSevenOnWhite is opaque. Both have black colour
    // values, so only the alpha byte tells sheet and letter apart here.
    QTest::newRow("transparent") << "transparent" << qRgba(0, 0, 0, 0) << kSevenOnWhite;
}

void ToolRenderTest::readableColours()
{
    QFETCH(QString, background);
    QFETCH(QRgb, sheet);
    QFETCH(QRgb, letter);
    QStringList arguments{path("letter.sld")};
    if (!background.isEmpty())
        arguments << "--background" << background;
    const QImage image = render(arguments, path("letter.png"));
    QCOMPARE(image.size(), QSize(40, 30));
    // An alpha channel is expected for the transparent background alone; an opaque one must give a
    // picture without it.
    QCOMPARE(image.hasAlphaChannel(), background == QLatin1String("transparent"));
    QCOMPARE(image.pixel(kSheet), sheet);
    QCOMPARE(image.pixel(kLetter), letter);
    QCOMPARE(image.pixel(kHole), sheet);
    // The sheet reaches every edge of the picture.
    QCOMPARE(image.pixel(0, 0), sheet);
    // The opposite corner is the last column and row, which would be lost if the extent were taken
    // as 39 x 29 instead of 40 x 30.
    QCOMPARE(image.pixel(39, 29), sheet);
}

// --host-view gives exactly the pixels of the host's function on a pixmap filled
// with the background.
void ToolRenderTest::hostViewIsTheHostFunctions_data()
{
    QTest::addColumn<QByteArray>("slide");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QSize>("size"); // empty: the slide's own
    QTest::newRow("letter on white") << letterSlide() << "white" << QSize();
    QTest::newRow("letter on black") << letterSlide() << "black" << QSize();
    QTest::newRow("letter on grey, wide") << letterSlide() << "#808080" << QSize(200, 60);
    QTest::newRow("bordered, default size") << borderedSlide() << "white" << QSize();
    QTest::newRow("bordered, odd size") << borderedSlide() << "white" << QSize(37, 91);
    QTest::newRow("bordered, 2x2") << borderedSlide() << "white" << QSize(2, 2);
    QTest::newRow("busy on yellow") << busySlide(300) << "yellow" << QSize(321, 200);
    QTest::newRow("busy big-endian on red") << busySlide(300, true) << "red" << QSize();
    // Large enough to be drawn in layers on several cores.
    QTest::newRow("busy, many records") << busySlide(12000) << "white" << QSize(1200, 700);
}

void ToolRenderTest::hostViewIsTheHostFunctions()
{
    QFETCH(QByteArray, slide);
    QFETCH(QString, background);
    QFETCH(QSize, size);
    QVERIFY(writeFile(path("host.sld"), slide));
    QStringList arguments{path("host.sld"), "--host-view", "--background", background};
    // A default QSize is -1 x -1 and so not valid; those rows leave out --size.
    if (size.isValid())
        arguments << "--size" << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    const QImage drawn = render(arguments, path("host.png"));
    QVERIFY(!drawn.isNull());

    SlideStruct record{};
    QVERIFY(CDoZuvoze::OpenSlideFile(path("host.sld"), &record));
    // Without a requested size the host function draws at the size the tool chose, so that the two
    // pictures can be compared pixel by pixel.
    const QSize expectedSize = size.isValid() ? size : drawn.size();
    QPixmap pixmap(expectedSize);
    pixmap.fill(QColor(background));
    const int result = CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, expectedSize.width(), expectedSize.height(), &record);
    // The record is released before the comparisons, because a failing QCOMPARE returns from the
    // function at once and would leave it allocated.
    CDoZuvoze::DestroySlideData(&record);
    QCOMPARE(result, 1);
    QCOMPARE(drawn.size(), expectedSize);
    // Equality of QImage also depends on the format, and a pixmap's own format is up to the
    // platform. Both sides are brought to RGB32, which leaves just the colours to compare.
    QCOMPARE(drawn.convertToFormat(QImage::Format_RGB32), pixmap.toImage().convertToFormat(QImage::Format_RGB32));
}

// The border at 0..99 is drawn whole: all four edges a full row or column of the
// fitted area, at the slide's own size exactly 100 pixels long.
void ToolRenderTest::wholeExtentAtAnySize_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QRect>("fitted");
    QTest::newRow("own size") << QString() << QRect(0, 0, 100, 100);
    QTest::newRow("200x200") << "200x200" << QRect(0, 0, 200, 200);
    // The slide is square, so the shorter side decides: 768 x 768, centred with (1024 - 768) / 2 =
    // 128 columns free on the left. In the odd row the side is 57 and the margin (101 - 57) / 2 =
    // 22.
    QTest::newRow("1024x768") << "1024x768" << QRect(128, 0, 768, 768);
    QTest::newRow("768x1024") << "768x1024" << QRect(0, 128, 768, 768);
    QTest::newRow("odd 101x57") << "101x57" << QRect(22, 0, 57, 57);
}

void ToolRenderTest::wholeExtentAtAnySize()
{
    QFETCH(QString, size);
    QFETCH(QRect, fitted);
    QVERIFY(writeFile(path("border.sld"), borderedSlide()));
    QStringList arguments{path("border.sld")};
    if (!size.isEmpty())
        arguments << "--size" << size;
    const QImage image = render(arguments, path("border.png"));
    QVERIFY(!image.isNull());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // QRect::right() and bottom() are the last pixel inside, 99 for a width of 100, which
            // is what the border needs. The contains() test keeps the free margins out, where x or
            // y alone can still match a side.
            const bool onBorder = fitted.contains(x, y)
                && (x == fitted.left() || x == fitted.right() || y == fitted.top() || y == fitted.bottom());
            // The comparison works both ways: a gap in the border fails, and so does a black pixel
            // anywhere else, such as an edge drawn two pixels wide.
            if ((image.pixel(x, y) == kSevenOnWhite) != onBorder)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is #%3").arg(x).arg(y).arg(image.pixel(x, y), 8, 16)));
        }
    }
}

// A tiny picture is a picture: the slide is drawn into it. Only the host's
// fitting can leave no pixels, and that is what is said.
void ToolRenderTest::tinySizes_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("hostView");
    QTest::addColumn<QString>("refusal"); // empty: drawn
    // The slide is much wider than high, so these sizes include one that fits it badly in each
    // direction. All of them must be drawn in the default view; the refusals below belong to
    // --host-view only.
    for (const char* size : {"1x1", "2x2", "1x100", "100x1"})
        QTest::addRow("%s", size) << QString::fromLatin1(size) << false << QString();
    QTest::newRow("host view 1x1") << "1x1" << true
                                   << "at 1x1 the host application's fitting leaves the slide no pixels";
    QTest::newRow("host view 1x100") << "1x100" << true
                                     << "at 1x100 the host application's fitting leaves the slide no pixels";
    QTest::newRow("host view 2x2") << "2x2" << true << QString();
}

void ToolRenderTest::tinySizes()
{
    QFETCH(QString, size);
    QFETCH(bool, hostView);
    QFETCH(QString, refusal);
    // Wide: 639 x 349, one line of colour 7 across it.
    QVERIFY(writeFile(path("wide.sld"), SlideWriter(639, 349).colour(7).vector(0, 170, 639, 170).end().bytes()));
    QStringList arguments{path("wide.sld"), "--size", size};
    if (hostView)
        arguments << "--host-view";
    ProgramRun run;
    // Passing run keeps the expected refusals from being printed as warnings.
    const QImage image = render(arguments, path("tiny.png"), &run);
    if (!refusal.isEmpty()) {
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(lines(run.err).size(), 1);
        QVERIFY2(run.err.startsWith("dozuvoze: " + path("wide.sld") + ": " + refusal), qPrintable(run.err));
        QVERIFY(!QFile::exists(path("tiny.png")));
        return;
    }
    QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err));
    const QStringList sides = size.split('x');
    QCOMPARE(image.size(), QSize(sides.at(0).toInt(), sides.at(1).toInt()));
    // Where the line lands depends on the scaling, and in a picture of one pixel there is no
    // choice, so the test asks only for one foreground pixel somewhere.
    bool anythingDrawn = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            anythingDrawn |= image.pixel(x, y) == (hostView ? qRgb(0, 0, 0) : kSevenOnWhite);
    }
    QVERIFY(anythingDrawn);
}

// Damage that still leaves a slide to draw: drawn, exit 0, one warning line each.
void ToolRenderTest::damagedSlidesWarn_data()
{
    QTest::addColumn<QByteArray>("slide");
    QTest::addColumn<bool>("inLibrary");
    QTest::addColumn<QStringList>("warnings");

    // The header takes 31 bytes, the colour record 2 and the vector 8, which gives the 41 bytes
    // named below. The cut slide adds 4 for 45, the single byte makes 42. The line at slide y 50
    // lands in picture row 99 - 50 = 49, where the test looks for it.
    const SlideWriter line = SlideWriter(99, 99).colour(7).vector(0, 50, 99, 50);
    QByteArray cut = SlideWriter(line).word(10).raw(le16(5)).bytes(); // 4 bytes of a vector
    QTest::newRow("data end inside a vector")
        << cut << false << QStringList{"the slide is cut short: its 45 bytes end inside a record"};
    QTest::newRow("a slide of a library, cut") << cut << true
                                               << QStringList{"door: the slide is cut short: its 45 bytes end inside"};
    QTest::newRow("one byte of a record") << SlideWriter(line).raw("\x01").bytes() << false
                                          << QStringList{"the slide is cut short: its 42 bytes end one byte into a record"};
    QTest::newRow("no end record") << SlideWriter(line).bytes() << false
                                   << QStringList{"the slide may be cut short: its 41 bytes end without an end record"};
    const QByteArray sound = SlideWriter(line).end().bytes();
    // Offset 12 is the last letter of "AutoCAD Slide", turned from e to f; offset 17 is the type
    // byte, and 0x55 is the 85 in the message. Offset 18, changed in the next row, is the level.
    QTest::newRow("header not the writers'")
        << withHeaderBytes(withHeaderBytes(sound, 12, "f"), 17, "\x55") << false
        << QStringList{"the header is not a level-2 slide header as slide writers write it: "
                       "\"AutoCAD Slidf\\r\\n^Z\\0\", type 85, level 2"};
    // Two kinds of damage give two warnings, and their order counts: the header's comes first. The
    // test matches beginnings only, so the texts may be shortened here.
    QTest::newRow("level 1 header, cut short")
        << withHeaderBytes(cut, 18, "\x01") << false
        << QStringList{"the header is not a level-2", "the slide is cut short"};
}

void ToolRenderTest::damagedSlidesWarn()
{
    QFETCH(QByteArray, slide);
    QFETCH(bool, inLibrary);
    QFETCH(QStringList, warnings);
    QString subject = path("damaged.sld");
    QStringList arguments{subject};
    if (inLibrary) {
        subject = path("damaged.slb");
        // The entry is stored as DOOR and asked for as door, so the row also needs a lookup that
        // ignores case.
        QVERIFY(writeFile(subject, slideLibrary({{"DOOR", slide}})));
        arguments = QStringList{subject, "door"};
    } else {
        QVERIFY(writeFile(subject, slide));
    }
    ProgramRun run;
    const QImage image = render(arguments, path("damaged.png"), &run);
    QCOMPARE(run.exitCode, 0);
    const QStringList said = lines(run.err);
    // The counts are compared first, which makes the index into both lists valid in the loop and
    // catches an extra warning.
    QCOMPARE(said.size(), warnings.size());
    for (int i = 0; i < said.size(); ++i)
        QVERIFY2(said.at(i).startsWith("dozuvoze: " + subject + ": warning: " + warnings.at(i)), qPrintable(said.at(i)));
    // Drawn all the same: the line at slide y 50.
    QCOMPARE(image.pixel(50, 49), kSevenOnWhite);
}

// What cannot be drawn is refused with its true reason, in one line.
void ToolRenderTest::undrawableSlidesRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("entry"); // an image library's entry: name
    QTest::addColumn<QString>("reason");
    // Header and one vector take 31 + 8 = 39 bytes, so the next record starts at byte 39; the row
    // that puts a colour record of 2 bytes in between expects 41.
    const SlideWriter start = SlideWriter(99, 99).vector(1, 1, 5, 5);
    QTest::newRow("cut inside an offset vector")
        << SlideWriter(start).word(0xFB01).raw("\x02").bytes() << QStringList()
        << "the slide cannot be drawn: its data stop at the offset or common-endpoint vector at byte 39";
    // The offset vector is whole here, but the data stop right after it, and that is refused too.
    // A slide that ends after a plain vector is drawn with a warning instead, as in
    // damagedSlidesWarn.
    QTest::newRow("an offset vector last, no end record")
        << SlideWriter(start).offsetVector(1, 1, 2, 2).bytes() << QStringList()
        << "the slide cannot be drawn: its data stop at the offset or common-endpoint vector at byte 39";
    QTest::newRow("cut inside a common-endpoint vector")
        << SlideWriter(start).colour(2).word(0xFE01).bytes() << QStringList()
        << "the slide cannot be drawn: its data stop at the offset or common-endpoint vector at byte 41";
    // The entry's type 2 says slide while its bytes are a bitmap, so the refusal has to come from
    // reading the contents.
    QTest::newRow("slide entry holding a bitmap")
        << imageLibrary({{"FAKE", bmpFile(QSize(3, 3), qRgb(1, 2, 3)), 2}}) << QStringList{"fake"}
        << "FAKE: not a slide: byte-order test number";
}

void ToolRenderTest::undrawableSlidesRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, entry);
    QFETCH(QString, reason);
    QVERIFY(writeFile(path("bad.file"), file));
    ProgramRun run;
    // The returned image is of no use here, since a refused run gives a null one; what counts is
    // in run.
    render(QStringList{path("bad.file")} + entry, path("bad.png"), &run);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(lines(run.err).size(), 1);
    QVERIFY2(run.err.startsWith("dozuvoze: " + path("bad.file") + ": " + reason), qPrintable(run.err));
    QVERIFY(!QFile::exists(path("bad.png")));
}

// A picture that memory cannot hold is named with its size.
void ToolRenderTest::outOfMemorySaysSo()
{
    QStringList command{testsupport::toolPath()};
    QProcessEnvironment environment = testsupport::localeEnvironment();
    if (kAddressSanitizer) {
        // The sanitizer reserves far more address space than any limit allows;
        // its own allocator refuses instead.
        const QString options = environment.value("ASAN_OPTIONS");
        // The new options are appended after a colon, so those already set in the environment stay
        // in force. The limit of 512 MB is below the picture's 16384 * 16384 * 4 bytes = 1 GiB.
        environment.insert("ASAN_OPTIONS", (options.isEmpty() ? QString() : options + ':')
                                               + "allocator_may_return_null=1:max_allocation_size_mb=512");
    } else {
        if (QStandardPaths::findExecutable("prlimit").isEmpty())
            QSKIP("prlimit (util-linux) is not installed");
        // The limit is given in bytes: 768 << 20 is 768 MiB of address space, enough for the tool
        // to start but less than the 1 GiB picture. Each prepend goes to the front, so the option
        // is added before the program name that must precede it.
        command.prepend(QStringLiteral("--as=%1").arg(qint64(768) << 20));
        command.prepend(QStringLiteral("prlimit"));
    }
    // The first element is prlimit or the tool itself, whichever the branch above left in front;
    // the rest become its arguments.
    const QString program = command.takeFirst();
    const ProgramRun run = testsupport::runProgram(
        program, command + QStringList{"render", path("letter.sld"), "-o", path("huge.png"), "--size", "16384x16384"},
        QString(), environment);
    QCOMPARE(run.exitCode, 1);
    QStringList said = lines(run.err);
    if (kAddressSanitizer) // its own report of the refused allocation
        said = said.filter(QRegularExpression("^(?!==\\d+==)"));
    // The whole list is compared, so a second message would fail the test as well.
    QCOMPARE(said, QStringList{"dozuvoze: " + path("letter.sld") + ": cannot allocate a 16384x16384 picture (1 GiB)"});
    QVERIFY(!QFile::exists(path("huge.png")));
}

// A full disk: the system's reason, once, and nothing left behind; rendered
// pictures are renamed into place without being synced.
void ToolRenderTest::fullDiskGivesTheSystemsReason_data()
{
    QTest::addColumn<QString>("output");   // in the work folder, or a device
    QTest::addColumn<QString>("size");
    // Each format is written small and large, since an encoder may hand over its data in one piece
    // or in many, and the failure then reaches the tool at different moments.
    for (const char* format : {"png", "ppm", "bmp", "jpg"}) {
        QTest::addRow("%s, small", format) << QStringLiteral("out.%1").arg(QLatin1String(format)) << "64x48";
        QTest::addRow("%s, large", format) << QStringLiteral("out.%1").arg(QLatin1String(format)) << "1600x1200";
    }
    QTest::newRow("png into /dev/full") << "/dev/full" << "1600x1200";
}

void ToolRenderTest::fullDiskGivesTheSystemsReason()
{
    QFETCH(QString, output);
    QFETCH(QString, size);
    QVERIFY(writeFile(path("busy.sld"), busySlide(3000)));
    // Only the output's folder is watched.
    QVERIFY(QDir(m_dir->path()).mkdir("out"));
    // The canonical path has no symbolic links in it, so the folder given to the shim and the
    // target's path are spelled alike. The slide and the log stay outside, where they cannot
    // disturb the final listing.
    const QString work = QFileInfo(path("out")).canonicalFilePath();
    const bool device = output.startsWith('/');
    if (device && !QFileInfo(output).exists())
        QSKIP("no /dev/full here");
    if (!device && !kShimPath)
        QSKIP("the fault injection shim is not built");
    const QString target = device ? output : QDir(work).filePath(output);
    const QStringList arguments{"render", path("busy.sld"), "-o", target, "--size", size, "--format", "png"};
    QStringList renderArguments = arguments;
    // The first six elements end with the size, so this drops --format png. The count depends on
    // the order above: an option added before --format has to be counted here. The device keeps
    // the option because /dev/full has no suffix.
    if (!device)
        renderArguments = renderArguments.mid(0, 6); // the suffix names the format

    QProcessEnvironment environment = testsupport::localeEnvironment();
    if (!device) {
        // A clean run under the shim: which operation writes first, and that
        // nothing is synced.
        environment.insert("LD_PRELOAD", QString::fromLocal8Bit(kShimPath));
        environment.insert("FAULT_DIR", work);
        environment.insert("FAULT_LOG", m_dir->filePath("operations.log"));
        const QString asan = environment.value("ASAN_OPTIONS");
        // AddressSanitizer refuses to start when a preloaded library comes before its runtime, as
        // the shim does here; this turns that check off.
        environment.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ':') + "verify_asan_link_order=0");
        const ProgramRun clean = runTool(renderArguments, environment);
        QVERIFY2(clean.exitCode == 0, qPrintable(clean.err));
        const QStringList operations = lines(QString::fromLocal8Bit(readFile(m_dir->filePath("operations.log"))));
        // Each log line starts with the operation's number and its name. Zero stands for none
        // found yet, and the check after the loop turns it into a failure that prints the log.
        int firstWrite = 0;
        for (const QString& operation : operations) {
            const QString name = operation.section(' ', 1, 1);
            QVERIFY2(name != "fsync" && name != "fdatasync", qPrintable(operation));
            if (!firstWrite && name.startsWith("write"))
                firstWrite = operation.section(' ', 0, 0).toInt();
        }
        QVERIFY2(firstWrite > 0, qPrintable(operations.join('\n')));
        // The clean run's picture has to go, or the last check would find it and take it for
        // something the failing run left behind.
        QVERIFY(QFile::remove(target));
        QFile::remove(m_dir->filePath("operations.log"));
        // The number comes from the clean run, so it points at the first write only as long as
        // both runs do the same operations up to there. That is why both use the same arguments
        // and the same environment otherwise.
        environment.insert("FAULT_FAIL_AT", QString::number(firstWrite));
        environment.insert("FAULT_PERSIST", "1");
        environment.insert("FAULT_ONLY", "write,pwrite,pwrite64,sendfile,copy_file_range");
    }
    const ProgramRun run = runTool(renderArguments, environment);
    QCOMPARE(run.exitCode, 1);
    // The complete error output is compared, so the reason must appear exactly once with nothing
    // before or after it.
    QCOMPARE(run.err, "dozuvoze: " + target + ": cannot write: No space left on device\n");
    // Hidden files are listed too, since a temporary file may have a name that starts with a dot.
    // A device has no folder of its own to look at.
    if (!device)
        QCOMPARE(QDir(work).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Slides are drawn under a QCoreApplication, which loads no platform plugin; a
// bitmap entry, loaded into a pixmap, gets the offscreen platform even where a
// display is named that is gone.
void ToolRenderTest::slidesNeedNoPlatformBitmapsGetOne()
{
    // PIC is a bitmap entry of type 0 and PLAN a slide entry of type 2, so one library serves both
    // halves of the test.
    QVERIFY(writeFile(path("pictures.lib"), imageLibrary({{"PIC", bmpFile(QSize(4, 2), qRgb(0, 255, 0)), 0},
                                                          {"PLAN", letterSlide(), 2}})));
    QProcessEnvironment environment = testsupport::localeEnvironment();
    // Qt ends a GUI application that asks for a platform it cannot find, so a successful run shows
    // that none was loaded for the slide.
    environment.insert("QT_QPA_PLATFORM", "no-such-platform");
    for (const QStringList& slide : {QStringList{path("letter.sld")}, QStringList{path("pictures.lib"), "plan"}}) {
        const ProgramRun run = runTool(QStringList{"render"} + slide + QStringList{"-o", path("slide.png")}, environment);
        QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err));
        QCOMPARE(QImage(path("slide.png")).size(), QSize(40, 30));
    }

    // The variable must go, or it would decide the platform for the bitmap as well.
    // WAYLAND_DISPLAY goes too, so that the dead X display below is the only one named.
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("DISPLAY", ":4711");
    const QString out = path("bitmap.png");
    const ProgramRun run = runTool({"render", path("pictures.lib"), "PIC", "-o", out, "--size", "40x40", "--background",
                                    "transparent"},
                                   environment);
    QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err));
    const QImage bitmap(out);
    // The 4 x 2 bitmap grows tenfold to 40 x 20 and is centred, filling rows 10 to 29. Row 20 is
    // therefore green, and row 5 lies in the free strip above, which stays transparent.
    QCOMPARE(bitmap.size(), QSize(40, 40));
    QCOMPARE(bitmap.pixel(20, 20), qRgb(0, 255, 0));
    QCOMPARE(qAlpha(bitmap.pixel(20, 5)), 0);
}

// This main creates the GUI application that hostViewIsTheHostFunctions needs, because a QPixmap
// cannot be made without one.
QTEST_MAIN(ToolRenderTest)
#include "tst_tool_render.moc"
