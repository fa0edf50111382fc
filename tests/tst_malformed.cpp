// Malformed input through every reader and through the tool: truncated headers
// and directories at every field, impossible counts, offsets and sizes, names
// without NUL, zero drawing extents, big-endian slides of odd length. Each must
// give its failure result without a crash, a leak, a read outside its buffers or
// an allocation larger than the file can supply (the calls that see huge
// declared sizes run under an allocation ceiling). The extension API's readers
// (header decoder, record walk, drawing with options, directory reader) and the
// vector writers go through the same rows and must agree with the exported
// functions.

#include "DoZuvoze.h"
#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <climits>
#include <cstring>
#include <memory>
#include <sys/resource.h>

using namespace testwriters;

#ifdef DOZUVOZE_ASAN
// Under AddressSanitizer the ceiling is the sanitizer's own: any allocation
// above 256 MiB is reported as an error.
extern "C" __attribute__((used)) const char* __asan_default_options()
{
    // The sanitizer's runtime looks this function up by name at start-up, hence the C linkage and
    // the attribute that keeps it from being dropped. With the second setting at 0 an oversized
    // request ends the process and does not come back as null.
    return "max_allocation_size_mb=256:allocator_may_return_null=0";
}
#endif

namespace {

// Lowers the address space limit to what the process uses now plus a headroom,
// so that an allocation sized from a corrupt length fails loudly (Qt throws
// std::bad_alloc, odrxAlloc returns null) instead of quietly reserving memory.
class AllocationCeiling
{
public:
    // The limit holds from here to the end of the enclosing scope, so the object needs a name; a
    // temporary would restore the limit at once. The default headroom is 256 MiB.
    explicit AllocationCeiling(qint64 headroom = qint64(256) << 20)
    {
#ifndef DOZUVOZE_ASAN
        // When the limit or the current use cannot be read, the constructor gives up silently with
        // m_active false. initTestCase() therefore checks once that the ceiling takes effect.
        if (getrlimit(RLIMIT_AS, &m_saved) != 0)
            return;
        QFile status(QStringLiteral("/proc/self/status"));
        qint64 used = 0;
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                // The kernel reports the figure in kB, as in "VmSize: 204800 kB". Dropping the
                // 7-character label and taking the first word gives 204800, times 1024 is
                // 209715200 bytes. The address space is what RLIMIT_AS counts, so resident memory
                // would be the wrong measure.
                if (line.startsWith("VmSize:"))
                    used = line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
            }
        }
        if (used <= 0)
            return;
        rlimit lowered = m_saved;
        const rlim_t ceiling = rlim_t(used + headroom);
        // The soft limit is only ever lowered; one that is already stricter stays. The hard limit
        // is left alone, so the destructor can raise the soft limit back without privileges.
        if (lowered.rlim_cur == RLIM_INFINITY || lowered.rlim_cur > ceiling)
            lowered.rlim_cur = ceiling;
        m_active = setrlimit(RLIMIT_AS, &lowered) == 0;
#else
        Q_UNUSED(headroom);
#endif
    }
    ~AllocationCeiling()
    {
        // Restores only what was really changed. If setrlimit was not reached or failed, there is
        // nothing to undo.
        if (m_active)
            setrlimit(RLIMIT_AS, &m_saved);
    }
    // A copy would put the saved limit back when it died, while the original still counts on the
    // ceiling.
    AllocationCeiling(const AllocationCeiling&) = delete;
    AllocationCeiling& operator=(const AllocationCeiling&) = delete;

private:
    rlimit m_saved{};
    bool m_active = false;
};

// Holds a colour, a full vector and a common-endpoint vector, so that cutting or patching it
// touches more than one record kind. Both byte orders can be had.
QByteArray validSlide(bool bigEndian = false)
{
    return SlideWriter(100, 80, bigEndian).colour(1).vector(0, 0, 100, 80).commonEndpoint(-5, 3).end().bytes();
}

// Overwrites in place, so the length stays the same as long as the replacement fits. A replacement
// containing NULs must be a QByteArray with an explicit length, because a plain literal ends at
// its first NUL.
QByteArray withBytes(QByteArray bytes, int offset, const QByteArray& replacement)
{
    return bytes.replace(offset, replacement.size(), replacement);
}

QByteArray bmpBytes()
{
    return bmpFile(QSize(2, 2), qRgb(10, 200, 30));
}

// A slide library whose directory offsets are given as they stand, followed by data.
QByteArray slideLibraryWithOffsets(const QList<QPair<QByteArray, uint32_t>>& entries, const QByteArray& data)
{
    // The length of 32 is needed for the NULs at the end of the header, which a plain literal
    // would lose.
    QByteArray out("AutoCAD Slide Library 1.0\r\n\x1a\0\0\0\0", 32);
    for (const auto& entry : entries) {
        QByteArray name = entry.first.left(32);
        out += name + QByteArray(32 - name.size(), '\0') + le32(entry.second);
    }
    // The end entry is always written here, so data begins at 32 + 36 * (entries + 1): 104 for one
    // entry, 140 for two.
    out += QByteArray(32, '\0') + le32(uint32_t(32 + 36 * (entries.size() + 1)));
    return out + data;
}

QByteArray imageLibraryHeader(int32_t count, const QByteArray& signature = QByteArray("IMGLIB \0", 8),
                              int32_t version = 1)
{
    // Signature cut or filled to 8 bytes, version at offset 8, count at offset 12, both
    // little-endian: 16 bytes. The count is written as given, so that it can contradict the
    // directory that follows.
    return signature.left(8) + QByteArray(8 - qMin(8, signature.size()), '\0') + le32(uint32_t(version))
        + le32(uint32_t(count));
}

// RED (a bitmap) and PLAN (a slide), the fixture most image library rows change.
QByteArray pictureLibrary(uint32_t redSize, uint32_t planSize, uint16_t planType = 2)
{
    // The declared sizes go into the directory, but the data appended is always whole. A false
    // redSize therefore also moves the place where PLAN is looked for, since an entry's data
    // starts after the sizes before it. RED's data begins at 16 + 2 * 272 = 560.
    const QByteArray red = bmpBytes();
    const QByteArray plan = validSlide();
    return imageLibraryHeader(2) + imageLibEntry("RED", 1, redSize, 0) + imageLibEntry("PLAN", 2, planSize, planType)
        + red + plan;
}

// The sound case: both declared sizes equal the real ones. Rows that damage other fields start
// from these bytes.
QByteArray goodPictureLibrary()
{
    return pictureLibrary(uint32_t(bmpBytes().size()), uint32_t(validSlide().size()));
}

constexpr int kAny = -1; // results that are the implementer's choice: only "no crash"

} // namespace

class MalformedTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other tests. A failure here keeps them from running, which
    // is wanted when the ceiling does not work.
    void initTestCase();
    void slideReader_data();
    void slideReader();
    void oldFormatReader_data();
    void oldFormatReader();
    void renderer_data();
    void renderer();
    void libraryKind_data();
    void libraryKind();
    void slideLibraryListing_data();
    void slideLibraryListing();
    void slideLookup_data();
    void slideLookup();
    void imageLibraryReaders_data();
    void imageLibraryReaders();
    void imageLibraryWriters_data();
    void imageLibraryWriters();
    void tool_data();
    void tool();

private:
    // Returns the full path, or an empty string when writing fails, so that a following open fails
    // too. Rows reuse the same file names and replace one another's files.
    QString put(const QString& name, const QByteArray& bytes);
    QTemporaryDir m_dir;
    // Stays empty when the tool is not built or does not answer the probe; tool() then skips its
    // rows.
    QString m_tool;
};

void MalformedTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
#ifndef DOZUVOZE_ASAN
    {
        AllocationCeiling ceiling;
        // 1 GiB is four times the headroom, so the request has to fail. The block is freed before
        // the check because QVERIFY2 leaves the function on failure. A sanitizer build skips this,
        // as such a request would be reported as an error there.
        void* block = odrxAlloc(size_t(1) << 30);
        odrxFree(block);
        QVERIFY2(!block, "the allocation ceiling does not hold");
    }
#endif
#ifdef DOZUVOZE_TOOL_PATH
    QProcess probe;
    probe.setProcessEnvironment(testsupport::localeEnvironment());
    probe.start(QStringLiteral(DOZUVOZE_TOOL_PATH), {"--help"});
    // Existing is not enough: the tool must exit with 0 within 30 seconds and name its list
    // command in the help. Otherwise the rows would report failures that have nothing to do with
    // malformed input.
    if (probe.waitForFinished(30000) && probe.exitCode() == 0 && probe.readAllStandardOutput().contains("list"))
        m_tool = QStringLiteral(DOZUVOZE_TOOL_PATH);
#endif
}

QString MalformedTest::put(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    return writeFile(path, bytes) ? path : QString();
}

// ---- slide reader --------------------------------------------------------------

void MalformedTest::slideReader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("preset");   // dataSize on entry: 0 or less means "the whole file"
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("block");   // a data block is attached afterwards

    const QByteArray slide = validSlide();
    // Covers each possible cut, from an empty file to one byte below a full header.
    for (int n = 0; n < kSlideHeaderSize; ++n)
        QTest::addRow("header cut at %d", n) << slide.left(n) << 0 << 0 << false;
    // The test number occupies bytes 29 and 30, the last two of the header. It must be recognised
    // before anything else can be made of the slide; the next row has it off by a single bit
    // pattern, stored low byte first.
    QTest::newRow("test number 0") << withBytes(slide, 29, QByteArray(2, '\0')) << 0 << 0 << false;
    QTest::newRow("test number 0x1235") << withBytes(slide, 29, "\x35\x12") << 0 << 0 << false;
    QTest::newRow("preset below the header") << slide << 20 << 0 << false;
    // The claimed size has to be held against the file before a block is allocated; under the
    // ceiling an allocation of 2 GiB would fail.
    QTest::newRow("preset INT_MAX on a tiny file") << slide << INT_MAX << 0 << false;
    QTest::newRow("preset one past the end") << slide << slide.size() + 1 << 0 << false;
    QTest::newRow("negative preset means the whole file") << slide << -7 << 1 << true;
    // Zero bytes of data are a success, and a block is attached even then, so callers cannot take
    // a non-null pointer as a sign that there is data.
    QTest::newRow("header without data") << slide.left(kSlideHeaderSize) << 0 << 1 << true;
    // The reader hands over data without judging the records, so an odd byte and a cut record both
    // pass here. What becomes of them is decided when drawing.
    QTest::newRow("big-endian odd length") << validSlide(true) + QByteArray(1, '\x7f') << 0 << 1 << true;
    QTest::newRow("big-endian cut mid-record") << validSlide(true).left(40) << 0 << 1 << true;
}

void MalformedTest::slideReader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, preset);
    QFETCH(int, result);
    QFETCH(bool, block);
    QFile file(put(QStringLiteral("reader.sld"), bytes));
    QVERIFY(file.open(QIODevice::ReadOnly));
    SlideStruct slide{};
    // The field is input and output at once: a preset on entry, the size of the data without the
    // header after success.
    slide.dataSize = preset;
    {
        AllocationCeiling ceiling;
        QCOMPARE(OpenSlideFileHandle(&file, &slide), result);
    }
    QCOMPARE(slide.data != nullptr, block);
    // The header bytes that could be read are in the structure even when the slide is refused, so
    // a caller must go by the result and not by a filled header.
    const int arrived = qMin(bytes.size(), kSlideHeaderSize);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(slide.header), arrived), bytes.left(arrived));
    // A negative preset is replaced by the real size on success. On failure the preset stays
    // untouched.
    if (result == 1)
        QCOMPARE(slide.dataSize, bytes.size() - kSlideHeaderSize);
    else
        QCOMPARE(slide.dataSize, preset);
    // Runs after refusals too, where data is null, so releasing has to cope with both outcomes.
    CDoZuvoze::DestroySlideData(&slide);
}

// ---- old-format reader -----------------------------------------------------------

namespace {

// An old-format slide whose aspect double is replaced by the given value.
QByteArray oldWithAspect(double aspect, bool bigEndian = false)
{
    QByteArray bytes = SlideWriter(100, 80, bigEndian).vector(0, 0, 100, 80).end().oldFormatBytes();
    uint64_t bits;
    // Copies the bit pattern of the double; reading it through a cast pointer would break the
    // aliasing rules.
    std::memcpy(&bits, &aspect, sizeof bits);
    // i counts from the least significant byte, which goes to offset 23 in little-endian order and
    // to offset 30 in big-endian order. For 1.25, bits 0x3FF4000000000000, the top byte 0x3F lands
    // at 30 or at 23 respectively.
    for (int i = 0; i < 8; ++i)
        bytes[23 + (bigEndian ? 7 - i : i)] = char((bits >> (8 * i)) & 0xFF);
    return bytes;
}

} // namespace

void MalformedTest::oldFormatReader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("preset");  // dataSize on entry: 0 means "the whole file"
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("squareUnits"); // a senseless aspect: drawn square

    const QByteArray old = SlideWriter(100, 80).vector(0, 0, 100, 80).end().oldFormatBytes();
    // Starts at 19 because the byte at offset 18, which holds the format level, is then present.
    // From there to one byte below the full old header each cut must be refused.
    for (int n = 19; n < dz::kOldSlideHeaderSize; ++n)
        QTest::addRow("old header cut at %d", n) << old.left(n) << 0 << 0 << false;
    QTest::newRow("old header without data") << old.left(dz::kOldSlideHeaderSize) << 0 << 1 << false;
    QTest::newRow("old, preset below its header") << old << 33 << 0 << false;
    QTest::newRow("old, preset past the end") << old << old.size() + 1 << 0 << false;
    QTest::newRow("old, cut mid-record") << old.left(40) << 0 << 1 << false;
    QTest::newRow("old big-endian, odd length")
        << SlideWriter(100, 80, true).vector(0, 0, 9, 9).oldFormatBytes() + QByteArray(1, '\x7f') << 0 << 1 << false;
    const double infinity = std::numeric_limits<double>::infinity();
    // The stored value is the aspect of the whole drawing area, so a pixel aspect is multiplied by
    // 100 / 80: 1/5 is stored as 0.25 and 5 as 6.25. Both are ordinary numbers that must
    // nevertheless be rejected as unusable.
    const struct
    {
        const char* name;
        double aspect;
    } senseless[] = {{"aspect 0", 0.0},
                     {"aspect negative", -1.25},
                     {"aspect NaN", std::numeric_limits<double>::quiet_NaN()},
                     {"aspect infinite", infinity},
                     {"aspect -infinite", -infinity},
                     {"aspect huge", 1e300},
                     {"aspect tiny", 1e-300},
                     {"pixel aspect 1/5", 0.2 * 100 / 80},
                     {"pixel aspect 5", 5.0 * 100 / 80}};
    for (const auto& row : senseless) {
        QTest::addRow("little-endian, %s", row.name) << oldWithAspect(row.aspect) << 0 << 1 << true;
        QTest::addRow("big-endian, %s", row.name) << oldWithAspect(row.aspect, true) << 0 << 1 << true;
    }
    // Stored as 5.0, which gives 5.0 * 80 / 100 = 4 back. This one must be honoured, and it sets
    // the width bound tested in oldFormatReader().
    QTest::newRow("pixel aspect 4, the widest used") << oldWithAspect(4.0 * 100 / 80) << 0 << 1 << false;
}

// The host's reader refuses every old-format slide as before; the extension's
// reads what is whole, allocates no more than the file holds, and draws a
// senseless aspect with square units at the square size.
void MalformedTest::oldFormatReader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, preset);
    QFETCH(int, result);
    QFETCH(bool, squareUnits);
    QFile file(put(QStringLiteral("old.sld"), bytes));
    QVERIFY(file.open(QIODevice::ReadOnly));
    SlideStruct host{};
    host.dataSize = preset;
    QCOMPARE(OpenSlideFileHandle(&file, &host), 0);
    CDoZuvoze::DestroySlideData(&host);
    // Both readers work on the same open file, so the second has to be given the start again.
    QVERIFY(file.seek(0));
    SlideStruct slide{};
    slide.dataSize = preset;
    {
        AllocationCeiling ceiling;
        QCOMPARE(dz::readSlide(&file, &slide), result);
    }
    if (result == 1) {
        // The old header is longer than the current one, so the size of the data has to be
        // reckoned with its own constant.
        QCOMPARE(slide.dataSize, bytes.size() - dz::kOldSlideHeaderSize);
        const dz::SlideHeader header = dz::decodeSlideHeader(slide);
        QVERIFY(header.oldFormat);
        QCOMPARE(header.pixelAspectUsable(), !squareUnits);
        // The high dots are the largest coordinates and count from 0, so the picture has one pixel
        // more each way: 101 by 81 for 100 and 80.
        const QSize square(header.highX + 1, header.highY + 1);
        const QSize own = dz::slidePictureSize(slide, dz::SlideAspect::Header);
        if (squareUnits)
            QCOMPARE(own, square);
        // Keeps the image allocated next in bounds whatever the file says: at most 4 * 101 + 1 =
        // 405 pixels wide for these slides.
        QVERIFY(own.width() <= 4 * square.width() + 1);
        QImage image(own, QImage::Format_RGB32);
        const dz::SlideDrawOptions options = dz::SlideDrawOptions::readable(QRect(QPoint(0, 0), own), Qt::white);
        // An old slide that was read is drawn even when its data is empty or stops inside a
        // record.
        QCOMPARE(dz::drawSlide(slide, image, options), dz::SlideDrawCode::Drawn);
    }
    CDoZuvoze::DestroySlideData(&slide);
}

// ---- renderer ------------------------------------------------------------------

void MalformedTest::renderer_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("width");    // of the target rectangle
    QTest::addColumn<int>("result");   // 0: the pixmap must stay as it was

    // Header and data go into separate columns, because renderer() puts the structure together
    // itself and no file is involved.
    auto row = [](const char* name, const SlideWriter& w, int width, int result) {
        QTest::newRow(name) << w.header() << w.data() << width << result;
    };
    // A drawing extent of zero would be a divisor when scaling to the target rectangle, so these
    // slides are refused whatever records they hold.
    row("zero high X dot", SlideWriter(0, 80).vector(0, 0, 9, 9).end(), 60, 0);
    row("zero high Y dot", SlideWriter(100, 0).vector(0, 0, 9, 9).end(), 60, 0);
    row("zero high dots", SlideWriter(0, 0).vector(0, 0, 9, 9).end(), 60, 0);
    row("zero-width rectangle", SlideWriter(100, 80).vector(0, 0, 9, 9).end(), 0, 0);
    row("negative-width rectangle", SlideWriter(100, 80).vector(0, 0, 9, 9).end(), -20, 0);
    row("big-endian odd length", SlideWriter(100, 80, true).vector(0, 0, 50, 50).raw("\x01"), 60, 1);
    row("little-endian trailing byte", SlideWriter(100, 80).vector(0, 0, 50, 50).raw("\xff"), 60, 1);
    // From here to the fill record the data stops inside a plain vector or a fill. That is taken
    // as the end of the data, and the slide counts as drawn.
    row("only one byte of data", SlideWriter(100, 80).raw("\xfc"), 60, 1);
    row("vector cut after 2 bytes", SlideWriter(100, 80).word(10), 60, 1);
    row("vector cut after 4 bytes", SlideWriter(100, 80).word(10).word(20), 60, 1);
    row("vector cut after 6 bytes", SlideWriter(100, 80).word(10).word(20).word(30), 60, 1);
    row("big-endian vector cut after 5 bytes", SlideWriter(100, 80, true).word(10).word(20).raw("\x01"), 60, 1);
    row("fill record cut after 4 bytes", SlideWriter(100, 80).word(0xFD00).word(3), 60, 1);
    // An offset vector cut short is an error and not an end, in contrast to the plain vectors
    // above, and the same holds for the common-endpoint vector in the next row.
    row("offset vector cut short", SlideWriter(100, 80).vector(0, 0, 9, 9).word(0xFB01).raw("\x01\x02"), 60, 0);
    row("common-endpoint vector cut short", SlideWriter(100, 80).word(0xFE01), 60, 0);
    row("empty data", SlideWriter(100, 80), 60, 1);
    row("huge coordinates on a 1 by 1 slide", SlideWriter(1, 1).vector(32767, 65535, 65535, 0).end(), 60, 1);
    {
        // Common-endpoint records move the last point relative to itself, here by 127 each time:
        // 30000 * 127 = 3810000, far outside 16 bits. Keeping the point in a 16-bit variable would
        // make it wrap back into the picture.
        SlideWriter far(65535, 65535);
        for (int i = 0; i < 30000; ++i)
            far.commonEndpoint(127, 127);
        row("last point walks far off", far.offsetVector(127, 127, -128, -128).end(), 60, 1);
    }
    // The damage is in the header, which the row lambda takes unchanged from the writer, so this
    // row is added by hand.
    SlideWriter badNumber(100, 80);
    badNumber.vector(0, 0, 9, 9);
    QTest::newRow("test number 0x0000") << withBytes(badNumber.header(), 29, QByteArray(2, '\0')) << badNumber.data()
                                        << 60 << 0;
}

void MalformedTest::renderer()
{
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, data);
    QFETCH(int, width);
    QFETCH(int, result);
    // The data in a block of exactly its size, so that a read past it shows.
    std::unique_ptr<unsigned char[]> block(new unsigned char[size_t(data.size())]);
    // With empty data the block has zero length: its pointer is not null but must not be read, so
    // a reader has to go by dataSize.
    if (!data.isEmpty())
        std::memcpy(block.get(), data.constData(), size_t(data.size()));
    SlideStruct slide{};
    std::memcpy(slide.header, header.constData(), kSlideHeaderSize);
    slide.dataSize = data.size();
    slide.data = block.get();

    QPixmap pixmap(64, 48);
    pixmap.fill(Qt::white);
    const QImage before = pixmap.toImage();
    // The rectangle leaves a margin of 2 pixels: with width 60 it spans 2 to 62 of 64 columns and
    // 2 to 46 of 48 rows.
    QCOMPARE(CDoZuvoze::DrawSlideToQPixmap(pixmap, 2, 2, 2 + width, 46, &slide), result);
    // A refusal must come before the first pixel is painted, hence the comparison with the whole
    // picture.
    if (result == 0)
        QCOMPARE(pixmap.toImage(), before);
    QCOMPARE(slide.data, block.get()); // only borrowed
    QCOMPARE(slide.dataSize, data.size());

    // The walk refuses what the renderer refuses for its data; drawing with
    // options, into an image and as primitives, gives the renderer's verdict.
    dz::SlideRecordVisitor ignore;
    const dz::SlideDataEnd end = dz::walkSlideRecords(slide, ignore);
    // The walk declines to start solely on a header that is not a slide's. Zero extents do not
    // stop it, since walking needs no scale.
    QCOMPARE(end.how == dz::SlideDataEnd::How::NotWalked, !dz::decodeSlideHeader(slide).isSlide);
    // This holds in one direction only: data that can be walked to a drawable end is still refused
    // when an extent is zero or the rectangle is empty.
    if (!end.drawable())
        QCOMPARE(result, 0);
    const QRect target(2, 2, width, 44);
    // The host's way of drawing and the readable one, with different options, have to agree with
    // the exported function on what can be drawn.
    for (const dz::SlideDrawOptions& options : {dz::SlideDrawOptions::host(target),
                                                dz::SlideDrawOptions::readable(target, Qt::black, true)}) {
        QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        // The copy shares its pixels with image until something paints, so it keeps the state
        // before drawing.
        const QImage untouched = image;
        const dz::SlideDrawCode drawn = dz::drawSlide(slide, image, options);
        QCOMPARE(drawn == dz::SlideDrawCode::Drawn, result == 1);
        if (drawn != dz::SlideDrawCode::Drawn)
            QCOMPARE(image, untouched);
        dz::SlideDrawingVisitor primitives;
        dz::SlideDrawOptions given = options;
        // Primitives are handed to a visitor and there is no picture below them, so there is no
        // background to sample.
        given.sampleBackground = false;
        QCOMPARE(dz::visitSlideDrawing(slide, given, primitives) == dz::SlideDrawCode::Drawn, result == 1);
    }
    // The vector writers refuse it too, without writing a byte; DXF has no target
    // rectangle, so only the slide itself can be refused.
    const dz::SlideHeader decoded = dz::decodeSlideHeader(slide);
    // Rebuilds the verdict without the target rectangle, from the records and the two extents. It
    // is what DXF has to follow.
    const bool slideDrawable = end.drawable() && decoded.highX > 0 && decoded.highY > 0;
    dz::SlideDrawOptions onPage = dz::SlideDrawOptions::host(QRect(2, 2, width, 44));
    onPage.sampleBackground = false;
    for (dz::VectorFormat format : {dz::VectorFormat::Svg, dz::VectorFormat::Pdf, dz::VectorFormat::Dxf}) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        const bool written =
            dz::writeSlideVector(format, slide, QSize(64, 48), onPage, out) == dz::VectorWriteCode::Written;
        // The zero-width and negative-width rows tell the formats apart: SVG and PDF refuse them,
        // while DXF is written because the slide itself is sound.
        QCOMPARE(written, format == dz::VectorFormat::Dxf ? slideDrawable : result == 1);
        // Output and verdict must go together, so a writer may not start its file and then report
        // a refusal.
        QCOMPARE(out.data().isEmpty(), !written);
    }
    QCOMPARE(slide.data, block.get());
}

// ---- library kind ------------------------------------------------------------------

void MalformedTest::libraryKind_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");

    const QByteArray imageLib = goodPictureLibrary();
    const QByteArray slideLib = slideLibrary({{"DOOR", validSlide(), 2}});
    // Below 16 bytes the header is incomplete and the kind is unknown, even where signature and
    // version are already there.
    for (int n = 0; n < kImageLibHeaderSize; ++n)
        QTest::addRow("image library cut at %d", n) << imageLib.left(n) << int(kLibraryKindUnknown);
    // The kind follows from the header alone. The count says 2 and no directory follows, which
    // matters to the readers but not here; the count of 0 in the next row is accepted likewise.
    QTest::newRow("version 1 and nothing else") << imageLib.left(16) << int(kLibraryKindImage);
    QTest::newRow("version 1 with count 0") << imageLibraryHeader(0) << int(kLibraryKindImage);
    // Image libraries are little-endian, so a version of 1 stored the other way round reads as
    // another number and is refused.
    QTest::newRow("version 1 big-endian") << withBytes(imageLib, 8, QByteArray("\0\0\0\1", 4)) << int(kLibraryKindUnknown);
    // These cuts are long enough for an image library header, yet they must not pass as one: the
    // four bytes at offset 8 are text and not version 1.
    for (int n : {16, 24, 31})
        QTest::addRow("slide library cut at %d", n) << slideLib.left(n) << int(kLibraryKindUnknown);
    QTest::newRow("slide library header alone") << slideLib.left(32) << int(kLibraryKindSlide);
    QTest::newRow("a slide file") << validSlide() << int(kLibraryKindUnknown);
}

void MalformedTest::libraryKind()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    const QString path = put(QStringLiteral("kind.lib"), bytes);
    QCOMPARE(int(KTLB_GetLibraryType(CKtString(path))), kind);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(int(KTLB_GetLibraryTypeHandle(&file)), kind);
    // Maps the exported constants to the extension's own enum, so that the directory reader can be
    // held to the same answer as the path and handle functions.
    const dz::LibraryKind expected = kind == kLibraryKindImage ? dz::LibraryKind::ImageLibrary
        : kind == kLibraryKindSlide                         ? dz::LibraryKind::SlideLibrary
                                                            : dz::LibraryKind::Neither;
    QCOMPARE(dz::readLibraryDirectory(path).kind, expected);
}

// ---- slide library directory ------------------------------------------------------

void MalformedTest::slideLibraryListing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<QByteArray>("lastName");

    const QByteArray lib = slideLibrary({{"DOOR", validSlide(), 2}, {"WINDOW", validSlide(true), 2}});
    for (int n = 0; n < kSlideLibraryHeaderSize; ++n)
        QTest::addRow("header cut at %d", n) << lib.left(n) << 0 << 0 << QByteArray();
    QTest::newRow("other signature") << withBytes(lib, 0, "AutoCAD Slide Library 2.0") << 0 << 0 << QByteArray();
    // Includes 32, where the name is whole but the offset is absent, and 35, one byte short of a
    // full entry. With no complete entry the lister reports failure.
    for (int k : {1, 16, 31, 32, 33, 35})
        QTest::addRow("first entry cut at %d", k) << lib.left(32 + k) << 0 << 0 << QByteArray();
    // The cut falls in the second entry, so the first is still listed and the call succeeds.
    for (int k : {1, 32, 35})
        QTest::addRow("second entry cut at %d", k) << lib.left(32 + 36 + k) << 1 << 1 << QByteArray("DOOR");
    // The file ends right after two entries, at byte 104. Reaching the end of the file closes the
    // list just as an end entry would.
    QTest::newRow("no end entry") << lib.left(32 + 2 * 36) << 1 << 2 << QByteArray("WINDOW");
    // A library without slides is reported as a failure by the lister, although its header is in
    // order.
    QTest::newRow("end entry first") << slideLibrary({}) << 0 << 0 << QByteArray();
    const QByteArray longName(32, 'N');
    QTest::newRow("name without NUL") << slideLibrary({{longName, validSlide(), 2}}) << 1 << 1 << longName;
}

void MalformedTest::slideLibraryListing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    QFETCH(int, nodes);
    QFETCH(QByteArray, lastName);
    QFile file(put(QStringLiteral("listing.slb"), bytes));
    QVERIFY(file.open(QIODevice::ReadOnly));
    ImageList head{};
    // A marker in the head shows that a failing call leaves the caller's structure alone.
    std::strcpy(head.name, "UNTOUCHED");
    QCOMPARE(GetSlideLibListHandle(&file, &head), result);
    int count = 0;
    const ImageList* last = nullptr;
    if (result == 1) {
        // The head is itself the first node, so a library with one entry has no next node and
        // still counts 1.
        for (const ImageList* node = &head; node; node = node->next, ++count)
            last = node;
    } else {
        QCOMPARE(QByteArray(head.name), QByteArray("UNTOUCHED"));
        QVERIFY(!head.next);
    }
    QCOMPARE(count, nodes);
    if (last) {
        // The stored name may fill its 32 bytes without a NUL. The node must add one, or reading
        // it as a string would run on past the field.
        QVERIFY(std::memchr(last->name, 0, sizeof last->name));
        QCOMPARE(QByteArray(last->name), lastName);
    }
    // Also called after a failure. The head is a local variable, so just the nodes linked behind
    // it can be released.
    DelEntryLibList(&head);

    // The directory reader lists what the exported lister lists.
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(file.fileName());
    // After a failure count is 0, so the directory reader must then have no entries either.
    QCOMPARE(directory.entries.size(), count);
    if (count > 0)
        QCOMPARE(directory.entries.last().storedName, lastName);
}

// ---- slide lookup ------------------------------------------------------------------

void MalformedTest::slideLookup_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("result");

    const QByteArray slide = validSlide();
    const uint32_t data1 = 32 + 36 * 2; // one entry and the end entry
    const uint32_t data2 = 32 + 36 * 3;
    // The name is asked in lower case and stored in upper case, so the lookup has to ignore case.
    QTest::newRow("sound library") << slideLibraryWithOffsets({{"DOOR", data1}}, slide) << "door" << 1;
    QTest::newRow("offset past the end") << slideLibraryWithOffsets({{"DOOR", data1 + 4096}}, slide) << "DOOR" << 0;
    // The start is a single byte beyond the end, which makes the length -1. An unsigned
    // subtraction would turn that into a huge number.
    QTest::newRow("offset one past the end")
        << slideLibraryWithOffsets({{"DOOR", data1 + uint32_t(slide.size()) + 1}}, slide) << "DOOR" << 0;
    QTest::newRow("last length wraps to 4 GiB") << slideLibraryWithOffsets({{"DOOR", 0xFFFFFFF0u}}, slide) << "DOOR" << 0;
    QTest::newRow("next offset below this one")
        << slideLibraryWithOffsets({{"DOOR", data2 + 40}, {"WINDOW", data2}}, slide + slide) << "DOOR" << 0;
    // DOOR would get 150 - 140 = 10 bytes, less than a slide header, even though a whole slide
    // lies at its offset.
    QTest::newRow("overlapping: length below a header")
        << slideLibraryWithOffsets({{"DOOR", data2}, {"WINDOW", data2 + 10}}, slide + slide) << "DOOR" << 0;
    QTest::newRow("zero length") << slideLibraryWithOffsets({{"DOOR", data2}, {"WINDOW", data2}}, slide) << "DOOR" << 0;
    // The length from here to the end of the file is positive, longer than a header and inside the
    // file, so a check of lengths alone does not refuse it. The same goes for offset 0 below.
    QTest::newRow("offset inside the directory") << slideLibraryWithOffsets({{"DOOR", 32}}, slide) << "DOOR" << 0;
    QTest::newRow("offset 0") << slideLibraryWithOffsets({{"DOOR", 0}}, slide) << "DOOR" << 0;
    QTest::newRow("name without NUL, asked in full")
        << slideLibraryWithOffsets({{QByteArray(32, 'N'), data1}}, slide) << QString(32, 'n') << 1;
    // The stored field ends at 32 characters. A longer name must not match merely because its
    // first 32 agree.
    QTest::newRow("name without NUL, asked longer")
        << slideLibraryWithOffsets({{QByteArray(32, 'N'), data1}}, slide) << QString(33, 'N') << 0;
    // The offset was written for a file with an end entry, 104, but the cut leaves 68 bytes.
    QTest::newRow("no end entry")
        << slideLibrary({{"DOOR", slide, 2}}).left(32 + 36) << "DOOR" << 0; // the offset lies past the file
}

void MalformedTest::slideLookup()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(int, result);
    const QString path = put(QStringLiteral("lookup.slb"), bytes);
    // Covers all three lookups, since each of them could allocate from the length in the
    // directory.
    AllocationCeiling ceiling;
    {
        C_SLD sld;
        QCOMPARE(CDoZuvoze::KTLB_GetSLD(sld, path, name), result);
        QCOMPARE(sld.IsValid(), result); // a corrupt length never gets a block
    }
    {
        C_SLD sld;
        QCOMPARE(CDoZuvoze::KTLB_GetSLDFromSLB(sld, path, name), result);
        QCOMPARE(sld.IsValid(), result);
    }
    SlideStruct out;
    // The structure is filled with rubbish first, so the null pointer and the zero size after a
    // failure prove that the function clears it. DestroySlideData() below depends on that, or it
    // would be given a wild pointer.
    std::memset(&out, 0x5A, sizeof out);
    QCOMPARE(CDoZuvoze::KTLB_GetSLDandStruct(&out, path, name), result);
    if (result == 1) {
        QCOMPARE(out.dataSize, validSlide().size() - kSlideHeaderSize);
    } else {
        QVERIFY(!out.data);
        QCOMPARE(out.dataSize, 0);
    }
    CDoZuvoze::DestroySlideData(&out);
}

// ---- image library readers ---------------------------------------------------------

void MalformedTest::imageLibraryReaders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");    // KTLB_GetImageType
    QTest::addColumn<int>("bitmap");  // KTLB_DrawBMPFromILB
    QTest::addColumn<int>("slide");   // KTLB_GetSlideStructFromILB and KTLB_GetSLD

    const QByteArray good = goodPictureLibrary();
    // The value for a type that cannot be told, used for a library that cannot be read as well as
    // for an unfamiliar type code.
    const int fail = kImageTypeUnknown;
    QTest::newRow("sound bitmap") << good << "red" << 0 << 1 << 0;
    QTest::newRow("sound slide") << good << "PLAN" << 2 << 0 << 1;
    for (int n = 0; n < kImageLibHeaderSize; ++n)
        QTest::addRow("header cut at %d", n) << good.left(n) << "RED" << fail << 0 << 0;
    // The file has two entries. Even a count of 3, one too many, makes the whole directory
    // unusable, although RED itself is complete and comes first.
    for (int32_t count : {0, -1, INT_MIN, INT_MAX, 3})
        QTest::addRow("count %d", count) << withBytes(good, 12, le32(uint32_t(count))) << "RED" << fail << 0 << 0;
    const int second = kImageLibHeaderSize + kImageLibEntrySize;
    // RED is the entry before the cut, yet it is not found: a directory shorter than its count is
    // refused as a whole. The cuts include 0, nothing of the second entry, and 271, one byte short
    // of it.
    for (int k : {0, 1, 128, 255, 256, 258, 262, 265, 268, 271})
        QTest::addRow("second entry cut at %d", k) << good.left(second + k) << "RED" << fail << 0 << 0;
    // The type comes from the directory and is still known, but the data cannot be there, so
    // drawing fails. The size must be checked before a buffer is allocated for it.
    QTest::newRow("bitmap size 4 GiB - 1 on a tiny file")
        << pictureLibrary(0xFFFFFFFFu, uint32_t(validSlide().size())) << "RED" << 0 << 0 << 0;
    QTest::newRow("slide size 2 GiB on a tiny file")
        << pictureLibrary(uint32_t(bmpBytes().size()), 0x7FFFFFFFu) << "PLAN" << 2 << 0 << 0;
    // PLAN's start is 560 + 0xFFFFFFF0. In 32 bits the sum would wrap to 544, a place inside the
    // directory, and something would be read from there.
    QTest::newRow("running sum wraps")
        << pictureLibrary(0xFFFFFFF0u, uint32_t(validSlide().size())) << "PLAN" << 2 << 0 << 0;
    // PLAN is the last entry, so it is the one that loses the 8 bytes.
    QTest::newRow("data area cut short") << good.left(good.size() - 8) << "PLAN" << 2 << 0 << 0;
    QTest::newRow("slide size below a header")
        << pictureLibrary(uint32_t(bmpBytes().size()), 20) << "PLAN" << 2 << 0 << 0;
    // The type query gives up on an unfamiliar code, whereas the slide functions still deliver the
    // slide, so they do not depend on the code.
    QTest::newRow("type code 7") << pictureLibrary(uint32_t(bmpBytes().size()), uint32_t(validSlide().size()), 7)
                                 << "PLAN" << fail << 0 << 1;
    QTest::newRow("foreign signature, version 1") << withBytes(good, 0, QByteArray("GARBAGE!", 8)) << "RED" << 0 << 1 << 0;
    const QByteArray fullName(256, 'L');
    QByteArray noNul = good;
    // The first name field follows the 16-byte header directly. Overwriting all 256 bytes removes
    // the NUL, and a reader that treats the field as a string would run into the rest of the
    // entry.
    noNul.replace(kImageLibHeaderSize, 256, fullName);
    QTest::newRow("name without NUL") << noNul << QString(fullName) << kAny << kAny << 0;
    // An image library function given a slide library: the type is answered as slide, and drawing
    // a bitmap fails.
    QTest::newRow("a slide library") << slideLibrary({{"RED", validSlide(), 2}}) << "RED" << 2 << 0 << kAny;
}

void MalformedTest::imageLibraryReaders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(int, bitmap);
    QFETCH(int, slide);
    const QString path = put(QStringLiteral("pictures.ilb"), bytes);
    AllocationCeiling ceiling;
    const int gotType = CDoZuvoze::KTLB_GetImageType(path, name);
    if (type != kAny)
        QCOMPARE(gotType, type);

    QPixmap pixmap(3, 3);
    pixmap.fill(Qt::blue);
    const QImage before = pixmap.toImage();
    const int gotBitmap = CDoZuvoze::KTLB_DrawBMPFromILB(pixmap, path, name);
    if (bitmap != kAny)
        QCOMPARE(gotBitmap, bitmap);
    // A failed call must neither clear nor resize the caller's pixmap.
    if (gotBitmap == 0)
        QCOMPARE(pixmap.toImage(), before);

    SlideStruct out{};
    const int gotSlide = CDoZuvoze::KTLB_GetSlideStructFromILB(&out, path, name);
    // The expected value for this function holds for image libraries alone. For other files the
    // check below still requires that a failure leaves no data block.
    if (slide != kAny && KTLB_GetLibraryType(CKtString(path)) == kLibraryKindImage)
        QCOMPARE(gotSlide, slide);
    if (gotSlide == 0)
        QVERIFY(!out.data);
    CDoZuvoze::DestroySlideData(&out);

    C_SLD sld;
    const int gotLookup = CDoZuvoze::KTLB_GetSLD(sld, path, name);
    if (slide != kAny)
        QCOMPARE(gotLookup, slide);
    QCOMPARE(sld.IsValid(), gotLookup);

    // The directory reader, bounded by the file whatever the count and sizes claim,
    // lists an entry exactly when the readers find it, sound where they read it.
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(path);
    if (directory.kind == dz::LibraryKind::ImageLibrary) {
        // The number of entries is limited by what the file can hold, so a count of INT_MAX cannot
        // blow up the list.
        QVERIFY(qint64(directory.entries.size()) * kImageLibEntrySize <= bytes.size());
        const int found = directory.find(name);
        // The exported functions refuse an incomplete directory as a whole, while the directory
        // reader lists the part it could read. An entry from such a part therefore does not count
        // as listed.
        const bool listed = directory.readable && directory.directoryComplete && found >= 0;
        if (gotType != int(kImageTypeUnknown)) {
            QVERIFY(listed);
            QCOMPARE(int(directory.entries.at(found).type), gotType);
        } else {
            // An unknown type has two causes: the name is not available, or it is there with a
            // code above the slide's, as in the row with type 7.
            QVERIFY(!listed || directory.entries.at(found).type > kImageTypeSlide);
        }
        if (gotBitmap == 1 || gotSlide == 1) {
            QVERIFY(listed);
            // Tests a single flag and not isSound(), because an entry can be readable in spite of
            // other damage, such as a name without NUL.
            QVERIFY(!(directory.entries.at(found).damage & dz::EntryDamage::RunsPastEnd));
        }
    }
}

// ---- image library writers ---------------------------------------------------------

void MalformedTest::imageLibraryWriters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("operation"); // "add NAME" or "delete NAME"
    QTest::addColumn<int>("result");

    const QByteArray good = goodPictureLibrary();
    // Adding and deleting have to refuse the same damaged headers, so the rows are built twice
    // with the operation in front of their names.
    for (const QString& op : {QStringLiteral("add NEW"), QStringLiteral("delete PLAN")}) {
        const QByteArray tag = op.section(' ', 0, 0).toLatin1();
        auto row = [&](const QString& what, const QByteArray& bytes) {
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(tag), what))) << bytes << op << 0;
        };
        for (int n : {0, 7, 8, 12, 15})
            row(QStringLiteral("header cut at %1").arg(n), good.left(n));
        for (int32_t count : {0, -1, INT_MIN, INT_MAX, 3})
            row(QStringLiteral("count %1").arg(count), withBytes(good, 12, le32(uint32_t(count))));
        row("second entry cut", good.left(kImageLibHeaderSize + kImageLibEntrySize + 100));
        // The writers insist on the exact 8 signature bytes, case and NUL included. The readers
        // are more lenient and accept a foreign signature when the version is 1.
        row("signature without blank", withBytes(good, 0, QByteArray("IMGLIB\0\0", 8)));
        row("signature in lower case", withBytes(good, 0, QByteArray("imglib \0", 8)));
        row("no NUL after the signature", withBytes(good, 0, QByteArray("IMGLIB X", 8)));
        row("version 2", withBytes(good, 8, le32(2)));
    }
    // To delete PLAN its data has to be located, and the size of RED in front of it puts that
    // place beyond the file.
    QTest::newRow("delete: sizes before it run past the end")
        << pictureLibrary(0xFFFFFFF0u, uint32_t(validSlide().size())) << "delete PLAN" << 0;
    // Whether the call succeeds is left open here and in the next row, but the result must be 0 or
    // 1, a failure must leave the file unchanged and no backup may remain.
    QTest::newRow("delete: its own size runs past the end")
        << pictureLibrary(uint32_t(bmpBytes().size()), 0x7FFFFFFFu) << "delete PLAN" << kAny;
    QTest::newRow("delete: data area cut short") << good.left(good.size() - 8) << "delete RED" << kAny;
}

void MalformedTest::imageLibraryWriters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, operation);
    QFETCH(int, result);
    const QString library = put(QStringLiteral("writers.ilb"), bytes);
    // The library's name with the extension bak, where a copy left over from the rewriting would
    // be found.
    const QString backup = m_dir.filePath(QStringLiteral("writers.bak"));
    const QString source = put(QStringLiteral("source.sld"), validSlide());
    const QString name = operation.section(' ', 1, 1);
    int got;
    {
        AllocationCeiling ceiling;
        got = operation.startsWith(QLatin1String("add")) ? CDoZuvoze::KTLB_AddImageLib(library, name, source, 2)
                                                        : CDoZuvoze::KTLB_DelImageLib(library, name);
    }
    if (result != kAny)
        QCOMPARE(got, result);
    QVERIFY(got == 0 || got == 1);
    // A refused change must leave the library byte for byte as it was. Comparing the contents also
    // catches a file that was rewritten in part.
    if (got == 0)
        QCOMPARE(readFile(library), bytes);
    QVERIFY2(!QFile::exists(backup), "a backup file was left behind");
}

// ---- the tool ------------------------------------------------------------------------

void MalformedTest::tool_data()
{
    QTest::addColumn<QByteArray>("bytes");     // written to the file %F
    // The placeholders are filled in by tool(): %F is the damaged file, %O the output path and %S
    // a sound slide to add. Each row must fail with exit code 1.
    QTest::addColumn<QStringList>("arguments");

    const QByteArray slide = validSlide();
    const QByteArray good = goodPictureLibrary();
    const QStringList info{"info", "%F"};
    const QStringList render{"render", "%F", "-o", "%O"};
    const QStringList list{"list", "%F"};
    QTest::newRow("info: empty file") << QByteArray() << info;
    QTest::newRow("info: header cut at 30") << slide.left(30) << info;
    QTest::newRow("info: test number 0") << withBytes(slide, 29, QByteArray(2, '\0')) << info;
    QTest::newRow("render: header cut at 20") << slide.left(20) << render;
    const QByteArray old = SlideWriter(10, 10).vector(0, 0, 5, 5).end().oldFormatBytes();
    QTest::newRow("info: old header cut at 33") << old.left(33) << info;
    QTest::newRow("render: old header cut at 30") << old.left(30) << render;
    // Offset 18 holds the format level. The rest of the header is sound, so it is the level alone
    // that must cause the refusal.
    QTest::newRow("render: old header of level 3") << withBytes(old, 18, "\x03") << render;
    QTest::newRow("render: old, offset vector cut short")
        << SlideWriter(10, 10, true).word(0xFB01).raw("\x01").oldFormatBytes() << render;
    QTest::newRow("render: zero high dots") << SlideWriter(0, 0).vector(0, 0, 1, 1).end().bytes() << render;
    QTest::newRow("render: offset vector cut short")
        << SlideWriter(10, 10).word(0xFB01).raw("\x01").bytes() << render;
    // The vector formats take their own way through the tool, so header, extents and records are
    // each damaged once per format.
    for (const char* format : {"svg", "pdf", "dxf"}) {
        const QStringList vector = render + QStringList{"--format", format};
        QTest::addRow("render as %s: header cut at 20", format) << slide.left(20) << vector;
        QTest::addRow("render as %s: zero high dots", format) << SlideWriter(0, 0).vector(0, 0, 1, 1).end().bytes() << vector;
        QTest::addRow("render as %s: common-endpoint vector cut short", format)
            << SlideWriter(10, 10).vector(0, 0, 5, 5).word(0xFE01).bytes() << vector;
    }
    QTest::newRow("list: a slide file") << slide << list;
    QTest::newRow("list: slide library header cut") << slideLibrary({{"DOOR", slide, 2}}).left(20) << list;
    QTest::newRow("list: image library count 0") << withBytes(good, 12, le32(0)) << list;
    QTest::newRow("list: image library count INT_MAX") << withBytes(good, 12, le32(INT_MAX)) << list;
    QTest::newRow("list: image library count -1") << withBytes(good, 12, le32(uint32_t(-1))) << list;
    // 300 bytes are the header, the first entry and 12 bytes of the second, the one asked for.
    QTest::newRow("type: directory cut") << good.left(300) << QStringList{"type", "%F", "PLAN"};
    QTest::newRow("extract: last length wraps")
        << slideLibraryWithOffsets({{"DOOR", 0xFFFFFFF0u}}, slide) << QStringList{"extract", "%F", "DOOR", "-o", "%O"};
    QTest::newRow("extract: image library size 4 GiB - 1")
        << pictureLibrary(0xFFFFFFFFu, uint32_t(slide.size())) << QStringList{"extract", "%F", "RED", "-o", "%O"};
    QTest::newRow("render: bitmap size 4 GiB - 1")
        << pictureLibrary(0xFFFFFFFFu, uint32_t(slide.size())) << QStringList{"render", "%F", "RED", "-o", "%O"};
    QTest::newRow("render: slide entry below a header")
        << pictureLibrary(uint32_t(bmpBytes().size()), 20) << QStringList{"render", "%F", "PLAN", "-o", "%O"};
    // This row and the next run commands that change the library, for which the final comparison
    // of the input file matters most.
    QTest::newRow("delete: count 0") << withBytes(good, 12, le32(0)) << QStringList{"delete", "%F", "RED"};
    QTest::newRow("add: signature in lower case")
        << withBytes(good, 0, QByteArray("imglib \0", 8)) << QStringList{"add", "%F", "NEW", "%S", "--type", "slide"};
}

void MalformedTest::tool()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, arguments);
    if (m_tool.isEmpty())
        QSKIP("the dozuvoze tool is not built with its commands");
    const QString file = put(QStringLiteral("tool-input.bin"), bytes);
    const QString output = m_dir.filePath(QStringLiteral("tool-output.png"));
    const QString source = put(QStringLiteral("tool-source.sld"), validSlide());
    // An output file left by an earlier row would look like one created by this row.
    QFile::remove(output);
    for (QString& argument : arguments) {
        // QFETCH made a local copy, so the placeholders can be replaced in place without touching
        // the table.
        argument.replace(QLatin1String("%F"), file).replace(QLatin1String("%O"), output);
        argument.replace(QLatin1String("%S"), source);
    }
    QProcess process;
    process.setProcessEnvironment(testsupport::localeEnvironment());
    process.start(m_tool, arguments);
    QVERIFY(process.waitForFinished(60000));
    const QByteArray standardError = process.readAllStandardError();
    // A crash is told apart from an orderly failure here; the exit code in the next check has
    // meaning only after a normal exit.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QList<QByteArray> lines = standardError.trimmed().split('\n');
    // Splitting an empty text still gives one element, so the line count alone would accept
    // silence. Hence the separate test for an empty message.
    QVERIFY2(!standardError.trimmed().isEmpty() && lines.size() == 1, standardError.constData());
    // The message has to name the file at fault. The path is converted to the local encoding
    // because the output was read as raw bytes.
    QVERIFY2(lines.first().contains(file.toLocal8Bit()), standardError.constData());
    QVERIFY2(!QFile::exists(output), "an output file was created");
    // The tool may not alter its input when it fails, not even in the commands that write to it.
    QCOMPARE(readFile(file), bytes);
}

// QPixmap needs a running GUI application, which this macro creates when the test is built with
// Qt's GUI module. The moc code is included below because the class is defined in this source
// file.
QTEST_MAIN(MalformedTest)
#include "tst_malformed.moc"
