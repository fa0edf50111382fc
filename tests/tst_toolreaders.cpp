// The tool's own readers: the slide record walk of `info` and the image library
// directory reader of `list` and `extract`.

#include <QtTest>

#ifdef DOZUVOZE_TOOL_PATH
#include "ImageLibReader.h"
#include "SlideInfo.h"
#include "TestWriters.h"

#include <cstring>

using namespace testwriters;
using dztool::SlideInfo;

// Qt Test runs each private slot as a test. Where a slot has a partner ending in _data, that
// partner fills a table first and the slot then runs once per row, picking up the columns by name
// with QFETCH.
class ToolReadersTest : public QObject
{
    Q_OBJECT
private slots:
    void recordCounts_data();
    void recordCounts();
    void headerFields();
    void notASlide_data();
    void notASlide();
    void everyPrefixIsSafe();

    void directoryOffsetsAndTypes();
    void damagedDirectories_data();
    void damagedDirectories();
    void nameMatching();
    void encodedRecordsMatchTheFormat();
};

namespace {

// Puts each record kind into one slide, so the expected counts in recordCounts_data() follow from
// this chain: 1 vector, 1 offset vector, 2 common-endpoint vectors, 1 fill, 3 colour records and 2
// skipped words. A record added here changes both "every kind" rows.
SlideWriter allKinds(bool bigEndian)
{
    SlideWriter w(639, 349, bigEndian);
    w.colour(1).vector(10, 10, 50, 50).offsetVector(-1, -1, 2, 2).commonEndpoint(5, 5).commonEndpoint(-3, 4);
    w.fill({{1, 1}, {20, 1}, {20, 20}});
    w.word(0x8000).word(0xFA12);
    // Colour 1 was already set above, so the slide has three colour records but only the two
    // colours 1 and 5. The "xx" lies behind the end record and must not be counted as a record.
    w.colour(5).colour(1).end().raw("xx");
    return w;
}

} // namespace

void ToolReadersTest::recordCounts_data()
{
    QTest::addColumn<QByteArray>("slide");
    // vectors, offset, common-endpoint, fill polygons, colour records, skipped
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QList<int>>("colours");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("partial");
    QTest::addColumn<bool>("unfinishedFill");

    // The end kinds go through the table as int, so the enum needs no metatype for a column;
    // recordCounts() casts the result the same way.
    const int endRecord = int(SlideInfo::End::EndRecord);
    const int endOfData = int(SlideInfo::End::EndOfData);
    const int cutShort = int(SlideInfo::End::CutShort);
    QTest::newRow("every kind, little-endian") << allKinds(false).bytes() << QList<int>{1, 1, 2, 1, 3, 2}
                                               << QList<int>{1, 5} << endRecord << false << false;
    QTest::newRow("every kind, big-endian") << allKinds(true).bytes() << QList<int>{1, 1, 2, 1, 3, 2}
                                            << QList<int>{1, 5} << endRecord << false << false;
    QTest::newRow("no end record") << SlideWriter().vector(1, 2, 3, 4).bytes() << QList<int>{1, 0, 0, 0, 0, 0}
                                   << QList<int>{} << endOfData << false << false;
    // The record's 5 bytes are all there, yet it is not counted: a short record that ends exactly
    // with the data stops the walk as CutShort. The next row expects the same of the 3-byte kind.
    QTest::newRow("offset vector is the last 5 bytes")
        << SlideWriter().vector(1, 2, 3, 4).offsetVector(1, 1, 2, 2).bytes() << QList<int>{1, 0, 0, 0, 0, 0}
        << QList<int>{} << cutShort << false << false;
    QTest::newRow("common-endpoint vector is the last 3 bytes")
        << SlideWriter().commonEndpoint(1, 1).bytes() << QList<int>{0, 0, 0, 0, 0, 0} << QList<int>{} << cutShort
        << false << false;
    // A plain vector is treated differently from the short kinds: with only 4 of its bytes left it
    // still counts as one vector, the partial flag is set, and the walk ends as EndOfData.
    QTest::newRow("vector cut after 4 bytes")
        << (SlideWriter().header() + SlideWriter().vector(7, 8, 9, 10).data().left(4)) << QList<int>{1, 0, 0, 0, 0, 0}
        << QList<int>{} << endOfData << true << false;
    // A polygon counts when its closing marker is reached. Here the end record comes first, so the
    // count stays 0 and the unfinished flag is set.
    QTest::newRow("fill sequence without end marker")
        << SlideWriter().fillMarker(2).fillVertex(1, 1).fillVertex(5, 5).end().bytes() << QList<int>{0, 0, 0, 0, 0, 0}
        << QList<int>{} << endRecord << false << true;
    // After a closed sequence a vertex may open the next one without a marker of its own: (3,3)
    // and the marker behind it make the second polygon.
    QTest::newRow("two sequences, the second without start marker")
        << SlideWriter().fill({{1, 1}, {2, 2}}).fillVertex(3, 3).fillMarker().end().bytes()
        << QList<int>{0, 0, 0, 2, 0, 0} << QList<int>{} << endRecord << false << false;
    QTest::newRow("markers alone fill nothing")
        << SlideWriter().fillMarker().fillMarker().end().bytes() << QList<int>{0, 0, 0, 0, 0, 0} << QList<int>{}
        << endRecord << false << false;
}

void ToolReadersTest::recordCounts()
{
    QFETCH(QByteArray, slide);
    QFETCH(QList<int>, counts);
    QFETCH(QList<int>, colours);
    QFETCH(int, end);
    QFETCH(bool, partial);
    QFETCH(bool, unfinishedFill);
    const SlideInfo info = dztool::describeSlide(slide);
    QVERIFY(info.isSlide);
    // The order must be that of the "counts" column, since the lists are compared position by
    // position.
    const QList<int> actual{int(info.vectors), int(info.offsetVectors), int(info.commonEndpointVectors),
                            int(info.fillPolygons), int(info.colourRecords), int(info.skipped)};
    QCOMPARE(actual, counts);
    QCOMPARE(info.colours.toList(), colours);
    QCOMPARE(int(info.end), end);
    QCOMPARE(info.lastRecordPartial, partial);
    QCOMPARE(info.unfinishedFill, unfinishedFill);
    // The data length is everything behind the 31 header bytes, including a record that is cut off
    // and the bytes that follow the end record.
    QCOMPARE(info.dataLength, qint64(slide.size() - 31));
}

void ToolReadersTest::headerFields()
{
    SlideWriter big(639, 349, true);
    const SlideInfo info = dztool::describeSlide(big.end().raw("abc").bytes());
    QVERIFY(info.isSlide);
    QVERIFY(info.bigEndian);
    QCOMPARE(int(info.highX), 639);
    QCOMPARE(int(info.highY), 349);
    QCOMPARE(QString::number(info.aspectRatio(), 'f', 3), QStringLiteral("1.831"));
    QCOMPARE(info.end, SlideInfo::End::EndRecord);
    // The offset counts from the start of the file, not of the data: the end record comes directly
    // after the header, at 31. It takes two bytes, which leaves the three of "abc" behind it.
    QCOMPARE(info.endOffset, qint64(31));
    QCOMPARE(info.bytesAfterEnd, qint64(3));
}

void ToolReadersTest::notASlide_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << "shorter than the 31-byte";
    QTest::newRow("30 bytes") << SlideWriter().header().left(30) << "shorter than the 31-byte";
    // The test number fills the last two header bytes, 29 and 30. With both cleared it reads as
    // 0x0000 in either byte order, while the length is still sufficient, so the refusal must come
    // from the number.
    QByteArray zeroTest = SlideWriter().end().bytes();
    zeroTest[29] = 0;
    zeroTest[30] = 0;
    QTest::newRow("test number 0") << zeroTest << "0x0000";
}

void ToolReadersTest::notASlide()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const SlideInfo info = dztool::describeSlide(bytes);
    QVERIFY(!info.isSlide);
    QVERIFY2(info.problem.contains(reason), qPrintable(info.problem));
}

// Every cut of a slide is read without reaching past its bytes (the sanitizer
// build makes an overrun fatal).
void ToolReadersTest::everyPrefixIsSafe()
{
    const QByteArray whole = allKinds(false).bytes();
    // The loop includes 0 and the full size. From 31 bytes on the header is complete and the data
    // counts as a slide, even with no record behind it.
    for (int length = 0; length <= whole.size(); ++length) {
        const QByteArray cut(whole.constData(), length); // a copy of exactly length bytes
        const SlideInfo info = dztool::describeSlide(cut);
        QCOMPARE(info.isSlide, length >= 31);
    }
}

void ToolReadersTest::directoryOffsetsAndTypes()
{
    const QByteArray lib = imageLibrary({{"A", QByteArray(100, 'a'), 0}, {"B", QByteArray(50, 'b'), 1},
                                         {"C", QByteArray(30, 'c'), 7}});
    const dztool::ImageLibDirectory dir = dztool::parseImageLibDirectory(lib, lib.size());
    QVERIFY(dir.readable);
    QVERIFY(dir.directoryComplete);
    QVERIFY(dir.signatureExact);
    QVERIFY(dir.problem.isEmpty());
    QCOMPARE(dir.items.size(), 3);
    // The data follows a 16-byte header and 272 bytes per entry: 16 + 816 = 832. The third item
    // then starts at 832 + 100 + 50 = 982. Offsets count from the start of the file, as the mid()
    // call below relies on.
    const qint64 dataStart = 16 + 272 * 3;
    QCOMPARE(dir.dataStart, dataStart);
    QCOMPARE(dir.items.at(0).dataOffset, dataStart);
    QCOMPARE(dir.items.at(2).dataOffset, dataStart + 150);
    QCOMPARE(lib.mid(int(dir.items.at(1).dataOffset), 50), QByteArray(50, 'b'));
    QCOMPARE(dztool::entryTypeName(dir.items.at(1).entry.type), QStringLiteral("metafile"));
    QCOMPARE(dztool::entryTypeName(dir.items.at(2).entry.type), QStringLiteral("unknown 7"));
    // Stored indexes start at 1, list positions at 0.
    QCOMPARE(dir.items.at(2).entry.index, 3);
    QVERIFY(dir.items.at(2).dataComplete);
}

void ToolReadersTest::damagedDirectories_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("problem");
    // The data area begins after count entries, wherever the directory breaks off.
    QTest::addColumn<bool>("lastDataComplete");

    const QByteArray two = imageLibrary({{"A", QByteArray(10, 'a'), 0}, {"B", QByteArray(10, 'b'), 2}});
    // 388 bytes remain: the header, one whole entry and 100 bytes of the second. The first entry
    // is still listed, but its data would start at 16 + 2 * 272 = 560, beyond the end, so it is
    // incomplete.
    QTest::newRow("directory one entry short") << two.left(16 + 272 + 100) << true << 1 << "1 of 2 entries" << false;
    // 0x7FFFFFFF entries of 272 bytes need far more than 32 bits, so the data offset has to be
    // computed in 64 bits. The one entry present is still listed, with its data out of reach.
    QTest::newRow("count far beyond the file")
        << imageLibrary({{"A", QByteArray(10, 'a'), 0}}, 0x7FFFFFFF) << true << 1 << "of 2147483647" << false;
    // Missing data is no fault of the directory: both entries are read and no problem is reported,
    // only the last item is marked incomplete.
    QTest::newRow("data cut short") << two.left(two.size() - 1) << true << 2 << "" << false;
    QTest::newRow("count 0") << imageLibrary({}, 0) << false << 0 << "no entries" << false;
    QTest::newRow("version 2") << imageLibrary({{"A", "x", 0}}, -1, QByteArray("IMGLIB \0", 8), 2) << false << 0
                               << "version 2" << false;
    QTest::newRow("shorter than a header") << QByteArray("IMGLIB ") << false << 0 << "16-byte header" << false;
}

void ToolReadersTest::damagedDirectories()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    QFETCH(int, items);
    QFETCH(QString, problem);
    QFETCH(bool, lastDataComplete);
    const dztool::ImageLibDirectory dir = dztool::parseImageLibDirectory(bytes, bytes.size());
    QCOMPARE(dir.readable, readable);
    QCOMPARE(dir.items.size(), items);
    // Each text contains the empty string, so a row that expects no problem needs a check of its
    // own.
    if (problem.isEmpty())
        QVERIFY(dir.problem.isEmpty());
    else
        QVERIFY2(dir.problem.contains(problem), qPrintable(dir.problem));
    // Rows without items have no last one to ask; their value in this column is ignored.
    if (items > 0)
        QCOMPARE(dir.items.last().dataComplete, lastDataComplete);
}

void ToolReadersTest::nameMatching()
{
    QByteArray longName(256, 'n'); // fills the field without a NUL
    const QByteArray lib = imageLibrary({{"Door", "1", 0}, {"DOOR", "2", 0}, {longName, "3", 0}});
    const dztool::ImageLibDirectory dir = dztool::parseImageLibDirectory(lib, lib.size());
    // The first match in directory order wins: without regard to case both spellings find position
    // 0, and only the exact search for "DOOR" gets to position 1. No match gives -1.
    QCOMPARE(dir.find(QStringLiteral("door"), Qt::CaseInsensitive), 0);
    QCOMPARE(dir.find(QStringLiteral("DOOR"), Qt::CaseInsensitive), 0);
    QCOMPARE(dir.find(QStringLiteral("DOOR"), Qt::CaseSensitive), 1);
    QCOMPARE(dir.find(QStringLiteral("door"), Qt::CaseSensitive), -1);
    QCOMPARE(dir.items.at(2).storedName, longName);
}

void ToolReadersTest::encodedRecordsMatchTheFormat()
{
    // Zeroing the struct first pads the name with NULs, as only the four letters are copied in.
    ImageLibEntry entry{};
    std::memcpy(entry.name, "DOOR", 4);
    entry.index = 3;
    // Four different bytes, so a swapped byte order would show in the comparison.
    entry.size = 0x01020304;
    entry.type = 2;
    QCOMPARE(dztool::encodeEntry(entry), imageLibEntry("DOOR", 3, 0x01020304, 2));
    ImageLibHeader header{};
    // The length is given as 8 because the signature itself ends in a NUL, which a string copy
    // would not count.
    std::memcpy(header.signature, "IMGLIB \0", 8);
    header.version = 1;
    header.count = 1;
    QCOMPARE(dztool::encodeHeader(header), imageLibrary({{"DOOR", "", 2}}).left(16));
}

QTEST_GUILESS_MAIN(ToolReadersTest)

#else

class ToolReadersTest : public QObject
{
    Q_OBJECT
private slots:
    // Keeps the test program building and reports a skip instead of silently leaving the tests
    // out.
    void skipped() { QSKIP("the dozuvoze tool is not built"); }
};
QTEST_GUILESS_MAIN(ToolReadersTest)

#endif

#include "tst_toolreaders.moc"
