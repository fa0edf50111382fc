// Slide library directory listing, chain release and library kind detection.

#include "DoZuvoze.h"
#include "TestWriters.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

using namespace testwriters;

namespace {

// The default text has 25 characters, which with the 7 bytes added here makes the 32-byte header.
// Another text must have the same length, or the directory starts at the wrong place. The 7 is
// explicit because the bytes include NULs.
QByteArray libraryHeader(const QByteArray& text = "AutoCAD Slide Library 1.0")
{
    return text + QByteArray("\r\n\x1a\0\0\0\0", 7);
}

// Builds one 36-byte directory entry. Longer names are cut to 32 bytes, and qMin keeps the padding
// count from going negative for them.
QByteArray entry(const QByteArray& name, uint32_t offset)
{
    return name.left(32) + QByteArray(32 - qMin(32, name.size()), '\0') + le32(offset);
}

// Reads each name up to its first NUL, so a name of 32 bytes must be terminated inside the node.
// The head is itself the first entry, so the result has at least one element.
QList<QByteArray> nodeNames(const ImageList& head)
{
    QList<QByteArray> names;
    for (const ImageList* node = &head; node; node = node->next)
        names << QByteArray(node->name);
    return names;
}

// A head filled with a pattern, to see whether the listing wrote it.
ImageList sentinelHead()
{
    ImageList head;
    std::memset(&head, 0x5A, sizeof head);
    // The link must be null, because DelEntryLibList follows it and would otherwise take the
    // pattern for an address.
    head.next = nullptr;
    return head;
}

// Compares the complete node, link included, so a write to any field is noticed.
bool sameBytes(const ImageList& a, const ImageList& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// init gives each data row a new directory. The listing tests supply the head node themselves and
// release the nodes linked behind it.
class SlideLibDirectoryTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void listsEveryEntryWithAbsoluteOffsets();
    void listingLargeDirectories_data();
    void listingLargeDirectories();
    void listingAcceptsAndStops_data();
    void listingAcceptsAndStops();
    void listingFailsAndLeavesHead_data();
    void listingFailsAndLeavesHead();
    void listingByPath();
    void releasingChains();

    void kindOfFile_data();
    void kindOfFile();
    void kindWithoutFile();

private:
    QString write(const QString& name, const QByteArray& bytes);
    QScopedPointer<QTemporaryDir> m_dir;
};

void SlideLibDirectoryTest::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

QString SlideLibDirectoryTest::write(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir->filePath(name);
    if (!writeFile(path, bytes))
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

void SlideLibDirectoryTest::listsEveryEntryWithAbsoluteOffsets()
{
    const QByteArray library = slideLibrary({{"DOOR", QByteArray(40, 'd')},
                                             {"WINDOW", QByteArray(7, 'w')},
                                             {"ROOF", QByteArray(100, 'r')}});
    QFile file(write("three.slb", library));
    QVERIFY(file.open(QIODevice::ReadOnly));
    ImageList head;
    std::memset(&head, 0, sizeof head);
    QCOMPARE(GetSlideLibListHandle(&file, &head), 1);

    QCOMPARE(nodeNames(head), (QList<QByteArray>{"DOOR", "WINDOW", "ROOF"}));
    // Three slides and the end entry: 32 + 36 * 4 = 176. The expected offsets are 176, 216 and
    // 223, counted from the start of the file.
    const uint32_t dataStart = 32 + 36 * 4;
    const uint32_t offsets[] = {dataStart, dataStart + 40, dataStart + 47};
    int i = 0;
    // Unlike the chain made for writing, a listed chain has no end node: its last node is the last
    // slide, and the loop ends on the null link.
    for (const ImageList* node = &head; node; node = node->next, ++i) {
        const uint16_t type = node->type; // copied: the node is packed
        const uint32_t offset = node->offset;
        QCOMPARE(type, uint16_t(2));
        QCOMPARE(offset, offsets[i]);
    }
    // The position is after the last entry read: the end entry.
    QCOMPARE(file.pos(), qint64(dataStart));
    QCOMPARE(DelEntryLibList(&head), 1);
    QVERIFY(!head.next);
}

void SlideLibDirectoryTest::listingLargeDirectories_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("endEntry");
    QTest::addColumn<int>("cutEntryBytes"); // bytes of one more entry that the file cuts short

    QTest::newRow("2500 entries") << 2500 << true << 0;
    QTest::newRow("1024 entries, then the end entry") << 1024 << true << 0;
    // Without an end entry the list ends with the file. The ten bytes of the cut entry are read
    // but give no node, so the position is 32 + 36 * 2049 + 10 = 73806.
    QTest::newRow("2049 entries, no end entry, a cut entry") << 2049 << false << 10;
    QTest::newRow("1024 entries, no end entry") << 1024 << false << 0;
}

void SlideLibDirectoryTest::listingLargeDirectories()
{
    QFETCH(int, entries);
    QFETCH(bool, endEntry);
    QFETCH(int, cutEntryBytes);

    QByteArray bytes = libraryHeader();
    for (int i = 0; i < entries; ++i)
        bytes += entry("E" + QByteArray::number(i), uint32_t(1000 + i));
    if (endEntry)
        bytes += entry("", 0) + "slide data after the directory";
    // With a count of 0 this appends nothing. Only the row without an end entry uses it, since
    // bytes behind an end entry are not part of the directory.
    bytes += entry("CUT", 1).left(cutEntryBytes);

    QFile file(write("large.slb", bytes));
    QVERIFY(file.open(QIODevice::ReadOnly));
    ImageList head;
    std::memset(&head, 0, sizeof head);
    QCOMPARE(GetSlideLibListHandle(&file, &head), 1);
    int i = 0;
    for (const ImageList* node = &head; node; node = node->next, ++i) {
        // The entry number is part of both name and offset, so an entry that is skipped, repeated
        // or out of order fails at its own index.
        if (QByteArray(node->name) != "E" + QByteArray::number(i) || node->offset != uint32_t(1000 + i))
            QFAIL(qPrintable(QStringLiteral("entry %1 listed wrongly").arg(i)));
    }
    QCOMPARE(i, entries);
    // After an end entry the position is just behind it, even if more of the file was read ahead:
    // 32 + 36 * 2501 = 90068 for 2500 entries.
    QCOMPARE(file.pos(), endEntry ? qint64(32 + 36 * (entries + 1)) : file.size());
    DelEntryLibList(&head);
}

void SlideLibDirectoryTest::listingAcceptsAndStops_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<qint64>("position");

    const QByteArray two = entry("ONE", 500) + entry("TWO", 600);
    // The first 25 bytes are compared without regard to case, and the 7 bytes after them may hold
    // anything.
    QTest::newRow("signature in lower case, any tail")
        << QByteArray("autocad slide library 1.0XYZ1234") + two + entry("", 0)
        << QList<QByteArray>{"ONE", "TWO"} << qint64(32 + 3 * 36);
    QTest::newRow("no end entry before end of file")
        << libraryHeader() + two << QList<QByteArray>{"ONE", "TWO"} << qint64(32 + 2 * 36);
    QTest::newRow("partial entry at end of file")
        << libraryHeader() + two + QByteArray("THR", 3) << QList<QByteArray>{"ONE", "TWO"} << qint64(32 + 2 * 36 + 3);
    // The offset bytes are the letter A four times. A reader that ran past the full name field
    // would return the N's followed by A's.
    QTest::newRow("name fills its field")
        << libraryHeader() + QByteArray(32, 'N') + le32(0x41414141) + entry("", 0)
        << QList<QByteArray>{QByteArray(32, 'N')} << qint64(32 + 2 * 36);
    QTest::newRow("bytes after a name's NUL are ignored")
        << libraryHeader() + QByteArray("AB\0CDEFGHIJKLMNOPQRSTUVWXYZ01234", 32) + le32(1) + entry("", 0)
        << QList<QByteArray>{"AB"} << qint64(32 + 2 * 36);
    QTest::newRow("entries after the end entry are not read")
        << libraryHeader() + entry("ONE", 1) + entry("", 0) + entry("HIDDEN", 2)
        << QList<QByteArray>{"ONE"} << qint64(32 + 2 * 36);
}

void SlideLibDirectoryTest::listingAcceptsAndStops()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, names);
    QFETCH(qint64, position);

    QFile file(write("lib.slb", bytes));
    QVERIFY(file.open(QIODevice::ReadOnly));
    ImageList head;
    std::memset(&head, 0, sizeof head);
    QCOMPARE(GetSlideLibListHandle(&file, &head), 1);
    QCOMPARE(nodeNames(head), names);
    QCOMPARE(file.pos(), position);
    DelEntryLibList(&head);
}

void SlideLibDirectoryTest::listingFailsAndLeavesHead_data()
{
    // These inputs must give 0. A library whose directory holds only the end entry counts as a
    // failure as well, so a successful listing has at least one slide.
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("header shorter than 32 bytes") << libraryHeader().left(31);
    QTest::newRow("other text") << libraryHeader("AutoCAD Slide Library 2.0") + entry("ONE", 1) + entry("", 0);
    QTest::newRow("image library") << imageLibrary({{"ONE", QByteArray(40, 's')}});
    QTest::newRow("no slides") << libraryHeader() + entry("", 68);
    QTest::newRow("first entry cut short") << libraryHeader() + entry("ONE", 1).left(35);
}

void SlideLibDirectoryTest::listingFailsAndLeavesHead()
{
    QFETCH(QByteArray, bytes);
    QFile file(write("bad.slb", bytes));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The head starts with a pattern instead of zeros, so that even clearing it on failure would
    // be noticed.
    ImageList head = sentinelHead();
    const ImageList before = head;
    QCOMPARE(GetSlideLibListHandle(&file, &head), 0);
    QVERIFY(sameBytes(head, before));
}

void SlideLibDirectoryTest::listingByPath()
{
    const QString path = write("by path.slb", slideLibrary({{"A", "1"}, {"B", "2"}}));
    // The string is kept in a variable because the pointer from c_str is valid only as long as the
    // string lives.
    const std::wstring wide = path.toStdWString();
    ImageList head;
    std::memset(&head, 0, sizeof head);
    QCOMPARE(GetSlideLibList(wide.c_str(), &head), 1);
    QCOMPARE(nodeNames(head), (QList<QByteArray>{"A", "B"}));
    DelEntryLibList(&head);

    ImageList untouched = sentinelHead();
    const ImageList before = untouched;
    const std::wstring missing = m_dir->filePath("missing.slb").toStdWString();
    QCOMPARE(GetSlideLibList(missing.c_str(), &untouched), 0);
    QCOMPARE(GetSlideLibList(L"", &untouched), 0);
    QCOMPARE(GetSlideLibList(nullptr, &untouched), 0);
    QCOMPARE(GetSlideLibList(wide.c_str(), nullptr), 0);
    QVERIFY(sameBytes(untouched, before));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(GetSlideLibListHandle(&file, nullptr), 0);
    QCOMPARE(file.pos(), qint64(0)); // nothing read
    QCOMPARE(GetSlideLibListHandle(nullptr, &untouched), 0);
}

void SlideLibDirectoryTest::releasingChains()
{
    QCOMPARE(DelEntryLibList(nullptr), 0);

    ImageList alone = sentinelHead();
    const ImageList before = alone;
    // A head without successors is a valid chain: there is nothing to free, the call returns 1 and
    // the node keeps its contents.
    QCOMPARE(DelEntryLibList(&alone), 1);
    QVERIFY(sameBytes(alone, before));

    // A chain of several nodes; the sanitizer build shows any node left behind.
    QFile file(write("many.slb", slideLibrary({{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}})));
    QVERIFY(file.open(QIODevice::ReadOnly));
    ImageList head;
    std::memset(&head, 0, sizeof head);
    QCOMPARE(GetSlideLibListHandle(&file, &head), 1);
    QVERIFY(head.next);
    QCOMPARE(DelEntryLibList(&head), 1);
    QVERIFY(!head.next);
    // The head belongs to the caller, so it is not freed and still holds the first entry. Only its
    // link is cleared.
    QCOMPARE(QByteArray(head.name), QByteArray("A"));
}

void SlideLibDirectoryTest::kindOfFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("position");

    // Expected kinds are 3 for an image library, 4 for a slide library and 0xFFFF for other
    // contents. The position shows how much had to be read: 16 bytes settle an image library, the
    // others need up to 32.
    const QByteArray slide = SlideWriter().vector(0, 0, 10, 10).end().bytes();
    QTest::newRow("image library") << imageLibrary({{"A", slide}}) << 3 << qint64(16);
    // The first 8 bytes play no part: the value 1 in the next four is enough, even with a count of
    // 0. A slide library cannot match here, as its text has "Slid" in that place.
    QTest::newRow("version 1 alone, count 0")
        << QByteArray("whatever") + le32(1) + le32(0) << 3 << qint64(16);
    QTest::newRow("slide library") << slideLibrary({{"A", slide}}) << 4 << qint64(32);
    QTest::newRow("slide library, other letter case")
        << QByteArray("AUTOCAD SLIDE LIBRARY 1.0\r\n\x1a\0\0\0\0", 32) + entry("", 68) << 4 << qint64(32);
    QTest::newRow("slide file") << slide << 0xFFFF << qint64(32);
    QTest::newRow("15 bytes") << QByteArray("AutoCAD Slide L") << 0xFFFF << qint64(15);
    // The file is 8 + 4 + 4 + 4 = 20 bytes long. The second read ends at the end of the file, so
    // the position is 20 and not 32.
    QTest::newRow("20 bytes, version not 1") << QByteArray(8, 'x') + le32(2) + le32(1) + "abcd" << 0xFFFF << qint64(20);
    QTest::newRow("signature text differs")
        << libraryHeader("AutoCAD Slide Library 1.1") + entry("", 68) << 0xFFFF << qint64(32);
}

void SlideLibDirectoryTest::kindOfFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(qint64, position);

    const QString path = write("kind.bin", bytes);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.seek(qMin<qint64>(5, bytes.size()))); // detection starts from the start anyway
    QCOMPARE(int(KTLB_GetLibraryTypeHandle(&file)), kind);
    QCOMPARE(file.pos(), position);
    // The caller's file stays open, and the caller remains responsible for closing it.
    QVERIFY(file.isOpen());

    QCOMPARE(int(KTLB_GetLibraryType(CKtString(path))), kind);
}

void SlideLibDirectoryTest::kindWithoutFile()
{
    // A null file gives 0xFFFF, the same as unknown contents, while a path that cannot be opened
    // gives 0. Callers of the two functions must test for different values.
    QCOMPARE(int(KTLB_GetLibraryTypeHandle(nullptr)), 0xFFFF);
    QCOMPARE(int(KTLB_GetLibraryType(CKtString())), 0);
    QCOMPARE(int(KTLB_GetLibraryType(CKtString(m_dir->filePath("missing.slb")))), 0);
    QCOMPARE(int(KTLB_GetLibraryType(CKtString(m_dir->path()))), 0); // a directory does not open
}

QTEST_GUILESS_MAIN(SlideLibDirectoryTest)
#include "tst_slidelib_directory.moc"
