// Entry names are matched by one rule wherever a name is looked up: the slide
// library and image library lookups, which compare the stored bytes, and the
// listed directory's find, which compares decoded names, find the same entry.
// Names are bytes: under the byte-exact codec a change by name, made through the
// library or the tool, reaches the entry stored with those bytes and no other,
// and where a lossy decoding makes two stored names alike a change is refused.

#include "DoZuvoze.h"
#include "DzLibraryChange.h"
#include "DzNameCodec.h"
#include "DzSlideLibraryChange.h"
#include "ProgramRun.h"
#include "TestWriters.h"

#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <cstdlib>
#include <cstring>

using namespace testwriters;

namespace {

// The slide of entry i: told apart by its high X.
QByteArray slideOf(int i)
{
    // Entry 0 is written with 100 and entry 2 with 102 while the vector stays the same, so
    // comparing headers is enough to tell which entry a lookup returned.
    return SlideWriter(uint16_t(100 + i), 50).vector(0, 0, 10, 10).end().bytes();
}

// Names told apart only by bytes that are no UTF-8: 0xFF, 0xE9, and the Latin-1
// umlauts of TÄR and TÜR.
const QList<QByteArray> kNonUtf8Names{"\xff", "\xe9", "T\xc4R", "T\xdcR"};

// Takes the stored bytes in directory order rather than decoded text, so two names that decode
// alike still show up as different in a comparison.
QList<QByteArray> storedNames(const QString& path)
{
    QList<QByteArray> names;
    for (const dz::LibraryEntry& entry : dz::readLibraryDirectory(path).entries)
        names << entry.storedName;
    return names;
}

// A file that cannot be opened gives an empty array, the same result as an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Entry i gets names.at(i) and slideOf(i), so an index into the name list is also the entry's
// place in the written library. The expected lists of the tests rely on this order. The result
// must be checked, since a failed write would leave an earlier row's file in place.
bool writeLibrary(const QString& path, bool slideKind, const QList<QByteArray>& names)
{
    QList<NamedBytes> entries;
    for (int i = 0; i < names.size(); ++i)
        entries << entry(names.at(i), slideOf(i));
    return writeFile(path, slideKind ? slideLibrary(entries) : imageLibrary(entries));
}

} // namespace

// Qt Test calls each _data slot first and then runs the slot of the same name once per row, so
// every row has to build its own library before it reads or changes one.
class EntryNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void oneRuleEverywhere_data();
    void oneRuleEverywhere();
    void toolTakesTheEntryTheReadersRead_data();
    void toolTakesTheEntryTheReadersRead();
    void changesReachTheEntryOfTheirBytes_data();
    void changesReachTheEntryOfTheirBytes();
    void lossyDecodingNeverChoosesTheEntry_data();
    void lossyDecodingNeverChoosesTheEntry();

private:
    // Shared by all slots and rows and removed with the test object. File names are fixed within a
    // test, so each row overwrites the library of the row before.
    QTemporaryDir m_dir;
};

// The column found is the index in stored of the entry that every lookup must return, or -1 when
// none may match.
void EntryNamesTest::oneRuleEverywhere_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QList<QByteArray>>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<int>("found");

    const QByteArray utf8("UTF-8");
    const QList<QByteArray> doors{"Door", "DOOR", "Plan"};
    QTest::newRow("other case") << utf8 << doors << "dOOR" << 0;
    // DOOR is stored as entry 1, but entry 0, Door, already matches without regard to case, so 0
    // is expected: an exact spelling gets no preference over an earlier match.
    QTest::newRow("the second's own spelling finds the first") << utf8 << doors << "DOOR" << 0;
    QTest::newRow("last entry") << utf8 << doors << "plan" << 2;
    QTest::newRow("longer") << utf8 << doors << "Doors" << -1;
    QTest::newRow("shorter") << utf8 << doors << "Doo" << -1;
    QTest::newRow("empty") << utf8 << doors << "" << -1;
    // The explicit length of 5 keeps the NUL and the letters after it in the string. Without it
    // the conversion would stop at the NUL and the row would only ask for "Do".
    QTest::newRow("a NUL inside") << utf8 << doors << QString::fromLatin1("Do\0or", 5) << -1;
    // [ is 0x5B and { is 0x7B, the same distance of 0x20 as between A and a. A fold that merely
    // ignored that bit would match these two names.
    QTest::newRow("punctuation is not folded") << utf8 << QList<QByteArray>{"x", "a[b", "y"} << "A{B" << -1;
    // U+212A lowercases to a plain k but takes three bytes in UTF-8, so the asked and the stored
    // name match here although their encoded lengths differ.
    QTest::newRow("Kelvin sign asked, k stored") << utf8 << QList<QByteArray>{"x", "Kelvin", "y"}
                                                 << QString::fromUtf16(u"\u212Aelvin") << 1;
    QTest::newRow("Kelvin sign stored, k asked") << utf8 << QList<QByteArray>{"x", "y", "\xe2\x84\xaa"} << "k" << 2;
    QTest::newRow("UTF-8 umlaut, other case") << utf8 << QList<QByteArray>{"x", "T\xc3\xbcr", "y"}
                                              << QString::fromUtf16(u"T\u00dcR") << 1;
    // The first two stored bytes match "ab" without regard to case, but the name goes on with the
    // two bytes of an umlaut, so a match of the ASCII start alone must not count.
    QTest::newRow("ASCII start, then other bytes") << utf8 << QList<QByteArray>{"AB\xc3\x9c", "x", "y"} << "ab" << -1;
    // The byte 0xFC is an umlaut in Latin-1 and no valid UTF-8, so this row needs its own codec
    // for the asked name to meet the stored one.
    QTest::newRow("Latin-1 umlaut, other case") << QByteArray("ISO-8859-1") << QList<QByteArray>{"x", "y", "T\xfcr"}
                                                << QString::fromUtf16(u"t\u00dcR") << 2;
    QTest::newRow("32 bytes") << utf8 << QList<QByteArray>{"x", QByteArray(32, 'L'), "y"} << QString(32, 'l') << 1;
    // The asked name is one letter longer than the stored one and must not be cut to 32 to make it
    // fit.
    QTest::newRow("33 bytes asked") << utf8 << QList<QByteArray>{"x", QByteArray(32, 'L'), "y"} << QString(33, 'l')
                                    << -1;
}

// Writes the same names into a slide library and an image library, asks four lookups for one name
// under the row's codec, and only then compares the answers with the one expected index.
void EntryNamesTest::oneRuleEverywhere()
{
    QFETCH(QByteArray, codec);
    QFETCH(QList<QByteArray>, stored);
    QFETCH(QString, asked);
    QFETCH(int, found);

    QList<NamedBytes> slides;
    QList<NamedBytes> images;
    for (int i = 0; i < stored.size(); ++i) {
        slides << entry(stored.at(i), slideOf(i));
        // The image library's entries are told apart by their types: bitmap, metafile, slide.
        images << entry(stored.at(i), slideOf(i), uint16_t(i));
    }
    const QString slideLibraryPath = m_dir.filePath(QStringLiteral("names.slb"));
    const QString imageLibraryPath = m_dir.filePath(QStringLiteral("names.lib"));
    QVERIFY(writeFile(slideLibraryPath, slideLibrary(slides)));
    QVERIFY(writeFile(imageLibraryPath, imageLibrary(images)));

    // The locale codec is global to the process, so the old one is kept and put back before the
    // comparisons: a failing QCOMPARE returns at once and would otherwise leave the row's codec
    // set for later rows.
    QTextCodec* previous = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName(codec));
    SlideStruct record;
    // Zeroed first so that the test of record.data below reads a defined value even when the
    // lookup finds nothing and fills in nothing.
    std::memset(&record, 0, sizeof record);
    const int slideFound = CDoZuvoze::KTLB_GetSLDandStruct(&record, slideLibraryPath, asked);
    // The constructor copies the header bytes, so the comparison further down does not depend on
    // the record any more.
    const QByteArray header(reinterpret_cast<const char*>(record.header), kSlideHeaderSize);
    if (record.data)
        odrxFree(record.data);
    const unsigned short type = CDoZuvoze::KTLB_GetImageType(imageLibraryPath, asked);
    const int inSlideLibrary = dz::readLibraryDirectory(slideLibraryPath).find(asked);
    const int inImageLibrary = dz::readLibraryDirectory(imageLibraryPath).find(asked);
    QTextCodec::setCodecForLocale(previous);

    QCOMPARE(slideFound, found >= 0 ? 1 : 0);
    if (found >= 0)
        QCOMPARE(header, slideOf(found).left(kSlideHeaderSize));
    // Entry i was stored with type i, so the returned type is itself the index: finding entry 2
    // gives 2. A miss is expected as 0xFFFF, which no row uses as an index.
    QCOMPARE(int(type), found >= 0 ? found : 0xFFFF);
    QCOMPARE(inSlideLibrary, found);
    QCOMPARE(inImageLibrary, found);
}

void EntryNamesTest::toolTakesTheEntryTheReadersRead_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("dump") << "dump";
    QTest::newRow("extract") << "extract";
}

// An old-format slide is shown with the 34 header bytes it is stored with, read
// again from its entry: that is the entry the readers read, not one spelt exactly
// as asked. The two headers differ only in the aspect double's last bits, which
// the record's level-2 form cannot tell apart.
void EntryNamesTest::toolTakesTheEntryTheReadersRead()
{
    if (!testsupport::toolMissing().isEmpty())
        QSKIP("the tool is not built");
    QFETCH(QString, command);
    const QByteArray first = SlideWriter(639, 349).aspectRatio(1.5).vector(10, 20, 300, 200).end().oldFormatBytes();
    const QByteArray second =
        SlideWriter(639, 349).aspectRatio(1.5 + 1e-12).vector(10, 20, 300, 200).end().oldFormatBytes();
    // Guards the premise of the test: if both aspect values were written as the same bytes, equal
    // output for the two names would prove nothing.
    QVERIFY(first != second);
    const QString path = m_dir.filePath(QStringLiteral("old.lib"));
    QVERIFY(writeFile(path, imageLibrary({entry("Door", first), entry("DOOR", second)})));
    const QStringList output{QStringLiteral("-o"), QStringLiteral("-")};
    const testsupport::ProgramRun asFirst = testsupport::runTool(QStringList{command, path, "Door"} + output);
    // Door is entry 0 and also matches DOOR, so asking for the second spelling must still print
    // what the first entry holds.
    const testsupport::ProgramRun asSecond = testsupport::runTool(QStringList{command, path, "DOOR"} + output);
    QCOMPARE(asFirst.exitCode, 0);
    QCOMPARE(asSecond.exitCode, 0);
    QCOMPARE(asSecond.rawOut, asFirst.rawOut);
    // Equal output alone would also hold if both runs had read the second entry. For extract the
    // raw bytes are therefore compared with the first slide as written.
    if (command == QLatin1String("extract"))
        QCOMPARE(asFirst.rawOut, first);
}

void EntryNamesTest::changesReachTheEntryOfTheirBytes_data()
{
    QTest::addColumn<bool>("slideKind");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("byTool");
    QTest::addColumn<int>("target");
    // Two kinds, two changes, two routes and four names give 32 rows. The row tag shows the name
    // in hex, 54c452 for the third one, because the bytes themselves are no UTF-8.
    for (const bool slideKind : {true, false}) {
        for (const char* change : {"delete", "rename"}) {
            for (const bool byTool : {false, true}) {
                for (int target = 0; target < kNonUtf8Names.size(); ++target) {
                    QTest::addRow("%s %s %s %s", slideKind ? "slide library" : "image library", change,
                                  byTool ? "tool" : "library", kNonUtf8Names.at(target).toHex().constData())
                        << slideKind << QString::fromLatin1(change) << byTool << target;
                }
            }
        }
    }
}

void EntryNamesTest::changesReachTheEntryOfTheirBytes()
{
    QFETCH(bool, slideKind);
    QFETCH(QString, change);
    QFETCH(bool, byTool);
    QFETCH(int, target);
    if (byTool && !testsupport::toolMissing().isEmpty())
        QSKIP("the tool is not built");
    QTextCodec* previous = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QVERIFY(dz::installByteExactNameCodec());
    const QString path = m_dir.filePath(slideKind ? QStringLiteral("bytes.slb") : QStringLiteral("bytes.lib"));
    QVERIFY(writeLibrary(path, slideKind, kNonUtf8Names));
    // Decoding has to follow the installation of the byte-exact codec, because plain UTF-8 would
    // turn both 0xFF and 0xE9 into U+FFFD and the target would be lost.
    const QString name = dz::nameFromBytes(kNonUtf8Names.at(target));
    // The new name is no valid UTF-8 either, so a rename must carry such bytes both when finding
    // the entry and when storing the name.
    const QByteArray newBytes("N\xd6");
    const QString newName = dz::nameFromBytes(newBytes);
    // The round trip from bytes to text and back is the premise of the rest: the change is asked
    // for by text but must reach these exact bytes.
    QCOMPARE(dz::nameToBytes(name), kNonUtf8Names.at(target));

    // Both routes report into this one string, and empty stands for success: the tool by exit code
    // 0, the library by an empty reason.
    QString problem;
    if (byTool) {
        const QStringList arguments = change == QLatin1String("delete") ? QStringList{change, path, name}
                                                                         : QStringList{change, path, name, newName};
        const testsupport::ProgramRun run = testsupport::runTool(arguments);
        problem = run.exitCode == 0 ? QString() : run.err;
    } else {
        dz::ChangeStatus status;
        if (change == QLatin1String("delete"))
            status = slideKind ? dz::deleteSlideLibraryEntry(path, name) : dz::deleteImageLibEntry(path, name);
        else
            status = slideKind ? dz::renameSlideLibraryEntry(path, name, newName)
                               : dz::renameImageLibEntry(path, name, newName);
        problem = status.reason;
    }
    const QList<QByteArray> left = storedNames(path);
    QTextCodec::setCodecForLocale(previous);

    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Deleting target 1 must leave entries 0, 2 and 3 in that order, and renaming it must put the
    // new bytes in the same place. Comparing the whole list also shows that no other entry was
    // touched.
    QList<QByteArray> expected = kNonUtf8Names;
    if (change == QLatin1String("delete"))
        expected.removeAt(target);
    else
        expected[target] = newBytes;
    QCOMPARE(left, expected);
}

void EntryNamesTest::lossyDecodingNeverChoosesTheEntry_data()
{
    QTest::addColumn<bool>("slideKind");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<QByteArray>>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<int>("changed"); // the entry changed, -1: refused
    const QString replacement(QChar(0xFFFD));
    // Neither 0xFF nor 0xE9 is valid here, so entries 1 and 2 both read as U+FFFD and asking for
    // that character cannot tell them apart.
    const QList<QByteArray> twoLossy{"a", "\xff", "\xe9"};
    // Only entry 0 reads as U+FFFD, so the name is lossy but still points to one entry and the
    // change goes through.
    const QList<QByteArray> oneLossy{"\xff", "a"};
    // The asked character encodes to exactly the bytes of entry 1, yet entry 0 reads the same, so
    // even this exact match is refused.
    const QList<QByteArray> lossyAndText{"\xff", "\xef\xbf\xbd"}; // U+FFFD stored as UTF-8
    // 0xC4 and 0xDC each begin a two-byte sequence that the R does not complete, so both names
    // read as T, U+FFFD, R.
    const QList<QByteArray> umlauts{"T\xc4R", "T\xdcR"};
    for (const bool slideKind : {true, false}) {
        const char* kind = slideKind ? "slide library" : "image library";
        for (const char* change : {"delete", "rename", "replace"}) {
            QTest::addRow("%s %s, two read alike", kind, change)
                << slideKind << QString::fromLatin1(change) << twoLossy << replacement << -1;
            QTest::addRow("%s %s, one reads so", kind, change)
                << slideKind << QString::fromLatin1(change) << oneLossy << replacement << 0;
        }
        QTest::addRow("%s, lossy and a stored U+FFFD", kind)
            << slideKind << "delete" << lossyAndText << replacement << -1;
        QTest::addRow("%s, Latin-1 umlauts", kind)
            << slideKind << "delete" << umlauts << QString::fromUtf16(u"T\uFFFDR") << -1;
    }
    // Letter case is the readers' rule, no lossy decoding: the first is taken.
    QTest::addRow("slide library, letter case") << true << "delete" << QList<QByteArray>{"Door", "DOOR"}
                                                << "door" << 0;
}

// Under plain UTF-8 every byte that is no UTF-8 reads as U+FFFD.
void EntryNamesTest::lossyDecodingNeverChoosesTheEntry()
{
    QFETCH(bool, slideKind);
    QFETCH(QString, change);
    QFETCH(QList<QByteArray>, stored);
    QFETCH(QString, asked);
    QFETCH(int, changed);
    const QString path = m_dir.filePath(slideKind ? QStringLiteral("lossy.slb") : QStringLiteral("lossy.lib"));
    QVERIFY(writeLibrary(path, slideKind, stored));
    // Only the replace rows use this slide. It is built for index 7, beyond the at most three
    // entries stored, so it equals none of their slides.
    const QString source = m_dir.filePath(QStringLiteral("new.sld"));
    const QByteArray newSlide = slideOf(7);
    QVERIFY(writeFile(source, newSlide));
    // Taken after the library is written and before the change, so that a refusal can be checked
    // against the whole file and not just its names.
    const QByteArray before = fileBytes(path);

    QTextCodec* previous = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    dz::ChangeStatus status;
    if (change == QLatin1String("delete"))
        status = slideKind ? dz::deleteSlideLibraryEntry(path, asked) : dz::deleteImageLibEntry(path, asked);
    else if (change == QLatin1String("rename"))
        status = slideKind ? dz::renameSlideLibraryEntry(path, asked, "NEW") : dz::renameImageLibEntry(path, asked, "NEW");
    else
        status = slideKind ? dz::replaceSlideLibraryEntry(path, asked, source)
                           : dz::replaceImageLibEntry(path, asked, source, kImageTypeSlide);
    // Read while the row's codec is still set. The codec is then restored before the checks, which
    // may return early.
    const dz::LibraryDirectory after = dz::readLibraryDirectory(path);
    QTextCodec::setCodecForLocale(previous);

    // A refusal must name the ambiguity, be reported for the arguments step and leave every byte
    // of the library as it was. Nothing after this applies to such rows.
    if (changed < 0) {
        QCOMPARE(status.code, dz::ChangeCode::Failed);
        QCOMPARE(status.step, dz::ChangeStatus::Step::Arguments);
        QVERIFY2(status.reason.contains(QLatin1String("ambiguous")), qPrintable(status.reason));
        QCOMPARE(fileBytes(path), before);
        return;
    }
    QVERIFY2(status.ok(), qPrintable(status.reason));
    // A replace changes neither names nor order, so for it the stored list is already the expected
    // one.
    QList<QByteArray> expected = stored;
    if (change == QLatin1String("delete"))
        expected.removeAt(changed);
    else if (change == QLatin1String("rename"))
        expected[changed] = "NEW";
    QList<QByteArray> names;
    for (const dz::LibraryEntry& entry : after.entries)
        names << entry.storedName;
    QCOMPARE(names, expected);
    // The names cannot show that a replace took place, so the size of the changed entry is
    // compared with the length of the new slide.
    if (change == QLatin1String("replace"))
        QCOMPARE(after.entries.at(changed).size, qint64(newSlide.size()));
}

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc file
// has to be included after it because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(EntryNamesTest)
#include "tst_entry_names.moc"
