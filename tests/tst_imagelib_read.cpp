// Reading image libraries: the entry type query, loading bitmap entries, handing
// slide entries over, and the metafile and bitmap holders.

#include "DoZuvoze.h"
#include "TestWriters.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <cstring>

using testwriters::bmpFile;
using testwriters::NamedBytes;
using testwriters::SlideWriter;
using testwriters::entry;
using testwriters::imageLibrary;
using testwriters::readFile;
using testwriters::writeFile;

// Lets a list of entries travel through QVariant, which the "entries" column of
// slideReadAtItsOffset and its QFETCH need.
Q_DECLARE_METATYPE(QList<NamedBytes>)

namespace {

// A 3 x 2 bitmap with a distinct colour in each pixel, as a BMP file.
QImage smallImage()
{
    QImage image(3, 2, QImage::Format_RGB32);
    const QRgb colours[6] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                             qRgb(10, 20, 30), qRgb(200, 100, 50), qRgb(255, 255, 255)};
    // Fills row by row: i = 4 lands at x = 1, y = 1. As no two pixels are alike, swapped rows,
    // columns or colour channels would show up in a comparison.
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, colours[i]);
    return image;
}

QByteArray slideBytes()
{
    return SlideWriter(100, 80).colour(1).vector(0, 0, 100, 80).vector(0, 80, 100, 0).end().bytes();
}

QPixmap markerPixmap()
{
    // Size and colour both differ from smallImage(), so a test can tell whether a load replaced
    // the caller's pixmap or left it alone.
    QPixmap pixmap(2, 2);
    pixmap.fill(Qt::magenta);
    return pixmap;
}

} // namespace

// Each test builds library bytes in memory, writes them to a file in a temporary directory and
// reads them back through the public functions. Expected offsets rest on the image library layout:
// a 16-byte file header, one 272-byte directory record for each entry, then the entries' data in
// directory order without gaps.
class ImageLibReadTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void imageType_data();
    void imageType();
    void imageTypeOfPathsThatAreNoImageLibrary();
    void namesMatchThroughTheEightBitEncoding_data();
    void namesMatchThroughTheEightBitEncoding();

    void bitmapFromThirdEntry();
    void undecodableBitmapStillCounts();
    void bitmapRefused_data();
    void bitmapRefused();

    void slideHandedOver();
    void slideReadAtItsOffset_data();
    void slideReadAtItsOffset();
    void slideRefused_data();
    void slideRefused();

    void holdersHaveFixedResults();
    void readPackedFileHeader_data();
    void readPackedFileHeader();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // One file name serves for image libraries, slide libraries and plain slides alike, so
    // differing results must come from the contents and not from the extension.
    QString library() const { return path(QStringLiteral("pictures.lib")); }
    QScopedPointer<QTemporaryDir> m_dir;
};

void ImageLibReadTest::init()
{
    // QtTest calls init() before every data row as well as every plain test. Replacing the pointer
    // deletes the previous directory with its files, so no row sees a library left by another.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void ImageLibReadTest::imageType_data()
{
    QTest::addColumn<QByteArray>("libraryBytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");

    const QByteArray three = imageLibrary({entry("BMP", "b", 0), entry("Meta", "m", 1), entry("Slide", "s", 2)});
    QTest::newRow("bitmap") << three << "BMP" << 0;
    QTest::newRow("metafile, other case") << three << "META" << 1;
    QTest::newRow("slide, last") << three << "slide" << 2;
    // 0xFFFF is the answer for "no type", and it is the same for a missing name, an unknown code
    // and an unreadable library.
    QTest::newRow("missing") << three << "Other" << 0xFFFF;
    QTest::newRow("empty name") << three << "" << 0xFFFF;
    // The entry is found by name, but a code other than 0, 1 or 2 is not passed on to the caller.
    QTest::newRow("code 7") << imageLibrary({entry("Odd", "o", 7)}) << "Odd" << 0xFFFF;
    QTest::newRow("code 3") << imageLibrary({entry("Odd", "o", 3)}) << "Odd" << 0xFFFF;
    // The two names are equal when case is ignored. Directory order decides, so the answer is 1
    // from the first record and not 2.
    QTest::newRow("first of two with the name")
        << imageLibrary({entry("Door", "1", 1), entry("DOOR", "2", 2)}) << "door" << 1;
    // Keeps 16 + 544 = 560 bytes: the header and two of three records. The record of "BMP" is
    // complete, yet the library is refused because the directory as a whole is not.
    QTest::newRow("directory shorter than count") << three.left(16 + 2 * 272) << "BMP" << 0xFFFF;
    // The record is in the file, but a stored count of 0 means that it is not considered.
    QTest::newRow("count 0") << imageLibrary({entry("BMP", "b", 0)}, 0) << "BMP" << 0xFFFF;
    QTest::newRow("any signature") << imageLibrary({entry("BMP", "b", 1)}, -1, QByteArray("whatever", 8))
                                   << "BMP" << 1;
    // A name field with no NUL (never written by this library) reads as all 256 bytes.
    QTest::newRow("name field without NUL")
        << imageLibrary({entry(QByteArray(256, 'n'), "b", 1)}) << QString(256, QLatin1Char('N')) << 1;
    QTest::newRow("plain slide file") << slideBytes() << "A" << 0xFFFF;
}

void ImageLibReadTest::imageType()
{
    QFETCH(QByteArray, libraryBytes);
    QFETCH(QString, name);
    QFETCH(int, type);
    QVERIFY(writeFile(library(), libraryBytes));
    QCOMPARE(int(CDoZuvoze::KTLB_GetImageType(library(), name)), type);
}

void ImageLibReadTest::imageTypeOfPathsThatAreNoImageLibrary()
{
    // An empty path and a file that does not exist give the same answer as a missing name.
    QCOMPARE(CDoZuvoze::KTLB_GetImageType(QString(), QStringLiteral("A")), ushort(0xFFFF));
    QCOMPARE(CDoZuvoze::KTLB_GetImageType(path(QStringLiteral("missing.lib")), QStringLiteral("A")),
             ushort(0xFFFF));
    // Every name of a slide library is a slide, whether it is there or not.
    const QString slides = path(QStringLiteral("symbols.slb"));
    QVERIFY(writeFile(slides, testwriters::slideLibrary({entry("DOOR", slideBytes(), 2)})));
    QCOMPARE(CDoZuvoze::KTLB_GetImageType(slides, QStringLiteral("DOOR")), ushort(2));
    QCOMPARE(CDoZuvoze::KTLB_GetImageType(slides, QStringLiteral("WINDOW")), ushort(2));
}

void ImageLibReadTest::namesMatchThroughTheEightBitEncoding_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("storedName");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<bool>("found");

    QTest::newRow("ASCII, other case") << QByteArray("UTF-8") << QByteArray("Door") << "dOOR" << true;
    // The stored name is a prefix of the request; the whole name has to match.
    QTest::newRow("ASCII, longer") << QByteArray("UTF-8") << QByteArray("Door") << "Doors" << false;
    // '[' is 0x5B and '{' is 0x7B. They differ only in bit 0x20, as the two cases of an ASCII
    // letter do, so folding case by masking that bit would match them wrongly.
    QTest::newRow("ASCII, punctuation") << QByteArray("UTF-8") << QByteArray("a[b") << "A{B" << false;
    // U+212A takes three bytes in UTF-8 and 'K' takes one. The match therefore cannot come from
    // comparing bytes; it needs case folding on decoded text.
    QTest::newRow("Kelvin sign folds to k") << QByteArray("UTF-8") << QByteArray("Kelvin")
                                            << QString::fromUtf16(u"\u212Aelvin") << true;
    QTest::newRow("UTF-8, other case") << QByteArray("UTF-8") << QByteArray("T\xc3\xbcr") << "TÜR" << true;
    // The same request as in the row above, but the stored letter is now the single byte 0xFC.
    // Which bytes match depends on the locale codec at the time of the call.
    QTest::newRow("Latin-1, other case") << QByteArray("ISO-8859-1") << QByteArray("T\xfcr") << "TÜR" << true;
}

void ImageLibReadTest::namesMatchThroughTheEightBitEncoding()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, storedName);
    QFETCH(QString, requested);
    QFETCH(bool, found);
    // The entry in front has code 0 and the wanted one code 1, so a result of 1 cannot come from
    // the wrong record.
    QVERIFY(writeFile(library(), imageLibrary({entry("Other", "o", 0), entry(storedName, "n", 1)})));
    QTextCodec* previous = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName(codec));
    const ushort type = CDoZuvoze::KTLB_GetImageType(library(), requested);
    // The codec belongs to the whole process. It is restored before the check because a failing
    // QCOMPARE returns from the function at once and would leave it changed for later tests.
    QTextCodec::setCodecForLocale(previous);
    QCOMPARE(type, ushort(found ? 1 : 0xFFFF));
}

void ImageLibReadTest::bitmapFromThirdEntry()
{
    // The third entry's bytes start at 16 + 3 x 272 + the first two sizes.
    const QImage image = smallImage();
    QVERIFY(writeFile(library(), imageLibrary({entry("Door", QByteArray(17, 'd'), 0),
                                               entry("Plan", slideBytes(), 2),
                                               entry("Photo", bmpFile(image), 0)})));
    QPixmap pixmap = markerPixmap();
    QCOMPARE(CDoZuvoze::KTLB_DrawBMPFromILB(pixmap, library(), QStringLiteral("photo")), 1);
    // QImage equality also compares the format, and a pixmap may hand back a different one from
    // the RGB32 source, hence the conversion.
    QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_RGB32), image);
}

void ImageLibReadTest::undecodableBitmapStillCounts()
{
    QVERIFY(writeFile(library(), imageLibrary({entry("Noise", "not an image at all", 0)})));
    QPixmap pixmap;
    // The result 1 means that the entry was found and its bytes were read, not that they were a
    // picture. A caller who needs to know has to look at the pixmap.
    QCOMPARE(CDoZuvoze::KTLB_DrawBMPFromILB(pixmap, library(), QStringLiteral("Noise")), 1);
}

void ImageLibReadTest::bitmapRefused_data()
{
    QTest::addColumn<QByteArray>("libraryBytes");
    QTest::addColumn<QString>("name");

    const QByteArray bmp = bmpFile(smallImage());
    // "Photo" and "Last" hold the same valid bitmap, so the rows that damage the file are refused
    // for the damage and not for the picture.
    const QByteArray lib = imageLibrary({entry("Photo", bmp, 0), entry("Plan", slideBytes(), 2),
                                         entry("Meta", QByteArray(30, 'm'), 1), entry("Last", bmp, 0)});
    QTest::newRow("slide entry") << lib << "Plan";
    QTest::newRow("metafile entry") << lib << "Meta";
    QTest::newRow("missing name") << lib << "Other";
    QTest::newRow("empty name") << lib << "";
    // The data of "Last" ends the file, so dropping one byte shortens that entry and no other.
    QTest::newRow("data cut short") << lib.left(lib.size() - 1) << "Last";
    // Three of the four records remain. "Photo" is the first of them and is still refused.
    QTest::newRow("directory shorter than count") << lib.left(16 + 3 * 272) << "Photo";
    QTest::newRow("count 0") << imageLibrary({entry("Photo", bmp, 0)}, 0) << "Photo";
    // Name and data would both fit; the kind of library alone is the reason for refusal.
    QTest::newRow("slide library") << testwriters::slideLibrary({entry("PHOTO", bmp, 0)}) << "Photo";
    // An earlier entry's size puts the bitmap's data beyond the end of the file.
    QByteArray wrapped = imageLibrary({entry("Huge", "h", 0), entry("Photo", bmp, 0)});
    // Offset 260 within a record is the entry's size. The data area starts at 16 + 2 x 272 = 560,
    // and in 32-bit arithmetic 560 + 0xFFFFFFFF wraps to 559, which lies inside the file. The sum
    // has to be formed in a wider type or checked for this row to be refused.
    wrapped.replace(16 + 260, 4, testwriters::le32(0xFFFFFFFFu));
    QTest::newRow("earlier entry larger than the file") << wrapped << "Photo";
}

void ImageLibReadTest::bitmapRefused()
{
    QFETCH(QByteArray, libraryBytes);
    QFETCH(QString, name);
    QVERIFY(writeFile(library(), libraryBytes));
    QPixmap pixmap = markerPixmap();
    const QImage before = pixmap.toImage();
    QCOMPARE(CDoZuvoze::KTLB_DrawBMPFromILB(pixmap, library(), name), 0);
    // A refused load must leave the caller's pixmap as it was, neither cleared nor replaced.
    QCOMPARE(pixmap.toImage(), before);
}

void ImageLibReadTest::slideHandedOver()
{
    const QByteArray slide = slideBytes();
    QVERIFY(writeFile(library(), imageLibrary({entry("Photo", bmpFile(smallImage()), 0),
                                               entry("Plan", slide, 0)}))); // the code plays no part
    SlideStruct record;
    // The non-zero filler makes the check of the reserved field meaningful: it reads 0 only if the
    // call wrote it.
    std::memset(&record, 0xAB, sizeof record);
    QCOMPARE(CDoZuvoze::KTLB_GetSlideStructFromILB(&record, library(), QStringLiteral("PLAN")), 1);
    // The slide is split in two: its first kSlideHeaderSize bytes go into the record itself, and
    // the rest goes into a separate block described by data and dataSize.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(record.header), kSlideHeaderSize), slide.left(kSlideHeaderSize));
    QCOMPARE(record.reserved, uint16_t(0));
    QVERIFY(record.data != nullptr);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(record.data), record.dataSize), slide.mid(kSlideHeaderSize));
    // After a successful call the caller has to give the data block back through DestroySlideData,
    // so this comes after the last look at record.data.
    CDoZuvoze::DestroySlideData(&record);
}

void ImageLibReadTest::slideReadAtItsOffset_data()
{
    QTest::addColumn<QList<NamedBytes>>("entries");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("fileSize");

    // A 50-byte slide: 31 header bytes, 19 bytes of records.
    const QByteArray b = SlideWriter().vector(0, 0, 10, 10).commonEndpoint(1, 1).commonEndpoint(2, 2)
                             .commonEndpoint(3, 3).end().bytes();
    // The offsets in the rows below hold only for this size. On failure the function returns here
    // and adds no rows.
    QVERIFY(b.size() == 50);
    const NamedBytes a = entry("A", QByteArray(100, 'a'), 0);
    // The slide starts at 16 + 2 x 272 + 100 = 660 and ends with the file at 660 + 50 = 710.
    QTest::newRow("two entries") << QList<NamedBytes>{a, entry("B", b, 2)} << 660 << 710;
    // An empty entry adds a 272-byte record but no data, so the slide starts at 16 + 816 + 100 =
    // 932 and the file ends at 982.
    QTest::newRow("after an empty entry") << QList<NamedBytes>{a, entry("E", "", 0), entry("B", b, 2)}
                                          << 16 + 3 * 272 + 100 << 16 + 3 * 272 + 150;
}

void ImageLibReadTest::slideReadAtItsOffset()
{
    QFETCH(QList<NamedBytes>, entries);
    QFETCH(int, offset);
    QFETCH(int, fileSize);
    const QByteArray bytes = imageLibrary(entries);
    // The built file is checked first, so that a wrong offset in the test data is not mistaken for
    // a reading error. The slide is the last entry, which is why everything from its offset to the
    // end must equal it.
    QCOMPARE(bytes.size(), fileSize);
    const QByteArray slide = entries.last().bytes;
    QCOMPARE(bytes.mid(offset), slide);
    QVERIFY(writeFile(library(), bytes));

    SlideStruct record;
    QCOMPARE(CDoZuvoze::KTLB_GetSlideStructFromILB(&record, library(), QStringLiteral("b")), 1);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(record.data), record.dataSize), slide.mid(kSlideHeaderSize));
    CDoZuvoze::DestroySlideData(&record);
}

void ImageLibReadTest::slideRefused_data()
{
    QTest::addColumn<QByteArray>("libraryBytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cleared"); // false: the caller's record is left untouched

    const QByteArray lib = imageLibrary({entry("Photo", bmpFile(smallImage()), 0), entry("Plan", slideBytes(), 2)});
    // This row and the next two are turned down over the request or the kind of file, before the
    // record is written. In the later rows the file is an image library, and a failure there
    // leaves the record zeroed.
    QTest::newRow("empty name") << lib << "" << false;
    QTest::newRow("slide library") << testwriters::slideLibrary({entry("PLAN", slideBytes(), 2)}) << "Plan" << false;
    QTest::newRow("not a library") << slideBytes() << "Plan" << false;
    // slideHandedOver shows that the type code is not consulted, so this entry is refused because
    // its bytes are not a slide.
    QTest::newRow("bitmap entry") << lib << "Photo" << true;
    QTest::newRow("missing name") << lib << "Other" << true;
    // "Plan" is the last entry, so the four missing bytes are its own. No partial slide is handed
    // over.
    QTest::newRow("slide cut short") << lib.left(lib.size() - 4) << "Plan" << true;
    QTest::newRow("count 0") << imageLibrary({entry("Plan", slideBytes(), 2)}, 0) << "Plan" << true;
}

void ImageLibReadTest::slideRefused()
{
    QFETCH(QByteArray, libraryBytes);
    QFETCH(QString, name);
    QFETCH(bool, cleared);
    QVERIFY(writeFile(library(), libraryBytes));
    SlideStruct record;
    std::memset(&record, 0xAB, sizeof record);
    SlideStruct untouched = record;
    SlideStruct empty;
    std::memset(&empty, 0, sizeof empty);

    QCOMPARE(CDoZuvoze::KTLB_GetSlideStructFromILB(&record, library(), name), 0);

    // Comparing the whole struct also covers the data pointer: in a cleared record it is null, so
    // a failed call leaves nothing to release.
    QCOMPARE(std::memcmp(&record, cleared ? &empty : &untouched, sizeof record), 0);
}

void ImageLibReadTest::holdersHaveFixedResults()
{
    QVERIFY(writeFile(library(), imageLibrary({entry("Photo", bmpFile(smallImage()), 0),
                                               entry("Meta", QByteArray(40, 'm'), 1)})));
    const std::wstring lib = library().toStdWString();

    C_WMF wmf;
    QCOMPARE(wmf.IsValid(), 0);
    QCOMPARE(wmf.bits, static_cast<void*>(nullptr));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&wmf.aldusHeader), sizeof wmf.aldusHeader),
             QByteArray(sizeof wmf.aldusHeader, '\0'));
    // The library does hold an entry "Meta" with the metafile code, and the result is still 0, the
    // same as for null arguments.
    QCOMPARE(KTLB_GetWMF(wmf, lib.c_str(), L"Meta"), 0);
    QCOMPARE(KTLB_GetWMF(wmf, nullptr, nullptr), 0);
    QCOMPARE(wmf.bits, static_cast<void*>(nullptr));
    QFile file(library());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(wmf.OpenAldusWMF(&file), 0);
    // The position shows that the call did not consume anything from the file; the same check
    // follows the other calls that take it.
    QCOMPARE(file.pos(), qint64(0));

    ALDUSMFHEADER header;
    // Header, bits and count start with recognisable values, so the checks after the call show
    // that none of the outputs was written.
    std::memset(&header, 0x5A, sizeof header);
    void* bits = &header;
    short count = 77;
    QCOMPARE(OpenAldusMetaFileHandle(&file, &header, &bits, &count), 0);
    QCOMPARE(header.key, 0x5A5A5A5Au);
    QCOMPARE(bits, static_cast<void*>(&header));
    QCOMPARE(count, short(77));
    QCOMPARE(file.pos(), qint64(0));
    QCOMPARE(DrawMetaToDC(nullptr, 0, 0, 10, 10, nullptr, header), 1);
    QCOMPARE(DrawBitmapToDC(nullptr, 0, 0, 10, 10, nullptr, nullptr), 1);

    C_DIB dib;
    // Unlike C_WMF, an empty C_DIB reports itself valid. IsValid() therefore does not tell whether
    // dib points to a block; the last check repeats this after the block is gone.
    QCOMPARE(dib.IsValid(), 1);
    QCOMPARE(dib.DestroyDib(), 0);
    QCOMPARE(KTLB_GetDIB(dib, lib.c_str(), L"Photo"), 0);
    QCOMPARE(dib.dib, static_cast<void*>(nullptr));
    // The holder gets a real block by hand, so that the following calls can be shown to leave it
    // in place and DestroyDib has something to release.
    dib.dib = odrxAlloc(16);
    QCOMPARE(KTLB_GetDIB(dib, nullptr, nullptr), 0);
    void* own = dib.dib;
    QCOMPARE(dib.dib, own);
    QCOMPARE(dib.IsValid(), 1);
    QCOMPARE(dib.DestroyDibMem(nullptr), 0);
    // DestroyDibMem takes over the block passed to it and leaves the holder's own dib alone. The
    // result tells whether there was a block: 1 here, 0 for null.
    QCOMPARE(dib.DestroyDibMem(odrxAlloc(8)), 1);
    QCOMPARE(dib.dib, own);
    QCOMPARE(dib.OpenDIB(&file), 0);
    int size = 5;
    QCOMPARE(dib.ReadDIBBitmapInfo(&file, &size), static_cast<void*>(nullptr));
    QCOMPARE(size, 5);
    QCOMPARE(dib.BitmapFromDIB(nullptr), static_cast<void*>(nullptr));
    QCOMPARE(dib.CreateBIPalette(nullptr), static_cast<void*>(nullptr));
    QCOMPARE(dib.ColorTableSize(nullptr), 0);
    QCOMPARE(dib.DIBNumColors(nullptr), 0);
    QCOMPARE(dib.CreatePaletteFromRGBQUAD(nullptr, 0), static_cast<void*>(nullptr));
    QCOMPARE(dib.CreateDIBPalette(), static_cast<void*>(nullptr));
    QCOMPARE(file.pos(), qint64(0));
    // The first call finds a block, returns 1 and resets the pointer; because of that reset the
    // second call finds nothing and returns 0.
    QCOMPARE(dib.DestroyDib(), 1);
    QCOMPARE(dib.dib, static_cast<void*>(nullptr));
    QCOMPARE(dib.DestroyDib(), 0);
    QCOMPARE(dib.IsValid(), 1);
}

void ImageLibReadTest::readPackedFileHeader_data()
{
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("header"); // the 14 header bytes afterwards, little-endian

    // The fields take 2 + 4 + 2 + 2 + 4 = 14 bytes in the file, with no padding between them.
    const QByteArray complete = QByteArray("BM") + testwriters::le32(0x11223344) + testwriters::le16(0x5566)
        + testwriters::le16(0x7788) + testwriters::le32(54);
    // Must be the same byte as the filler set in readPackedFileHeader(), since fields beyond the
    // end of the file are expected to keep it.
    const QByteArray before(14, '\xEE');
    // The result counts only the bytes after the two-byte type, so a complete header gives 12 and
    // not 14.
    QTest::newRow("complete, at the start") << complete + "pixels" << 0 << 12 << complete;
    QTest::newRow("complete, further in") << QByteArray("xyz") + complete << 3 << 12 << complete;
    // Eight bytes cover the type, the size and the first reserved field. The result is 8 - 2 = 6,
    // and the last two fields keep the filler.
    QTest::newRow("cut in the fields") << complete.left(8) << 0 << 6 << complete.left(8) + before.mid(8);
    // The result is 0 here and also when nothing at all could be read; only the type field tells
    // the two apart.
    QTest::newRow("type only") << complete.left(2) << 0 << 0 << complete.left(2) + before.mid(2);
    QTest::newRow("nothing left") << complete << 14 << 0 << before;
}

void ImageLibReadTest::readPackedFileHeader()
{
    QFETCH(QByteArray, fileBytes);
    QFETCH(int, start);
    QFETCH(int, result);
    QFETCH(QByteArray, header);
    const QString bmp = path(QStringLiteral("picture.bmp"));
    QVERIFY(writeFile(bmp, fileBytes));
    QFile file(bmp);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.seek(start));
    tagBITMAPFILEHEADER fields;
    std::memset(&fields, 0xEE, sizeof fields);
    unsigned int position = 12345;

    QCOMPARE(C_DIB().ReadPackedFileHeader(&file, &fields, &position), result);

    // The position reported is where the header starts, not where reading stopped, and it is set
    // even when nothing could be read.
    QCOMPARE(position, unsigned(start));
    // The header is put together again field by field, so the comparison does not depend on
    // padding inside the struct.
    const QByteArray read = testwriters::le16(fields.bfType) + testwriters::le32(fields.bfSize)
        + testwriters::le16(fields.bfReserved1) + testwriters::le16(fields.bfReserved2)
        + testwriters::le32(fields.bfOffBits);
    QCOMPARE(read, header);
    // Reading moves the file past the header or to its end, whichever comes first: a start of 3
    // gives 17, and the eight-byte file gives 8.
    QCOMPARE(file.pos(), qMin(qint64(start) + 14, qint64(fileBytes.size())));
}

#if defined(__SANITIZE_ADDRESS__)
// Qt 5's offscreen platform plugin never frees its screen. Its allocations are
// told by the plugin's frames, which only the full unwinder finds (Qt is built
// without frame pointers).
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_options()
{
    // Keeps LeakSanitizer from listing the suppressions it matched after each run.
    return "print_suppressions=0";
}
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n";
}
#endif

// QPixmap needs a GUI application object, so the guiless variant of this macro would not do here.
QTEST_MAIN(ImageLibReadTest)
#include "tst_imagelib_read.moc"
