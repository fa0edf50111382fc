// The tool never damages a file: outputs that are inputs are refused, devices
// and FIFOs are written into rather than replaced, "-" is standard output, create
// replaces nothing but a slide library, every command refuses what the user may
// not write, and a changed library keeps its owner, group and mode.

#include <QtTest>

#ifdef DOZUVOZE_TOOL_PATH
#include "DoZuvoze.h"
#include "ProgramRun.h"
#include "TestWriters.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#if defined(__linux__)
#include <sys/sysmacros.h> // makedev; in <sys/types.h> elsewhere
#endif
#include <sys/un.h>
#include <unistd.h>

using namespace testwriters;
using testsupport::lineCount;

namespace {

using testsupport::ProgramRun;

// Runs the tool; as the unprivileged user when asked and this test runs as root.
// standardOutput, when given, is the file the tool's standard output is appended to.
ProgramRun runTool(const QStringList& arguments, bool unprivileged = false, const QString& standardOutput = QString())
{
    testsupport::RunOptions options;
    options.unprivileged = unprivileged;
    options.standardOutputFile = standardOutput;
    return testsupport::runTool(arguments, options);
}

// The highest coordinates are 99 and 99, so a picture drawn from this slide is expected to measure
// 100 x 100 pixels. Tests call this again to get the expected bytes, so it must return the same
// slide at each call.
QByteArray doorSlide()
{
    SlideWriter w(99, 99);
    w.colour(1).vector(0, 50, 99, 50).end();
    return w.bytes();
}

// Differs from the door slide in size and vector, so a test that receives the wrong entry of a
// library sees different bytes.
QByteArray windowSlide()
{
    return SlideWriter(49, 49, true).vector(1, 1, 40, 40).end().bytes();
}

// Every file of dir (following no links) with its bytes and its kind.
QMap<QString, QByteArray> snapshot(const QString& dir)
{
    // The map is ordered by name, so two snapshots compare equal whatever order the folder was
    // listed in.
    QMap<QString, QByteArray> files;
    // System brings in FIFOs, sockets, devices and dangling links, and Hidden brings in dot files,
    // so a leftover temporary file shows up as a difference. Subfolders are listed but not
    // entered: a test that cares about their contents takes a second snapshot.
    for (const QFileInfo& info : QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        struct stat status;
        // lstat describes a link itself, where stat would describe the file behind it and fail on
        // a dangling link. An entry that cannot be examined is left out of the map.
        if (::lstat(QFile::encodeName(info.absoluteFilePath()).constData(), &status) != 0)
            continue;
        // The mode comes first, in octal with its file type bits: a regular file with mode 0644
        // starts with "100644:" and its bytes follow. A link adds its target, and other kinds have
        // nothing after the colon. So a changed permission, kind, link target or content makes the
        // snapshots differ.
        QByteArray state = QByteArray::number(status.st_mode, 8) + ':';
        if (S_ISREG(status.st_mode))
            state += readFile(info.absoluteFilePath());
        else if (S_ISLNK(status.st_mode))
            state += QFile::encodeName(info.symLinkTarget());
        files.insert(info.fileName(), state);
    }
    return files;
}

// A Unix domain socket bound at path; its descriptor, -1 on failure.
int bindSocket(const QString& path)
{
    // The system takes the name in the file system's own encoding, and its length has to be
    // counted in those bytes, not in characters.
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // A name as long as sun_path is refused too, since one byte must remain for the terminating
    // zero. With the 108 bytes of Linux the longest name accepted is 107 bytes, so a deep
    // temporary folder can make this return -1.
    if (name.size() >= int(sizeof address.sun_path))
        return -1;
    address.sun_family = AF_UNIX;
    // The terminating zero is not copied; it comes from the zero initialisation of address.
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the socket file at path. Closing the descriptor later does not remove that
    // file. On success the caller owns the descriptor and must close it.
    if (descriptor >= 0 && ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// The attributes that must survive when a file is replaced, kept in one value so that they can be
// read before and after a run.
struct FileStatus
{
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
};

// Follows links, unlike snapshot. If stat fails, the result keeps its zeros.
FileStatus statusOf(const QString& path)
{
    struct stat st;
    FileStatus status;
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100640
    // becomes 0640, which can be compared with a mode given to chmod.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        status = {st.st_uid, st.st_gid, mode_t(st.st_mode & 07777)};
    return status;
}

} // namespace

// Each test prepares files in a fresh folder, runs the tool as a separate process, and then checks
// its exit code, its error text and what the folder holds. Refusals are expected to give exit code
// 1 and one error line, and to leave the files as they were. QVERIFY and QCOMPARE return from the
// test function when they fail, so anything that must be undone or closed has to come before the
// checks.
class ToolSafetyTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function, and again for each data row, so no row sees
    // the files another row has changed.
    void init();

    // Qt Test pairs functions by name: the one ending in _data fills a table, then the one without
    // the suffix runs once per row. Renaming one of them alone breaks the pair.
    void outputThatIsAnInputIsRefused_data();
    void outputThatIsAnInputIsRefused();
    void devicesAndFifosAreWrittenInto_data();
    void devicesAndFifosAreWrittenInto();
    void standardOutput_data();
    void standardOutput();
    void targetsThatCannotBeWrittenAreRefused_data();
    void targetsThatCannotBeWrittenAreRefused();
    void createReplacesOnlyASlideLibrary_data();
    void createReplacesOnlyASlideLibrary();
    void unwritableTargetsAreRefusedAlike_data();
    void unwritableTargetsAreRefusedAlike();
    void inputsBehindAClosedFolderAreNotMissing_data();
    void inputsBehindAClosedFolderAreNotMissing();
    void replacedFilesKeepOwnerGroupAndMode_data();
    void replacedFilesKeepOwnerGroupAndMode();
    void addRefusesNameThatOnlyDiffersInCase();
    void linkPlantedWhileDrawingIsNotFollowed_data();
    void linkPlantedWhileDrawingIsNotFollowed();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Data rows write @ for the test's folder, so "@lib.slb" becomes the folder's path, a slash
    // and "lib.slb". An @ is replaced wherever it stands in an argument, so rows cannot use it for
    // anything else.
    QStringList resolved(const QStringList& arguments) const
    {
        QStringList out;
        for (const QString& argument : arguments)
            out << QString(argument).replace(QLatin1Char('@'), m_dir->path() + QLatin1Char('/'));
        return out;
    }
    // Owns the folder. Resetting the pointer destroys the previous QTemporaryDir, which deletes
    // that folder and its contents.
    QScopedPointer<QTemporaryDir> m_dir;
};

void ToolSafetyTest::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // Open to the unprivileged user of the permission tests, like a shared folder.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7777)));
    QVERIFY(writeFile(path("door.sld"), doorSlide()));
    QVERIFY(writeFile(path("window.sld"), windowSlide()));
    QVERIFY(writeFile(path("door.png"), doorSlide())); // a slide under an image's name
    // The entry names are in capitals, which lets a test ask for "door" and see that letter case
    // does not matter.
    QVERIFY(writeFile(path("lib.slb"), slideLibrary({{"DOOR", doorSlide()}, {"WINDOW", windowSlide()}})));
    // The last number of an entry goes with its bytes: 2 with a slide, 0 with a bitmap. The
    // library holds one of each, so extraction can be tested for both.
    QVERIFY(writeFile(path("img.lib"), imageLibrary({{"first", doorSlide(), 2}, {"PIC", bmpFile(QSize(3, 2), qRgb(0, 0, 255)), 0}})));
    // QFile::link makes symbolic links on Unix. These two give a library and a slide a second path
    // that leads to the same file.
    QVERIFY(QFile::link(path("lib.slb"), path("link.slb")));
    QVERIFY(QFile::link(path("door.sld"), path("doorlink.sld")));
    // A hard link needs the system call. hard.slb and lib.slb are then two equal names of one
    // file, and resolving links does not turn one into the other.
    QCOMPARE(::link(QFile::encodeName(path("lib.slb")).constData(), QFile::encodeName(path("hard.slb")).constData()), 0);
}

// The rows reach one file by different routes. Comparing path texts would catch the plain rows but
// miss the others.
void ToolSafetyTest::outputThatIsAnInputIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");      // the target as the error line names it
    QTest::addColumn<QString>("stdoutFile"); // standard output appended to this file, or none

    QTest::newRow("extract over its library")
        << QStringList{"extract", "@lib.slb", "DOOR", "-o", "@lib.slb"} << "lib.slb" << QString();
    // X/.. leads back to the test's folder, but the system resolves it only if X exists, so the
    // test makes that folder first.
    QTest::newRow("extract over its library, spelt otherwise")
        << QStringList{"extract", "@lib.slb", "DOOR", "-o", "@X/../lib.slb"} << "lib.slb" << QString();
    QTest::newRow("extract through a symbolic link")
        << QStringList{"extract", "@lib.slb", "DOOR", "-o", "@link.slb"} << "link.slb" << QString();
    // The input goes through the symbolic link and the output through the hard link. Even with
    // links resolved the names are lib.slb and hard.slb, so the file's identity has to be
    // compared, not its name.
    QTest::newRow("extract onto a hard link")
        << QStringList{"extract", "@link.slb", "WINDOW", "-o", "@hard.slb"} << "hard.slb" << QString();
    QTest::newRow("extract an image library's entry over it")
        << QStringList{"extract", "@img.lib", "PIC", "-o", "@img.lib"} << "img.lib" << QString();
    // The output argument is "-", so no path on the command line names the library as output; just
    // the open standard output leads to it. The error must therefore say "standard output".
    QTest::newRow("extract appended to its library by the shell")
        << QStringList{"extract", "@lib.slb", "DOOR", "-o", "-"} << "standard output" << "lib.slb";
    // create takes its output first and the slides after it, so here the first @door.sld is the
    // target and the second the input.
    QTest::newRow("create over one of its slides")
        << QStringList{"create", "@door.sld", "@door.sld"} << "door.sld" << QString();
    QTest::newRow("create over a slide through a link")
        << QStringList{"create", "@doorlink.sld", "@door.sld"} << "doorlink.sld" << QString();
    // door.png contains a slide, so the input can be read and the same name also asks for a PNG
    // picture.
    QTest::newRow("render over its slide")
        << QStringList{"render", "@door.png", "-o", "@door.png"} << "door.png" << QString();
    // The suffix .slb names no picture format, so --format is given; the refusal must then come
    // from the output being the input.
    QTest::newRow("render over its library")
        << QStringList{"render", "@lib.slb", "DOOR", "-o", "@hard.slb", "--format", "png"} << "hard.slb" << QString();
}

void ToolSafetyTest::outputThatIsAnInputIsRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    QFETCH(QString, stdoutFile);
    // Needed by the row spelt with X/.., and made before the snapshot so that it counts as part of
    // the starting state.
    QVERIFY(QDir(m_dir->path()).mkdir("X"));
    const QMap<QString, QByteArray> before = snapshot(m_dir->path());

    // An empty name must stay an empty string here: path() would turn it into the folder's own
    // path, and the tool's output would be directed there.
    const ProgramRun run = runTool(resolved(arguments), false, stdoutFile.isEmpty() ? QString() : path(stdoutFile));

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(lineCount(run.err) == 1 && run.err.contains(named) && run.err.contains("input"), qPrintable(run.err));
    // Equal snapshots show that the input kept its bytes and mode, and that no partial or
    // temporary file was left beside it.
    QCOMPARE(snapshot(m_dir->path()), before);
}

void ToolSafetyTest::devicesAndFifosAreWrittenInto_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // "slide", "library" or "png": what the target receives
    QTest::addColumn<bool>("fifo");        // otherwise a character device like /dev/null

    // Four commands for each of two kinds of target, eight rows in all.
    for (const bool fifo : {true, false}) {
        const char* kind = fifo ? "FIFO" : "device";
        QTest::addRow("extract into a %s", kind) << QStringList{"extract", "@lib.slb", "WINDOW", "-o", "@target"}
                                                 << "slide" << fifo;
        QTest::addRow("extract a bitmap into a %s", kind) << QStringList{"extract", "@img.lib", "PIC", "-o", "@target"}
                                                          << "bitmap" << fifo;
        QTest::addRow("create into a %s", kind) << QStringList{"create", "@target", "@door.sld"} << "library" << fifo;
        // The name "target" has no suffix to choose a picture format by, so the row names the
        // format.
        QTest::addRow("render into a %s", kind) << QStringList{"render", "@door.sld", "-o", "@target", "--format", "png"}
                                                << "png" << fifo;
    }
}

void ToolSafetyTest::devicesAndFifosAreWrittenInto()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QFETCH(bool, fifo);
    const QByteArray target = QFile::encodeName(path("target"));
    if (fifo)
        QCOMPARE(::mkfifo(target.constData(), 0666), 0);
    else if (::mknod(target.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("making a device node needs root");
    struct stat status;
    QCOMPARE(::lstat(target.constData(), &status), 0);
    // Read back from the file, not assumed to be 0666, because the umask may have taken bits away
    // when the node was made. It includes the file type bits, so a regular file put in place of
    // the FIFO would differ.
    const mode_t modeBefore = status.st_mode;
    // The reader is there first, so that the tool's open does not wait; what it
    // writes fits the pipe's buffer.
    const int reader = fifo ? ::open(target.constData(), O_RDONLY | O_NONBLOCK) : -1;

    const ProgramRun run = runTool(resolved(arguments));

    // The tool has ended, so its end of the pipe is closed and reading stops after the last byte.
    // This comes before the checks so that a failing one does not leave the descriptor open. For a
    // device the reader is -1 and the result is not used.
    const QByteArray received = readToEndAndClose(reader);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(::lstat(target.constData(), &status), 0);
    QCOMPARE(status.st_mode, modeBefore); // still the FIFO or device it was
    // The device number shows that the node is still the same device: major 1, minor 3. A FIFO has
    // none, so 0 is expected.
    QCOMPARE(status.st_rdev, fifo ? dev_t(0) : makedev(1, 3));
    // A temporary file beside the target would mean that the tool prepared a replacement instead
    // of writing into the target.
    const QStringList stray = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).filter(".tmp");
    QVERIFY2(stray.isEmpty(), qPrintable(stray.join(' ')));
    // The null device discards what is written to it, so there are no bytes to compare.
    if (!fifo)
        return;
    if (expected == QLatin1String("slide"))
        QCOMPARE(received, windowSlide());
    else if (expected == QLatin1String("bitmap"))
        QCOMPARE(received, bmpFile(QSize(3, 2), qRgb(0, 0, 255)));
    else if (expected == QLatin1String("library"))
        QCOMPARE(received, slideLibrary({{"DOOR", doorSlide()}}));
    else
        QCOMPARE(QImage::fromData(received, "PNG").size(), QSize(100, 100));
}

void ToolSafetyTest::standardOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    // Asks for "door" while the library holds DOOR, so the row also covers matching without regard
    // to letter case.
    QTest::newRow("extract") << QStringList{"extract", "@lib.slb", "door", "-o", "-"} << "slide";
    QTest::newRow("create") << QStringList{"create", "-", "@door.sld"} << "library";
    QTest::newRow("render, PNG unless told") << QStringList{"render", "@door.sld", "-o", "-"} << "png";
    QTest::newRow("render, --format") << QStringList{"render", "@door.sld", "-o", "-", "--format", "bmp"} << "bmp";
}

void ToolSafetyTest::standardOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    // With the output going to standard output, nothing in the folder may change or appear.
    const QMap<QString, QByteArray> before = snapshot(m_dir->path());
    const ProgramRun run = runTool(resolved(arguments));
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Slides and libraries are compared byte for byte, so any extra text on standard output fails
    // the test. Pictures are decoded and compared by size. The expected word then serves as the
    // format name: "bmp" becomes "BMP".
    if (expected == QLatin1String("slide"))
        QCOMPARE(run.rawOut, doorSlide());
    else if (expected == QLatin1String("library"))
        QCOMPARE(run.rawOut, slideLibrary({{"DOOR", doorSlide()}}));
    else
        QCOMPARE(QImage::fromData(run.rawOut, expected.toLatin1().toUpper().constData()).size(), QSize(100, 100));
    QCOMPARE(snapshot(m_dir->path()), before);
}

void ToolSafetyTest::targetsThatCannotBeWrittenAreRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("what"); // directory, socket, dangling link
    QTest::addColumn<QString>("reason");
    // Three commands with three kinds of target give nine rows, and each kind must be refused with
    // the same words whichever command meets it.
    for (const char* command : {"render", "extract", "create"}) {
        QTest::addRow("%s, a directory", command) << command << "directory" << "is a directory";
        QTest::addRow("%s, a socket", command) << command << "socket" << "is a socket";
        QTest::addRow("%s, a link to nothing", command) << command << "dangling link" << "is a symbolic link to a missing file";
    }
}

void ToolSafetyTest::targetsThatCannotBeWrittenAreRefused()
{
    QFETCH(QString, command);
    QFETCH(QString, what);
    QFETCH(QString, reason);
    // Stays -1 in the rows without a socket, which is how the code after the run knows whether
    // there is something to close.
    int socket = -1;
    if (what == QLatin1String("directory"))
        QVERIFY(QDir(m_dir->path()).mkdir("target"));
    else if (what == QLatin1String("socket"))
        QVERIFY((socket = bindSocket(path("target"))) >= 0);
    else
        QVERIFY(QFile::link(path("nowhere"), path("target")));
    // Taken once the target exists, so it records the target's kind and, for the dangling link,
    // where it points. It would also show a file "nowhere" made by writing through that link.
    const QMap<QString, QByteArray> before = snapshot(m_dir->path());
    // The same target goes where each command expects its output: after -o for render and extract,
    // first for create.
    const QStringList arguments = command == QLatin1String("render")
        ? QStringList{"render", "@door.sld", "-o", "@target", "--format", "png"}
        : command == QLatin1String("extract") ? QStringList{"extract", "@lib.slb", "DOOR", "-o", "@target"}
                                              : QStringList{"create", "@target", "@door.sld"};

    const ProgramRun run = runTool(resolved(arguments));
    if (socket >= 0)
        ::close(socket);

    QCOMPARE(run.exitCode, 1);
    // The reason must follow the file's name directly, as in "target: is a directory".
    QVERIFY2(lineCount(run.err) == 1 && run.err.contains("target: " + reason), qPrintable(run.err));
    QCOMPARE(snapshot(m_dir->path()), before);
}

void ToolSafetyTest::createReplacesOnlyASlideLibrary_data()
{
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QString>("refusal"); // empty: replaced
    // The existing entry is called OLD and the new one DOOR, so a library that was added to
    // instead of replaced would be noticed.
    QTest::newRow("a slide library") << slideLibrary({{"OLD", windowSlide()}}) << QString();
    QTest::newRow("a slide") << doorSlide() << "is a slide";
    QTest::newRow("an image library") << imageLibrary({{"PIC", doorSlide(), 2}}) << "is an image library";
    QTest::newRow("an empty file") << QByteArray() << "is an empty file";
    // The text is 20 characters and a line feed, which gives the 21 bytes the message must
    // mention. Changing the text means changing the number.
    QTest::newRow("some text") << QByteArray("notes about the plan\n") << "is a file of 21 bytes that is neither";
}

void ToolSafetyTest::createReplacesOnlyASlideLibrary()
{
    QFETCH(QByteArray, existing);
    QFETCH(QString, refusal);
    QVERIFY(writeFile(path("target.slb"), existing));
    // Each row uses the name target.slb, so the suffix says slide library every time and the
    // contents have to decide.
    const ProgramRun run = runTool(resolved({"create", "@target.slb", "@door.sld"}));
    if (refusal.isEmpty()) {
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The whole file is compared: DOOR is its one entry and OLD is gone.
        QCOMPARE(readFile(path("target.slb")), slideLibrary({{"DOOR", doorSlide()}}));
        return;
    }
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(lineCount(run.err) == 1 && run.err.contains("target.slb: " + refusal), qPrintable(run.err));
    QCOMPARE(readFile(path("target.slb")), existing);
}

void ToolSafetyTest::unwritableTargetsAreRefusedAlike_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("reason");

    // ro.* are read-only files in a folder the user may write: a rename would
    // succeed, but the file is not the user's to replace.
    QTest::newRow("render") << QStringList{"render", "@door.sld", "-o", "@ro.png"} << "ro.png" << "not writable";
    QTest::newRow("extract") << QStringList{"extract", "@lib.slb", "DOOR", "-o", "@ro.sld"} << "ro.sld" << "not writable";
    QTest::newRow("create") << QStringList{"create", "@ro.slb", "@door.sld"} << "ro.slb" << "not writable";
    QTest::newRow("add") << QStringList{"add", "@ro.lib", "NEW", "@door.sld", "--type", "slide"} << "ro.lib"
                         << "not writable";
    QTest::newRow("delete") << QStringList{"delete", "@ro.lib", "first"} << "ro.lib" << "not writable";
    QTest::newRow("render into a closed folder")
        << QStringList{"render", "@door.sld", "-o", "@closed/new.png"} << "new.png" << "no file can be made";
    QTest::newRow("create in a closed folder")
        << QStringList{"create", "@closed/new.slb", "@door.sld"} << "new.slb" << "no file can be made";
    QTest::newRow("add --create in a closed folder")
        << QStringList{"add", "@closed/new.lib", "NEW", "@door.sld", "--type", "slide", "--create"} << "new.lib"
        << "no file can be made";
    // rw.lib itself may be written by everyone, but its folder may not. Changing the library needs
    // a new file beside it, so the refusal is about the folder and not about the file.
    QTest::newRow("add in a closed folder")
        << QStringList{"add", "@closed/rw.lib", "NEW", "@door.sld", "--type", "slide"} << "rw.lib" << "no file can be made";
}

void ToolSafetyTest::unwritableTargetsAreRefusedAlike()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    QFETCH(QString, reason);
    // Permission bits do not stop root, so the tool has to run as an ordinary user. When that
    // cannot be arranged, the returned text gives the reason and the row is skipped.
    const QString missing = testsupport::unprivilegedMissing();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    QVERIFY(writeFile(path("ro.png"), "an old picture"));
    QVERIFY(writeFile(path("ro.sld"), windowSlide()));
    QVERIFY(writeFile(path("ro.slb"), slideLibrary({{"OLD", windowSlide()}})));
    QVERIFY(writeFile(path("ro.lib"), imageLibrary({{"first", windowSlide(), 2}})));
    // Mode 0444, readable by everyone, so a refusal comes from the missing write permission and
    // not from failing to read the file.
    for (const char* name : {"ro.png", "ro.sld", "ro.slb", "ro.lib"})
        QVERIFY(QFile::setPermissions(path(name), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QVERIFY(QDir(m_dir->path()).mkdir("closed"));
    QVERIFY(writeFile(path("closed/rw.lib"), imageLibrary({{"first", windowSlide(), 2}})));
    QVERIFY(QFile::setPermissions(path("closed/rw.lib"), QFileDevice::Permissions(0x6666)));
    // Mode 0555: the folder can be listed and entered, but no file can be made or renamed in it.
    // This comes after rw.lib is written, since an ordinary user running the test could not create
    // it afterwards.
    QVERIFY(QFile::setPermissions(path("closed"), QFileDevice::Permissions(0x5555)));
    const QMap<QString, QByteArray> before = snapshot(m_dir->path());
    // The first snapshot records "closed" just as an entry with its mode, so the folder's contents
    // need one of their own.
    const QMap<QString, QByteArray> closedBefore = snapshot(path("closed"));

    const ProgramRun run = runTool(resolved(arguments), true);

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(lineCount(run.err) == 1 && run.err.contains(named) && run.err.contains(reason), qPrintable(run.err));
    QCOMPARE(snapshot(m_dir->path()), before);
    QCOMPARE(snapshot(path("closed")), closedBefore);
    // Opened again so that the temporary folder can be deleted together with what is in it.
    QFile::setPermissions(path("closed"), QFileDevice::Permissions(0x7777));
}

// An input in a folder the user may not enter is there, only closed to them: the
// reason is the system's, never "no such file".
void ToolSafetyTest::inputsBehindAClosedFolderAreNotMissing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    QTest::newRow("render") << QStringList{"render", "@hidden/door.sld", "-o", "@out.png"} << "door.sld";
    QTest::newRow("thumbnail") << QStringList{"thumbnail", "@hidden/door.sld", "@out.png", "128"} << "door.sld";
    QTest::newRow("info") << QStringList{"info", "@hidden/door.sld"} << "door.sld";
    QTest::newRow("list") << QStringList{"list", "@hidden/doors.slb"} << "doors.slb";
    // doors.slb lies in the open folder and is made writable for everyone, so the source slide is
    // the one thing the tool cannot reach.
    QTest::newRow("add's source") << QStringList{"add", "@doors.slb", "NEW", "@hidden/door.sld"} << "door.sld";
}

void ToolSafetyTest::inputsBehindAClosedFolderAreNotMissing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const QString missing = testsupport::unprivilegedMissing();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    QVERIFY(QDir(m_dir->path()).mkdir("hidden"));
    QVERIFY(writeFile(path("hidden/door.sld"), windowSlide()));
    QVERIFY(writeFile(path("hidden/doors.slb"), slideLibrary({{"DOOR", windowSlide()}})));
    QVERIFY(writeFile(path("doors.slb"), slideLibrary({{"DOOR", windowSlide()}})));
    QVERIFY(QFile::setPermissions(path("doors.slb"), QFileDevice::Permissions(0x6666)));
    // Mode 0700. Another user may not search the folder, so looking up a file in it fails with
    // "permission denied" whether or not the file exists. The files are put in before the folder
    // is closed.
    QVERIFY(QFile::setPermissions(path("hidden"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    const ProgramRun run = runTool(resolved(arguments), true);
    // Done before the checks, because a failing check returns at once and would leave the folder
    // closed.
    QFile::setPermissions(path("hidden"), QFileDevice::Permissions(0x7777));

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(lineCount(run.err) == 1 && run.err.contains(named), qPrintable(run.err));
    QVERIFY2(run.err.contains(QLatin1String("Permission denied")), qPrintable(run.err));
    QVERIFY2(!run.err.contains(QLatin1String("no such file")), qPrintable(run.err));
}

void ToolSafetyTest::replacedFilesKeepOwnerGroupAndMode_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("foreignOwner"); // given to another user first (needs root)
    // 0640 is an ordinary mode that differs from common defaults, so a newly made file would
    // hardly have it by chance. 0400 has no write bit even for the owner. With two owners and four
    // commands this gives 16 rows.
    for (const int mode : {0640, 0400}) {
        for (const bool foreign : {false, true}) {
            const QByteArray row = QByteArray::number(mode, 8) + (foreign ? ", another owner" : "");
            QTest::addRow("delete, %s", row.constData())
                << QStringList{"delete", "@img.lib", "PIC"} << "img.lib" << mode << foreign;
            QTest::addRow("add, %s", row.constData())
                << QStringList{"add", "@img.lib", "NEW", "@window.sld", "--type", "slide"} << "img.lib" << mode << foreign;
            QTest::addRow("create, %s", row.constData())
                << QStringList{"create", "@lib.slb", "@door.sld"} << "lib.slb" << mode << foreign;
            // init makes no pic.png; the test writes one first, so this row also replaces an
            // existing file.
            QTest::addRow("render, %s", row.constData())
                << QStringList{"render", "@door.sld", "-o", "@pic.png"} << "pic.png" << mode << foreign;
        }
    }
}

void ToolSafetyTest::replacedFilesKeepOwnerGroupAndMode()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(int, mode);
    QFETCH(bool, foreignOwner);
    // The owner's write bit decides: 0640 & 0200 is 0200, so an ordinary user can run that row,
    // while 0400 & 0200 is 0 and needs root. Giving a file to another user needs root as well.
    if (::geteuid() != 0 && (foreignOwner || (mode & 0200) == 0))
        QSKIP("needs root: another user's file, or a read-only one that root may still write");
    if (!QFileInfo::exists(path(file)))
        QVERIFY(writeFile(path(file), "an old picture"));
    const QByteArray name = QFile::encodeName(path(file));
    // The numbers need no matching accounts. Owner and group differ from each other, so mixing
    // them up would show.
    if (foreignOwner)
        QCOMPARE(::chown(name.constData(), 4321, 8765), 0);
    // chmod sets exactly these bits, whereas the mode of a newly made file is narrowed by the
    // umask.
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
    const FileStatus before = statusOf(path(file));
    const QByteArray old = readFile(path(file));

    const ProgramRun run = runTool(resolved(arguments));

    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Without this check a tool that left the file alone would pass, since the attributes of an
    // untouched file do not change.
    QVERIFY(readFile(path(file)) != old);
    const FileStatus after = statusOf(path(file));
    QCOMPARE(after.owner, before.owner);
    QCOMPARE(after.group, before.group);
    QCOMPARE(after.mode, before.mode);
}

// Readers match names ignoring letter case: FIRST beside first could never be
// extracted, typed or drawn. The library's own add keeps matching exactly.
void ToolSafetyTest::addRefusesNameThatOnlyDiffersInCase()
{
    // The refused add must leave the library byte for byte the same, so its contents are kept for
    // comparison.
    const QByteArray before = readFile(path("img.lib"));
    const ProgramRun refused = runTool(resolved({"add", "@img.lib", "FIRST", "@window.sld", "--type", "slide"}));
    QCOMPARE(refused.exitCode, 1);
    // The message names the entry as the library spells it, first, and not as it was typed, FIRST.
    QVERIFY2(lineCount(refused.err) == 1 && refused.err.contains("img.lib: an entry named first exists already"),
             qPrintable(refused.err));
    QCOMPARE(readFile(path("img.lib")), before);

    // A name that matches no entry in any letter case is accepted, so the refusal above is due to
    // the name and not to the other arguments.
    const ProgramRun added = runTool(resolved({"add", "@img.lib", "second", "@window.sld", "--type", "slide"}));
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    // Relies on the add just before, which put "second" in the library. Called directly, the
    // library function accepts SECOND beside it and returns 1.
    QCOMPARE(CDoZuvoze::KTLB_AddImageLib(path("img.lib"), QStringLiteral("SECOND"), path("door.sld"), 2), 1);
}

void ToolSafetyTest::linkPlantedWhileDrawingIsNotFollowed_data()
{
    QTest::addColumn<QStringList>("arguments"); // % is the output folder
    QTest::addColumn<QString>("target");        // in it: where the link is planted
    QTest::addColumn<QString>("before");        // what stands there at the start: "none", "file" or "fifo"

    // Each pair holds the arguments and the name of the file they produce in the output folder.
    // export is given the folder itself, so its file is named after the entry or slide: DOOR.png
    // or door.svg.
    const QList<QPair<QStringList, QString>> commands{
        {{"render", "@door.sld", "-o", "%out.png"}, "out.png"},
        {{"render", "@lib.slb", "WINDOW", "-o", "%out.svg"}, "out.svg"},
        {{"render", "@door.sld", "-o", "%out.pdf"}, "out.pdf"},
        {{"render", "@img.lib", "PIC", "-o", "%out.bmp"}, "out.bmp"},
        {{"dump", "@door.sld", "-o", "%out.txt"}, "out.txt"},
        {{"compose", "@door.txt", "-o", "%out.sld"}, "out.sld"},
        {{"extract", "@lib.slb", "DOOR", "-o", "%out.sld"}, "out.sld"},
        {{"extract", "@img.lib", "PIC", "-o", "%out.bmp"}, "out.bmp"},
        {{"thumbnail", "@door.sld", "%out.png", "64"}, "out.png"},
        {{"thumbnail", "@lib.slb", "%out.png", "64"}, "out.png"},
        {{"sheet", "@lib.slb", "-o", "%out.png"}, "out.png"},
        {{"sheet", "@img.lib", "-o", "%out.pdf"}, "out.pdf"},
        {{"export", "@lib.slb", "-o", "%", "--jobs", "1"}, "DOOR.png"},
        {{"export", "@door.sld", "-o", "%", "--format", "svg", "--jobs", "1"}, "door.svg"},
        {{"create", "%out.slb", "@door.sld", "@window.sld"}, "out.slb"},
        {{"add", "%out.slb", "DOOR", "@door.sld", "--create"}, "out.slb"},
        {{"add", "%out.lib", "door", "@door.sld", "--type", "slide", "--create"}, "out.lib"},
    };
    // Each command runs with nothing at the output and, except for add, once more over an existing
    // file. The markers @ and % are taken out of the row's name to keep it readable.
    for (const auto& command : commands) {
        const QString name = command.first.join(' ').remove('@').remove('%');
        QTest::addRow("%s, no file there", qPrintable(name)) << command.first << command.second << "none";
        // add changes an existing library through its backup, not as a new output.
        if (command.first.first() != QLatin1String("add"))
            QTest::addRow("%s, over a file", qPrintable(name)) << command.first << command.second << "file";
    }
    QTest::newRow("render into a FIFO") << commands.first().first << "out.png" << "fifo";
    // Index 8 is the first thumbnail command, counting from 0. Inserting a command before it in
    // the list means changing this index.
    QTest::newRow("thumbnail into a FIFO") << commands.at(8).first << "out.png" << "fifo";
}

// The output is opened or put in place after the drawing; the fault shim holds
// the tool at that first open that may write, and the test then puts a link to a
// file elsewhere where the output goes. The file behind the link stays as it was:
// the new file is renamed over the link, or the output is refused.
void ToolSafetyTest::linkPlantedWhileDrawingIsNotFollowed()
{
#if !defined(DOZUVOZE_FAULTSHIM_PATH)
    QSKIP("the fault injection shim is not built");
#else
    QFETCH(QStringList, arguments);
    QFETCH(QString, target);
    QFETCH(QString, before);
    // The compose row needs a text to read; the tool's own dump of the door slide provides one.
    QVERIFY(writeFile(path("door.txt"), runTool({"dump", path("door.sld")}).rawOut));
    QVERIFY(QDir(m_dir->path()).mkpath("out/"));
    QVERIFY(QDir(m_dir->path()).mkpath("elsewhere/"));
    // canonicalFilePath returns an empty string for something that does not exist, so the folder
    // is made first. The tool's arguments and FAULT_DIR both use this link-free spelling, so the
    // two agree.
    const QString output = QFileInfo(path("out")).canonicalFilePath() + QLatin1Char('/');
    const QString victim = path("elsewhere/victim");
    // A valid slide library, which create is willing to replace. The contents of the file behind
    // the link therefore give no reason to refuse, and writing through the link would be noticed.
    const QByteArray victimBytes = slideLibrary({{"KEEP", windowSlide()}});
    QVERIFY(writeFile(victim, victimBytes));
    const QByteArray targetPath = QFile::encodeName(output + target);
    // create refuses to replace anything but a slide library, so a .slb target must hold one. For
    // the other outputs any bytes will do.
    if (before == QLatin1String("file"))
        QVERIFY(writeFile(output + target, target.endsWith(".slb") ? slideLibrary({{"OLD", doorSlide()}}) : "old"));
    else if (before == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(targetPath.constData(), 0666), 0);
    const QByteArray hold = QFile::encodeName(path("hold"));
    // The FIFO on which tool and test meet. It lies outside the output folder, so it is not among
    // the files there.
    QCOMPARE(::mkfifo(hold.constData(), 0600), 0);

    QStringList resolvedArguments = resolved(arguments);
    // Done after the @ markers, so an @ in the folder's own path is not expanded. The path ends in
    // a slash: "%out.png" becomes the output folder's path followed by "out.png".
    for (QString& argument : resolvedArguments)
        argument.replace(QLatin1Char('%'), output);
    QProcessEnvironment environment = testsupport::localeEnvironment();
    // The dynamic linker loads the shim ahead of the tool's other libraries, so that its functions
    // are found before the system's.
    environment.insert("LD_PRELOAD", QStringLiteral(DOZUVOZE_FAULTSHIM_PATH));
    environment.insert("FAULT_DIR", output);
    environment.insert("FAULT_HOLD", path("hold"));
    const QString asan = environment.value("ASAN_OPTIONS");
    // The address sanitizer's runtime stops a program when a preloaded library comes before it,
    // unless this check is off. Options are separated by colons, so those already set are kept.
    environment.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ':') + "verify_asan_link_order=0");
    // Started directly and not through runTool, because the test has to act while the tool is
    // still running.
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(testsupport::toolPath(), resolvedArguments);
    QVERIFY(tool.waitForStarted());
    // The tool has reached its first open for writing once the hold opens.
    int holding = -1;
    QDeadlineTimer guard(60000);
    // Ends when the hold opens, when the tool exits without reaching it, or after 60 seconds, so a
    // tool that never gets there cannot hang the test.
    while (holding < 0 && tool.state() == QProcess::Running && !guard.hasExpired()) {
        // Opening a FIFO for writing without waiting fails as long as nobody has it open for
        // reading. Success therefore tells that the tool has arrived at the hold.
        holding = ::open(hold.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (holding < 0)
            tool.waitForFinished(10);
    }
    QVERIFY2(holding >= 0, qPrintable(QString::fromLocal8Bit(tool.readAllStandardError())));
    // In the rows where nothing stands at the output, unlink fails with ENOENT, which is as good:
    // either way the name is now free.
    QVERIFY(::unlink(targetPath.constData()) == 0 || errno == ENOENT);
    // symlink does not replace an existing name, so the old target had to go first. The link must
    // be in place before the hold is closed, since closing it lets the tool go on.
    QCOMPARE(::symlink(QFile::encodeName(victim).constData(), targetPath.constData()), 0);
    ::close(holding);
    QVERIFY(tool.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(tool.readAllStandardError());

    QCOMPARE(readFile(victim), victimBytes);
    struct stat status;
    // lstat looks at the output itself; stat would follow the planted link and report a regular
    // file in both outcomes.
    QCOMPARE(::lstat(targetPath.constData(), &status), 0);
    // Two outcomes are accepted. On success a regular file has taken the link's place; on refusal
    // the link is still there and one error line names the output.
    if (tool.exitCode() == 0)
        QVERIFY2(S_ISREG(status.st_mode), "the new file is renamed over the link");
    else
        QVERIFY2(S_ISLNK(status.st_mode) && lineCount(err) == 1 && err.contains(target), qPrintable(err));
    // Whichever way it ended, no temporary file may remain in the output folder.
    const QStringList stray = QDir(output).entryList(QDir::Files | QDir::Hidden).filter(".tmp");
    QVERIFY2(stray.isEmpty(), qPrintable(stray.join(' ')));
#endif
}

// The main function creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(ToolSafetyTest)

#else

class ToolSafetyTest : public QObject
{
    Q_OBJECT
private slots:
    // Built without the tool, the program reports a skipped test instead of passing with nothing
    // run. The class has the same name in both branches, so the file included at the end serves
    // either one.
    void skipped() { QSKIP("the dozuvoze tool is not built"); }
};
QTEST_GUILESS_MAIN(ToolSafetyTest)

#endif

#include "tst_tool_safety.moc"
