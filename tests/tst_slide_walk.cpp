// The slide header decoder and the record walk of the extension API: every
// record kind in both byte orders, records cut at every boundary, the ways the
// data end, and agreement with what the renderer draws.

#include "DoZuvoze.h"
#include "TestWriters.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace testwriters;

namespace {

// Every callback as one line of text, so that a table row shows the walk.
class RecordLog : public dz::SlideRecordVisitor
{
public:
    // One entry per reported record, in walk order, so comparing two lists checks kind, offset,
    // coordinates and order at once.
    QStringList lines;
    // Counted apart from lines, since the end has to be reported once per walk even when no record
    // was handed out.
    int ends = 0;

    void line(dz::SlideLineKind kind, int32_t offset, dz::SlidePoint from, dz::SlidePoint to) override
    {
        // Whatever is neither a Vector nor an OffsetVector is logged as C, so a further line kind
        // would pass for a common endpoint until it gets a letter of its own.
        const char* name = kind == dz::SlideLineKind::Vector ? "V" : kind == dz::SlideLineKind::OffsetVector ? "O" : "C";
        lines << QStringLiteral("%1@%2 %3,%4 %5,%6").arg(name).arg(offset).arg(from.x).arg(from.y).arg(to.x).arg(to.y);
    }
    void fillPolygon(int32_t offset, const dz::SlidePoint* vertices, int count) override
    {
        // The vertices become text during the call, so the log does not depend on the array once
        // the callback has returned.
        QStringList points;
        for (int i = 0; i < count; ++i)
            points << QStringLiteral("%1,%2").arg(vertices[i].x).arg(vertices[i].y);
        lines << QStringLiteral("F@%1 %2").arg(offset).arg(points.join(' '));
    }
    void colour(int32_t offset, int number) override { lines << QStringLiteral("K@%1 %2").arg(offset).arg(number); }
    void skipped(int32_t offset, uint16_t word) override
    {
        lines << QStringLiteral("S@%1 %2").arg(offset).arg(word, 4, 16, QLatin1Char('0'));
    }
    void end(const dz::SlideDataEnd&) override { ++ends; }
};

// The extras are added only when set, so comparing with a plain "end record@11" also checks that
// no byte followed and no flag was raised.
QString endText(const dz::SlideDataEnd& end)
{
    // Indexed by the number of end.how, so the order of the texts has to follow the order of the
    // enumeration.
    static const char* const hows[] = {"end record", "end of data", "cut short", "not walked"};
    QString text = QStringLiteral("%1@%2").arg(QLatin1String(hows[int(end.how)])).arg(end.offset);
    if (end.bytesAfterEnd)
        text += QStringLiteral(" +%1").arg(end.bytesAfterEnd);
    if (end.lastRecordCut)
        text += QStringLiteral(" last cut");
    if (end.strayTrailingByte)
        text += QStringLiteral(" stray byte");
    if (end.unfinishedFill)
        text += QStringLiteral(" unfinished fill");
    return text;
}

// Walks bytes of a whole slide from a block of exactly their size, so that a read
// past them shows under the sanitizers.
dz::SlideDataEnd walkExact(const QByteArray& slide, RecordLog* log)
{
    std::unique_ptr<char[]> block(new char[size_t(slide.size())]);
    std::memcpy(block.get(), slide.constData(), size_t(slide.size()));
    const dz::SlideHeader header = dz::decodeSlideHeader(reinterpret_cast<const unsigned char*>(block.get()), slide.size());
    // A refused header returns before the visitor is called. Its ends count then stays 0, which
    // makes walk() fail for a row whose header was built wrongly.
    if (!header.isSlide)
        return dz::SlideDataEnd();
    // The walk gets only the bytes behind the header, so the offsets in the logs count from there
    // and not from the start of the slide.
    const auto* data = reinterpret_cast<const unsigned char*>(block.get()) + kSlideHeaderSize;
    return dz::walkSlideRecords(data, slide.size() - kSlideHeaderSize, header.byteOrder, *log);
}

// Offsets in the expected log follow from the record sizes: colour, end and unknown words take 2
// bytes, a vector 8, an offset vector 5, a common endpoint 3, and a fill marker or vertex 6. Thus
// the first colour is at 0, the vector at 2, the offset vector at 10 and the common endpoints at
// 15 and 18.
SlideWriter allKinds(bool bigEndian)
{
    SlideWriter w(639, 349, bigEndian);
    w.colour(1).vector(10, 10, 50, 50).offsetVector(-1, -1, 2, 2).commonEndpoint(5, 5).commonEndpoint(-3, 4);
    w.fill({{1, 1}, {20, 1}, {20, 20}});
    w.word(0x8000).word(0xFA12);
    // The two bytes behind the end record must not be walked; they appear only as "+2" in the end
    // text.
    w.colour(5).colour(1).end().raw("xx");
    return w;
}

// The offset vector measures both ends from the vector's start (10,10): -1,-1 gives 9,9 and 2,2
// gives 12,12. Its start 9,9 is then the last point, from which 5,5 leads to 14,14, and from there
// -3,4 leads to 11,18. The fill carries the offset of its closing marker: 21 plus the start marker
// and three vertices of 6 bytes is 45.
const QStringList kAllKindsLog = {
    "K@0 1",         "V@2 10,10 50,50", "O@10 9,9 12,12", "C@15 9,9 14,14", "C@18 14,14 11,18",
    "F@45 1,1 20,1 20,20",               "S@51 8000",      "S@53 fa12",      "K@55 5",
    "K@57 1",
};

} // namespace

class SlideWalkTest : public QObject
{
    Q_OBJECT
private slots:
    void header_data();
    void header();
    void writersHeader_data();
    void writersHeader();
    void walk_data();
    void walk();
    void everyCutIsSafeAndAgreesWithTheRenderer();
    void offsetsAccumulateBeyondSixteenBits();
    void slideRecordAndFileForms();
};

void SlideWalkTest::header_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("problem");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<int>("highX");
    QTest::addColumn<int>("highY");

    const int none = int(dz::SlideHeaderCode::None);
    const int tooShort = int(dz::SlideHeaderCode::TooShort);
    const int badTest = int(dz::SlideHeaderCode::BadTestNumber);
    QTest::newRow("little-endian") << SlideWriter(639, 349).end().bytes() << none << false << 639 << 349;
    QTest::newRow("big-endian") << SlideWriter(1874, 829, true).bytes() << none << true << 1874 << 829;
    QTest::newRow("header only") << SlideWriter(1, 2).header() << none << false << 1 << 2;
    QTest::newRow("empty") << QByteArray() << tooShort << false << 0 << 0;
    QTest::newRow("30 bytes") << SlideWriter().header().left(30) << tooShort << false << 0 << 0;
    QByteArray zeroTest = SlideWriter().end().bytes();
    // Bytes 29 and 30 hold the test number. With both at 0 it matches neither byte order, so the
    // header is refused although its length is sufficient.
    zeroTest[29] = 0;
    zeroTest[30] = 0;
    QTest::newRow("test number 0") << zeroTest << badTest << false << 0 << 0;
}

void SlideWalkTest::header()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, problem);
    QFETCH(bool, bigEndian);
    QFETCH(int, highX);
    QFETCH(int, highY);
    const dz::SlideHeader header = dz::decodeSlideHeader(bytes);
    QCOMPARE(int(header.problem), problem);
    QCOMPARE(header.isSlide, problem == int(dz::SlideHeaderCode::None));
    QCOMPARE(header.availableBytes, qint64(bytes.size()));
    QCOMPARE(header.bigEndian(), bigEndian);
    QCOMPARE(int(header.highX), highX);
    QCOMPARE(int(header.highY), highY);
    // The refused rows expect highY to be 0, so the ratio may be computed only for an accepted
    // header.
    if (header.isSlide) {
        // The test writer's header: aspect ratio x 10^7 least significant byte first, fill 2.
        QCOMPARE(QString::number(header.aspectRatio(), 'f', 3), QString::number(double(highX) / highY, 'f', 3));
        QCOMPARE(int(header.hardwareFill), 2);
        QCOMPARE(int(header.typeIndicator), 86);
        QCOMPARE(int(header.levelIndicator), 2);
        // The 16 characters and the NUL that ends the literal make up the 17 bytes.
        QCOMPARE(header.identification, QByteArray("AutoCAD Slide\r\n\x1a", 17));
    }
}

void SlideWalkTest::writersHeader_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<bool>("writers");

    QTest::newRow("as written") << 0 << QByteArray() << true;
    QTest::newRow("identification in lower case") << 0 << QByteArray("autocad") << false;
    QTest::newRow("no NUL after ^Z") << 16 << QByteArray(" ") << false;
    // The length is given because a NUL alone would otherwise end the string and leave an empty
    // replacement, which changes nothing.
    QTest::newRow("no ^Z") << 15 << QByteArray("\0", 1) << false;
    QTest::newRow("type 85") << 17 << QByteArray("\x55") << false;
    QTest::newRow("level 1") << 18 << QByteArray("\x01") << false;
    QTest::newRow("hardware fill 0 is the writers' too") << 27 << QByteArray("\0\0", 2) << true;
}

void SlideWalkTest::writersHeader()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, replacement);
    QFETCH(bool, writers);
    for (bool bigEndian : {false, true}) {
        // Exactly as many bytes are replaced as are put in, so the fields behind them keep their
        // offsets. The empty replacement of the first row leaves the header as it was.
        const QByteArray bytes = SlideWriter(10, 10, bigEndian).end().bytes().replace(offset, replacement.size(), replacement);
        const dz::SlideHeader header = dz::decodeSlideHeader(bytes);
        // Each of these headers still decodes as a slide; only the stricter question about the
        // writers' header tells them apart.
        QVERIFY(header.isSlide);
        QCOMPARE(header.isWritersLevel2Header(), writers);
    }
}

void SlideWalkTest::walk_data()
{
    QTest::addColumn<QByteArray>("slide");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("end");

    QTest::newRow("every kind, little-endian") << allKinds(false).bytes() << kAllKindsLog << "end record@59 +2";
    QTest::newRow("every kind, big-endian") << allKinds(true).bytes() << kAllKindsLog << "end record@59 +2";
    QTest::newRow("no data") << SlideWriter().bytes() << QStringList() << "end of data@0";
    QTest::newRow("end record first, then anything")
        << SlideWriter().end().vector(1, 2, 3, 4).bytes() << QStringList() << "end record@0 +8";
    QTest::newRow("no end record") << SlideWriter().vector(1, 2, 3, 4).bytes() << QStringList{"V@0 1,2 3,4"}
                                   << "end of data@8";
    // A vector saves its start point; the last point starts at (0, 0).
    QTest::newRow("common endpoint after a vector")
        << SlideWriter().vector(10, 10, 50, 50).commonEndpoint(5, 5).end().bytes()
        << QStringList{"V@0 10,10 50,50", "C@8 10,10 15,15"} << "end record@11";
    // With no record before it, the offsets count from (0, 0). The common endpoint then starts at
    // the offset vector's first point -1,-1, not at its second.
    QTest::newRow("offset vector first")
        << SlideWriter().offsetVector(-1, -1, 2, 2).commonEndpoint(1, 0).end().bytes()
        << QStringList{"O@0 -1,-1 2,2", "C@5 -1,-1 0,-1"} << "end record@8";
    // The start marker and twelve vertices take 13 * 6 = 78 bytes, which is where the closing
    // marker reports the polygon. Vertices 11 and 12 are read past but not handed out.
    QTest::newRow("twelve vertices fill the first ten")
        << SlideWriter().fill({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9},
                               {10, 10}, {11, 11}}).end().bytes()
        << QStringList{"F@78 0,0 1,1 2,2 3,3 4,4 5,5 6,6 7,7 8,8 9,9"} << "end record@84";
    // Without a closing marker no polygon is reported. The end record at 6 + 2 * 6 = 18 still ends
    // the walk, and the collected vertices show up only as the unfinished fill.
    QTest::newRow("fill without end marker")
        << SlideWriter().fillMarker(2).fillVertex(1, 1).fillVertex(5, 5).end().bytes() << QStringList()
        << "end record@18 unfinished fill";
    // A marker hands out what has been collected since the previous one, so the lone vertex at 24
    // is filled by the marker at 30.
    QTest::newRow("second sequence without start marker")
        << SlideWriter().fill({{1, 1}, {2, 2}}).fillVertex(3, 3).fillMarker().end().bytes()
        << QStringList{"F@18 1,1 2,2", "F@30 3,3"} << "end record@36";
    QTest::newRow("markers alone fill nothing") << SlideWriter().fillMarker().fillMarker().end().bytes()
                                                << QStringList() << "end record@12";
    // A negative x does not make a marker; the record still counts as a vertex.
    QTest::newRow("negative fill vertex x") << SlideWriter().fill({{-20000, 5}}).end().bytes()
                                            << QStringList{"F@12 -20000,5"} << "end record@18";
    // Cut records, each at every byte that matters.
    const QByteArray head = SlideWriter().header();
    const QByteArray vector = SlideWriter().vector(7, 8, 9, 10).data();
    QTest::newRow("vector cut after 2 bytes") << head + vector.left(2) << QStringList{"V@0 7,0 0,0"} << "end of data@2 last cut";
    QTest::newRow("vector cut after 4 bytes") << head + vector.left(4) << QStringList{"V@0 7,8 0,0"} << "end of data@4 last cut";
    QTest::newRow("vector cut after 6 bytes") << head + vector.left(6) << QStringList{"V@0 7,8 9,0"} << "end of data@6 last cut";
    // Half a coordinate is not used: the seventh byte belongs to the last y, which reads as 0 just
    // as it does after 6 bytes.
    QTest::newRow("vector cut after 7 bytes") << head + vector.left(7) << QStringList{"V@0 7,8 9,0"} << "end of data@7 last cut";
    const QByteArray fill = SlideWriter().fillVertex(3, 4).data();
    QTest::newRow("fill vertex cut after 2 bytes")
        << head + fill.left(2) << QStringList() << "end of data@2 last cut unfinished fill";
    QTest::newRow("fill vertex cut after 4 bytes, y taken as 0")
        << head + fill.left(4) << QStringList() << "end of data@4 last cut unfinished fill";
    QTest::newRow("fill marker cut: its y is 0, a vertex")
        << SlideWriter().fillVertex(1, 1).bytes() + SlideWriter().fillMarker().data().left(5) << QStringList()
        << "end of data@11 last cut unfinished fill";
    const QByteArray offsetVector = SlideWriter().offsetVector(1, 2, 3, 4).data();
    // Complete as it is, yet not reported: records of odd length need at least one more byte
    // behind them. The end offset is then the start of the record, 0, and not the end of the data.
    QTest::newRow("offset vector as the last 5 bytes") << head + offsetVector << QStringList() << "cut short@0";
    QTest::newRow("offset vector cut after 3 bytes") << head + offsetVector.left(3) << QStringList() << "cut short@0";
    // The extra byte lets the record through and is itself the stray one; the end offset 6
    // includes it.
    QTest::newRow("offset vector with one byte after it")
        << head + offsetVector + "\x01" << QStringList{"O@0 1,2 3,4"} << "end of data@6 stray byte";
    QTest::newRow("common endpoint as the last 3 bytes")
        << SlideWriter().commonEndpoint(1, 1).bytes() << QStringList() << "cut short@0";
    QTest::newRow("common endpoint with one byte after it")
        << SlideWriter().commonEndpoint(1, 1).raw("\x01").bytes() << QStringList{"C@0 0,0 1,1"}
        << "end of data@4 stray byte";
    QTest::newRow("colour record cut to one byte") << head + "\xff" << QStringList() << "end of data@1 stray byte";
    QTest::newRow("end record cut to one byte") << SlideWriter().colour(3).raw("\xfc").bytes() << QStringList{"K@0 3"}
                                                << "end of data@3 stray byte";
}

void SlideWalkTest::walk()
{
    QFETCH(QByteArray, slide);
    QFETCH(QStringList, log);
    QFETCH(QString, end);
    RecordLog visitor;
    const dz::SlideDataEnd result = walkExact(slide, &visitor);
    QCOMPARE(visitor.lines, log);
    QCOMPARE(endText(result), end);
    QCOMPARE(visitor.ends, 1);
}

// Every prefix of a slide with every record kind, in both byte orders: the walk
// stays inside the bytes, hands out a prefix of the whole walk (a cut record's
// missing fields read as 0), and is drawable exactly when the renderer draws.
void SlideWalkTest::everyCutIsSafeAndAgreesWithTheRenderer()
{
    for (bool bigEndian : {false, true}) {
        const QByteArray whole = allKinds(bigEndian).bytes();
        // Starts with the bare header, so the cut without any record data is covered too.
        for (int length = kSlideHeaderSize; length <= whole.size(); ++length) {
            const QByteArray cut = whole.left(length);
            RecordLog log;
            const dz::SlideDataEnd end = walkExact(cut, &log);
            for (int i = 0; i < log.lines.size(); ++i) {
                // Only the last line can come from a cut record, whose coordinates may differ from
                // the full walk's; the lines before it have to match even then.
                if (i + 1 < log.lines.size() || !end.lastRecordCut)
                    QCOMPARE(log.lines.at(i), kAllKindsLog.at(i));
            }
            SlideOnBytes record(cut);
            QPixmap pixmap(40, 30);
            pixmap.fill(Qt::white);
            // The renderer returns 1 when it draws and 0 when it refuses, so drawable() has to
            // give the same verdict for every length.
            QCOMPARE(CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, 40, 30, &record.record), end.drawable() ? 1 : 0);
        }
    }
}

// Offsets accumulate in 32 bits: 1000 steps of 127 lead far beyond 65535.
void SlideWalkTest::offsetsAccumulateBeyondSixteenBits()
{
    SlideWriter writer(65535, 65535);
    // Common endpoints go on from the start of this vector, so the sums begin at 30000,30000 and
    // its end 0,0 plays no part.
    writer.vector(30000, 30000, 0, 0);
    // 127 and -128 are the limits of a signed byte, the largest steps either way.
    for (int i = 0; i < 1000; ++i)
        writer.commonEndpoint(127, -128);
    RecordLog log;
    walkExact(writer.end().bytes(), &log);
    // The last of the 1000 records lies at 8 + 999 * 3 = 3005 and runs from 156873,-97872 to
    // 157000,-98000.
    QCOMPARE(log.lines.last(), QStringLiteral("C@%1 %2,%3 %4,%5")
                                   .arg(8 + 999 * 3)
                                   .arg(30000 + 999 * 127)
                                   .arg(30000 - 999 * 128)
                                   .arg(30000 + 1000 * 127)
                                   .arg(30000 - 1000 * 128));
}

void SlideWalkTest::slideRecordAndFileForms()
{
    const QByteArray bytes = allKinds(true).bytes();
    SlideOnBytes record(bytes);
    RecordLog fromRecord;
    RecordLog fromFile;
    // Both forms find the header and byte order themselves and report the same offsets as walking
    // the bare data does.
    QCOMPARE(endText(dz::walkSlideRecords(record.record, fromRecord)), QStringLiteral("end record@59 +2"));
    QCOMPARE(endText(dz::walkSlideFile(bytes, fromFile)), QStringLiteral("end record@59 +2"));
    QCOMPARE(fromRecord.lines, kAllKindsLog);
    QCOMPARE(fromFile.lines, kAllKindsLog);

    // Nothing to walk: no block, or not a slide's header; the end is still reported.
    SlideStruct empty{};
    // Shared by the three calls below, so that its count must reach 3 while its lines stay empty.
    RecordLog none;
    QCOMPARE(dz::walkSlideRecords(empty, none).how, dz::SlideDataEnd::How::NotWalked);
    QByteArray notSlide = bytes;
    notSlide[29] = 0;
    QCOMPARE(dz::walkSlideFile(notSlide, none).how, dz::SlideDataEnd::How::NotWalked);
    QCOMPARE(dz::walkSlideFile(bytes.left(20), none).how, dz::SlideDataEnd::How::NotWalked);
    QCOMPARE(none.ends, 3);
    QVERIFY(none.lines.isEmpty());
}

// Drawing to a QPixmap needs a GUI application object, which QTEST_MAIN creates. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(SlideWalkTest)
#include "tst_slide_walk.moc"
