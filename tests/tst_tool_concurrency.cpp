// Many tool processes changing one library at the same time: every run that
// reports success really made its change, none is lost, and a reader that looks
// at the library meanwhile always finds a whole library, the old or a new one.
// Thumbnails drawn twice at once into one file its caller made and keeps open
// (as a thumbnail service may run them) both land, and the caller always reads
// a complete picture.

#include <QtTest>

#ifdef DOZUVOZE_TOOL_PATH
#include "ProgramRun.h"
#include "TestWriters.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <memory>

using namespace testwriters;

namespace {

// Each test starts a batch of tool processes on one library in a temporary folder of its own, then
// works out from their exit codes alone what the library must hold. The link between the steps is
// slideFor(), which derives a slide from its name, so the parsers can check stored data knowing
// nothing but the names in the directory. runAllAtOnce() fills in exit codes and error output, so
// badEnding() and the expected sets are meaningful only after it returns. Its callback reads the
// library while the processes run, and the same parser or byte comparison then judges the final
// file.
const QString kTool = testsupport::toolPath();

// A small slide of its own for every name, so that data can be told apart.
QByteArray slideFor(const QByteArray& name)
{
    // The result depends on the name alone, so the parsers can build the same bytes again later.
    // The seed lies in 0 to 96: a seed of 7 gives the writer 67 and 40, and 7 % 5 = 2 makes the
    // loop draw three vectors.
    const int seed = int(qHash(name) % 97);
    SlideWriter w(uint16_t(60 + seed), 40);
    for (int i = 0; i <= seed % 5; ++i)
        w.colour(1 + i).vector(i, i, 50 - i, 30 - i);
    return w.end().bytes();
}

// The outcome of one parse. The parsers set whole as their last step, so each early return leaves
// it false with the reason in problem; names then holds just the entries checked before the
// failure.
struct Parsed
{
    bool whole = false;
    QString problem;
    QList<QByteArray> names; // in directory order
};

// Reads an image library as a reader would and checks that it is whole: its
// size is exactly what the directory describes, and every entry holds the
// bytes its name stands for.
Parsed parseImageLibrary(const QByteArray& bytes)
{
    // The layout checked here is a 16-byte header with the entry count at byte 12, then 272 bytes
    // for each entry, then the data in directory order without gaps. With two entries the data
    // starts at 16 + 2 * 272 = 560. A count of 0 in a file of exactly 16 bytes is whole.
    Parsed parsed;
    if (bytes.size() < 16 || bytes.left(8) != QByteArray("IMGLIB \0", 8)) {
        parsed.problem = QStringLiteral("no image library header (%1 bytes)").arg(bytes.size());
        return parsed;
    }
    const qint32 count = qFromLittleEndian<qint32>(bytes.constData() + 12);
    // Widened before the multiplication, so that a damaged count cannot overflow the sum.
    const qint64 dataStart = 16 + 272 * qint64(count);
    // A negative count needs its own test: -1 gives a start of -256, which the comparison with the
    // file size would let pass.
    if (count < 0 || dataStart > bytes.size()) {
        parsed.problem = QStringLiteral("directory of %1 entries cut short").arg(count);
        return parsed;
    }
    qint64 at = dataStart;
    for (qint32 i = 0; i < count; ++i) {
        const char* record = bytes.constData() + 16 + 272 * qint64(i);
        // The name ends at its first zero byte or after 256 bytes, so a name that fills its field
        // does not run on into the number behind it.
        const QByteArray name(record, int(qstrnlen(record, 256)));
        const quint32 size = qFromLittleEndian<quint32>(record + 260);
        // Entries are numbered from 1 in directory order, so a gap or a repeated number left by a
        // lost change shows up here. The size is tested against the end of the file before any
        // data is cut out and compared.
        if (qFromLittleEndian<qint32>(record + 256) != i + 1 || at + size > bytes.size()
            || bytes.mid(int(at), int(size)) != slideFor(name)) {
            parsed.problem = QStringLiteral("entry %1 (%2) is not as it was stored").arg(i + 1).arg(QString::fromLatin1(name));
            return parsed;
        }
        at += size;
        parsed.names << name;
    }
    // The loop has already refused data that runs past the end, so what is caught here is surplus
    // bytes behind the last entry.
    if (at != bytes.size()) {
        parsed.problem = QStringLiteral("%1 bytes where the directory describes %2").arg(bytes.size()).arg(at);
        return parsed;
    }
    parsed.whole = true;
    return parsed;
}

// Reads a slide library and checks that it is whole, as a slide library writer
// lays one out: the end entry, offsets back to back from the end of the directory
// to the end of the file, and every slide holding the bytes its name stands for.
Parsed parseSlideLibrary(const QByteArray& bytes)
{
    // The directory starts at byte 32 and has 36 bytes for each entry: 32 for the name, 4 for the
    // offset. No count is stored; an empty name ends it. With one slide, its entry is at 32, the
    // end entry at 68 and the data at 104.
    Parsed parsed;
    if (bytes.size() < 32 || !bytes.startsWith("AutoCAD Slide Library 1.0")) {
        parsed.problem = QStringLiteral("no slide library header (%1 bytes)").arg(bytes.size());
        return parsed;
    }
    QList<QPair<QByteArray, quint32>> entries;
    qint64 at = 32;
    for (;; at += 36) {
        // Tested before each entry is read, so a directory without an end entry stops at the end
        // of the file instead of being read beyond it.
        if (at + 36 > bytes.size()) {
            parsed.problem = QStringLiteral("directory without its end entry");
            return parsed;
        }
        const QByteArray name(bytes.constData() + at, int(qstrnlen(bytes.constData() + at, 32)));
        const quint32 offset = qFromLittleEndian<quint32>(bytes.constData() + at + 32);
        if (name.isEmpty()) {
            if (offset != at + 36) {
                parsed.problem = QStringLiteral("the end entry's offset is not the start of the data");
                return parsed;
            }
            break;
        }
        entries.append({name, offset});
    }
    // The loop stopped on the end entry, so at is still its position and the data begins 36 bytes
    // later.
    qint64 expectedOffset = at + 36;
    for (const auto& entry : entries) {
        const QByteArray slide = slideFor(entry.first);
        // The directory holds no sizes, so the length comes from the slide the name stands for.
        // mid() returns fewer bytes at the end of the file, which makes a slide cut short unequal.
        if (entry.second != expectedOffset || bytes.mid(int(expectedOffset), slide.size()) != slide) {
            parsed.problem = QStringLiteral("slide %1 is not as it was stored").arg(QString::fromLatin1(entry.first));
            return parsed;
        }
        expectedOffset += slide.size();
        parsed.names << entry.first;
    }
    if (expectedOffset != bytes.size()) {
        parsed.problem = QStringLiteral("%1 bytes where the directory describes %2").arg(bytes.size()).arg(expectedOffset);
        return parsed;
    }
    parsed.whole = true;
    return parsed;
}

// One process and what became of it. The tests read arguments by position: command, library, then
// the entry name for adds and deletes. exitCode and standardError hold nothing of the run until
// runAllAtOnce() has collected them, and the unique_ptr makes the struct movable but not copyable.
struct ToolRun
{
    QStringList arguments;
    std::unique_ptr<QProcess> process;
    int exitCode = -1;
    QByteArray standardError;
};

// Starts every run at once; while they run, calls look() over and over.
// Returns false when a run did not end normally.
bool runAllAtOnce(std::vector<ToolRun>& runs, const std::function<void()>& look)
{
    for (ToolRun& run : runs) {
        run.process = std::make_unique<QProcess>();
        run.process->start(kTool, run.arguments);
    }
    QElapsedTimer clock;
    clock.start();
    bool allEnded = false;
    // Four minutes in all, so a hanging tool fails the test instead of blocking it. look() comes
    // first in the loop and so is called at least once, however fast the runs end.
    while (!allEnded && clock.elapsed() < 240000) {
        look();
        // QProcess learns through the event loop that its process has ended; without this call the
        // states tested below would not change and the loop would run to its time limit.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        allEnded = true;
        for (ToolRun& run : runs)
            allEnded &= run.process->state() == QProcess::NotRunning;
    }
    bool normal = true;
    for (ToolRun& run : runs) {
        // After the time limit a run still going gets one more second, and then counts as not
        // normal.
        if (run.process->state() != QProcess::NotRunning)
            run.process->waitForFinished(1000);
        // A process that could not be started is also NotRunning with the default exit status
        // NormalExit, so only its error tells it from a run that succeeded.
        normal &= run.process->state() == QProcess::NotRunning && run.process->exitStatus() == QProcess::NormalExit
            && run.process->error() != QProcess::FailedToStart;
        run.exitCode = run.process->exitCode();
        run.standardError = run.process->readAllStandardError();
    }
    return normal;
}

// Runs on one library fail only when another kept it locked for the whole wait,
// and say so in one line; a backup of a running change is never taken for one
// left by an interrupted change.
QString badEnding(const ToolRun& run)
{
    // Trimmed first, so that the line break ending the message does not count as a second line. An
    // empty result means an acceptable ending; otherwise the text describes the run for the
    // failure report.
    const QByteArray message = run.standardError.trimmed();
    if (run.exitCode == 0
        || (run.exitCode == 1 && message.startsWith("dozuvoze: ") && !message.contains('\n') && message.contains("locked")))
        return QString();
    return QStringLiteral("%1 ended with %2: %3")
        .arg(run.arguments.join(' '))
        .arg(run.exitCode)
        .arg(QString::fromLocal8Bit(run.standardError));
}

} // namespace

class ToolConcurrencyTest : public QObject
{
    Q_OBJECT
private slots:
    void parallelAddsAndDeletesLoseNothing();
    void parallelCreatesOfOneLibraryTakeTurns();
    void parallelAddsThatCreateTheLibraryAllLand();
    void parallelSlideLibraryChangesLoseNothing();
    void parallelThumbnailsIntoOneFileBothLand_data();
    void parallelThumbnailsIntoOneFileBothLand();
};

void ToolConcurrencyTest::parallelAddsAndDeletesLoseNothing()
{
    constexpr int kRuns = 10; // of each kind, per round
    constexpr int kRounds = 2;
    for (int round = 0; round < kRounds; ++round) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString library = dir.filePath("shared.lib");
        // No run touches BASE, so it must be there at the end whatever the others did, and the
        // library cannot become empty.
        QList<NamedBytes> entries{{"BASE", slideFor("BASE"), 2}};
        QStringList inputs;
        for (int i = 0; i < kRuns; ++i) {
            const QByteArray doomed = "d" + QByteArray::number(i);
            entries.append({doomed, slideFor(doomed), 2});
            const QByteArray added = "a" + QByteArray::number(i);
            inputs << dir.filePath(QString::fromLatin1(added) + ".sld");
            QVERIFY(writeFile(inputs.last(), slideFor(added)));
        }
        QVERIFY(writeFile(library, imageLibrary(entries)));

        std::vector<ToolRun> runs;
        for (int i = 0; i < kRuns; ++i) {
            // Each run has a name to itself, so the right end result does not depend on the order
            // in which the runs get their turn.
            runs.push_back({{"add", library, "a" + QString::number(i), inputs.at(i), "--type", "slide"}, {}, -1, {}});
            runs.push_back({{"delete", library, "d" + QString::number(i)}, {}, -1, {}});
        }
        int snapshots = 0;
        QStringList torn;
        const bool ended = runAllAtOnce(runs, [&] {
            // The file is read once and the parser works on that copy, so a verdict is about one
            // moment. At most five problems are kept, to keep the report short.
            const Parsed seen = parseImageLibrary(readFile(library));
            ++snapshots;
            if (!seen.whole && torn.size() < 5)
                torn << seen.problem;
        });
        QVERIFY(ended);
        QVERIFY2(torn.isEmpty(), qPrintable("a reader saw a library that was not whole: " + torn.join("; ")));

        // What the runs that reported success imply, and nothing else.
        QSet<QByteArray> expected{"BASE"};
        int succeeded = 0;
        for (const ToolRun& run : runs) {
            QVERIFY2(badEnding(run).isEmpty(), qPrintable(badEnding(run)));
            const QByteArray name = run.arguments.at(2).toLatin1();
            const bool done = run.exitCode == 0;
            succeeded += done ? 1 : 0;
            // An add that succeeded puts its name in, and a delete that failed leaves its name
            // there. With exit code 0, a3 is expected and d3 is not; with 1 it is the other way
            // round.
            if (run.arguments.first() == QLatin1String("add") ? done : !done)
                expected.insert(name);
        }
        const Parsed final = parseImageLibrary(readFile(library));
        QVERIFY2(final.whole, qPrintable(final.problem));
        const QSet<QByteArray> present(final.names.begin(), final.names.end());
        QCOMPARE(present, expected);
        // The set hides a name stored twice; comparing the length of the list brings it to light.
        QCOMPARE(final.names.size(), expected.size());
        QStringList leftOver = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        leftOver.removeOne("shared.lib");
        for (const QString& input : inputs)
            leftOver.removeOne(QFileInfo(input).fileName());
        QVERIFY2(leftOver.isEmpty(), qPrintable(leftOver.join(' ')));
        // If all runs gave up on the lock, the checks above would hold for an unchanged library,
        // so at least one must have made its change.
        QVERIFY(succeeded > 0);
        qInfo("round %d: %d of %d runs succeeded; %d snapshots read while they ran", round + 1, succeeded,
              int(runs.size()), snapshots);
    }
}

void ToolConcurrencyTest::parallelCreatesOfOneLibraryTakeTurns()
{
    constexpr int kRuns = 8;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString library = dir.filePath("plans.slb");
    QVERIFY(writeFile(library, slideLibrary({{"OLD", slideFor("OLD")}})));
    // Each create replaces the whole library by one with a single slide, so every permitted
    // content is known in advance, byte for byte. Index 0 is the old library and i + 1 the one
    // made by run i.
    QList<QByteArray> possible{slideLibrary({{"OLD", slideFor("OLD")}})};
    std::vector<ToolRun> runs;
    for (int i = 0; i < kRuns; ++i) {
        const QByteArray name = "S" + QByteArray::number(i);
        const QString input = dir.filePath(QString::fromLatin1(name) + ".sld");
        QVERIFY(writeFile(input, slideFor(name)));
        possible << slideLibrary({{name, slideFor(name)}});
        runs.push_back({{"create", library, input}, {}, -1, {}});
    }
    QStringList torn;
    QVERIFY(runAllAtOnce(runs, [&] {
        if (!possible.contains(readFile(library)) && torn.isEmpty())
            torn << QStringLiteral("a reader saw %1 bytes that are no library made by a run").arg(readFile(library).size());
    }));
    QVERIFY2(torn.isEmpty(), qPrintable(torn.join(' ')));
    QList<QByteArray> made;
    for (int i = 0; i < kRuns; ++i) {
        QVERIFY2(badEnding(runs[size_t(i)]).isEmpty(), qPrintable(badEnding(runs[size_t(i)])));
        if (runs[size_t(i)].exitCode == 0)
            made << possible.at(i + 1);
    }
    QVERIFY(!made.isEmpty());
    // Which run came last is unknown, so any successful one may have left its library; the old one
    // no longer counts.
    QVERIFY(made.contains(readFile(library)));
    // The eight inputs and the library make nine files.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), kRuns + 1); // no staging file left
}

void ToolConcurrencyTest::parallelAddsThatCreateTheLibraryAllLand()
{
    constexpr int kRuns = 8;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString library = dir.filePath("new.lib");
    std::vector<ToolRun> runs;
    for (int i = 0; i < kRuns; ++i) {
        const QByteArray name = "e" + QByteArray::number(i);
        const QString input = dir.filePath(QString::fromLatin1(name) + ".sld");
        QVERIFY(writeFile(input, slideFor(name)));
        runs.push_back({{"add", library, QString::fromLatin1(name), input, "--type", "slide", "--create"}, {}, -1, {}});
    }
    // Nothing looks on here, because there is no whole library to find until the first run has
    // created it.
    QVERIFY(runAllAtOnce(runs, [] {}));
    QSet<QByteArray> expected;
    for (const ToolRun& run : runs) {
        QVERIFY2(badEnding(run).isEmpty(), qPrintable(badEnding(run)));
        if (run.exitCode == 0)
            expected.insert(run.arguments.at(2).toLatin1());
    }
    const Parsed final = parseImageLibrary(readFile(library));
    QVERIFY2(final.whole, qPrintable(final.problem));
    QCOMPARE(QSet<QByteArray>(final.names.begin(), final.names.end()), expected);
    QCOMPARE(final.names.size(), expected.size());
    QVERIFY(!expected.isEmpty());
}

// Adds that create the slide library, adds, deletes and renames, all at once.
void ToolConcurrencyTest::parallelSlideLibraryChangesLoseNothing()
{
    constexpr int kRuns = 8; // of each kind
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString library = dir.filePath("shared.slb");
    QStringList inputs;
    std::vector<ToolRun> runs;
    for (int i = 0; i < kRuns; ++i) {
        const QByteArray added = "A" + QByteArray::number(i);
        inputs << dir.filePath(QString::fromLatin1(added) + ".sld");
        QVERIFY(writeFile(inputs.last(), slideFor(added)));
        runs.push_back({{"add", library, QString::fromLatin1(added), inputs.last(), "--create"}, {}, -1, {}});
    }
    QVERIFY(runAllAtOnce(runs, [] {}));
    // This set lives on into the second batch: it starts as the adds that succeeded and is then
    // changed by each later success.
    QSet<QByteArray> expected;
    for (const ToolRun& run : runs) {
        QVERIFY2(badEnding(run).isEmpty(), qPrintable(badEnding(run)));
        if (run.exitCode == 0)
            expected.insert(run.arguments.at(2).toLatin1());
    }
    Parsed seen = parseSlideLibrary(readFile(library));
    QVERIFY2(seen.whole, qPrintable(seen.problem));
    QCOMPARE(QSet<QByteArray>(seen.names.begin(), seen.names.end()), expected);

    // Deletes of what is there, adds of new slides, at once.
    runs.clear();
    for (int i = 0; i < kRuns; ++i) {
        const QByteArray added = "N" + QByteArray::number(i);
        inputs << dir.filePath(QString::fromLatin1(added) + ".sld");
        QVERIFY(writeFile(inputs.last(), slideFor(added)));
        runs.push_back({{"add", library, QString::fromLatin1(added), inputs.last()}, {}, -1, {}});
        // The slides were added as A0, A1 and so on but are deleted by lower-case names, so the
        // delete has to find them regardless of case.
        runs.push_back({{"delete", library, "a" + QString::number(i)}, {}, -1, {}});
    }
    QStringList torn;
    QVERIFY(runAllAtOnce(runs, [&] {
        const Parsed now = parseSlideLibrary(readFile(library));
        if (!now.whole && torn.size() < 5)
            torn << now.problem;
    }));
    QVERIFY2(torn.isEmpty(), qPrintable("a reader saw a library that was not whole: " + torn.join("; ")));
    for (const ToolRun& run : runs) {
        // Deletes are excused from the check on the message: an add of the first batch may have
        // given up on the lock, and then its slide is not there to delete.
        QVERIFY2(badEnding(run).isEmpty() || run.arguments.first() == QLatin1String("delete"), qPrintable(badEnding(run)));
        // Brings a0 back to the stored spelling A0, so that it matches the names in the expected
        // set.
        const QByteArray name = run.arguments.at(2).toUpper().toLatin1();
        if (run.arguments.first() == QLatin1String("add") && run.exitCode == 0)
            expected.insert(name);
        // remove() returns false for a name that is not in the set, so a delete that reports
        // success for a slide that was not there fails the test.
        if (run.arguments.first() == QLatin1String("delete") && run.exitCode == 0)
            QVERIFY(expected.remove(name));
    }
    seen = parseSlideLibrary(readFile(library));
    QVERIFY2(seen.whole, qPrintable(seen.problem));
    QCOMPARE(QSet<QByteArray>(seen.names.begin(), seen.names.end()), expected);
    QCOMPARE(seen.names.size(), expected.size());
    QStringList leftOver = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    leftOver.removeOne("shared.slb");
    for (const QString& input : inputs)
        leftOver.removeOne(QFileInfo(input).fileName());
    QVERIFY2(leftOver.isEmpty(), qPrintable(leftOver.join(' ')));
}

// The caller makes the output, keeps it open, starts the runs and reads the
// picture through its own descriptor as soon as one run ends, maybe while the
// other still draws or writes; a caller that removes the file once it has read
// it (tumbler does) may leave the other run without the file it looked at.
void ToolConcurrencyTest::parallelThumbnailsIntoOneFileBothLand_data()
{
    QTest::addColumn<int>("otherSize");
    QTest::addColumn<bool>("removedOnceRead");
    for (const int size : {128, 256}) {
        for (const bool removed : {false, true})
            QTest::addRow("%s%s", size == 128 ? "one size" : "two sizes", removed ? ", removed once read" : "")
                << size << removed;
    }
}

void ToolConcurrencyTest::parallelThumbnailsIntoOneFileBothLand()
{
    QFETCH(int, otherSize);
    QFETCH(bool, removedOnceRead);
    constexpr int kTrials = 50;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString input = dir.filePath("three.slb");
    QVERIFY(writeFile(input, slideLibrary({{"A", slideFor("A")}, {"B", slideFor("B")}, {"C", slideFor("C")}})));
    const QString output = dir.filePath("tumbler-shared.png");
    // The pictures a run alone writes, byte for byte.
    QSet<QByteArray> complete;
    for (const int size : {128, otherSize}) {
        QFile::remove(output);
        const testsupport::ProgramRun alone = testsupport::runTool({"thumbnail", input, output, QString::number(size)});
        QVERIFY2(alone.exitCode == 0, qPrintable(alone.err));
        complete.insert(readFile(output));
        QVERIFY(!QImage::fromData(readFile(output), "PNG").isNull());
    }

    for (int trial = 0; trial < kTrials; ++trial) {
        QFile::remove(output);
        QFile caller(output);
        QVERIFY(caller.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered));
        std::vector<ToolRun> runs(2);
        runs[0].arguments = QStringList{"thumbnail", input, output, "128"};
        runs[1].arguments = QStringList{"thumbnail", input, output, QString::number(otherSize)};
        bool read = false;
        QString problem;
        const auto readWhatWasMade = [&](const char* when) {
            QVERIFY(caller.seek(0));
            const QByteArray seen = caller.readAll();
            if (problem.isEmpty() && !complete.contains(seen))
                problem = QStringLiteral("trial %1: %2 bytes, no complete picture, %3").arg(trial).arg(seen.size()).arg(when);
        };
        const auto look = [&] {
            if (read || (runs[0].process->state() != QProcess::NotRunning && runs[1].process->state() != QProcess::NotRunning))
                return;
            read = true;
            // A run of another size may be writing its other picture over the
            // first one at this moment: only runs of one size, as tumbler makes
            // them, promise a whole picture while the second still runs.
            if (otherSize == 128)
                readWhatWasMade("once the first run ended");
            if (removedOnceRead)
                QFile::remove(output);
        };
        QVERIFY(runAllAtOnce(runs, look));
        look();
        for (const ToolRun& run : runs)
            QVERIFY2(run.exitCode == 0, qPrintable(QStringLiteral("trial %1: %2").arg(trial).arg(QString::fromLocal8Bit(run.standardError))));
        readWhatWasMade("once both ended");
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // A run that found the file gone made it anew, complete; nothing else is left.
        if (QFileInfo::exists(output))
            QVERIFY2(complete.contains(readFile(output)), qPrintable(QStringLiteral("trial %1").arg(trial)));
        QStringList leftOver = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        leftOver.removeOne("three.slb");
        leftOver.removeOne("tumbler-shared.png");
        QVERIFY2(leftOver.isEmpty(), qPrintable(leftOver.join(' ')));
    }
}

// Makes a QCoreApplication without a GUI, which the event processing in runAllAtOnce() relies on.
QTEST_GUILESS_MAIN(ToolConcurrencyTest)

#else

class ToolConcurrencyTest : public QObject
{
    Q_OBJECT
private slots:
    // Keeps the test program buildable without the tool and reports a skip, not a pass.
    void skipped() { QSKIP("the dozuvoze tool is not built"); }
};
QTEST_GUILESS_MAIN(ToolConcurrencyTest)

#endif

#include "tst_tool_concurrency.moc"
