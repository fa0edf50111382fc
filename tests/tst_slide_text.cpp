// Slides as text (DzSlideText.h) and the tool's dump and compose: the round trip
// is byte for byte for whatever a slide holds, and a mistake names its line.

#include "DzSlideText.h"
#include "ProgramRun.h"
#include "TestWriters.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace testwriters;
using Problem = dz::SlideTextResult::Problem;

Q_DECLARE_METATYPE(Problem)

namespace {

// An old-format header: identification, type 56, level 1, high X and Y, the
// aspect as a double, hardware fill and a filler byte, in the given byte order.
QByteArray oldFormatHeader(bool bigEndian)
{
    QByteArray header("AutoCAD Slide\r\n\x1a\0", 17);
    header.append(char(56)).append(char(1));
    auto put16 = [&](uint16_t v) {
        header.append(char(bigEndian ? v >> 8 : v & 0xFF)).append(char(bigEndian ? v & 0xFF : v >> 8));
    };
    put16(639);
    put16(349);
    const double aspect = 1.8286;
    QByteArray raw(reinterpret_cast<const char*>(&aspect), 8);
    if (bigEndian)
        std::reverse(raw.begin(), raw.end());
    header += raw;
    put16(2);
    header.append('\0');
    return header;
}

QByteArray roundTrip(const QByteArray& text)
{
    const dz::SlideTextResult result = dz::slideFromText(text);
    return result.ok() ? result.bytes : QByteArray("failed at line ") + QByteArray::number(result.line);
}

} // namespace

class SlideTextTest : public QObject
{
    Q_OBJECT
private slots:
    void roundTripOfOddSlides_data();
    void roundTripOfOddSlides();
    void roundTripOfRandomSlides();
    void oldFormatRoundTrip();
    void textIsOneRecordALine();
    void mistakesNameTheirLine_data();
    void mistakesNameTheirLine();
    void toolDumpsAndComposes();
};

void SlideTextTest::roundTripOfOddSlides_data()
{
    QTest::addColumn<QByteArray>("slide");
    QTest::newRow("every record kind, little-endian")
        << SlideWriter(639, 349).colour(3).vector(1, 2, 65535, 0).offsetVector(-128, 127, 5, -5).commonEndpoint(-1, 1)
               .fill({{1, 2}, {30, 2}, {5, 40}}).word(0x8123).word(0xFA00).end().bytes();
    QTest::newRow("every record kind, big-endian")
        << SlideWriter(10, 20, true).colour(255).vector(32767, 65535, 0, 7).offsetVector(1, 2, 3, 4)
               .commonEndpoint(4, -4).fillVertex(-32768, 32767).fillMarker(-3, -32768).end().bytes();
    QTest::newRow("bytes after the end record") << SlideWriter().vector(1, 1, 2, 2).end().raw("trailing\xff\0junk").bytes();
    QTest::newRow("no end record") << SlideWriter().vector(1, 1, 2, 2).colour(1).bytes();
    QTest::newRow("a stray last byte") << SlideWriter().colour(1).raw("\x07").bytes();
    QTest::newRow("a vector cut by the end") << SlideWriter().colour(1).word(0x0010).raw("\x01\x02\x03").bytes();
    QTest::newRow("an offset vector cut by the end") << SlideWriter().colour(1).raw("\x05\xfb\x01").bytes();
    QTest::newRow("an end record with its low byte set") << SlideWriter().word(0xFC7F).bytes();
    QTest::newRow("a fill record with its low byte set") << SlideWriter().word(0xFD09).raw(QByteArray(4, '\x01')).bytes();
    QTest::newRow("header only") << SlideWriter().bytes().left(31);
    QByteArray odd = SlideWriter(1, 1).end().bytes();
    odd.replace(0, 17, QByteArray("not \"a\" \\slide\t#x\x80\x01\x7f", 17));
    odd[17] = char(0);
    odd[18] = char(255);
    QTest::newRow("another identification, type and level") << odd;
}

void SlideTextTest::roundTripOfOddSlides()
{
    QFETCH(QByteArray, slide);
    bool ok = false;
    const QByteArray text = dz::slideToText(slide, &ok);
    QVERIFY(ok);
    QCOMPARE(roundTrip(text), slide);
}

void SlideTextTest::roundTripOfRandomSlides()
{
    QRandomGenerator random(2121);
    for (int i = 0; i < 300; ++i) {
        const QByteArray slide = randomSlide(random, int(random.bounded(1, 400)), i % 2 == 0);
        bool ok = false;
        const QByteArray text = dz::slideToText(slide, &ok);
        QVERIFY(ok);
        QCOMPARE(roundTrip(text), slide);
    }
    // Arbitrary bytes behind a slide header: every split into records comes back.
    for (int i = 0; i < 300; ++i) {
        QByteArray slide = SlideWriter(100, 100, i % 2 == 1).bytes();
        const int length = int(random.bounded(0, 200));
        for (int j = 0; j < length; ++j)
            slide.append(char(random.bounded(256)));
        QCOMPARE(roundTrip(dz::slideToText(slide)), slide);
    }
}

void SlideTextTest::oldFormatRoundTrip()
{
    QRandomGenerator random(19);
    for (bool bigEndian : {false, true}) {
        const QByteArray level2 = randomSlide(random, 200);
        // The old format's records are the level-2 records in the writer's order.
        const QByteArray slide = oldFormatHeader(bigEndian) + SlideWriter(1, 1, bigEndian).colour(5).vector(1, 2, 3, 4)
                                                                  .offsetVector(1, 1, -1, -1).end().data()
                                 + level2.mid(31, 20);
        bool ok = false;
        const QByteArray text = dz::oldFormatSlideToText(slide, bigEndian, &ok);
        QVERIFY(ok);
        QVERIFY(text.contains("format 1\n"));
        QVERIFY(text.contains("vector 1 2 3 4\n"));
        QCOMPARE(roundTrip(text), slide);
    }
}

void SlideTextTest::textIsOneRecordALine()
{
    const QByteArray slide = SlideWriter(639, 349, true).colour(7).vector(10, 20, 30, 40).commonEndpoint(-2, 3)
                                 .fill({{1, 1}, {9, 1}, {5, 9}}).end().raw("\x01\x02").bytes();
    const QByteArray text = dz::slideToText(slide);
    const QByteArray expected = "records\n"
                                "colour 7\n"
                                "vector 10 20 30 40\n"
                                "endpoint -2 3\n"
                                "fill 3 -1  # marker\n"
                                "fill 1 1\n"
                                "fill 9 1\n"
                                "fill 5 9\n"
                                "fill 0 -1  # marker\n"
                                "end\n"
                                "# after the end record\n"
                                "bytes 1 2\n";
    QVERIFY2(text.endsWith(expected), text.constData());
    QVERIFY(text.contains("order big\n"));
    QVERIFY(text.contains("identification \"AutoCAD Slide\\r\\n\\x1a\\x00\"\n"));
    QVERIFY(text.contains("high 639 349\n"));
    QVERIFY(dz::looksLikeSlideText(text));
    QVERIFY(!dz::looksLikeSlideText(slide));
}

void SlideTextTest::mistakesNameTheirLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Problem>("problem");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("word");
    const QByteArray head = "slide-text 1\nformat 2\norder little\nidentification \"AutoCAD Slide\\r\\n\\x1a\\x00\"\n"
                            "type 86\nlevel 2\nhigh 10 10\naspect 10000000\nhardware-fill 0\nrecords\n";
    QTest::newRow("no version") << QByteArray("format 2\n") << Problem::NoVersion << 1 << QByteArray("format");
    QTest::newRow("an unknown word") << head + "colour 1\nline 1 2 3 4\n" << Problem::UnknownWord << 12
                                     << QByteArray("line");
    QTest::newRow("too few numbers") << head + "vector 1 2 3\n" << Problem::FieldCount << 11 << QByteArray("vector");
    QTest::newRow("a number out of range") << head + "# a comment\n\ncolour 256\n" << Problem::Number << 13
                                           << QByteArray("256");
    QTest::newRow("not a number") << head + "offset 1 x 2 3\n" << Problem::Number << 11 << QByteArray("x");
    QTest::newRow("a vector whose word is another kind") << head + "vector 32768 0 0 0\n" << Problem::Number << 11
                                                         << QByteArray("32768");
    QTest::newRow("a field twice") << QByteArray("slide-text 1\nformat 2\nformat 2\n") << Problem::Repeated << 3
                                   << QByteArray("format");
    QTest::newRow("a header field among the records") << head + "type 5\n" << Problem::AfterRecords << 11
                                                      << QByteArray("type");
    QTest::newRow("a record in the header") << QByteArray("slide-text 1\ncolour 3\n") << Problem::RecordTooEarly << 2
                                            << QByteArray("colour");
    QTest::newRow("a missing field") << QByteArray("slide-text 1\nformat 2\norder big\nrecords\n") << Problem::Missing
                                     << 4 << QByteArray("identification");
    QTest::newRow("no records line") << QByteArray("slide-text 1\nformat 2\n") << Problem::Missing << 3
                                     << QByteArray("records");
    QTest::newRow("a short identification")
        << QByteArray("slide-text 1\nidentification \"AutoCAD\"\n") << Problem::Identification << 2
        << QByteArray("identification");
    QTest::newRow("header bytes in format 2") << QByteArray(head).replace("records\n", "header-bytes " + QByteArray(
                                                     "0 ").repeated(33) + "0\nrecords\n")
                                              << Problem::WrongFormat << 10 << QByteArray("header-bytes");
    QTest::newRow("an order that is none") << QByteArray("slide-text 1\norder middle\n") << Problem::Number << 2
                                           << QByteArray("middle");
}

void SlideTextTest::mistakesNameTheirLine()
{
    QFETCH(QByteArray, text);
    QFETCH(Problem, problem);
    QFETCH(int, line);
    QFETCH(QByteArray, word);
    const dz::SlideTextResult result = dz::slideFromText(text);
    QCOMPARE(result.code, problem);
    QCOMPARE(result.line, line);
    QCOMPARE(result.word, word);
    QVERIFY(result.bytes.isEmpty());
    // The reason names the line, for any program to show.
    QVERIFY2(result.reason.startsWith(QStringLiteral("line %1: ").arg(line)), qPrintable(result.reason));
}

void SlideTextTest::toolDumpsAndComposes()
{
    if (!testsupport::toolMissing().isEmpty())
        QSKIP(qPrintable(testsupport::toolMissing()));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray door = SlideWriter(90, 60, true).colour(3).vector(1, 2, 80, 50).end().bytes();
    QVERIFY(writeFile(dir.filePath("lib.slb"), slideLibrary({{"DOOR", door}})));
    testsupport::ProgramRun run = testsupport::runTool({"dump", dir.filePath("lib.slb"), "door", "-o", dir.filePath("door.txt")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    run = testsupport::runTool({"compose", dir.filePath("door.txt"), "-o", dir.filePath("door.sld")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(readFile(dir.filePath("door.sld")), door);
    run = testsupport::runTool({"dump", dir.filePath("door.sld")});
    QCOMPARE(run.rawOut, readFile(dir.filePath("door.txt")));

    // A mistake: one line naming the file and the line, exit 1, nothing written.
    QByteArray text = readFile(dir.filePath("door.txt"));
    text.replace("colour 3", "colour 300");
    QVERIFY(writeFile(dir.filePath("bad.txt"), text));
    run = testsupport::runTool({"compose", dir.filePath("bad.txt"), "-o", dir.filePath("bad.sld")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(testsupport::lineCount(run.err), 1);
    QVERIFY2(run.err.startsWith("dozuvoze: " + dir.filePath("bad.txt") + ": line 12: 300 of colour is not a number "
                                "from 0 to 255"),
             qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(dir.filePath("bad.sld")));
}

QTEST_GUILESS_MAIN(SlideTextTest)
#include "tst_slide_text.moc"
