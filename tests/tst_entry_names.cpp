// Entry names are matched by one rule wherever a name is looked up: the slide
// library and image library lookups, which compare the stored bytes, and the
// listed directory's find, which compares decoded names, find the same entry.

#include "DoZuvoze.h"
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
    return SlideWriter(uint16_t(100 + i), 50).vector(0, 0, 10, 10).end().bytes();
}

} // namespace

class EntryNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void oneRuleEverywhere_data();
    void oneRuleEverywhere();
    void toolTakesTheEntryTheReadersRead_data();
    void toolTakesTheEntryTheReadersRead();

private:
    QTemporaryDir m_dir;
};

void EntryNamesTest::oneRuleEverywhere_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QList<QByteArray>>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<int>("found");

    const QByteArray utf8("UTF-8");
    const QList<QByteArray> doors{"Door", "DOOR", "Plan"};
    QTest::newRow("other case") << utf8 << doors << "dOOR" << 0;
    QTest::newRow("the second's own spelling finds the first") << utf8 << doors << "DOOR" << 0;
    QTest::newRow("last entry") << utf8 << doors << "plan" << 2;
    QTest::newRow("longer") << utf8 << doors << "Doors" << -1;
    QTest::newRow("shorter") << utf8 << doors << "Doo" << -1;
    QTest::newRow("empty") << utf8 << doors << "" << -1;
    QTest::newRow("a NUL inside") << utf8 << doors << QString::fromLatin1("Do\0or", 5) << -1;
    QTest::newRow("punctuation is not folded") << utf8 << QList<QByteArray>{"x", "a[b", "y"} << "A{B" << -1;
    QTest::newRow("Kelvin sign asked, k stored") << utf8 << QList<QByteArray>{"x", "Kelvin", "y"}
                                                 << QString::fromUtf16(u"\u212Aelvin") << 1;
    QTest::newRow("Kelvin sign stored, k asked") << utf8 << QList<QByteArray>{"x", "y", "\xe2\x84\xaa"} << "k" << 2;
    QTest::newRow("UTF-8 umlaut, other case") << utf8 << QList<QByteArray>{"x", "T\xc3\xbcr", "y"}
                                              << QString::fromUtf16(u"T\u00dcR") << 1;
    QTest::newRow("ASCII start, then other bytes") << utf8 << QList<QByteArray>{"AB\xc3\x9c", "x", "y"} << "ab" << -1;
    QTest::newRow("Latin-1 umlaut, other case") << QByteArray("ISO-8859-1") << QList<QByteArray>{"x", "y", "T\xfcr"}
                                                << QString::fromUtf16(u"t\u00dcR") << 2;
    QTest::newRow("32 bytes") << utf8 << QList<QByteArray>{"x", QByteArray(32, 'L'), "y"} << QString(32, 'l') << 1;
    QTest::newRow("33 bytes asked") << utf8 << QList<QByteArray>{"x", QByteArray(32, 'L'), "y"} << QString(33, 'l')
                                    << -1;
}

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

    QTextCodec* previous = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName(codec));
    SlideStruct record;
    std::memset(&record, 0, sizeof record);
    const int slideFound = CDoZuvoze::KTLB_GetSLDandStruct(&record, slideLibraryPath, asked);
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
    QVERIFY(first != second);
    const QString path = m_dir.filePath(QStringLiteral("old.lib"));
    QVERIFY(writeFile(path, imageLibrary({entry("Door", first), entry("DOOR", second)})));
    const QStringList output{QStringLiteral("-o"), QStringLiteral("-")};
    const testsupport::ProgramRun asFirst = testsupport::runTool(QStringList{command, path, "Door"} + output);
    const testsupport::ProgramRun asSecond = testsupport::runTool(QStringList{command, path, "DOOR"} + output);
    QCOMPARE(asFirst.exitCode, 0);
    QCOMPARE(asSecond.exitCode, 0);
    QCOMPARE(asSecond.rawOut, asFirst.rawOut);
    if (command == QLatin1String("extract"))
        QCOMPARE(asFirst.rawOut, first);
}

QTEST_GUILESS_MAIN(EntryNamesTest)
#include "tst_entry_names.moc"
