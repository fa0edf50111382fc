/*
 * Checks how slides are read from paths, open files and pipes into a record, and how the low-level
 * byte helpers behave. A read takes the 31-byte header first and then the rest into a block; the
 * record's dataSize is the total slide length going in, or 0 for the whole file, and the block
 * length coming out. Most tests therefore prepare a record, read, and compare header, block and
 * size with the bytes they wrote. The failure tests pin down what is left in the record, which
 * depends on how far the read got. A block that was read must be released, by DestroySlideData for
 * a plain record or by the destructor of C_SLD.
 */
#include "DoZuvoze.h"
#include "TestWriters.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <cstring>
#include <thread>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using testwriters::SlideWriter;

namespace {

// 600 bytes: header, then vector data of recognisable bytes.
QByteArray slideOf600Bytes(bool bigEndian)
{
    SlideWriter writer(639, 349, bigEndian);
    QByteArray data;
    // Since 7 is odd, the pattern repeats only after 256 bytes, so a block that is shifted by a
    // few bytes does not compare equal.
    for (int i = 0; i < 600 - kSlideHeaderSize; ++i)
        data.append(char(i * 7 + 3));
    return writer.raw(data).bytes();
}

// Trusts dataSize as the block length, so it is meant for records whose read succeeded; after a
// failed read dataSize still holds the preset.
QByteArray blockBytes(const SlideStruct& slide)
{
    return QByteArray(reinterpret_cast<const char*>(slide.data), slide.dataSize);
}

QByteArray headerBytes(const SlideStruct& slide, int count = kSlideHeaderSize)
{
    return QByteArray(reinterpret_cast<const char*>(slide.header), count);
}

SlideStruct clearedRecord()
{
    SlideStruct slide;
    // Clears the padding too, which isCleared relies on when it compares raw memory.
    std::memset(&slide, 0, sizeof slide);
    return slide;
}

// Compares the whole record, so a leftover header byte, size or pointer makes it fail.
bool isCleared(const SlideStruct& slide)
{
    const SlideStruct zero = clearedRecord();
    return std::memcmp(&slide, &zero, sizeof slide) == 0;
}

} // namespace

// Qt Test runs each _data slot before its test and then calls the test once per row.
class SlideReaderTest : public QObject
{
    Q_OBJECT
private slots:
    void readsSlideFileByPath_data();
    void readsSlideFileByPath();
    void readFailuresLeaveRecord_data();
    void readFailuresLeaveRecord();
    void readsSlideInsideLargerFile();
    void wholeFileLengthInsideLargerFileFails();
    void lengthBeyondFileAllocatesNothing();
    void filesBeyondTwoGibibytesAreRefused_data();
    void filesBeyondTwoGibibytesAreRefused();
    void readsFromPipes();
    void destroyReleasesAndClears();
    void slideObjectOwnsItsBlock();
    void memreadCopiesAndAdvances();
    void offsetsAreSignedBytes();
    void swapReadTwoBytesCountsDown();
    void swapHelpers();
};

void SlideReaderTest::readsSlideFileByPath_data()
{
    QTest::addColumn<bool>("bigEndian");
    QTest::newRow("little-endian, 34 12") << false;
    QTest::newRow("big-endian, 12 34") << true;
}

void SlideReaderTest::readsSlideFileByPath()
{
    QFETCH(bool, bigEndian);
    QTemporaryDir dir;
    const QString path = dir.filePath("slide.sld");
    const QByteArray bytes = slideOf600Bytes(bigEndian);
    QVERIFY(testwriters::writeFile(path, bytes));
    // Bytes 29 and 30, the last of the header, hold the test number 0x1234; its byte order tells
    // the slide's.
    QCOMPARE(uchar(bytes.at(29)), uchar(bigEndian ? 0x12 : 0x34));

    // A zero dataSize makes the reader take the whole file as the slide.
    SlideStruct slide = clearedRecord();
    QCOMPARE(CDoZuvoze::OpenSlideFile(path, &slide), 1);
    // 600 bytes less the 31 of the header: the size now describes the block alone.
    QCOMPARE(slide.dataSize, 569);
    // The header is kept as it stands in the file, in big-endian slides too.
    QCOMPARE(headerBytes(slide), bytes.left(kSlideHeaderSize));
    QCOMPARE(blockBytes(slide), bytes.mid(kSlideHeaderSize));
    QCOMPARE(slide.reserved, uint16_t(0));
    CDoZuvoze::DestroySlideData(&slide);
}

void SlideReaderTest::readFailuresLeaveRecord_data()
{
    QTest::addColumn<QByteArray>("fileBytes"); // empty: no file at all
    QTest::addColumn<int>("presetSize");
    QTest::addColumn<int>("headerBytesRead"); // -1: header untouched

    const QByteArray slide = slideOf600Bytes(false);
    QByteArray notASlide = slide;
    // With both bytes zero the test number matches neither byte order.
    notASlide[29] = 0;
    notASlide[30] = 0;

    QTest::newRow("path does not open") << QByteArray() << 0 << -1;
    // One byte short of a header: the 30 bytes that exist are still stored.
    QTest::newRow("30-byte file") << slide.left(30) << 0 << 30;
    QTest::newRow("test number 0x0000") << notASlide << 0 << 31;
    // A total length of 20 cannot even cover the header, which is noticed after the header has
    // been read.
    QTest::newRow("preset length below the header") << slide << 20 << 31;
}

void SlideReaderTest::readFailuresLeaveRecord()
{
    QFETCH(QByteArray, fileBytes);
    QFETCH(int, presetSize);
    QFETCH(int, headerBytesRead);

    QTemporaryDir dir;
    const QString path = dir.filePath("slide.sld");
    if (!fileBytes.isEmpty())
        QVERIFY(testwriters::writeFile(path, fileBytes));

    SlideStruct slide = clearedRecord();
    // A fill value that shows which header bytes the read has overwritten.
    std::memset(slide.header, 0xAB, sizeof slide.header);
    slide.dataSize = presetSize;
    const SlideStruct before = slide;

    QCOMPARE(CDoZuvoze::OpenSlideFile(path, &slide), 0);
    QVERIFY(!slide.data);
    // The preset survives a failure; only success turns it into a block length.
    QCOMPARE(slide.dataSize, presetSize);
    if (headerBytesRead < 0) {
        QCOMPARE(std::memcmp(&slide, &before, sizeof slide), 0);
    } else {
        // What was read replaces the start of the header and the rest keeps its fill: for the
        // 30-byte file only the last byte is still 0xAB.
        QCOMPARE(headerBytes(slide, headerBytesRead), fileBytes.left(headerBytesRead));
        QCOMPARE(headerBytes(slide).mid(headerBytesRead), headerBytes(before).mid(headerBytesRead));
    }
}

void SlideReaderTest::readsSlideInsideLargerFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("library.bin");
    const QByteArray slide = SlideWriter().raw(QByteArray(500 - kSlideHeaderSize, '\x11')).bytes();
    // Differing filler on both sides would show up in the block if the read began or ended in the
    // wrong place.
    QVERIFY(testwriters::writeFile(path, QByteArray(100, '\x55') + slide + QByteArray(50, '\x66')));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.seek(100));
    C_SLD sld;
    // The preset counts the header, so 500 comes back as 469.
    sld.slide.dataSize = 500;
    QCOMPARE(sld.OpenSLD(&file), 1);
    QCOMPARE(sld.slide.dataSize, 469);
    QCOMPARE(blockBytes(sld.slide), slide.mid(kSlideHeaderSize));
    // 100 + 500: the read stops at the slide's end and leaves the 50 bytes behind it alone. The
    // file was opened by the caller and stays open.
    QCOMPARE(file.pos(), qint64(600));
    QVERIFY(file.isOpen());
}

void SlideReaderTest::wholeFileLengthInsideLargerFileFails()
{
    // With no preset length the whole file counts as the slide, more than the file
    // still holds from offset 100: the read fails before any block is requested.
    QTemporaryDir dir;
    const QString path = dir.filePath("library.bin");
    const QByteArray slide = SlideWriter().raw(QByteArray(500 - kSlideHeaderSize, '\x11')).bytes();
    QVERIFY(testwriters::writeFile(path, QByteArray(100, '\x55') + slide));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.seek(100));
    C_SLD sld;
    // The file has 600 bytes, but only 500 remain from here.
    QCOMPARE(sld.OpenSLD(&file), 0);
    QCOMPARE(sld.IsValid(), 0);
    QCOMPARE(sld.slide.dataSize, 0);
    // The header was read before the length was rejected, so it stays in the record and the
    // position has moved on by 31.
    QCOMPARE(headerBytes(sld.slide), slide.left(kSlideHeaderSize));
    QCOMPARE(file.pos(), qint64(100 + kSlideHeaderSize));
}

void SlideReaderTest::lengthBeyondFileAllocatesNothing()
{
    // A corrupt directory length must not turn into a block of two gibibytes.
    QTemporaryDir dir;
    const QString path = dir.filePath("slide.sld");
    QVERIFY(testwriters::writeFile(path, slideOf600Bytes(false)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));

    SlideStruct slide = clearedRecord();
    slide.dataSize = INT32_MAX;
    QCOMPARE(OpenSlideFileHandle(&file, &slide), 0);
    QVERIFY(!slide.data);
    QCOMPARE(slide.dataSize, INT32_MAX);

    // One byte more than the file holds is refused as well; the exact length reads.
    QVERIFY(file.seek(0));
    slide.dataSize = 601;
    QCOMPARE(OpenSlideFileHandle(&file, &slide), 0);
    QVERIFY(!slide.data);
    QVERIFY(file.seek(0));
    slide.dataSize = 600;
    QCOMPARE(OpenSlideFileHandle(&file, &slide), 1);
    QCOMPARE(slide.dataSize, 569);
    CDoZuvoze::DestroySlideData(&slide);
}

void SlideReaderTest::filesBeyondTwoGibibytesAreRefused_data()
{
    QTest::addColumn<qint64>("size");
    // 3 GiB is 3221225472, which as a signed 32-bit number is -1073741824.
    QTest::newRow("3 GiB, negative as 32 bits") << (qint64(3) << 30);
    // The low 32 bits of 5 GiB are 1073741824, a plausible positive length, so the check must use
    // the full 64-bit size.
    QTest::newRow("5 GiB, positive if cut to 32 bits") << (qint64(5) << 30);
}

void SlideReaderTest::filesBeyondTwoGibibytesAreRefused()
{
    QFETCH(qint64, size);
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.sld");
    QVERIFY(testwriters::writeFile(path, slideOf600Bytes(false)));
    {
        // The inner scope closes the file before it is read. Growing it keeps the valid 600 bytes
        // at the front, so only the size can be the reason for the refusal.
        QFile grow(path);
        if (!grow.open(QIODevice::ReadWrite) || !grow.resize(size))
            QSKIP("no room for a sparse file of this size here");
    }
    SlideStruct slide = clearedRecord();
    QCOMPARE(CDoZuvoze::OpenSlideFile(path, &slide), 0);
    // Unlike the other failures on an open file, this one leaves even the header untouched.
    QVERIFY(isCleared(slide));
}

void SlideReaderTest::readsFromPipes()
{
#ifdef Q_OS_UNIX
    // A pipe cannot tell its size: a slide read from one keeps what arrived when it
    // runs short, and reads whole when it does not.
    QTemporaryDir dir;
    const QByteArray bytes = slideOf600Bytes(false);
    struct Case
    {
        int32_t preset;
        int result;
    };
    // The pipe delivers 600 bytes in both cases: exactly the first preset, and far fewer than the
    // second.
    const Case cases[] = {{600, 1}, {5000, 0}};
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString("pipe%1").arg(c.preset));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // Opening one end of a named pipe waits for the other end, so the writer needs its own
        // thread.
        std::thread writer([&] {
            QFile out(path);
            if (out.open(QIODevice::WriteOnly))
                out.write(bytes);
        });
        QFile in(path);
        const bool opened = in.open(QIODevice::ReadOnly);
        C_SLD sld;
        sld.slide.dataSize = c.preset;
        const int result = opened ? sld.OpenSLD(&in) : -1;
        in.close();
        // Joined before any check, because a failing check returns from the function and
        // destroying a thread that is still joinable ends the program.
        writer.join();
        QVERIFY(in.isSequential() || !opened);
        QCOMPARE(result, c.result);
        QCOMPARE(sld.IsValid(), 1);
        // The length is given as 569 because after the short read dataSize is still 5000, more
        // than what arrived.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(sld.slide.data), 569), bytes.mid(kSlideHeaderSize));
        QCOMPARE(sld.slide.dataSize, c.result ? 569 : c.preset);
    }
#else
    QSKIP("needs named pipes");
#endif
}

void SlideReaderTest::destroyReleasesAndClears()
{
    // Destroying a record that holds no block is allowed and leaves it cleared.
    SlideStruct slide = clearedRecord();
    CDoZuvoze::DestroySlideData(&slide);
    QVERIFY(isCleared(slide));

    QTemporaryDir dir;
    const QString path = dir.filePath("slide.sld");
    QVERIFY(testwriters::writeFile(path, slideOf600Bytes(false)));
    QCOMPARE(CDoZuvoze::OpenSlideFile(path, &slide), 1);
    QVERIFY(slide.data);
    CDoZuvoze::DestroySlideData(&slide);
    // The header and size are cleared along with the pointer, so the record is back in the state
    // that the first call accepted.
    QVERIFY(isCleared(slide));
}

void SlideReaderTest::slideObjectOwnsItsBlock()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("slide.sld");
    QVERIFY(testwriters::writeFile(path, slideOf600Bytes(true)));

    // Created with new so that the test decides when the destructor runs.
    C_SLD* sld = new C_SLD;
    QVERIFY(isCleared(sld->slide));
    QCOMPARE(sld->IsValid(), 0);
    QCOMPARE(sld->OpenSLD(path), 1);
    QCOMPARE(sld->IsValid(), 1);
    QCOMPARE(sld->slide.dataSize, 569);
    // Released by the destructor, which the address sanitizer checks for leaks.
    delete sld;

    C_SLD missing;
    QCOMPARE(missing.OpenSLD(dir.filePath("missing.sld")), 0);
    QVERIFY(isCleared(missing.slide));
}

void SlideReaderTest::memreadCopiesAndAdvances()
{
    unsigned char source[6] = {1, 2, 3, 4, 5, 6};
    unsigned char dest[6] = {};
    void* cursor = source;

    QCOMPARE(memread(&cursor, dest, 4), 4);
    QCOMPARE(cursor, static_cast<void*>(source + 4));
    QCOMPARE(QByteArray(reinterpret_cast<char*>(dest), 4), QByteArray("\x01\x02\x03\x04", 4));

    // A zero or negative count, a null target and a null cursor each copy nothing, return 0 and
    // leave the cursor in place.
    QCOMPARE(memread(&cursor, dest, 0), 0);
    QCOMPARE(memread(&cursor, dest, -3), 0);
    QCOMPARE(memread(&cursor, nullptr, 2), 0);
    QCOMPARE(memread(nullptr, dest, 2), 0);
    QCOMPARE(cursor, static_cast<void*>(source + 4));
}

void SlideReaderTest::offsetsAreSignedBytes()
{
    // Values above 127 stand for the value less 256: 128 gives -128 and 255 gives -1.
    QCOMPARE(fixchar(0), 0);
    QCOMPARE(fixchar(127), 127);
    QCOMPARE(fixchar(128), -128);
    QCOMPARE(fixchar(255), -1);

    // 0xFB is 251, and 251 - 256 is -5. Each fetch moves the cursor by one byte.
    unsigned char bytes[2] = {0x05, 0xFB};
    void* cursor = bytes;
    QCOMPARE(fetchoffset(&cursor), 5);
    QCOMPARE(fetchoffset(&cursor), -5);
    QCOMPARE(cursor, static_cast<void*>(bytes + 2));
    QCOMPARE(fetchoffset(nullptr), 0);
}

void SlideReaderTest::swapReadTwoBytesCountsDown()
{
    unsigned char bytes[3] = {0x34, 0x12, 0x99};
    void* cursor = bytes;
    int remaining = 3;
    // With flag 0 the first byte is the low one: 34 12 gives 0x1234, and the count drops from 3 to
    // 1.
    QCOMPARE(SwapReadTwoBytes(&cursor, 0, &remaining), (unsigned short)0x1234);
    QCOMPARE(remaining, 1);
    QCOMPARE(cursor, static_cast<void*>(bytes + 2));

    // Not two bytes left: counted down, nothing read.
    QCOMPARE(SwapReadTwoBytes(&cursor, 0, &remaining), (unsigned short)0);
    QCOMPARE(remaining, -1);
    QCOMPARE(cursor, static_cast<void*>(bytes + 2));

    cursor = bytes;
    remaining = 2;
    // With flag 1 the same bytes are taken the other way round.
    QCOMPARE(SwapReadTwoBytes(&cursor, 1, &remaining), (unsigned short)0x3412);
    remaining = 2;
    // A null cursor yields 0, but the count still goes down by two.
    QCOMPARE(SwapReadTwoBytes(nullptr, 0, &remaining), (unsigned short)0);
    QCOMPARE(remaining, 0);

    // The count stays negative rather than wrapping around.
    remaining = INT_MIN;
    QCOMPARE(SwapReadTwoBytes(&cursor, 0, &remaining), (unsigned short)0);
    QVERIFY(remaining < 0);
}

void SlideReaderTest::swapHelpers()
{
    unsigned short word = 0x1234;
    SwapWordBytes(&word, 0);
    QCOMPARE(word, (unsigned short)0x1234);
    SwapWordBytes(&word, 1);
    QCOMPARE(word, (unsigned short)0x3412);

    unsigned int dword = 0x12345678;
    // Even with the flag set the value is expected back unchanged, unlike the word above.
    SwapDWordBytes(&dword, 1);
    QCOMPARE(dword, 0x12345678u);
}

QTEST_MAIN(SlideReaderTest)
#include "tst_slide_reader.moc"
