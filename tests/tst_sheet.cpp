// dozuvoze sheet, run as a process: thumbnails in a grid with names, placeholders
// and warnings for what cannot be drawn, one PDF page per screenful, and refusals.

#include "ProgramRun.h"
#include "SheetChecks.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace testwriters;
using testsupport::ProgramRun;
using testsupport::lines;
using testsupport::runTool;

namespace {

// A red line across, a blue box, and a green diagonal that tells left from right.
QByteArray pictureSlide(int highX = 99, int highY = 74)
{
    // The arguments are the highest coordinates, not sizes, so the defaults span 0 to 99 by 0 to
    // 74. The rest is placed by integer division: the line at height 37, the box from 9 to 33
    // across and 7 to 24 up.
    SlideWriter w{uint16_t(highX), uint16_t(highY)};
    w.colour(1).vector(0, highY / 2, highX, highY / 2);
    w.colour(5).fill({{highX / 10, highY / 10}, {highX / 3, highY / 10}, {highX / 3, highY / 3}, {highX / 10, highY / 3}});
    w.colour(3).vector(0, 0, highX, highY);
    return w.end().bytes();
}

// Slide number i of a generated library: a diagonal whose end moves with i.
QByteArray numberedSlide(int i)
{
    // The colour runs through 1 to 6, so neighbouring slides always differ. Slide 7 has colour 2
    // and goes from (0, 7) to (999, 742). As 750 is also a multiple of 6, slide 750 has the same
    // bytes as slide 0.
    return SlideWriter(999, 749).colour(1 + i % 6).vector(0, i % 750, 999, 749 - i % 750).end().bytes();
}

// An image whose every pixel differs from its neighbours, so that any scaling or
// shift shows.
QImage patternImage(const QSize& size)
{
    // RGB32 has no alpha, the same format the tests convert the sheet to before they compare. In a
    // 64x48 image neither product wraps: red ends at 252, green at 235, and blue alternates like a
    // chessboard.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4 % 256, y * 5 % 256, (x + y) % 2 ? 40 : 220));
    }
    return image;
}

} // namespace

// QtTest runs the private slots as tests, except init() and those ending in _data, which supply
// the rows for the slot they are named after. Helpers must therefore stay out of the slots
// section.
class SheetTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void thumbnailsPlaceholdersAndWarnings();
    void drawingChoice();
    void grid_data();
    void grid();
    void thousandSlidesAsPdfPages();
    void formats_data();
    void formats();
    void refusals_data();
    void refusals();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Replaced before each test function and each data row. A _data slot runs before init() for
    // its rows, so it cannot use path(): the directory is not there yet, or is the one from the
    // test before.
    QScopedPointer<QTemporaryDir> m_dir;
};

void SheetTest::init()
{
    // Resetting deletes the previous QTemporaryDir, which removes its files, so no row sees the
    // output of another. The checks that a refused sheet does not exist depend on this.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// Every entry of an image library and a slide file given after it, in order:
// slides and bitmaps drawn with their own pixels, the rest placeholders, each
// named underneath; a warning for each damaged one and none for the metafile.
void SheetTest::thumbnailsPlaceholdersAndWarnings()
{
    const QSize cell(64, 48);
    const QImage bitmap = patternImage(cell);
    // Unlike the other slides, this one is taken without end(), so its records simply stop after
    // the offset vector.
    const QByteArray cutShort = SlideWriter(99, 74).vector(1, 1, 50, 50).offsetVector(1, 1, 2, 2).bytes();
    // The last argument is the entry's type: 2 goes with slides, 0 with the bitmap, 1 with the
    // metafile, and 9 is the one reported as a warning. "gone" has to stay last, because the cut
    // below takes bytes from the end of the library.
    QByteArray library = imageLibrary({entry("plan", pictureSlide(), 2), entry("logo", bmpFile(bitmap), 0),
                                       entry("meta", placeableMetafile(), 1), entry("cut", cutShort, 2),
                                       entry("odd", "????", 9), entry("gone", pictureSlide(), 2)});
    library.chop(10); // the last entry's data run past the end
    QVERIFY(writeFile(path("pictures.lib"), library));
    // Four times as wide as it is high, while the cell and the "plan" slide are both 4:3, so this
    // one tests a picture that does not have the shape of its cell.
    QVERIFY(writeFile(path("wide.sld"), pictureSlide(299, 74)));

    const ProgramRun run = runTool({"sheet", path("pictures.lib"), path("wide.sld"), "-o", path("sheet.png"),
                                    "--cell", "64x48", "--columns", "3"});
    // Damaged entries alone do not make the run fail: the sheet is still written and the exit code
    // stays 0.
    QCOMPARE(run.exitCode, 0);
    const QStringList warnings = lines(run.err);
    // The count comes first because at() must not be called past the end. The warnings are
    // expected in library order.
    QCOMPARE(warnings.size(), 3);
    const QString prefix = "dozuvoze: " + path("pictures.lib") + ": warning: the entry ";
    QVERIFY2(warnings.at(0).startsWith(prefix + "cut: ") && warnings.at(0).contains("offset"), qPrintable(warnings.at(0)));
    QVERIFY2(warnings.at(1).startsWith(prefix + "odd: ") && warnings.at(1).contains("9"), qPrintable(warnings.at(1)));
    QVERIFY2(warnings.at(2).startsWith(prefix + "gone: ") && warnings.at(2).contains("past the end"),
             qPrintable(warnings.at(2)));

    const QImage sheet(path("sheet.png"));
    QVERIFY(!sheet.isNull());
    const QVector<QRect> thumbnails = testsupport::sheetThumbnails(sheet, cell);
    // Six library entries and the slide file, so indexes 0 to 5 follow the library and 6 is
    // wide.sld.
    QCOMPARE(thumbnails.size(), 7);
    QCOMPARE(sheet.copy(thumbnails.at(0)).convertToFormat(QImage::Format_RGB32),
             testsupport::readableDrawing(pictureSlide(), cell));
    // The bitmap is exactly as large as the cell, so it must come through pixel for pixel, without
    // scaling.
    QCOMPARE(sheet.copy(thumbnails.at(1)).convertToFormat(QImage::Format_RGB32), bitmap);
    for (int placeholder : {2, 3, 4, 5})
        QCOMPARE(sheet.pixel(thumbnails.at(placeholder).topLeft() + QPoint(1, 1)), testsupport::sheetPlaceholderColour());
    QCOMPARE(sheet.copy(thumbnails.at(6)).convertToFormat(QImage::Format_RGB32),
             testsupport::readableDrawing(pictureSlide(299, 74), cell));
    // The placeholders say what they stand for, and every thumbnail has its name.
    for (int placeholder : {2, 3, 4, 5})
        QVERIFY(testsupport::hasDarkPixel(sheet, thumbnails.at(placeholder)));
    // bottom() is the last row inside the rectangle, so +2 leaves one row free below it: a
    // thumbnail in rows 10 to 57 has its name looked for in rows 59 to 74. A dark edge of the
    // picture itself is thus not taken for text.
    for (const QRect& thumbnail : thumbnails)
        QVERIFY(testsupport::hasDarkPixel(sheet, QRect(thumbnail.left(), thumbnail.bottom() + 2, thumbnail.width(), 16)));
}

// The drawing options of render: thumbnails on the background given, around
// bitmaps too, or as the host draws them.
void SheetTest::drawingChoice()
{
    const QSize cell(64, 48);
    SlideWriter w(99, 74);
    // The fill covers the slide from corner to corner, and the two lines on top cross near the
    // middle, at (50, 37).
    w.colour(0).fill({{0, 0}, {99, 0}, {99, 74}, {0, 74}}).colour(7).vector(0, 37, 99, 37).colour(2).vector(50, 0, 50, 74);
    const QByteArray slide = w.end().bytes();
    // As high as the cell but only 8 pixels wide, so it fits unscaled and leaves background on
    // both sides.
    QImage tall(8, 48, QImage::Format_RGB32);
    tall.fill(qRgb(200, 10, 10));
    QVERIFY(writeFile(path("lib.lib"), imageLibrary({entry("plan", slide, 2), entry("tall", bmpFile(tall), 0)})));
    const QRect all(QPoint(0, 0), cell);

    struct Case
    {
        QStringList options;
        dz::SlideDrawOptions drawing;
        // Kept apart from the drawing options because host() takes no colour. With --host-view
        // alone the expected background is white, and with navy added only the background changes.
        QColor background;
    };
    const QList<Case> cases = {
        {{"--background", "black"}, dz::SlideDrawOptions::readable(all, Qt::black), Qt::black},
        {{"--host-view"}, dz::SlideDrawOptions::host(all), Qt::white},
        {{"--host-view", "--background", "navy"}, dz::SlideDrawOptions::host(all), QColor("navy")},
    };
    // Each run writes over the sheet.png of the run before, so the exit code is checked before the
    // picture is read.
    for (const Case& c : cases) {
        const ProgramRun run = runTool(QStringList{"sheet", path("lib.lib"), "-o", path("sheet.png"), "--cell", "64x48"}
                                       + c.options);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QImage sheet(path("sheet.png"));
        const QVector<QRect> thumbnails = testsupport::sheetThumbnails(sheet, cell);
        QCOMPARE(thumbnails.size(), 2);
        QCOMPARE(sheet.copy(thumbnails.at(0)).convertToFormat(QImage::Format_RGB32),
                 testsupport::slideDrawing(slide, cell, c.drawing, c.background));
        // The bitmap keeps its pixels, centred on the background.
        QImage bitmapCell(cell, QImage::Format_RGB32);
        bitmapCell.fill(c.background);
        // (64 - 8) / 2 = 28 pixels on each side. The temporary painter is destroyed at the end of
        // the statement, so painting is finished before the image is compared.
        QPainter(&bitmapCell).drawImage(28, 0, tall);
        QCOMPARE(sheet.copy(thumbnails.at(1)).convertToFormat(QImage::Format_RGB32), bitmapCell);
    }
}

// Rows of the given number of columns, fewer when there are fewer entries; the
// picture no wider than the thumbnails need.
void SheetTest::grid_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("rows"); // thumbnails in each row
    QTest::newRow("rows of four") << 10 << 4 << QList<int>{4, 4, 2};
    QTest::newRow("fewer entries than columns") << 2 << 6 << QList<int>{2};
    QTest::newRow("one column") << 3 << 1 << QList<int>{1, 1, 1};
}

void SheetTest::grid()
{
    QFETCH(int, entries);
    QFETCH(int, columns);
    QFETCH(QList<int>, rows);
    QList<NamedBytes> slides;
    for (int i = 0; i < entries; ++i)
        slides.append(entry("S" + QByteArray::number(i), numberedSlide(i), 2));
    QVERIFY(writeFile(path("lib.slb"), slideLibrary(slides)));
    const ProgramRun run = runTool({"sheet", path("lib.slb"), "-o", path("sheet.png"), "--cell", "40x30", "--columns",
                                    QString::number(columns)});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(run.err.isEmpty());
    const QImage sheet(path("sheet.png"));
    const QVector<QRect> thumbnails = testsupport::sheetThumbnails(sheet, QSize(40, 30));
    QCOMPARE(thumbnails.size(), entries);
    QList<int> found;
    for (int i = 0; i < thumbnails.size(); ++i) {
        // A new row starts where the top edge changes. With ten entries in four columns that is at
        // 0, 4 and 8, which gives 4, 4 and 2.
        if (i == 0 || thumbnails.at(i).top() != thumbnails.at(i - 1).top())
            found.append(0);
        ++found.last();
        // Each thumbnail must be the one in the same column of the first row, moved straight down:
        // number 9 of four columns is compared with number 1. This also holds a short last row to
        // the left.
        QCOMPARE(thumbnails.at(i), thumbnails.at(i % columns).translated(0, thumbnails.at(i).top() - thumbnails.at(i % columns).top()));
        QCOMPARE(sheet.copy(thumbnails.at(i)).convertToFormat(QImage::Format_RGB32),
                 testsupport::readableDrawing(numberedSlide(i), QSize(40, 30)));
    }
    QCOMPARE(found, rows);
    // The margins on the left and right are alike.
    QCOMPARE(sheet.width() - 1 - thumbnails.at(rows.first() - 1).right(), thumbnails.first().left());
}

// A library of any size fits a PDF: one page per screenful, every page alike,
// every thumbnail an image of its own.
void SheetTest::thousandSlidesAsPdfPages()
{
    QList<NamedBytes> slides;
    for (int i = 0; i < 1000; ++i)
        slides.append(entry("SLIDE" + QByteArray::number(i), numberedSlide(i), 2));
    QVERIFY(writeFile(path("thousand.slb"), slideLibrary(slides)));
    // Without --cell and --columns, so the defaults decide how many thumbnails a page holds; the
    // test asks only for more than ten pages.
    const ProgramRun run = runTool({"sheet", path("thousand.slb"), "-o", path("sheet.pdf")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(run.err.isEmpty());
    const QByteArray pdf = readFile(path("sheet.pdf"));
    QVERIFY(pdf.startsWith("%PDF-"));
    const int pages = testsupport::pdfPageCount(pdf);
    QVERIFY2(pages > 10, qPrintable(QString::number(pages)));
    // Slides 750 to 999 repeat the bytes of 0 to 249, so this counts an image for each entry, not
    // for each different picture.
    QCOMPARE(testsupport::pdfImageCount(pdf), 1000);
    QRegularExpression mediaBox(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]"));
    QStringList boxes;
    // Latin-1 turns each byte into one character, so the binary parts of the PDF cannot upset the
    // search, and passing the size carries it past zero bytes. simplified() evens out the white
    // space, so only the numbers are compared.
    for (auto it = mediaBox.globalMatch(QString::fromLatin1(pdf.constData(), pdf.size())); it.hasNext();)
        boxes << it.next().captured(1).simplified();
    // One box per page. As there are more than ten pages, this also makes sure that first() below
    // has something to return.
    QCOMPARE(boxes.size(), pages);
    QCOMPARE(boxes.filter(boxes.first()).size(), pages);

    // Fewer slides than a page holds: one page.
    QVERIFY(writeFile(path("few.slb"), slideLibrary(slides.mid(0, 3))));
    QCOMPARE(runTool({"sheet", path("few.slb"), "-o", path("few.pdf")}).exitCode, 0);
    QCOMPARE(testsupport::pdfPageCount(readFile(path("few.pdf"))), 1);
}

// The suffix names the format, --format where there is none; standard output
// gets a PNG unless --format says otherwise.
void SheetTest::formats_data()
{
    // A leading @ stands for the temporary directory, which does not exist yet when the rows are
    // made; formats() replaces it.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("output");    // empty: standard output
    QTest::addColumn<QByteArray>("start");  // of the bytes written
    QTest::newRow("png") << QStringList{"-o", "@sheet.png"} << "@sheet.png" << QByteArray("\x89PNG");
    QTest::newRow("pdf, suffix in capitals") << QStringList{"-o", "@sheet.PDF"} << "@sheet.PDF" << QByteArray("%PDF-");
    QTest::newRow("bmp") << QStringList{"-o", "@sheet.bmp"} << "@sheet.bmp" << QByteArray("BM");
    QTest::newRow("no suffix, --format") << QStringList{"-o", "@sheet", "--format", "pdf"} << "@sheet"
                                         << QByteArray("%PDF-");
    QTest::newRow("standard output") << QStringList{"-o", "-"} << QString() << QByteArray("\x89PNG");
    QTest::newRow("standard output, --format") << QStringList{"-o", "-", "--format", "PDF"} << QString()
                                               << QByteArray("%PDF-");
}

void SheetTest::formats()
{
    QFETCH(QStringList, options);
    QFETCH(QString, output);
    QFETCH(QByteArray, start);
    QVERIFY(writeFile(path("lib.slb"), slideLibrary({entry("ONE", numberedSlide(1), 2)})));
    // QFETCH made a local copy, so changing it in place leaves the test data alone.
    for (QString& option : options) {
        if (option.startsWith(QLatin1Char('@')))
            option = path(option.mid(1));
    }
    // QProcess keeps the two channels apart by default, so the picture's bytes can be read from
    // standard output unmixed while standard error must be empty.
    QProcess process;
    process.setProcessEnvironment(testsupport::localeEnvironment());
    process.start(testsupport::toolPath(), QStringList{"sheet", path("lib.slb")} + options);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardError(), QByteArray());
    const QByteArray written = output.isEmpty() ? process.readAllStandardOutput() : readFile(path(output.mid(1)));
    // On failure the message shows the first eight bytes in hex, as they may not be printable.
    QVERIFY2(written.startsWith(start), written.left(8).toHex().constData());
}

// Every refusal: its exit code, a last line on standard error that names the
// subject, and no sheet written.
void SheetTest::refusals_data()
{
    // Exit code 2 goes with a faulty command line, 1 with files, formats or sizes that turn out to
    // be unusable. An @ again stands for the temporary directory, and an empty notCreated skips
    // the check for a missing output.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("notCreated");

    const QString png = QStringLiteral("@out.png");
    QTest::newRow("no output") << QStringList{"sheet", "@lib.slb"} << 2 << "-o" << QString();
    QTest::newRow("no input") << QStringList{"sheet", "-o", png} << 2 << "sheet" << png;
    // Values that can never work are usage errors, named with their option.
    QTest::newRow("no columns") << QStringList{"sheet", "@lib.slb", "-o", png, "--columns", "0"} << 2
                                << "sheet: --columns 0: " << png;
    QTest::newRow("columns not a number") << QStringList{"sheet", "@lib.slb", "-o", png, "--columns", "six"} << 2
                                          << "sheet: --columns six: " << png;
    QTest::newRow("cell too small") << QStringList{"sheet", "@lib.slb", "-o", png, "--cell", "8x8"} << 2
                                    << "sheet: --cell 8x8: " << png;
    // 5000 is refused as an option value, while 4096 and a height of 16 in the last two rows pass
    // that check and fail only on the size of the whole.
    QTest::newRow("cell too large") << QStringList{"sheet", "@lib.slb", "-o", png, "--cell", "5000x100"} << 2
                                    << "sheet: --cell 5000x100: " << png;
    QTest::newRow("bad background") << QStringList{"sheet", "@lib.slb", "-o", png, "--background", "nocolour"} << 2
                                    << "sheet: --background nocolour: " << png;
    QTest::newRow("transparent background") << QStringList{"sheet", "@lib.slb", "-o", png, "--background", "transparent"}
                                            << 2 << "sheet: --background transparent: " << png;
    QTest::newRow("unknown format") << QStringList{"sheet", "@lib.slb", "-o", "@out.xyz"} << 1 << "xyz" << "@out.xyz";
    QTest::newRow("unknown --format") << QStringList{"sheet", "@lib.slb", "-o", png, "--format", "svgz"} << 2
                                      << "sheet: --format svgz: " << png;
    QTest::newRow("missing input") << QStringList{"sheet", "@lib.slb", "@none.slb", "-o", png} << 1 << "none.slb" << png;
    QTest::newRow("input neither library nor slide")
        << QStringList{"sheet", "@text.txt", "-o", png} << 1 << "neither a library nor a slide" << png;
    QTest::newRow("input not a regular file") << QStringList{"sheet", "/dev/null", "-o", png} << 1 << "/dev/null" << png;
    // The slide is named .png so that the output's suffix is a valid format and only the clash can
    // be refused. The file exists beforehand, so refusals() checks that its bytes are unchanged
    // instead.
    QTest::newRow("output is an input") << QStringList{"sheet", "@slide.png", "-o", "@slide.png"} << 1 << "input"
                                        << QString();
    QTest::newRow("library without slides") << QStringList{"sheet", "@empty.slb", "-o", png} << 1 << "no entries" << png;
    // Nine slides in one column make a picture at least 9 * 4096 = 36864 pixels high, and the
    // message has to mention PDF.
    QTest::newRow("picture beyond the size limit")
        << QStringList{"sheet", "@lib.slb", "-o", png, "--columns", "1", "--cell", "4096x4096"} << 1 << "PDF" << png;
    // Nine columns of 4096 are at least 36864 wide, too much for a PDF page as well.
    QTest::newRow("page beyond the size limit")
        << QStringList{"sheet", "@lib.slb", "-o", "@out.pdf", "--columns", "9", "--cell", "4096x16"} << 1 << "PDF page"
        << "@out.pdf";
}

void SheetTest::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, named);
    QFETCH(QString, notCreated);
    QList<NamedBytes> slides;
    // The two size limit rows rely on these nine entries: with fewer, the column would be shorter,
    // and the row narrower, since a sheet is no wider than its entries need.
    for (int i = 0; i < 9; ++i)
        slides.append(entry("S" + QByteArray::number(i), numberedSlide(i), 2));
    QVERIFY(writeFile(path("lib.slb"), slideLibrary(slides)));
    QVERIFY(writeFile(path("empty.slb"), slideLibrary({})));
    QVERIFY(writeFile(path("text.txt"), "not a slide"));
    QVERIFY(writeFile(path("slide.png"), numberedSlide(1)));

    for (QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('@')))
            argument = path(argument.mid(1));
    }
    const ProgramRun run = runTool(arguments);
    QCOMPARE(run.exitCode, exitCode);
    const QStringList said = lines(run.err);
    QVERIFY(!said.isEmpty());
    for (const QString& line : said)
        QVERIFY2(line.startsWith("dozuvoze: "), qPrintable(line));
    // Other lines may come before it, but the reason for the refusal has to be in the last one.
    QVERIFY2(said.last().contains(named), qPrintable(run.err));
    if (!notCreated.isEmpty())
        QVERIFY(!QFile::exists(path(notCreated.mid(1))));
    QCOMPARE(readFile(path("slide.png")), numberedSlide(1));
    // No temporary file is left behind either.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).filter(".tmp"), QStringList());
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included here,
// after the class.
DOZUVOZE_TEST_MAIN_REQUIRING(SheetTest, testsupport::toolMissing())
#include "tst_sheet.moc"
