// The directory reader of the extension API (DzLibraries.h): both library kinds,
// the real libraries beside the project, damaged directories and entries, name
// matching, devices of every kind, and the first bytes of a new image library.

#include "DoZuvoze.h"
#include "Fixtures.h"
#include "TestWriters.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace testwriters;

namespace {

// The width is the one thing that varies, so slide(10) and slide(20) give two slides with
// different bytes. highX goes through uint16_t and must stay within 0 to 65535.
QByteArray slide(int highX = 10)
{
    return SlideWriter(uint16_t(highX), 10).vector(1, 1, 9, 9).end().bytes();
}

// A slide library whose directory offsets are given as they stand, followed by data.
QByteArray slideLibraryWithOffsets(const QList<QPair<QByteArray, uint32_t>>& entries, const QByteArray& data,
                                   bool endEntry = true)
{
    // The length is given because the literal holds NULs: 25 characters of text, CR, LF, 0x1A and
    // four NULs make the 32-byte header. Without it the array would stop at the first NUL, 28
    // bytes long, and the entries after it would start in the wrong place.
    QByteArray out("AutoCAD Slide Library 1.0\r\n\x1a\0\0\0\0", 32);
    for (const auto& entry : entries) {
        // An entry is 36 bytes: a 32-byte name field filled up with NULs and a little-endian
        // 32-bit offset counted from the start of the file. A name of 32 bytes or more leaves no
        // NUL in the field.
        const QByteArray name = entry.first.left(32);
        out += name + QByteArray(32 - name.size(), '\0') + le32(entry.second);
    }
    // The end entry has an empty name and the offset of the first byte after the directory, for
    // one entry 32 + 36 * 2 = 104. Without it the data follows the last entry directly, and
    // offsets passed in must allow for that.
    if (endEntry)
        out += QByteArray(32, '\0') + le32(uint32_t(32 + 36 * (entries.size() + 1)));
    return out + data;
}

// Goes through the QIODevice overload, with no file on disk. The data has to be set before the
// buffer is opened, because QBuffer refuses to change it afterwards.
dz::LibraryDirectory readBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return dz::readLibraryDirectory(&buffer);
}

} // namespace

// Each slot with a _data partner runs once per row of that partner and fetches the columns by
// name, so a renamed column has to be renamed in both places.
class LibraryDirectoryTest : public QObject
{
    Q_OBJECT
private slots:
    void slideLibraryEntries();
    void slideLibraryDamage_data();
    void slideLibraryDamage();
    void imageLibraryEntries();
    void imageLibraryDamage_data();
    void imageLibraryDamage();
    void notALibrary_data();
    void notALibrary();
    void nameMatching();
    void devices();
    void newImageLibraryHeadIsTheFormatsLayout();
    void oneEntryLibraryIntoADevice_data();
    void oneEntryLibraryIntoADevice();
};

// A slide library stores offsets but no sizes, so the reader must derive a size from the next
// entry's offset or, for the last entry, from the end of the file.
void LibraryDirectoryTest::slideLibraryEntries()
{
    const QByteArray door = slide(10);
    // The extra bytes behind the last slide belong to its entry, since nothing in the directory
    // tells where the slide itself ends.
    const QByteArray window = slide(20) + "tail";
    const QByteArray library = slideLibrary({{"DOOR", door}, {QByteArray(32, 'W'), window}});
    const dz::LibraryDirectory directory = readBytes(library);
    QCOMPARE(directory.kind, dz::LibraryKind::SlideLibrary);
    QCOMPARE(directory.notALibrary, dz::NotALibraryCode::None);
    QVERIFY(directory.endEntryPresent);
    QCOMPARE(directory.entries.size(), 2);
    // Header, two entries and the end entry: 32 + 108 = 140, which is where DOOR's slide begins.
    const qint64 dataStart = 32 + 36 * 3;
    const dz::LibraryEntry& first = directory.entries.at(0);
    QCOMPARE(first.name, QStringLiteral("DOOR"));
    QCOMPARE(first.dataOffset, dataStart);
    QCOMPARE(first.size, qint64(door.size()));
    QCOMPARE(first.type, dz::kEntryTypeSlide);
    // The index counts from 1, whereas positions in the entries list count from 0.
    QCOMPARE(first.index, 1);
    // A 32-byte name fills its field without a NUL, which is sound in a slide library.
    const dz::LibraryEntry& second = directory.entries.at(1);
    QCOMPARE(second.storedName, QByteArray(32, 'W'));
    QCOMPARE(second.size, qint64(window.size()));
    QCOMPARE(second.index, 2);
    QVERIFY(second.isSound());
    // Cutting the file at the reported offset and size has to give back the very bytes stored,
    // tail included.
    QCOMPARE(library.mid(int(second.dataOffset), int(second.size)), window);
}

// The expected sizes are signed 64-bit differences, next offset or file size minus own offset.
// They are reported as they come out, negative ones too, and the damage flag tells what is wrong
// with them.
void LibraryDirectoryTest::slideLibraryDamage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<unsigned>>("damage");
    QTest::addColumn<QList<qint64>>("sizes");
    QTest::addColumn<bool>("endEntry");

    using namespace dz::EntryDamage;
    const QByteArray s = slide();
    // The first data byte after a directory of one entry (104) and of two entries (140), the end
    // entry counted in both. size1 is the whole file size for the one-entry rows.
    const uint32_t data1 = 32 + 36 * 2;
    const uint32_t data2 = 32 + 36 * 3;
    const qint64 size1 = data1 + s.size();
    QTest::newRow("sound") << slideLibraryWithOffsets({{"DOOR", data1}}, s) << QList<unsigned>{None}
                           << QList<qint64>{s.size()} << true;
    QTest::newRow("offset past the end") << slideLibraryWithOffsets({{"DOOR", data1 + 4096}}, s)
                                         << QList<unsigned>{StartsPastEnd} << QList<qint64>{s.size() - 4096} << true;
    // DOOR lies at 180 and WINDOW at 140, so DOOR's size is 140 - 180 = -40. WINDOW is last and
    // takes everything from 140 to the end, which is both slides.
    QTest::newRow("next offset below this one")
        << slideLibraryWithOffsets({{"DOOR", data2 + 40}, {"WINDOW", data2}}, s + s)
        << QList<unsigned>{NextEntryBeforeIt, None} << QList<qint64>{-40, 2 * s.size()} << true;
    // DOOR starts inside the file, but the next offset is 4000 further on, beyond the end. WINDOW
    // starts out there and gets a negative size.
    QTest::newRow("runs past the end")
        << slideLibraryWithOffsets({{"DOOR", data2}, {"WINDOW", data2 + 4000}}, s)
        << QList<unsigned>{RunsPastEnd, StartsPastEnd} << QList<qint64>{4000, s.size() - 4000} << true;
    QTest::newRow("shorter than a header")
        << slideLibraryWithOffsets({{"DOOR", data2}, {"WINDOW", data2 + 10}}, s + s)
        << QList<unsigned>{ShorterThanSlideHeader, None} << QList<qint64>{10, 2 * s.size() - 10} << true;
    // Two entries sharing an offset leave the first with 0 bytes. That counts as shorter than a
    // header and has no flag of its own.
    QTest::newRow("zero length") << slideLibraryWithOffsets({{"DOOR", data2}, {"WINDOW", data2}}, s)
                                 << QList<unsigned>{ShorterThanSlideHeader, None} << QList<qint64>{0, s.size()} << true;
    // The subtraction must be done in 64 bits. In 32 bits, size1 - 0xFFFFFFF0 would come out as
    // size1 + 16, a small and believable length.
    QTest::newRow("offset wraps the last length to 4 GiB") << slideLibraryWithOffsets({{"DOOR", 0xFFFFFFF0u}}, s)
                                                           << QList<unsigned>{StartsPastEnd}
                                                           << QList<qint64>{size1 - 0xFFFFFFF0ll} << true;
    // The offset 68 equals the file size. That is not yet past the end, so the entry is reported
    // as too short with 0 bytes.
    QTest::newRow("no end entry, nothing after the directory")
        << slideLibraryWithOffsets({{"DOOR", 32 + 36}}, QByteArray(), false) << QList<unsigned>{ShorterThanSlideHeader}
        << QList<qint64>{0} << false;
    // Only 20 of the first entry's 36 bytes are there. A partial entry is not listed, and the
    // library is still recognised by its header.
    QTest::newRow("directory cut inside an entry")
        << slideLibraryWithOffsets({{"DOOR", data1}}, QByteArray(), false).left(32 + 20) << QList<unsigned>{}
        << QList<qint64>{} << false;
    QTest::newRow("end entry first") << slideLibrary({}) << QList<unsigned>{} << QList<qint64>{} << true;
}

void LibraryDirectoryTest::slideLibraryDamage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<unsigned>, damage);
    QFETCH(QList<qint64>, sizes);
    QFETCH(bool, endEntry);
    const dz::LibraryDirectory directory = readBytes(bytes);
    QCOMPARE(directory.kind, dz::LibraryKind::SlideLibrary);
    QCOMPARE(directory.endEntryPresent, endEntry);
    // The values are gathered and compared as whole lists, so an entry too many or too few fails
    // the test as well, without indexing past the list.
    QList<unsigned> gotDamage;
    QList<qint64> gotSizes;
    for (const dz::LibraryEntry& entry : directory.entries) {
        gotDamage << entry.damage;
        gotSizes << entry.size;
    }
    QCOMPARE(gotDamage, damage);
    QCOMPARE(gotSizes, sizes);
}

void LibraryDirectoryTest::imageLibraryEntries()
{
    // An image library stores sizes and no offsets, so an entry's data starts at the end of the
    // directory plus the sizes before it: 832 for A, 932 for B, 982 for C.
    const QByteArray lib = imageLibrary({{"A", QByteArray(100, 'a'), 0}, {"B", QByteArray(50, 'b'), 1},
                                         {"C", slide(), 7}});
    const dz::LibraryDirectory directory = readBytes(lib);
    QCOMPARE(directory.kind, dz::LibraryKind::ImageLibrary);
    QVERIFY(directory.readable);
    QVERIFY(directory.directoryComplete);
    QVERIFY(directory.signatureExact);
    QCOMPARE(directory.version, 1);
    QCOMPARE(directory.count, 3);
    QCOMPARE(directory.entries.size(), 3);
    const qint64 dataStart = 16 + 272 * 3;
    QCOMPARE(directory.dataStart, dataStart);
    QCOMPARE(directory.entries.at(0).dataOffset, dataStart);
    QCOMPARE(directory.entries.at(2).dataOffset, dataStart + 150);
    QCOMPARE(lib.mid(int(directory.entries.at(1).dataOffset), 50), QByteArray(50, 'b'));
    QCOMPARE(directory.entries.at(1).type, dz::kEntryTypeMetafile);
    // A type code the library does not define is passed on as stored and is not damage, as the
    // isSound() loop below confirms for this entry too.
    QCOMPARE(directory.entries.at(2).type, uint16_t(7));
    QCOMPARE(directory.entries.at(2).index, 3);
    for (const dz::LibraryEntry& entry : directory.entries)
        QVERIFY(entry.isSound());
}

void LibraryDirectoryTest::imageLibraryDamage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QList<unsigned>>("damage");

    using namespace dz::EntryDamage;
    const QByteArray two = imageLibrary({{"A", QByteArray(10, 'a'), 0}, {"B", slide(), 2}});
    QTest::newRow("sound") << two << true << true << QList<unsigned>{None, None};
    // The cut leaves 388 bytes: the header, entry A and 100 bytes of entry B. The data start still
    // follows from the declared count of 2, 16 + 2 * 272 = 560, so A now begins past the end.
    QTest::newRow("directory one entry short") << two.left(16 + 272 + 100) << true << false
                                               << QList<unsigned>{StartsPastEnd | RunsPastEnd};
    // One whole entry is listed, however large the count. The declared directory would end near
    // 584 GB, so the data start needs 64-bit arithmetic.
    QTest::newRow("count far beyond the file") << imageLibrary({{"A", QByteArray(10, 'a'), 0}}, 0x7FFFFFFF) << true
                                               << false << QList<unsigned>{StartsPastEnd | RunsPastEnd};
    QTest::newRow("data cut short") << two.left(two.size() - 1) << true << true << QList<unsigned>{None, RunsPastEnd};
    // Byte 260 of an entry begins its size field. With A at 4 GiB - 1, B's start must be summed in
    // 64 bits; in 32 bits it would wrap to 559 and seem to lie inside the file.
    QTest::newRow("size 4 GiB - 1 before another entry")
        << imageLibrary({{"A", "a", 0}, {"B", slide(), 2}}).replace(16 + 260, 4, le32(0xFFFFFFFFu)) << true << true
        << QList<unsigned>{RunsPastEnd, StartsPastEnd | RunsPastEnd};
    // The header check goes with the slide type: the 10-byte entry of type 0 in the sound row
    // passes without this flag.
    QTest::newRow("slide entry below a header") << imageLibrary({{"S", slide().left(20), 2}}) << true << true
                                                << QList<unsigned>{ShorterThanSlideHeader};
    // The name fills all 256 bytes. Here the absent NUL is damage, unlike a full 32-byte name in a
    // slide library.
    QTest::newRow("name without NUL") << imageLibrary({{QByteArray(256, 'n'), "x", 0}}) << true << true
                                      << QList<unsigned>{NameWithoutNul};
    QTest::newRow("count 0") << imageLibrary({}, 0) << false << false << QList<unsigned>{};
    // The count is patched into the finished bytes at offset 12, because -1 as an argument of
    // imageLibrary() means the real number of entries, as the next row uses it.
    QTest::newRow("count -1") << imageLibrary({{"A", "x", 0}}).replace(12, 4, le32(0xFFFFFFFFu)) << false << false
                              << QList<unsigned>{};
    QTest::newRow("foreign signature") << imageLibrary({{"A", "x", 0}}, -1, QByteArray("GARBAGE!", 8)) << true << true
                                       << QList<unsigned>{None};
}

void LibraryDirectoryTest::imageLibraryDamage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    QFETCH(bool, complete);
    QFETCH(QList<unsigned>, damage);
    const dz::LibraryDirectory directory = readBytes(bytes);
    QCOMPARE(directory.kind, dz::LibraryKind::ImageLibrary);
    QCOMPARE(directory.readable, readable);
    QCOMPARE(directory.directoryComplete, complete);
    // The expectation hangs on the row's name: a row with another signature must have a tag
    // starting with "foreign", and no other row may.
    QCOMPARE(directory.signatureExact, !QByteArray(QTest::currentDataTag()).startsWith("foreign"));
    QList<unsigned> got;
    for (const dz::LibraryEntry& entry : directory.entries)
        got << entry.damage;
    QCOMPARE(got, damage);
}

void LibraryDirectoryTest::notALibrary_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("reason");
    const int tooShort = int(dz::NotALibraryCode::TooShort);
    const int noSignature = int(dz::NotALibraryCode::NoSignature);
    QTest::newRow("empty") << QByteArray() << tooShort;
    // One byte short of the 16-byte image library header; the row below is one short of the
    // 32-byte slide library header.
    QTest::newRow("15 bytes of an image library") << imageLibrary({{"A", "x", 0}}).left(15) << tooShort;
    QTest::newRow("31 bytes of a slide library") << slideLibrary({}).left(31) << tooShort;
    QTest::newRow("a slide file") << slide() << noSignature;
    // The correct signature does not help when the version is not 1, whereas a foreign signature
    // with version 1 is accepted as an image library.
    QTest::newRow("image library version 2") << imageLibrary({{"A", "x", 0}}, -1, QByteArray("IMGLIB \0", 8), 2)
                                             << noSignature;
    QTest::newRow("other slide library signature")
        << slideLibrary({{"A", slide()}}).replace(0, 25, "AutoCAD Slide Library 2.0") << noSignature;
}

void LibraryDirectoryTest::notALibrary()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, reason);
    const dz::LibraryDirectory directory = readBytes(bytes);
    QCOMPARE(directory.kind, dz::LibraryKind::Neither);
    QCOMPARE(int(directory.notALibrary), reason);
    QVERIFY(directory.entries.isEmpty());
    // The path overload reports a file it cannot open with a code of its own, distinct from a file
    // that was read and refused.
    QCOMPARE(dz::readLibraryDirectory(QStringLiteral("/nonexistent/library.slb")).notALibrary,
             dz::NotALibraryCode::CannotRead);
}

// Readers match ignoring letter case and take the first; writers match exactly.
void LibraryDirectoryTest::nameMatching()
{
    // The two names differ in case alone, and the order matters: a search ignoring case has to
    // stop at entry 0 even when entry 1 matches exactly.
    const QByteArray image = imageLibrary({{"Door", "1", 0}, {"DOOR", "2", 0}});
    const QByteArray slides = slideLibrary({{"Door", slide()}, {"DOOR", slide()}});
    for (const QByteArray& bytes : {image, slides}) {
        const dz::LibraryDirectory directory = readBytes(bytes);
        QCOMPARE(directory.find(QStringLiteral("door")), 0);
        QCOMPARE(directory.find(QStringLiteral("DOOR")), 0);
        QCOMPARE(directory.find(QStringLiteral("DOOR"), Qt::CaseSensitive), 1);
        QCOMPARE(directory.find(QStringLiteral("door"), Qt::CaseSensitive), -1);
        QCOMPARE(directory.find(QStringLiteral("Doo")), -1);
    }
}

// A path, a random-access device (left where it stood) and a sequential one that
// delivers a few bytes at a time all give the same directory.
void LibraryDirectoryTest::devices()
{
    const QByteArray bytes = imageLibrary({{"A", QByteArray(10, 'a'), 0}, {"PLAN", slide(), 2}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pictures.lib"));
    QVERIFY(writeFile(path, bytes));
    const dz::LibraryDirectory fromPath = dz::readLibraryDirectory(path);

    QBuffer buffer;
    buffer.setData(bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // The position is past the header, so the reader must go to the start of the device by itself
    // and afterwards return to 123.
    QVERIFY(buffer.seek(123));
    const dz::LibraryDirectory fromBuffer = dz::readLibraryDirectory(&buffer);
    QCOMPARE(buffer.pos(), qint64(123));

    // A sequential device cannot state its size beforehand, yet fileSize has to equal the full
    // number of bytes delivered.
    testsupport::TrickleDevice trickle(bytes);
    QVERIFY(trickle.open(QIODevice::ReadOnly));
    const dz::LibraryDirectory fromPipe = dz::readLibraryDirectory(&trickle);

    for (const dz::LibraryDirectory* directory : {&fromPath, &fromBuffer, &fromPipe}) {
        QCOMPARE(directory->kind, dz::LibraryKind::ImageLibrary);
        QCOMPARE(directory->fileSize, qint64(bytes.size()));
        QCOMPARE(directory->entries.size(), 2);
        QCOMPARE(directory->entries.at(1).name, QStringLiteral("PLAN"));
        QCOMPARE(directory->entries.at(1).dataOffset, qint64(16 + 2 * 272 + 10));
    }
    QBuffer unopened;
    QCOMPARE(dz::readLibraryDirectory(&unopened).notALibrary, dz::NotALibraryCode::CannotRead);
    QCOMPARE(dz::readLibraryDirectory(static_cast<QIODevice*>(nullptr)).kind, dz::LibraryKind::Neither);
}

// The head is compared with the bytes of the independent test writer, so count, index, size, type
// and padding are all checked at once.
void LibraryDirectoryTest::newImageLibraryHeadIsTheFormatsLayout()
{
    const QByteArray plan = slide();
    const QByteArray head = dz::newImageLibraryHead(QStringLiteral("Plan"), 2, uint32_t(plan.size()));
    QCOMPARE(head + plan, imageLibrary({{"Plan", plan, 2}}));
    // Names are cut to the 255 bytes of the field, which keeps its NUL.
    const QByteArray longHead = dz::newImageLibraryHead(QString(300, 'n'), 0, 0);
    // The name field starts right after the 16-byte header. The entry has size 0 and begins
    // exactly at the end of the file, which still counts as sound.
    QCOMPARE(longHead.mid(16, 256), QByteArray(255, 'n') + '\0');
    QVERIFY(readBytes(longHead).entries.first().isSound());
}

// A library device that takes bytes as a pipe does: no seeking back.
class PipeTarget : public QIODevice
{
public:
    bool isSequential() const override { return true; }
    QByteArray bytes;

protected:
    // QIODevice declares this pure virtual, so it has to exist; -1 reports an error to whoever
    // tries to read from the target.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        bytes.append(data, int(size));
        return size;
    }
};

void LibraryDirectoryTest::oneEntryLibraryIntoADevice_data()
{
    QTest::addColumn<bool>("streamSource");
    QTest::addColumn<bool>("pipeTarget");
    QTest::addColumn<bool>("full");
    QTest::addColumn<int>("step"); // None: written
    using Step = dz::ChangeStatus::Step;
    QTest::newRow("a file into a file") << false << false << false << int(Step::None);
    // The stream's size is written into the entry once it has ended.
    QTest::newRow("a stream into a file") << true << false << false << int(Step::None);
    QTest::newRow("a file into a pipe") << false << true << false << int(Step::None);
    // The entry with the size comes before the data. A stream's size is unknown until it ends and
    // a pipe cannot be sought back to fill it in, so the source is refused.
    QTest::newRow("a stream into a pipe") << true << true << false << int(Step::OpenSource);
    QTest::newRow("a full disk") << false << false << true << int(Step::WriteNewLibrary);
}

void LibraryDirectoryTest::oneEntryLibraryIntoADevice()
{
    QFETCH(bool, streamSource);
    QFETCH(bool, pipeTarget);
    QFETCH(bool, full);
    QFETCH(int, step);
    const QByteArray plan = slide();
    QBuffer file;
    file.setData(plan);
    testsupport::TrickleDevice stream(plan);
    QIODevice* source = streamSource ? static_cast<QIODevice*>(&stream) : &file;
    QVERIFY(source->open(QIODevice::ReadOnly));

    QBuffer buffer;
    PipeTarget pipe;
    // On Linux each write to this device fails for lack of space. It is opened unbuffered so that
    // the failure shows at the write itself and not at a later flush.
    QFile devFull(QStringLiteral("/dev/full"));
    QIODevice* target = pipeTarget ? static_cast<QIODevice*>(&pipe) : &buffer;
    if (full) {
        if (!devFull.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            QSKIP("no /dev/full here");
        target = &devFull;
    } else {
        QVERIFY(target->open(QIODevice::WriteOnly));
    }
    const dz::ChangeStatus status = dz::writeOneEntryImageLibrary(target, QStringLiteral("Plan"), source, 2);
    QCOMPARE(int(status.step), step);
    if (step != int(dz::ChangeStatus::Step::None)) {
        QCOMPARE(status, dz::ChangeCode::Failed);
        QVERIFY(!status.reason.isEmpty());
        if (full)
            QCOMPARE(status.reason, QStringLiteral("cannot write: No space left on device"));
        return;
    }
    QVERIFY2(status.ok(), qPrintable(status.reason));
    const QByteArray written = pipeTarget ? pipe.bytes : buffer.data();
    // Both kinds of source and target must yield the same bytes, which also proves that the size
    // entered after a stream has ended is right.
    QCOMPARE(written, imageLibrary({{"Plan", plan, 2}}));
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included below it.
QTEST_MAIN(LibraryDirectoryTest)
#include "tst_library_directory.moc"
