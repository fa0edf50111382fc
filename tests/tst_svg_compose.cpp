// SVG drawings from files nobody vouches for, made into slides by dozuvoze
// compose and read by the library's svgForSlide (DzSlidePainter.h): each ends
// within the hang guard and an address space limit, with a slide or a clear
// refusal; nothing left out is opened or decoded, and what is left out changes
// nothing in the slide of an ordinary drawing.

#include "DzSlide.h"
#include "DzSlideFromSvg.h"
#include "DzSlidePainter.h"
#include "DzSlideText.h"
#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace testwriters;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC tells of the address sanitizer through this macro, Clang through __has_feature. compose()
// reads the flag to decide whether to limit the address space.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Tested in an #if of its own, because a compiler without __has_feature could not parse the call
// even behind a defined() check on the same line.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A guard against hangs, far above what any of the drawings takes.
constexpr int kHangGuardMilliseconds = 60000;
// The address space the tool runs in: its own needs and a few hundred MB.
constexpr int kAddressSpaceKiB = 600000;

// The root is 100 x 100, so a slide made at the drawing's own size is 100 dots on each side.
const char kHead[] = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                     "width='100' height='100'>";
const char kTail[] = "</svg>";
// Drawn in every drawing: its fill shows the rest of the drawing was kept.
const char kSquare[] = "<rect x='10' y='10' width='20' height='20' fill='#0000ff'/>";

// The prologue goes before the root element, the only place where a document type may stand. The
// square comes after the body, so it is painted last and nothing in the body can cover it.
QByteArray drawing(const QByteArray& body, const QByteArray& prologue = QByteArray())
{
    return prologue + kHead + body + kSquare + kTail;
}

// Reserves the full length first, so 100000 times "<g>" fills one block of 300000 bytes instead of
// growing step by step. The product is an int, which bounds what can be asked for.
QByteArray repeated(const QByteArray& part, int times)
{
    QByteArray all;
    all.reserve(part.size() * times);
    for (int i = 0; i < times; ++i)
        all += part;
    return all;
}

// The byte order of PNG, highest byte first: 30000 is 0x7530 and gives 00 00 75 30. Appending
// single chars keeps the zero bytes, which a C string would end at.
QByteArray be32(quint32 v)
{
    return QByteArray(1, char(v >> 24)) + char((v >> 16) & 0xFF) + char((v >> 8) & 0xFF) + char(v & 0xFF);
}

// A PNG of 30000 x 30000 grey pixels (900 MB decoded) whose data ends after a
// few rows: decoding it at all means reserving the whole picture.
QByteArray hugePng()
{
    // A PNG chunk is the length of the data, the type, the data and a CRC. The CRC covers type and
    // data but not the length.
    auto chunk = [](const QByteArray& type, const QByteArray& data) {
        QByteArray crcInput = type + data;
        quint32 crc = 0xFFFFFFFFu;
        for (const char byte : crcInput) {
            crc ^= quint8(byte);
            // One bit per turn. 0 - (crc & 1) is all ones when the low bit is set and zero
            // otherwise, so the polynomial is applied only for set bits, without a branch.
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return be32(quint32(data.size())) + type + data + be32(~crc);
    };
    const quint32 side = 30000;
    // The length is passed because the literal holds zero bytes, and QByteArray would otherwise
    // stop at the first.
    const QByteArray header = be32(side) + be32(side) + QByteArray("\x08\x00\x00\x00\x00", 5);
    // A row is one filter byte and 30000 pixels, so four rows are 4 x 30001 = 120004 zero bytes,
    // which pack into very little. qCompress puts four bytes of length in front that a PNG reader
    // would not understand.
    const QByteArray rows = qCompress(QByteArray(4 * (side + 1), '\0')).mid(4); // zlib data without Qt's length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", rows) + chunk("IEND", QByteArray());
}

// What a row expects of compose: a slide, a refusal, or either of them as long as the run ends in
// order.
enum class Outcome { Slide, Refused, Either };

// The defaults describe a run that was stopped by the hang guard. An exit code of -1 also stands
// for a crash, so a crash passes neither for a slide (0) nor for a refusal (1).
struct Composed
{
    bool finished = false;
    int exitCode = -1;
    QString err;
};

// Runs the tool in a child shell, so that the address space limit binds the tool and not this test
// program.
Composed compose(const QString& svg, const QString& slide)
{
    // The paths are passed as $0, $1 and $2, not pasted into the script, so spaces or quotes in
    // them do no harm. exec puts the tool in the shell's place, so kill() below hits the tool
    // itself.
    QString script = QStringLiteral("exec \"$0\" compose \"$1\" -o \"$2\"");
    // 600000 KiB is about 614 MB, less than the 900 MB that decoding hugePng() takes. The && keeps
    // the tool from running without its limit should ulimit fail.
    if (!kSanitized) // a sanitizer's shadow memory does not fit an address space limit
        script.prepend(QStringLiteral("ulimit -v %1 && ").arg(kAddressSpaceKiB));
    QProcess process;
    process.setProcessEnvironment(testsupport::localeEnvironment());
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), script, testsupport::toolPath(), svg, slide});
    Composed composed;
    composed.finished = process.waitForFinished(kHangGuardMilliseconds);
    if (!composed.finished) {
        // The second wait collects the killed process before the QProcess is destroyed.
        process.kill();
        process.waitForFinished();
        return composed;
    }
    composed.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    composed.err = QString::fromUtf8(process.readAllStandardError());
    return composed;
}

} // namespace

// addColumn and QFETCH pass both types through QVariant. The declarations must be at global scope,
// so they come after the unnamed namespace that holds Outcome.
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(dz::SvgSlideCode)

class SvgComposeTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void hostileDrawingsEnd_data();
    void hostileDrawingsEnd();
    void aHugeDrawingIsReadOnlyInPart();
    void leftOutChangesNothing_data();
    void leftOutChangesNothing();
    void whatTheRendererIsGiven_data();
    void whatTheRendererIsGiven();
    void slideFromSvgTellsHow_data();
    void slideFromSvgTellsHow();

private:
    // A new directory for each row. The old one is deleted with its files when init() assigns the
    // next.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Rows write @DIR@ because QtTest calls the data functions before init() has made the row's
    // directory. The drawing is taken by value, as replace() changes it.
    QByteArray placed(QByteArray svg) const { return svg.replace("@DIR@", QFile::encodeName(m_dir->path())); }
};

void SvgComposeTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void SvgComposeTest::hostileDrawingsEnd_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("reason");
    // The outline lies far outside the slide, yet following it dash by dash would mean some 10^30
    // dashes.
    QTest::newRow("a dashed ellipse of a huge radius")
        << drawing("<ellipse cx='50' cy='50' rx='1e30' ry='1e30' fill='none' stroke='#000' stroke-width='3' "
                   "stroke-dasharray='1'/>")
        << Outcome::Slide << QString();
    // The left edge is at 5000050 - 5000000 = 50, so the curve does cross the slide. Its length of
    // about 31 million units would give nearly 16 million dashes of one unit with gaps of one.
    QTest::newRow("a dashed ellipse of a huge radius through the slide")
        << drawing("<ellipse cx='5000050' cy='50' rx='5e6' ry='5e6' fill='none' stroke='#000' stroke-width='3' "
                   "stroke-dasharray='1'/>")
        << Outcome::Slide << QString();
    // About 2e15 units long with a pattern of 5 units: 4e14 dashes, of which only those near the
    // slide can show.
    QTest::newRow("a dashed line of a huge length")
        << drawing("<line x1='-1e15' y1='50' x2='1e15' y2='60' stroke='#000' stroke-width='4' stroke-dasharray='2 3'/>")
        << Outcome::Slide << QString();
    QTest::newRow("a dashed hairline of a huge length")
        << drawing("<line x1='-1e15' y1='50' x2='1e15' y2='60' stroke='#000' stroke-width='1' stroke-dasharray='1'/>")
        << Outcome::Slide << QString();
#ifdef Q_OS_UNIX
    // Opening a FIFO that has no writer blocks, so a tool that follows the reference hangs until
    // the guard stops it.
    QTest::newRow("an <image> naming a FIFO")
        << drawing("<image x='0' y='0' width='50' height='50' xlink:href='@DIR@/fifo'/>") << Outcome::Slide
        << QString();
#endif
    QTest::newRow("an <image> naming a big file")
        << drawing("<image x='0' y='0' width='50' height='50' xlink:href='@DIR@/big.png'/>") << Outcome::Slide
        << QString();
    // Here the picture is in the drawing itself, so refusing to open files is not enough: it must
    // not be decoded either.
    QTest::newRow("an <image> of an inline PNG of 30000x30000")
        << drawing("<image x='0' y='0' width='50' height='50' xlink:href='data:image/png;base64," + hugePng().toBase64()
                   + "'/>")
        << Outcome::Slide << QString();
    // Two more ways to the FIFO: an external entity used in text and a reference to an element of
    // another file.
    QTest::newRow("a <use> and an entity naming a file")
        << drawing("<text x='5' y='90'>&outside;</text><use xlink:href='@DIR@/fifo#a'/>",
                   "<!DOCTYPE svg [<!ENTITY outside SYSTEM '@DIR@/fifo'>]>")
        << Outcome::Slide << QString();
    QTest::newRow("groups nested 100000 deep")
        << drawing(repeated("<g>", 100000) + repeated("</g>", 100000)) << Outcome::Refused
        << QStringLiteral("nests elements deeper than 1000");
    QTest::newRow("300001 elements") << drawing(repeated("<g/>", 300001)) << Outcome::Refused
                                     << QStringLiteral("more than 300000 elements");
    // Six levels of 20 <use> elements each: 120 of them in the file, but 20^6 = 64 million copies
    // of the rectangle once followed. The limit has to count elements as repeated, not as written.
    QByteArray uses = "<defs><rect id='u0' width='1' height='1'/>";
    for (int level = 1; level <= 6; ++level)
        uses += "<g id='u" + QByteArray::number(level) + "'>"
            + repeated("<use xlink:href='#u" + QByteArray::number(level - 1) + "'/>", 20) + "</g>";
    QTest::newRow("<use> repeating 20^6 times") << drawing(uses + "</defs><use xlink:href='#u6'/>")
                                                << Outcome::Refused << QStringLiteral("more than 300000 elements");
    // A cycle has no end to count to, so it gets a reason of its own.
    QTest::newRow("a <use> of its own group") << drawing("<g id='self'><use xlink:href='#self'/></g>")
                                              << Outcome::Refused << QStringLiteral("repeats itself");
    // Each of a1 to a9 holds ten of the one before, so &a9; stands for 10^9 times "lol", 3 GB of
    // text from a few hundred bytes.
    QByteArray laughs = "<!DOCTYPE svg [<!ENTITY a0 'lol'>";
    for (int level = 1; level < 10; ++level)
        laughs += "<!ENTITY a" + QByteArray::number(level) + " '"
            + repeated("&a" + QByteArray::number(level - 1) + ";", 10) + "'>";
    QTest::newRow("entities expanding a billion times") << drawing("<text>&a9;</text>", laughs + "]>")
                                                        << Outcome::Refused << QStringLiteral("not an SVG drawing");
    // 4 << 20 times four bytes is exactly 16 MiB, and the markup around it takes it over. The
    // filler has no double hyphen, which XML forbids inside a comment, so the size is the only
    // ground for refusal.
    QTest::newRow("a drawing over 16 MB") << drawing("<!--" + repeated("-=-=", 4 << 20) + "-->") << Outcome::Refused
                                          << QStringLiteral("larger than 16 MB");
    // Bands between every two of 20000 vertex heights: a GB of fill records.
    QRandomGenerator random(7);
    // The generator's seed is fixed, so each run draws the same path. Coordinates have three
    // decimals, which makes nearly every vertex height a different one.
    QByteArray zigzag = "<path fill='#ff0000' d='M0 0";
    for (int i = 0; i < 20000; ++i)
        zigzag += " L" + QByteArray::number(random.bounded(100.0), 'f', 3) + ' '
            + QByteArray::number(random.bounded(100.0), 'f', 3);
    QTest::newRow("a filled shape of 20000 vertices at random") << drawing(zigzag + "z'/>") << Outcome::Refused
                                                                << QString();
    // 100000 elements of at most 56 bytes stay below both the element limit and 16 MB. Whether the
    // slide itself can be made is left open, hence Either.
    QByteArray lines;
    for (int i = 0; i < 100000; ++i)
        lines += "<line x1='" + QByteArray::number(i % 97) + "' y1='0' x2='" + QByteArray::number(i % 89)
            + "' y2='100' stroke='#00ff00'/>";
    QTest::newRow("100000 lines") << drawing(lines) << Outcome::Either << QString();
}

// A slide with the drawing's square, or a refusal with its reason and no slide.
void SvgComposeTest::hostileDrawingsEnd()
{
    QFETCH(QByteArray, svg);
    QFETCH(Outcome, outcome);
    QFETCH(QString, reason);
#ifdef Q_OS_UNIX
    // The directory is new for each row, so the name is free. Only the owner may open the FIFO.
    QCOMPARE(::mkfifo(QFile::encodeName(m_dir->filePath("fifo")).constData(), 0600), 0);
#endif
    QFile big(m_dir->filePath("big.png"));
    // Starts as a real PNG and is then stretched to 4 GiB without writing the rest. A reader would
    // take it for a picture, and loading it whole would break the address space limit.
    QVERIFY(big.open(QIODevice::WriteOnly) && big.write(hugePng()) > 0 && big.resize(qint64(4) << 30));
    big.close();
    const QString svgPath = m_dir->filePath("drawing.svg");
    const QString slidePath = m_dir->filePath("drawing.sld");
    QVERIFY(writeFile(svgPath, placed(svg)));
    const Composed composed = compose(svgPath, slidePath);
    QVERIFY2(composed.finished, "compose did not end");
    // Has to come before the exit code is judged: a tool without Qt Svg refuses every drawing,
    // which would look like a failure here and like a success in the refusal rows.
    if (composed.err.contains(QLatin1String("without Qt Svg")))
        QSKIP("the dozuvoze tool is built without Qt Svg");
    const bool made = composed.exitCode == 0;
    if (outcome == Outcome::Slide)
        QVERIFY2(made, qPrintable(composed.err));
    if (outcome == Outcome::Refused)
        QVERIFY2(composed.exitCode == 1, qPrintable(composed.err));
    if (made) {
        const QByteArray text = dz::slideToText(readFile(slidePath));
        // A line that begins with "fill " is a fill record, the trace the square leaves. Only the
        // first 2000 bytes are printed on failure, as the text can be very long.
        QVERIFY2(text.contains("\nfill "), text.left(2000).constData());
        return;
    }
    // Reached by refusals and by Either rows that made no slide. Exit code 1 rules out a crash,
    // and no half-written slide may be left behind.
    QCOMPARE(composed.exitCode, 1);
    QVERIFY(!QFile::exists(slidePath));
    QVERIFY2(composed.err.startsWith(QLatin1String("dozuvoze: ") + svgPath + QLatin1String(": ")),
             qPrintable(composed.err));
    QVERIFY2(composed.err.contains(reason), qPrintable(composed.err));
}

// A drawing of 4 GiB (a sparse file) is refused for its size after reading one
// byte past the largest drawing taken, within the address space limit.
void SvgComposeTest::aHugeDrawingIsReadOnlyInPart()
{
    const QString svgPath = m_dir->filePath("huge.svg");
    const QString slidePath = m_dir->filePath("huge.sld");
    QFile huge(svgPath);
    // The comment is never closed, so a parser given the whole file would have to run through 4
    // GiB of zero bytes before it could object.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.write("<svg xmlns='http://www.w3.org/2000/svg'><!--") > 0
            && huge.resize(qint64(4) << 30));
    huge.close();
    const Composed composed = compose(svgPath, slidePath);
    QVERIFY2(composed.finished, "compose did not end");
    if (composed.err.contains(QLatin1String("without Qt Svg")))
        QSKIP("the dozuvoze tool is built without Qt Svg");
    // Refused in order, not stopped for want of memory: the exit code is 1 and the reason names
    // the size.
    QCOMPARE(composed.exitCode, 1);
    QVERIFY2(composed.err.contains(QLatin1String("larger than 16 MB")), qPrintable(composed.err));
    QVERIFY(!QFile::exists(slidePath));
}

void SvgComposeTest::leftOutChangesNothing_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<QByteArray>("plain");
    // These shapes use references within the drawing: a <use> of #mark, and a gradient that takes
    // its stops from another. They have to work as before while references to files are dropped.
    const QByteArray shapes = "<defs><g id='mark'><circle r='5' fill='#ff0000' stroke='#000' stroke-width='2'/></g>"
                              "<linearGradient id='g1'><stop offset='0' stop-color='#ff00ff'/></linearGradient>"
                              "<linearGradient id='g2' xlink:href='#g1'/></defs>"
                              "<use xlink:href='#mark' x='60' y='60'/><rect x='50' y='10' width='40' height='20' "
                              "fill='url(#g2)'/><path d='M0 100 C 30 0, 70 100, 100 0' fill='none' stroke='#00ff00' "
                              "stroke-width='3' stroke-dasharray='6 3' stroke-dashoffset='2'/>";
    // The group around the second image stays, so the plain drawing has an empty <g>.
    QTest::newRow("<image> elements")
        << drawing(shapes + "<image x='0' y='0' width='9' height='9' xlink:href='@DIR@/big.png'/>"
                   + "<g><image width='5' height='5' xlink:href='data:image/png;base64," + hugePng().toBase64()
                   + "'/></g>")
        << drawing(shapes + "<g></g>");
    // Only the href goes. The <a> and <use> elements stay, the <use> with nothing to draw.
    QTest::newRow("references to files")
        << drawing(shapes + "<a xlink:href='https://example.org/'><use xlink:href='@DIR@/other.svg#mark'/></a>")
        << drawing(shapes + "<a><use/></a>");
    // The entity is declared inside the document, so it is expanded rather than dropped: the plain
    // drawing has the fill written out. The encoding named in the prologue must not change the
    // result either.
    QTest::newRow("a document type with entities, comments, processing instructions")
        << drawing("<!-- a comment --><?editor keep?><rect x='60' y='70' width='20' height='10' style='&red;'/>"
                       + shapes,
                   "<?xml version='1.0' encoding='ISO-8859-1'?>\n<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' "
                   "'http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd' [<!ENTITY red 'fill:#ff0000'>]>\n")
        << drawing("<rect x='60' y='70' width='20' height='10' style='fill:#ff0000'/>" + shapes);
}

// The slide of a drawing is that of the same drawing without what is left out.
void SvgComposeTest::leftOutChangesNothing()
{
    QFETCH(QByteArray, svg);
    QFETCH(QByteArray, plain);
    // Unlike in the hostile drawings, this PNG is not stretched, so a tool that did open it would
    // find a small file.
    QVERIFY(writeFile(m_dir->filePath("big.png"), hugePng()));
    QVERIFY(writeFile(m_dir->filePath("drawing.svg"), placed(svg)));
    QVERIFY(writeFile(m_dir->filePath("plain.svg"), plain));
    for (const char* name : {"drawing", "plain"}) {
        const Composed composed =
            compose(m_dir->filePath(QLatin1String(name) + ".svg"), m_dir->filePath(QLatin1String(name) + ".sld"));
        QVERIFY(composed.finished);
        if (composed.err.contains(QLatin1String("without Qt Svg")))
            QSKIP("the dozuvoze tool is built without Qt Svg");
        QVERIFY2(composed.exitCode == 0, qPrintable(composed.err));
    }
    const QByteArray slide = readFile(m_dir->filePath("drawing.sld"));
    // Checked first, because two slides that both lost their shapes would also be equal.
    QVERIFY(dz::slideToText(slide).contains("\nfill "));
    QCOMPARE(dz::slideToText(slide), dz::slideToText(readFile(m_dir->filePath("plain.sld"))));
}

void SvgComposeTest::whatTheRendererIsGiven_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<QByteArrayList>("kept");
    QTest::addColumn<QByteArrayList>("leftOut");
    // The prefixed svg:image must be recognised by its namespace. foreignObject goes with
    // everything in it, which the absent id "inside" shows. The kept text has double quotes where
    // the source has single ones, as the drawing is written anew.
    QTest::newRow("images and media, whatever their prefix")
        << drawing("<image xlink:href='a.png'/><svg:image xmlns:svg='http://www.w3.org/2000/svg' href='b.png'/>"
                   "<foreignObject><rect id='inside'/></foreignObject><video xlink:href='c.mp4'/>"
                   "<script>alert(1)</script><font-face-uri xlink:href='d.svg'/>")
        << QByteArrayList{"<rect x=\"10\""}
        << QByteArrayList{"image", "a.png", "b.png", "inside", "video", "script", "alert", "d.svg"};
    // A reference with a space before the # still points within the drawing and is kept as
    // written. An href without the xlink prefix counts too, so other.svg is dropped and <use
    // id="u2"/> remains. Escaped text must stay escaped.
    QTest::newRow("hrefs to files, not to the drawing's own elements")
        << drawing("<use id='u' xlink:href=' #u2'/><use id='u2' href='other.svg#x'/><a xlink:href='https://x/'>"
                   "<text x='1' y='9'>a &amp; b</text></a>")
        << QByteArrayList{"xlink:href=\" #u2\"", "<use id=\"u2\"/>", "<a>", "a &amp; b"}
        << QByteArrayList{"other.svg", "https"};
    // The internal entity e becomes its text, while f, which names a file, leaves nothing: "&e;
    // &f;" turns into "E " with the space kept. CDATA stays CDATA, so the > in the style rule is
    // not rewritten.
    QTest::newRow("document type, entities, comments, processing instructions")
        << drawing("<!--c--><?pi x?><text>&e; &f;</text><style><![CDATA[ .a > .b { fill: red } ]]></style>",
                   "<!DOCTYPE svg [<!ENTITY e 'E'><!ENTITY f SYSTEM 'file.txt'>]>")
        << QByteArrayList{"<text>E </text>", "<![CDATA[ .a > .b { fill: red } ]]>"}
        << QByteArrayList{"DOCTYPE", "ENTITY", "file.txt", "<!--", "<?pi"};
}

// svgForSlide's drawing: what is kept, what is left out.
void SvgComposeTest::whatTheRendererIsGiven()
{
    QFETCH(QByteArray, svg);
    QFETCH(QByteArrayList, kept);
    QFETCH(QByteArrayList, leftOut);
    // Calls the library directly, without the tool, and looks for pieces of text in its result. An
    // empty reason means the drawing was accepted.
    const dz::SvgForSlide safe = dz::svgForSlide(svg);
    QVERIFY2(safe.reason.isEmpty(), qPrintable(safe.reason));
    for (const QByteArray& part : kept)
        QVERIFY2(safe.drawing.contains(part), qPrintable(part + " not in " + safe.drawing));
    for (const QByteArray& part : leftOut)
        QVERIFY2(!safe.drawing.contains(part), qPrintable(part + " in " + safe.drawing));
}

void SvgComposeTest::slideFromSvgTellsHow_data()
{
    QTest::addColumn<QByteArray>("svg");
    // A default QSize asks for the drawing's own size.
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<dz::SvgSlideCode>("code");
    QTest::addColumn<QSize>("slideSize"); // high X and Y dot plus one, when made
    QTest::addColumn<QString>("reason");
    const QByteArray square = drawing(QByteArray());
    QTest::newRow("own size") << square << QSize() << dz::SvgSlideCode::Made << QSize(100, 100) << QString();
    // Width and height are taken as asked, not in the drawing's proportions. 2 is the smallest
    // side allowed and 32768 in the next row the largest.
    QTest::newRow("requested") << square << QSize(300, 2) << dz::SvgSlideCode::Made << QSize(300, 2) << QString();
    QTest::newRow("largest") << square << QSize(32768, 32768) << dz::SvgSlideCode::Made << QSize(32768, 32768)
                             << QString();
    // One below and one above the range, then zero and a negative side. QSize(-1, 5) must be
    // refused and not be taken for the default QSize, which has -1 on both sides.
    for (const QSize& size : {QSize(1, 50), QSize(50, 32769), QSize(0, 0), QSize(-1, 5)})
        QTest::addRow("requested %dx%d", size.width(), size.height())
            << square << size << dz::SvgSlideCode::Refused << QSize() << QStringLiteral("a slide is 2 to 32768 on a side");
    // No size was requested, so the fault lies with the drawing. A code of its own lets a caller
    // tell this from a bad request and ask for a size.
    QTest::newRow("own size too wide")
        << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='40000' height='3'/>") << QSize()
        << dz::SvgSlideCode::OwnSizeUnfit << QSize() << QStringLiteral("the drawing is 40000x3; a slide is 2 to 32768 on a side");
    QTest::newRow("no own size") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='0' height='0'/>")
                                 << QSize() << dz::SvgSlideCode::OwnSizeUnfit << QSize() << QStringLiteral("the drawing is");
    // These two request a good size, so only the content can be at fault: the first is cut-off
    // XML, the second is well-formed XML that is not a drawing.
    QTest::newRow("not well-formed") << QByteArray("<svg") << QSize(10, 10) << dz::SvgSlideCode::Refused << QSize()
                                     << QStringLiteral("not an SVG drawing: line 1");
    QTest::newRow("not SVG") << QByteArray("<html/>") << QSize(10, 10) << dz::SvgSlideCode::Refused << QSize()
                             << QStringLiteral("not an SVG drawing that Qt Svg can read");
}

// The library's own answer, which compose and the Python module pass on.
void SvgComposeTest::slideFromSvgTellsHow()
{
    QFETCH(QByteArray, svg);
    QFETCH(QSize, requested);
    QFETCH(dz::SvgSlideCode, code);
    QFETCH(QSize, slideSize);
    QFETCH(QString, reason);
    // Filled beforehand so that the refusal rows can show that the output is emptied, not just
    // left alone.
    QByteArray slide("left over");
    const dz::SvgSlideStatus made = dz::slideFromSvg(svg, requested, &slide);
    if (made == dz::SvgSlideCode::ModuleMissing || made == dz::SvgSlideCode::NotBuilt)
        QSKIP("the library's SVG module is not built");
    QVERIFY2(made.code == code, qPrintable(made.reason));
    QVERIFY2(made.reason.startsWith(reason), qPrintable(made.reason));
    if (code != dz::SvgSlideCode::Made) {
        QVERIFY(slide.isEmpty());
        return;
    }
    const dz::SlideHeader header = dz::decodeSlideHeader(slide);
    QVERIFY(header.isSlide);
    // The header holds the highest dot, counted from 0: a slide 100 wide has highX 99.
    QCOMPARE(QSize(header.highX + 1, header.highY + 1), slideSize);
}

// Most of these tests start the dozuvoze tool through compose(), so the main function is given the
// check for a missing tool.
DOZUVOZE_TEST_MAIN_REQUIRING(SvgComposeTest, testsupport::toolMissing())
#include "tst_svg_compose.moc"
