// Finding a slide by name in slide libraries and image libraries.

#include "DoZuvoze.h"
#include "TestWriters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>
#include <cstring>

using namespace testwriters;

namespace {

// Looks slides up by name in slide and image libraries written to a temporary directory, and
// compares what comes back byte for byte with the slide that was stored. Most tests put their
// question through lookUp, which hides five ways of asking behind one number and reports the
// result code, the slide and whether data was left attached. The numbered slides differ from each
// other, so a wrong hit shows up as wrong bytes. The order of the values counts: entryPointName
// uses them as indexes, and loops run from the first to the last.
enum EntryPoint { ByPath, ByPathSlideLibraryOnly, WithHandle, SlideLibraryWithHandle, AsBareRecord };

// The table follows the order of EntryPoint: 0 gives KTLB_GetSLD and 4, AsBareRecord, gives
// KTLB_GetSLDandStruct. The index is not checked, so a value added to the enum needs its name at
// the same position here.
const char* entryPointName(int entryPoint)
{
    static const char* const names[] = {"KTLB_GetSLD", "KTLB_GetSLDFromSLB", "KTLB_GetSLDwithHandle",
                                        "KTLB_GetSLDFromSLBwithHandle", "KTLB_GetSLDandStruct"};
    return names[entryPoint];
}

// The slide a lookup delivered, as the bytes of a slide file; empty on failure.
struct Found
{
    // The code the lookup returned, where 1 counts as found. It stays 0 when a handle form is
    // asked for and the file does not open.
    int result = 0;
    QByteArray slide;
    // Whether slide data hangs on the record after the call. Tests of damaged libraries use it to
    // tell a plain refusal from one that left a block behind.
    bool blockAttached = false;
};

// Runs one lookup and reduces its outcome to a Found, so that callers need not know which kind of
// record was filled. The bare form works on a SlideStruct, which is released here by hand; the
// other four share one C_SLD. The QFile is opened just for the two forms that take a handle.
Found lookUp(int entryPoint, const QString& path, const QString& name)
{
    Found found;
    if (entryPoint == AsBareRecord) {
        SlideStruct record;
        // With every byte set to 0xAB, data starts out as a non-null pointer to nowhere. A failed
        // lookup that did not touch the record would therefore be reported as blockAttached
        // instead of passing by luck.
        std::memset(&record, 0xAB, sizeof record);
        found.result = CDoZuvoze::KTLB_GetSLDandStruct(&record, path, name);
        found.blockAttached = record.data != nullptr;
        if (found.result == 1)
            found.slide = slideFileBytes(record);
        // The slide bytes have been copied into found by now, so releasing the record does not
        // affect the answer.
        CDoZuvoze::DestroySlideData(&record);
        return found;
    }
    C_SLD sld;
    QFile file(path);
    switch (entryPoint) {
    case ByPath:
        found.result = CDoZuvoze::KTLB_GetSLD(sld, path, name);
        break;
    case ByPathSlideLibraryOnly:
        found.result = CDoZuvoze::KTLB_GetSLDFromSLB(sld, path, name);
        break;
    case WithHandle:
        // Starting at byte 3 means that a lookup reading from the current position would miss the
        // start of the header. qMin keeps the position inside files shorter than that.
        if (!file.open(QIODevice::ReadOnly) || !file.seek(qMin<qint64>(file.size(), 3)))
            return found; // the handle form seeks to the start itself
        found.result = CDoZuvoze::KTLB_GetSLDwithHandle(sld, &file, name);
        break;
    case SlideLibraryWithHandle:
        if (!file.open(QIODevice::ReadOnly))
            return found;
        found.result = CDoZuvoze::KTLB_GetSLDFromSLBwithHandle(sld, &file, name);
        break;
    }
    found.blockAttached = sld.IsValid() == 1;
    if (found.result == 1)
        found.slide = slideFileBytes(sld.slide);
    return found;
}

// Makes a slide that can be told from the others by its bytes: n goes into the size, the colour
// and the number of vectors. slideNumber(2) is 102 by 82 in colour 2, with three vectors:
// 0,0,0,20, then 1,0,10,21, then 2,0,20,22.
QByteArray slideNumber(int n)
{
    SlideWriter writer(uint16_t(100 + n), uint16_t(80 + n));
    for (int i = 0; i <= n; ++i)
        writer.vector(i, 0, 10 * i, 20 + i);
    return writer.colour(n % 256).end().bytes();
}

// A bitmap of 2 by 2 pixels at 24 bits. A row of 6 bytes is padded to 8, so two rows take 16
// bytes, and with 54 bytes of headers the file has 70. Only the first 30 bytes are set field by
// field; the other 40, the rest of the headers among them, are filler.
QByteArray bitmapBytes()
{
    QByteArray bmp("BM");
    bmp += le32(70) + le32(0) + le32(54) + le32(40) + le32(2) + le32(2) + le16(1) + le16(24);
    bmp += QByteArray(70 - bmp.size(), '\x7f');
    return bmp;
}

QByteArray libraryHeader()
{
    // The length has to be given, since a QByteArray made from the literal alone would end at its
    // first zero byte. 25 characters of text, CR, LF, 0x1A and four zeros make 32.
    return QByteArray("AutoCAD Slide Library 1.0\r\n\x1a\0\0\0\0", 32);
}

// One directory entry of 36 bytes: the name filled up with zeros to 32, then the offset. The name
// may have at most 32 bytes; a longer one would get no padding and push the offset out of place.
QByteArray entry(const QByteArray& name, uint32_t offset)
{
    return name + QByteArray(32 - name.size(), '\0') + le32(offset);
}

} // namespace

class SlideLibLookupTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void slideLibraryByName_data();
    void slideLibraryByName();
    void largeSlideLibrary();
    void namesOutsideAscii_data();
    void namesOutsideAscii();
    void imageLibraryByName_data();
    void imageLibraryByName();
    void unreadableImageLibraries_data();
    void unreadableImageLibraries();
    void corruptSlideDirectories_data();
    void corruptSlideDirectories();
    void fallbackThroughSearchPath_data();
    void fallbackThroughSearchPath();
    void argumentsThatCannotMatch();
    void bareRecordIsClearedOnFailure();

private:
    QString write(const QString& name, const QByteArray& bytes);
    QScopedPointer<QTemporaryDir> m_dir;
};

void SlideLibLookupTest::initTestCase()
{
    // Stored names are decoded with the locale's codec, so it is fixed here to keep the results
    // independent of the machine the tests run on.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

void SlideLibLookupTest::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// The search path belongs to the system services and outlives a test. Clearing it after every row,
// failed ones included, keeps one row's search folder from answering the lookups of the next.
void SlideLibLookupTest::cleanup()
{
    GetKtSystemServices()->setSearchPath({});
}

// Creates missing folders on the way, so names such as "search/lib.slb" work. A failure ends the
// program, because QVERIFY returns without a value and cannot be used in a function that returns a
// path.
QString SlideLibLookupTest::write(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir->filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!writeFile(path, bytes))
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

void SlideLibLookupTest::slideLibraryByName_data()
{
    QTest::addColumn<int>("entryPoint");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected");

    for (int entryPoint = ByPath; entryPoint <= AsBareRecord; ++entryPoint) {
        // The function's name goes into the row name, so a failing row tells which entry point it
        // was.
        const QByteArray tag(entryPointName(entryPoint));
        QTest::newRow(tag + ": last entry, lower case") << entryPoint << "window" << slideNumber(2);
        QTest::newRow(tag + ": first entry") << entryPoint << "DOOR" << slideNumber(1);
        // "Door" equals neither stored spelling, DOOR nor door. The earlier entry wins, which is
        // slide 1 and not slide 3.
        QTest::newRow(tag + ": mixed case, first of two") << entryPoint << "Door" << slideNumber(1);
        QTest::newRow(tag + ": middle entry") << entryPoint << "Roof" << slideNumber(4);
        // The entry is stored as DOOR, and the suffix in the request counts as part of the name,
        // so nothing matches.
        QTest::newRow(tag + ": name with suffix is not trimmed") << entryPoint << "DOOR.sld" << QByteArray();
        QTest::newRow(tag + ": no such entry") << entryPoint << "CHIMNEY" << QByteArray();
    }
}

void SlideLibLookupTest::slideLibraryByName()
{
    QFETCH(int, entryPoint);
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);

    // No row expects slide 3, so getting it would mean that the later of the two doors had been
    // picked. WINDOW stands last to cover the entry right before the directory's end.
    const QString path = write("house.slb", slideLibrary({{"DOOR", slideNumber(1)},
                                                          {"ROOF", slideNumber(4)},
                                                          {"door", slideNumber(3)},
                                                          {"WINDOW", slideNumber(2)}}));
    const Found found = lookUp(entryPoint, path, name);
    // An empty expected slide stands for "not found". That works because slideNumber never gives
    // an empty array.
    QCOMPARE(found.result, expected.isEmpty() ? 0 : 1);
    QCOMPARE(found.slide, expected);
}

void SlideLibLookupTest::largeSlideLibrary()
{
    QList<NamedBytes> slides;
    // Seven different slides are dealt out in turn, so neighbouring entries hold different ones
    // and a lookup that is off by one gets the wrong bytes. Entry 1023 holds slide 1, for example,
    // and entry 1024 slide 2.
    for (int n = 0; n < 3000; ++n)
        slides << NamedBytes{"SLIDE" + QByteArray::number(n), slideNumber(n % 7)};
    const QString path = write("large.slb", slideLibrary(slides));
    // The first and the last entry, and those on both sides of 1024 and 2048, where a directory
    // read in blocks of such a size would pass from one block to the next.
    for (int n : {0, 1022, 1023, 1024, 2047, 2048, 2999}) {
        const Found found = lookUp(ByPath, path, "slide" + QString::number(n));
        QVERIFY2(found.result == 1, qPrintable(QString::number(n)));
        QCOMPARE(found.slide, slideNumber(n % 7));
    }
    // The names end at SLIDE2999, so this is the first number past the directory.
    QCOMPARE(lookUp(ByPath, path, "slide3000").result, 0);
}

void SlideLibLookupTest::namesOutsideAscii_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("found");

    // Names are decoded from the locale's encoding (UTF-8 here) and compared ignoring case.
    QTest::newRow("umlaut in other case") << QByteArray("T\xc3\x9cR") << QStringLiteral("t\u00fcr") << true;
    QTest::newRow("umlaut against plain letter") << QByteArray("T\xc3\x9cR") << QStringLiteral("tur") << false;
    // The Kelvin sign folds to a plain k. Three stored bytes match a request of one letter here,
    // so neither a comparison of bytes nor one of lengths may rule the entry out beforehand.
    QTest::newRow("ASCII request, stored Kelvin sign") << QByteArray("\xe2\x84\xaa") << QStringLiteral("k") << true;
    QTest::newRow("Kelvin sign request, stored ASCII") << QByteArray("K") << QStringLiteral("\u212a") << true;
    // The first two bytes agree with the whole request, but the stored name goes on, so a match of
    // the beginning is not enough.
    QTest::newRow("ASCII prefix, then other bytes") << QByteArray("AB\xc3\x9c") << QStringLiteral("ab") << false;
    // This name fills its field completely and has no zero byte after it, so reading must stop at
    // the field's width.
    QTest::newRow("32-byte stored name") << QByteArray(32, 'L') << QString(32, 'l') << true;
    // One letter more than the field can hold. Cutting the request down to 32 before comparing
    // would give a false match.
    QTest::newRow("33-byte request") << QByteArray(32, 'L') << QString(33, 'l') << false;
}

void SlideLibLookupTest::namesOutsideAscii()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, asked);
    QFETCH(bool, found);
    // The entry asked for comes second, behind one with another slide, so a lookup that just took
    // the first entry would be noticed.
    const QString path = write("names.slb", slideLibrary({{"OTHER", slideNumber(2)}, {stored, slideNumber(1)}}));
    QCOMPARE(lookUp(ByPath, path, asked).slide, found ? slideNumber(1) : QByteArray());
}

void SlideLibLookupTest::imageLibraryByName_data()
{
    QTest::addColumn<int>("entryPoint");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected");

    // These three forms accept image libraries as well as slide libraries. The form restricted to
    // slide libraries gets its own row below, where a name that is present must still not be
    // found.
    for (int entryPoint : {ByPath, WithHandle, AsBareRecord}) {
        const QByteArray tag(entryPointName(entryPoint));
        QTest::newRow(tag + ": first of two names differing in case") << entryPoint << "door" << slideNumber(1);
        QTest::newRow(tag + ": exact case of the second still finds the first") << entryPoint << "DOOR"
                                                                                 << slideNumber(1);
        QTest::newRow(tag + ": after entries of every type") << entryPoint << "Window" << slideNumber(2);
        QTest::newRow(tag + ": stored under a type that is not a slide") << entryPoint << "drawing"
                                                                          << slideNumber(5);
        // The name is in the library, but its content is a bitmap, and the answer is the same as
        // for a missing name.
        QTest::newRow(tag + ": bitmap is no slide") << entryPoint << "picture" << QByteArray();
        QTest::newRow(tag + ": no such entry") << entryPoint << "chimney" << QByteArray();
    }
    QTest::newRow("KTLB_GetSLDFromSLB: not a slide library") << int(ByPathSlideLibraryOnly) << "door" << QByteArray();
}

void SlideLibLookupTest::imageLibraryByName()
{
    QFETCH(int, entryPoint);
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);

    NamedBytes drawing{"Drawing", slideNumber(5)};
    drawing.type = 1; // the type code is not consulted
    // The bitmap lies in front of all the slides, so finding any of them depends on the sizes of
    // the entries before it being added up correctly.
    const QString path = write("images.ilb", imageLibrary({{"Picture", bitmapBytes(), 0},
                                                           {"Door", slideNumber(1)},
                                                           {"DOOR", slideNumber(3)},
                                                           drawing,
                                                           {"Window", slideNumber(2)}}));
    const Found found = lookUp(entryPoint, path, name);
    QCOMPARE(found.result, expected.isEmpty() ? 0 : 1);
    QCOMPARE(found.slide, expected);
}

// Each row spoils one thing in a small image library that holds an entry Door, the name the test
// asks for. The common header carries the signature and version 1, and each row appends its own
// count, directory and content.
void SlideLibLookupTest::unreadableImageLibraries_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray door = slideNumber(1);
    const QByteArray window = slideNumber(2);
    const QByteArray twoEntries = imageLibEntry("Door", 1, uint32_t(door.size()), 2)
        + imageLibEntry("Window", 2, uint32_t(window.size()), 2);
    const QByteArray header = QByteArray("IMGLIB \0", 8) + le32(1);
    // With a count of 3 and two entries, the third would have to be read out of the bytes of the
    // first slide.
    QTest::newRow("directory one entry short of its count") << header + le32(3) + twoEntries + door + window;
    QTest::newRow("count 0") << header + le32(0) + twoEntries + door + window;
    QTest::newRow("count negative") << header + le32(uint32_t(-2)) + twoEntries + door + window;
    QTest::newRow("version 2") << QByteArray("IMGLIB \0", 8) + le32(2) + le32(2) + twoEntries + door + window;
    // The file ends after the version, before the count.
    QTest::newRow("header cut short") << header;
    // Sizes that promise more than the file holds are refused before any allocation.
    QTest::newRow("size past the end of the file")
        << header + le32(1) + imageLibEntry("Door", 1, 0x7FFFFF00u, 2) + door;
    // 0xFFFFFFF0 is -16 as a signed 32-bit number, which a signed comparison with the file size
    // would let pass.
    QTest::newRow("size that is negative as a signed number")
        << header + le32(1) + imageLibEntry("Door", 1, 0xFFFFFFF0u, 2) + door;
    // Door claims no more than 100 bytes itself. It is the size of the entry before it that puts
    // its start far behind the end of the file.
    QTest::newRow("earlier sizes lead past the end")
        << header + le32(2) + imageLibEntry("Other", 1, 0xFFFFFF00u, 2) + imageLibEntry("Door", 2, 100, 2) + door;
    QTest::newRow("size 0") << header + le32(1) + imageLibEntry("Door", 1, 0, 2) + door;
}

void SlideLibLookupTest::unreadableImageLibraries()
{
    QFETCH(QByteArray, bytes);
    const QString path = write("bad.ilb", bytes);
    for (int entryPoint : {ByPath, WithHandle, AsBareRecord}) {
        const Found found = lookUp(entryPoint, path, "door");
        QCOMPARE(found.result, 0);
        QVERIFY2(!found.blockAttached, entryPointName(entryPoint));
    }
}

void SlideLibLookupTest::corruptSlideDirectories_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");

    // Header, entries A and B, end entry, then two slides from D = 140.
    const QByteArray a = slideNumber(1);
    const QByteArray b = slideNumber(2);
    // 32 bytes of header and three entries of 36 bytes: 32 + 108 = 140.
    const uint32_t d = 140;
    const uint32_t fileEnd = d + uint32_t(a.size() + b.size());
    // The directory stores no lengths: a slide reaches from its own offset to that of the next
    // entry. The rows therefore damage entry A, the one looked up, through its own offset or
    // through that of B.
    auto library = [&](uint32_t offsetA, uint32_t offsetB) {
        return libraryHeader() + entry("A", offsetA) + entry("B", offsetB) + entry("", d) + a + b;
    };
    QTest::newRow("well formed") << library(d, d + uint32_t(a.size())) << true;
    // The two offsets are in order and 10 bytes apart, so the difference alone looks like a
    // length; both have to be held against the file size.
    QTest::newRow("offset past the end of the file") << library(fileEnd + 10, fileEnd + 20) << false;
    QTest::newRow("next offset below this one") << library(d + 10, d) << false;
    QTest::newRow("next offset past the end of the file") << library(d, fileEnd + 1000) << false;
    QTest::newRow("next offset far beyond the file") << library(d, 0xFFFFFFF0u) << false;
    QTest::newRow("zero length") << library(d, d) << false;
    // Entry A is left with 30 bytes.
    QTest::newRow("shorter than a slide header") << library(d, d + 30) << false;
    // This library has one entry besides the end entry, so its slide starts at 32 + 72 = 104.
    // Adding the slide's size gives the size of the file, and an entry that starts there has no
    // bytes left.
    const uint32_t endOfOneSlide = 104 + uint32_t(a.size());
    QTest::newRow("last entry starts at the end of the file")
        << libraryHeader() + entry("A", endOfOneSlide) + entry("", 104) + a << false;
}

void SlideLibLookupTest::corruptSlideDirectories()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    const QString path = write("corrupt.slb", bytes);
    for (int entryPoint = ByPath; entryPoint <= AsBareRecord; ++entryPoint) {
        // The lower-case "a" matches entry A in every row, so the refusals come from the offsets
        // and not from a missing name.
        const Found found = lookUp(entryPoint, path, "a");
        QCOMPARE(found.result, readable ? 1 : 0);
        if (readable)
            QCOMPARE(found.slide, slideNumber(1));
        else
            QVERIFY2(!found.blockAttached, entryPointName(entryPoint)); // nothing allocated
    }
}

// The fallback is for a library that cannot be opened under the path given. The file name plus
// ".slb" is then looked for in the search directory; once a file has opened, its answer stands.
void SlideLibLookupTest::fallbackThroughSearchPath_data()
{
    QTest::addColumn<QString>("asked");          // relative to the working directory
    QTest::addColumn<QStringList>("searchFiles"); // placed in the search directory
    QTest::addColumn<bool>("found");

    QTest::newRow("name without suffix") << "lib" << QStringList{"lib.slb"} << true;
    // There is no lib.slb in the working directory, and the suffix is appended without looking
    // whether the name has one.
    QTest::newRow(".slb is added to a name that has it") << "lib.slb" << QStringList{"lib.slb.slb"} << true;
    QTest::newRow("not found in the search path") << "lib" << QStringList{"other.slb"} << false;
    QTest::newRow("an image library under the .slb name") << "images" << QStringList{"images.slb"} << true;
    // The file in the search directory does hold the door. It is not consulted, because plain.sld
    // exists in the working directory and opens.
    QTest::newRow("a plain slide that opens is not a library") << "plain.sld" << QStringList{"plain.sld.slb"}
                                                                << false;
    // The same with a real library: empty.slb opens and lacks the door, and the copy in the search
    // directory that has it is left alone.
    QTest::newRow("a library that opens but lacks the entry") << "empty.slb" << QStringList{"empty.slb.slb"}
                                                               << false;
}

void SlideLibLookupTest::fallbackThroughSearchPath()
{
    QFETCH(QString, asked);
    QFETCH(QStringList, searchFiles);
    QFETCH(bool, found);

    const QByteArray door = slideNumber(7);
    QVERIFY(QDir().mkpath(m_dir->filePath("search")));
    for (const QString& name : searchFiles) {
        // The content is chosen by the file name, so the row "images" gets an image library
        // although the suffix says .slb.
        const QByteArray bytes = name.startsWith(QLatin1String("images"))
            ? imageLibrary({{"Door", door}})
            : slideLibrary({{"DOOR", door}});
        write("search/" + name, bytes);
    }
    // Both files are there for every row, though just two rows ask for them.
    write("plain.sld", door);
    write("empty.slb", slideLibrary({{"WINDOW", slideNumber(2)}}));
    GetKtSystemServices()->setSearchPath({m_dir->filePath("search")});

    // The path is given in full, so a hit in the search folder also shows that its directory part
    // is dropped for the search.
    const QString path = m_dir->filePath(asked);
    const Found byPath = lookUp(ByPath, path, "door");
    QCOMPARE(byPath.result, found ? 1 : 0);
    QCOMPARE(byPath.slide, found ? door : QByteArray());
    QCOMPARE(lookUp(AsBareRecord, path, "door").slide, found ? door : QByteArray());
    // The slide-library-only form has no fallback.
    if (!QFileInfo::exists(path))
        QCOMPARE(lookUp(ByPathSlideLibraryOnly, path, "door").result, 0);
}

// The library does contain DOOR and the file is open, so each 0 is due to the one argument that is
// missing or unusable. All calls on sld share the same object, and the check at the end shows that
// none of them left a slide in it.
void SlideLibLookupTest::argumentsThatCannotMatch()
{
    const QString path = write("lib.slb", slideLibrary({{"DOOR", slideNumber(1)}}));
    C_SLD sld;
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(CDoZuvoze::KTLB_GetSLD(sld, path, QString()), 0);
    QCOMPARE(CDoZuvoze::KTLB_GetSLD(sld, QString(), "DOOR"), 0);
    QCOMPARE(CDoZuvoze::KTLB_GetSLDFromSLB(sld, path, QString()), 0);
    QCOMPARE(CDoZuvoze::KTLB_GetSLDFromSLB(sld, QString(), "DOOR"), 0);
    QCOMPARE(CDoZuvoze::KTLB_GetSLDwithHandle(sld, nullptr, "DOOR"), 0);
    QCOMPARE(CDoZuvoze::KTLB_GetSLDwithHandle(sld, &file, QString()), 0);
    QCOMPARE(CDoZuvoze::KTLB_GetSLDFromSLBwithHandle(sld, nullptr, "DOOR"), 0);
    QCOMPARE(CDoZuvoze::KTLB_GetSLDFromSLBwithHandle(sld, &file, QString()), 0);
    QCOMPARE(CDoZuvoze::KTLB_GetSLD(sld, m_dir->path(), "DOOR"), 0); // a directory
    QCOMPARE(CDoZuvoze::KTLB_GetSLDandStruct(nullptr, path, "DOOR"), 0);
    QVERIFY(!sld.IsValid());
}

// Every byte is set to 0xAB first and compared with zero afterwards, padding included, so clearing
// single fields would not be enough.
void SlideLibLookupTest::bareRecordIsClearedOnFailure()
{
    const QString path = write("images.ilb", imageLibrary({{"Picture", bitmapBytes(), 0}}));
    SlideStruct cleared;
    std::memset(&cleared, 0, sizeof cleared);
    // No name, no path, and a name that is found but belongs to a bitmap: two failures before the
    // library is read and one after.
    const QList<QPair<QString, QString>> failing{{path, QString()}, {QString(), "Picture"}, {path, "Picture"}};
    for (const auto& arguments : failing) {
        SlideStruct record;
        std::memset(&record, 0xAB, sizeof record);
        QCOMPARE(CDoZuvoze::KTLB_GetSLDandStruct(&record, arguments.first, arguments.second), 0);
        QVERIFY(std::memcmp(&record, &cleared, sizeof record) == 0);
    }
}

// Nothing is drawn here, so the tests run without a display.
QTEST_GUILESS_MAIN(SlideLibLookupTest)
#include "tst_slidelib_lookup.moc"
