// Nothing lost, damaged or false when inputs are streams, libraries change under
// a running export or sheet, links are planted, the tool is stopped by a signal,
// libraries share a backup name, standard output cannot be written, or inputs
// are too large for what reads them back.

#include <QtTest>

#ifdef DOZUVOZE_TOOL_PATH
#include "DzLibraries.h"
#include "DzLibraryChange.h"
#include "ProgramRun.h"
#include "TestWriters.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testwriters;

namespace {

const QString kTool = testsupport::toolPath();

struct Run
{
    int exitCode = -1; // -1: did not end normally
    QByteArray out;
    QString err;
};

// Runs the tool in dir with the given bytes on its standard input (closed at once
// when there are none) and TMPDIR inside dir's "tmp".
Run runTool(const QString& dir, const QStringList& arguments, const QByteArray& input = QByteArray())
{
    QProcess process;
    process.setWorkingDirectory(dir);
    QProcessEnvironment environment = testsupport::localeEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), QDir(dir).filePath(QStringLiteral("tmp")));
    process.setProcessEnvironment(environment);
    process.start(kTool, arguments);
    process.write(input);
    process.closeWriteChannel();
    Run run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QByteArray slideNumbered(int number)
{
    SlideWriter w(199, 99);
    w.colour(1 + number % 7).vector(0, number % 99, 199, 99 - number % 99);
    for (int i = 0; i <= number % 5; ++i)
        w.vector(i * 20, 0, i * 20 + number % 17, 99);
    return w.end().bytes();
}

QByteArray doorSlide()
{
    return slideNumbered(1);
}

QByteArray picsLibrary()
{
    return imageLibrary({entry("first", slideNumbered(2))});
}

// Every name in dir but the scratch folder "tmp" and the given ones, hidden files included.
QStringList debris(const QString& dir, const QStringList& expected)
{
    QStringList left;
    for (const QString& name : QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (name != QLatin1String("tmp") && !expected.contains(name))
            left << name;
    }
    // Qt makes its runtime directory there when none is set; it is no file of the tool's.
    for (const QString& name : QDir(QDir(dir).filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!name.startsWith(QLatin1String("runtime-")))
            left << QStringLiteral("tmp/") + name;
    }
    return left;
}

} // namespace

class ToolInterruptTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void streamedInputsAreReadOnce_data();
    void streamedInputsAreReadOnce();
    void fifoInputsAreReadOnce();
    void replaceFromAStreamIsRefused();
    void endlessInputsAreRefusedAtTheirHeader_data();
    void endlessInputsAreRefusedAtTheirHeader();
    void exportAndSheetShowTheEntriesNamed_data();
    void exportAndSheetShowTheEntriesNamed();
    void linksAreWrittenThroughOrRefused();
    void backupsOfLibrariesSharingAStem_data();
    void backupsOfLibrariesSharingAStem();
    void parallelChangesOfLibrariesSharingAStem();
    void failedStandardOutputIsAnError_data();
    void failedStandardOutputIsAnError();
    void slidesTooLargeToReadBackAreNotStored_data();
    void slidesTooLargeToReadBackAreNotStored();
    void namesAreBytes();
    void smallUntruthsMended_data();
    void smallUntruthsMended();
    void parallelExportFitsTheMemoryLimit();
    void signalsLeaveNoDebris_data();
    void signalsLeaveNoDebris();

private:
    QString path(const QString& name) const { return QDir(m_dir->path()).filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void ToolInterruptTest::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir("tmp"));
    QVERIFY(writeFile(path("door.sld"), doorSlide()));
    QVERIFY(writeFile(path("pics.lib"), picsLibrary()));
}

// A pipe given as the file to read: its bytes are read once and nothing is lost.
void ToolInterruptTest::streamedInputsAreReadOnce_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("entry");  // an entry of pics.lib or new.lib that must hold input, or empty
    QTest::addColumn<QString>("output"); // a file that must be written, or empty

    const QByteArray slide = doorSlide();
    const QByteArray bitmap = bmpFile(QSize(5, 3), qRgb(10, 200, 30));
    QTest::newRow("add a slide from /dev/stdin")
        << QStringList{"add", "pics.lib", "door", "/dev/stdin", "--type", "slide"} << slide << "pics.lib:door" << QString();
    QTest::newRow("add a slide from -")
        << QStringList{"add", "pics.lib", "door", "-", "--type", "slide"} << slide << "pics.lib:door" << QString();
    QTest::newRow("add a bitmap from -")
        << QStringList{"add", "pics.lib", "logo", "-", "--type", "bitmap"} << bitmap << "pics.lib:logo" << QString();
    QTest::newRow("add --create from -")
        << QStringList{"add", "new.lib", "door", "-", "--type", "slide", "--create"} << slide << "new.lib:door" << QString();
    QTest::newRow("add --create of a slide library from -")
        << QStringList{"add", "new.slb", "door", "-", "--create"} << slide << "new.slb:door" << QString();
    QTest::newRow("render from -") << QStringList{"render", "-", "-o", "out.png"} << slide << QString() << "out.png";
    QTest::newRow("render a library entry from /dev/stdin")
        << QStringList{"render", "/dev/stdin", "first", "-o", "out.png"} << picsLibrary() << QString()
        << "out.png";
    QTest::newRow("export a library from -")
        << QStringList{"export", "-", "-o", "pictures"} << picsLibrary() << QString() << "pictures/first.png";
    QTest::newRow("create from /dev/stdin")
        << QStringList{"create", "made.slb", "/dev/stdin"} << slide << QString() << "made.slb";
}

void ToolInterruptTest::streamedInputsAreReadOnce()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, entry);
    QFETCH(QString, output);

    const Run run = runTool(m_dir->path(), arguments, input);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    if (!entry.isEmpty()) {
        const QStringList parts = entry.split(':');
        const Run extracted = runTool(m_dir->path(), {"extract", parts.at(0), parts.at(1), "-o", "-"});
        QCOMPARE(extracted.exitCode, 0);
        QCOMPARE(extracted.out, input);
        const Run listed = runTool(m_dir->path(), {"list", parts.at(0)});
        QVERIFY2(listed.exitCode == 0 && !listed.out.contains("corrupt"), listed.out.constData());
    }
    if (!output.isEmpty())
        QVERIFY(QFileInfo(path(output)).size() > 0);
    QCOMPARE(debris(m_dir->path(), {"door.sld", "pics.lib", "new.lib", "new.slb", "out.png", "pictures", "made.slb"}),
             QStringList());
}

// --replace reads its data by path after a look at its first bytes: a stream is
// refused in one line, and the library stays as it was.
void ToolInterruptTest::replaceFromAStreamIsRefused()
{
    const QByteArray before = picsLibrary();
    const Run run = runTool(m_dir->path(), {"add", "pics.lib", "first", "-", "--type", "slide", "--replace"}, doorSlide());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("not a regular file") && run.err.count('\n') == 1, qPrintable(run.err));
    QFile library(path("pics.lib"));
    QVERIFY(library.open(QIODevice::ReadOnly));
    QCOMPARE(library.readAll(), before);
}

// A FIFO is opened once: render and add read what its writer sends.
void ToolInterruptTest::fifoInputsAreReadOnce()
{
    const QByteArray slide = doorSlide();
    for (const QStringList& arguments : {QStringList{"render", "fifo", "-o", "out.png"},
                                         QStringList{"add", "pics.lib", "door", "fifo", "--type", "slide"},
                                         QStringList{"info", "fifo"}}) {
        QFile::remove(path("fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
        QProcess writer;
        writer.setWorkingDirectory(m_dir->path());
        writer.start("sh", {"-c", "cat door.sld > fifo"});
        writer.waitForStarted();
        const Run run = runTool(m_dir->path(), arguments);
        QVERIFY(writer.waitForFinished(30000));
        QVERIFY2(run.exitCode == 0, qPrintable(arguments.join(' ') + ": " + run.err));
    }
    QCOMPARE(runTool(m_dir->path(), {"extract", "pics.lib", "door", "-o", "-"}).out, slide);
}

// Endless devices end at their first bytes, in one line, whatever the command.
void ToolInterruptTest::endlessInputsAreRefusedAtTheirHeader_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("list") << QStringList{"list", "/dev/zero"};
    QTest::newRow("info") << QStringList{"info", "/dev/zero"};
    QTest::newRow("render") << QStringList{"render", "/dev/zero", "-o", "out.png"};
    QTest::newRow("render entry") << QStringList{"render", "/dev/zero", "X", "-o", "out.png"};
    QTest::newRow("sheet") << QStringList{"sheet", "/dev/zero", "-o", "out.png"};
    QTest::newRow("export") << QStringList{"export", "/dev/zero", "-o", "pictures"};
    QTest::newRow("create") << QStringList{"create", "made.slb", "/dev/zero"};
    QTest::newRow("add slide") << QStringList{"add", "pics.lib", "z", "/dev/zero", "--type", "slide"};
    QTest::newRow("add bitmap") << QStringList{"add", "pics.lib", "z", "/dev/zero", "--type", "bitmap"};
    QTest::newRow("add metafile") << QStringList{"add", "pics.lib", "z", "/dev/zero", "--type", "metafile"};
}

void ToolInterruptTest::endlessInputsAreRefusedAtTheirHeader()
{
    QFETCH(QStringList, arguments);
    const QByteArray before = readFile(path("pics.lib"));
    const Run run = runTool(m_dir->path(), arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(testsupport::lineCount(run.err) == 1 && run.err.contains("/dev/zero"), qPrintable(run.err));
    QCOMPARE(readFile(path("pics.lib")), before);
    QCOMPARE(debris(m_dir->path(), {"door.sld", "pics.lib"}), QStringList());
}

// While export or sheet runs, another process deletes the first entry again and
// again. Every picture written is the picture of the entry it is named after,
// and the whole output is that of one state of the library.
void ToolInterruptTest::exportAndSheetShowTheEntriesNamed_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("export") << "export";
    QTest::newRow("sheet") << "sheet";
}

void ToolInterruptTest::exportAndSheetShowTheEntriesNamed()
{
    QFETCH(QString, command);
    constexpr int kEntries = 40;
    constexpr int kDeletes = 6;
    QList<NamedBytes> entries;
    for (int i = 0; i < kEntries; ++i)
        entries << entry(QByteArray("e") + QByteArray::number(i), slideNumbered(i));
    const QByteArray library = imageLibrary(entries);
    const QStringList output = command == QLatin1String("export")
        ? QStringList{"-o", "out", "--size", "600x300", "--jobs", "2"}
        : QStringList{"-o", "out.png", "--cell", "300x150"};

    // The outputs of the states the library goes through: state k lacks the first k entries.
    QVector<QMap<QString, QByteArray>> references;
    for (int k = 0; k <= kDeletes; ++k) {
        QVERIFY(writeFile(path("lib.lib"), imageLibrary(entries.mid(k))));
        QVERIFY(runTool(m_dir->path(), QStringList{command, "lib.lib"} + output).exitCode == 0);
        QMap<QString, QByteArray> files;
        if (command == QLatin1String("export")) {
            for (const QString& name : QDir(path("out")).entryList(QDir::Files))
                files.insert(name, readFile(QDir(path("out")).filePath(name)));
            QDir(path("out")).removeRecursively();
        } else {
            files.insert("out.png", readFile(path("out.png")));
        }
        references << files;
    }

    QVERIFY(writeFile(path("lib.lib"), library));
    QProcess process;
    process.setProcessEnvironment(testsupport::localeEnvironment());
    process.setWorkingDirectory(m_dir->path());
    process.start(kTool, QStringList{command, "lib.lib"} + output);
    QVERIFY(process.waitForStarted());
    for (int k = 0; k < kDeletes; ++k)
        QCOMPARE(dz::deleteImageLibEntry(path("lib.lib"), QStringLiteral("e%1").arg(k)), dz::ChangeCode::Done);
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), 0);

    QMap<QString, QByteArray> files;
    if (command == QLatin1String("export")) {
        for (const QString& name : QDir(path("out")).entryList(QDir::Files))
            files.insert(name, readFile(QDir(path("out")).filePath(name)));
    } else {
        files.insert("out.png", readFile(path("out.png")));
    }
    QVERIFY2(references.contains(files), "the output is not that of any one state of the library");
}

// A symbolic link as the output: written through when it is the user's, so the
// file it points to keeps its inode; refused when another user planted it in a
// sticky folder that everyone may write.
void ToolInterruptTest::linksAreWrittenThroughOrRefused()
{
    if (::geteuid() != 0)
        QSKIP("giving a link to another user needs root");
    QVERIFY(writeFile(path("victim"), "precious"));
    QVERIFY(QDir(m_dir->path()).mkdir("shared"));
    QCOMPARE(::chmod(QFile::encodeName(path("shared")).constData(), 01777), 0);
    const QByteArray planted = QFile::encodeName(path("shared/out.png"));
    QCOMPARE(::symlink(QFile::encodeName(path("victim")).constData(), planted.constData()), 0);
    QCOMPARE(::lchown(planted.constData(), 65534, 65534), 0);
    for (const QStringList& arguments : {QStringList{"render", "door.sld", "-o", "shared/out.png"},
                                         QStringList{"extract", "pics.lib", "first", "-o", "shared/out.png"}}) {
        const Run run = runTool(m_dir->path(), arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("shared/out.png") && run.err.contains("link"), qPrintable(run.err));
        QCOMPARE(readFile(path("victim")), QByteArray("precious"));
    }
    // The same link of the user's own is followed by opening it.
    QCOMPARE(::lchown(planted.constData(), 0, 0), 0);
    struct stat before;
    QCOMPARE(::stat(QFile::encodeName(path("victim")).constData(), &before), 0);
    QCOMPARE(runTool(m_dir->path(), {"render", "door.sld", "-o", "shared/out.png"}).exitCode, 0);
    struct stat after;
    QCOMPARE(::stat(QFile::encodeName(path("victim")).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QVERIFY(QFileInfo(path("shared/out.png")).isSymLink());
    QVERIFY(!QImage(path("victim"), "png").isNull());
    QCOMPARE(debris(path("shared"), {"out.png"}), QStringList());
}

// pics.lib and pics.img both back up to pics.bak.
void ToolInterruptTest::backupsOfLibrariesSharingAStem_data()
{
    QTest::addColumn<QString>("backup"); // what stands at pics.bak: copy, other, held
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");   // a part of the error line
    QTest::newRow("a copy of the library left by a stopped change") << "copy" << 0 << QString();
    QTest::newRow("a file that is no copy of it") << "other" << 1 << "not a copy of this library";
    QTest::newRow("held by a running change of pics.img for a moment") << "held" << 0 << QString();
}

void ToolInterruptTest::backupsOfLibrariesSharingAStem()
{
    QFETCH(QString, backup);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QVERIFY(writeFile(path("pics.img"), imageLibrary({entry("other", slideNumbered(5))})));
    QVERIFY(writeFile(path("pics.bak"), backup == QLatin1String("copy") ? readFile(path("pics.lib"))
                                                                       : readFile(path("pics.img"))));
    int held = -1;
    if (backup == QLatin1String("held")) {
        held = ::open(QFile::encodeName(path("pics.bak")).constData(), O_RDONLY);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
    }
    QProcess process;
    process.setProcessEnvironment(testsupport::localeEnvironment());
    process.setWorkingDirectory(m_dir->path());
    process.setProcessEnvironment(testsupport::localeEnvironment()); // the messages checked are English
    process.start(kTool, {"add", "pics.lib", "door", "door.sld", "--type", "slide"});
    QVERIFY(process.waitForStarted());
    if (held >= 0) {
        // The change of pics.img ends: its backup goes, then its lock.
        QTest::qWait(500);
        QVERIFY(QFile::remove(path("pics.bak")));
        ::close(held);
    }
    QVERIFY(process.waitForFinished(30000));
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(process.exitCode() == exitCode, qPrintable(err));
    QVERIFY2(err.contains(said), qPrintable(err));
    if (exitCode == 0)
        QVERIFY(!QFileInfo::exists(path("pics.bak")));
    else
        QCOMPARE(readFile(path("pics.bak")), readFile(path("pics.img")));
}

// Changes of two libraries with one backup name at the same time all land.
void ToolInterruptTest::parallelChangesOfLibrariesSharingAStem()
{
    QVERIFY(writeFile(path("pics.img"), imageLibrary({entry("first", slideNumbered(5))})));
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < 12; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(testsupport::localeEnvironment());
        process->setWorkingDirectory(m_dir->path());
        process->start(kTool, {"add", i % 2 ? "pics.img" : "pics.lib", QStringLiteral("n%1").arg(i), "door.sld",
                               "--type", "slide"});
        runs.push_back(std::move(process));
    }
    for (auto& process : runs) {
        QVERIFY(process->waitForFinished(60000));
        QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
    }
    QCOMPARE(dz::readLibraryDirectory(path("pics.lib")).entries.size(), 7);
    QCOMPARE(dz::readLibraryDirectory(path("pics.img")).entries.size(), 7);
    QVERIFY(!QFileInfo::exists(path("pics.bak")));
}

void ToolInterruptTest::failedStandardOutputIsAnError_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("list") << QStringList{"list", "pics.lib"};
    QTest::newRow("info") << QStringList{"info", "door.sld"};
    QTest::newRow("type") << QStringList{"type", "pics.lib", "first"};
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("list --help") << QStringList{"list", "--help"};
    QTest::newRow("--version") << QStringList{"--version"};
}

void ToolInterruptTest::failedStandardOutputIsAnError()
{
    if (!QFileInfo::exists("/dev/full"))
        QSKIP("needs /dev/full");
    QFETCH(QStringList, arguments);
    QProcess process;
    process.setProcessEnvironment(testsupport::localeEnvironment());
    process.setWorkingDirectory(m_dir->path());
    process.setProcessEnvironment(testsupport::localeEnvironment()); // the messages checked are English
    process.setStandardOutputFile("/dev/full");
    process.start(kTool, arguments);
    QVERIFY(process.waitForFinished(30000));
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(testsupport::lineCount(err) == 1 && err.contains("standard output"), qPrintable(err));
}

// A slide of 2 GiB or more (a sparse file) is never read back: create and add refuse it.
void ToolInterruptTest::slidesTooLargeToReadBackAreNotStored_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("create") << QStringList{"create", "made.slb", "big.sld"};
    QTest::newRow("add") << QStringList{"add", "pics.lib", "big", "big.sld", "--type", "slide"};
}

void ToolInterruptTest::slidesTooLargeToReadBackAreNotStored()
{
    QFETCH(QStringList, arguments);
    QVERIFY(writeFile(path("big.sld"), doorSlide()));
    if (::truncate(QFile::encodeName(path("big.sld")).constData(), qint64(3) << 30) != 0)
        QSKIP("no sparse file of 3 GiB here");
    const QByteArray before = readFile(path("pics.lib"));
    const Run run = runTool(m_dir->path(), arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("big.sld") && run.err.contains("too large"), qPrintable(run.err));
    QCOMPARE(readFile(path("pics.lib")), before);
    QCOMPARE(debris(m_dir->path(), {"door.sld", "pics.lib", "big.sld"}), QStringList());
}

// File names and entry names that are not UTF-8 reach the file system and the
// library byte for byte, and exact matching is byte for byte; a name's control
// characters never reach the terminal.
void ToolInterruptTest::namesAreBytes()
{
    const QByteArray slideName = QByteArray("d\xE9.sld");
    // Made by its bytes: no codec between the test and the file system.
    const QByteArray slide = doorSlide();
    const int descriptor = ::open((QFile::encodeName(m_dir->path()) + '/' + slideName).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(descriptor >= 0);
    QCOMPARE(::write(descriptor, slide.constData(), size_t(slide.size())), ssize_t(slide.size()));
    ::close(descriptor);
    const auto run = [this](const QList<QByteArray>& arguments) {
        // Through the shell, so that the bytes are passed as they are.
        QString script = QStringLiteral("exec \"$0\"");
        const QStringList all{kTool};
        for (const QByteArray& argument : arguments) {
            QString octal;
            for (const char byte : argument)
                octal += QStringLiteral("\\%1").arg(uint(uchar(byte)), 3, 8, QLatin1Char('0'));
            script += QStringLiteral(" \"$(printf '%1')\"").arg(octal);
        }
        QProcess process;
        process.setWorkingDirectory(m_dir->path());
        process.setProcessEnvironment(testsupport::localeEnvironment());
        process.start("sh", QStringList{"-c", script} + all);
        process.waitForFinished(30000);
        return std::make_pair(process.exitCode(), process.readAllStandardOutput() + process.readAllStandardError());
    };
    QCOMPARE(run({"render", slideName, "-o", "out.png"}).first, 0);
    QCOMPARE(run({"add", "pics.lib", "\xFF", "door.sld", "--type", "slide"}).first, 0);
    QCOMPARE(run({"add", "pics.lib", "\xFE", "door.sld", "--type", "slide"}).first, 0);
    QCOMPARE(run({"delete", "pics.lib", "\xFE"}).first, 0);
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(path("pics.lib"));
    QCOMPARE(directory.entries.size(), 2);
    QCOMPARE(directory.entries.at(1).storedName, QByteArray("\xFF"));
    const auto refused = run({"delete", "pics.lib", "x\x1B[31m"});
    QCOMPARE(refused.first, 1);
    QVERIFY2(!refused.second.contains('\x1B'), refused.second.constData());
    // A name the test's own codec may not decode is removed by its bytes.
    QCOMPARE(::unlink((QFile::encodeName(m_dir->path()) + '/' + slideName).constData()), 0);
}

void ToolInterruptTest::smallUntruthsMended_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");    // in the output
    QTest::addColumn<QString>("notSaid"); // never in it
    QTest::newRow("-o ''") << QStringList{"render", "door.sld", "-o", ""} << QString() << 2 << "-o needs a file name"
                           << "unknown image format";
    QTest::newRow("an argument that looks like options")
        << QStringList{"render", "-x.sld"} << QString() << 2 << "unknown option -x.sld" << "options x";
    QTest::newRow("German usage line") << QStringList{"render", "--help"} << "de" << 0 << "[Optionen]" << "[options]";
    QTest::newRow("a folder that cannot be made")
        << QStringList{"export", "pics.lib", "-o", "/proc/version/out"} << QString() << 1 << "cannot make the directory: "
        << "\n\n";
}

void ToolInterruptTest::smallUntruthsMended()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QFETCH(QString, notSaid);
    const testsupport::ProgramRun run
        = testsupport::runTool(arguments, testsupport::localeEnvironment(language), m_dir->path());
    QCOMPARE(run.exitCode, exitCode);
    const QString all = run.out + run.err;
    QVERIFY2(all.contains(said) && !all.contains(notSaid), qPrintable(all));
}

// Four jobs of a 1 GiB picture each under a limit of 2.5 GB: jobs start only while
// their pictures fit, so every entry is written.
void ToolInterruptTest::parallelExportFitsTheMemoryLimit()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("a sanitizer's shadow memory does not fit an address space limit");
#else
    QVERIFY(writeFile(path("lib.lib"), imageLibrary({entry("a", slideNumbered(1)), entry("b", slideNumbered(2)),
                                                     entry("c", slideNumbered(3))})));
    QProcess process;
    process.setProcessEnvironment(testsupport::localeEnvironment());
    process.setWorkingDirectory(m_dir->path());
    process.start("sh", {"-c", "ulimit -v 2500000 && exec \"$0\" export lib.lib -o out --size 16384x16384 --jobs 4",
                         kTool});
    QVERIFY(process.waitForFinished(600000));
    const QByteArray err = process.readAllStandardError();
    QVERIFY2(process.exitCode() == 0, err.constData());
    QCOMPARE(QDir(path("out")).entryList(QDir::Files).size(), 3);
#endif
}

// Every writing command, stopped by SIGINT or SIGTERM at a random moment, leaves
// no temporary file, no backup and no private copy, the library old or new and
// whole, and the next change works.
void ToolInterruptTest::signalsLeaveNoDebris_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("library"); // changed by the command, or empty
    QTest::newRow("create") << QStringList{"create", "made.slb", "big.sld", "door.sld"} << QString();
    QTest::newRow("add") << QStringList{"add", "pics.lib", "big", "big.sld", "--type", "slide"} << "pics.lib";
    QTest::newRow("add from a pipe") << QStringList{"add", "pics.lib", "big", "-", "--type", "slide"} << "pics.lib";
    QTest::newRow("delete") << QStringList{"delete", "big.lib", "first"} << "big.lib";
    QTest::newRow("render") << QStringList{"render", "big.sld", "-o", "out.png", "--size", "8000x8000"} << QString();
    QTest::newRow("render pdf") << QStringList{"render", "big.sld", "-o", "out.pdf"} << QString();
    QTest::newRow("export") << QStringList{"export", "big.lib", "-o", "pictures", "--size", "3000x3000"} << QString();
    QTest::newRow("sheet") << QStringList{"sheet", "big.lib", "-o", "out.pdf"} << QString();
}

void ToolInterruptTest::signalsLeaveNoDebris()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, library);
    // A slide of some megabytes: many short vectors.
    SlideWriter big(3999, 3999);
    QRandomGenerator random(18);
    for (int i = 0; i < 400000; ++i)
        big.vector(random.bounded(4000), random.bounded(4000), random.bounded(4000), random.bounded(4000));
    const QByteArray bigSlide = big.end().bytes();
    QVERIFY(writeFile(path("big.sld"), bigSlide));
    QList<NamedBytes> entries{entry("first", bigSlide)};
    for (int i = 0; i < 6; ++i)
        entries << entry(QByteArray("e") + QByteArray::number(i), bigSlide);
    const QByteArray bigLibrary = imageLibrary(entries);
    const QStringList expected = {"door.sld", "pics.lib", "big.sld", "big.lib", "made.slb", "out.png", "out.pdf", "pictures"};
    const bool fromPipe = arguments.contains("-");

    QElapsedTimer clock;
    QVERIFY(writeFile(path("big.lib"), bigLibrary));
    clock.start();
    const Run whole = runTool(m_dir->path(), arguments, fromPipe ? bigSlide : QByteArray());
    const qint64 duration = std::max<qint64>(clock.elapsed(), 20);
    QVERIFY2(whole.exitCode == 0, qPrintable(whole.err));

    for (int round = 0; round < 8; ++round) {
        QVERIFY(writeFile(path("pics.lib"), picsLibrary()));
        QVERIFY(writeFile(path("big.lib"), bigLibrary));
        QFile::remove(path("made.slb"));
        const QByteArray oldLibrary = library.isEmpty() ? QByteArray() : readFile(path(library));
        QProcess process;
        process.setWorkingDirectory(m_dir->path());
        QProcessEnvironment environment = testsupport::localeEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), path("tmp"));
        process.setProcessEnvironment(environment);
        process.start(kTool, arguments);
        QVERIFY(process.waitForStarted());
        if (fromPipe)
            process.write(bigSlide);
        QTest::qWait(random.bounded(int(duration)));
        const int signalNumber = round % 2 ? SIGTERM : SIGINT;
        // A run that ended already has no process id (0 would be this test's own group).
        const qint64 pid = process.processId();
        if (process.state() == QProcess::Running && pid > 0)
            ::kill(pid_t(pid), signalNumber);
        process.closeWriteChannel();
        QVERIFY(process.state() == QProcess::NotRunning || process.waitForFinished(60000));
        const QString where = QStringLiteral("round %1, signal %2: ").arg(round).arg(signalNumber);

        const QStringList left = debris(m_dir->path(), expected);
        QVERIFY2(left.isEmpty(), qPrintable(where + left.join(", ")));
        for (const QString& name : QDir(path("pictures")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            QVERIFY2(!name.startsWith('.'), qPrintable(where + name));
        if (!library.isEmpty()) {
            const dz::LibraryDirectory directory = dz::readLibraryDirectory(path(library));
            QVERIFY2(directory.kind == dz::LibraryKind::ImageLibrary, qPrintable(where + "the library is not whole"));
            // Old, or new and whole: no entry damaged.
            bool whole = readFile(path(library)) == oldLibrary;
            if (!whole) {
                whole = true;
                for (const dz::LibraryEntry& stored : directory.entries)
                    whole &= stored.damage == 0;
            }
            QVERIFY2(whole, qPrintable(where + "the library is neither old nor whole"));
            // The next change works.
            const Run next = runTool(m_dir->path(), {"add", library, "next", "door.sld", "--type", "slide"});
            QVERIFY2(next.exitCode == 0, qPrintable(where + next.err));
        }
        QDir(path("pictures")).removeRecursively();
        QFile::remove(path("out.png"));
        QFile::remove(path("out.pdf"));
    }
}

#else

class ToolInterruptTest : public QObject
{
    Q_OBJECT
private slots:
    void skipped() { QSKIP("the dozuvoze tool is not built"); }
};

#endif

QTEST_GUILESS_MAIN(ToolInterruptTest)
#include "tst_tool_interrupt.moc"
