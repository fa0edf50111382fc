// Changes of existing slide libraries (DzSlideLibraryChange.h) and the image
// library's rename and replace (DzLibraryChange.h): what the new file holds, and
// that every refusal leaves the library byte for byte.

#include "DzLibraries.h"
#include "DzSlideLibraryChange.h"
#include "TestWriters.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace testwriters;

namespace {

// Seeds give slides of different length and content: each round adds 13 bytes, so seed 0 makes 46
// bytes and seed 2 makes 72. Mixed-up slides or wrong offsets therefore show in a byte comparison.
QByteArray slide(int seed, bool bigEndian = false)
{
    SlideWriter w(300 + seed, 200, bigEndian);
    for (int i = 0; i <= seed; ++i)
        w.colour(i + 1).vector(i, 2 * i, 250 - i, 190 - i).commonEndpoint(-3, 4);
    return w.end().bytes();
}

// A library as the test-side writer lays it out: the expected bytes of a change.
QByteArray library(const QList<QPair<QByteArray, QByteArray>>& slides)
{
    QList<NamedBytes> entries;
    for (const auto& named : slides)
        entries << entry(named.first, named.second);
    return slideLibrary(entries);
}

enum class Op { Add, Replace, Delete, Rename, Move };

// Lets one table row describe any change. For Add and Replace b is the path of a slide file, for
// Rename it is the new name; Delete and Move ignore it, and only Move uses position.
dz::ChangeStatus run(Op op, const QString& lib, const QString& a, const QString& b, int position = 0)
{
    switch (op) {
    case Op::Add:
        return dz::addSlideLibraryEntry(lib, a, b, 1000);
    case Op::Replace:
        return dz::replaceSlideLibraryEntry(lib, a, b, 1000);
    case Op::Delete:
        return dz::deleteSlideLibraryEntry(lib, a, 1000);
    case Op::Rename:
        return dz::renameSlideLibraryEntry(lib, a, b, 1000);
    case Op::Move:
        return dz::moveSlideLibraryEntry(lib, a, position, 1000);
    }
    return dz::changeStatus(dz::ChangeCode::Failed, lib);
}

} // namespace

// QFETCH and addColumn need these types known to the meta-type system. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(dz::ChangeCode)
Q_DECLARE_METATYPE(dz::ChangeStatus::Step)

class SlideLibChangeTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every row as well as every test function, so each change starts from the same
    // three entries whatever the row before it did.
    void init();
    void changes_data();
    void changes();
    void refusalsLeaveTheLibrary_data();
    void refusalsLeaveTheLibrary();
    void untouchedSlidesKeepTheirBytes();
    void keepsMode();
    void imageLibraryRenameAndReplace();

private:
    // One directory serves the whole run: files that a test adds stay there for the tests after
    // it.
    QTemporaryDir m_dir;
    QString m_lib;
    QString m_new;
};

void SlideLibChangeTest::init()
{
    QVERIFY(m_dir.isValid());
    m_lib = m_dir.filePath("lib.slb");
    m_new = m_dir.filePath("new.sld");
    // The first name is stored in lower case by another writer; the names stay.
    QVERIFY(writeFile(m_lib, library({{"door", slide(0)}, {"WINDOW", slide(1, true)}, {"STAIR", slide(2)}})));
    // Big-endian, unlike two of the three slides in the library, so an added slide also shows that
    // its byte order is kept.
    QVERIFY(writeFile(m_new, slide(5, true)));
}

void SlideLibChangeTest::changes_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray n = slide(5, true);
    // "@new" stands for m_new, which cannot be used here: the table is built before init() has run
    // for its first row.
    QTest::newRow("add") << Op::Add << "Arch" << "@new" << 0
                         << library({{"door", slide(0)}, {"WINDOW", slide(1, true)}, {"STAIR", slide(2)}, {"Arch", n}});
    // The entry keeps its stored name WINDOW and its place; the spelling used to find it is not
    // written.
    QTest::newRow("replace, found ignoring case") << Op::Replace << "Window" << "@new" << 0
                                                  << library({{"door", slide(0)}, {"WINDOW", n}, {"STAIR", slide(2)}});
    QTest::newRow("delete the first") << Op::Delete << "DOOR" << "" << 0
                                      << library({{"WINDOW", slide(1, true)}, {"STAIR", slide(2)}});
    QTest::newRow("delete the last") << Op::Delete << "stair" << "" << 0
                                     << library({{"door", slide(0)}, {"WINDOW", slide(1, true)}});
    QTest::newRow("rename") << Op::Rename << "window" << "PANE" << 0
                            << library({{"door", slide(0)}, {"PANE", slide(1, true)}, {"STAIR", slide(2)}});
    // The entry being renamed does not count as a holder of the new name, otherwise a change of
    // case alone would be refused as taken.
    QTest::newRow("rename to its own name in other letters")
        << Op::Rename << "door" << "DOOR" << 0
        << library({{"DOOR", slide(0)}, {"WINDOW", slide(1, true)}, {"STAIR", slide(2)}});
    // The longest name accepted; the refusals below try 32 bytes.
    QTest::newRow("31-byte name") << Op::Rename << "door" << QString(31, 'D') << 0
                                  << library({{QByteArray(31, 'D'), slide(0)}, {"WINDOW", slide(1, true)},
                                              {"STAIR", slide(2)}});
    QTest::newRow("move to the front") << Op::Move << "STAIR" << "" << 0
                                       << library({{"STAIR", slide(2)}, {"door", slide(0)}, {"WINDOW", slide(1, true)}});
    // A position beyond the last entry is not an error but means the end.
    QTest::newRow("move past the end") << Op::Move << "door" << "" << 99
                                       << library({{"WINDOW", slide(1, true)}, {"STAIR", slide(2)}, {"door", slide(0)}});
}

void SlideLibChangeTest::changes()
{
    QFETCH(Op, op);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, position);
    QFETCH(QByteArray, expected);
    if (b == QLatin1String("@new"))
        b = m_new;
    const dz::ChangeStatus status = run(op, m_lib, a, b, position);
    QCOMPARE(status.code, dz::ChangeCode::Done);
    QCOMPARE(status.step, dz::ChangeStatus::Step::None);
    QCOMPARE(readFile(m_lib), expected);
    // The library and new.sld. Hidden files are listed too, so a leftover temporary file would be
    // counted. The number relies on this test running before those that add text.sld and
    // pictures.ilb, and Qt Test runs the slots in the order of their declaration.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // nothing beside it
}

void SlideLibChangeTest::refusalsLeaveTheLibrary_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QByteArray>("libraryBytes"); // empty: the fixture of init()
    QTest::addColumn<dz::ChangeCode>("result");
    QTest::addColumn<dz::ChangeStatus::Step>("step");
    using S = dz::ChangeStatus::Step;
    using R = dz::ChangeCode;
    const QByteArray none;
    QTest::newRow("add a name taken ignoring case") << Op::Add << "Door" << "@new" << none << R::NameTaken << S::None;
    QTest::newRow("add an empty name") << Op::Add << "" << "@new" << none << R::Failed << S::Arguments;
    QTest::newRow("add a 32-byte name") << Op::Add << QString(32, 'A') << "@new" << none << R::Failed << S::Arguments;
    // The length 3 is given explicitly, or the name would end at the NUL and be a plain "A".
    QTest::newRow("add a name with NUL") << Op::Add << QString::fromLatin1("A\0B", 3) << "@new" << none << R::Failed << S::Arguments;
    // Over 31 bytes in UTF-8, and characters that an 8-bit encoding lacks.
    QTest::newRow("add a name of 11 euro signs") << Op::Add << QString(11, QChar(0x20AC)) << "@new" << none
                                                 << R::Failed << S::Arguments;
    QTest::newRow("add what is not a slide") << Op::Add << "TEXT" << "@text" << none << R::Failed << S::NotASlide;
    QTest::newRow("add a missing file") << Op::Add << "GONE" << "@missing" << none << R::Failed << S::OpenSource;
    // Here the source is the library that is being changed, which has a step of its own instead of
    // failing as something that is not a slide.
    QTest::newRow("add the library to itself") << Op::Add << "SELF" << "@lib" << none << R::Failed
                                               << S::SourceIsLibrary;
    QTest::newRow("replace a missing entry") << Op::Replace << "ARCH" << "@new" << none << R::NoSuchEntry << S::None;
    QTest::newRow("replace with what is not a slide") << Op::Replace << "DOOR" << "@text" << none << R::Failed
                                                      << S::NotASlide;
    QTest::newRow("delete a missing entry") << Op::Delete << "ARCH" << "" << none << R::NoSuchEntry << S::None;
    QTest::newRow("rename a missing entry") << Op::Rename << "ARCH" << "NEW" << none << R::NoSuchEntry << S::None;
    QTest::newRow("rename to a taken name") << Op::Rename << "door" << "stair" << none << R::NameTaken << S::None;
    QTest::newRow("rename to a 32-byte name") << Op::Rename << "door" << QString(32, 'A') << none << R::Failed
                                              << S::Arguments;
    QTest::newRow("an image library") << Op::Delete << "DOOR" << ""
                                      << imageLibrary({{"DOOR", slide(0), 2}}) << R::Failed << S::NotChangeable;
    QByteArray noEndEntry = library({{"DOOR", slide(0)}});
    // Keeps the 32-byte file header and the one 36-byte entry of DOOR. The slide's 46 bytes then
    // cover the whole place of the end entry, so the directory does not stop where it should.
    noEndEntry = noEndEntry.left(32 + 36) + slide(0); // the end entry's place holds slide bytes
    QTest::newRow("a directory without its end entry") << Op::Add << "NEW" << "@new" << noEndEntry << R::Failed
                                                       << S::NotChangeable;
    QByteArray pastEnd = library({{"DOOR", slide(0)}, {"STAIR", slide(2)}});
    // Removes the 72 bytes of STAIR and the last 10 of DOOR. STAIR's offset 140 + 46 = 186 then
    // points beyond the 176 bytes left, and even deleting the other entry is refused.
    pastEnd.chop(slide(2).size() + 10);
    QTest::newRow("a slide that starts past the end") << Op::Delete << "DOOR" << "" << pastEnd << R::Failed
                                                      << S::NotChangeable;
    QTest::newRow("a missing library") << Op::Delete << "DOOR" << "" << QByteArray("@missing") << R::Failed
                                       << S::OpenLibrary;
}

void SlideLibChangeTest::refusalsLeaveTheLibrary()
{
    QFETCH(Op, op);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QByteArray, libraryBytes);
    QFETCH(dz::ChangeCode, result);
    QFETCH(dz::ChangeStatus::Step, step);
    QString lib = m_lib;
    // This row needs a path where no file exists; m_lib itself stays as init() wrote it.
    if (libraryBytes == "@missing")
        lib = m_dir.filePath("missing.slb");
    else if (!libraryBytes.isEmpty())
        QVERIFY(writeFile(m_lib, libraryBytes));
    // Written before the directory is listed, so it does not count as a change. Its 43 characters
    // are longer than a slide header, so it fails on the test number and not for being too short.
    QVERIFY(writeFile(m_dir.filePath("text.sld"), "not a slide at all, only some words of text"));
    const QMap<QString, QString> files{{"@new", m_new}, {"@text", m_dir.filePath("text.sld")},
                                       {"@missing", m_dir.filePath("missing.sld")}, {"@lib", m_lib}};
    // A value that is no placeholder, such as a new name, comes back unchanged through the
    // default.
    b = files.value(b, b);
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    const QByteArray old = readFile(m_lib);
    const dz::ChangeStatus status = run(op, lib, a, b, 0);
    QCOMPARE(status.code, result);
    QCOMPARE(status.step, step);
    // The reason says what the input's header holds instead of a slide's.
    if (step == dz::ChangeStatus::Step::NotASlide)
        QVERIFY2(status.reason.startsWith("not a slide: byte-order test number 0x"), qPrintable(status.reason));
    QCOMPARE(readFile(m_lib), old);
    // Equal lists show that no temporary file was left and that the missing library was not
    // created.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), before);
}

// Slides are taken as long as the readers take them, gaps and all, and copied
// unchanged; a library of another writer gets the writer's layout.
void SlideLibChangeTest::untouchedSlidesKeepTheirBytes()
{
    // Offsets of another writer: the data begin later than the directory ends.
    QByteArray foreign = library({{"A", slide(0)}, {"B", slide(1)}});
    // The file header of 32 bytes, then three entries of 36: two slides and the end entry.
    const int dataStart = 32 + 3 * 36;
    foreign.insert(dataStart, QByteArray(7, 'x'));
    for (int i = 0; i < 3; ++i) {
        // The offset follows the 32 bytes of the name, so the fields lie at 64, 100 and 136. All
        // three grow by the 7 inserted bytes, the end entry's included.
        const int field = 32 + i * 36 + 32;
        const quint32 offset = qFromLittleEndian<quint32>(foreign.constData() + field) + 7;
        qToLittleEndian<quint32>(offset, foreign.data() + field);
    }
    QVERIFY(writeFile(m_lib, foreign));
    const dz::LibraryDirectory before = dz::readLibraryDirectory(m_lib);
    QCOMPARE(before.entries.size(), 2);
    QCOMPARE(dz::deleteSlideLibraryEntry(m_lib, "A"), dz::ChangeCode::Done);
    // The gap is gone: the result equals a library written afresh with B alone.
    QCOMPARE(readFile(m_lib), library({{"B", slide(1)}}));

    // Many slides and large ones: bytes kept across the copy's chunks.
    QList<QPair<QByteArray, QByteArray>> many;
    // A fixed seed makes the same slides on each run, so a failure can be repeated.
    QRandomGenerator random(21);
    for (int i = 0; i < 40; ++i)
        many << qMakePair(QByteArray("S") + QByteArray::number(i), randomSlide(random, i == 7 ? 400000 : 50 + i));
    QVERIFY(writeFile(m_lib, library(many)));
    // Looked up ignoring case, "s3" finds S3, which is number 3 in the list as numbering starts at
    // 0.
    QCOMPARE(dz::deleteSlideLibraryEntry(m_lib, "s3"), dz::ChangeCode::Done);
    many.removeAt(3);
    QCOMPARE(dz::addSlideLibraryEntry(m_lib, "LAST", m_new), dz::ChangeCode::Done);
    many << qMakePair(QByteArray("LAST"), slide(5, true));
    QCOMPARE(readFile(m_lib), library(many));
}

void SlideLibChangeTest::keepsMode()
{
    QVERIFY(QFile::setPermissions(m_lib, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    QCOMPARE(dz::renameSlideLibraryEntry(m_lib, "door", "GATE"), dz::ChangeCode::Done);
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(m_lib).constData(), &status), 0);
    // 0600 for the owner's read and write plus 040 for the group's read. The change must carry the
    // mode over to the new content.
    QCOMPARE(int(status.st_mode & 07777), 0640);
}

void SlideLibChangeTest::imageLibraryRenameAndReplace()
{
    const QString lib = m_dir.filePath("pictures.ilb");
    QVERIFY(writeFile(lib, imageLibrary({{"RED", bmpFile(QSize(3, 2), qRgb(255, 0, 0)), 0}, {"PLAN", slide(1), 2}})));
    // Two different rules for case: a new name clashes with RED even when written "red", but the
    // next call does not find PLAN as "plan".
    QCOMPARE(dz::renameImageLibEntry(lib, "PLAN", "red"), dz::ChangeCode::NameTaken);
    QCOMPARE(dz::renameImageLibEntry(lib, "plan", "SITE"), dz::ChangeCode::NoSuchEntry);
    QCOMPARE(dz::renameImageLibEntry(lib, "PLAN", "Site"), dz::ChangeCode::Done);
    // The expected bytes differ from the start by the one new name, so the two refused calls
    // before it changed nothing either.
    QCOMPARE(readFile(lib), imageLibrary({{"RED", bmpFile(QSize(3, 2), qRgb(255, 0, 0)), 0}, {"Site", slide(1), 2}}));
    QCOMPARE(dz::replaceImageLibEntry(lib, "RED", m_new, 2), dz::ChangeCode::Done);
    // The entry keeps its name and place, while its content and the number stored with it, 0
    // before and 2 now, are both replaced.
    QCOMPARE(readFile(lib), imageLibrary({{"RED", slide(5, true), 2}, {"Site", slide(1), 2}}));
    QCOMPARE(dz::replaceImageLibEntry(lib, "GONE", m_new, 2), dz::ChangeCode::NoSuchEntry);
    QVERIFY(!QFile::exists(m_dir.filePath("pictures.bak")));
}

// Nothing here draws, so a core application without a GUI is enough and the test also runs without
// a display.
QTEST_GUILESS_MAIN(SlideLibChangeTest)
#include "tst_slidelib_change.moc"
