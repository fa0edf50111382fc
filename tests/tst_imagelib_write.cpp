// Adding and deleting image library entries: the rewritten bytes, the backup
// beside the library, the library left as it was after every kind of failure,
// the lock that makes writers take turns, and the owner and mode kept.

#include "DoZuvoze.h"
#include "DzLibraryChange.h"
#include "TestWriters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using testwriters::NamedBytes;
using testwriters::imageLibrary;
using testwriters::readFile;
using testwriters::writeFile;

// The named list type is registered as a metatype so that whole libraries, before and after a
// change, can stand in one column of a test table.
typedef QList<NamedBytes> Entries;
Q_DECLARE_METATYPE(Entries)

namespace {

// Makes an entry whose data are one repeated byte: fill if given, otherwise the first character of
// the name, or 'x' where the name is empty and has no first character. entry("A", 100) holds 100
// times 'A', so misplaced data show up at once. An explicit fill tells apart entries that share a
// name, as with "111" and "22222".
NamedBytes entry(const QByteArray& name, int size, uint16_t type = 0, char fill = 0)
{
    NamedBytes e;
    e.name = name;
    e.bytes = QByteArray(size, fill ? fill : name.isEmpty() ? 'x' : name.at(0));
    e.type = type;
    return e;
}

// The common starting library: 16 bytes of header, 3 * 272 = 816 of directory and 180 of data,
// 1012 in all. The data begin at 832, with A up to 932, B up to 982 and C up to 1012. The three
// sizes and types differ, so a mix-up between entries changes the bytes.
const Entries kABC = {entry("A", 100, 0), entry("B", 50, 1), entry("C", 30, 2)};

// Reads four bytes, lowest first. The cast to uchar comes before widening: where char is signed, a
// byte such as 0x80 would otherwise become 0xFFFFFF80 and spill into the higher bytes. The caller
// must leave four bytes from offset on.
uint32_t le32At(const QByteArray& bytes, int offset)
{
    return uint32_t(uchar(bytes.at(offset))) | uint32_t(uchar(bytes.at(offset + 1))) << 8
        | uint32_t(uchar(bytes.at(offset + 2))) << 16 | uint32_t(uchar(bytes.at(offset + 3))) << 24;
}

enum class Operation { Add, Delete };

#ifdef Q_OS_UNIX
// What must survive a change (owner, group, mode) together with the inode, which must not. While
// ok is false the other members are just their zero defaults.
struct FileStatus
{
    bool ok = false;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    ino_t inode = 0;
};

// Follows a symbolic link to its target, as stat does. A failed stat returns the default status
// with ok false.
FileStatus statusOf(const QString& path)
{
    struct stat st;
    FileStatus status;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return status;
    status.ok = true;
    status.owner = st.st_uid;
    status.group = st.st_gid;
    // Keeps the permission, set-id and sticky bits and drops the file type, so the value compares
    // directly with a mode such as 0644.
    status.mode = st.st_mode & 07777;
    status.inode = st.st_ino;
    return status;
}
#endif

} // namespace

// These stand outside the unnamed namespace because the macro specialises a Qt template, which has
// to happen at global scope. Without them the enums could not be table columns.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(dz::ChangeCode)
Q_DECLARE_METATYPE(dz::TakenNames)
Q_DECLARE_METATYPE(dz::ChangeStatus::Step)

class ImageLibWriteTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void addWorkedLayout();
    void add_data();
    void add();
    void deleteWorkedLayout();
    void remove_data();
    void remove();
    void refusedChangeLeavesLibraryAsItWas_data();
    void refusedChangeLeavesLibraryAsItWas();
    void libraryThatIsNotThereOrNotAFile();
    void backupPath_data();
    void backupPath();
    void relativeLibraryPath();
    void symbolicLinkStaysLink();
    void namesOutsideAscii();
    void oversizedSourceRefusedBeforeAnythingIsTouched_data();
    void oversizedSourceRefusedBeforeAnythingIsTouched();
    void fifoSourceIsStoredWhole();
    void standingBackupIsJudged_data();
    void standingBackupIsJudged();
    void backupStaysWhenLibraryIsReplacedDuringChange();
    void failedFinalFlushLeavesLibraryAsItWas();
    void changeResults_data();
    void changeResults();
    void failureSteps_data();
    void failureSteps();
    void statusTellsReasonAndFile_data();
    void statusTellsReasonAndFile();
    void keepsOwnerGroupAndMode_data();
    void keepsOwnerGroupAndMode();
    void lockedLibraryMakesWriterWaitThenGiveUp_data();
    void lockedLibraryMakesWriterWaitThenGiveUp();
    void waiterChangesWhatTheHolderPutInPlace_data();
    void waiterChangesWhatTheHolderPutInPlace();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Lists names in sorted order, hidden ones included, so a forgotten temporary or backup file
    // makes a comparison fail. QDir::System brings in FIFOs and dangling links, which some tests
    // put here and which would otherwise be left out.
    QStringList filesInDir() const
    {
        return QDir(m_dir->path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    }
    QString library() const { return path(QStringLiteral("icons.lib")); }
    QString source() const { return path(QStringLiteral("source.bin")); }

    QScopedPointer<QTemporaryDir> m_dir;
};

// Qt Test calls this before each test function and, for tests with a table, before each row.
// Replacing the pointer destroys the previous directory with its contents, so rows can use the
// same file names without seeing one another's files.
void ImageLibWriteTest::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// Follows an add by its offsets. The old file has 16 + 272 + 100 = 388 bytes; the new one gains a
// directory entry and 40 bytes of data, 700 in all. The second entry lands at 288, which pushes
// A's data from 288 to 560, and the new data go behind them at 660.
void ImageLibWriteTest::addWorkedLayout()
{
    QByteArray old = imageLibrary({entry("A", 100, 0)});
    // Nonzero filler makes a difference visible: an entry rebuilt from its known fields, not
    // copied, would lose these six bytes.
    old.replace(16 + 266, 6, QByteArray(6, '\x5a')); // reserved bytes: copied unchanged
    QVERIFY(writeFile(library(), old));
    QVERIFY(writeFile(source(), QByteArray(40, 'b')));

    QCOMPARE(CDoZuvoze::KTLB_AddImageLib(library(), QStringLiteral("B"), source(), 2), 1);

    const QByteArray now = readFile(library());
    QCOMPARE(now.size(), 700);
    QCOMPARE(now.left(8), QByteArray("IMGLIB \0", 8));
    QCOMPARE(le32At(now, 12), 2u);
    QCOMPARE(now.mid(16, 272), old.mid(16, 272));
    QCOMPARE(now.mid(288, 272), testwriters::imageLibEntry("B", 2, 40, 2));
    QCOMPARE(now.mid(560, 100), QByteArray(100, 'A'));
    QCOMPARE(now.mid(660, 40), QByteArray(40, 'b'));
    QCOMPARE(filesInDir(), QStringList({"icons.lib", "source.bin"}));
}

// Rows for adds that succeed. 255 characters is the longest name, as the 256-byte name field also
// holds a closing NUL. The row with "b" is accepted beside the stored "B" because this call
// compares names exactly.
void ImageLibWriteTest::add_data()
{
    QTest::addColumn<Entries>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("sourceBytes");
    QTest::addColumn<int>("type");

    QTest::newRow("bitmap after three") << kABC << "D" << QByteArray(7, 'd') << 0;
    QTest::newRow("metafile") << kABC << "D" << QByteArray(3, 'd') << 1;
    // A source without bytes is a valid entry: the directory grows by 272 bytes and the data area
    // not at all.
    QTest::newRow("empty source") << kABC << "D" << QByteArray() << 2;
    QTest::newRow("after a zero-size entry") << Entries{entry("A", 0), entry("B", 5)} << "C"
                                             << QByteArray("ccc") << 0;
    QTest::newRow("255 characters") << kABC << QString(255, QLatin1Char('n')) << QByteArray("n") << 0;
    QTest::newRow("differs only in case") << kABC << "b" << QByteArray("bb") << 0;
}

// Compares the whole file with one built from the old entries plus the new one. That settles
// header, count, directory and data in one check, and also that the new entry comes last.
void ImageLibWriteTest::add()
{
    QFETCH(Entries, before);
    QFETCH(QString, name);
    QFETCH(QByteArray, sourceBytes);
    QFETCH(int, type);
    QVERIFY(writeFile(library(), imageLibrary(before)));
    QVERIFY(writeFile(source(), sourceBytes));

    QCOMPARE(CDoZuvoze::KTLB_AddImageLib(library(), name, source(), ushort(type)), 1);

    NamedBytes added;
    // The names in this table are plain ASCII, so Latin-1 gives the same bytes as the codec used
    // for storing. Names beyond ASCII have a test of their own.
    added.name = name.toLatin1();
    added.bytes = sourceBytes;
    added.type = uint16_t(type);
    QCOMPARE(readFile(library()), imageLibrary(before + Entries{added}));
    QCOMPARE(filesInDir(), QStringList({"icons.lib", "source.bin"}));
}

// Follows a delete by its offsets. 1012 bytes lose one directory entry and B's 50 bytes of data:
// 1012 - 272 - 50 = 690. C's entry moves from 560 to 288, and the data area now starts at 560,
// with A's 100 bytes there and C's 30 at 660.
void ImageLibWriteTest::deleteWorkedLayout()
{
    QByteArray old = imageLibrary(kABC);
    old.replace(16 + 2 * 272 + 266, 6, QByteArray("\1\2\3\4\5\6", 6)); // C's reserved bytes
    QVERIFY(writeFile(library(), old));
    // The library is created anew; it keeps its permissions.
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    // 0640 differs from the 0644 that a newly made file usually gets, so a replacement that did
    // not take over the old permissions would be noticed.
    QVERIFY(QFile::setPermissions(library(), permissions));

    QCOMPARE(CDoZuvoze::KTLB_DelImageLib(library(), QStringLiteral("B")), 1);

    // QFileInfo also reports what the current user may do, in flags of its own. They were not part
    // of the set above and are masked out before the comparison.
    QCOMPARE(QFileInfo(library()).permissions() & ~(QFile::ReadUser | QFile::WriteUser), permissions);

    const QByteArray now = readFile(library());
    QCOMPARE(now.size(), 690);
    QCOMPARE(le32At(now, 12), 2u);
    QCOMPARE(now.mid(16, 272), old.mid(16, 272));
    QByteArray movedC = old.mid(16 + 2 * 272, 272);
    // The number at offset 256 is the entry's one-based place in the directory. C was third and is
    // now second, so this field is the one part of its entry that changes; the reserved bytes move
    // along as they were.
    movedC.replace(256, 4, testwriters::le32(2));
    QCOMPARE(now.mid(288, 272), movedC);
    QCOMPARE(now.mid(560, 100), QByteArray(100, 'A'));
    QCOMPARE(now.mid(660, 30), QByteArray(30, 'C'));
    QCOMPARE(filesInDir(), QStringList({"icons.lib"}));
}

// Rows for deletes by name, with the library expected afterwards. Names match exactly and in
// directory order, and a name that does not match gives result 0 with before and after equal.
void ImageLibWriteTest::remove_data()
{
    QTest::addColumn<Entries>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<Entries>("after");

    QTest::newRow("first") << kABC << "A" << true << Entries{kABC[1], kABC[2]};
    QTest::newRow("last") << kABC << "C" << true << Entries{kABC[0], kABC[1]};
    QTest::newRow("only entry") << Entries{kABC[0]} << "A" << true << Entries{};
    QTest::newRow("zero-size entry") << Entries{entry("A", 4), entry("E", 0), entry("C", 2)} << "E" << true
                                     << Entries{entry("A", 4), entry("C", 2)};
    const NamedBytes firstA = entry("A", 3, 0, '1');
    const NamedBytes secondA = entry("A", 5, 1, '2');
    // Two entries share a name but differ in size, type and fill, so the result shows which one
    // went. One call removes one entry.
    QTest::newRow("same name twice: first only") << Entries{firstA, kABC[1], secondA} << "A" << true
                                                 << Entries{kABC[1], secondA};
    // "Door" stands first on purpose: a search ignoring case would stop there and remove the wrong
    // entry.
    QTest::newRow("exact case: DOOR") << Entries{entry("Door", 3), entry("DOOR", 4)} << "DOOR" << true
                                      << Entries{entry("Door", 3)};
    QTest::newRow("case differs") << kABC << "b" << false << kABC;
    QTest::newRow("no such entry") << kABC << "Z" << false << kABC;
    // The stored name is the first 255 characters of the one asked for. If the request were cut to
    // the field's length before comparing, this entry would be deleted by mistake.
    QTest::newRow("longer than 255") << Entries{entry(QByteArray(255, 'n'), 2)} << QString(256, QLatin1Char('n'))
                                     << false << Entries{entry(QByteArray(255, 'n'), 2)};
}

void ImageLibWriteTest::remove()
{
    QFETCH(Entries, before);
    QFETCH(QString, name);
    QFETCH(bool, removed);
    QFETCH(Entries, after);
    QVERIFY(writeFile(library(), imageLibrary(before)));

    QCOMPARE(CDoZuvoze::KTLB_DelImageLib(library(), name), removed ? 1 : 0);

    // The only entry removed leaves a 16-byte library with count 0.
    QCOMPARE(readFile(library()), imageLibrary(after, after.size()));
    QCOMPARE(filesInDir(), QStringList({"icons.lib"}));
}

// Crosses broken libraries with both operations, then adds refusals that come from the arguments.
// In the row with data cut short, the file ends at 1012 - 40 = 972, while B's data run from 932 to
// 982. B's last 10 bytes and all of C's data are missing, so the library cannot be rewritten
// without B.
void ImageLibWriteTest::refusedChangeLeavesLibraryAsItWas_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QByteArray>("libraryBytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("sourceName"); // "": the library itself

    const QByteArray good = imageLibrary(kABC);
    // Ends after two directory entries, at byte 560, while the header still counts three, whose
    // directory would reach to 832.
    const QByteArray shortDirectory = good.left(16 + 2 * 272);
    const struct
    {
        const char* tag;
        QByteArray bytes;
    } libraries[] = {
        {"count 0", imageLibrary({}, 0)},
        {"count negative", imageLibrary(kABC).replace(12, 4, testwriters::le32(uint32_t(-2)))},
        {"version 2", imageLibrary(kABC, -1, QByteArray("IMGLIB \0", 8), 2)},
        {"signature in lower case", imageLibrary(kABC, -1, QByteArray("imglib \0", 8))},
        {"signature without blank", imageLibrary(kABC, -1, QByteArray("IMGLIB\0\0", 8))},
        {"byte 7 not NUL", imageLibrary(kABC, -1, QByteArray("IMGLIB X", 8))},
        {"directory shorter than count", shortDirectory},
        {"shorter than a header", good.left(10)},
    };
    // "D" is free and "A" is present in kABC, so with a sound library either operation would
    // succeed; the refusal has to come from the damaged bytes.
    for (const auto& l : libraries) {
        QTest::addRow("add, %s", l.tag) << Operation::Add << l.bytes << "D" << 0 << "source.bin";
        QTest::addRow("delete, %s", l.tag) << Operation::Delete << l.bytes << "A" << 0 << "source.bin";
    }
    // Removing a name that is neither the first nor the last, where the data of
    // the removed entry run past the end of the file.
    QTest::newRow("delete, data cut short") << Operation::Delete << good.left(good.size() - 40) << "B" << 0
                                            << "source.bin";
    QTest::newRow("delete, empty name") << Operation::Delete << good << "" << 0 << "source.bin";
    QTest::newRow("add, name taken") << Operation::Add << good << "B" << 0 << "source.bin";
    QTest::newRow("add, name taken by the last") << Operation::Add << good << "C" << 0 << "source.bin";
    QTest::newRow("add, empty name") << Operation::Add << good << "" << 0 << "source.bin";
    QTest::newRow("add, 256 characters") << Operation::Add << good << QString(256, QLatin1Char('n')) << 0
                                         << "source.bin";
    // The explicit length of 3 keeps the NUL inside the string. Without it the name would end at
    // the NUL and become a plain, acceptable "D".
    QTest::newRow("add, name with NUL") << Operation::Add << good << QString::fromUtf16(u"D\0E", 3) << 0
                                        << "source.bin";
    // Types 0, 1 and 2 are accepted in the other tests, so 3 is the first value out of range.
    QTest::newRow("add, type 3") << Operation::Add << good << "D" << 3 << "source.bin";
    QTest::newRow("add, missing source") << Operation::Add << good << "D" << 0 << "missing.bin";
    QTest::newRow("add, source is the library") << Operation::Add << good << "D" << 0 << "";
}

void ImageLibWriteTest::refusedChangeLeavesLibraryAsItWas()
{
    QFETCH(Operation, operation);
    QFETCH(QByteArray, libraryBytes);
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, sourceName);
    QVERIFY(writeFile(library(), libraryBytes));
    // The source is written for the deletes too, which don't use it, so one expected directory
    // listing fits every row.
    QVERIFY(writeFile(source(), QByteArray(8, 's')));
    const QString sourcePath = sourceName.isEmpty() ? library() : path(sourceName);

    const int result = operation == Operation::Add
        ? CDoZuvoze::KTLB_AddImageLib(library(), name, sourcePath, ushort(type))
        : CDoZuvoze::KTLB_DelImageLib(library(), name);

    QCOMPARE(result, 0);
    QCOMPARE(readFile(library()), libraryBytes);
    // Two names and no more: a refusal leaves neither a backup nor a half-written new library
    // behind.
    QCOMPARE(filesInDir(), QStringList({"icons.lib", "source.bin"}));
}

// Tries both operations on a missing path, a directory and a link whose target does not exist.
// None may be taken for a library, and nothing may be created on the way: comparing the listings
// would reveal a new missing.lib, a backup, or a gone.lib made through the link.
void ImageLibWriteTest::libraryThatIsNotThereOrNotAFile()
{
    QVERIFY(writeFile(source(), QByteArray(8, 's')));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.lib")));
    QVERIFY(QFile::link(path(QStringLiteral("gone.lib")), path(QStringLiteral("dangling.lib"))));
    const QStringList before = filesInDir();
    for (const QString& name : {QStringLiteral("missing.lib"), QStringLiteral("folder.lib"),
                                QStringLiteral("dangling.lib")}) {
        QCOMPARE(CDoZuvoze::KTLB_AddImageLib(path(name), QStringLiteral("D"), source(), 0), 0);
        QCOMPARE(CDoZuvoze::KTLB_DelImageLib(path(name), QStringLiteral("A")), 0);
    }
    QCOMPARE(filesInDir(), before);
    QVERIFY(QFileInfo(path(QStringLiteral("dangling.lib"))).isSymLink());
}

// Pairs library names with the backup path derived from them. The part after the last dot is
// replaced, so a.b.lib gives a.b.bak. Without a dot, "bak" is appended as it is, giving iconsbak.
void ImageLibWriteTest::backupPath_data()
{
    QTest::addColumn<QString>("libraryName");
    QTest::addColumn<QString>("backupName"); // empty: the library is its own backup path

    QTest::newRow("suffix replaced") << "icons.lib" << "icons.bak";
    QTest::newRow("last suffix only") << "a.b.lib" << "a.b.bak";
    QTest::newRow("long suffix") << "icons.library" << "icons.bak";
    QTest::newRow("no suffix") << "icons" << "iconsbak";
    // The backup would be the library itself, so there is no place for a copy and changes are
    // refused for as long as the library has this name.
    QTest::newRow("own suffix bak") << "icons.bak" << "";
}

// First shows that a foreign file at the backup path blocks both operations, then that removing
// just that file lets them through. So the derived path is confirmed from both sides. A library
// that is its own backup path ends the test after the first half.
void ImageLibWriteTest::backupPath()
{
    QFETCH(QString, libraryName);
    QFETCH(QString, backupName);
    const QString lib = path(libraryName);
    const QByteArray old = imageLibrary(kABC);
    const QByteArray leftOver("a backup left by an interrupted change");
    QVERIFY(writeFile(lib, old));
    QVERIFY(writeFile(source(), QByteArray(8, 's')));
    if (!backupName.isEmpty())
        QVERIFY(writeFile(path(backupName), leftOver));

    // Whatever stands at the backup path blocks every change and stays as it was.
    QCOMPARE(CDoZuvoze::KTLB_AddImageLib(lib, QStringLiteral("D"), source(), 0), 0);
    QCOMPARE(CDoZuvoze::KTLB_DelImageLib(lib, QStringLiteral("A")), 0);
    QCOMPARE(readFile(lib), old);
    if (backupName.isEmpty())
        return;
    QCOMPARE(readFile(path(backupName)), leftOver);

    QVERIFY(QFile::remove(path(backupName)));
    QCOMPARE(CDoZuvoze::KTLB_AddImageLib(lib, QStringLiteral("D"), source(), 0), 1);
    QCOMPARE(CDoZuvoze::KTLB_DelImageLib(lib, QStringLiteral("D")), 1);
    // D was added at the end and taken out again, so the library has to return to its first bytes
    // exactly.
    QCOMPARE(readFile(lib), old);
    QStringList expected({libraryName, "source.bin"});
    // filesInDir gives its names sorted, so the expected list has to be sorted as well.
    expected.sort();
    QCOMPARE(filesInDir(), expected);
}

// Runs both operations with paths relative to the working directory, one of them with a leading
// "./". Backup and replacement must end up beside the library, not elsewhere.
void ImageLibWriteTest::relativeLibraryPath()
{
    QVERIFY(writeFile(library(), imageLibrary(kABC)));
    QVERIFY(writeFile(source(), QByteArray(8, 's')));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    const int added = CDoZuvoze::KTLB_AddImageLib(QStringLiteral("icons.lib"), QStringLiteral("D"),
                                                  QStringLiteral("source.bin"), 0);
    const int removed = CDoZuvoze::KTLB_DelImageLib(QStringLiteral("./icons.lib"), QStringLiteral("A"));
    // The working directory belongs to the whole process. It is put back before the first
    // comparison, because a failing QCOMPARE returns at once and would leave later tests in a
    // directory that is about to be deleted.
    QDir::setCurrent(previous);
    QCOMPARE(added, 1);
    QCOMPARE(removed, 1);
    NamedBytes d;
    d.name = "D";
    d.bytes = QByteArray(8, 's');
    d.type = 0;
    QCOMPARE(readFile(library()), imageLibrary({kABC[1], kABC[2], d}));
    QCOMPARE(filesInDir(), QStringList({"icons.lib", "source.bin"}));
}

void ImageLibWriteTest::symbolicLinkStaysLink()
{
    // The link's target is backed up and replaced by the changed library; the
    // backup lies beside the target and is named after it.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("store")));
    const QString target = path(QStringLiteral("store/pictures.dat"));
    const QString link = library();
    const QByteArray old = imageLibrary(kABC);
    QVERIFY(writeFile(target, old));
    QVERIFY(QFile::link(target, link));
    QVERIFY(writeFile(source(), QByteArray(8, 's')));
    // Asks the file system anew at each call. Replacing the library by renaming a new file onto
    // the link's own path would turn the link into a plain file, and this would then return false.
    auto linkIntact = [&] { return QFileInfo(link).isSymLink() && QFileInfo(link).symLinkTarget() == target; };

    QCOMPARE(CDoZuvoze::KTLB_AddImageLib(link, QStringLiteral("A"), source(), 0), 0); // name taken
    QVERIFY(linkIntact());
    QCOMPARE(readFile(target), old);

    QCOMPARE(CDoZuvoze::KTLB_DelImageLib(link, QStringLiteral("Z")), 0); // no such entry: left as it was
    QVERIFY(linkIntact());
    QCOMPARE(readFile(target), old);

    QCOMPARE(CDoZuvoze::KTLB_DelImageLib(link, QStringLiteral("B")), 1);
    QVERIFY(linkIntact());
    QCOMPARE(readFile(target), imageLibrary({kABC[0], kABC[2]}));

    // This file has the backup name that would follow from the link. It must not block the change,
    // since the backup is named after the target, store/pictures.dat.
    QVERIFY(writeFile(path(QStringLiteral("icons.bak")), "not in the way"));
    QCOMPARE(CDoZuvoze::KTLB_AddImageLib(link, QStringLiteral("B"), source(), 1), 1);
    QVERIFY(linkIntact());
    NamedBytes b;
    b.name = "B";
    b.bytes = QByteArray(8, 's');
    b.type = 1;
    QCOMPARE(readFile(target), imageLibrary({kABC[0], kABC[2], b}));
    QVERIFY(!QFile::exists(path(QStringLiteral("store/pictures.bak"))));

    // The same obstacle at the path derived from the target does block the change and is kept.
    QVERIFY(writeFile(path(QStringLiteral("store/pictures.bak")), "in the way"));
    QCOMPARE(CDoZuvoze::KTLB_DelImageLib(link, QStringLiteral("B")), 0);
    QCOMPARE(readFile(path(QStringLiteral("store/pictures.bak"))), QByteArray("in the way"));
}

// Names are stored in the bytes of the locale codec, set to UTF-8 here so that the expected bytes
// are fixed. Adding and deleting compare names exactly, while reading a type ignores case. The
// type read for "tür" is therefore that of "Tür", the first match, yet deleting "tür" finds
// nothing.
void ImageLibWriteTest::namesOutsideAscii()
{
    QTextCodec* previous = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QVERIFY(writeFile(library(), imageLibrary({entry("A", 4)})));
    QVERIFY(writeFile(source(), QByteArray(5, 's')));
    const QString tuer = QStringLiteral("Tür");
    const QString tuerUpper = QStringLiteral("TÜR");
    // 255 two-byte characters: stored as the 127 that fit in 255 bytes.
    const QString longName(255, QChar(0x00FC));

    const int addedTuer = CDoZuvoze::KTLB_AddImageLib(library(), tuer, source(), 1);
    // The refused second add asks for type 0 where the first had type 1, so the type read later
    // also shows that the first entry was not overwritten.
    const int addedAgain = CDoZuvoze::KTLB_AddImageLib(library(), tuer, source(), 0);
    const int addedUpper = CDoZuvoze::KTLB_AddImageLib(library(), tuerUpper, source(), 2);
    const int addedLong = CDoZuvoze::KTLB_AddImageLib(library(), longName, source(), 0);
    // 200 of these characters need 400 bytes and are cut to the same 127 characters, 254 bytes, as
    // the full name. In stored form the two names are equal.
    const int addedLongAgain = CDoZuvoze::KTLB_AddImageLib(library(), longName.left(200), source(), 0);
    const QByteArray afterAdds = readFile(library());
    const ushort typeLower = CDoZuvoze::KTLB_GetImageType(library(), QStringLiteral("tür"));
    const ushort typeLong = CDoZuvoze::KTLB_GetImageType(library(), longName.left(127));
    const int removedLower = CDoZuvoze::KTLB_DelImageLib(library(), QStringLiteral("tür"));
    const int removedUpper = CDoZuvoze::KTLB_DelImageLib(library(), tuerUpper);
    const QByteArray afterDelete = readFile(library());
    // Results are collected first and checked after this line: a failing check leaves the function
    // at once, and the changed codec would stay in force for the tests that follow.
    QTextCodec::setCodecForLocale(previous);

    QCOMPARE(addedTuer, 1);
    QCOMPARE(addedAgain, 0);
    QCOMPARE(addedUpper, 1);
    QCOMPARE(addedLong, 1);
    QCOMPARE(addedLongAgain, 0); // 200 characters do not fit either: the same 127 are taken
    QCOMPARE(afterAdds.mid(16 + 272, 5), QByteArray("T\xc3\xbcr\0", 5));
    // 127 characters of two bytes fill 254 of the field's 256 bytes. A 128th would need 256 and
    // leave no room for the closing NUL, and cutting at 255 bytes would split it in half.
    QCOMPARE(afterAdds.mid(16 + 3 * 272, 256), QByteArray(127, '\0').replace('\0', "\xc3\xbc") + QByteArray(2, '\0'));
    QCOMPARE(typeLower, ushort(1));
    QCOMPARE(typeLong, ushort(0));
    QCOMPARE(removedLower, 0);
    QCOMPARE(removedUpper, 1);
    QCOMPARE(le32At(afterDelete, 12), 3u);
    // Four entries became three: with "TÜR" gone from index 2, the long name moved up from index 3
    // into its place.
    QCOMPARE(afterDelete.mid(16 + 2 * 272, 4), QByteArray("\xc3\xbc\xc3\xbc"));
}

// Sizes are stored in 32 bits, so 4294967295 is the largest that can be written. The first two
// rows have a source too large by itself. In the other two the source is small, but the sum is
// not: 4 GiB - 256 plus 256 gives exactly 4 GiB, one more than fits.
void ImageLibWriteTest::oversizedSourceRefusedBeforeAnythingIsTouched_data()
{
    QTest::addColumn<qint64>("dataAreaSize");
    QTest::addColumn<qint64>("sourceSize");

    const qint64 fourGiB = qint64(1) << 32;
    QTest::newRow("source of 4 GiB") << qint64(10) << fourGiB;
    QTest::newRow("source over 4 GiB") << qint64(10) << fourGiB + 5;
    QTest::newRow("data area would reach 4 GiB") << fourGiB - 256 << qint64(256);
    QTest::newRow("data area would pass 4 GiB") << fourGiB - 256 << qint64(1000);
}

void ImageLibWriteTest::oversizedSourceRefusedBeforeAnythingIsTouched()
{
    QFETCH(qint64, dataAreaSize);
    QFETCH(qint64, sourceSize);
    // Sparse files: sizes without the bytes on disk.
    QByteArray head = imageLibrary({entry("A", 0)});
    // Writes the wanted size into A's directory entry, at offset 260 within it. Together with the
    // resize below this keeps the library consistent, so its size is the one reason left for a
    // refusal.
    head.replace(16 + 260, 4, testwriters::le32(uint32_t(dataAreaSize)));
    QVERIFY(writeFile(library(), head));
    QFile lib(library());
    QVERIFY(lib.resize(head.size() + dataAreaSize));
    QFile src(source());
    QVERIFY(src.open(QIODevice::WriteOnly));
    QVERIFY(src.resize(sourceSize));
    src.close();
    // Recorded after the last write to the library; a change that wrote to the file and then
    // restored it would show in the time.
    const QDateTime modified = QFileInfo(library()).lastModified();

    QCOMPARE(CDoZuvoze::KTLB_AddImageLib(library(), QStringLiteral("B"), source(), 0), 0);

    QCOMPARE(QFileInfo(library()).size(), head.size() + dataAreaSize);
    QCOMPARE(QFileInfo(library()).lastModified(), modified);
    // Reads back just the header and directory, 288 bytes. The rest is a hole of up to nearly 4
    // GiB, which is covered by the comparisons of size and time.
    QVERIFY(lib.open(QIODevice::ReadOnly));
    QCOMPARE(lib.read(head.size()), head);
    QCOMPARE(filesInDir(), QStringList({"icons.lib", "source.bin"}));
}

#ifdef Q_OS_UNIX
namespace {

// Writes bytes into a FIFO once the operation opened it for reading, after
// beforeWrite ran; gives up after about ten seconds without a reader.
void feedFifo(const QString& fifo, const QByteArray& bytes, const std::function<void()>& beforeWrite)
{
    const QByteArray name = QFile::encodeName(fifo);
    int fd = -1;
    for (int attempt = 0; attempt < 10000 && fd < 0; ++attempt) {
        // Opening a FIFO for writing with O_NONBLOCK fails at once while no reader has it open,
        // where a plain open would block without limit. That makes it possible to try again each
        // millisecond and to give up in the end.
        fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            ::usleep(1000);
    }
    if (fd < 0)
        return;
    // The write end is already open here, so the reading side waits for bytes and does not see an
    // end of file. This holds the change at its source for as long as beforeWrite runs.
    beforeWrite();
    const ssize_t written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    Q_UNUSED(written);
    ::close(fd);
}

// Polls the condition up to 10000 times with a millisecond between, so about ten seconds at least.
// False means the time ran out, and callers have to handle that case.
bool waitFor(const std::function<bool()>& condition)
{
    for (int attempt = 0; attempt < 10000; ++attempt) {
        if (condition())
            return true;
        ::usleep(1000);
    }
    return false;
}

} // namespace
#endif

// What stands at the backup path when a change starts: a copy of the library left
// by a stopped change goes, anything else stays; one that a running change holds
// (a library with the same stem) is waited for.
void ImageLibWriteTest::standingBackupIsJudged_data()
{
    QTest::addColumn<QString>("standing"); // copy, other, held
    QTest::addColumn<dz::ChangeCode>("result");
    QTest::newRow("a byte copy of the library") << "copy" << dz::ChangeCode::Done;
    QTest::newRow("another file") << "other" << dz::ChangeCode::BackupStands;
    QTest::newRow("held by a running change") << "held" << dz::ChangeCode::BackupInUse;
}

// Sets up one of three files at icons.bak and checks both the result and the file's fate. The copy
// is removed and the add goes through; the two others keep their bytes and the library stays
// unchanged.
void ImageLibWriteTest::standingBackupIsJudged()
{
    QFETCH(QString, standing);
    QFETCH(dz::ChangeCode, result);
    const QByteArray old = imageLibrary(kABC);
    QVERIFY(writeFile(library(), old));
    QVERIFY(writeFile(source(), QByteArray(9, 's')));
    const QString backup = path(QStringLiteral("icons.bak"));
    const QByteArray standingBytes = standing == QLatin1String("copy") ? old : QByteArray("kept by hand");
    QVERIFY(writeFile(backup, standingBytes));
    int held = -1;
    if (standing == QLatin1String("held")) {
        // The flock belongs to this open file, so the change, which opens the backup for itself,
        // is kept out although it runs in the same process.
        held = ::open(QFile::encodeName(backup).constData(), O_RDONLY);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
    }
    // The last argument limits the waiting, in milliseconds. It is kept short because the held row
    // has to wait it out before the change gives up with BackupInUse.
    QCOMPARE(dz::addImageLibEntry(library(), QStringLiteral("D"), source(), 0, dz::TakenNames::Exact, 100), result);
    // Closing the descriptor also drops the lock. It happens before the checks, so a failing one
    // does not leave the descriptor open.
    if (held >= 0)
        ::close(held);
    if (result == dz::ChangeCode::Done) {
        QVERIFY(!QFileInfo::exists(backup));
        QCOMPARE(readFile(library()).size(), old.size() + 272 + 9);
    } else {
        QCOMPARE(readFile(backup), standingBytes);
        QCOMPARE(readFile(library()), old);
    }
}

void ImageLibWriteTest::fifoSourceIsStoredWhole()
{
#ifdef Q_OS_UNIX
    // A FIFO has size 0 when it is opened and then delivers bytes: it is read as a
    // stream, once, and stored whole with the size it turned out to have.
    const QByteArray old = imageLibrary(kABC);
    QVERIFY(writeFile(library(), old));
    QCOMPARE(::mkfifo(QFile::encodeName(source()).constData(), 0600), 0);
    // If the add closed the FIFO before the bytes were written, the write would raise SIGPIPE and
    // end the whole test program. Ignored, it makes the write return an error, and the checks
    // below report the failure.
    const auto previousPipe = std::signal(SIGPIPE, SIG_IGN);
    // Reader and writer of a FIFO have to be there at the same time, so the bytes come from a
    // thread of their own while the add reads in this one.
    std::thread writer(feedFifo, source(), QByteArray("grown"), [] {});

    const int result = CDoZuvoze::KTLB_AddImageLib(library(), QStringLiteral("D"), source(), 0);
    writer.join();
    std::signal(SIGPIPE, previousPipe);

    QCOMPARE(result, 1);
    const QByteArray now = readFile(library());
    QVERIFY(now.endsWith("grown"));
    // The FIFO is still there under its own name: it was read, not removed or replaced.
    QCOMPARE(filesInDir(), QStringList({"icons.lib", "source.bin"}));
    QCOMPARE(CDoZuvoze::KTLB_GetImageType(library(), QStringLiteral("D")), 0);
#else
    QSKIP("needs a FIFO");
#endif
}

void ImageLibWriteTest::backupStaysWhenLibraryIsReplacedDuringChange()
{
#ifdef Q_OS_UNIX
    // While the add waits for its source, the library is replaced by a directory:
    // the add fails, and the library is no longer the file that was backed up. The
    // backup is then the only copy of the library and must stay.
    const QByteArray old = imageLibrary(kABC);
    QVERIFY(writeFile(library(), old));
    QCOMPARE(::mkfifo(QFile::encodeName(source()).constData(), 0600), 0);
    const QString backup = path(QStringLiteral("icons.bak"));
    const QString lib = library();
    // Set in the writer thread and read in this one. It stays false if the backup did not appear
    // in time or the swap failed, in which case the test would prove nothing.
    std::atomic<bool> blocked(false);
    const auto previousPipe = std::signal(SIGPIPE, SIG_IGN);
    // Runs between the add's opening of the source and the arrival of the bytes. The appearance of
    // the backup shows that the add has passed that step; the library is then removed and a
    // directory put under its name. If the wait runs out, the bytes are sent all the same, so that
    // the add can finish.
    std::thread writer(feedFifo, source(), QByteArray("late bytes"), [&] {
        if (waitFor([&] { return QFileInfo::exists(backup); }))
            blocked = QFile::remove(lib) && QDir().mkdir(lib);
    });

    const int result = CDoZuvoze::KTLB_AddImageLib(lib, QStringLiteral("D"), source(), 0);
    writer.join();
    std::signal(SIGPIPE, previousPipe);

    // Checked after the join, when the writer thread has finished, and before the result, which
    // has a meaning only if the swap took place.
    QVERIFY(blocked);
    QCOMPARE(result, 0);
    QVERIFY(QFileInfo(lib).isDir());
    QCOMPARE(readFile(backup), old);
#else
    QSKIP("needs a FIFO");
#endif
}

void ImageLibWriteTest::failedFinalFlushLeavesLibraryAsItWas()
{
#ifdef Q_OS_UNIX
    // A file size limit lets the backup and the new library's header, directory and
    // data area be written, but not the source's bytes behind them. Those stay in
    // the temporary file's buffer until the final flush, so only that flush can
    // report it; the library itself is never written.
    const QByteArray old = imageLibrary(kABC);
    QVERIFY(writeFile(library(), old));
    QVERIFY(writeFile(source(), QByteArray(1000, 's')));
    rlimit previousLimit;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    rlimit limit = previousLimit;
    // 1012 + 272 + 100 = 1384 bytes. The backup needs 1012, and the new library's header,
    // directory and old data need 1284, so both fit. With the 1000 source bytes the new library
    // would need 2284 and goes over the limit.
    limit.rlim_cur = rlim_t(old.size() + 272 + 100);
    // Passing the limit raises SIGXFSZ, which by default ends the process. With the signal ignored
    // the write fails with an error that the add can handle and report.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);

    const int result = CDoZuvoze::KTLB_AddImageLib(library(), QStringLiteral("D"), source(), 0);

    ::setrlimit(RLIMIT_FSIZE, &previousLimit);
    std::signal(SIGXFSZ, previousSignal);
    // The limit and the signal handling are restored above before anything is checked, as they
    // hold for the whole process and would make the writes of later tests fail.
    QCOMPARE(result, 0);
    QCOMPARE(readFile(library()), old);
    QCOMPARE(filesInDir(), QStringList({"icons.lib", "source.bin"}));
#else
    QSKIP("needs a file size limit");
#endif
}

// Why a change was not made, as the extension tells it; the library stays byte
// for byte as it was whenever the change was not made.
void ImageLibWriteTest::changeResults_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("name");
    QTest::addColumn<dz::TakenNames>("takenNames");
    QTest::addColumn<bool>("backupStands");
    QTest::addColumn<dz::ChangeCode>("expected");

    using dz::ChangeCode;
    using dz::TakenNames;
    // The columns after the operation are the name, the rule for taken names, whether a backup
    // stands, and the result. The rule matters for adds alone: "b" beside a stored "B" is Done
    // under Exact and NameTaken under IgnoringCase. Deletes take no rule and compare exactly.
    QTest::newRow("add") << Operation::Add << "D" << TakenNames::Exact << false << ChangeCode::Done;
    QTest::newRow("add, taken exactly") << Operation::Add << "B" << TakenNames::Exact << false << ChangeCode::NameTaken;
    QTest::newRow("add, other case, exact rule") << Operation::Add << "b" << TakenNames::Exact << false
                                                 << ChangeCode::Done;
    QTest::newRow("add, other case, ignoring case") << Operation::Add << "b" << TakenNames::IgnoringCase << false
                                                    << ChangeCode::NameTaken;
    QTest::newRow("add, new name, ignoring case") << Operation::Add << "D" << TakenNames::IgnoringCase << false
                                                  << ChangeCode::Done;
    QTest::newRow("add, backup stands") << Operation::Add << "D" << TakenNames::Exact << true
                                        << ChangeCode::BackupStands;
    QTest::newRow("delete") << Operation::Delete << "B" << TakenNames::Exact << false << ChangeCode::Done;
    QTest::newRow("delete, other case") << Operation::Delete << "b" << TakenNames::Exact << false
                                        << ChangeCode::NoSuchEntry;
    QTest::newRow("delete, no such name") << Operation::Delete << "Z" << TakenNames::Exact << false
                                          << ChangeCode::NoSuchEntry;
    QTest::newRow("delete, backup stands") << Operation::Delete << "B" << TakenNames::Exact << true
                                           << ChangeCode::BackupStands;
}

void ImageLibWriteTest::changeResults()
{
    QFETCH(Operation, operation);
    QFETCH(QString, name);
    QFETCH(dz::TakenNames, takenNames);
    QFETCH(bool, backupStands);
    QFETCH(dz::ChangeCode, expected);
    const QByteArray old = imageLibrary(kABC);
    QVERIFY(writeFile(library(), old));
    QVERIFY(writeFile(source(), QByteArray(8, 's')));
    const QString backup = path(QStringLiteral("icons.bak"));
    if (backupStands)
        QVERIFY(writeFile(backup, "left over"));

    // The maximum waiting time is left to its default here, as nothing else holds the library.
    const dz::ChangeCode result = operation == Operation::Add
        ? dz::addImageLibEntry(library(), name, source(), 0, takenNames)
        : dz::deleteImageLibEntry(library(), name);

    QCOMPARE(result, expected);
    if (expected != dz::ChangeCode::Done)
        QCOMPARE(readFile(library()), old);
    else
        QVERIFY(readFile(library()) != old);
    // Holds in both directions: a change that was made has removed its own backup, and a file that
    // stood there beforehand, being no copy of the library, is still there.
    QCOMPARE(QFileInfo::exists(backup), backupStands);
}

// Where a change that was not made stopped, with the errno behind it; nothing is
// recorded for a change that was made or one whose result says it all.
void ImageLibWriteTest::failureSteps_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("libraryKind"); // "sound", "foreign signature", "emptied", "directory" or none
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sourceKind");  // "file", "none" or "library"
    QTest::addColumn<dz::ChangeCode>("result");
    QTest::addColumn<dz::ChangeStatus::Step>("step");
    QTest::addColumn<int>("systemError");

    using dz::ChangeCode;
    using Step = dz::ChangeStatus::Step;
    // Step::None goes with results that need no further explanation, such as NameTaken and
    // NoSuchEntry. The rows with Failed name a step, and systemError is nonzero just where a
    // system call gave the reason, as with ENOENT for a missing file.
    QTest::newRow("add") << Operation::Add << "sound" << "D" << "file" << ChangeCode::Done << Step::None << 0;
    QTest::newRow("add, name taken") << Operation::Add << "sound" << "B" << "file" << ChangeCode::NameTaken
                                     << Step::None << 0;
    QTest::newRow("add, empty name") << Operation::Add << "sound" << "" << "file" << ChangeCode::Failed
                                     << Step::Arguments << 0;
    QTest::newRow("add, no library") << Operation::Add << "" << "D" << "file" << ChangeCode::Failed
                                     << Step::OpenLibrary << ENOENT;
    // Opening a directory for writing fails with EISDIR, so this case is told apart from a missing
    // library by its error number, although the step is the same.
    QTest::newRow("add, library is a directory") << Operation::Add << "directory" << "D" << "file"
                                                 << ChangeCode::Failed << Step::OpenLibrary << EISDIR;
    QTest::newRow("add, no source") << Operation::Add << "sound" << "D" << "none" << ChangeCode::Failed
                                    << Step::OpenSource << ENOENT;
    QTest::newRow("add, source is the library") << Operation::Add << "sound" << "D" << "library"
                                                << ChangeCode::Failed << Step::SourceIsLibrary << 0;
    QTest::newRow("add, foreign signature") << Operation::Add << "foreign signature" << "D" << "file"
                                            << ChangeCode::Failed << Step::NotChangeable << 0;
    // A library without entries is not changeable. Deleting the last entry is allowed and leaves
    // such a library, which then takes neither an add nor a delete.
    QTest::newRow("add, emptied library") << Operation::Add << "emptied" << "D" << "file" << ChangeCode::Failed
                                          << Step::NotChangeable << 0;
    QTest::newRow("delete") << Operation::Delete << "sound" << "B" << "none" << ChangeCode::Done << Step::None << 0;
    QTest::newRow("delete, no such entry") << Operation::Delete << "sound" << "Z" << "none"
                                           << ChangeCode::NoSuchEntry << Step::None << 0;
    QTest::newRow("delete, no library") << Operation::Delete << "" << "B" << "none" << ChangeCode::Failed
                                        << Step::OpenLibrary << ENOENT;
    QTest::newRow("delete, emptied library") << Operation::Delete << "emptied" << "B" << "none"
                                             << ChangeCode::Failed << Step::NotChangeable << 0;
}

// Puts together the library and source a row asks for, runs the operation and compares code, step
// and error number separately. An empty libraryKind creates nothing, which gives the rows where
// the library is missing.
void ImageLibWriteTest::failureSteps()
{
    QFETCH(Operation, operation);
    QFETCH(QString, libraryKind);
    QFETCH(QString, name);
    QFETCH(QString, sourceKind);
    QFETCH(dz::ChangeCode, result);
    QFETCH(dz::ChangeStatus::Step, step);
    QFETCH(int, systemError);
    if (libraryKind == QLatin1String("sound"))
        QVERIFY(writeFile(library(), imageLibrary(kABC)));
    else if (libraryKind == QLatin1String("foreign signature"))
        QVERIFY(writeFile(library(), imageLibrary(kABC, -1, QByteArray("IMGLIB!\0", 8))));
    else if (libraryKind == QLatin1String("emptied"))
        QVERIFY(writeFile(library(), imageLibrary({})));
    else if (libraryKind == QLatin1String("directory"))
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("icons.lib")));
    if (sourceKind == QLatin1String("file"))
        QVERIFY(writeFile(source(), QByteArray(8, 's')));
    // For "none" this is the path of a file that was not created, and for "library" the source and
    // the library are the same path.
    const QString sourcePath = sourceKind == QLatin1String("library") ? library() : source();
    const QByteArray before = readFile(library());

    const dz::ChangeStatus got = operation == Operation::Add
        ? dz::addImageLibEntry(library(), name, sourcePath, 2, dz::TakenNames::Exact)
        : dz::deleteImageLibEntry(library(), name);
    QCOMPARE(got.code, result);
    QCOMPARE(got.step, step);
    QCOMPARE(got.systemError, systemError);
    if (result != dz::ChangeCode::Done)
        QCOMPARE(readFile(library()), before);
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("icons.bak"))));
}

// The reason the library gives is the one programs show after the file it names:
// the library, or the source whose reading failed.
void ImageLibWriteTest::statusTellsReasonAndFile_data()
{
    QTest::addColumn<QString>("change"); // add, add exact, delete, rename, replace
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sourceKind"); // "file" or "none"
    QTest::addColumn<bool>("aboutSource");
    QTest::addColumn<QString>("reason");
    // A change that was made has an empty reason, and the test below derives from this that ok()
    // is true and that no file is named.
    QTest::newRow("made") << "add" << "D" << "file" << false << "";
    QTest::newRow("add, taken ignoring case") << "add" << "b" << "file" << false
                                              << "an entry named B exists already; names are found ignoring letter "
                                                 "case, so b could never be read back";
    QTest::newRow("add, taken exactly") << "add exact" << "B" << "file" << false
                                        << "an entry named B exists already";
    // The text of the system error is built with strerror as the test runs, so the row does not
    // depend on the wording or language of the platform.
    QTest::newRow("add, no source") << "add" << "D" << "none" << true
                                    << QString("cannot open: %1").arg(QString::fromLocal8Bit(std::strerror(ENOENT)));
    QTest::newRow("add, empty name") << "add" << "" << "file" << false << "the entry name is empty";
    // When the name differs in case alone, the reason also gives the stored spelling, so the user
    // can see why "b" was not found although "B" is listed.
    QTest::newRow("delete, case differs") << "delete" << "b" << "none" << false
                                          << "no entry named exactly b (letter case counts; there is B)";
    QTest::newRow("delete, none") << "delete" << "Z" << "none" << false << "no entry named Z";
    QTest::newRow("rename onto another") << "rename" << "c" << "none" << false
                                         << "an entry named C exists already; names are found ignoring letter "
                                            "case, so c could never be read back";
    QTest::newRow("replace, none") << "replace" << "Z" << "file" << false << "no entry named Z";
}

// Runs the named operation and checks that ok(), reason and file agree with one another. A rename
// starts from "A", so the row's name is the new one: "c" then collides with the stored "C". A
// replace takes the row's name as the entry to be replaced.
void ImageLibWriteTest::statusTellsReasonAndFile()
{
    QFETCH(QString, change);
    QFETCH(QString, name);
    QFETCH(QString, sourceKind);
    QFETCH(bool, aboutSource);
    QFETCH(QString, reason);
    QVERIFY(writeFile(library(), imageLibrary(kABC)));
    if (sourceKind == QLatin1String("file"))
        QVERIFY(writeFile(source(), QByteArray(8, 's')));
    dz::ChangeStatus status;
    if (change == QLatin1String("add") || change == QLatin1String("add exact"))
        status = dz::addImageLibEntry(library(), name, source(), 0,
                                      change == QLatin1String("add") ? dz::TakenNames::IgnoringCase
                                                                      : dz::TakenNames::Exact);
    else if (change == QLatin1String("delete"))
        status = dz::deleteImageLibEntry(library(), name);
    else if (change == QLatin1String("rename"))
        status = dz::renameImageLibEntry(library(), QStringLiteral("A"), name);
    else
        status = dz::replaceImageLibEntry(library(), name, source(), 0);
    QCOMPARE(status.ok(), reason.isEmpty());
    QCOMPARE(status.reason, reason);
    // Three outcomes: no file after success, the source if reading it failed, and otherwise the
    // library.
    QCOMPARE(status.file, reason.isEmpty() ? QString() : aboutSource ? source() : library());
}

// Combines both operations with modes that differ from what a new file would get by itself. The
// rows with another owner include 0444 and 0400, where not even the owner has write permission.
void ImageLibWriteTest::keepsOwnerGroupAndMode_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("foreignOwner"); // owned by another user and group (needs root)
    for (const Operation operation : {Operation::Add, Operation::Delete}) {
        const char* what = operation == Operation::Add ? "add" : "delete";
        QTest::addRow("%s, 0644", what) << operation << 0644 << false;
        QTest::addRow("%s, 0600", what) << operation << 0600 << false;
        QTest::addRow("%s, 0664", what) << operation << 0664 << false;
        QTest::addRow("%s, 0444, another owner", what) << operation << 0444 << true;
        QTest::addRow("%s, 0400, another owner", what) << operation << 0400 << true;
        QTest::addRow("%s, 0640, another owner", what) << operation << 0640 << true;
    }
}

void ImageLibWriteTest::keepsOwnerGroupAndMode()
{
#ifdef Q_OS_UNIX
    QFETCH(Operation, operation);
    QFETCH(int, mode);
    QFETCH(bool, foreignOwner);
    if (foreignOwner && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    // Without the owner's write bit an ordinary user could not open the library for the change at
    // all. The row would then test a refusal and not the keeping of the mode.
    if ((mode & 0200) == 0 && ::geteuid() != 0)
        QSKIP("a read-only library opens for writing only for root");
    QVERIFY(writeFile(library(), imageLibrary(kABC)));
    QVERIFY(writeFile(source(), QByteArray(8, 's')));
    const QByteArray name = QFile::encodeName(library());
    // A file newly made by root belongs to root, so ids other than 0 show whether the change hands
    // owner and group on to the replacement.
    if (foreignOwner)
        QCOMPARE(::chown(name.constData(), 4321, 8765), 0);
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
    const FileStatus before = statusOf(library());

    const int result = operation == Operation::Add
        ? CDoZuvoze::KTLB_AddImageLib(library(), QStringLiteral("D"), source(), 0)
        : CDoZuvoze::KTLB_DelImageLib(library(), QStringLiteral("B"));

    QCOMPARE(result, 1);
    const FileStatus after = statusOf(library());
    QVERIFY(after.inode != before.inode); // replaced, not rewritten in place
    QCOMPARE(after.owner, before.owner);
    QCOMPARE(after.group, before.group);
    QCOMPARE(after.mode, before.mode);
#else
    QSKIP("owners and modes are Unix ones");
#endif
}

void ImageLibWriteTest::lockedLibraryMakesWriterWaitThenGiveUp_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::newRow("add") << Operation::Add;
    QTest::newRow("delete") << Operation::Delete;
}

// Holds the library's lock and lets a change with a limit of 300 ms run into it. The change must
// wait that long, return Busy and leave no files behind. After the unlock the same change has to
// succeed, which shows that the lock was the one obstacle.
void ImageLibWriteTest::lockedLibraryMakesWriterWaitThenGiveUp()
{
    QFETCH(Operation, operation);
    const QByteArray old = imageLibrary(kABC);
    QVERIFY(writeFile(library(), old));
    QVERIFY(writeFile(source(), QByteArray(8, 's')));
    // flock locks belong to an open file, so another descriptor of this very
    // process is kept out like another process.
    dz::LibraryLock held;
    QCOMPARE(held.lock(library(), false), dz::LibraryLock::Code::Locked);
    // Started after the lock is taken, so that it measures the waiting of the change and not the
    // locking before it.
    QElapsedTimer waited;
    waited.start();

    const dz::ChangeCode result = operation == Operation::Add
        ? dz::addImageLibEntry(library(), QStringLiteral("D"), source(), 0, dz::TakenNames::Exact, 300)
        : dz::deleteImageLibEntry(library(), QStringLiteral("B"), 300);

    QCOMPARE(result, dz::ChangeCode::Busy);
    QVERIFY(waited.elapsed() >= 300);
    QCOMPARE(readFile(library()), old);
    QCOMPARE(filesInDir(), QStringList({"icons.lib", "source.bin"}));

    held.unlock();
    const int done = operation == Operation::Add
        ? CDoZuvoze::KTLB_AddImageLib(library(), QStringLiteral("D"), source(), 0)
        : CDoZuvoze::KTLB_DelImageLib(library(), QStringLiteral("B"));
    QCOMPARE(done, 1);
}

// Needs the same two rows, one for each operation, and borrows the other test's table.
void ImageLibWriteTest::waiterChangesWhatTheHolderPutInPlace_data()
{
    lockedLibraryMakesWriterWaitThenGiveUp_data();
}

// The holder of the lock replaces the library by a new file, as every change does,
// and only then releases the lock: a writer that waited meanwhile must change the
// new file, or the holder's change would be lost.
void ImageLibWriteTest::waiterChangesWhatTheHolderPutInPlace()
{
    QFETCH(Operation, operation);
    QVERIFY(writeFile(library(), imageLibrary(kABC)));
    QVERIFY(writeFile(source(), QByteArray(8, 's')));
    dz::LibraryLock held;
    QCOMPARE(held.lock(library(), false), dz::LibraryLock::Code::Locked);

    // -1 is neither of the two results a change returns, so a value that was not set cannot pass
    // for one.
    std::atomic<int> result(-1);
    std::thread waiter([&] {
        result = operation == Operation::Add ? CDoZuvoze::KTLB_AddImageLib(library(), QStringLiteral("D"), source(), 0)
                                             : CDoZuvoze::KTLB_DelImageLib(library(), QStringLiteral("B"));
    });
    // Gives the waiter time to arrive at the lock. Should it come later, it finds the new library
    // in place and the expected bytes are the same, so a slow machine does not make the test fail.
    QTest::qSleep(200);
    const NamedBytes holders = entry("H", 12, 1);
    const Entries replaced = {kABC[0], kABC[1], kABC[2], holders};
    const QString staged = path(QStringLiteral("staged.lib"));
    // rename puts the staged file in the library's place in one step, so the path names a complete
    // library throughout. It has to happen before the unlock, while the waiter is still kept out.
    const bool putInPlace = writeFile(staged, imageLibrary(replaced))
        && ::rename(QFile::encodeName(staged).constData(), QFile::encodeName(library()).constData()) == 0;
    held.unlock();
    // Unlocking and joining come before the first check. A failing check returns from the
    // function, and destroying a std::thread that has not been joined ends the program.
    waiter.join();

    QVERIFY(putInPlace);
    QCOMPARE(result.load(), 1);
    NamedBytes d;
    d.name = "D";
    d.bytes = QByteArray(8, 's');
    d.type = 0;
    // H, the holder's entry, must be there in both cases. A waiter that went on with the old file
    // it had opened would produce A, B, C, D or A, C, and H would be lost.
    const Entries expected = operation == Operation::Add ? replaced + Entries{d}
                                                         : Entries{kABC[0], kABC[2], holders};
    QCOMPARE(readFile(library()), imageLibrary(expected));
    // staged.lib is gone because the rename moved it, and the waiter's own backup has been cleared
    // away.
    QCOMPARE(filesInDir(), QStringList({"icons.lib", "source.bin"}));
}

// The main function made here creates no GUI application, so the test runs without a display. The
// moc output is included below it because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(ImageLibWriteTest)
#include "tst_imagelib_write.moc"
