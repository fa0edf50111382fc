// The vector writers of DzVector.h: what they refuse, how they fail on a device,
// and what their SVG, PDF and DXF hold. A QCoreApplication runs them: none of
// them needs a QGuiApplication (a Qt message about one would fail the test).

#include "DoZuvoze.h"
#include "TestWriters.h"
#include "VectorChecks.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <cstring>

using namespace testwriters;

// The test tables carry these enums in QVariants, which needs them declared as metatypes. The
// macro has to stand outside any namespace, hence its place above the unnamed one.
Q_DECLARE_METATYPE(dz::VectorFormat)
Q_DECLARE_METATYPE(dz::VectorWriteCode)

namespace {

// Matches slides made with SlideWriter(199, 119), whose dots run from 0 to 199 and 0 to 119. One
// dot is then one page unit, and expected coordinates can be worked out by hand: slide y becomes
// 119 - y.
const QSize kPage(200, 120);

// Sampling is turned off because the SVG and PDF writers refuse a background they would have to
// sample. A test with another page size must pass that size here and to written() alike.
dz::SlideDrawOptions pageOptions(const QColor& background = Qt::white, const QSize& page = kPage)
{
    dz::SlideDrawOptions options = dz::SlideDrawOptions::host(QRect(QPoint(0, 0), page));
    options.sampleBackground = false;
    options.background = background;
    return options;
}

// Colour 0 paints the background's colour instead of being drawn as a visible line. With
// transparent set, the SVG loses its background rectangle, but the erasing lines still take the
// given colour.
dz::SlideDrawOptions erasingOptions(const QColor& background = Qt::white, bool transparent = false)
{
    dz::SlideDrawOptions options = pageOptions(background);
    options.colourZero = dz::ColourZero::Background;
    options.transparentBackground = transparent;
    return options;
}

// Returns whatever reached the buffer even if the writer refused, so that a caller can check that
// nothing was written. A caller that leaves out result gets no sign of failure except the bytes
// themselves.
QByteArray written(dz::VectorFormat format, const QByteArray& slideBytes, const dz::SlideDrawOptions& options,
                   dz::VectorWriteCode* result = nullptr, const QSize& page = kPage)
{
    SlideOnBytes slide(slideBytes);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const dz::VectorWriteCode got = dz::writeSlideVector(format, slide.record, page, options, buffer);
    if (result)
        *result = got;
    return buffer.data();
}

// Takes the first bytes, then refuses everything.
class FullDevice : public QIODevice
{
public:
    // Opens itself, so the writers meet a device that is writable and fails later, not one that is
    // closed.
    explicit FullDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // The write that crosses the limit is accepted in part. With room for 100 bytes, two writes of
    // 60 return 60 and then 40, and a third returns -1. A writer must therefore compare the
    // returned count with the length and not just look for -1.
    qint64 writeData(const char*, qint64 length) override
    {
        if (m_room <= 0)
            return -1;
        const qint64 taken = qMin(length, m_room);
        m_room -= taken;
        return taken;
    }

private:
    qint64 m_room;
};

// ---- DXF as group code and value pairs --------------------------------------------

struct DxfTag
{
    int code;
    QByteArray value;
};

// Lines are taken two at a time, a group code and then its value. The piece after the last newline
// has no partner and is dropped: "0\nEOF\n" splits into three pieces and gives one tag.
QList<DxfTag> dxfTags(const QByteArray& dxf)
{
    QList<DxfTag> tags;
    const QList<QByteArray> lines = dxf.split('\n');
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        bool isNumber = false;
        const int code = lines.at(i).trimmed().toInt(&isNumber);
        // A code that is no number means that the pairs have slipped out of step. The whole result
        // is dropped then, since later pairs could not be relied on either.
        if (!isNumber)
            return {};
        tags.append({code, lines.at(i + 1)});
    }
    return tags;
}

// Each entity of the ENTITIES section as "TYPE colour x,y x,y ...": its colour
// (62, or - without one) and its points (10/20 to 13/23, 14/24 for a WIPEOUT's
// boundary written as "boundary N"); a closed polyline ends with "closed".
QStringList entitySummaries(const QByteArray& dxf)
{
    // Walks the tags once and collects the current entity until the next code 0 tag, which both
    // ends one entity and names the next.
    const QList<DxfTag> tags = dxfTags(dxf);
    QStringList summaries;
    bool inEntities = false;
    QString type, colour;
    QStringList points;
    int boundary = 0;
    bool closed = false;
    QByteArray pendingX;
    // Emits the collected entity and resets the state, so no colour, point or closed flag leaks
    // into the next one. Before the first entity the type is empty and nothing is emitted.
    auto flush = [&] {
        if (type.isEmpty())
            return;
        QString summary = type + QLatin1Char(' ') + (colour.isEmpty() ? QStringLiteral("-") : colour);
        if (!points.isEmpty())
            summary += QLatin1Char(' ') + points.join(QLatin1Char(' '));
        if (boundary)
            summary += QStringLiteral(" boundary %1").arg(boundary);
        if (closed)
            summary += QStringLiteral(" closed");
        summaries << summary;
        type.clear();
        colour.clear();
        points.clear();
        boundary = 0;
        closed = false;
    };
    for (int i = 0; i < tags.size(); ++i) {
        const DxfTag& tag = tags.at(i);
        if (tag.code == 2 && tag.value == "ENTITIES")
            inEntities = true;
        if (!inEntities)
            continue;
        if (tag.code == 0) {
            // Comes before the ENDSEC test so that the last entity of the section is emitted too.
            flush();
            if (tag.value == "ENDSEC")
                break;
            type = QString::fromLatin1(tag.value);
        } else if (tag.code == 62) {
            colour = QString::fromLatin1(tag.value);
        } else if (tag.code == 70 && type == QLatin1String("LWPOLYLINE")) {
            // The lowest bit of the polyline's flags marks it as closed; the other bits are
            // ignored.
            closed = tag.value.toInt() & 1;
        } else if (type != QLatin1String("WIPEOUT") && tag.code >= 10 && tag.code <= 13) {
            // The x coordinate comes first and waits here until the y coordinate with the matching
            // 20 to 23 code completes the point.
            pendingX = tag.value;
        } else if (type != QLatin1String("WIPEOUT") && tag.code >= 20 && tag.code <= 23) {
            // For a HATCH the 10/20 pairs alone count as points; y values under 21 to 23 are
            // passed over.
            if (type != QLatin1String("HATCH") || tag.code == 20)
                points << QString::fromLatin1(pendingX + ',' + tag.value);
        } else if (tag.code == 14) {
            // Counts the boundary points without recording their positions, so the tests see the
            // shape of a WIPEOUT's outline but not where it lies.
            ++boundary;
        }
    }
    // The HATCH's first point is its elevation point (0, 0).
    for (QString& summary : summaries) {
        // "HATCH 6 0,0 10,60 50,80" becomes "HATCH 6 10,60 50,80". The anchored pattern removes
        // one point at most, so a polygon that itself starts at 0,0 keeps that corner.
        if (summary.startsWith(QLatin1String("HATCH ")))
            summary.replace(QRegularExpression(QStringLiteral("^(HATCH \\S+) 0,0")), QStringLiteral("\\1"));
    }
    return summaries;
}

// A header variable is a code 9 tag followed by its values, so $EXTMAX is asked for twice, with 10
// for x and 20 for y. An unknown variable or code gives an empty array.
QByteArray headerValue(const QList<DxfTag>& tags, const QByteArray& variable, int code)
{
    for (int i = 0; i < tags.size(); ++i) {
        if (tags.at(i).code == 9 && tags.at(i).value == variable) {
            // Stopping at the next code 9 or 0 keeps the search from picking up a value that
            // belongs to the following variable.
            for (int j = i + 1; j < tags.size() && tags.at(j).code != 9 && tags.at(j).code != 0; ++j) {
                if (tags.at(j).code == code)
                    return tags.at(j).value;
            }
        }
    }
    return QByteArray();
}

// ---- SVG ----------------------------------------------------------------------------

struct SvgElement
{
    QString name;
    QXmlStreamAttributes attributes;
};

// Flattens the document into its start tags in reading order, so the root comes first. The error
// string is touched only when the reader fails, so callers pass an empty one and check it
// afterwards.
QList<SvgElement> svgElements(const QByteArray& svg, QString* error)
{
    QList<SvgElement> elements;
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            elements.append({reader.name().toString(), reader.attributes()});
    }
    if (reader.hasError())
        *error = reader.errorString();
    return elements;
}

// Colours 1 to 255 in turn, each a vertical line of its own at x = 2 * number.
QByteArray everyColourSlide()
{
    // The last line stands at x = 2 * 255 = 510, just inside the highest dot 511. The free column
    // between neighbours keeps the lines apart, so a pixel read at an even column belongs to one
    // number.
    SlideWriter w(511, 9);
    for (int number = 1; number < 256; ++number)
        w.colour(number).vector(2 * number, 0, 2 * number, 9);
    return w.end().bytes();
}

QByteArray pdfContent(const QByteArray& pdf)
{
    // Qt compresses the page's content stream with zlib.
    QByteArray content;
    int at = 0;
    while ((at = pdf.indexOf("stream\n", at)) >= 0) {
        at += 7;
        const int end = pdf.indexOf("endstream", at);
        if (end < 0)
            break;
        const QByteArray stream = pdf.mid(at, end - at);
        // qUncompress expects the data to begin with the unpacked length in four big-endian bytes,
        // which a PDF stream lacks. The prefix supplies 0x00100000, or 1048576 bytes, as that
        // length.
        const QByteArray unpacked = qUncompress(QByteArray::fromHex("00100000") + stream);
        // A stream that does not unpack is kept as it is, so uncompressed content can be searched
        // as well.
        content += unpacked.isEmpty() ? stream : unpacked;
    }
    return content;
}

} // namespace

// The tests share no state: each builds its slide, writes it to memory and reads the output back
// with the parsers above. The refusal and device tests look at result codes. The SVG, PDF and DXF
// tests look at the parsed content, and the last two pairs compare vector output with the same
// slide drawn into an image.
class VectorTest : public QObject
{
    Q_OBJECT
private slots:
    void refusals_data();
    void refusals();
    void deviceFailures_data();
    void deviceFailures();
    void svgDocument();
    void svgPaths_data();
    void svgPaths();
    void pdfDocument();
    void dxfEntities_data();
    void dxfEntities();
    void dxfDocument();
    void hairlinesLightTheImagePixels_data();
    void hairlinesLightTheImagePixels();
    void svgColoursAreRenderColours_data();
    void svgColoursAreRenderColours();
};

void VectorTest::refusals_data()
{
    QTest::addColumn<dz::VectorFormat>("format");
    QTest::addColumn<QByteArray>("slide");
    QTest::addColumn<bool>("sampled");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<dz::VectorWriteCode>("result");

    QByteArray badTestNumber = SlideWriter(99, 99).vector(0, 0, 9, 9).end().bytes();
    badTestNumber[29] = 0;
    // Each case is run for several formats below, so it states its expected code once. The two cut
    // cases take bytes() without end(), so the record stops in the middle of the drawing.
    const struct
    {
        const char* name;
        QByteArray slide;
        bool sampled;
        QSize page;
        dz::VectorWriteCode result;
    } cases[] = {
        {"test number 0x0000", badTestNumber, false, kPage, dz::VectorWriteCode::NoSlide},
        {"zero high X dot", SlideWriter(0, 99).vector(0, 0, 9, 9).end().bytes(), false, kPage,
         dz::VectorWriteCode::EmptyArea},
        {"cut inside an offset vector", SlideWriter(99, 99).vector(1, 1, 5, 5).offsetVector(1, 1, 2, 2).bytes(),
         false, kPage, dz::VectorWriteCode::CutShort},
        {"cut inside a common-endpoint vector", SlideWriter(99, 99).word(0xFE01).bytes(), false, kPage,
         dz::VectorWriteCode::CutShort},
        {"background to be sampled", SlideWriter(99, 99).vector(0, 0, 9, 9).end().bytes(), true, kPage,
         dz::VectorWriteCode::BackgroundUnknown},
        {"empty page", SlideWriter(99, 99).vector(0, 0, 9, 9).end().bytes(), false, QSize(0, 10),
         dz::VectorWriteCode::EmptyArea},
    };
    for (const auto& c : cases) {
        for (dz::VectorFormat format : {dz::VectorFormat::Svg, dz::VectorFormat::Pdf, dz::VectorFormat::Dxf}) {
            // DXF has no page and no colour rules: only the slide itself counts.
            const bool pageCase = c.sampled || c.page != kPage;
            // Four of the six cases remain for DXF, which with six each for SVG and PDF gives 16
            // rows, and the row after the loop makes 17.
            if (format == dz::VectorFormat::Dxf && pageCase)
                continue;
            QTest::addRow("%s: %s", qPrintable(dz::vectorFormatSuffix(format)), c.name)
                << format << c.slide << c.sampled << c.page << c.result;
        }
    }
    // Has both settings that the SVG and PDF writers refuse, sampling and an empty page, and must
    // still be written.
    QTest::newRow("dxf: no page needed")
        << dz::VectorFormat::Dxf << SlideWriter(99, 99).vector(0, 0, 9, 9).end().bytes() << true << QSize(0, 0)
        << dz::VectorWriteCode::Written;
}

// What the renderer refuses, the writers refuse before writing a byte.
void VectorTest::refusals()
{
    QFETCH(dz::VectorFormat, format);
    QFETCH(QByteArray, slide);
    QFETCH(bool, sampled);
    QFETCH(QSize, page);
    QFETCH(dz::VectorWriteCode, result);
    // The page goes into the options as well as into the call, so an empty page is empty in both
    // places.
    dz::SlideDrawOptions options = pageOptions(Qt::white, page);
    options.sampleBackground = sampled;
    dz::VectorWriteCode got;
    const QByteArray bytes = written(format, slide, options, &got, page);
    QCOMPARE(got, result);
    // Output and result must agree in both directions: a refusal leaves the buffer empty, and a
    // written slide leaves something in it.
    QCOMPARE(bytes.isEmpty(), result != dz::VectorWriteCode::Written);

    // The header is real, but everything else in the record is zero, so there is no drawing data.
    // NoSlide is expected in every row, even where the page is empty or the background would be
    // sampled, so the missing data has to be noticed before those are judged.
    SlideStruct noBlock{};
    std::memcpy(noBlock.header, slide.constData(), kSlideHeaderSize);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QCOMPARE(dz::writeSlideVector(format, noBlock, page, options, buffer), dz::VectorWriteCode::NoSlide);
    QVERIFY(buffer.data().isEmpty());
}

void VectorTest::deviceFailures_data()
{
    QTest::addColumn<dz::VectorFormat>("format");
    QTest::addColumn<qint64>("room");
    for (dz::VectorFormat format : {dz::VectorFormat::Svg, dz::VectorFormat::Pdf, dz::VectorFormat::Dxf}) {
        // Room 0 fails on the first write, while 100 and 2000 bytes fail after some output has
        // been taken. Three formats with three sizes make nine rows.
        for (qint64 room : {qint64(0), qint64(100), qint64(2000)})
            QTest::addRow("%s, %lld bytes taken", qPrintable(dz::vectorFormatSuffix(format)), room) << format << room;
    }
}

// A device that is not writable, or that fills up anywhere in the output, is
// reported; the writer finishes without a crash.
void VectorTest::deviceFailures()
{
    QFETCH(dz::VectorFormat, format);
    QFETCH(qint64, room);
    // The output has to be longer than the largest room, or the write would succeed. The colour
    // changes with every line, so the SVG writer cannot join them into one long path. The
    // remainders keep all coordinates within 0 to 199 and 0 to 119.
    SlideWriter many(199, 119);
    for (int i = 0; i < 20000; ++i)
        many.colour(1 + i % 7).vector(i % 200, i % 120, (i * 7) % 200, (i * 3) % 120);
    SlideOnBytes slide(many.end().bytes());
    FullDevice full(room);
    QCOMPARE(dz::writeSlideVector(format, slide.record, kPage, pageOptions(), full),
             dz::VectorWriteCode::WriteFailed);

    // Never opened, while the buffer below is opened but for reading only. Both have to be
    // reported like a full device.
    QBuffer closed;
    QCOMPARE(dz::writeSlideVector(format, slide.record, kPage, pageOptions(), closed),
             dz::VectorWriteCode::WriteFailed);
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    QCOMPARE(dz::writeSlideVector(format, slide.record, kPage, pageOptions(), readOnly),
             dz::VectorWriteCode::WriteFailed);
}

// A well-formed SVG of the page's size: the background, then hairline paths, no
// picture embedded.
void VectorTest::svgDocument()
{
    for (bool transparent : {false, true}) {
        dz::VectorWriteCode result;
        // This background is #204060, a colour that the checks below can tell apart from the
        // drawing's own lines when they count rectangles and erasing paths.
        dz::SlideDrawOptions options = erasingOptions(QColor(0x20, 0x40, 0x60), transparent);
        const QByteArray svg = written(dz::VectorFormat::Svg, testsupport::showcaseSlide(), options, &result);
        QCOMPARE(result, dz::VectorWriteCode::Written);
        QString error;
        const QList<SvgElement> elements = svgElements(svg, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!elements.isEmpty());
        const SvgElement& root = elements.first();
        QCOMPARE(root.name, QStringLiteral("svg"));
        QCOMPARE(root.attributes.value("width").toString(), QStringLiteral("200"));
        QCOMPARE(root.attributes.value("height").toString(), QStringLiteral("120"));
        QCOMPARE(root.attributes.value("viewBox").toString(), QStringLiteral("0 0 200 120"));
        int rectangles = 0, paths = 0, erased = 0;
        for (const SvgElement& element : elements) {
            QVERIFY2(element.name != QLatin1String("image"), "a bitmap in the SVG");
            if (element.name == QLatin1String("rect")) {
                ++rectangles;
                QCOMPARE(element.attributes.value("fill").toString(), QStringLiteral("#204060"));
            }
            if (element.name == QLatin1String("path")) {
                ++paths;
                // Without this attribute a stroke would grow thicker when the picture is enlarged,
                // so all paths are checked for it.
                QCOMPARE(element.attributes.value("vector-effect").toString(), QStringLiteral("non-scaling-stroke"));
                // Erasing paints the background colour, transparent or not.
                erased += element.attributes.value("stroke") == QLatin1String("#204060");
            }
        }
        // The rectangle depends on transparency, but the number of erasing paths below is the same
        // for both.
        QCOMPARE(rectangles, transparent ? 0 : 1);
        QVERIFY(paths > 0);
        QCOMPARE(erased, 3);
    }
}

void VectorTest::svgPaths_data()
{
    QTest::addColumn<QByteArray>("slide");
    QTest::addColumn<QStringList>("paths"); // each path element: its stroke or fill, and its data

    // Passes the bytes on as they are, so each row has to call end() itself, unlike the helper in
    // dxfEntities_data.
    auto row = [](const char* name, const SlideWriter& w, const QStringList& paths) {
        QTest::newRow(name) << w.bytes() << paths;
    };
    // Makes a fresh writer for each row, so no row continues another's drawing.
    const auto slide = [] { return SlideWriter(199, 119); };
    // Slide point (10, 10) lies at y = 119 - 10 = 109. The dot becomes a step of .01, as a line
    // without length might not show. That step moves the pen, so the run starts again with an
    // absolute M10 109. Its steps (5, 0), (0, 5) and (-5, -5) have their y turned around.
    row("a dot, then a connected run",
        slide().vector(10, 10, 10, 10).commonEndpoint(5, 0).commonEndpoint(0, 5).commonEndpoint(-5, -5).end(),
        {"stroke #000 m10 109 .01 0M10 109l5 0 0-5-5 5"});
    // The first line ends at (10, 119) on the page and the second starts at (20, 114), hence the
    // relative move 10-5.
    row("lines apart: one path, one subpath each", slide().colour(1).vector(0, 0, 10, 0).vector(20, 5, 30, 5).end(),
        {"stroke #f00 m0 119 10 0m10-5 10 0"});
    // A common endpoint starts where the previous vector started, not where it ended, so the
    // second path begins at 0 119 again.
    row("colour change: a new path", slide().colour(1).vector(0, 0, 10, 0).colour(3).commonEndpoint(5, 5).end(),
        {"stroke #f00 m0 119 10 0", "stroke #0f0 m0 119 5-5"});
    // The second line starts where the first ended, so it adds just another step and needs no
    // move.
    row("same colour again: the same path",
        slide().colour(1).vector(0, 0, 10, 0).colour(1).vector(10, 0, 20, 0).end(),
        {"stroke #f00 m0 119 10 0 10 0"});
    // The fill interrupts the run although the colour stays the same, which keeps the drawing
    // order. Its last step goes from (10, 119) to (5, 110), written -5-9, and z closes the
    // outline.
    row("fill between lines: three paths",
        slide().colour(5).vector(0, 0, 10, 0).fill({{0, 0}, {10, 0}, {5, 9}}).vector(0, 0, 10, 0).end(),
        {"stroke #00f m0 119 10 0", "fill #00f m0 119 10 0-5-9z", "stroke #00f m0 119 10 0"});
    // #ff7f00 has no three-digit form, unlike #f00 or #00f in the rows above.
    row("colour 30: full form", slide().colour(30).vector(0, 0, 1, 1).end(), {"stroke #ff7f00 m0 119 1-1"});
}

// Path data: relative steps, a dot as a short line, runs continued, a path per
// colour run and per polygon.
void VectorTest::svgPaths()
{
    QFETCH(QByteArray, slide);
    QFETCH(QStringList, paths);
    QString error;
    QStringList got;
    for (const SvgElement& element : svgElements(written(dz::VectorFormat::Svg, slide, pageOptions()), &error)) {
        if (element.name != QLatin1String("path"))
            continue;
        const QXmlStreamAttributes& a = element.attributes;
        const bool filled = a.hasAttribute("fill");
        // A filled path must also be stroked in its own colour. The strings below therefore name
        // one colour per path.
        if (filled)
            QCOMPARE(a.value("stroke"), a.value("fill"));
        got << QStringLiteral("%1 %2 %3")
                   .arg(filled ? "fill" : "stroke", (filled ? a.value("fill") : a.value("stroke")).toString(),
                        a.value("d").toString());
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(got, paths);
}

// One page of the page's size in points, drawn with hairlines, no image.
void VectorTest::pdfDocument()
{
    dz::VectorWriteCode result;
    const QByteArray pdf = written(dz::VectorFormat::Pdf, testsupport::showcaseSlide(), pageOptions(), &result);
    QCOMPARE(result, dz::VectorWriteCode::Written);
    QVERIFY(pdf.startsWith("%PDF-"));
    // The newline matters: without it the search would also count the page tree's "/Type /Pages".
    QCOMPARE(pdf.count("/Type /Page\n"), 1);
    QVERIFY2(pdf.contains("/MediaBox [0 0 200.000000 120.000000]"), pdf.constData());
    QVERIFY(!pdf.contains("/Subtype /Image"));
    const QByteArray content = pdfContent(pdf);
    // In PDF a line width of 0 means the thinnest line the device can draw, at any scale.
    QVERIFY2(content.contains("\n0 w "), content.constData());
    // Do is the operator that paints an external object such as an image, so its absence confirms
    // that the page is drawn with paths.
    QVERIFY2(!content.contains(" Do\n"), content.constData());
    // The background, then the red run in the page's own coordinates, flipped by the
    // page matrix: device (10, 109) is the point (10.5, 109.5).
    QVERIFY2(content.contains("0 0 200 120 re\nf\n"), content.constData());
    QVERIFY2(content.contains("10.5000000 109.500000 m\n"), content.constData());
}

void VectorTest::dxfEntities_data()
{
    QTest::addColumn<QByteArray>("slide");
    QTest::addColumn<bool>("erasing");
    QTest::addColumn<QStringList>("entities");

    // Takes the writer by value and adds end() itself, so the rows must not add it.
    auto row = [](const char* name, SlideWriter w, bool erasing, const QStringList& entities) {
        QTest::newRow(name) << w.end().bytes() << erasing << entities;
    };
    auto slide = [] { return SlideWriter(199, 119); };
    row("vector before any colour", slide().vector(5, 5, 60, 5), false, {"LINE 7 5,5 60,5"});
    // The run starts at the vector's start (10, 10): adding (0, 30) gives 10,40, and adding (50,
    // 0) gives 60,40. The vector cannot be part of the polyline, as the run does not continue from
    // its end.
    row("vector, then a run from its start",
        slide().colour(1).vector(10, 10, 60, 10).commonEndpoint(0, 30).commonEndpoint(50, 0), false,
        {"LINE 1 10,10 60,10", "LWPOLYLINE 1 10,10 10,40 60,40"});
    // A run of a single segment becomes a LINE. After the colour change the next piece still
    // starts at 5,0, where the last one ended.
    row("run broken by a colour",
        slide().colour(1).vector(0, 0, 5, 0).commonEndpoint(5, 0).colour(2).commonEndpoint(5, 0), false,
        {"LINE 1 0,0 5,0", "LINE 1 0,0 5,0", "LINE 2 5,0 10,0"});
    // Without an earlier vector the run starts at 0,0.
    row("the same colour again keeps the run", slide().colour(1).commonEndpoint(5, 0).colour(1).commonEndpoint(5, 0),
        false, {"LWPOLYLINE 1 0,0 5,0 10,0"});
    // Offsets count from the previous vector's start. That is 0,0 at first, and 10,10 for the
    // second vector, which therefore goes from 20,10 to 30,15. It begins where the first ended, so
    // both make one polyline.
    row("offset vectors", slide().colour(3).offsetVector(10, 10, 20, 10).offsetVector(10, 0, 20, 5), false,
        {"LWPOLYLINE 3 10,10 20,10 30,15"});
    row("a dot", slide().colour(2).vector(80, 10, 80, 10), false, {"LINE 2 80,10 80,10"});
    // A SOLID has four corners, so a triangle repeats its third.
    row("triangle", slide().colour(4).fill({{130, 10}, {160, 10}, {145, 40}}), false,
        {"SOLID 4 130,10 160,10 145,40 145,40"});
    // A SOLID takes its corners in zigzag order. Written in outline order, the square would come
    // out as two crossing triangles.
    row("convex quadrilateral: corners 1, 2, 4, 3", slide().colour(4).fill({{0, 0}, {30, 0}, {30, 30}, {0, 30}}), false,
        {"SOLID 4 0,0 30,0 0,30 30,30"});
    // The corner 25,80 points into the shape, which a SOLID cannot show, so the writer falls back
    // to a HATCH with the corners in outline order.
    row("concave quadrilateral", slide().colour(6).fill({{10, 60}, {50, 80}, {10, 100}, {25, 80}}), false,
        {"HATCH 6 10,60 50,80 10,100 25,80"});
    row("crossed quadrilateral", slide().colour(6).fill({{0, 0}, {20, 20}, {20, 0}, {0, 20}}), false,
        {"HATCH 6 0,0 20,20 20,0 0,20"});
    row("pentagon", slide().colour(6).fill({{60, 60}, {90, 60}, {100, 80}, {75, 100}, {50, 80}}), false,
        {"HATCH 6 60,60 90,60 100,80 75,100 50,80"});
    // All three points lie on y = 60, so there is nothing to fill, and the closed outline keeps
    // the figure visible.
    row("fill without area: its outline", slide().colour(1).fill({{110, 60}, {150, 60}, {130, 60}}), false,
        {"LWPOLYLINE 1 110,60 150,60 130,60 closed"});
    // Both a single corner and three equal corners vanish without an entity, unlike a vector
    // without length, which stays as a LINE.
    row("fill of one point: nothing", slide().colour(1).fill({{160, 60}}).fill({{1, 1}, {1, 1}, {1, 1}}), false, {});
    row("fill of two points", slide().colour(1).fill({{160, 60}, {170, 70}}), false, {"LINE 1 160,60 170,70"});
    row("colour 0 drawn: colour 7", slide().colour(0).vector(1, 1, 9, 1).fill({{0, 0}, {9, 0}, {5, 9}}), false,
        {"LINE 7 1,1 9,1", "SOLID 7 0,0 9,0 5,9 5,9"});
    // A WIPEOUT has no colour, hence the "-". The triangle's boundary has 4 points, its three
    // corners and the first again; the line has 5, as a closed strip with four corners would.
    row("colour 0 erasing: wipeouts", slide().colour(0).vector(1, 1, 9, 1).fill({{0, 0}, {9, 0}, {5, 9}}), true,
        {"WIPEOUT - boundary 5", "WIPEOUT - boundary 4"});
    // A flat figure has no area to cover, so each of its three edges gets a strip of its own with
    // 5 boundary points.
    row("erasing fill without area: its edges", slide().colour(0).fill({{0, 0}, {9, 0}, {5, 0}}), true,
        {"WIPEOUT - boundary 5", "WIPEOUT - boundary 5", "WIPEOUT - boundary 5"});
    row("erasing only colour 0", slide().colour(7).vector(1, 1, 9, 1), true, {"LINE 7 1,1 9,1"});
    // -128 and 127 are the ends of the range of a signed byte. The points fall outside the slide's
    // area and must neither be clipped nor wrap around.
    row("negative coordinates", slide().vector(0, 0, 0, 0).offsetVector(-128, -128, 127, 127), false,
        {"LINE 7 0,0 0,0", "LINE 7 -128,-128 127,127"});
    // An empty drawing is still a success: dxfEntities() expects Written for it as well.
    row("nothing", slide(), false, {});
}

void VectorTest::dxfEntities()
{
    QFETCH(QByteArray, slide);
    QFETCH(bool, erasing);
    QFETCH(QStringList, entities);
    dz::VectorWriteCode result;
    const QByteArray dxf = written(dz::VectorFormat::Dxf, slide, erasing ? erasingOptions() : pageOptions(), &result);
    QCOMPARE(result, dz::VectorWriteCode::Written);
    QCOMPARE(entitySummaries(dxf), entities);
}

// The file around the entities: the sections in their order, version and extents,
// handles unique and below the seed, owners that exist.
void VectorTest::dxfDocument()
{
    const QByteArray dxf = written(dz::VectorFormat::Dxf, testsupport::showcaseSlide(), erasingOptions());
    const QList<DxfTag> tags = dxfTags(dxf);
    QVERIFY(!tags.isEmpty());
    QStringList sections;
    // The section's name is the tag right after its SECTION tag, so the loop stops one short of
    // the end to keep i + 1 in range.
    for (int i = 0; i + 1 < tags.size(); ++i) {
        if (tags.at(i).code == 0 && tags.at(i).value == "SECTION")
            sections << QString::fromLatin1(tags.at(i + 1).value);
    }
    QCOMPARE(sections, QStringList({"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}));
    QCOMPARE(tags.last().code, 0);
    QCOMPARE(tags.last().value, QByteArray("EOF"));
    QCOMPARE(headerValue(tags, "$ACADVER", 1), QByteArray("AC1015"));
    QCOMPARE(headerValue(tags, "$EXTMIN", 10) + ',' + headerValue(tags, "$EXTMIN", 20), QByteArray("0,0"));
    // The upper corner is the highest dot, 199,119, and not the page's size of 200 by 120.
    QCOMPARE(headerValue(tags, "$EXTMAX", 10) + ',' + headerValue(tags, "$EXTMAX", 20), QByteArray("199,119"));

    // The header has to be passed over because $HANDSEED is stored under code 5 too, and would be
    // counted as the handle of an object.
    bool inHeader = true;
    QSet<qulonglong> handles;
    QList<qulonglong> owners;
    for (const DxfTag& tag : tags) {
        if (tag.code == 2 && tag.value == "CLASSES")
            inHeader = false;
        if (inHeader)
            continue;
        bool isHex = false;
        const qulonglong value = tag.value.toULongLong(&isHex, 16);
        // Codes 5 and 105 both give an object its own handle, written in hexadecimal. They go into
        // one set because handles must be unique across the whole file.
        if (tag.code == 5 || tag.code == 105) {
            QVERIFY2(isHex && value > 0, tag.value.constData());
            QVERIFY2(!handles.contains(value), tag.value.constData());
            handles.insert(value);
        } else if (tag.code == 330 || tag.code == 350) {
            QVERIFY2(isHex, tag.value.constData());
            // Checked after the loop, since an owner may stand later in the file than the object
            // that refers to it.
            owners << value;
        }
    }
    bool isHex = false;
    const qulonglong seed = headerValue(tags, "$HANDSEED", 5).toULongLong(&isHex, 16);
    QVERIFY(isHex);
    for (qulonglong handle : handles)
        QVERIFY2(handle < seed, qPrintable(QString::number(handle, 16)));
    // The seed must be the next free handle exactly, so a gap fails here although the loop above
    // would accept it.
    QCOMPARE(seed, *std::max_element(handles.begin(), handles.end()) + 1);
    // 0 stands for no owner and therefore needs no object behind it.
    for (qulonglong owner : owners)
        QVERIFY2(owner == 0 || handles.contains(owner), qPrintable(QString::number(owner, 16)));
}

void VectorTest::hairlinesLightTheImagePixels_data()
{
    QTest::addColumn<QByteArray>("slide");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("erasing");
    for (const QColor& background : {QColor(Qt::white), QColor(Qt::black), QColor(128, 128, 128)}) {
        // The first size fits the dots one to one, the second enlarges the slide, and the third
        // has other proportions, so that the fitting is tested as well. With three backgrounds and
        // two erasing modes this makes 18 rows.
        for (const QSize& size : {kPage, QSize(413, 250), QSize(90, 120)}) {
            for (bool erasing : {false, true}) {
                QTest::addRow("%s, %dx%d%s", qPrintable(background.name()), size.width(), size.height(),
                              erasing ? ", colour 0 erasing" : "")
                    << testsupport::axisAlignedSlide() << background << size << erasing;
            }
        }
    }
}

// The painter drawing the PDF writer uses lights exactly the pixels of the raster
// drawing on an image, where lines and edges run along rows and columns: the same
// fitting, flip, colours and half-pixel placement.
void VectorTest::hairlinesLightTheImagePixels()
{
    QFETCH(QByteArray, slide);
    QFETCH(QColor, background);
    QFETCH(QSize, size);
    QFETCH(bool, erasing);
    SlideOnBytes record(slide);
    dz::SlideDrawOptions options = pageOptions(background, size);
    if (erasing)
        options.colourZero = dz::ColourZero::Background;
    options.fillTarget = true;

    QImage raster(size, QImage::Format_RGB32);
    // Red is used as a mark on both images: a pixel that one drawing covers and the other leaves
    // out shows up as a difference.
    raster.fill(Qt::red);
    QCOMPARE(dz::drawSlide(record.record, raster, options), dz::SlideDrawCode::Drawn);
    QImage vectors(size, QImage::Format_RGB32);
    vectors.fill(Qt::red);
    QPainter painter(&vectors);
    QCOMPARE(dz::drawSlideVectors(record.record, painter, options), dz::SlideDrawCode::Drawn);
    // Finishes the drawing before the image is compared; the painter must not still be active on
    // it then.
    painter.end();
    QCOMPARE(vectors, raster);
}


// The SVG's lines take the colours that drawing into an image gives them, with
// every colour kept visible on the backgrounds that hide some.
void VectorTest::svgColoursAreRenderColours_data()
{
    QTest::addColumn<QColor>("background");
    QTest::newRow("white") << QColor(Qt::white);
    QTest::newRow("black") << QColor(Qt::black);
    QTest::newRow("#ffff80") << QColor(0xff, 0xff, 0x80);
}

void VectorTest::svgColoursAreRenderColours()
{
    QFETCH(QColor, background);
    // Equals the slide's 512 by 10 dots, so line n falls exactly on pixel column 2n.
    const QSize page(512, 10);
    const dz::SlideDrawOptions options = dz::SlideDrawOptions::readable(QRect(QPoint(0, 0), page), background);
    SlideOnBytes slide(everyColourSlide());
    QImage image(page, QImage::Format_RGB32);
    QCOMPARE(dz::drawSlide(slide.record, image, options), dz::SlideDrawCode::Drawn);
    // One path element per run of lines of one colour.
    QStringList rendered;
    for (int number = 1; number < 256; ++number) {
        // Row 5 lies in the middle of the ten rows, well inside the lines that run from top to
        // bottom.
        const QString colour = QColor(image.pixel(2 * number, 5)).name();
        // Different colour numbers can be drawn in the same colour. Neighbours that look alike are
        // merged here, just as the SVG keeps them in one path, so both lists have one entry per
        // visible change.
        if (rendered.isEmpty() || rendered.last() != colour)
            rendered << colour;
    }

    QString error;
    QStringList strokes;
    for (const SvgElement& element : svgElements(written(dz::VectorFormat::Svg, everyColourSlide(), options,
                                                         nullptr, page),
                                                 &error)) {
        // Passing the stroke through QColor brings the short and full forms together: "#f00"
        // becomes "#ff0000", as in the list made from the image.
        if (element.name == QLatin1String("path"))
            strokes << QColor(element.attributes.value("stroke").toString()).name();
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(strokes, rendered);
}

QTEST_GUILESS_MAIN(VectorTest)
#include "tst_vector.moc"
