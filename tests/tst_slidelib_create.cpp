// Slide library creation: the file it writes, its progress messages, its refusals.

#include "DoZuvoze.h"
#include "TestWriters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTranslator>
#include <QtTest>
#include <csignal>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#if defined(__linux__)
#include <sys/sysmacros.h> // makedev; in <sys/types.h> elsewhere
#endif
#include <unistd.h>

using namespace testwriters;

namespace {

// What the progress callback received, one "code:text" string per call.
QStringList g_messages;
// Stays true once a call has passed a non-null third argument, so a single check in cleanup covers
// the whole run of a test.
bool g_thirdArgumentSet = false;
// Handed back to the library from the progress callback. init sets it to 1, and
// progressOfASuccessfulRun varies it to show that the value has no effect on the result.
int g_callbackResult = 1;
// Hook that runs inside the callback while createSlideLibrary is still at work, which lets a test
// change its input files at a known point of the run. It may capture a test's local variables by
// reference, so it must be cleared before another test starts.
std::function<void(const QString&)> g_onMessage;

// Code and text are joined into one string so that a whole run can be compared as one list: code 1
// with the text "\nCreating header" is stored as "1:\nCreating header". The message is recorded
// before the hook runs, so it is kept whatever the hook does.
int recordProgress(int code, QString text, void* reserved)
{
    g_messages << QString::number(code) + QLatin1Char(':') + text;
    if (reserved)
        g_thirdArgumentSet = true;
    if (g_onMessage)
        g_onMessage(text);
    return g_callbackResult;
}

const QString kStarted = QStringLiteral("1:\nSlide library creation started...");
const QString kHeader = QStringLiteral("1:\nCreating header");
QString processing(const QString& fileName) { return QStringLiteral("1:Processing %1 file").arg(fileName); }
// Takes the full library path, whereas the messages about inputs carry the bare file name. The
// code in front is 1 although the run has failed, so the code does not tell success from failure;
// the return value does.
QString failedToCreate(const QString& path) { return QStringLiteral("1:\n%1 file(s) failed to create.").arg(path); }
QString cannotOpen(const QString& fileName)
{
    return QStringLiteral("0:\nCannot open file %1. \nAn error occured. Slide library file creation failed.").arg(fileName);
}

// Fills the buffer with bytes that step by 7 and wrap at 256: size 3 and seed 'a' (97) give 97,
// 104, 111. As 7 is odd, the sequence repeats only after 256 bytes, so shifted or swapped data
// shows up. Different seeds give inputs that differ at the same position, which makes a mix-up
// between files visible.
QByteArray pattern(int size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7);
    return bytes;
}

// Reads the offset of a directory entry. The header takes 32 bytes and an entry 36, of which the
// first 32 are the name: entry 0 has its offset at byte 64, entry 1 at byte 100. There is no
// bounds check, so the caller must know that the library holds that entry.
uint32_t offsetOfEntry(const QByteArray& library, int index)
{
    const int at = 32 + 36 * index + 32;
    return qFromLittleEndian<quint32>(library.constData() + at);
}

// Returns the raw 32 bytes, padding included, so that a test can see the NUL bytes after a short
// name and their absence after a full one.
QByteArray nameField(const QByteArray& library, int index)
{
    return library.mid(32 + 36 * index, 32);
}

// Put at the library path before a run that must fail. It is only compared byte for byte
// afterwards, so it need not be a valid slide library.
const QByteArray kOldLibrary("an older library that must survive");

} // namespace

// Test functions run in the order of their declaration, with init and cleanup around each data
// row. A row therefore gets its own directory and an empty message list, and no test may rely on
// files left by another.
class SlideLibCreateTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void progressOfASuccessfulRun_data();
    void progressOfASuccessfulRun();
    void inputThatDoesNotOpenLeavesNoTrace();
    void refusals_data();
    void refusals();
    void entryNames_data();
    void entryNames();
    void sameNameTwiceStoresBoth();
    void preparingTheChain();
    void failedWriteKeepsOldLibrary_data();
    void failedWriteKeepsOldLibrary();
    void inputChangedBetweenPasses_data();
    void inputChangedBetweenPasses();
    void librariesOf4GiBAreRefusedUnread_data();
    void librariesOf4GiBAreRefusedUnread();
    void runsWithoutCallback();
    void messagesAreTranslated();
    void specialFileIsWrittenInto_data();
    void specialFileIsWrittenInto();

private:
    // Only joins the names; nothing is created on disk. Tests rely on this to name inputs and
    // directories that must not exist.
    QString path(const QString& relative) const { return m_dir->filePath(relative); }
    QString write(const QString& relative, const QByteArray& bytes);
    QStringList sideFiles() const;
    // Replacing the object in init deletes the previous directory together with its contents.
    QScopedPointer<QTemporaryDir> m_dir;
};

void SlideLibCreateTest::initTestCase()
{
    // Entry names are stored in the locale's encoding. Fixing it to UTF-8 makes the expected bytes
    // of the non-ASCII rows in entryNames_data independent of the machine's settings.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

void SlideLibCreateTest::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    g_messages.clear();
    g_thirdArgumentSet = false;
    g_callbackResult = 1;
    g_onMessage = nullptr;
}

// Runs after each data row, also when the row has failed. The hook is dropped here because the one
// set by inputChangedBetweenPasses refers to variables that are gone once that function returns.
void SlideLibCreateTest::cleanup()
{
    QVERIFY(!g_thirdArgumentSet);
    g_onMessage = nullptr;
}

QString SlideLibCreateTest::write(const QString& relative, const QByteArray& bytes)
{
    const QString full = path(relative);
    // Names such as "other/door.SLD" need their parent directory first. A test that depends on a
    // missing directory must therefore not call write with a path inside it.
    QDir().mkpath(QFileInfo(full).absolutePath());
    // QVERIFY cannot be used in a function that returns a value, and going on without the fixture
    // would make later results meaningless, so a failure here ends the program.
    if (!writeFile(full, bytes))
        qFatal("cannot write fixture %s", qPrintable(full));
    return full;
}

// Files in the working directory that no test made: a temporary file left behind.
QStringList SlideLibCreateTest::sideFiles() const
{
    // Hidden adds names that start with a dot, and System adds FIFOs and devices. Without these
    // flags a leftover of such a kind would go unnoticed. Directories are not listed.
    QStringList names = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(QStringLiteral("lib.slb"));
    // The negative lookahead keeps the names that are not of the form in<number>.sld: "in0.sld" is
    // dropped, "in0.sld.tmp" is kept. Tests that call sideFiles must name their inputs in this
    // way, or the inputs themselves are reported as leftovers.
    return names.filter(QRegularExpression(QStringLiteral("^(?!in\\d+\\.sld$)")));
}

void SlideLibCreateTest::layout_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QList<uint>>("offsets");
    QTest::addColumn<qint64>("fileSize");

    // Data starts after the header and one directory entry per input plus the end entry: 32 + 36 *
    // 2 = 104. The last number in the offsets column belongs to the end entry, which repeats the
    // start of the data.
    QTest::newRow("one input of S bytes") << QList<int>{57} << QList<uint>{104, 104} << qint64(104 + 57);
    // Data starts at 32 + 36 * 4 = 176. The next slides follow at 176 + 100 = 276 and 276 + 200 =
    // 476, and the file ends at 476 + 300 = 776.
    QTest::newRow("100, 200, 300") << QList<int>{100, 200, 300} << QList<uint>{176, 276, 476, 176} << qint64(776);
    // An empty input still gets an entry. It shares offset 276 with the slide after it, because it
    // adds nothing to the running sum.
    QTest::newRow("zero-byte input in the middle") << QList<int>{100, 0, 300} << QList<uint>{176, 276, 276, 176}
                                                   << qint64(576);
    // Here the empty slide's offset, 140 + 10 = 150, equals the file size, so it points just past
    // the last byte.
    QTest::newRow("zero-byte input last") << QList<int>{10, 0} << QList<uint>{140, 150, 140} << qint64(150);
}

void SlideLibCreateTest::layout()
{
    QFETCH(QList<int>, sizes);
    QFETCH(QList<uint>, offsets);
    QFETCH(qint64, fileSize);

    // Any readable bytes are stored unchanged; these are not even slides.
    QStringList inputs;
    QList<NamedBytes> expected;
    for (int i = 0; i < sizes.size(); ++i) {
        const QString name = QStringLiteral("in%1.sld").arg(i);
        const QByteArray bytes = pattern(sizes.at(i), char('a' + i));
        inputs << write(name, bytes);
        // The entry name is the file name without its suffix, in upper case: "in0.sld" is stored
        // as "IN0".
        expected << NamedBytes{QStringLiteral("IN%1").arg(i).toLatin1(), bytes};
    }
    QCOMPARE(CDoZuvoze::createSlideLibrary(inputs, path("lib.slb"), recordProgress), 1);

    const QByteArray library = readFile(path("lib.slb"));
    QCOMPARE(qint64(library.size()), fileSize);
    // The length is given explicitly because the header ends in four NUL bytes, which a plain
    // string conversion would cut off. 25 characters of text, the three bytes after it and the
    // four NULs make 32.
    QCOMPARE(library.left(32), QByteArray("AutoCAD Slide Library 1.0\r\n\x1a\0\0\0\0", 32));
    // The offsets are checked against numbers worked out by hand before the whole file is compared
    // with slideLibrary, so an error shared by the library and that helper would still be found.
    // The file size was checked first, which keeps these reads inside the buffer.
    for (int i = 0; i < offsets.size(); ++i)
        QCOMPARE(offsetOfEntry(library, i), offsets.at(i));
    // Index sizes.size() is one past the last slide, where the end entry stands; its name is 32
    // NUL bytes.
    QCOMPARE(nameField(library, sizes.size()), QByteArray(32, '\0'));
    QCOMPARE(library, slideLibrary(expected));
    QVERIFY(sideFiles().isEmpty());
}

void SlideLibCreateTest::progressOfASuccessfulRun_data()
{
    QTest::addColumn<int>("callbackResult");
    QTest::newRow("callback returns 1") << 1;
    QTest::newRow("callback returns 0") << 0;
    QTest::newRow("callback returns -1") << -1;
}

void SlideLibCreateTest::progressOfASuccessfulRun()
{
    QFETCH(int, callbackResult);
    // A callback that returns 0 or -1 does not cancel the run: the three rows expect the same
    // messages and the same file.
    g_callbackResult = callbackResult;
    const QStringList inputs{write("first.sld", pattern(40, 'f')), write("second.slide.sld", pattern(50, 's'))};
    QCOMPARE(CDoZuvoze::createSlideLibrary(inputs, path("lib.slb"), recordProgress), 1);
    QCOMPARE(g_messages, (QStringList{kStarted, kHeader, processing("first.sld"), processing("second.slide.sld")}));
    QCOMPARE(readFile(path("lib.slb")),
             slideLibrary({{"FIRST", pattern(40, 'f')}, {"SECOND.SLIDE", pattern(50, 's')}}));
}

void SlideLibCreateTest::inputThatDoesNotOpenLeavesNoTrace()
{
    // A directory exists but does not open as a file.
    QVERIFY(QDir().mkpath(path("middle.sld")));
    // An input that exists but does not open is skipped without a message or an entry, and the run
    // still returns 1. This differs from a path that does not exist, which makes the whole run
    // fail.
    const QStringList inputs{write("a.sld", pattern(30, 'a')), path("middle.sld"), write("b.sld", pattern(20, 'b'))};
    QCOMPARE(CDoZuvoze::createSlideLibrary(inputs, path("lib.slb"), recordProgress), 1);
    QCOMPARE(g_messages, (QStringList{kStarted, kHeader, processing("a.sld"), processing("b.sld")}));
    QCOMPARE(readFile(path("lib.slb")), slideLibrary({{"A", pattern(30, 'a')}, {"B", pattern(20, 'b')}}));
}

void SlideLibCreateTest::refusals_data()
{
    // Paths are relative to the working directory; "@" stands for it in messages.
    QTest::addColumn<QStringList>("directories");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("library");
    QTest::addColumn<QStringList>("messages");

    // These two refusals come before any input is examined, so this is the only message of the
    // run.
    const QString invalid = QStringLiteral("0:\nInvalid Input");
    QTest::newRow("empty slide list") << QStringList() << QStringList() << "lib.slb" << QStringList{invalid};
    QTest::newRow("empty library path") << QStringList() << QStringList{"a.sld"} << "" << QStringList{invalid};
    // The first pass stops at the missing file, before the library is opened, so no "started"
    // message appears. The message names only "missing.sld", without its directory.
    QTest::newRow("missing input after two that exist")
        << QStringList() << QStringList{"a.sld", "b.sld", "gone/missing.sld", "c.sld"} << "lib.slb"
        << QStringList{cannotOpen("missing.sld")};
    QTest::newRow("library directory does not exist")
        << QStringList() << QStringList{"a.sld", "b.sld"} << "nowhere/lib.slb"
        << QStringList{failedToCreate("@/nowhere/lib.slb")};
    QTest::newRow("library path is a directory")
        << QStringList{"lib.slb"} << QStringList{"a.sld"} << "lib.slb" << QStringList{failedToCreate("@/lib.slb")};
    // Taking the suffix off ".sld" leaves an empty name. The run returns 0 without a message, so
    // the caller learns of it from the result alone.
    QTest::newRow("first input has no name") << QStringList() << QStringList{".sld", "a.sld"} << "lib.slb"
                                             << QStringList();
    // Written, it would be an end entry that hides itself and every slide after it.
    QTest::newRow("later input has no name") << QStringList() << QStringList{"a.sld", ".sld", "b.sld"} << "lib.slb"
                                             << QStringList();
    // Skipping inputs that do not open must leave at least one slide; with none left the run
    // returns 0, again without a message.
    QTest::newRow("no input opens") << QStringList{"d1.sld", "d2.sld"} << QStringList{"d1.sld", "d2.sld"}
                                    << "lib.slb" << QStringList();
}

void SlideLibCreateTest::refusals()
{
    QFETCH(QStringList, directories);
    QFETCH(QStringList, listed);
    QFETCH(QString, library);
    QFETCH(QStringList, messages);

    for (const QString& directory : directories)
        QVERIFY(QDir().mkpath(path(directory)));
    QStringList inputs;
    for (const QString& name : listed) {
        // Inputs under "gone/" stay missing, and names already made as directories cannot be
        // written as files. The other inputs get 64 bytes seeded by the first letter of their
        // name.
        if (!name.startsWith(QLatin1String("gone/")) && !directories.contains(name))
            write(name, pattern(64, name.at(0).toLatin1()));
        inputs << path(name);
    }
    // An empty library path has to reach createSlideLibrary as an empty string; passed through
    // path() it would become a path inside the temporary directory.
    const QString libraryPath = library.isEmpty() ? QString() : path(library);
    // An old library is placed only where a plain file can stand. For "nowhere/lib.slb" it must
    // not be, since write would create the directory whose absence is being tested.
    const bool libraryIsFile = !library.isEmpty() && !directories.contains(library) && !library.contains('/');
    if (libraryIsFile)
        write(library, kOldLibrary);

    QCOMPARE(CDoZuvoze::createSlideLibrary(inputs, libraryPath, recordProgress), 0);
    messages.replaceInStrings(QStringLiteral("@"), m_dir->path());
    QCOMPARE(g_messages, messages);
    if (libraryIsFile)
        QCOMPARE(readFile(libraryPath), kOldLibrary);
    else if (!libraryPath.isEmpty())
        QVERIFY(!QFileInfo(libraryPath).isFile());
    // The run must not create missing parent directories for the library.
    QVERIFY(!QFileInfo::exists(path("nowhere")));
}

void SlideLibCreateTest::entryNames_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("field");

    // Pads a name with NULs to the 32 bytes of the field; it is meant for names of at most 32
    // bytes.
    auto padded = [](const QByteArray& name) { return name + QByteArray(32 - name.size(), '\0'); };
    // Only the last suffix is removed, so the dot inside the name survives.
    QTest::newRow("inner dot kept") << "arrow.left.sld" << padded("ARROW.LEFT");
    QTest::newRow("mixed case") << "Door.sld" << padded("DOOR");
    QTest::newRow("upper-case suffix, subdirectory") << "other/door.SLD" << padded("DOOR");
    QTest::newRow("no suffix") << "plain" << padded("PLAIN");
    QTest::newRow("31 bytes, terminated") << QString(31, 'q') + ".sld" << padded(QByteArray(31, 'Q'));
    // A name of 32 bytes fills the field completely. A reader must stop at the field's end and
    // cannot count on finding a NUL.
    QTest::newRow("32 bytes, no terminator") << QString(32, 'r') + ".sld" << QByteArray(32, 'R');
    QTest::newRow("40 bytes, cut to 32") << QString(40, 's') + ".sld" << QByteArray(32, 'S');
    // The name is put in upper case as text and encoded afterwards: the small u with diaeresis
    // becomes the capital letter, which is C3 9C in UTF-8. In the next row 31 letters and this
    // two-byte character make 33 bytes, so only C3 still fits.
    QTest::newRow("non-ASCII in the locale's encoding") << QStringLiteral("t\u00fcr.sld") << padded("T\xc3\x9cR");
    // The fixed field cuts a two-byte character at byte 32, as the format does.
    QTest::newRow("character split at byte 32") << QString(31, 'u') + QStringLiteral("\u00fc.sld")
                                                << QByteArray(31, 'U') + "\xc3";
}

void SlideLibCreateTest::entryNames()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, field);
    const QStringList inputs{write(fileName, pattern(40, 'n'))};
    QCOMPARE(CDoZuvoze::createSlideLibrary(inputs, path("lib.slb"), recordProgress), 1);
    const QByteArray library = readFile(path("lib.slb"));
    QCOMPARE(nameField(library, 0), field);
    // The progress message shows the file name as given, with its case and suffix, whereas the
    // entry holds the changed form.
    QCOMPARE(g_messages.last(), processing(QFileInfo(fileName).fileName()));
}

void SlideLibCreateTest::sameNameTwiceStoresBoth()
{
    // Both paths reduce to the entry name DOOR. Duplicates are neither merged nor refused, and the
    // entries keep the order of the input list.
    const QStringList inputs{write("Door.sld", pattern(40, '1')), write("other/door.SLD", pattern(50, '2'))};
    QCOMPARE(CDoZuvoze::createSlideLibrary(inputs, path("lib.slb"), recordProgress), 1);
    QCOMPARE(readFile(path("lib.slb")), slideLibrary({{"DOOR", pattern(40, '1')}, {"DOOR", pattern(50, '2')}}));
}

// Calls the first pass directly. It fills the caller's head with the first slide, links further
// nodes behind it and counts them, so the head must be zeroed beforehand and the linked nodes
// released afterwards.
void SlideLibCreateTest::preparingTheChain()
{
    const QStringList inputs{write("a.sld", pattern(10, 'a')), write("b.sld", pattern(25, 'b')),
                             write("c.sld", pattern(5, 'c'))};
    ImageList head;
    std::memset(&head, 0, sizeof head);
    int count = 5; // counted on, never reset
    QVERIFY(PrepareSlidesImageList(inputs, head, count, recordProgress));
    // Three slides and the end node add 4 to the count.
    QCOMPARE(count, 5 + 4);
    QList<QByteArray> names;
    QList<uint> offsets;
    const ImageList* node = &head;
    // The loop stops at the node without a successor, which is the end node, so it is checked
    // separately and does not appear among the names.
    for (; node->next; node = node->next) {
        const uint16_t type = node->type; // copied: the node is packed
        const uint offset = node->offset;
        QCOMPARE(type, uint16_t(2));
        names << QByteArray(node->name);
        offsets << offset;
    }
    QCOMPARE(names, (QList<QByteArray>{"A", "B", "C"}));
    // Each offset is the sum of the sizes before it: 0, then 10, then 10 + 25 = 35.
    QCOMPARE(offsets, (QList<uint>{0, 10, 35})); // relative to the data area
    ImageList cleared;
    std::memset(&cleared, 0, sizeof cleared);
    QVERIFY(std::memcmp(node, &cleared, sizeof cleared) == 0); // the end node
    QVERIFY(g_messages.isEmpty());
    // Frees the nodes behind the head; the head is a local variable and keeps its other fields,
    // hence the memset before it is used again.
    DelEntryLibList(&head);

    // A missing path ends the pass at once; what was filled stays linked, no end node.
    std::memset(&head, 0, sizeof head);
    count = 0;
    QVERIFY(!PrepareSlidesImageList({inputs.at(0), inputs.at(1), path("missing.sld"), inputs.at(2)}, head, count,
                                    recordProgress));
    QCOMPARE(count, 2);
    // The two slides before the missing path are in the chain, the second one without a successor.
    // A caller must release the chain even when the function returns false.
    QVERIFY(head.next && !head.next->next);
    QCOMPARE(g_messages, QStringList{cannotOpen("missing.sld")});
    DelEntryLibList(&head);

    // Nothing opens: nothing to end, the head stays empty.
    QVERIFY(QDir().mkpath(path("dir.sld")));
    std::memset(&head, 0, sizeof head);
    count = 0;
    // Returns true although no slide was found. A caller therefore has to look at the count as
    // well to tell an empty result from a filled one.
    QVERIFY(PrepareSlidesImageList({path("dir.sld")}, head, count, recordProgress));
    QCOMPARE(count, 0);
    QVERIFY(std::memcmp(&head, &cleared, sizeof cleared) == 0);
}

void SlideLibCreateTest::failedWriteKeepsOldLibrary_data()
{
    QTest::addColumn<int>("size");
    // With three inputs the data starts at byte 176. The first slide ends at 3176, below the limit
    // of 4096 bytes, and the second would end at 6176, so the failure falls in the middle of the
    // data.
    QTest::newRow("small inputs") << 3000;
    QTest::newRow("inputs read again in the second pass") << 1024 * 1024 + 300;
}

void SlideLibCreateTest::failedWriteKeepsOldLibrary()
{
    QFETCH(int, size);
    const QStringList inputs{write("in0.sld", pattern(size, 'x')), write("in1.sld", pattern(size, 'y')),
                             write("in2.sld", pattern(size, 'z'))};
    write("lib.slb", kOldLibrary);

    // Writes past the limit fail with EFBIG instead of raising SIGXFSZ.
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft limit again without special rights.
    limited.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked later: a failing QCOMPARE returns at once and would leave the
    // limit in force for the following tests.
    const int result = CDoZuvoze::createSlideLibrary(inputs, path("lib.slb"), recordProgress);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    QCOMPARE(result, 0);
    // The number of "Processing" messages depends on when the failed write is noticed, so only the
    // start and the end of the list are fixed.
    QVERIFY(g_messages.size() >= 3);
    QCOMPARE(g_messages.mid(0, 2), (QStringList{kStarted, kHeader}));
    QCOMPARE(g_messages.last(), failedToCreate(path("lib.slb")));
    QCOMPARE(readFile(path("lib.slb")), kOldLibrary);
    QCOMPARE(sideFiles(), QStringList());
}

void SlideLibCreateTest::inputChangedBetweenPasses_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("created");

    // Inputs above 1 MiB are read again in the second pass and must still hold the
    // bytes measured in the first.
    const int large = 1024 * 1024 + 300;
    QTest::newRow("large input grown") << "grow" << large << false;
    QTest::newRow("large input shrunk") << "shrink" << large << false;
    QTest::newRow("large input removed") << "remove" << large << false;
    // Small inputs are read with their size in the first pass: what was measured is stored.
    QTest::newRow("small input grown") << "grow" << 300 << true;
    QTest::newRow("small input removed") << "remove" << 300 << true;
}

void SlideLibCreateTest::inputChangedBetweenPasses()
{
    QFETCH(QString, change);
    QFETCH(int, size);
    QFETCH(bool, created);
    const QList<QByteArray> contents{pattern(100, 'a'), pattern(size, 'b'), pattern(300, 'c')};
    const QStringList inputs{write("in0.sld", contents.at(0)), write("in1.sld", contents.at(1)),
                             write("in2.sld", contents.at(2))};
    write("lib.slb", kOldLibrary);
    // The first pass is over when the library has been opened.
    const QString changed = inputs.at(1);
    // The "started" message comes after the inputs were measured and before the second pass reads
    // them, which makes it the moment to change the file. A QVERIFY in here leaves only the
    // lambda: the failure is recorded, but createSlideLibrary goes on.
    g_onMessage = [&](const QString& text) {
        if (!text.contains(QLatin1String("started")))
            return;
        QFile file(changed);
        if (change == QLatin1String("remove"))
            QVERIFY(file.remove());
        else if (change == QLatin1String("grow"))
            QVERIFY(file.open(QIODevice::Append) && file.write("more") == 4);
        else
            QVERIFY(file.resize(size / 2));
    };
    const int result = CDoZuvoze::createSlideLibrary(inputs, path("lib.slb"), recordProgress);
    QCOMPARE(sideFiles(), QStringList());
    if (created) {
        QCOMPARE(result, 1);
        // The expected file holds the original contents, although in1.sld has since grown or gone.
        QCOMPARE(readFile(path("lib.slb")),
                 slideLibrary({{"IN0", contents.at(0)}, {"IN1", contents.at(1)}, {"IN2", contents.at(2)}}));
        return;
    }
    QCOMPARE(result, 0);
    QCOMPARE(g_messages.last(), failedToCreate(path("lib.slb")));
    QCOMPARE(readFile(path("lib.slb")), kOldLibrary);
}

void SlideLibCreateTest::librariesOf4GiBAreRefusedUnread_data()
{
    QTest::addColumn<QList<qint64>>("sizes");
    // The shift is done in 64 bits, so the products below do not overflow: 4 * gib is 4294967296,
    // one more than an unsigned 32-bit number can hold.
    const qint64 gib = qint64(1) << 30;
    QTest::newRow("one input of 4 GiB") << QList<qint64>{4 * gib};
    QTest::newRow("two of 2 GiB: a 32-bit sum is 0") << QList<qint64>{2 * gib, 2 * gib};
    // The slides alone take 4 GiB - 50 bytes and would fit. Header and directory add 32 + 36 * 3 =
    // 140 bytes, which brings the file to 4 GiB + 90.
    QTest::newRow("the directory crosses the limit") << QList<qint64>{100, 4 * gib - 150};
}

void SlideLibCreateTest::librariesOf4GiBAreRefusedUnread()
{
    QFETCH(QList<qint64>, sizes);
    // Sparse files: the size is there, the disk blocks are not.
    QStringList inputs;
    for (int i = 0; i < sizes.size(); ++i) {
        QFile file(path(QStringLiteral("in%1.sld").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (!file.resize(sizes.at(i)))
            QSKIP("the file system holds no sparse file of this size");
        inputs << file.fileName();
    }
    QCOMPARE(CDoZuvoze::createSlideLibrary(inputs, path("lib.slb"), recordProgress), 0);
    // No "started": the library was never opened; no "Processing": no input was read.
    QCOMPARE(g_messages, QStringList{failedToCreate(path("lib.slb"))});
    QVERIFY(!QFileInfo::exists(path("lib.slb")));
    QCOMPARE(sideFiles(), QStringList());
}

void SlideLibCreateTest::runsWithoutCallback()
{
    const QStringList inputs{write("a.sld", pattern(30, 'a'))};
    QCOMPARE(CDoZuvoze::createSlideLibrary(inputs, path("lib.slb"), nullptr), 1);
    QCOMPARE(readFile(path("lib.slb")), slideLibrary({{"A", pattern(30, 'a')}}));
    // The refusals report messages too, so the missing callback has to be tolerated on these paths
    // as well as on the successful one.
    QCOMPARE(CDoZuvoze::createSlideLibrary({}, path("lib.slb"), nullptr), 0);
    QCOMPARE(CDoZuvoze::createSlideLibrary({path("missing.sld")}, path("lib.slb"), nullptr), 0);
    QCOMPARE(CDoZuvoze::createSlideLibrary(inputs, path("nowhere/lib.slb"), nullptr), 0);
}

void SlideLibCreateTest::messagesAreTranslated()
{
    QTranslator german;
    QVERIFY2(german.load(QStringLiteral(DOZUVOZE_BINARY_DIR "/translations/dozuvoze_de.qm")),
             "build the translations first");
    QVERIFY(QCoreApplication::installTranslator(&german));

    // Four runs that together produce six messages: one from each of the three refusals and three
    // from the successful run. The list is cleared first, so the lambda can be called again for
    // another language.
    auto everyMessage = [this]() {
        g_messages.clear();
        const QStringList inputs{write("a.sld", pattern(30, 'a'))};
        CDoZuvoze::createSlideLibrary({}, path("lib.slb"), recordProgress);
        CDoZuvoze::createSlideLibrary({path("missing.sld")}, path("lib.slb"), recordProgress);
        CDoZuvoze::createSlideLibrary(inputs, path("nowhere/lib.slb"), recordProgress);
        CDoZuvoze::createSlideLibrary(inputs, path("lib.slb"), recordProgress);
        return g_messages;
    };
    const QString nowhere = path("nowhere/lib.slb");
    QCOMPARE(everyMessage(),
             (QStringList{QStringLiteral("0:\nUng\u00fcltige Eingabe"),
                          QStringLiteral("0:\nDie Datei missing.sld kann nicht ge\u00f6ffnet werden. \n"
                                         "Ein Fehler ist aufgetreten. Die Diabibliothek wurde nicht erstellt."),
                          QStringLiteral("1:\nDatei(en) %1 konnte(n) nicht erstellt werden.").arg(nowhere),
                          QStringLiteral("1:\nErstellung der Diabibliothek gestartet..."),
                          QStringLiteral("1:\nKopfdaten werden erstellt"),
                          QStringLiteral("1:Datei a.sld wird verarbeitet")}));

    // The same runs must now give the English texts again, which shows that a translation is
    // looked up for each message and not kept from an earlier run.
    QVERIFY(QCoreApplication::removeTranslator(&german));
    QCOMPARE(everyMessage(), (QStringList{QStringLiteral("0:\nInvalid Input"), cannotOpen("missing.sld"),
                                          failedToCreate(nowhere), kStarted, kHeader, processing("a.sld")}));
}

void SlideLibCreateTest::specialFileIsWrittenInto_data()
{
    QTest::addColumn<bool>("fifo"); // otherwise a character device like /dev/null
    QTest::newRow("FIFO") << true;
    QTest::newRow("character device") << false;
}

// A library path that names a device or FIFO is written into, as a shell
// redirection would; replacing it with a file would destroy the device.
void SlideLibCreateTest::specialFileIsWrittenInto()
{
    QFETCH(bool, fifo);
    const QString target = path("lib.slb");
    const QByteArray name = QFile::encodeName(target);
    if (fifo) {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        QSKIP("making a device node needs root");
    }
    const QByteArray slide = pattern(40, 's');
    const QString input = write("in0.sld", slide);

    // The reader is there before the writer, so the library's open does not wait;
    // the small library fits the pipe's buffer.
    const int reader = fifo ? ::open(name.constData(), O_RDONLY | O_NONBLOCK) : -1;
    QVERIFY(!fifo || reader >= 0);
    const int result = CDoZuvoze::createSlideLibrary({input}, target, recordProgress);
    const QByteArray received = readToEndAndClose(reader);

    QCOMPARE(result, 1);
    struct stat status;
    // lstat looks at the path itself and does not follow a link, so a link put in place of the
    // node would be noticed.
    QCOMPARE(::lstat(name.constData(), &status), 0);
    QVERIFY(fifo ? S_ISFIFO(status.st_mode) : S_ISCHR(status.st_mode));
    if (fifo)
        QCOMPARE(received, slideLibrary({{"IN0", slide}}));
    QVERIFY(sideFiles().isEmpty());
}

QTEST_GUILESS_MAIN(SlideLibCreateTest)
#include "tst_slidelib_create.moc"
