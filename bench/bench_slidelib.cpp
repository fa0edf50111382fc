// Slide library speed against plain file work on the same bytes:
//  - finding and reading the last slide of a 10,000-entry library, against reading
//    its directory and that slide's bytes with plain QFile reads;
//  - creating a library from 1,000 slide files, against concatenating them.

#include "DoZuvoze.h"
#include "TestWriters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>

using namespace testwriters;

namespace {

// Times the slide library calls beside plain Qt file work on the same bytes, so that the gap
// between the two is the library's own cost. One shared Workspace, built in a temporary directory
// before the first benchmark runs, holds the big library that the lookups and listings read and
// the small slide files that creation and concatenation take in. The creating and concatenating
// benchmarks write their results into the same directory, each under its own name, so the inputs
// stay unchanged between runs.
constexpr int kLibraryEntries = 10000;
constexpr int kCreationInputs = 1000;

// The bytes depend on n alone, so runs are repeatable. Vector counts cycle from 40 to 79 (n = 85
// gives 45), which makes slide sizes vary, and the modulo keeps y within 0 to 479.
QByteArray benchSlide(int n)
{
    SlideWriter writer(640, 480);
    writer.colour(n % 256);
    for (int i = 0; i < 40 + n % 40; ++i)
        writer.vector(i, n % 480, 639 - i, (n + i) % 480);
    return writer.end().bytes();
}

// Zero padding to five digits gives names of equal length: 42 becomes SLIDE00042, and the last
// library entry is SLIDE09999.
QString entryName(int n)
{
    return QStringLiteral("SLIDE%1").arg(n, 5, 10, QLatin1Char('0'));
}

struct Workspace
{
    // Declared first because the paths below are made from it; its destructor removes the
    // directory with the files in it.
    QTemporaryDir dir;
    QString library;         // 10,000 entries
    QStringList inputs;      // 1,000 slide files
    // Sum of the input sizes, the base for the throughput of creation and concatenation alike.
    qint64 inputBytes = 0;

    Workspace()
    {
        QList<NamedBytes> slides;
        for (int n = 0; n < kLibraryEntries; ++n)
            slides << NamedBytes{entryName(n).toLatin1(), benchSlide(n)};
        library = dir.filePath("big.slb");
        writeFile(library, slideLibrary(slides));

        // The subdirectory has to exist before files can be created in it.
        QDir().mkpath(dir.filePath("in"));
        for (int n = 0; n < kCreationInputs; ++n) {
            const QString path = dir.filePath(QStringLiteral("in/%1.sld").arg(entryName(n)));
            const QByteArray bytes = benchSlide(n);
            writeFile(path, bytes);
            inputs << path;
            inputBytes += bytes.size();
        }
    }
};

// A host's callback does little with each message.
int ignoreProgress(int code, QString message, void*)
{
    benchmark::DoNotOptimize(code + message.size());
    return 1;
}

// Built on the first call and then shared, since the benchmark library may call a benchmark
// function several times while it settles on an iteration count.
Workspace& workspace()
{
    static Workspace space;
    return space;
}

void BM_FindLastSlide(benchmark::State& state)
{
    const QString library = workspace().library;
    // The library stores the name in capitals, so asking in lower case makes the lookup match
    // without regard to case.
    const QString last = entryName(kLibraryEntries - 1).toLower();
    for (auto _ : state) {
        C_SLD sld;
        if (CDoZuvoze::KTLB_GetSLD(sld, library, last) != 1)
            state.SkipWithError("lookup failed");
        benchmark::DoNotOptimize(sld.slide.data);
    }
}
BENCHMARK(BM_FindLastSlide)->Unit(benchmark::kMicrosecond);

// The least a lookup must do: read the directory, find the name, read the slide.
void BM_PlainReadOfDirectoryAndLastSlide(benchmark::State& state)
{
    const QString library = workspace().library;
    const QByteArray last = entryName(kLibraryEntries - 1).toLatin1();
    // A 32-byte header, then 36 bytes an entry, with one more for the empty entry that ends the
    // directory: 32 + 36 * 10,001 = 360,068 bytes.
    const int directorySize = 32 + 36 * (kLibraryEntries + 1);
    for (auto _ : state) {
        QFile file(library);
        file.open(QIODevice::ReadOnly);
        const QByteArray directory = file.read(directorySize);
        qint64 start = -1;
        // A slide ends where the next entry's slide starts. The last one has no next entry, so the
        // file's end stands unless the loop finds a closer one.
        qint64 end = file.size();
        // An entry is a 32-byte name followed by a 4-byte little-endian offset; a name starting
        // with a zero byte ends the directory.
        for (int at = 32; at + 36 <= directory.size() && directory.at(at); at += 36) {
            // Tested before the name, so that the entry after the match supplies the end offset.
            if (start >= 0) {
                end = qFromLittleEndian<quint32>(directory.constData() + at + 32);
                break;
            }
            if (qstrnicmp(directory.constData() + at, last.constData(), 32) == 0)
                start = qFromLittleEndian<quint32>(directory.constData() + at + 32);
        }
        file.seek(start);
        const QByteArray slide = file.read(end - start);
        benchmark::DoNotOptimize(slide.constData());
    }
}
BENCHMARK(BM_PlainReadOfDirectoryAndLastSlide)->Unit(benchmark::kMicrosecond);

void BM_ListDirectory(benchmark::State& state)
{
    const std::wstring library = workspace().library.toStdWString();
    for (auto _ : state) {
        ImageList head;
        std::memset(&head, 0, sizeof head);
        GetSlideLibList(library.c_str(), &head);
        // Inside the loop, so the time covers giving the list up as well as building it.
        DelEntryLibList(&head);
    }
}
BENCHMARK(BM_ListDirectory)->Unit(benchmark::kMicrosecond);

void BM_CreateLibrary(benchmark::State& state)
{
    const QStringList inputs = workspace().inputs;
    const QString library = workspace().dir.filePath("made.slb");
    for (auto _ : state) {
        // Each pass writes to the same path, so passes after the first meet the library made
        // before.
        if (CDoZuvoze::createSlideLibrary(inputs, library, ignoreProgress) != 1)
            state.SkipWithError("creation failed");
    }
    // Counts input bytes, not the directory that creation adds, so the rate compares directly with
    // the concatenations.
    state.SetBytesProcessed(state.iterations() * workspace().inputBytes);
}
BENCHMARK(BM_CreateLibrary)->Unit(benchmark::kMillisecond);

// What cat does: every input read and appended to one output file.
void BM_Concatenate(benchmark::State& state)
{
    const QStringList inputs = workspace().inputs;
    const QString output = workspace().dir.filePath("cat.out");
    for (auto _ : state) {
        QFile out(output);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (const QString& path : inputs) {
            QFile in(path);
            in.open(QIODevice::ReadOnly);
            out.write(in.readAll());
        }
        // Closing flushes QFile's buffer, which keeps the last writes inside the measured time.
        out.close();
    }
    state.SetBytesProcessed(state.iterations() * workspace().inputBytes);
}
BENCHMARK(BM_Concatenate)->Unit(benchmark::kMillisecond);

// The same concatenation made durable the way creation is: through QSaveFile.
void BM_ConcatenateThroughSaveFile(benchmark::State& state)
{
    const QStringList inputs = workspace().inputs;
    const QString output = workspace().dir.filePath("cat.saved");
    for (auto _ : state) {
        QSaveFile out(output);
        out.open(QIODevice::WriteOnly);
        for (const QString& path : inputs) {
            QFile in(path);
            in.open(QIODevice::ReadOnly);
            out.write(in.readAll());
        }
        // QSaveFile writes to a temporary file, and commit puts it in place of the output; without
        // this call the data would be discarded.
        out.commit();
    }
    state.SetBytesProcessed(state.iterations() * workspace().inputBytes);
}
BENCHMARK(BM_ConcatenateThroughSaveFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Builds the files ahead of the benchmarks, but after the argument check, so a mistyped option
    // returns without that work.
    workspace();
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
