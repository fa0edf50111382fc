// The dozuvoze command-line tool, run as a process.

#include <QtTest>

#ifdef DOZUVOZE_TOOL_PATH
#include "ProgramRun.h"
#include "TestWriters.h"

#include "DoZuvoze.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>

using namespace testwriters;
using Run = testsupport::ProgramRun;
using testsupport::lineCount;
using testsupport::localeEnvironment;
using testsupport::runTool;

namespace {

// 100 x 100 pixels by default: a red line across at slide y 50, a blue box.
SlideWriter pictureSlide(bool bigEndian = false)
{
    // The two numbers are the highest dot positions, not sizes, so 99 and 99 give an image of 100
    // x 100 pixels, which renderFormats checks.
    SlideWriter w(99, 99, bigEndian);
    w.colour(1).vector(0, 50, 99, 50);
    // The box covers slide x 10 to 40 and y 60 to 90. Slide y counts upwards, so in an image at
    // scale 1 it lies on rows 9 to 39; the pixel checks of the render tests rest on these numbers.
    w.colour(5).fill({{10, 60}, {40, 60}, {40, 90}, {10, 90}});
    w.end();
    return w;
}

} // namespace

// Runs the tool as a separate process and judges it by exit code, output streams and the files it
// leaves. Qt Test calls init() before each test function and before each data row, so every run
// starts from the same freshly written fixture directory and no test depends on what an earlier
// one left there. Rows of a _data function are built before init() has run for them, which is why
// they hold placeholders instead of real paths; the test function puts in the paths just before it
// starts the tool.
class ToolTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    // Qt Test pairs the slots by name: NAME_data fills the table and NAME runs once per row.
    // Renaming one of the two without the other breaks the pair.
    void badInputs_data();
    void badInputs();

    void renderFormats_data();
    void renderFormats();
    void renderSizeAndBackground();
    void renderLibraryEntries();
    void renderFindsLibraryOnSearchPath();
    void renderWithoutDisplayOrPlatform();
    void renderReadmeExample();

    void infoCounts();
    void listCreateExtractRoundTrip();
    void createReportsProgressLines();
    void createBatchesProgressLines();
    void imageLibraryAddDeleteType();
    void slideLibraryAddReplaceDeleteRename();
    void imageLibraryReplaceAndRename();
    void extractImageLibraryEntries();

    void oneSearchRule_data();
    void oneSearchRule();
    void listMarksDamageAndExitsOne_data();
    void listMarksDamageAndExitsOne();
    void listKeepsOneLinePerEntryInColumns();
    void emptiedImageLibrary();
    void emptiedImageLibraryIsAddedToUnderTheLock();

private:
    // Needs a directory made by init(), so it must not be called from a _data function: for the
    // first test m_dir is still null there.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Replaced by each init(); dropping the old object also removes its directory from disk.
    QScopedPointer<QTemporaryDir> m_dir;
};

// Writes the fixtures that the tests share. badInputs_data names these files and quotes their
// contents in its expected messages, so a change here has to be followed there.
void ToolTest::init()
{
    // Resetting destroys the previous QTemporaryDir, which deletes its directory with everything a
    // former row wrote into it.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(writeFile(path("good.sld"), pictureSlide().bytes()));
    // The length of this text is part of a test: the row "create over a text file" expects the
    // error to call it a file of 34 bytes.
    QVERIFY(writeFile(path("text.txt"), "just some text, not a slide at all"));
    // Just the first 20 bytes of a good slide, for the row about a truncated header.
    QVERIFY(writeFile(path("short.sld"), pictureSlide().bytes().left(20)));
    QVERIFY(writeFile(path("cut.sld"), SlideWriter(99, 99).vector(1, 1, 5, 5).offsetVector(1, 1, 2, 2).bytes()));
    // Highest dots of 65535 mean a picture of 65536 x 65536 pixels, which the tool must refuse to
    // draw at its own size.
    QVERIFY(writeFile(path("huge.sld"), SlideWriter(65535, 65535).end().bytes()));
    QVERIFY(writeFile(path("flat.sld"), SlideWriter(100, 0).end().bytes()));
    QVERIFY(writeFile(path("slides.slb"), slideLibrary({{"DOOR", pictureSlide().bytes()}})));
    // The base name is 32 bytes long, one more than the 31 that a slide library name may have. The
    // row "create with a name of 32 bytes" uses this file.
    QVERIFY(writeFile(path(QString(32, 'N') + ".sld"), pictureSlide().bytes()));
    // The last number of an entry is its type code: 0 is a bitmap, 1 a metafile, 2 a slide. Code 9
    // belongs to none of them and serves the rows about an unknown type.
    QVERIFY(writeFile(path("img.lib"), imageLibrary({{"PIC", bmpFile(QSize(4, 2), qRgb(0, 255, 0)), 0},
                                                      {"META", placeableMetafile(), 1},
                                                      {"PLAN", pictureSlide().bytes(), 2},
                                                      {"ODD", "????", 9}})));
}

// Every failure: its exit code, exactly one line on standard error naming the
// subject, no output file, and the library files as they were.
void ToolTest::badInputs_data()
{
    // The values streamed into a row must follow the order of these columns, and badInputs()
    // fetches them by these names.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("named");      // text the error line must hold
    QTest::addColumn<QString>("notCreated"); // file that must not exist afterwards

    // "@" stands for the fixture directory, whose name is not known yet while the rows are built.
    // badInputs() replaces it in the arguments and in the notCreated column.
    const QString out = QStringLiteral("@out.png");
    // Puts the command name in front, so render({}) is the bare command "render" without
    // arguments.
    auto render = [&](const QStringList& extra) { return QStringList{"render"} + extra; };
    // Exit code 1 is expected where the command was well formed but a file, an entry or a name got
    // in the way; 2 is expected for a wrong command line.
    QTest::newRow("missing slide") << render({"@none.sld", "-o", out}) << 1 << "none.sld" << out;
    QTest::newRow("not a slide") << render({"@text.txt", "-o", out}) << 1 << "text.txt" << out;
    QTest::newRow("truncated header") << render({"@short.sld", "-o", out}) << 1 << "short.sld" << out;
    QTest::newRow("slide cut inside an offset vector") << render({"@cut.sld", "-o", out}) << 1 << "cut.sld" << out;
    QTest::newRow("slide of zero height") << render({"@flat.sld", "-o", out}) << 1 << "flat.sld" << out;
    QTest::newRow("own size too large") << render({"@huge.sld", "-o", out}) << 1 << "huge.sld" << out;
    // The message has to say what the file is, so the expected text is "slide library" and not the
    // file name.
    QTest::newRow("library given as a slide") << render({"@slides.slb", "-o", out}) << 1 << "slide library" << out;
    // The directory nodir is not made by init(), so the output cannot be opened there.
    QTest::newRow("unwritable output directory")
        << render({"@good.sld", "-o", "@nodir/out.png"}) << 1 << "out.png" << "@nodir/out.png";
    QTest::newRow("unknown image format") << render({"@good.sld", "-o", "@out.xyz"}) << 1 << "out.xyz" << "@out.xyz";
    // Values that can never work are usage errors, named with their option.
    QTest::newRow("size zero") << render({"@good.sld", "-o", out, "--size", "0x5"}) << 2 << "dozuvoze: render: --size 0x5: "
                               << out;
    QTest::newRow("size beyond 32768") << render({"@good.sld", "-o", out, "--size", "40000x10"}) << 2
                                       << "render: --size 40000x10: " << out;
    // Each side is within the limit of 32768, but together they make 1,073,741,824 pixels. This
    // row needs a check on the product, which the row before it does not reach.
    QTest::newRow("size of too many pixels")
        << render({"@good.sld", "-o", out, "--size", "32768x32768"}) << 2 << "render: --size 32768x32768: " << out;
    QTest::newRow("size not a size") << render({"@good.sld", "-o", out, "--size", "big"}) << 2 << "render: --size big: "
                                     << out;
    QTest::newRow("size without a height") << render({"@good.sld", "-o", out, "--size", "5x"}) << 2
                                           << "render: --size 5x: " << out;
    QTest::newRow("bad colour") << render({"@good.sld", "-o", out, "--background", "nocolour"}) << 2
                                << "render: --background nocolour: " << out;
    // Qt reads eight hex digits as alpha, red, green, blue, so this is red with alpha 0x80. It
    // parses as a colour and has to be refused for its alpha, unlike "nocolour", which does not
    // parse.
    QTest::newRow("colour with alpha") << render({"@good.sld", "-o", out, "--background", "#80ff0000"}) << 2
                                       << "render: --background #80ff0000: " << out;
    // The background is a valid one; it is the output suffix that makes it impossible. So the same
    // value can be right for png and a usage error for jpg.
    QTest::newRow("transparent into a format without alpha")
        << render({"@good.sld", "-o", "@out.jpg", "--background", "transparent"}) << 2
        << "render: --background transparent: the jpg format has no alpha channel" << "@out.jpg";
    QTest::newRow("transparent into bmp")
        << render({"@good.sld", "-o", "@out.bmp", "--background", "transparent"}) << 2
        << "render: --background transparent: the bmp format" << "@out.bmp";
    // Here the png output could hold the transparency, and the conflict is with --host-view
    // instead.
    QTest::newRow("transparent host view")
        << render({"@good.sld", "-o", out, "--background", "transparent", "--host-view"}) << 2
        << "render: --background transparent: --host-view" << out;
    // The entry exists and its type is known, so the error must give the reason and not claim that
    // the entry is missing.
    QTest::newRow("metafile entry") << render({"@img.lib", "META", "-o", out}) << 1 << "metafile entries cannot be drawn" << out;
    QTest::newRow("no such entry") << render({"@img.lib", "NOPE", "-o", out}) << 1 << "NOPE" << out;
    QTest::newRow("unknown entry type") << render({"@img.lib", "ODD", "-o", out}) << 1 << "unknown type code 9" << out;
    QTest::newRow("no such slide") << render({"@slides.slb", "WINDOW", "-o", out}) << 1 << "WINDOW" << out;
    // The name has no suffix, so the tool also looks for nolib.slb and nolib.SLB before it gives
    // up.
    QTest::newRow("library missing, no .slb found")
        << render({"@nolib", "DOOR", "-o", out}) << 1 << "nolib" << out;
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "frobnicate" << QString();
    QTest::newRow("no command") << QStringList{} << 2 << "no command" << QString();
    QTest::newRow("thumbnail of size 0") << QStringList{"thumbnail", "@good.sld", "@thumb.png", "0"} << 2
                                         << "not a thumbnail size" << "@thumb.png";
    QTest::newRow("thumbnail of a negative size") << QStringList{"thumbnail", "@good.sld", "@thumb.png", "-1"} << 2
                                                  << "thumbnail: -1: not a thumbnail size" << "@thumb.png";
    QTest::newRow("thumbnail of a size past the largest")
        << QStringList{"thumbnail", "@good.sld", "@thumb.png", "4097"} << 2 << "thumbnail: 4097: not a thumbnail size"
        << "@thumb.png";
    // The output is the input library. The notCreated column stays empty because the file must go
    // on existing; the byte comparison in badInputs() shows that it was not overwritten.
    QTest::newRow("thumbnail over its library")
        << QStringList{"thumbnail", "@slides.slb", "@slides.slb", "128"} << 1 << "is also an input" << QString();
    QTest::newRow("thumbnail of no slide") << QStringList{"thumbnail", "@text.txt", "@thumb.png", "128"} << 1
                                           << "text.txt" << "@thumb.png";
    QTest::newRow("render without arguments") << render({}) << 2 << "render" << QString();
    // Without -o there is no output file to look for, hence the empty last column. The comparison
    // of the directory listings still finds a file made under any other visible name.
    QTest::newRow("render without -o") << render({"@good.sld"}) << 2 << "-o" << QString();
    QTest::newRow("unknown option") << render({"@good.sld", "-o", out, "--frob"}) << 2 << "frob" << out;
    QTest::newRow("extract without name") << QStringList{"extract", "@slides.slb"} << 2 << "extract" << QString();
    QTest::newRow("add without --type") << QStringList{"add", "@img.lib", "X", "@good.sld"} << 2 << "--type" << QString();
    QTest::newRow("add with a bad --type") << QStringList{"add", "@img.lib", "X", "@good.sld", "--type", "jpeg"} << 2
                                           << "jpeg" << QString();

    QTest::newRow("list not a library") << QStringList{"list", "@text.txt"} << 1 << "text.txt" << QString();
    QTest::newRow("info not a slide") << QStringList{"info", "@text.txt"} << 1 << "text.txt" << QString();
    QTest::newRow("type of a missing entry") << QStringList{"type", "@img.lib", "NOPE"} << 1 << "NOPE" << QString();
    QTest::newRow("type of a missing slide") << QStringList{"type", "@slides.slb", "NOPE"} << 1 << "NOPE" << QString();
    QTest::newRow("extract missing entry")
        << QStringList{"extract", "@slides.slb", "NOPE", "-o", "@x.sld"} << 1 << "NOPE" << "@x.sld";
    QTest::newRow("extract entry of unknown type")
        << QStringList{"extract", "@img.lib", "ODD", "-o", "@x.bin"} << 1 << "ODD" << "@x.bin";
    QTest::newRow("create from a non-slide")
        << QStringList{"create", "@new.slb", "@good.sld", "@text.txt"} << 1 << "text.txt" << "@new.slb";
    QTest::newRow("create from a missing file")
        << QStringList{"create", "@new.slb", "@good.sld", "@none.sld"} << 1 << "none.sld" << "@new.slb";
    // Slide names are the base names of the files in upper case, so good.sld and GOOD.sld both ask
    // for the name GOOD.
    QTest::newRow("create with two slides of one name")
        << QStringList{"create", "@new.slb", "@good.sld", "@nodir/../GOOD.sld"} << 1 << "GOOD" << "@new.slb";
    QTest::newRow("create from a slide library")
        << QStringList{"create", "@new.slb", "@good.sld", "@slides.slb"} << 1 << "slides.slb: is a slide library" << "@new.slb";
    QTest::newRow("create from an image library")
        << QStringList{"create", "@new.slb", "@img.lib"} << 1 << "img.lib: is an image library" << "@new.slb";
    // 32 bytes against a limit of 31, the smallest length that must be refused.
    QTest::newRow("create with a name of 32 bytes")
        << QStringList{"create", "@new.slb", "@" + QString(32, 'N') + ".sld"} << 1 << "at most 31 bytes" << "@new.slb";
    // 34 is the length of the text that init() writes to text.txt. An existing file that is no
    // library must not be replaced by a new one.
    QTest::newRow("create over a text file")
        << QStringList{"create", "@text.txt", "@good.sld"} << 1 << "text.txt: is a file of 34 bytes that is neither"
        << QString();
    QTest::newRow("info of a bitmap entry")
        << QStringList{"info", "@img.lib", "PIC"} << 1 << "the entry PIC is a bitmap, not a slide" << QString();
    // Asked for as "meta", reported as META: the lookup ignores letter case and the message uses
    // the name as it is stored.
    QTest::newRow("info of a metafile entry")
        << QStringList{"info", "@img.lib", "meta"} << 1 << "the entry META is a metafile, not a slide" << QString();
    QTest::newRow("info of a library alone")
        << QStringList{"info", "@img.lib"} << 1 << "is an image library, not a slide" << QString();
    QTest::newRow("list with an unknown option")
        << QStringList{"list", "--frob", "@slides.slb"} << 2 << "list: unknown option frob" << QString();
    QTest::newRow("list with a missing value")
        << QStringList{"list", "@slides.slb", "--search-path"} << 2 << "--search-path needs a value" << QString();
    QTest::newRow("list, found nowhere")
        << QStringList{"list", "@nolib"} << 1 << "nolib: no such file, and neither nolib.slb nor nolib.SLB" << QString();
    // The suffix is given already, so the message must name nolib.slb and nolib.SLB and not a
    // doubled nolib.slb.slb.
    QTest::newRow("type, found nowhere")
        << QStringList{"type", "@nolib.slb", "X"} << 1 << "neither nolib.slb nor nolib.SLB" << QString();
    QTest::newRow("create into a missing directory")
        << QStringList{"create", "@nodir/new.slb", "@good.sld"} << 1 << "new.slb" << "@nodir/new.slb";
    QTest::newRow("add a missing source")
        << QStringList{"add", "@img.lib", "X", "@none.sld", "--type", "slide"} << 1 << "none.sld" << QString();
    QTest::newRow("add a source unlike its type")
        << QStringList{"add", "@img.lib", "X", "@text.txt", "--type", "slide"} << 1 << "text.txt" << QString();
    // The image plugin of the build tree reads slides: a slide still is no bitmap.
    QTest::newRow("add a slide as a bitmap")
        << QStringList{"add", "@img.lib", "X", "@good.sld", "--type", "bitmap"} << 1 << "good.sld" << QString();
    QTest::newRow("add a taken name")
        << QStringList{"add", "@img.lib", "PLAN", "@good.sld", "--type", "slide"} << 1 << "exists already" << QString();
    // Adding to a library that does not exist is refused with a pointer to --create, so that a
    // mistyped name does not leave a new library behind.
    QTest::newRow("add to a missing library")
        << QStringList{"add", "@nolib.lib", "X", "@good.sld", "--type", "slide"} << 1 << "--create" << "@nolib.lib";
    // Slide libraries: every refusal leaves the library (checked below) byte for byte.
    QTest::newRow("add a bitmap to a slide library")
        << QStringList{"add", "@slides.slb", "X", "@good.sld", "--type", "bitmap"} << 1 << "slides only" << QString();
    // In a slide library "door" counts as taken when DOOR is there, and the message gives the
    // stored spelling.
    QTest::newRow("add a taken slide name")
        << QStringList{"add", "@slides.slb", "door", "@good.sld"} << 1 << "DOOR exists already" << QString();
    QTest::newRow("add a slide name of 32 bytes")
        << QStringList{"add", "@slides.slb", QString(32, 'N'), "@good.sld"} << 1 << "1 to 31 bytes" << QString();
    QTest::newRow("add a slide name with characters no name holds")
        << QStringList{"add", "@slides.slb", QString(40, QChar(0x20AC)), "@good.sld"} << 1 << "entry name" << QString();
    QTest::newRow("add a non-slide to a slide library")
        << QStringList{"add", "@slides.slb", "TEXT", "@text.txt"} << 1 << "text.txt: not a slide" << QString();
    QTest::newRow("add a missing slide")
        << QStringList{"add", "@slides.slb", "X", "@none.sld"} << 1 << "none.sld" << QString();
    // The library is both source and target. The tool has to notice this and refuse, and the slide
    // library must come out unchanged.
    QTest::newRow("add a slide library to itself")
        << QStringList{"add", "@slides.slb", "SELF", "@slides.slb"} << 1 << "library itself" << QString();
    QTest::newRow("add --create a slide library from a non-slide")
        << QStringList{"add", "@new.slb", "X", "@text.txt", "--create"} << 1 << "text.txt" << "@new.slb";
    QTest::newRow("add to a missing slide library")
        << QStringList{"add", "@new.slb", "X", "@good.sld"} << 1 << "--create" << "@new.slb";
    QTest::newRow("replace a missing slide")
        << QStringList{"add", "@slides.slb", "WINDOW", "@good.sld", "--replace"} << 1 << "no slide named WINDOW"
        << QString();
    // --replace needs an entry that is there, so it must not bring a missing library into being
    // either.
    QTest::newRow("replace in a missing library")
        << QStringList{"add", "@new.slb", "DOOR", "@good.sld", "--replace"} << 1 << "--replace" << "@new.slb";
    QTest::newRow("replace a missing image library entry")
        << QStringList{"add", "@img.lib", "NOPE", "@good.sld", "--type", "slide", "--replace"} << 1 << "NOPE"
        << QString();
    QTest::newRow("delete a missing slide")
        << QStringList{"delete", "@slides.slb", "WINDOW"} << 1 << "no slide named WINDOW" << QString();
    QTest::newRow("rename a missing slide")
        << QStringList{"rename", "@slides.slb", "WINDOW", "PANE"} << 1 << "no slide named WINDOW" << QString();
    QTest::newRow("rename a slide to 32 bytes")
        << QStringList{"rename", "@slides.slb", "DOOR", QString(32, 'N')} << 1 << "1 to 31 bytes" << QString();
    // An empty argument is still passed on and counts as the new name, so this is exit code 1 for
    // a bad name. Leaving the argument out, as a later row does, is a usage error with exit code
    // 2.
    QTest::newRow("rename a slide to an empty name")
        << QStringList{"rename", "@slides.slb", "DOOR", ""} << 1 << "empty" << QString();
    // Two rules meet in image libraries: a new name clashes with an existing one whatever its
    // letter case, here "pic" with PIC, while the entry to be renamed must be spelled exactly, as
    // the next row shows.
    QTest::newRow("rename an image library entry to a taken name")
        << QStringList{"rename", "@img.lib", "PLAN", "pic"} << 1 << "PIC exists already" << QString();
    QTest::newRow("rename an image library entry in other letter case")
        << QStringList{"rename", "@img.lib", "plan", "SITE"} << 1 << "exactly plan" << QString();
    QTest::newRow("rename in what is no library")
        << QStringList{"rename", "@text.txt", "A", "B"} << 1 << "text.txt" << QString();
    QTest::newRow("rename without its new name") << QStringList{"rename", "@slides.slb", "DOOR"} << 2 << "rename"
                                                 << QString();
    // 256 bytes, one over the limit of 255 that the message must mention.
    QTest::newRow("add a name of 256 bytes")
        << QStringList{"add", "@img.lib", QString(256, 'n'), "@good.sld", "--type", "slide"} << 1 << "255" << QString();
    // A "#file=" argument is not passed to the tool. It tells badInputs() to put a file of that
    // name into the directory before the run and to check afterwards that its contents are
    // unchanged.
    QTest::newRow("add with a backup left over")
        << QStringList{"add", "@img.lib", "X", "@good.sld", "--type", "slide", "#file=img.bak"} << 1 << "img.bak"
        << QString();
    QTest::newRow("delete with a backup left over")
        << QStringList{"delete", "@img.lib", "PLAN", "#file=img.bak"} << 1 << "img.bak" << QString();
    // init() writes no gone.lib, so just the backup stands there. The tool has to point to the
    // backup and not merely report a missing library.
    QTest::newRow("delete from a library an interrupted change removed")
        << QStringList{"delete", "@gone.lib", "PLAN", "#file=gone.bak"} << 1 << "gone.bak" << "@gone.lib";
    // Even with --create no new library may be started here, because gone.bak may hold the last
    // good state of the one that is gone.
    QTest::newRow("create a library where an interrupted change left a backup")
        << QStringList{"add", "@gone.lib", "X", "@good.sld", "--type", "slide", "--create", "#file=gone.bak"} << 1
        << "gone.bak" << "@gone.lib";
    // The backup takes the library's name with the suffix bak, so a library called img.bak would
    // be its own backup. The file holds plain text, yet the error must be about the suffix.
    QTest::newRow("change a library named .bak")
        << QStringList{"delete", "@img.bak", "PLAN", "#file=img.bak"} << 1 << "suffix is bak" << QString();
    QTest::newRow("delete a missing entry") << QStringList{"delete", "@img.lib", "NOPE"} << 1 << "NOPE" << QString();
    // Looking up an entry ignores letter case, but deleting from an image library does not: "plan"
    // must not remove PLAN.
    QTest::newRow("delete in other letter case")
        << QStringList{"delete", "@img.lib", "plan"} << 1 << "exactly plan" << QString();
}

// Runs one row: it resolves the placeholders, records the state of the directory, starts the tool
// and then compares. A failing QVERIFY or QCOMPARE returns from the function, so the later checks
// of that row are not made.
void ToolTest::badInputs()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, named);
    QFETCH(QString, notCreated);

    // The closing slash belongs to the prefix, so that "@good.sld" becomes DIR/good.sld.
    const QString dirPrefix = m_dir->path() + QLatin1Char('/');
    QString standing; // "#file=NAME": a file (a backup, say) that stands there before the run
    QStringList resolved;
    for (const QString& argument : arguments) {
        // The marker "#file=" has 6 characters, so mid(6) is the bare file name; "#file=img.bak"
        // leaves "img.bak".
        if (argument.startsWith(QLatin1String("#file=")))
            standing = path(argument.mid(6));
        else
            resolved << QString(argument).replace(QLatin1Char('@'), dirPrefix);
    }
    // This has to come before the listing below, otherwise the standing file would look like
    // something the tool had made.
    if (!standing.isEmpty())
        QVERIFY(writeFile(standing, "an old backup"));
    // The state before the run. These reads must stay ahead of runTool(), since the comparisons at
    // the end are made against them.
    const QByteArray libraryBefore = readFile(path("img.lib"));
    const QByteArray slideLibraryBefore = readFile(path("slides.slb"));
    const QStringList filesBefore = QDir(m_dir->path()).entryList(QDir::Files);

    const Run run = runTool(resolved);
    QCOMPARE(run.exitCode, exitCode);
    // Exactly one line, so neither a second message nor a stray library warning may appear on
    // standard error.
    QVERIFY2(lineCount(run.err) == 1, qPrintable(run.err));
    QVERIFY2(run.err.startsWith(QLatin1String("dozuvoze: ")), qPrintable(run.err));
    QVERIFY2(run.err.contains(named), qPrintable(run.err));
    // The column is empty for rows without an output file. It is also empty where the output is a
    // file that init() wrote, which has to be there afterwards.
    if (!notCreated.isEmpty())
        QVERIFY(!QFileInfo::exists(QString(notCreated).replace(QLatin1Char('@'), dirPrefix)));
    QCOMPARE(readFile(path("img.lib")), libraryBefore);
    QCOMPARE(readFile(path("slides.slb")), slideLibraryBefore);
    // Comparing the whole list also finds leftovers that no row names, such as a temporary file or
    // a new backup. Both lists come in the same default order, so they can be compared directly.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), filesBefore);
    if (!standing.isEmpty())
        QCOMPARE(readFile(standing), QByteArray("an old backup"));
}

void ToolTest::renderFormats_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("bigEndian");
    // Three suffixes and two byte orders make six rows. The byte order is that of the slide read,
    // not of the image written, so both rows of a suffix expect the same picture.
    for (const char* suffix : {"png", "ppm", "bmp"}) {
        QTest::addRow("%s little-endian", suffix) << QString::fromLatin1(suffix) << false;
        QTest::addRow("%s big-endian", suffix) << QString::fromLatin1(suffix) << true;
    }
}

void ToolTest::renderFormats()
{
    // Draws the same picture through each output format and checks single pixels of the file as it
    // is read back.
    QFETCH(QString, suffix);
    QFETCH(bool, bigEndian);
    QVERIFY(writeFile(path("pic.sld"), pictureSlide(bigEndian).bytes()));
    const QString out = path("pic." + suffix);
    const Run run = runTool({"render", path("pic.sld"), "-o", out});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Success has to be silent: even a warning on standard error fails the row.
    QVERIFY(run.err.isEmpty());
    // P6 is the mark of the binary form of PPM; the text form would start with P3.
    if (suffix == QLatin1String("ppm"))
        QCOMPARE(readFile(out).left(2), QByteArray("P6"));
    const QImage image(out, suffix.toLatin1().toUpper());
    QCOMPARE(image.size(), QSize(100, 100));
    // At its own size the slide is drawn at scale 1: slide y 50 lands on row 99 - 50.
    QCOMPARE(image.pixelColor(50, 49), QColor(Qt::red));
    // Row 50 is slide y 49, just below the red line. White here shows that the line is not shifted
    // down by one row and does not spread into it.
    QCOMPARE(image.pixelColor(50, 50), QColor(Qt::white));
    // Column 25, row 25 is slide x 25, y 99 - 25 = 74, inside the box of x 10 to 40 and y 60 to
    // 90.
    QCOMPARE(image.pixelColor(25, 25), QColor(Qt::blue));
    // Row 80 is slide y 19, clear of both the line and the box, so the default background shows:
    // white.
    QCOMPARE(image.pixelColor(80, 80), QColor(Qt::white));
    // The output name with .tmp added must be gone once the tool has finished.
    QVERIFY(!QFileInfo::exists(out + ".tmp"));
}

void ToolTest::renderSizeAndBackground()
{
    const QString out = path("wide.png");
    // The scale is the smaller of 200 / 100 and 100 / 100, which is 1, so the picture keeps its
    // size and (200 - 100) / 2 = 50 columns stay free on either side.
    const Run run = runTool({"render", path("good.sld"), "-o", out, "--size", "200x100", "--background", "#000000"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QImage image(out);
    QCOMPARE(image.size(), QSize(200, 100));
    // The square slide fills the height, centred: columns 50 to 149.
    QCOMPARE(image.pixelColor(100, 49), QColor(Qt::red));
    // Column 149 is the last one of the picture, slide x 99, where the red line ends. Column 150
    // is the first one of the background, so the two checks together pin the right edge.
    QCOMPARE(image.pixelColor(149, 49), QColor(Qt::red));
    QCOMPARE(image.pixelColor(150, 49), QColor(Qt::black));
    QCOMPARE(image.pixelColor(20, 50), QColor(Qt::black));
    // Column 75 is slide x 75 - 50 = 25 and row 25 is slide y 74: inside the blue box.
    QCOMPARE(image.pixelColor(75, 25), QColor(Qt::blue));
}

void ToolTest::renderLibraryEntries()
{
    // One run of the tool: the arguments without the output, the size the image must have, and one
    // pixel with its colour.
    struct Case { QStringList arguments; QSize size; QPoint at; QColor colour; };
    // Lower-case names must find entries stored in upper case. PIC is 4 x 2 pixels; fitted into 40
    // x 40 it is scaled by 10 to 40 x 20 and centred on rows 10 to 29. So row 20 is green, and row
    // 5 is background.
    const QList<Case> cases = {
        {{"render", path("slides.slb"), "door"}, QSize(100, 100), QPoint(50, 49), Qt::red},
        {{"render", path("img.lib"), "plan"}, QSize(100, 100), QPoint(25, 25), Qt::blue},
        {{"render", path("img.lib"), "PIC"}, QSize(4, 2), QPoint(3, 1), Qt::green},
        // A bitmap scaled to fit, proportions kept, centred on the background.
        {{"render", path("img.lib"), "PIC", "--size", "40x40", "--background", "black"}, QSize(40, 40), QPoint(20, 20), Qt::green},
        {{"render", path("img.lib"), "PIC", "--size", "40x40", "--background", "black"}, QSize(40, 40), QPoint(20, 5), Qt::black},
    };
    for (const Case& c : cases) {
        const QString out = path("entry.png");
        // All cases write to one file. Without the removal, a run that wrote nothing could pass on
        // the picture of the case before it.
        QFile::remove(out);
        const Run run = runTool(c.arguments + QStringList{"-o", out});
        QVERIFY2(run.exitCode == 0, qPrintable(c.arguments.join(' ') + ": " + run.err));
        const QImage image(out);
        QCOMPARE(image.size(), c.size);
        QCOMPARE(image.pixelColor(c.at), c.colour);
    }
}

void ToolTest::renderFindsLibraryOnSearchPath()
{
    // A directory apart from m_dir, so that the library can be found through the search path
    // alone.
    QTemporaryDir elsewhere;
    QVERIFY(writeFile(QDir(elsewhere.path()).filePath("symbols.slb"), slideLibrary({{"DOOR", pictureSlide().bytes()}})));
    const QString out = path("found.png");
    // "symbols" has neither directory nor suffix. The first search directory does not exist and
    // must be passed over without an error, so that the second one is still tried.
    Run run = runTool({"render", "symbols", "DOOR", "-o", out, "--search-path", "/nonexistent", "--search-path", elsewhere.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(QImage(out).pixelColor(50, 49), QColor(Qt::red));

    // Removed so that the existence check below speaks for the second run and not for the first.
    QFile::remove(out);
    QProcessEnvironment environment = testsupport::localeEnvironment();
    // The variable holds several directories separated by colons and is searched like the option,
    // including the step over a missing one.
    environment.insert("DOZUVOZE_SEARCH_PATH", "/nonexistent:" + elsewhere.path());
    run = runTool({"render", "symbols", "DOOR", "-o", out}, environment);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(QFileInfo::exists(out));
}

// No platform chosen: neither without a display nor with one that is gone.
void ToolTest::renderWithoutDisplayOrPlatform()
{
    // The empty string stands for no DISPLAY variable at all. The other value is set, but names a
    // display that does not answer.
    for (const QString& display : {QString(), QStringLiteral(":4711")}) {
        QProcessEnvironment environment = testsupport::localeEnvironment();
        // The environment of the test run may choose a platform itself. Were it kept, the tool
        // would not have to find one on its own, and the test would show nothing.
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        if (!display.isEmpty())
            environment.insert("DISPLAY", display);
        const QString out = path("nodisplay.png");
        QFile::remove(out);
        const Run run = runTool({"render", path("good.sld"), "-o", out}, environment);
        QCOMPARE(run.exitCode, 0);
        // Complaints of the platform code about a display would end up here, so an exit code of 0
        // alone is not enough.
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        QCOMPARE(QImage(out).size(), QSize(100, 100));
    }
}

// The first command of the README.
void ToolTest::renderReadmeExample()
{
    const QString out = path("floorplan.png");
    // DOZUVOZE_SOURCE_DIR is a string literal from the build, joined to the rest at compile time.
    // The test reads the example from the source tree and not a copy.
    const Run run = runTool({"render", QStringLiteral(DOZUVOZE_SOURCE_DIR "/examples/floorplan.sld"), "-o", out});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QImage image(out);
    // No --size is given, so this is the slide's own size. The pixels below are at scale 1, and
    // row 554 is slide y 599 - 554 = 45.
    QCOMPARE(image.size(), QSize(800, 600));
    QCOMPARE(image.pixelColor(200, 554), QColor(Qt::black));        // outer wall, colour 7 on white
    QCOMPARE(image.pixelColor(350, 150), QColor(Qt::white));        // bedroom floor
    QCOMPARE(image.pixelColor(170, 510), QColor(255, 127, 0));      // the sofa, colour 30
}

// Builds a slide with a known number of records of each kind and compares what the info command
// counts.
void ToolTest::infoCounts()
{
    SlideWriter slide(639, 349, true);
    // One vector, two common-endpoint vectors, one offset vector, and the first of two colour
    // records.
    slide.colour(1).vector(10, 10, 50, 50).commonEndpoint(5, 5).commonEndpoint(1, 1).offsetVector(1, 1, 2, 2);
    // The word 0x9000 has to be counted as skipped, and reading must go on after it: the colour
    // record and the end record that follow are expected in the output too.
    slide.fill({{1, 1}, {9, 1}, {9, 9}}).word(0x9000).colour(7).end();
    QVERIFY(writeFile(path("counted.sld"), slide.bytes()));
    const Run run = runTool({"info", path("counted.sld")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QMap<QString, QString> fields;
    for (const QString& line : run.out.split('\n', Qt::SkipEmptyParts)) {
        // Splits at the first colon, so a value may hold colons itself. A line without a colon is
        // filed whole under its own text and disturbs no other field.
        const int colon = line.indexOf(':');
        fields.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    QCOMPARE(fields.value("byte order"), QStringLiteral("big-endian"));
    QCOMPARE(fields.value("high X dot"), QStringLiteral("639"));
    QCOMPARE(fields.value("high Y dot"), QStringLiteral("349"));
    QCOMPARE(fields.value("vectors"), QStringLiteral("1"));
    QCOMPARE(fields.value("common-endpoint vectors"), QStringLiteral("2"));
    QCOMPARE(fields.value("offset vectors"), QStringLiteral("1"));
    QCOMPARE(fields.value("fill polygons"), QStringLiteral("1"));
    QCOMPARE(fields.value("colour records"), QStringLiteral("2"));
    QCOMPARE(fields.value("skipped"), QStringLiteral("1"));
    // The colours used, in rising order, each with its RGB value.
    QCOMPARE(fields.value("colours"), QStringLiteral("1 (255,0,0), 7 (255,255,255)"));
    // Measured against data() and not bytes(), the call that supplies the contents of the file
    // itself.
    QCOMPARE(fields.value("data length"), QStringLiteral("%1 bytes").arg(slide.data().size()));
    QVERIFY(fields.value("end").startsWith("end record"));
}

void ToolTest::listCreateExtractRoundTrip()
{
    const QByteArray door = pictureSlide(false).bytes();
    // A different size, other contents and the other byte order than the first slide, so that
    // mixing up the two entries would show.
    const QByteArray window = SlideWriter(10, 10, true).vector(1, 1, 9, 9).end().bytes();
    QVERIFY(writeFile(path("Door.sld"), door));
    QVERIFY(writeFile(path("window.pane.sld"), window));
    Run run = runTool({"create", path("house.slb"), path("Door.sld"), path("window.pane.sld")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Names become upper case and lose just the last suffix: window.pane.sld gives WINDOW.PANE.
    // The slides themselves go in byte for byte, each in its own byte order.
    QCOMPARE(readFile(path("house.slb")),
             slideLibrary({{"DOOR", door}, {"WINDOW.PANE", window}}));

    run = runTool({"list", path("house.slb")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // Two heading lines and one line for each of the two slides, so the entries start at index 2.
    QCOMPARE(lines.size(), 4);
    // The data follow a header of 32 bytes and a directory of 36 bytes per entry. Two slides take
    // three entries, the third one closing the directory, so the first slide starts at byte 140.
    const int dataStart = 32 + 36 * 3;
    QCOMPARE(lines.at(2).split(' ', Qt::SkipEmptyParts), (QStringList{"DOOR", QString::number(dataStart), QString::number(door.size())}));
    // The slides lie one behind the other without a gap, so the second starts where the first
    // ends.
    QCOMPARE(lines.at(3).split(' ', Qt::SkipEmptyParts),
             (QStringList{"WINDOW.PANE", QString::number(dataStart + door.size()), QString::number(window.size())}));

    run = runTool({"extract", path("house.slb"), "window.pane", "-o", path("back.sld")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(readFile(path("back.sld")), window);
    // Writes to back.sld again: extract replaces an output file that exists.
    run = runTool({"extract", path("house.slb"), "DOOR", "-o", path("back.sld")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(readFile(path("back.sld")), door);
}

void ToolTest::createReportsProgressLines()
{
    QVERIFY(writeFile(path("a.sld"), pictureSlide().bytes()));
    QVERIFY(writeFile(path("b.sld"), pictureSlide(true).bytes()));
    QProcessEnvironment environment = testsupport::localeEnvironment();
    // The messages are compared as text, so the locale is fixed. LC_ALL outranks the other locale
    // variables.
    environment.insert("LC_ALL", "C");
    environment.insert("LANG", "C");
    const Run run = runTool({"create", path("ab.slb"), path("a.sld"), path("b.sld")}, environment);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Not a terminal: one plain line per message.
    QCOMPARE(run.err.split('\n', Qt::SkipEmptyParts),
             (QStringList{"Slide library creation started...", "Creating header", "Processing a.sld file",
                          "Processing b.sld file"}));
}

void ToolTest::imageLibraryAddDeleteType()
{
    const QByteArray slide = pictureSlide().bytes();
    const QByteArray bitmap = bmpFile(QSize(3, 3), qRgb(255, 0, 0));
    QVERIFY(writeFile(path("plan.sld"), slide));
    QVERIFY(writeFile(path("red.bmp"), bitmap));
    QVERIFY(writeFile(path("logo.wmf"), placeableMetafile()));

    // The file is not there yet, so --create is needed. The name keeps its letter case here,
    // "Plan", unlike the names that the create command derives from files.
    Run run = runTool({"add", path("new.lib"), "Plan", path("plan.sld"), "--type", "slide", "--create"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(readFile(path("new.lib")), imageLibrary({{"Plan", slide, 2}}));
    run = runTool({"add", path("new.lib"), "Red", path("red.bmp"), "--type", "bitmap"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // --create with a library that exists already is no error and does not start it afresh: the
    // two earlier entries must still be there below.
    run = runTool({"add", path("new.lib"), "Logo", path("logo.wmf"), "--type", "metafile", "--create"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(readFile(path("new.lib")),
             imageLibrary({{"Plan", slide, 2}, {"Red", bitmap, 0}, {"Logo", placeableMetafile(), 1}}));
    // The backup new.bak is there just during a change and must be gone after a successful one.
    QVERIFY(!QFileInfo::exists(path("new.bak")));

    // The type command finds entries in any letter case, while the delete further down spells its
    // name exactly.
    const QList<QPair<QString, QString>> types = {{"plan", "slide"}, {"RED", "bitmap"}, {"Logo", "metafile"}};
    for (const auto& t : types) {
        run = runTool({"type", path("new.lib"), t.first});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.out.trimmed(), t.second);
    }
    // In a slide library the answer is the same word, though its entries carry no type code of
    // their own.
    run = runTool({"type", path("slides.slb"), "door"});
    QCOMPARE(run.out.trimmed(), QStringLiteral("slide"));

    run = runTool({"delete", path("new.lib"), "Red"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    run = runTool({"list", path("new.lib")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // Two heading lines and the two entries left. Plan and Logo keep their order when Red is taken
    // out from between them.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(2).split(' ', Qt::SkipEmptyParts), (QStringList{"Plan", "slide", QString::number(slide.size())}));
    QCOMPARE(lines.at(3).split(' ', Qt::SkipEmptyParts), (QStringList{"Logo", "metafile", QString::number(placeableMetafile().size())}));
}

void ToolTest::slideLibraryAddReplaceDeleteRename()
{
    const QByteArray door = pictureSlide().bytes();
    // Differs from the other slide in size, byte order and contents, so that a replacement shows
    // in the bytes of the library.
    const QByteArray arch = SlideWriter(90, 60, true).colour(3).vector(1, 2, 80, 50).end().bytes();
    QVERIFY(writeFile(path("arch.sld"), arch));
    const QString lib = path("plans.slb");
    // The steps build on each other and must run in this order. Each one gives the arguments and
    // the whole library expected after it. Replacing through "door" keeps the stored name DOOR and
    // its place; Arch keeps its letter case and is still found as "arch". Deleting the last slide
    // leaves a valid empty library, not a missing file.
    const QList<QPair<QStringList, QByteArray>> steps = {
        {{"add", lib, "DOOR", path("good.sld"), "--create"}, slideLibrary({{"DOOR", door}})},
        {{"add", lib, "Arch", path("arch.sld"), "--type", "slide"}, slideLibrary({{"DOOR", door}, {"Arch", arch}})},
        {{"add", lib, "door", path("arch.sld"), "--replace"}, slideLibrary({{"DOOR", arch}, {"Arch", arch}})},
        {{"rename", lib, "arch", "GATE"}, slideLibrary({{"DOOR", arch}, {"GATE", arch}})},
        {{"delete", lib, "Door"}, slideLibrary({{"GATE", arch}})},
        {{"delete", lib, "GATE"}, slideLibrary({})},
    };
    for (const auto& step : steps) {
        const Run run = runTool(step.first);
        QVERIFY2(run.exitCode == 0, qPrintable(step.first.join(' ') + ": " + run.err));
        QCOMPARE(readFile(lib), step.second);
    }
    // Hidden files are included, so temporary files with a leading dot would be found as well.
    QCOMPARE(QDir(m_dir->path()).entryList({"plans*"}, QDir::Files | QDir::Hidden), QStringList{"plans.slb"});

    // Old-format slides of both byte orders go in as they are.
    const QByteArray oldLittle = asOldFormat(arch, false);
    // The same writer call with the other byte order; the two old-format slides are compared byte
    // for byte below.
    const QByteArray oldBig = asOldFormat(door, true);
    QVERIFY(writeFile(path("old-le.sld"), oldLittle));
    QVERIFY(writeFile(path("old-be.sld"), oldBig));
    const QString old = path("old.slb");
    // The last step replaces LE through the name "le" with the big-endian slide, so one entry
    // changes its byte order while the other stays as it is.
    const QList<QPair<QStringList, QByteArray>> oldSteps = {
        {{"add", old, "LE", path("old-le.sld"), "--create"}, slideLibrary({{"LE", oldLittle}})},
        {{"add", old, "BE", path("old-be.sld")}, slideLibrary({{"LE", oldLittle}, {"BE", oldBig}})},
        {{"add", old, "le", path("old-be.sld"), "--replace"}, slideLibrary({{"LE", oldBig}, {"BE", oldBig}})},
    };
    for (const auto& step : oldSteps) {
        const Run run = runTool(step.first);
        QVERIFY2(run.exitCode == 0, qPrintable(step.first.join(' ') + ": " + run.err));
        QCOMPARE(readFile(old), step.second);
    }
}

void ToolTest::imageLibraryReplaceAndRename()
{
    const QByteArray slide = pictureSlide().bytes();
    const QByteArray bitmap = bmpFile(QSize(3, 3), qRgb(255, 0, 0));
    QVERIFY(writeFile(path("red.bmp"), bitmap));
    const QString lib = path("pics.lib");
    // Written directly by the test, so that the replacement below starts from a known library of
    // two entries.
    QVERIFY(writeFile(lib, imageLibrary({{"Plan", slide, 2}, {"Logo", placeableMetafile(), 1}})));
    // Replacing may change the type as well: the slide with code 2 becomes a bitmap with code 0.
    // The entry keeps its name and its place before Logo.
    Run run = runTool({"add", lib, "Plan", path("red.bmp"), "--type", "bitmap", "--replace"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(readFile(lib), imageLibrary({{"Plan", bitmap, 0}, {"Logo", placeableMetafile(), 1}}));
    // A rename changes the name alone; data, type and position stay.
    run = runTool({"rename", lib, "Logo", "Mark"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(readFile(lib), imageLibrary({{"Plan", bitmap, 0}, {"Mark", placeableMetafile(), 1}}));
    QVERIFY(!QFileInfo::exists(path("pics.bak")));
}

void ToolTest::extractImageLibraryEntries()
{
    // What comes out must equal what init() put in, byte for byte, for each of the three known
    // types. "pic" and "Plan" are stored as PIC and PLAN, so the lookup again ignores letter case.
    const QList<QPair<QString, QByteArray>> entries = {
        {"pic", bmpFile(QSize(4, 2), qRgb(0, 255, 0))}, {"META", placeableMetafile()}, {"Plan", pictureSlide().bytes()}};
    for (const auto& entry : entries) {
        const QString out = path("entry.bin");
        const Run run = runTool({"extract", path("img.lib"), entry.first, "-o", out});
        QVERIFY2(run.exitCode == 0, qPrintable(entry.first + ": " + run.err));
        QCOMPARE(readFile(out), entry.second);
    }
}

// Without a terminal, a thousand inputs give a handful of lines, not a thousand:
// the steps, the first input, the last, and at most one a second between them.
void ToolTest::createBatchesProgressLines()
{
    QStringList arguments{"create", path("many.slb")};
    for (int i = 0; i < 300; ++i) {
        // Padded to three digits, so 7 gives S007.sld. The last of the 300 files is S299.sld,
        // which the check for the last line expects.
        const QString file = path(QStringLiteral("S%1.sld").arg(i, 3, 10, QLatin1Char('0')));
        QVERIFY(writeFile(file, SlideWriter(10, 10).vector(0, 0, i % 10, 5).end().bytes()));
        arguments << file;
    }
    // Measured around the whole run, because the number of progress lines allowed depends on how
    // long the tool took.
    QElapsedTimer timer;
    timer.start();
    const Run run = runTool(arguments, localeEnvironment());
    const qint64 seconds = timer.elapsed() / 1000;
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.mid(0, 3), (QStringList{"Slide library creation started...", "Creating header", "Processing S000.sld file"}));
    QCOMPARE(lines.last(), QStringLiteral("Processing S299.sld file"));
    // Four lines are fixed: two steps, the first input and the last. Each full second allows one
    // more, so a run of 2.5 seconds may print up to 6.
    QVERIFY2(lines.size() <= 4 + seconds, qPrintable(run.err));
    // The summary goes to standard output and the progress to standard error, so a script can read
    // the one without the other.
    QCOMPARE(run.out.trimmed(), QStringLiteral("%1: 300 slides, %2 bytes").arg(path("many.slb")).arg(QFileInfo(path("many.slb")).size()));
}

// Every command that reads a library finds it by one rule: the path when it opens;
// else NAME.slb, then NAME.SLB, beside the path, then in the --search-path
// directories, then in those of DOZUVOZE_SEARCH_PATH; never a doubled suffix.
void ToolTest::oneSearchRule_data()
{
    QTest::addColumn<QStringList>("arguments");   // "%first" and "%second" stand for two search directories
    QTest::addColumn<QString>("environmentPath"); // DOZUVOZE_SEARCH_PATH
    QTest::addColumn<QString>("expected");        // a line of standard output or of the error, or
                                                  // "bytes:" and how standard output begins
                                                  // (percent-encoded)
    QTest::newRow("list, upper-case suffix") << QStringList{"list", "--names", "WELDS", "--search-path", "%first"} << ""
                                             << "FROM-FIRST";
    // A suffix that is given already is not added again; symbols.slb is found as it stands in the
    // second directory.
    QTest::newRow("list, suffix given") << QStringList{"list", "--names", "symbols.slb", "--search-path", "%second"}
                                        << "" << "FROM-SECOND";
    // The directory holds WELDS.SLB. A name given with .slb must find it too, as if it had been
    // given without a suffix.
    QTest::newRow("list, upper-case suffix given")
        << QStringList{"list", "--names", "WELDS.slb", "--search-path", "%first"} << "" << "FROM-FIRST";
    // Both directories hold a symbols.slb. The one named first on the command line wins, whatever
    // the placeholders are called.
    QTest::newRow("--search-path in order") << QStringList{"list", "--names", "symbols", "--search-path", "%second",
                                                           "--search-path", "%first"}
                                            << "" << "FROM-SECOND";
    // Both places would give a library, and the option comes before the environment.
    QTest::newRow("--search-path before the environment")
        << QStringList{"list", "--names", "symbols", "--search-path", "%first"} << "%second" << "FROM-FIRST";
    QTest::newRow("the environment alone") << QStringList{"list", "--names", "symbols"} << "/nonexistent:%second"
                                           << "FROM-SECOND";
    // Beside the path there is local.SLB, in the first directory local.slb. The place counts
    // before the suffix: both spellings are tried beside the path before any search directory.
    QTest::newRow("beside the path first")
        << QStringList{"list", "--names", "local", "--search-path", "%first"} << "" << "FROM-HERE";
    QTest::newRow("type") << QStringList{"type", "WELDS", "from-first", "--search-path", "%first"} << "" << "slide";
    // The spaces belong to the expected text, because oneSearchRule() compares whole lines. A
    // change of the column width in the info output has to be made here too.
    QTest::newRow("info") << QStringList{"info", "WELDS", "FROM-FIRST"} << "%first" << "high X dot:               99";
    // "-o -" sends the entry to standard output, which must then begin with the slide's own
    // signature.
    QTest::newRow("extract") << QStringList{"extract", "symbols", "FROM-SECOND", "-o", "-", "--search-path", "%second"}
                             << "" << "bytes:AutoCAD Slide";
    // %89 is decoded to the byte 0x89, with which a PNG file begins.
    QTest::newRow("render") << QStringList{"render", "WELDS", "from-first", "-o", "-", "--search-path", "%first"} << ""
                            << "bytes:%89PNG";
    // The whole error line is expected, and its start "dozuvoze: " also tells oneSearchRule() to
    // expect exit code 1.
    QTest::newRow("not found") << QStringList{"list", "other", "--search-path", "%first"} << "%second"
                               << "dozuvoze: other: no such file, and neither other.slb nor other.SLB is beside it "
                                  "or on the search path";
}

void ToolTest::oneSearchRule()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environmentPath);
    QFETCH(QString, expected);
    // These two stand for %first and %second. They are removed when the function returns, so each
    // row has a pair of its own.
    QTemporaryDir first;
    QTemporaryDir second;
    const QByteArray slide = pictureSlide().bytes();
    // Each library holds one slide whose name tells where it lies, so the name in the output shows
    // which file was opened.
    QVERIFY(writeFile(QDir(first.path()).filePath("WELDS.SLB"), slideLibrary({{"FROM-FIRST", slide}})));
    QVERIFY(writeFile(QDir(first.path()).filePath("symbols.slb"), slideLibrary({{"FROM-FIRST", slide}})));
    QVERIFY(writeFile(QDir(first.path()).filePath("local.slb"), slideLibrary({{"FROM-FIRST", slide}})));
    QVERIFY(writeFile(QDir(second.path()).filePath("symbols.slb"), slideLibrary({{"FROM-SECOND", slide}})));
    QVERIFY(writeFile(path("local.SLB"), slideLibrary({{"FROM-HERE", slide}})));
    // Changes the fetched copy in place; the row itself keeps its placeholders.
    for (QString& argument : arguments)
        argument.replace("%first", first.path()).replace("%second", second.path());
    QProcessEnvironment environment = localeEnvironment();
    // A value from the surrounding environment would add directories that the row does not know
    // of.
    environment.remove("DOZUVOZE_SEARCH_PATH");
    if (!environmentPath.isEmpty())
        environment.insert("DOZUVOZE_SEARCH_PATH",
                           QString(environmentPath).replace("%first", first.path()).replace("%second", second.path()));
    // The working directory is the fixture directory, so a bare name such as "local" is looked for
    // beside local.SLB there.
    const Run run = runTool(arguments, environment, m_dir->path());
    // Uses the raw bytes, because an image is no text and would not survive a conversion to a
    // string.
    if (expected.startsWith("bytes:"))
        QVERIFY2(run.rawOut.startsWith(QByteArray::fromPercentEncoding(expected.mid(6).toLatin1())), qPrintable(run.err));
    else
        QVERIFY2((run.out + run.err).split('\n', Qt::SkipEmptyParts).contains(expected), qPrintable(run.out + run.err));
    // The expected exit code is read off the expected text: an error line means 1, anything else
    // 0.
    QCOMPARE(run.exitCode, expected.startsWith("dozuvoze: ") ? 1 : 0);
}

// Entries whose lengths cannot be right are listed with what is wrong instead of
// a wrapped number; the listing is whole, and the exit code says it found damage.
void ToolTest::listMarksDamageAndExitsOne_data()
{
    QTest::addColumn<QByteArray>("library");
    QTest::addColumn<QString>("damagedLine"); // the damaged entry's line, spaces simplified
    QByteArray backwards = slideLibrary({{"FIRST", pictureSlide().bytes()}, {"SECOND", pictureSlide().bytes()}});
    // Header of 32 bytes, then three directory entries of 36 bytes, the last closing the
    // directory: 140.
    const int firstOffset = 32 + 36 * 3;
    // 140 - 101 = 39. The length of FIRST follows from where the next entry starts, which now
    // gives 39 - 140 = -101. Kept in 32 unsigned bits this would read 4294967195.
    const QByteArray before = le32(uint32_t(firstOffset - 101));
    // Byte 100 is the offset field of SECOND: 32 bytes of header, 36 of the first entry and 32 of
    // the second one's name. Exactly four bytes are exchanged, so nothing behind them moves.
    backwards.replace(32 + 36 + 32, 4, before); // SECOND starts 101 bytes before FIRST
    QTest::newRow("slide library, next entry before it")
        << backwards
        << QStringLiteral("FIRST %1 - corrupt: the next entry starts at byte %2, before its own start at %1")
               .arg(firstOffset)
               .arg(firstOffset - 101);
    QByteArray pastEnd = imageLibrary({{"PIC", bmpFile(QSize(2, 2), qRgb(1, 2, 3)), 0}, {"CUT", "0123456789", 2}});
    // Cuts the last four of the ten bytes of CUT, while its entry still says 10. The data would
    // thus end four bytes past the new end of the file.
    pastEnd.chop(4);
    QTest::newRow("image library, data past the end")
        << pastEnd
        << QStringLiteral("CUT slide 10 corrupt: its data end at byte %1, past the end of the file at %2")
               .arg(pastEnd.size() + 4)
               .arg(pastEnd.size());
}

void ToolTest::listMarksDamageAndExitsOne()
{
    QFETCH(QByteArray, library);
    QFETCH(QString, damagedLine);
    // The name ends in .lib for both rows, though one holds a slide library, so the kind has to be
    // told from the contents.
    QVERIFY(writeFile(path("damaged.lib"), library));
    const Run run = runTool({"list", path("damaged.lib")}, localeEnvironment());
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // Two heading lines and two entries: the damaged entry must not end the listing or drop its
    // neighbour.
    QCOMPARE(lines.size(), 4);
    // The width of the columns does not matter here, so runs of spaces are reduced to one before
    // the comparison.
    QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.simplified() == damagedLine; }),
             qPrintable(run.out));
    // The first digits of a small negative length wrapped to 32 unsigned bits, such as 4294967195
    // for -101.
    QVERIFY2(!run.out.contains("4294967"), qPrintable(run.out));
    QCOMPARE(run.err, QStringLiteral("dozuvoze: %1: 1 entry damaged, marked corrupt\n").arg(path("damaged.lib")));
}

// Names that hold line breaks and tabs stay on their line, written as escapes;
// wide and combining characters keep the columns in line on a terminal.
void ToolTest::listKeepsOneLinePerEntryInColumns()
{
    const QByteArray slide = pictureSlide().bytes();
    // The widths are display columns, not bytes or characters. The escape \n takes two columns, so
    // "line\nbreak" has 4 + 2 + 5 = 11. The third name is two wide characters of two columns each.
    // In the fourth the combining accent takes no column, so four code points make a width of 3.
    const QList<QPair<QByteArray, int>> names = {// UTF-8 name, display width as listed
                                                 {"line\nbreak", 11}, {"tab\there", 9}, {"\xE6\x97\xA5\xE6\x9C\xAC", 4},
                                                 {"e\xCC\x81t\xC3\xA9", 3}, {"plain", 5}};
    QList<NamedBytes> entries;
    for (const auto& name : names)
        entries.append({name.first, slide, 2});
    QVERIFY(writeFile(path("names.lib"), imageLibrary(entries)));
    const Run run = runTool({"list", path("names.lib")}, localeEnvironment());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Decoded as UTF-8 explicitly, so the character counts below do not depend on the locale of
    // the test.
    const QStringList lines = QString::fromUtf8(run.rawOut).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2 + names.size());
    QVERIFY(lines.at(2).startsWith("line\\nbreak "));
    QVERIFY(lines.at(3).startsWith("tab\\there "));
    // The type column starts in the same display column on every line: after the
    // widest name (11) and one space.
    const int typeColumn = 11 + 1;
    // The heading is plain ASCII, so the character index is also the display column.
    QCOMPARE(lines.at(1).indexOf("TYPE"), typeColumn);
    for (int i = 0; i < names.size(); ++i) {
        const QString line = lines.at(2 + i);
        const int typeAt = line.indexOf(QLatin1String("slide"));
        QVERIFY2(typeAt > 0, qPrintable(line));
        const QString listedName = line.left(typeAt).trimmed();
        // The display width of the name plus the padding behind it must reach the type column. For
        // the two wide characters the type stands at index 10: 4 + (10 - 2) = 12. For the name
        // with the combining accent it is at index 13: 3 + (13 - 4) = 12.
        QCOMPARE(names.at(i).second + (typeAt - listedName.size()), typeColumn);
    }
    // The escapes are needed here too: a raw line break in the first name would make six lines out
    // of five names.
    const Run namesOnly = runTool({"list", "--names", path("names.lib")}, localeEnvironment());
    QCOMPARE(QString::fromUtf8(namesOnly.rawOut).split('\n', Qt::SkipEmptyParts).size(), names.size());
}

// Deleting the last entry leaves 16 bytes with count 0: listed as empty, refused by
// what needs an entry, and added to again.
void ToolTest::emptiedImageLibrary()
{
    QVERIFY(writeFile(path("emptied.lib"), imageLibrary({{"ONLY", pictureSlide().bytes(), 2}})));
    Run run = runTool({"delete", path("emptied.lib"), "ONLY"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The file stays and equals a library written without entries; it is not deleted along with
    // its last entry.
    QCOMPARE(readFile(path("emptied.lib")), imageLibrary({}));

    run = runTool({"list", path("emptied.lib")}, localeEnvironment());
    QCOMPARE(run.exitCode, 0);
    // The title line alone, without column headings, since there is nothing to list.
    QCOMPARE(run.out, QStringLiteral("image library, 0 entries\n"));
    QVERIFY(run.err.isEmpty());
    run = runTool({"list", "--names", path("emptied.lib")});
    QCOMPARE(run.exitCode, 0);
    // No entries means no lines at all with --names, so a script that loops over the output does
    // nothing.
    QVERIFY(run.out.isEmpty());
    // All five get the same message about the empty library, and not that ONLY is missing from it.
    const QList<QStringList> refused = {{"delete", path("emptied.lib"), "ONLY"},
                                        {"type", path("emptied.lib"), "ONLY"},
                                        {"render", path("emptied.lib"), "ONLY", "-o", path("x.png")},
                                        {"info", path("emptied.lib"), "ONLY"},
                                        {"extract", path("emptied.lib"), "ONLY", "-o", path("x.sld")}};
    for (const QStringList& arguments : refused) {
        run = runTool(arguments);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QStringLiteral("dozuvoze: %1: has no entries\n").arg(path("emptied.lib")));
    }

    const QByteArray bitmap = bmpFile(QSize(3, 3), qRgb(255, 0, 0));
    QVERIFY(writeFile(path("red.bmp"), bitmap));
    // No --create: the emptied file still counts as an existing image library.
    run = runTool({"add", path("emptied.lib"), "Red", path("red.bmp"), "--type", "bitmap"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(readFile(path("emptied.lib")), imageLibrary({{"Red", bitmap, 0}}));
    QVERIFY(!QFileInfo::exists(path("emptied.bak")));
    // The library stays one the library's own writers change.
    QCOMPARE(CDoZuvoze::KTLB_AddImageLib(path("emptied.lib"), "Door", path("good.sld"), 2), 1);
}

// The tool's own add to an emptied library takes the lock that the library's
// writers take, so a change of another process is never lost under it.
void ToolTest::emptiedImageLibraryIsAddedToUnderTheLock()
{
    // Starts from an empty library on purpose, because adding to one takes a path of its own in
    // the tool.
    QVERIFY(writeFile(path("emptied.lib"), imageLibrary({})));
    dz::LibraryLock held;
    // The test process must hold the lock before the tool starts; without this check a failure to
    // get it would make the run below meaningless.
    QCOMPARE(held.lock(path("emptied.lib"), false), dz::LibraryLock::Code::Locked);
    // A second process now meets a lock that stays held for the whole run. It has to give up with
    // an error and not wait for the release or write regardless.
    const Run run = runTool({"add", path("emptied.lib"), "Plan", path("good.sld"), "--type", "slide"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("locked"), qPrintable(run.err));
    // Still the empty library: the refusal came before anything was written.
    QCOMPARE(readFile(path("emptied.lib")), imageLibrary({}));
}

// Needs no GUI application in the test process, since the tool does its drawing in a process of
// its own; the test runs without a display.
QTEST_GUILESS_MAIN(ToolTest)

#else

class ToolTest : public QObject
{
    Q_OBJECT
private slots:
    // Without DOZUVOZE_TOOL_PATH there is no program to start. The test program still builds and
    // reports a skip with its reason, so the gap is visible in the results.
    void skipped() { QSKIP("the dozuvoze tool is not built"); }
};
QTEST_GUILESS_MAIN(ToolTest)

#endif

#include "tst_tool.moc"
