// Every writer under injected faults. A preloaded shim counts the file
// operations that one writer run performs inside a watched directory (open,
// read, write, fdatasync, sendfile, close, link, rename, unlink, flock, fchown,
// ...). The test learns their number N from a clean run, then for n = 1..N
// makes the n-th one fail and checks what is left on disk; and for k = 1..N
// kills the process right after the k-th one and checks that the old content
// survives somewhere whole.

#include "ProgramRun.h"
#include "TestWriters.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <cstring>

using namespace testwriters;

namespace {

// Both paths are string literals supplied by the build. initTestCase() checks that the shim exists
// before a scenario runs.
const QString kShim = QStringLiteral(DOZUVOZE_FAULTSHIM_PATH);
const QString kDriver = QStringLiteral(DOZUVOZE_FAULTDRIVER_PATH);
// May be empty or point at a program without commands. toolIsReal() decides that once, and the
// tool scenarios are skipped when it says no.
const QString kTool = testsupport::toolPath();

// A file's state: absent, or present with these bytes.
struct FileState
{
    bool exists = false;
    QByteArray bytes;
    // Two absent files are equal whatever their bytes hold, while an absent file and an empty one
    // differ. The checks need that difference, because a library truncated to nothing is not the
    // same as one that never existed.
    bool operator==(const FileState& other) const
    {
        return exists == other.exists && (!exists || bytes == other.bytes);
    }
    bool operator!=(const FileState& other) const { return !(*this == other); }
};

// A file that exists but does not open is reported as present with no bytes, so it compares equal
// to an empty file and not to an absent one.
FileState stateOf(const QString& path)
{
    FileState state;
    QFile file(path);
    state.exists = file.exists();
    if (state.exists && file.open(QIODevice::ReadOnly))
        state.bytes = file.readAll();
    return state;
}

QString describe(const FileState& state)
{
    return state.exists ? QStringLiteral("%1 bytes").arg(state.bytes.size()) : QStringLiteral("absent");
}

// One writer run and the files it works on, laid out in a watched directory.
struct Operation
{
    QString program;
    QStringList arguments;
    // Absolute path, spelled exactly as it is passed to the program. The checks look for the same
    // text in the shim's log and in error messages.
    QString library;
    QString backup;         // empty for writers that keep no backup
    QStringList inputs;     // files besides the library that must stay as they are
    // False for changes that must be refused, such as adding a name already taken. The clean run
    // then has to end with exit code 1.
    bool succeeds = true;   // the result of a run without faults
    bool isTool = false;    // the command-line tool: exit 0/1, one stderr line on failure
    // Slide library creation skips an input that exists but does not open: the
    // library it then writes, per input.
    QMap<QString, FileState> withoutInput;
};

// The same seed gives the same bytes on each call, which lets prepare() lay out an identical
// fixture before every run. Different seeds give different slides: seed 0 draws 6 vectors and seed
// 5 draws 11, so a mixed-up entry shows in the library's bytes.
QByteArray slideBytes(int seed)
{
    SlideWriter w(320 + seed, 200);
    for (int i = 0; i < 6 + seed; ++i)
        w.colour(i + 1).vector(i, i * 2, 300 - i, 199 - i).commonEndpoint(3, -2);
    return w.end().bytes();
}

// Only the two leading letters resemble a bitmap. The rest is a position pattern, cut to one byte:
// position 2 gets 14, position 3 gets 21. A block copied to the wrong offset therefore usually
// changes the content. A size below 2 still returns the two letters.
QByteArray bitmapLikeBytes(int size)
{
    QByteArray bytes("BM");
    while (bytes.size() < size)
        bytes.append(char(bytes.size() * 7));
    return bytes;
}

// RED takes the requested size and stands before PLAN, the entry that the scenarios delete,
// replace or rename. A large RED is therefore content that has to come through a change unharmed.
QList<NamedBytes> pictureEntries(int bigEntrySize)
{
    return {{"RED", bitmapLikeBytes(bigEntrySize), 0}, {"PLAN", slideBytes(1), 2}, {"LOGO", slideBytes(2), 2}};
}

// Writes the fixture of one scenario into dir and describes the run.
bool prepare(const QString& scenario, const QString& dir, Operation* op)
{
    *op = Operation();
    op->program = kDriver;
    // All paths are built from the same directory text, so strayFiles() and the log checks can
    // compare them as plain strings.
    auto in = [&](const QString& name) { return dir + QLatin1Char('/') + name; };
    // Records the file as an input as well as writing it. Files written with writeFile() alone,
    // such as the old library, stay out of inputs.
    auto input = [&](const QString& name, const QByteArray& bytes) {
        op->inputs << in(name);
        return writeFile(in(name), bytes);
    };
    bool ok = true;
    // The order of these tests matters. Two of the tool's creation scenarios also contain "slide
    // library" and must be matched by their full names before the general test for that phrase, or
    // they would be set up as changes to an existing library.
    if (scenario.startsWith(QLatin1String("create"))) {
        ok &= input("door.sld", slideBytes(0)) && input("window.sld", slideBytes(3)) && input("stair.sld", slideBytes(5));
        // For "create new library" no file is written here, so the old state is absent and a
        // failed run may leave no library at all.
        op->library = in("lib.slb");
        if (scenario == QLatin1String("create over old library"))
            ok &= writeFile(op->library, slideLibrary({{"OLD", slideBytes(9), 2}}));
        op->arguments << "create" << op->library << in("door.sld") << in("window.sld") << in("stair.sld");
        return ok;
    }
    if (scenario == QLatin1String("tool creates slide library over old one")) {
        ok &= input("door.sld", slideBytes(0)) && input("window.sld", slideBytes(3));
        op->program = kTool;
        op->isTool = true;
        op->library = in("lib.slb");
        ok &= writeFile(op->library, slideLibrary({{"OLD", slideBytes(9), 2}}));
        op->arguments << "create" << op->library << in("door.sld") << in("window.sld");
        return ok;
    }
    if (scenario == QLatin1String("tool creates image library")) {
        ok &= input("new.sld", slideBytes(4));
        op->program = kTool;
        op->isTool = true;
        // The library does not exist yet, so there is nothing to back up. With backup left empty,
        // a backup file that appears anyway is counted as a stray.
        op->library = in("new.ilb");
        op->arguments << "add" << op->library << "NEW" << in("new.sld") << "--type" << "slide" << "--create";
        return ok;
    }
    if (scenario == QLatin1String("tool creates slide library by add")) {
        ok &= input("new.sld", slideBytes(4));
        op->program = kTool;
        op->isTool = true;
        op->library = in("new.slb");
        op->arguments << "add" << op->library << "NEW" << in("new.sld") << "--create";
        return ok;
    }
    if (scenario.contains(QLatin1String("slide library"))) {
        // Slide library changes keep no backup: the library itself is only read
        // until the new one is renamed over it.
        op->library = in("plans.slb");
        // The large PLAN plays two parts: "delete from megabyte slide library" removes DOOR and
        // has to carry PLAN over, while "tool replaces in megabyte slide library" drops PLAN for a
        // small slide.
        const bool big = scenario.contains(QLatin1String("megabyte"));
        QByteArray bigSlide = slideBytes(6);
        if (big)
            bigSlide += QByteArray(2600 * 1024, '\xff'); // colour records, skipped bytes after the end
        ok &= writeFile(op->library, slideLibrary({{"DOOR", slideBytes(1), 2}, {"PLAN", bigSlide, 2},
                                                   {"STAIR", slideBytes(2), 2}}));
        // Written for the renaming and deleting scenarios too, where no argument names it. There
        // it is a bystander that must still exist after the run.
        ok &= input("new.sld", slideBytes(4));
        if (scenario.startsWith(QLatin1String("tool"))) {
            op->program = kTool;
            op->isTool = true;
        }
        // The scenario's first words choose the command. A name that matches none of these
        // prefixes ends in the last branch and deletes DOOR, so a new kind of scenario needs its
        // own branch before that one.
        if (scenario.startsWith(QLatin1String("tool adds")))
            op->arguments << "add" << op->library << "NEW" << in("new.sld");
        else if (scenario.startsWith(QLatin1String("tool replaces")))
            op->arguments << "add" << op->library << "PLAN" << in("new.sld") << "--replace";
        else if (scenario.startsWith(QLatin1String("tool renames")))
            op->arguments << "rename" << op->library << "PLAN" << "SITE";
        else if (scenario.startsWith(QLatin1String("tool deletes")))
            op->arguments << "delete" << op->library << "PLAN";
        else if (scenario.startsWith(QLatin1String("add")))
            op->arguments << "slide-add" << op->library << "NEW" << in("new.sld");
        else
            op->arguments << "slide-delete" << op->library << "DOOR";
        return ok;
    }
    // What is left are the changes to an image library, the only scenarios that set a backup path.
    const bool big = scenario.contains(QLatin1String("megabyte"));
    op->library = in("pictures.ilb");
    // Only the path is noted; no such file is created. A backup found after a run was therefore
    // made by that run.
    op->backup = in("pictures.bak");
    // The large variant gives RED 2600 * 1024 = 2,662,400 bytes, the small one 700.
    ok &= writeFile(op->library, imageLibrary(pictureEntries(big ? 2600 * 1024 : 700)));
    if (scenario.startsWith(QLatin1String("tool"))) {
        op->program = kTool;
        op->isTool = true;
        if (scenario.startsWith(QLatin1String("tool adds"))) {
            ok &= input("new.sld", slideBytes(4));
            op->arguments << "add" << op->library << "NEW" << in("new.sld") << "--type" << "slide";
        } else if (scenario.startsWith(QLatin1String("tool replaces"))) {
            ok &= input("new.sld", slideBytes(4));
            op->arguments << "add" << op->library << "PLAN" << in("new.sld") << "--type" << "slide" << "--replace";
        } else if (scenario.startsWith(QLatin1String("tool renames"))) {
            op->arguments << "rename" << op->library << "PLAN" << "SITE";
        } else {
            op->arguments << "delete" << op->library << "PLAN";
        }
        return ok;
    }
    if (scenario.startsWith(QLatin1String("add"))) {
        ok &= input("new.sld", slideBytes(4));
        // PLAN is already in the fixture, so adding it must be refused. The old and the new
        // content are then the same bytes, and a run under faults has to leave exactly those or a
        // whole backup.
        const QString name = scenario == QLatin1String("add taken name") ? QStringLiteral("PLAN") : QStringLiteral("NEW");
        op->succeeds = name == QLatin1String("NEW");
        op->arguments << "add" << op->library << name << in("new.sld") << "2";
    } else {
        // NOPE is in no fixture, so this deletion must fail with exit code 1 and leave the library
        // as it was.
        const QString name = scenario == QLatin1String("delete missing name") ? QStringLiteral("NOPE") : QStringLiteral("PLAN");
        op->succeeds = name == QLatin1String("PLAN");
        op->arguments << "delete" << op->library << name;
    }
    return ok;
}

bool clearDirectory(const QString& dir)
{
    // Hidden files are included because a temporary file may have a name starting with a dot. One
    // left from an earlier run would be blamed on the next. Subdirectories are not touched.
    QDir d(dir);
    bool ok = true;
    for (const QString& name : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        ok &= d.remove(name);
    return ok;
}

// What one program run left behind, apart from the files on disk. The log lists the operations in
// the order they were counted, so the k-th operation is at index k - 1.
struct RunResult
{
    bool finished = false;
    bool killed = false;        // ended by a signal
    int exitCode = -1;
    QByteArray standardError;
    QStringList log;            // one line per counted operation
    QString failedOperation;    // the log line of the first operation made to fail
    QStringList failedOperations;
};

// mode: "error", "short" or "persistent" (errors from the chosen operation on);
// only: the operations that may fail, all when empty.
RunResult runUnderShim(const Operation& op, const QString& dir, const QString& logPath, const char* variable,
                       int value, const QString& mode, const QString& only = QString(), int killSignal = SIGKILL,
                       bool unnamedFiles = true)
{
    // Without this, a run that logs nothing would be judged by the log of the run before it.
    QFile::remove(logPath);
    QProcessEnvironment env = testsupport::localeEnvironment();
    env.insert("LD_PRELOAD", kShim);
    env.insert("FAULT_DIR", dir);
    env.insert("FAULT_LOG", logPath);
    // "persistent" is not passed on as a mode of its own: it becomes mode "error" with
    // FAULT_PERSIST set to 1. Only "short" reaches the shim under its own name.
    env.insert("FAULT_MODE", mode == QLatin1String("short") ? mode : QStringLiteral("error"));
    env.insert("FAULT_PERSIST", mode == QLatin1String("persistent") ? "1" : "0");
    // These may be inherited from the environment the test was started in. Removing them makes
    // sure that a clean run has no fault and that other runs have only the one asked for below.
    env.remove("FAULT_FAIL_AT");
    env.remove("FAULT_KILL_AT");
    env.remove("FAULT_ONLY");
    env.insert("FAULT_KILL_SIGNAL", QString::number(killSignal));
    env.insert("FAULT_NO_TMPFILE", unnamedFiles ? "0" : "1");
    if (!only.isEmpty())
        env.insert("FAULT_ONLY", only);
    // A null variable means that nothing fails and nothing is killed: the shim only counts.
    // setUpScenario() learns the number of operations this way.
    if (variable)
        env.insert(QString::fromLatin1(variable), QString::number(value));
    // Sanitizer builds: the shim comes before the sanitizer runtime in the load
    // order, and the many short runs keep the fast unwinder.
    const QString asan = env.value("ASAN_OPTIONS");
    // Options already set by the caller are kept and the two are appended after a colon. With none
    // set, the string starts directly with verify_asan_link_order.
    env.insert("ASAN_OPTIONS",
               (asan.isEmpty() ? QString() : asan + ':') + "verify_asan_link_order=0:fast_unwind_on_malloc=1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(op.program, op.arguments);
    RunResult result;
    // False when the program does not start within 30 seconds or does not end within 120. The
    // callers test this first, since the exit status and code mean nothing for a run that has not
    // ended. A program still running is killed when the QProcess is destroyed.
    result.finished = process.waitForStarted(30000) && process.waitForFinished(120000);
    // On Unix, Qt reports an end by a signal as CrashExit. A program that catches SIGTERM and then
    // exits normally does not count as killed.
    result.killed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    result.standardError = process.readAllStandardError();
    QFile log(logPath);
    if (log.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : log.readAll().split('\n')) {
            // The newline after the last entry makes split() return an empty last piece. Counting
            // it would make the number of operations one too high.
            if (line.isEmpty())
                continue;
            result.log << QString::fromLocal8Bit(line);
            // With persistent errors many lines can carry this mark, otherwise usually one. The
            // complete list lets the checks see whether the cleanup was hit as well.
            if (line.endsWith(" FAILED"))
                result.failedOperations << QString::fromLocal8Bit(line);
        }
    }
    // Becomes an empty string when no operation was marked as failed, so the checks that cut
    // fields out of it find nothing.
    result.failedOperation = result.failedOperations.value(0);
    return result;
}

bool anyFailed(const RunResult& run, const QString& operation, const QString& path = QString())
{
    // The space in front keeps "link" from matching inside "unlink". Callers that pass a path add
    // a space after it, so that pictures.bak does not match a longer name that starts the same
    // way. Without a path, a failure of this operation on any file counts.
    const QString what = QLatin1Char(' ') + operation + QLatin1Char(' ') + path;
    for (const QString& line : run.failedOperations) {
        if (line.contains(what))
            return true;
    }
    return false;
}

// An executable file is not enough: its help must end with exit code 0 and mention "add". A
// program that lacks the commands would otherwise fail every tool scenario instead of having them
// skipped.
bool toolIsReal()
{
    if (kTool.isEmpty() || !QFileInfo(kTool).isExecutable())
        return false;
    QProcess process;
    process.setProcessEnvironment(testsupport::localeEnvironment());
    process.start(kTool, {"--help"});
    return process.waitForFinished(30000) && process.exitCode() == 0
        && process.readAllStandardOutput().contains("add");
}

// Files in dir that are neither the library, its backup nor an input.
QStringList strayFiles(const QString& dir, const Operation& op)
{
    QStringList stray;
    for (const QFileInfo& info : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = info.absoluteFilePath();
        // With an empty op.backup the second test holds for every file, so writers that keep no
        // backup may not leave one.
        if (path != op.library && path != op.backup && !op.inputs.contains(path))
            stray << info.fileName();
    }
    return stray;
}

// prepare() picks the fixture and the command by the wording of these names, and the leading word
// "tool" makes a scenario skippable. Changing a name can therefore change what is tested.
const QStringList kScenarios = {
    "create new library",   "create over old library", "add entry",           "add taken name",
    "add to megabyte library", "delete entry",         "delete missing name", "delete from megabyte library",
    "tool creates image library", "tool creates slide library over old one", "tool adds entry",
    "tool deletes entry",
    "add to slide library", "delete from megabyte slide library", "tool adds to slide library",
    "tool replaces in megabyte slide library", "tool renames in slide library", "tool deletes from slide library",
    "tool creates slide library by add", "tool replaces entry", "tool renames entry in megabyte library",
};

} // namespace

// Qt Test runs initTestCase() first and then each slot once per row of its _data function. The
// rows all work in the same directory and write the same log, so each run has to clear the
// directory and lay out its files again. They cannot run in parallel.
class FaultsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void survivesEveryFailure_data();
    void survivesEveryFailure();
    void keepsOldContentWhenKilled_data();
    void keepsOldContentWhenKilled();
    void writersWorkWithoutUnnamedFiles_data();
    void writersWorkWithoutUnnamedFiles();
    void toolNamesAFullDisk_data();
    void toolNamesAFullDisk();

private:
    bool setUpScenario(const QString& scenario, Operation* op, FileState* oldLibrary, FileState* newLibrary,
                       int* operationCount);
    QTemporaryDir m_root;
    QString m_dir;
    // Kept beside the watched directory, not in it, so that clearing the directory does not remove
    // it and strayFiles() does not report it.
    QString m_log;
    bool m_toolIsReal = false;
    bool m_unnamedFiles = false; // the work folder takes O_TMPFILE files
};

void FaultsTest::initTestCase()
{
    QVERIFY(m_root.isValid());
    QVERIFY(QDir(m_root.path()).mkpath("work"));
    // The canonical path exists only once the directory does, hence after mkpath(). It resolves
    // symbolic links in the temporary path, so a file has one spelling in the arguments, the log
    // and the messages.
    m_dir = QFileInfo(m_root.filePath("work")).canonicalFilePath();
    m_log = m_root.filePath("operations.log");
    QVERIFY(QFileInfo(kShim).exists());
    m_toolIsReal = toolIsReal();
#ifdef O_TMPFILE
    // The probe file never gets a name, so closing it is enough to remove it. The answer depends
    // on the file system of the temporary directory, not only on O_TMPFILE being known at build
    // time.
    const int unnamed = ::open(QFile::encodeName(m_dir).constData(), O_TMPFILE | O_RDWR, 0600);
    m_unnamedFiles = unnamed >= 0;
    if (unnamed >= 0)
        ::close(unnamed);
#endif
}

// Lays out the scenario, runs it once without faults and learns the old and
// the new content of the library and the number of operations.
bool FaultsTest::setUpScenario(const QString& scenario, Operation* op, FileState* oldLibrary,
                               FileState* newLibrary, int* operationCount)
{
    if (!clearDirectory(m_dir) || !prepare(scenario, m_dir, op))
        return false;
    *oldLibrary = stateOf(op->library);
    // The shim is loaded here too, although nothing is to fail, because its log gives the number
    // of operations that the callers loop over.
    const RunResult clean = runUnderShim(*op, m_dir, m_log, nullptr, 0, "error");
    *newLibrary = stateOf(op->library);
    *operationCount = clean.log.size();
    qInfo().noquote() << scenario << ":" << clean.log.size() << "file operations counted";
    // A scenario that must be refused counts as sound only with exit code 1. An unexpected success
    // would make the "new" content wrong for every check that follows.
    if (!clean.finished || clean.killed || clean.exitCode != (op->succeeds ? 0 : 1)) {
        qWarning().noquote() << "run without faults ended with" << clean.exitCode << clean.standardError;
        return false;
    }
    // A change that ends normally has to remove its own backup, whether it succeeded or was
    // refused.
    if (!op->backup.isEmpty() && QFile::exists(op->backup))
        return false;
    // Both the driver and the tool take this command for slide libraries. Each input in turn is
    // left out of the arguments and the library is built from the others: door, window and stair
    // give three reference libraries. The shim is not loaded, so these runs are not counted.
    if (op->arguments.value(0) == QLatin1String("create")) {
        for (const QString& input : op->inputs) {
            Operation fresh;
            if (!clearDirectory(m_dir) || !prepare(scenario, m_dir, &fresh))
                return false;
            QStringList arguments = op->arguments;
            arguments.removeOne(input);
            QProcess process;
            process.setProcessEnvironment(testsupport::localeEnvironment());
            process.start(op->program, arguments);
            if (!process.waitForFinished(60000) || process.exitCode() != 0)
                return false;
            // The key is the input's full path, the same text that the log shows for a failed
            // open.
            op->withoutInput.insert(input, stateOf(op->library));
        }
    }
    // No counted operations would leave the loops over the faults empty, and the test would pass
    // without testing anything.
    return clean.log.size() > 0;
}

void FaultsTest::survivesEveryFailure_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("mode");
    // Each scenario gives three rows, and each row tries every operation of the clean run.
    for (const QString& scenario : kScenarios) {
        QTest::newRow(qPrintable(scenario + " / errors")) << scenario << QStringLiteral("error");
        QTest::newRow(qPrintable(scenario + " / short reads")) << scenario << QStringLiteral("short");
        QTest::newRow(qPrintable(scenario + " / persistent errors")) << scenario << QStringLiteral("persistent");
    }
}

void FaultsTest::survivesEveryFailure()
{
    QFETCH(QString, scenario);
    QFETCH(QString, mode);
    if (scenario.startsWith(QLatin1String("tool")) && !m_toolIsReal)
        QSKIP("the dozuvoze tool is not built with its commands");
    Operation op;
    FileState oldLibrary, newLibrary;
    int count = 0;
    QVERIFY2(setUpScenario(scenario, &op, &oldLibrary, &newLibrary, &count), "the writer fails without faults");

    QStringList violations;
    for (int n = 1; n <= count; ++n) {
        // prepare() resets the Operation it is given. Passing op here would erase withoutInput, so
        // the files are laid out through a throwaway object. It describes the same run, as the
        // fixture is the same each time.
        Operation fresh;
        QVERIFY(clearDirectory(m_dir) && prepare(scenario, m_dir, &fresh));
        const RunResult run = runUnderShim(op, m_dir, m_log, "FAULT_FAIL_AT", n, mode);
        const FileState library = stateOf(op.library);
        const FileState backup = op.backup.isEmpty() ? FileState() : stateOf(op.backup);
        const QString where = QStringLiteral("failing #%1 (%2): ").arg(n).arg(run.failedOperation);
        // A reported failure must be exit code 1. A crash, a hang or another code is a violation
        // in itself, and the files are not examined further.
        if (!run.finished || run.killed || (run.exitCode != 0 && run.exitCode != 1)) {
            violations << where + QStringLiteral("ended abnormally, exit %1: %2").arg(run.exitCode)
                                      .arg(QString::fromLocal8Bit(run.standardError.trimmed()));
            continue;
        }
        const bool succeeded = run.exitCode == 0;
        // Both can be true at once: where the change is refused, the old and the new content are
        // identical.
        const bool isOld = library == oldLibrary;
        const bool isNew = library == newLibrary;
        // A whole backup: the old content, the only copy where the library is not whole.
        const bool keptBackup = !op.backup.isEmpty() && backup.exists && backup.bytes == oldLibrary.bytes;
        // With no backup path this looks for two spaces in a row after "unlink", which a normal
        // log line does not have.
        const bool backupRemovalFailed = anyFailed(run, QStringLiteral("unlink"), op.backup + ' ');
        // The fields of a log line are separated by spaces, with the operation in field 1 and the
        // path in field 2. From "5 open /work/door.sld FAILED" this takes /work/door.sld.
        const QString skipped = run.failedOperation.section(' ', 2, 2);
        // Leaving out an input is accepted only if the first failure was the opening of that very
        // input and the library equals, byte for byte, the one built without it.
        const bool skippedInput = run.failedOperation.section(' ', 1, 1) == QLatin1String("open")
            && op.withoutInput.contains(skipped) && library == op.withoutInput.value(skipped);
        if (op.isTool && skippedInput && !succeeded) {
            // The tool reports the short library; it must not have replaced the old one.
            violations << where + "the tool reports failure, but the library was replaced without " + skipped;
            continue;
        }
        // Success is a promise about the content: the library is the complete new one, or the one
        // recorded for the input that would not open.
        if (succeeded && !isNew && !skippedInput)
            violations << where + "reported success, library " + describe(library) + " is not the new content";
        // A failed run may still leave the new content, for example when an operation after the
        // rename fails. Anything else, such as a half-written library, needs the old bytes whole
        // in the backup.
        if (!succeeded && !isOld && !isNew && !keptBackup)
            violations << where + "library " + describe(library) + " is neither old nor new and no whole backup is kept";
        // A failed change keeps the backup where the library is not known to be
        // whole: its content is neither old nor new, or removing it failed.
        const bool libraryNotWhole = (!isOld && !isNew) || anyFailed(run, QStringLiteral("unlink"), op.library + ' ');
        // After a success a backup is accepted only if its own removal failed. After a failure it
        // may also stay if it is whole and the library is in doubt.
        if (backup.exists && !backupRemovalFailed && !(keptBackup && !succeeded && libraryNotWhole))
            violations << where + "backup " + describe(backup) + " left behind, library " + describe(library)
                              + (isOld ? " (old)" : isNew ? " (new)" : "");
        for (const QString& input : op.inputs) {
            if (!QFile::exists(input))
                violations << where + "input " + input + " is gone";
        }
        const QStringList stray = strayFiles(m_dir, op);
        // A temporary file is excused only when an unlink failed, since the writer then could not
        // clean up.
        if (!stray.isEmpty() && !anyFailed(run, QStringLiteral("unlink")))
            violations << where + "left behind: " + stray.join(", ");
        if (op.isTool && !succeeded) {
            // One line naming the file at fault; creation's progress lines may come before it.
            const QList<QByteArray> lines = run.standardError.trimmed().split('\n');
            const bool progressFirst = op.arguments.value(0) == QLatin1String("create");
            bool namesAFile = false;
            const QStringList files = QStringList(op.inputs) << op.library;
            // Splitting an empty text still gives one empty piece, so last() is valid even when
            // the tool printed nothing. The line must name an input or the library; the backup or
            // a temporary file does not count.
            for (const QString& file : files)
                namesAFile |= lines.last().startsWith("dozuvoze: " + file.toLocal8Bit() + ": ");
            // Commands other than "create" must print exactly one line. For "create" only the last
            // line is held to the form.
            if (run.standardError.trimmed().isEmpty() || (lines.size() != 1 && !progressFirst) || !namesAFile)
                violations << where + "the tool did not explain its failure in one line: "
                                  + QString::fromLocal8Bit(run.standardError);
        }
    }
    // The violations are collected over all the faults and shown together, so one run of the test
    // lists every operation that is handled badly.
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join('\n')));
}

void FaultsTest::keepsOldContentWhenKilled_data()
{
    QTest::addColumn<QString>("scenario");
    for (const QString& scenario : kScenarios)
        QTest::newRow(qPrintable(scenario)) << scenario;
}

void FaultsTest::keepsOldContentWhenKilled()
{
    QFETCH(QString, scenario);
    if (scenario.startsWith(QLatin1String("tool")) && !m_toolIsReal)
        QSKIP("the dozuvoze tool is not built with its commands");
    Operation op;
    FileState oldLibrary, newLibrary;
    int count = 0;
    QVERIFY2(setUpScenario(scenario, &op, &oldLibrary, &newLibrary, &count), "the writer fails without faults");

    QStringList violations;
    int backupsLeft = 0;
    // SIGKILL cannot be held back; SIGTERM waits while a new file gets its name,
    // and the tool handles it.
    for (const int signalNumber : {SIGKILL, SIGTERM})
    for (int k = 1; k <= count; ++k) {
        Operation fresh;
        QVERIFY(clearDirectory(m_dir) && prepare(scenario, m_dir, &fresh));
        // The fault mode has no effect here, as FAULT_FAIL_AT is not set. Only the kill point and
        // the signal matter.
        const RunResult run = runUnderShim(op, m_dir, m_log, "FAULT_KILL_AT", k, "error", QString(), signalNumber);
        const QString where
            = QStringLiteral("signal %1 after #%2 (%3): ").arg(signalNumber).arg(k).arg(run.log.value(k - 1));
        // Applies to SIGTERM as well: a program that handles it must still end by a signal, not by
        // a normal exit, even if its cleanup went well.
        if (!run.finished || !run.killed) {
            violations << where + QStringLiteral("was not killed (exit %1)").arg(run.exitCode);
            continue;
        }
        const FileState library = stateOf(op.library);
        const FileState backup = op.backup.isEmpty() ? FileState() : stateOf(op.backup);
        const bool wholeInBackup = backup.exists && backup.bytes == oldLibrary.bytes;
        // A killed writer may leave the library in its old or its new state. In any other state
        // the backup has to hold the old bytes in full.
        if (library != oldLibrary && library != newLibrary && !wholeInBackup)
            violations << where + "old content lost: library " + describe(library) + ", backup " + describe(backup);
        // New files are unnamed until whole: only SIGKILL right after one got its
        // temporary name, before the rename, leaves that name.
        const QString killedAt = run.log.value(k - 1);
        // SIGTERM is left out because it is held back during this step. The log line must be a
        // linkat that succeeded and whose name ends in .tmp.
        const bool justNamed = signalNumber == SIGKILL && killedAt.contains(QLatin1String(" linkat "))
            && killedAt.endsWith(QLatin1String(".tmp ok"));
        const QStringList stray = strayFiles(m_dir, op);
        // Where the file system has no unnamed files, the new file has a name while it is being
        // written, and a kill can leave it behind. The check would then report normal behaviour.
        if (m_unnamedFiles && !justNamed && !stray.isEmpty())
            violations << where + "left behind: " + stray.join(", ");
        if (!backup.exists || !m_toolIsReal)
            continue;
        // A backup left by a killed change is a copy of the library, which was never
        // written in place: the next change recognises it, removes it and goes on.
        ++backupsLeft;
        // Runs without the shim, as an ordinary next change after the crash.
        QProcess tool;
        tool.setProcessEnvironment(testsupport::localeEnvironment());
        tool.start(kTool, {"delete", op.library, "PLAN"});
        // Exit code 1 is accepted because PLAN may already be gone: the killed change could have
        // deleted it or renamed it to SITE. The backup has to be cleared away in that case too.
        if (!tool.waitForFinished(60000) || (tool.exitCode() != 0 && tool.exitCode() != 1)) {
            violations << where + "the tool did not end after a change left a backup";
        } else {
            const QByteArray message = tool.readAllStandardError();
            if (message.contains(op.backup.toLocal8Bit()))
                violations << where + "the tool refused because of a stale backup: " + QString::fromLocal8Bit(message);
        }
        // Checked whatever the exit code was, so a deletion that finds no PLAN must also have
        // removed the stale backup.
        if (QFileInfo::exists(op.backup))
            violations << where + "the stale backup is still there after the next change";
    }
    if (backupsLeft)
        qInfo().noquote() << scenario << ":" << backupsLeft << "kill points left a backup that the next change removed";
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join('\n')));
}

// Where the file system takes no unnamed files, every writer makes its new files
// under temporary names instead, with the same result and nothing left over.
void FaultsTest::writersWorkWithoutUnnamedFiles_data()
{
    keepsOldContentWhenKilled_data();
}

void FaultsTest::writersWorkWithoutUnnamedFiles()
{
    QFETCH(QString, scenario);
    if (scenario.startsWith(QLatin1String("tool")) && !m_toolIsReal)
        QSKIP("the dozuvoze tool is not built with its commands");
    Operation op;
    FileState oldLibrary, newLibrary;
    int count = 0;
    QVERIFY2(setUpScenario(scenario, &op, &oldLibrary, &newLibrary, &count), "the writer fails without faults");
    // Filling op again also clears withoutInput, which does not matter here because no input is
    // made to fail.
    QVERIFY(clearDirectory(m_dir) && prepare(scenario, m_dir, &op));
    // The last argument sets FAULT_NO_TMPFILE to 1. No kill point is given, so the signal passed
    // before it is never used.
    const RunResult run = runUnderShim(op, m_dir, m_log, nullptr, 0, "error", QString(), SIGKILL, false);
    QVERIFY2(run.finished && !run.killed && run.exitCode == (op.succeeds ? 0 : 1), run.standardError.constData());
    // The reference comes from setUpScenario(), which ran with unnamed files allowed. Both ways of
    // making a new file must therefore give the same bytes.
    QVERIFY(stateOf(op.library) == newLibrary);
    QCOMPARE(strayFiles(m_dir, op), QStringList());
    // Shows that the other way was really taken: a file ending in .tmp was opened successfully. A
    // refused change may end before it creates any file, so it is not asked for this.
    if (op.succeeds)
        QVERIFY2(run.log.filter(QRegularExpression(QStringLiteral(" open .*\\.tmp ok$"))).size() > 0,
                 qPrintable(run.log.join('\n')));
}

// A disk that fills up: every write into the watched directory fails with ENOSPC
// while everything else works. The tool says so in one line naming the file it
// could not write, with the system's text, and leaves every file as it was.
void FaultsTest::toolNamesAFullDisk_data()
{
    QTest::addColumn<QStringList>("arguments"); // "@" stands for the watched directory
    QTest::addColumn<QString>("blamed");
    QTest::addColumn<QString>("library");       // fixture: "slides", "pictures", "emptied" or none
    QTest::newRow("create") << QStringList{"create", "@lib.slb", "@door.sld", "@window.sld"} << "@lib.slb" << "";
    QTest::newRow("create over a slide library")
        << QStringList{"create", "@lib.slb", "@door.sld", "@window.sld"} << "@lib.slb" << "slides";
    QTest::newRow("add") << QStringList{"add", "@pictures.ilb", "NEW", "@door.sld", "--type", "slide"}
                         << "@pictures.ilb" << "pictures";
    QTest::newRow("add to an emptied library")
        << QStringList{"add", "@pictures.ilb", "NEW", "@door.sld", "--type", "slide"} << "@pictures.ilb" << "emptied";
    QTest::newRow("add --create")
        << QStringList{"add", "@new.ilb", "NEW", "@door.sld", "--type", "slide", "--create"} << "@new.ilb" << "";
    QTest::newRow("delete") << QStringList{"delete", "@pictures.ilb", "PLAN"} << "@pictures.ilb" << "pictures";
    // Here the file at fault is the output, not the library, which is only read.
    QTest::newRow("extract") << QStringList{"extract", "@pictures.ilb", "PLAN", "-o", "@plan.sld"} << "@plan.sld"
                             << "pictures";
}

void FaultsTest::toolNamesAFullDisk()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, blamed);
    QFETCH(QString, library);
    if (!m_toolIsReal)
        QSKIP("the dozuvoze tool is not built with its commands");
    // The directory still holds the files of the row before, and they would enter the snapshot
    // below.
    QVERIFY(clearDirectory(m_dir));
    const QString prefix = m_dir + QLatin1Char('/');
    QVERIFY(writeFile(prefix + "door.sld", slideBytes(0)) && writeFile(prefix + "window.sld", slideBytes(3)));
    if (library == QLatin1String("slides"))
        QVERIFY(writeFile(prefix + "lib.slb", slideLibrary({{"OLD", slideBytes(9), 2}})));
    else if (library == QLatin1String("pictures"))
        QVERIFY(writeFile(prefix + "pictures.ilb", imageLibrary(pictureEntries(700))));
    else if (library == QLatin1String("emptied"))
        QVERIFY(writeFile(prefix + "pictures.ilb", imageLibrary({})));
    // Records the name and bytes of every file, inputs and library alike, to compare with the
    // state after the failed command.
    QMap<QString, QByteArray> before;
    for (const QString& name : QDir(m_dir).entryList(QDir::Files | QDir::Hidden))
        before.insert(name, readFile(prefix + name));

    Operation op;
    op.program = kTool;
    for (const QString& argument : arguments)
        op.arguments << QString(argument).replace(QLatin1Char('@'), prefix);
    // Every write from the first one on fails, as on a full disk. Limiting the faults to the calls
    // that write data keeps open, rename and unlink working, so the tool can still clean up.
    const RunResult run = runUnderShim(op, m_dir, m_log, "FAULT_FAIL_AT", 1, "persistent",
                                       "write,pwrite,pwrite64,sendfile,copy_file_range");

    QVERIFY2(run.finished && !run.killed, run.standardError.constData());
    QCOMPARE(run.exitCode, 1);
    // Without this check the test could pass on an error that has nothing to do with a failed
    // write.
    QVERIFY2(!run.failedOperations.isEmpty(), "no write was made to fail");
    const QStringList lines = QString::fromLocal8Bit(run.standardError).split('\n', Qt::SkipEmptyParts);
    const QStringList errors = lines.filter(QRegularExpression("^dozuvoze: "));
    // Progress lines may come first, but there must be exactly one error line and nothing may
    // follow it.
    QVERIFY2(errors.size() == 1 && errors.first() == lines.last(), run.standardError.constData());
    const QString expected = "dozuvoze: " + QString(blamed).replace(QLatin1Char('@'), prefix) + ": ";
    QVERIFY2(errors.first().startsWith(expected), run.standardError.constData());
    // The text is looked up in this process, so the tool has to run with the same message language
    // for the two to match.
    QVERIFY2(errors.first().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), run.standardError.constData());
    QMap<QString, QByteArray> after;
    for (const QString& name : QDir(m_dir).entryList(QDir::Files | QDir::Hidden))
        after.insert(name, readFile(prefix + name));
    // Comparing the names first makes a failure list the files that appeared or vanished. A partly
    // written plan.sld after a failed extract is caught here, and changed bytes by the comparison
    // after it.
    QCOMPARE(after.keys(), before.keys());
    QVERIFY(after == before);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(FaultsTest)
#include "tst_faults.moc"
