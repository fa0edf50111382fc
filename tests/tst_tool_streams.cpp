// Every command that reads a file reads it as well from standard input ("-") and
// from a FIFO, in every format it takes: the same output as from a regular file.

#include <QtTest>

#ifdef DOZUVOZE_TOOL_PATH
#include "ProgramRun.h"
#include "TestWriters.h"

#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace testwriters;
using testsupport::ProgramRun;

namespace {

// Calls with no input give the same bytes each time, so the "slide text" rows can build this slide
// again and know it is the one formats() uses.
QByteArray doorSlide()
{
    SlideWriter w(99, 79);
    w.colour(1).vector(0, 40, 99, 40).colour(3).fill({{10, 10}, {60, 10}, {30, 70}}).end();
    return w.bytes();
}

// The inputs by format, each as the file it is given in.
struct Format
{
    // Matched character by character against the format column of the data rows. A name spelled
    // differently there finds no bytes, and the test then stops at its check that the input is not
    // empty.
    const char* name;
    const char* fileName; // the input's name, in every form: the names shown and made follow it
    QByteArray bytes;
};

QList<Format> formats()
{
    const QByteArray slide = doorSlide();
    const QByteArray window = SlideWriter(49, 49, true).vector(1, 1, 40, 40).end().bytes();
    const QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                                       "<line x1=\"1\" y1=\"1\" x2=\"30\" y2=\"20\" stroke=\"black\"/></svg>");
    // Both libraries hold an entry DOOR, since the rows that run over both ask for it. WINDOW
    // exists only in the slide library and PIC only in the image library, so rows naming them are
    // limited to that one format.
    return {
        {"level 2", "door.sld", slide},
        {"level 1", "door.sld", asOldFormat(slide, false)},
        {"level 1, big-endian", "door.sld", asOldFormat(slide, true)},
        {"slide library", "lib.slb", slideLibrary({{"DOOR", slide}, {"WINDOW", asOldFormat(window, false)}})},
        {"image library", "pics.lib",
         imageLibrary({{"DOOR", slide, 2}, {"PIC", bmpFile(QSize(3, 2), qRgb(0, 0, 255)), 0}})},
        {"bitmap", "pic.bmp", bmpFile(QSize(5, 4), qRgb(255, 0, 0))},
        {"svg", "drawing.svg", svg.toUtf8()},
    };
}

// Feeds bytes to a FIFO once a reader opens it; gives up when stopped.
class FifoWriter
{
public:
    // The thread owns its copies of the encoded path and the bytes, so it depends on no variable
    // of the caller. It starts at construction, before the tool is run, and waits for the reader.
    FifoWriter(const QString& path, const QByteArray& bytes)
        : m_thread([this, path = QFile::encodeName(path), bytes] {
              int descriptor = -1;
              while (descriptor < 0 && !m_stop) {
                  // Opening a FIFO for writing without blocking fails at once while it has no
                  // reader, so the loop keeps looking at m_stop. A blocking open would wait
                  // forever for a tool that never opens its input, and the destructor's join with
                  // it.
                  descriptor = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (descriptor < 0)
                      QThread::msleep(5);
              }
              if (descriptor < 0)
                  return;
              ::fcntl(descriptor, F_SETFL, 0); // blocking writes from here on
              qint64 done = 0;
              while (done < bytes.size()) {
                  // A pipe may take fewer bytes than offered, so each round goes on from done. An
                  // interrupted write adds nothing and is tried again; another error ends the
                  // writing.
                  const ssize_t written = ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
                  if (written <= 0 && errno != EINTR)
                      break;
                  done += written > 0 ? written : 0;
              }
              ::close(descriptor);
          })
    {
    }
    // The flag ends only the wait for a reader; a transfer already begun runs to its end or to an
    // error. The join has to follow, because destroying a std::thread that is still joinable ends
    // the program.
    ~FifoWriter()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    // Must stay declared before m_thread: members are initialised in the order of declaration, and
    // the thread reads this flag as soon as it starts.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

class ToolStreamsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void streamsReadAsFiles_data();
    void streamsReadAsFiles();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // The run of arguments with IN the input and OUT a file in a folder of its
    // own; what it wrote there (or to standard output), and its exit code and
    // messages with the folder's name taken out.
    QByteArray run(const QStringList& arguments, const QString& input, const QByteArray& standardInput,
                   const QString& folder, QString* messages);
    QScopedPointer<QTemporaryDir> m_dir;
};

// Qt Test calls this before each data row. Replacing the pointer deletes the former folder with
// its files, so no output or FIFO of one row is there to meet the next.
void ToolStreamsTest::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void ToolStreamsTest::streamsReadAsFiles_data()
{
    QTest::addColumn<QStringList>("arguments"); // IN: the input, OUT: the output
    QTest::addColumn<QString>("format");
    // Where the input's name goes into what is made (an entry, a file name, a
    // label), standard input has none to give: only a FIFO of that name is read.
    QTest::addColumn<bool>("named");

    const QStringList slides{"level 2", "level 1", "level 1, big-endian"};
    const QStringList libraries{"slide library", "image library"};
    // Adds one row per format, with the format in the row's name: "info" over slides gives "info,
    // level 2", "info, level 1" and "info, level 1, big-endian".
    const auto rows = [](const char* command, const QStringList& arguments, const QStringList& formats, bool named) {
        for (const QString& format : formats)
            QTest::addRow("%s, %s", command, qPrintable(format)) << arguments << format << named;
    };
    rows("info", {"info", "IN"}, slides, false);
    rows("dump", {"dump", "IN"}, slides, false);
    rows("render", {"render", "IN", "-o", "OUT.png"}, slides, false);
    rows("render svg", {"render", "IN", "-o", "OUT.svg"}, slides, false);
    rows("thumbnail", {"thumbnail", "IN", "OUT.png", "48"}, slides + libraries, false);
    rows("sheet", {"sheet", "IN", "-o", "OUT.png"}, libraries, false);
    rows("sheet of a slide", {"sheet", "IN", "-o", "OUT.png"}, slides, true);
    rows("export", {"export", "IN", "-o", "OUT"}, libraries, false);
    rows("export of a slide", {"export", "IN", "-o", "OUT"}, slides, true);
    rows("create", {"create", "OUT.slb", "IN"}, slides, true);
    // The entry's name is an argument here, unlike in the create rows above, so standard input can
    // be compared too.
    rows("add to a new slide library", {"add", "OUT.slb", "DOOR", "IN", "--create"}, slides, false);
    rows("add to a new image library", {"add", "OUT.lib", "door", "IN", "--type", "slide", "--create"}, slides, false);
    rows("add a bitmap", {"add", "OUT.lib", "pic", "IN", "--type", "bitmap", "--create"}, {"bitmap"}, false);
    rows("list", {"list", "IN"}, libraries, false);
    rows("type", {"type", "IN", "DOOR"}, libraries, false);
    rows("info of an entry", {"info", "IN", "DOOR"}, libraries, false);
    rows("dump of an entry", {"dump", "IN", "DOOR"}, libraries, false);
    rows("render an entry", {"render", "IN", "DOOR", "-o", "OUT.png"}, libraries, false);
    rows("render a level-1 entry", {"render", "IN", "WINDOW", "-o", "OUT.png"}, {"slide library"}, false);
    rows("render a bitmap entry", {"render", "IN", "PIC", "-o", "OUT.png"}, {"image library"}, false);
    // With "-" as the output the entry arrives on standard output, and run() takes it from there
    // instead of from a file.
    rows("extract", {"extract", "IN", "DOOR", "-o", "-"}, libraries, false);
    rows("extract a level-1 entry", {"extract", "IN", "WINDOW", "-o", "OUT.sld"}, {"slide library"}, false);
    // The two slide texts are not among formats(); the test makes them itself by running dump on a
    // slide.
    QTest::newRow("compose, slide text") << QStringList{"compose", "IN", "-o", "OUT.sld"} << "slide text" << false;
    QTest::newRow("compose, level-1 slide text") << QStringList{"compose", "IN", "-o", "OUT.sld"}
                                                 << "level-1 slide text" << false;
    QTest::newRow("compose, svg") << QStringList{"compose", "IN", "-o", "OUT.sld"} << "svg" << false;
}

QByteArray ToolStreamsTest::run(const QStringList& arguments, const QString& input, const QByteArray& standardInput,
                                const QString& folder, QString* messages)
{
    QDir().mkpath(folder);
    QStringList given;
    // IN is replaced only as a whole argument, since the entry name WINDOW contains those letters
    // too. OUT is replaced inside an argument, so OUT.png becomes out.png in the run's folder.
    for (const QString& argument : arguments)
        given << (argument == QLatin1String("IN") ? input : QString(argument).replace("OUT", folder + "/out"));
    testsupport::RunOptions options;
    options.standardInput = standardInput;
    const ProgramRun result = testsupport::runTool(given, options);
    *messages = QString::number(result.exitCode) + QLatin1Char(' ') + result.out + result.err;
    // Each run has a folder of its own, so its name must go before messages can be compared. The
    // exit code stands first in the text, which lets the caller test for "0 ".
    messages->replace(folder, "FOLDER");
    // What was made: every file of the folder by content (names follow the input).
    QByteArray made = result.rawOut;
    // A command given plain OUT may make a folder of that name, whose files are then read;
    // otherwise the files lie beside it. entryList sorts by name, so contents are joined in the
    // same order in each run.
    QDir out(folder + "/out");
    const QStringList files = out.exists() ? out.entryList(QDir::Files) : QDir(folder).entryList(QDir::Files);
    for (const QString& file : files)
        made += '|' + readFile((out.exists() ? out : QDir(folder)).filePath(file));
    return made.replace(QFile::encodeName(folder), "FOLDER");
}

void ToolStreamsTest::streamsReadAsFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, format);
    QFETCH(bool, named);
    QByteArray bytes;
    QString fileName;
    for (const Format& known : formats()) {
        if (format == QLatin1String(known.name)) {
            bytes = known.bytes;
            fileName = known.fileName;
        }
    }
    // Neither slide text matches a name in formats(), so the loop above has left bytes and
    // fileName empty for them.
    if (format.endsWith("slide text")) {
        // What dump writes of a slide of that level.
        const QByteArray slide = format.startsWith("level-1") ? asOldFormat(doorSlide(), false) : doorSlide();
        QVERIFY(writeFile(path("text.sld"), slide));
        bytes = testsupport::runTool({"dump", path("text.sld")}).rawOut;
        fileName = "door.txt";
    }
    QVERIFY(!bytes.isEmpty());
    // Two folders let the regular file and the FIFO have the same file name, so whatever is named
    // after the input agrees.
    QVERIFY(QDir(m_dir->path()).mkpath("file") && QDir(m_dir->path()).mkpath("fifo"));
    const QString file = path("file/") + fileName;
    QVERIFY(writeFile(file, bytes));

    QString fromFile;
    const QByteArray expected = run(arguments, file, QByteArray(), path("made-from-file"), &fromFile);
    // The run from the file is the measure for the others, so it must succeed and make something;
    // otherwise two equal failures would pass as equal output.
    QVERIFY2(fromFile.startsWith("0 "), qPrintable(fromFile));
    QVERIFY(!expected.isEmpty());

    if (!named) {
        QString fromStandardInput;
        const QByteArray made = run(arguments, "-", bytes, path("made-from-stdin"), &fromStandardInput);
        // The tool names its input in messages, so the file's full path is turned into "-" before
        // comparing.
        QCOMPARE(fromStandardInput, QString(fromFile).replace(file, "-"));
        QVERIFY(made == QByteArray(expected).replace(QFile::encodeName(file), "-"));
    }

    const QString fifo = path("fifo/") + fileName;
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString fromFifo;
    QByteArray made;
    {
        // The writer has to be alive while run() waits for the tool. The end of the block stops
        // and joins it, also when the tool never opened the FIFO.
        FifoWriter writer(fifo, bytes);
        made = run(arguments, fifo, QByteArray(), path("made-from-fifo"), &fromFifo);
    }
    QCOMPARE(fromFifo.replace(fifo, "IN"), fromFile.replace(file, "IN"));
    QVERIFY(made.replace(QFile::encodeName(fifo), "IN") == QByteArray(expected).replace(QFile::encodeName(file), "IN"));
}

QTEST_GUILESS_MAIN(ToolStreamsTest)

#else

class ToolStreamsTest : public QObject
{
    Q_OBJECT
private slots:
    void skipped() { QSKIP("the dozuvoze tool is not built"); }
};
QTEST_GUILESS_MAIN(ToolStreamsTest)

#endif

#include "tst_tool_streams.moc"
