// The slide library changes on copies of the real slide libraries: every change
// is made, and every slide it does not touch keeps its bytes and its name.

#include "DzLibraries.h"
#include "DzSlideLibraryChange.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace testwriters;

namespace {

struct Slide
{
    QByteArray name;
    QByteArray bytes;
    // Lets QCOMPARE check whole lists, so a change in order fails just as a changed name or byte
    // does.
    bool operator==(const Slide& other) const { return name == other.name && bytes == other.bytes; }
};

// Cuts each slide out of the raw file by its directory offset and size, so the comparison does not
// depend on a slide reader.
QList<Slide> slidesOf(const QString& path)
{
    const QByteArray file = readFile(path);
    QList<Slide> slides;
    for (const dz::LibraryEntry& entry : dz::readLibraryDirectory(path).entries)
        slides.append({entry.storedName, file.mid(int(entry.dataOffset), int(entry.size))});
    return slides;
}

} // namespace

class RealDataSlideLibChangeTest : public QObject
{
    Q_OBJECT
private slots:
    void changesKeepTheOtherSlides();
};

void RealDataSlideLibChangeTest::changesKeepTheOtherSlides()
{
    const QDir realData(testsupport::realDataDir());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath("copy.slb");
    const QString added = dir.filePath("added.sld");
    const QByteArray addedBytes = SlideWriter(90, 60).colour(2).vector(1, 2, 80, 50).end().bytes();
    QVERIFY(writeFile(added, addedBytes));
    int libraries = 0;
    for (const QString& name : realData.entryList({"*.slb", "*.SLB"}, QDir::Files, QDir::Name)) {
        ++libraries;
        const QByteArray original = readFile(realData.filePath(name));
        // Overwrites the copy of the previous library, so each round starts fresh and the real
        // file is only read.
        QVERIFY(writeFile(copy, original));
        QList<Slide> expected = slidesOf(copy);
        // Two slides are the least the steps below need. A and B become RENAMED, B, then RENAMED,
        // B, ADDED, then RENAMED, ADDED, B; replacing uses index 2, which a library of one slide
        // would not have. Deleting leaves ADDED, B.
        QVERIFY2(expected.size() >= 2, qPrintable(name));

        QCOMPARE(dz::renameSlideLibraryEntry(copy, QString::fromLatin1(expected.first().name), "RENAMED"),
                 dz::ChangeCode::Done);
        expected.first().name = "RENAMED";
        QCOMPARE(slidesOf(copy), expected);

        QCOMPARE(dz::addSlideLibraryEntry(copy, "ADDED", added), dz::ChangeCode::Done);
        expected.append({"ADDED", addedBytes});
        QCOMPARE(slidesOf(copy), expected);

        // Positions count from zero, so 1 puts the slide right behind the first.
        QCOMPARE(dz::moveSlideLibraryEntry(copy, "ADDED", 1), dz::ChangeCode::Done);
        expected.insert(1, expected.takeLast());
        QCOMPARE(slidesOf(copy), expected);

        // After the move, index 2 holds what was the library's second slide; its name must survive
        // while its bytes change.
        const QByteArray second = expected.at(2).name;
        QCOMPARE(dz::replaceSlideLibraryEntry(copy, QString::fromLatin1(second), added), dz::ChangeCode::Done);
        expected[2].bytes = addedBytes;
        QCOMPARE(slidesOf(copy), expected);

        QCOMPARE(dz::deleteSlideLibraryEntry(copy, "RENAMED"), dz::ChangeCode::Done);
        expected.removeFirst();
        QCOMPARE(slidesOf(copy), expected);
    }
    // Without this, a folder with no libraries would pass with nothing tested.
    QVERIFY(libraries > 0);
}

DOZUVOZE_TEST_MAIN_REQUIRING(RealDataSlideLibChangeTest, testsupport::realDataMissing())
#include "tst_realdata_slidelib_change.moc"
