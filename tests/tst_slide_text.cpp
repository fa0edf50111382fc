// Slides as text (DzSlideText.h) and the tool's dump and compose: the round trip
// is byte for byte for whatever a slide holds, and a mistake names its line.

#include "CDoZuvoze.h"
#include "DzReading.h"
#include "DzSlide.h"
#include "DzSlideText.h"
#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

using namespace testwriters;
using Problem = dz::SlideTextStatus::Problem;

// Lets the problem codes travel through QTest's data columns.
Q_DECLARE_METATYPE(Problem)

namespace {

// An old-format header: identification, type 56, level 1, high X and Y, the
// aspect as a double, hardware fill and a filler byte, in the given byte order.
QByteArray oldFormatHeader(bool bigEndian)
{
    // The length is given because the identification ends in a NUL byte, which would otherwise be
    // lost. With the fields below the header comes to 17 + 1 + 1 + 2 + 2 + 8 + 2 + 1 = 34 bytes.
    QByteArray header("AutoCAD Slide\r\n\x1a\0", 17);
    header.append(char(56)).append(char(1));
    // Splits the number by hand, so the result does not depend on the machine: 639 is 0x027F and
    // becomes 02 7F in big-endian order, 7F 02 in little-endian.
    auto put16 = [&](uint16_t v) {
        header.append(char(bigEndian ? v >> 8 : v & 0xFF)).append(char(bigEndian ? v & 0xFF : v >> 8));
    };
    put16(639);
    put16(349);
    const double aspect = 1.8286;
    // The double is copied as it lies in memory and reversed for big-endian, which gives the right
    // bytes on a little-endian machine.
    QByteArray raw(reinterpret_cast<const char*>(&aspect), 8);
    if (bigEndian)
        std::reverse(raw.begin(), raw.end());
    header += raw;
    put16(2);
    header.append('\0');
    return header;
}

// Composes the text back into a slide. A refusal comes back as a message in place of the bytes, so
// the failing comparison shows the line that was refused.
QByteArray roundTrip(const QByteArray& text)
{
    const dz::SlideTextStatus result = dz::slideFromText(text);
    return result.ok() ? result.bytes : QByteArray("failed at line ") + QByteArray::number(result.line);
}

const QByteArray kLevel2Head = "slide-text 1\nformat 2\norder little\nidentification \"AutoCAD Slide\\r\\n\\x1a\\x00\"\n"
                               "type 86\nlevel 2\nhigh 10 10\naspect 10000000\nhardware-fill 2\nrecords\n";

QByteArray oldFormatText(const QByteArray& headerBytes, const QByteArray& records)
{
    QByteArray text = "slide-text 1\nformat 1\norder little\nheader-bytes";
    // The cast keeps bytes above 127 from being written as negative numbers: 0xFF becomes 255, not
    // -1.
    for (char byte : headerBytes)
        text += ' ' + QByteArray::number(uint8_t(byte));
    return text + "\nrecords\n" + records;
}

// Text that is made as it is read, as from a pipe: head, the line count times,
// then tail. Nothing holds more than one read's bytes.
class GeneratedText : public QIODevice
{
public:
    // The device opens itself, so a test can hand it to slideFromText right away.
    GeneratedText(const QByteArray& head, const QByteArray& line, qint64 count, const QByteArray& tail)
        : m_head(head), m_line(line), m_count(count), m_tail(tail)
    {
        open(QIODevice::ReadOnly);
    }
    // Marks the device as a stream, so a reader can neither seek in it nor learn its size
    // beforehand.
    bool isSequential() const override { return true; }
    // Counts the bytes handed out so far, including those QIODevice has buffered but the reader
    // has not yet used.
    qint64 delivered() const { return m_at; }

protected:
    // Works out from m_at alone which part comes next, and copies piece by piece until the request
    // is filled or the tail is used up. After that it returns 0.
    qint64 readData(char* data, qint64 maxSize) override
    {
        qint64 done = 0;
        // The count is a qint64, so the product is too: 1000 bytes times 2500000 lines is beyond
        // what 32 bits hold.
        const qint64 bodyEnd = m_head.size() + m_line.size() * m_count;
        while (done < maxSize) {
            const char* from = nullptr;
            qint64 left = 0;
            if (m_at < m_head.size()) {
                from = m_head.constData() + m_at;
                left = m_head.size() - m_at;
            } else if (m_at < bodyEnd) {
                // The place inside the current copy of the line. With a head of 12 bytes and a
                // line of 1000, m_at = 2512 is byte 500 of the third copy, with 500 bytes left in
                // it. An empty line never gets here, as bodyEnd then equals the head's size.
                const qint64 within = (m_at - m_head.size()) % m_line.size();
                from = m_line.constData() + within;
                left = m_line.size() - within;
            } else if (m_at < bodyEnd + m_tail.size()) {
                from = m_tail.constData() + (m_at - bodyEnd);
                left = bodyEnd + m_tail.size() - m_at;
            } else {
                break;
            }
            const qint64 take = qMin(left, maxSize - done);
            std::memcpy(data + done, from, size_t(take));
            done += take;
            m_at += take;
        }
        return done;
    }
    // QIODevice demands this function; the text can only be read.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_head;
    QByteArray m_line;
    qint64 m_count;
    QByteArray m_tail;
    qint64 m_at = 0;
};

// The tool's run with its standard input fed chunk by chunk through a pipe, under
// an address space limit that the whole text would not fit (none under a
// sanitizer, whose shadow memory does not fit one).
struct FedRun
{
    // The defaults describe a run that never started, so a failed start cannot be mistaken for a
    // tool that ended normally.
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString err;
};

// Starts the tool through a shell, feeds it first, count times repeated, and last, then collects
// how it ended. It returns early with the defaults if the shell does not start.
FedRun runToolFed(const QStringList& arguments, const QByteArray& first, const QByteArray& repeated, int count,
                  const QByteArray& last)
{
    QProcess process;
    process.setProcessEnvironment(testsupport::localeEnvironment());
    // The limit is in units of 1024 bytes and is set in the shell, so it binds the tool but not
    // this test. The && keeps the tool from running without it.
    const QString limit = testsupport::kAddressSanitizer ? QString() : QStringLiteral("ulimit -v 400000 && ");
    // After -c the shell takes the tool's path as $0 and the arguments as $@, so neither needs
    // quoting. With exec the tool replaces the shell, and the exit status seen here is the tool's
    // own.
    process.start(QStringLiteral("/bin/sh"),
                  QStringList{"-c", limit + "exec \"$0\" \"$@\"", testsupport::toolPath()} + arguments);
    FedRun run;
    if (!process.waitForStarted())
        return run;
    // Waits until each chunk has left before the next is written; otherwise QProcess would pile up
    // the whole text in this test's memory. It stops when the tool has exited, since a refusal can
    // come long before the input ends.
    auto feed = [&](const QByteArray& bytes) {
        process.write(bytes);
        while (process.bytesToWrite() > 0 && process.state() == QProcess::Running)
            process.waitForBytesWritten(1000);
    };
    feed(first);
    for (int i = 0; i < count && process.state() == QProcess::Running; ++i)
        feed(repeated);
    feed(last);
    // Tells the tool that its input is over; without this it would go on waiting for more text.
    process.closeWriteChannel();
    // The state is asked first because waitForFinished returns false for a process that has
    // already ended.
    run.finished = process.state() == QProcess::NotRunning || process.waitForFinished(300000); // a hang guard
    run.status = process.exitStatus();
    run.exitCode = process.exitCode();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

// QTest runs each slot with the rows of the slot of the same name ending in _data. Most cases call
// the dz functions directly; those whose names begin with "tool" run the program and are skipped
// when it is missing.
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
    void textsThatCompose_data();
    void textsThatCompose();
    void composedSlidesAreReadable_data();
    void composedSlidesAreReadable();
    void randomHeaderBytesComposeOnlySlides();
    void readsDevicesLineByLine();
    void toolDumpsAndComposes();
    void toolRefusesWhatIsNoSlideText_data();
    void toolRefusesWhatIsNoSlideText();
    void toolStreamsBigTextInBoundedMemory_data();
    void toolStreamsBigTextInBoundedMemory();
};

// Slides whose records or header are easy to lose in text: values at the ends of their ranges,
// records cut short, and bytes that belong to no record.
void SlideTextTest::roundTripOfOddSlides_data()
{
    QTest::addColumn<QByteArray>("slide");
    QTest::newRow("every record kind, little-endian")
        << SlideWriter(639, 349).colour(3).vector(1, 2, 65535, 0).offsetVector(-128, 127, 5, -5).commonEndpoint(-1, 1)
               .fill({{1, 2}, {30, 2}, {5, 40}}).word(0x8123).word(0xFA00).end().bytes();
    // 32767 is the highest first number of a vector; 32768 would set the top bit and make the word
    // another kind of record.
    QTest::newRow("every record kind, big-endian")
        << SlideWriter(10, 20, true).colour(255).vector(32767, 65535, 0, 7).offsetVector(1, 2, 3, 4)
               .commonEndpoint(4, -4).fillVertex(-32768, 32767).fillMarker(-3, -32768).end().bytes();
    QTest::newRow("bytes after the end record") << SlideWriter().vector(1, 1, 2, 2).end().raw("trailing\xff\0junk").bytes();
    QTest::newRow("no end record") << SlideWriter().vector(1, 1, 2, 2).colour(1).bytes();
    QTest::newRow("a stray last byte") << SlideWriter().colour(1).raw("\x07").bytes();
    // Four numbers of two bytes make a vector 8 bytes long, but only 5 are there. They must come
    // back unchanged although they form no whole record.
    QTest::newRow("a vector cut by the end") << SlideWriter().colour(1).word(0x0010).raw("\x01\x02\x03").bytes();
    QTest::newRow("an offset vector cut by the end") << SlideWriter().colour(1).raw("\x05\xfb\x01").bytes();
    // The high byte 0xFC alone makes this an end record, so the low byte 0x7F has to be kept in
    // the text in some other way.
    QTest::newRow("an end record with its low byte set") << SlideWriter().word(0xFC7F).bytes();
    QTest::newRow("a fill record with its low byte set") << SlideWriter().word(0xFD09).raw(QByteArray(4, '\x01')).bytes();
    // The level-2 header takes 31 bytes, so nothing is left for records, not even an end record.
    QTest::newRow("header only") << SlideWriter().bytes().left(31);
    QByteArray odd = SlideWriter(1, 1).end().bytes();
    // Quotes, a backslash, a tab and a # within the 17 bytes: the text has to escape them, and the
    // # must not start a comment inside the quoted identification.
    odd.replace(0, 17, QByteArray("not \"a\" \\slide\t#x\x80\x01\x7f", 17));
    // Type and level follow the identification at bytes 17 and 18. Here they take the lowest and
    // the highest value of a byte.
    odd[17] = char(0);
    odd[18] = char(255);
    QTest::newRow("another identification, type and level") << odd;
}

// Compares whole slides byte for byte, so a text that merely means the same slide would not pass.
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
    // A fixed seed gives the same slides on every run, so a failure can be repeated.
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
        // The writer's third argument selects big-endian, so the two orders alternate. Between 0
        // and 199 random bytes follow, which may break off inside any record.
        QByteArray slide = SlideWriter(100, 100, i % 2 == 1).bytes();
        const int length = int(random.bounded(0, 200));
        for (int j = 0; j < length; ++j)
            slide.append(char(random.bounded(256)));
        QCOMPARE(roundTrip(dz::slideToText(slide)), slide);
    }
}

// The same round trip for old-format slides in both byte orders. The twenty bytes taken from
// behind a level-2 header follow the end record here, so trailing bytes are covered too.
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
        // The byte order is passed in by the caller here, while slideToText is given the slide
        // alone.
        const QByteArray text = dz::oldFormatSlideToText(slide, bigEndian, &ok);
        QVERIFY(ok);
        QVERIFY(text.contains("format 1\n"));
        QVERIFY(text.contains("vector 1 2 3 4\n"));
        QCOMPARE(roundTrip(text), slide);
    }
}

// Pins the exact wording of the text. The slide is big-endian and its numbers still read as plain
// values, with the order named once in the header.
void SlideTextTest::textIsOneRecordALine()
{
    const QByteArray slide = SlideWriter(639, 349, true).colour(7).vector(10, 20, 30, 40).commonEndpoint(-2, 3)
                                 .fill({{1, 1}, {9, 1}, {5, 9}}).end().raw("\x01\x02").bytes();
    const QByteArray text = dz::slideToText(slide);
    // A polygon of three vertices takes five lines: a marker with the count 3, the vertices, and a
    // closing marker with 0. The two bytes after the end record get a line of their own.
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
    // The check has to tell the two forms apart in both directions: the text is accepted and the
    // bytes it was made from are not.
    QVERIFY(dz::looksLikeSlideText(text));
    QVERIFY(!dz::looksLikeSlideText(slide));
}

// Each row gives a text with one mistake, the code expected for it, the line it is on and the word
// to blame. Lines count from 1, and head fills the first ten.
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
    // The first number of a vector stops at 32767, although the field has 16 bits: 32768 is
    // 0x8000, which a reader would take for another record.
    QTest::newRow("a vector whose word is another kind") << head + "vector 32768 0 0 0\n" << Problem::Number << 11
                                                         << QByteArray("32768");
    QTest::newRow("a field twice") << QByteArray("slide-text 1\nformat 2\nformat 2\n") << Problem::Repeated << 3
                                   << QByteArray("format");
    QTest::newRow("a header field among the records") << head + "type 5\n" << Problem::AfterRecords << 11
                                                      << QByteArray("type");
    QTest::newRow("a record in the header") << QByteArray("slide-text 1\ncolour 3\n") << Problem::RecordTooEarly << 2
                                            << QByteArray("colour");
    // A missing header field is noticed when "records" closes the header, so that line is
    // reported, with the first absent field as the word.
    QTest::newRow("a missing field") << QByteArray("slide-text 1\nformat 2\norder big\nrecords\n") << Problem::Missing
                                     << 4 << QByteArray("identification");
    // Here the text ends too early, and the mistake is put on the line after the last: 3 for a
    // text of two lines.
    QTest::newRow("no records line") << QByteArray("slide-text 1\nformat 2\n") << Problem::Missing << 3
                                     << QByteArray("records");
    // Seven bytes where the identification needs 17.
    QTest::newRow("a short identification")
        << QByteArray("slide-text 1\nidentification \"AutoCAD\"\n") << Problem::Identification << 2
        << QByteArray("identification");
    QTest::newRow("header bytes in format 2") << QByteArray(head).replace("records\n", "header-bytes " + QByteArray(
                                                     "0 ").repeated(33) + "0\nrecords\n")
                                              << Problem::WrongFormat << 10 << QByteArray("header-bytes");
    QTest::newRow("an order that is none") << QByteArray("slide-text 1\norder middle\n") << Problem::Number << 2
                                           << QByteArray("middle");
    // This line is also longer than a line may be, yet the answer is NotText: the bad first byte
    // counts before the length does.
    QTest::newRow("NUL bytes") << QByteArray(200000, '\0') << Problem::NotText << 1 << QByteArray(1, '\0');
    // The size 20 is given because the literal holds a NUL: 13 bytes for the first line, 1 for the
    // empty one and 6 for the comment.
    QTest::newRow("a NUL byte in a comment") << QByteArray("slide-text 1\n\n# a\0b\n", 20) << Problem::NotText << 3
                                             << QByteArray(1, '\0');
    QTest::newRow("Latin-1 in the first line") << QByteArray("slide-text 1 # Caf\xe9\n") << Problem::NotText << 1
                                               << QByteArray("\xe9");
    // C0 AF is a two-byte spelling of a slash, which UTF-8 forbids. The word is the first byte of
    // the bad sequence, in this row and the next ones.
    QTest::newRow("an overlong UTF-8 form") << head + "# \xc0\xaf\n" << Problem::NotText << 11 << QByteArray("\xc0");
    QTest::newRow("a UTF-8 surrogate") << head + "# \xed\xa0\x80\n" << Problem::NotText << 11 << QByteArray("\xed");
    QTest::newRow("a UTF-8 sequence cut by the line end") << head + "# \xe2\x82\n" << Problem::NotText << 11
                                                          << QByteArray("\xe2");
    QTest::newRow("a stray UTF-8 continuation byte") << head + "colour 1 # \x80\n" << Problem::NotText << 11
                                                     << QByteArray("\x80");
    // The # and 65536 spaces make 65537 bytes, one above the limit. The CR LF is not part of the
    // count, as the matching row in textsThatCompose_data shows.
    QTest::newRow("a line one byte too long")
        << head + "colour 1\n#" + QByteArray(dz::kMaxSlideTextLineSize, ' ') + "\r\nend\n" << Problem::LineTooLong
        << 12 << QByteArray();
    QTest::newRow("a line that never ends") << QByteArray("slide-text 1\n# ") + QByteArray(5000000, 'x')
                                            << Problem::LineTooLong << 2 << QByteArray();
    // One more number than a bytes line may hold; 8192 still compose.
    QTest::newRow("bytes with too many numbers") << head + "bytes" + QByteArray(" 7").repeated(8193) + '\n'
                                                 << Problem::FieldCount << 11 << QByteArray("bytes");
    // Header bytes of no slide: the reason is the reader's.
    QTest::newRow("zero header bytes") << oldFormatText(QByteArray(34, '\0'), "end\n") << Problem::NotASlide << 4
                                       << dz::slideHeaderReason(QByteArray(34, '\0')).toUtf8();
}

// Checks the code, line and word separately, and that a refused text yields no bytes, not even the
// records before the mistake.
void SlideTextTest::mistakesNameTheirLine()
{
    QFETCH(QByteArray, text);
    QFETCH(Problem, problem);
    QFETCH(int, line);
    QFETCH(QByteArray, word);
    const dz::SlideTextStatus result = dz::slideFromText(text);
    QCOMPARE(result.code, problem);
    QCOMPARE(result.line, line);
    QCOMPARE(result.word, word);
    QVERIFY(result.bytes.isEmpty());
    // The reason names the line, for any program to show.
    QVERIFY2(result.reason.startsWith(QStringLiteral("line %1: ").arg(line)), qPrintable(result.reason));
}

// Different spellings of a text and the slide each must give. In all rows but the last it is the
// same small slide.
void SlideTextTest::textsThatCompose_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("slide");
    const QByteArray slide = SlideWriter(10, 10).colour(2).vector(1, 2, 3, 4).end().bytes();
    const QByteArray text = dz::slideToText(slide);
    QTest::newRow("a byte-order mark before the first line") << "\xef\xbb\xbf" + text << slide;
    QTest::newRow("a byte-order mark before a comment") << "\xef\xbb\xbf# door\n" + text << slide;
    QTest::newRow("CR LF line ends") << QByteArray(text).replace("\n", "\r\n") << slide;
    QTest::newRow("no line end after the last line") << text.left(text.size() - 1) << slide;
    // The # and 65535 dashes make exactly 65536 bytes, the longest line allowed; the CR LF comes
    // on top.
    QTest::newRow("a line as long as a line may be, with CR LF")
        << text + "#" + QByteArray(dz::kMaxSlideTextLineSize - 1, '-') + "\r\n" << slide;
    QTest::newRow("a last line as long as a line may be")
        << text + "#" + QByteArray(dz::kMaxSlideTextLineSize - 1, '-') << slide;
    QTest::newRow("UTF-8 comments") << QByteArray("# T\xc3\xbcr \xe2\x80\x94 \xe9\x96\x80 \xf0\x9f\x9a\xaa\n") + text
                                    << slide;
    // 8192 numbers of the highest value on one line. The slide is the 31 header bytes followed by
    // as many 0xFF bytes, and no end record is asked for.
    QTest::newRow("bytes of the most numbers")
        << kLevel2Head + "bytes" + QByteArray(" 255").repeated(8192) + '\n'
        << SlideWriter(10, 10).bytes().left(31) + QByteArray(8192, '\xff');
}

void SlideTextTest::textsThatCompose()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, slide);
    QCOMPARE(roundTrip(text), slide);
    QVERIFY(dz::looksLikeSlideText(text));
}

void SlideTextTest::composedSlidesAreReadable_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("firstBytes"); // the header the text gives
    QTest::addColumn<bool>("readable");
    const QByteArray old = oldFormatHeader(false);
    QTest::newRow("old-format header bytes") << oldFormatText(old, "end\n") << old << true;
    // Three zero bytes fill the 31-byte header up to the 34 that format 1 asks for.
    QByteArray level2 = SlideWriter(5, 5).bytes().left(31) + QByteArray(3, '\0');
    QTest::newRow("level-2 header bytes as format 1") << oldFormatText(level2, QByteArray()) << level2 << true;
    // Bytes 29 and 30 hold the byte-order test number, 34 12 or 12 34. With 12 12 it fits neither
    // order, so no reader could tell how to read the slide.
    level2[29] = 0x12;
    level2[30] = 0x12;
    QTest::newRow("header bytes with a wrong test number") << oldFormatText(level2, QByteArray()) << level2 << false;
    QTest::newRow("zero header bytes") << oldFormatText(QByteArray(34, '\0'), "end\n") << QByteArray(34, '\0')
                                       << false;
    // The old format's identification, type and level read as the old format,
    // which needs 34 header bytes.
    const QByteArray looksOld = QByteArray(kLevel2Head).replace("type 86", "type 56").replace("level 2", "level 1");
    const QByteArray looksOldBytes = SlideWriter(10, 10).bytes().left(31).replace(17, 2, QByteArray("\x38\x01", 2));
    // The header of 31 bytes and the end record of 2 make 33, one short of what the old format
    // needs. The next row adds a single byte and becomes readable at 34.
    QTest::newRow("a level-2 header like an old one, too short")
        << looksOld + "end\n" << looksOldBytes + QByteArray("\0\xfc", 2) << false;
    QTest::newRow("a level-2 header like an old one, long enough")
        << looksOld + "end\nbytes 1\n" << looksOldBytes + QByteArray("\0\xfc\x01", 3) << true;
    QTest::newRow("a level-2 header") << kLevel2Head + "end\n" << SlideWriter(10, 10).bytes().left(31) << true;
}

// What compose makes, the reader that render and info use takes; what it would
// not take is refused with its reason.
void SlideTextTest::composedSlidesAreReadable()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, firstBytes);
    QFETCH(bool, readable);
    const dz::SlideTextStatus result = dz::slideFromText(text);
    QCOMPARE(result.ok(), readable);
    if (!readable) {
        // The slide's reader gives the reason when it is asked about the header bytes directly,
        // and compose must pass on the same words after its own.
        QCOMPARE(result.code, Problem::NotASlide);
        QVERIFY(result.bytes.isEmpty());
        const QString reason = dz::slideHeaderReason(firstBytes);
        QVERIFY(!reason.isEmpty());
        QVERIFY2(result.reason.endsWith(": " + reason), qPrintable(result.reason));
        return;
    }
    QVERIFY(result.bytes.startsWith(firstBytes));
    // The slide goes through a file because loadSlideFile is what has to accept it. The record it
    // fills is released afterwards with DestroySlideData.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath("made.sld"), result.bytes));
    SlideStruct record{};
    const dz::ReadStatus read = dz::loadSlideFile(dir.filePath("made.sld"), &record);
    QVERIFY2(read.ok(), qPrintable(read.reason));
    CDoZuvoze::DestroySlideData(&record);
}

// Random headers, with decodeSlideHeader as the judge: a text composes exactly when the decoder
// calls its header a slide.
void SlideTextTest::randomHeaderBytesComposeOnlySlides()
{
    QRandomGenerator random(77);
    int composed = 0;
    for (int i = 0; i < 400; ++i) {
        QByteArray header(34, '\0');
        for (char& byte : header)
            byte = char(random.bounded(256));
        // Every third header gets a valid test number, since two random bytes would hardly ever
        // form one. Odd rounds take 34 12, even ones 12 34.
        if (i % 3 == 0) // the test number of either order
            header.replace(29, 2, i % 2 ? QByteArray("\x34\x12") : QByteArray("\x12\x34"));
        // Every fifth header begins like an old-format one, with type 56 and level 1. Only the
        // first 19 bytes change, so a test number set above stays in place.
        if (i % 5 == 0)
            header.replace(0, 19, QByteArray("AutoCAD Slide\r\n\x1a\0\x38\x01", 19));
        const dz::SlideTextStatus result = dz::slideFromText(oldFormatText(header, "colour 1\nend\n"));
        const bool isSlide = dz::decodeSlideHeader(header).isSlide;
        QCOMPARE(result.ok(), isSlide);
        QCOMPARE(result.code, isSlide ? Problem::None : Problem::NotASlide);
        composed += result.ok();
    }
    // Guards against a test in which everything is refused and the comparisons still agree. Of the
    // 400 rounds 134 are given a test number.
    QVERIFY(composed > 100);
}

void SlideTextTest::readsDevicesLineByLine()
{
    const QByteArray slide = SlideWriter(10, 10).colour(2).vector(1, 2, 3, 4).end().bytes();
    const QByteArray text = dz::slideToText(slide);
    // The text is cut just before the records line, so the comments inserted there fall inside the
    // header.
    const int split = text.indexOf("records");

    // Past 2 GiB of comments from a stream: lines are counted and read one by one.
    const QByteArray comment = "# " + QByteArray(997, 'c') + '\n';
    const qint64 comments = 2500000;
    GeneratedText big(text.left(split), comment, comments, text.mid(split) + "colour 300\n");
    dz::SlideTextStatus result = dz::slideFromText(&big);
    QCOMPARE(result.code, Problem::Number);
    // The mistake is on the last line: the header lines, the comments and the rest of the text
    // come before it, plus one. The sum is a qint64, as the code's line number is compared with
    // it.
    QCOMPARE(result.line, qint64(text.left(split).count('\n')) + comments + text.mid(split).count('\n') + 1);
    // The same stream without the bad last line must give the slide, so the comments change
    // nothing.
    GeneratedText whole(text.left(split), comment, comments, text.mid(split));
    QCOMPARE(dz::slideFromText(&whole).bytes, slide);

    // Reading stops at the mistake.
    GeneratedText endless("slide-text 1\ncolour 1\n", comment, comments, QByteArray());
    QCOMPARE(dz::slideFromText(&endless).code, Problem::RecordTooEarly);
    // Fewer than a million of the 2.5 thousand million bytes may have been taken, which leaves
    // room for buffering but not for reading on.
    QVERIFY(endless.delivered() < 1000000);

    // A process that pauses mid-line is waited for.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Cuts the text inside the word "records": "rec" comes first and "ords" half a second later. A
    // reader that took the pause for the end would see an unknown word.
    QVERIFY(writeFile(dir.filePath("a"), text.left(split + 3)));
    QVERIFY(writeFile(dir.filePath("b"), text.mid(split + 3)));
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start("/bin/sh", {"-c", "cat a; sleep 0.5; cat b"});
    QVERIFY(process.waitForStarted());
    result = dz::slideFromText(&process);
    QVERIFY2(result.ok(), qPrintable(result.reason));
    QCOMPARE(result.bytes, slide);
    QVERIFY(process.state() == QProcess::NotRunning || process.waitForFinished());

    // A device that cannot be read.
    QBuffer closed;
    result = dz::slideFromText(&closed);
    QCOMPARE(result.code, Problem::ReadFailed);
    QCOMPARE(result.line, qint64(1));
    QVERIFY(!result.reason.isEmpty());
}

void SlideTextTest::toolDumpsAndComposes()
{
    // Only the cases that run the program need it, so each of them skips itself and the others
    // still run.
    if (!testsupport::toolMissing().isEmpty())
        QSKIP(qPrintable(testsupport::toolMissing()));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray door = SlideWriter(90, 60, true).colour(3).vector(1, 2, 80, 50).end().bytes();
    QVERIFY(writeFile(dir.filePath("lib.slb"), slideLibrary({{"DOOR", door}})));
    // The library holds the slide as DOOR and the tool is asked for door, so the name has to be
    // found whatever its case.
    testsupport::ProgramRun run = testsupport::runTool({"dump", dir.filePath("lib.slb"), "door", "-o", dir.filePath("door.txt")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    run = testsupport::runTool({"compose", dir.filePath("door.txt"), "-o", dir.filePath("door.sld")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(readFile(dir.filePath("door.sld")), door);
    // Without -o the text goes to standard output. It must equal the text dumped from the library,
    // so the way a slide is reached leaves no trace in it.
    run = testsupport::runTool({"dump", dir.filePath("door.sld")});
    QCOMPARE(run.rawOut, readFile(dir.filePath("door.txt")));

    // A text editor's byte-order mark.
    QVERIFY(writeFile(dir.filePath("bom.txt"), "\xef\xbb\xbf" + readFile(dir.filePath("door.txt"))));
    run = testsupport::runTool({"compose", dir.filePath("bom.txt"), "-o", dir.filePath("bom.sld")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(readFile(dir.filePath("bom.sld")), door);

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

void SlideTextTest::toolRefusesWhatIsNoSlideText_data()
{
    QTest::addColumn<QString>("device"); // read instead of the text, when given
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("said");
    // This input never ends, so the tool can only answer by stopping at the first byte.
    QTest::newRow("/dev/zero") << "/dev/zero" << QByteArray() << "line 1: byte 1 is a NUL byte: this is not text";
    // "slide-text 1 # Caf" takes 18 bytes, so the Latin-1 letter is byte 19 of the line. The
    // message counts from 1.
    QTest::newRow("Latin-1 in the first line") << QString() << QByteArray("slide-text 1 # Caf\xe9\n")
                                               << "line 1: byte 19 (0xe9) is not UTF-8: this is not text";
    QTest::newRow("an over-long line") << QString() << kLevel2Head + "end\n# " + QByteArray(30000000, 'x') + '\n'
                                       << "line 12: longer than 65536 bytes, longer than any line of a slide as text";
    QTest::newRow("zero header bytes") << QString() << oldFormatText(QByteArray(34, '\0'), "end\n")
                                       << "line 4: the header makes no slide that readers take: not a slide: "
                                          "byte-order test number 0x0000";
}

// Every refusal must look the same from outside: exit code 1, a single line that names the input
// first, and no output file.
void SlideTextTest::toolRefusesWhatIsNoSlideText()
{
    if (!testsupport::toolMissing().isEmpty())
        QSKIP(qPrintable(testsupport::toolMissing()));
    QFETCH(QString, device);
    QFETCH(QByteArray, text);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString input = device;
    // A row without a device has its text written to a file; the devices are handed to the tool as
    // they are.
    if (input.isEmpty()) {
        input = dir.filePath("text.txt");
        QVERIFY(writeFile(input, text));
    }
    const testsupport::ProgramRun run = testsupport::runTool({"compose", input, "-o", dir.filePath("out.sld")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(testsupport::lineCount(run.err), 1);
    QVERIFY2(run.err.startsWith("dozuvoze: " + input + ": " + said), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(dir.filePath("out.sld")));
}

void SlideTextTest::toolStreamsBigTextInBoundedMemory_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("repeated"); // 1 MiB, fed 300 times
    QTest::addColumn<QByteArray>("last");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    const QByteArray slide = SlideWriter(10, 10).colour(2).vector(1, 2, 3, 4).end().bytes();
    const QByteArray text = dz::slideToText(slide);
    const int split = text.indexOf("records");
    // Each comment is 2 + 1021 + 1 = 1024 bytes, and 1024 of them make the chunk of 1 MiB. The
    // chunks stand before the records line and must leave no mark on the slide.
    QTest::newRow("comment lines") << text.left(split) << ("# " + QByteArray(1021, 'c') + '\n').repeated(1024)
                                   << text.mid(split) << 0 << QString();
    QTest::newRow("one huge line") << QByteArray("slide-text 1\n# ") << QByteArray(1 << 20, 'x') << QByteArray("\n")
                                   << 1 << "line 2: longer than 65536 bytes";
    QTest::newRow("NUL bytes") << QByteArray() << QByteArray(1 << 20, '\0') << QByteArray() << 1
                               << "line 1: byte 1 is a NUL byte";
}

// 300 MiB through a pipe, under a limit of 400 MB of address space: composed or
// refused, never killed.
void SlideTextTest::toolStreamsBigTextInBoundedMemory()
{
    if (!testsupport::toolMissing().isEmpty())
        QSKIP(qPrintable(testsupport::toolMissing()));
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, repeated);
    QFETCH(QByteArray, last);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath("out.sld");
    // /dev/stdin lets the tool open the pipe by a path, as it would open any other input.
    const FedRun run = runToolFed({"compose", "/dev/stdin", "-o", out}, first, repeated, 300, last);
    QVERIFY(run.finished);
    // A tool that crashed or was killed fails here, before its exit code is looked at, so the code
    // below is one the tool chose itself.
    QCOMPARE(run.status, QProcess::NormalExit);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QCOMPARE(QFileInfo::exists(out), exitCode == 0);
    // The expected slide is composed from the text without the repeated chunks, since comments add
    // nothing to it.
    if (exitCode == 0)
        QCOMPARE(readFile(out), dz::slideFromText(first + last).bytes);
}

// No test here draws anything, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(SlideTextTest)
#include "tst_slide_text.moc"
