// The reading functions that say why not (DzReading.h): over sound and damaged
// slides, slide libraries and image libraries, each gives the code and reason of
// the fault it met, and reads exactly what the exported reader it stands for
// reads (the same answer, the same record).

#include "DoZuvoze.h"
#include "TestWriters.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace testwriters;

namespace {

// Selects the pair of calls a row goes through: a dz function returning a ReadStatus and the
// exported reader it must agree with. LibrarySlide and LibrarySlideOnly share the exported reader
// and the load function, and differ only in the entry types they accept.
enum class Reader { SlideFile, SlideFileLevel2, LibrarySlide, LibrarySlideOnly, Bitmap };

QByteArray goodSlide()
{
    return SlideWriter().vector(0, 0, 100, 100).colour(1).vector(100, 0, 0, 100).end().bytes();
}

// Longer than a slide header, so it is refused for its contents and not its length. Each byte is
// 0x78, which is why the expected reasons quote the test number 0x7878.
QByteArray notASlide()
{
    return QByteArray(40, 'x');
}

// Overwrites in place: as many bytes go out as come in, so the size and all later offsets hold as
// long as the patch lies inside the array. The array is taken by value, which leaves the shared
// fixtures intact for later rows.
QByteArray patched(QByteArray bytes, int at, const QByteArray& with)
{
    bytes.replace(at, with.size(), with);
    return bytes;
}

// Marks for rows whose file is not a file of bytes.
const QByteArray kNoFile("<none>");
// Both marks are compared by value in faultsAreNamed, so a row cannot use these exact bytes as
// file contents.
const QByteArray kDirectory("<directory>");

// Turns a record into comparable bytes, with a record that holds no data giving an empty array, so
// two records are compared by content and not by pointer.
QByteArray recordBytes(const SlideStruct& record)
{
    return record.data ? slideFileBytes(record) : QByteArray();
}

} // namespace

// Lets the enum travel through addColumn and QFETCH. The macro specializes a Qt template, so it
// has to stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Reader)
Q_DECLARE_METATYPE(dz::ReadCode)

class ReadingStatusTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the rows; if it fails, Qt Test runs none of them, so no row writes to an invalid
    // folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void faultsAreNamed_data();
    void faultsAreNamed();

private:
    // Shared by all rows and deleted with the test object. Each row makes its own path in it from
    // its name.
    QTemporaryDir m_dir;
};

// Builds the table for faultsAreNamed. Most faulty files are sound fixtures with one thing
// changed, so that the expected code and reason can come from that change alone. A new row needs a
// name of its own, because the name also becomes its file name.
void ReadingStatusTest::faultsAreNamed_data()
{
    // Rows must stream their values in this column order and with these types. A plain string
    // literal is stored as a QString, so it fits the name and reason columns.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QString>("name");
    QTest::addColumn<dz::ReadCode>("code");
    // The reason in full, or its beginning where it ends in "...".
    QTest::addColumn<QString>("reason");

    using P = dz::ReadCode;
    const QByteArray slide = goodSlide();
    // Layout the patches below rely on: a 32-byte header, then 36-byte directory entries with the
    // data offset 32 bytes into each, then the slide data. The directory has one entry more than
    // there are slides, so two slides put the first data at 32 + 36 * 3 = 140.
    const QByteArray slideLib = slideLibrary({entry("DOOR", slide), entry("WINDOW", slide)});
    const QByteArray bmp = bmpFile(QSize(4, 3), qRgb(200, 10, 10));
    // One entry for each outcome by type: ODD holds sound slide bytes under type code 9, so only
    // its type can be objected to, while FAKE passes as a slide by type and fails on its bytes.
    const QByteArray imageLib = imageLibrary({entry("PIC", bmp, kImageTypeBitmap), entry("DOOR", slide),
                                              entry("META", placeableMetafile(), kImageTypeMetafile),
                                              entry("ODD", slide, 9), entry("FAKE", notASlide())});
    // Slide library offsets: the first entry's at 64, the second's at 100.
    const qint64 firstData = 32 + 36 * 3;

    QTest::newRow("slide file, sound") << slide << Reader::SlideFile << QString() << P::None << QString();
    QTest::newRow("slide file, missing") << kNoFile << Reader::SlideFile << QString() << P::CannotOpen << "no such file";
    QTest::newRow("slide file, a directory") << kDirectory << Reader::SlideFile << QString() << P::CannotOpen
                                             << "is a directory";
    QTest::newRow("slide file, empty") << QByteArray() << Reader::SlideFile << QString() << P::NotASlide
                                       << "not a slide: 0 byte...";
    // Bytes 29 and 30 hold the byte-order test number. Type and level stay as they were, so the
    // reason still reports 86 and 2.
    QTest::newRow("slide file, wrong test number")
        << patched(slide, 29, QByteArray(2, '\0')) << Reader::SlideFile << QString() << P::NotASlide
        << "a slide header of a kind not known: type 86, level 2, byte-order test number 0x0000 (a level-2 slide has "
           "0x1234 or 0x3412; an old-format slide has type 56 and level 1)";
    QTest::newRow("slide file, a slide library") << slideLib << Reader::SlideFile << QString() << P::IsALibrary
                                                 << "is a slide library, not a slide; name the entry after the library";
    QTest::newRow("slide file, an image library")
        << imageLib << Reader::SlideFile << QString() << P::IsALibrary
        << "is an image library, not a slide; name the entry after the library";
    QTest::newRow("old-format slide file") << asOldFormat(slide, true) << Reader::SlideFile << QString() << P::None
                                           << QString();
    QTest::newRow("old-format slide file, level 2 only")
        << asOldFormat(slide, false) << Reader::SlideFileLevel2 << QString() << P::NotASlide
        << "an old-format (level 1) slide, where only level-2 slides are read";
    QTest::newRow("slide file, level 2 only, sound") << slide << Reader::SlideFileLevel2 << QString() << P::None
                                                     << QString();

    QTest::newRow("slide library, sound, letter case ignored")
        << slideLib << Reader::LibrarySlide << "wInDoW" << P::None << QString();
    QTest::newRow("library, missing") << kNoFile << Reader::LibrarySlide << "DOOR" << P::CannotOpen << "no such file";
    QTest::newRow("library, neither kind") << notASlide() << Reader::LibrarySlide << "DOOR" << P::NotALibrary
                                           << "not a slide library or image library";
    QTest::newRow("library, too short to tell") << QByteArray(10, 'x') << Reader::LibrarySlide << "DOOR"
                                                << P::NotALibrary << "not a slide library or image library: only 10 byte...";
    QTest::newRow("slide library without slides") << slideLibrary({}) << Reader::LibrarySlide << "DOOR" << P::NoEntries
                                                  << "the slide library holds no slides";
    QTest::newRow("slide library, no such slide") << slideLib << Reader::LibrarySlide << "GATE" << P::NoSuchEntry
                                                  << "no slide named GATE";
    // The second entry's offset field is at 32 + 36 + 32 = 100 and now holds 140 - 8 = 132, which
    // puts the end of DOOR before its start at 140. The reason spells the name as stored, though
    // the row asks for "door".
    QTest::newRow("slide library, the next entry before it")
        << patched(slideLib, 32 + 36 + 32, le32(uint32_t(firstData - 8))) << Reader::LibrarySlide << "door"
        << P::DamagedEntry
        << QStringLiteral("the slide DOOR is damaged: the next entry starts at byte %1, before its own start at %2")
               .arg(firstData - 8)
               .arg(firstData);
    const QByteArray oneSlideLib = slideLibrary({entry("DOOR", slide)});
    // The only entry's offset field is at 32 + 32 = 64; 5000 lies far beyond this small file.
    QTest::newRow("slide library, data past the end")
        << patched(oneSlideLib, 32 + 32, le32(5000)) << Reader::LibrarySlide << "DOOR" << P::DamagedEntry
        << QStringLiteral("the slide DOOR is damaged: its data start at byte 5000, past the end of the file at %1")
               .arg(oneSlideLib.size());
    QTest::newRow("slide library, shorter than a header")
        << slideLibrary({entry("DOOR", slide.left(10))}) << Reader::LibrarySlide << "DOOR" << P::DamagedEntry
        << "the slide DOOR is damaged: a slide of 10 byte...";
    QTest::newRow("slide library, not a slide")
        << slideLibrary({entry("FAKE", notASlide())}) << Reader::LibrarySlide << "fake" << P::NotASlide
        << "the entry FAKE: not a slide: byte-order test number 0x7878, expected 0x1234 or 0x3412, and not an "
           "old-format slide either";

    QTest::newRow("image library, slide entry") << imageLib << Reader::LibrarySlideOnly << "door" << P::None << QString();
    QTest::newRow("image library, emptied") << imageLibrary({}, 0) << Reader::LibrarySlide << "DOOR" << P::NoEntries
                                            << "has no entries";
    // The entry count is at byte 12. The cast stores -5 as 0xFFFFFFFB, which gives -5 again when
    // read as a signed number.
    QTest::newRow("image library, negative count")
        << patched(imageLib, 12, le32(uint32_t(-5))) << Reader::LibrarySlide << "DOOR" << P::DamagedDirectory
        << "its header gives a negative number of entries (-5)";
    // The second argument sets the count in the header apart from the entries written: here it
    // claims 3 and the file has 1.
    QTest::newRow("image library, directory cut short")
        << imageLibrary({entry("DOOR", slide)}, 3) << Reader::LibrarySlide << "DOOR" << P::DamagedDirectory
        << "the directory ends early: 1 of its 3 entries are in the file";
    QTest::newRow("image library, no such entry") << imageLib << Reader::LibrarySlideOnly << "NOPE" << P::NoSuchEntry
                                                  << "no entry named NOPE";
    QTest::newRow("image library, a bitmap where a slide is asked")
        << imageLib << Reader::LibrarySlideOnly << "pic" << P::WrongType << "the entry PIC is a bitmap, not a slide";
    QTest::newRow("image library, a metafile where a slide is asked")
        << imageLib << Reader::LibrarySlideOnly << "meta" << P::WrongType << "the entry META is a metafile, not a slide";
    QTest::newRow("image library, an unknown type where a slide is asked")
        << imageLib << Reader::LibrarySlideOnly << "ODD" << P::WrongType << "the entry ODD has the unknown type code 9";
    // The same entry as in the row before, now read with any type allowed: the type code no longer
    // matters and the slide bytes are sound.
    QTest::newRow("image library, an unknown type read as any")
        << imageLib << Reader::LibrarySlide << "ODD" << P::None << QString();
    QTest::newRow("image library, not a slide") << imageLib << Reader::LibrarySlideOnly << "FAKE" << P::NotASlide
                                                << "the entry FAKE: not a slide: byte-order test number 0x7878, "
                                                   "expected 0x1234 or 0x3412, and not an old-format slide either";
    const QByteArray cutLib = imageLibrary({entry("DOOR", slide)});
    // The only entry's data run to the end of the file, so the uncut size is where they should end
    // and the cut size is where the file now stops.
    QTest::newRow("image library, data past the end")
        << cutLib.left(cutLib.size() - 10) << Reader::LibrarySlide << "DOOR" << P::DamagedEntry
        << QStringLiteral("the entry DOOR is damaged: its data end at byte %1, past the end of the file at %2")
               .arg(cutLib.size())
               .arg(cutLib.size() - 10);

    QTest::newRow("bitmap entry, sound") << imageLib << Reader::Bitmap << "Pic" << P::None << QString();
    QTest::newRow("bitmap entry, a slide") << imageLib << Reader::Bitmap << "DOOR" << P::WrongType
                                           << "the entry DOOR is a slide, not a bitmap";
    QTest::newRow("bitmap entry, a metafile") << imageLib << Reader::Bitmap << "META" << P::WrongType
                                              << "the entry META is a metafile, not a bitmap";
    QTest::newRow("bitmap entry, no such") << imageLib << Reader::Bitmap << "NOPE" << P::NoSuchEntry
                                           << "no entry named NOPE";
    QTest::newRow("bitmap entry, of a slide library") << slideLib << Reader::Bitmap << "DOOR" << P::NotALibrary
                                                      << "not an image library";
    QTest::newRow("bitmap entry, missing library") << kNoFile << Reader::Bitmap << "PIC" << P::CannotOpen
                                                   << "no such file";
    const QByteArray bitmapLib = imageLibrary({entry("PIC", bmp, kImageTypeBitmap)});
    QTest::newRow("bitmap entry, data past the end")
        << bitmapLib.left(bitmapLib.size() - 1) << Reader::Bitmap << "PIC" << P::DamagedEntry
        << QStringLiteral("the entry PIC is damaged: its data end at byte %1, past the end of the file at %2")
               .arg(bitmapLib.size())
               .arg(bitmapLib.size() - 1);
}

// Runs once per row: puts the row's file on disk, reads it with the dz function and the exported
// reader, then checks the status against the table and the two answers against each other.
void ReadingStatusTest::faultsAreNamed()
{
    QFETCH(QByteArray, file);
    QFETCH(Reader, reader);
    QFETCH(QString, name);
    QFETCH(dz::ReadCode, code);
    QFETCH(QString, reason);

    QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    // A kNoFile row creates nothing, so its path stays missing and the open fails.
    if (file == kDirectory)
        QVERIFY(QDir().mkpath(path));
    else if (file != kNoFile)
        QVERIFY(writeFile(path, file));

    // The status, and what the exported reader it stands for answers on the same file.
    dz::ReadStatus status;
    bool exportedRead = false;
    // Zeroed because a failed read may leave them unfilled, and both are still inspected or
    // destroyed at the end.
    SlideStruct loaded{};
    SlideStruct exported{};
    switch (reader) {
    case Reader::SlideFile:
        status = dz::loadSlideFile(path, &loaded);
        exportedRead = dz::readSlideFile(path, &exported) == 1;
        break;
    case Reader::SlideFileLevel2:
        // Level2Only is the form that matches OpenSlideFile; the default formats match
        // readSlideFile, which also takes old-format slides.
        status = dz::loadSlideFile(path, &loaded, dz::SlideFormats::Level2Only);
        exportedRead = CDoZuvoze::OpenSlideFile(path, &exported) == 1;
        break;
    case Reader::LibrarySlide:
    case Reader::LibrarySlideOnly: {
        status = dz::loadLibrarySlide(path, name, &loaded,
                                      reader == Reader::LibrarySlide ? dz::EntryTypes::Any : dz::EntryTypes::SlideOnly);
        exportedRead = dz::readLibrarySlide(&exported, path, name) == 1;
        // The slide-only read refuses what the exported reader would read as a slide.
        if (status.code == dz::ReadCode::WrongType)
            exportedRead = false;
        break;
    }
    case Reader::Bitmap: {
        QPixmap pixmap, exportedPixmap;
        status = dz::loadBitmapEntry(path, name, &pixmap);
        exportedRead = CDoZuvoze::KTLB_DrawBMPFromILB(exportedPixmap, path, name) == 1;
        // Checked for failed reads too: both pixmaps start null, and two null images compare
        // equal.
        QCOMPARE(pixmap.toImage(), exportedPixmap.toImage());
        // Needed because the comparison above would also pass if both readers reported success and
        // left their pixmaps null.
        if (status.ok())
            QVERIFY(!pixmap.isNull());
        break;
    }
    }

    QCOMPARE(status.code, code);
    // The three dots are cut off before the prefix check, so "not a slide: 0 byte..." accepts any
    // ending after "0 byte".
    if (reason.endsWith(QLatin1String("...")))
        QVERIFY2(status.reason.startsWith(reason.chopped(3)), qPrintable(status.reason));
    else
        QCOMPARE(status.reason, reason);
    QCOMPARE(status.ok(), exportedRead);
    // Bitmap rows never fill the records, so there is nothing to compare for them.
    if (status.ok() && reader != Reader::Bitmap)
        QCOMPARE(recordBytes(loaded), recordBytes(exported));
    // The file read is named, once one opened.
    QCOMPARE(status.file.isEmpty(), status.code == dz::ReadCode::CannotOpen);
    // For a library entry the reason puts the entry's name before the header's own reason, as in
    // "the entry FAKE: not a slide: ...", so only the ending is compared. The emptiness check
    // matters because every string ends with an empty one.
    if (status.code == dz::ReadCode::NotASlide)
        QVERIFY(status.reason.endsWith(status.headerReason) && !status.headerReason.isEmpty());
    CDoZuvoze::DestroySlideData(&loaded);
    CDoZuvoze::DestroySlideData(&exported);
}

// Creates the application object that QPixmap needs in the bitmap rows.
QTEST_MAIN(ReadingStatusTest)
#include "tst_reading_status.moc"
