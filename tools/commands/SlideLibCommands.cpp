// dozuvoze create and dozuvoze extract: building slide libraries, taking entries out.

#include "Commands.h"
#include "LibraryEdit.h"
#include "LibraryInspect.h"
#include "SlideLibCreation.h"
#include "DzSlideValue.h"
#include "ToolCommandLine.h"
#include "ToolInput.h"
#include "ToolOutputTarget.h"
#include "ToolReporting.h"
#include "ToolSearchRule.h"

#include "ToolText.h"

#include "CDoZuvoze.h"
#include "DzDeviceReading.h"
#include "DzLibraries.h"
#include "DzLimits.h"
#include "DzSlide.h"
#include "DzSlideLibraryWriter.h"
#include "ImageLibrary.h"
#include "KtKernel.h"
#include "DzLibraryChange.h"
#include "DzReading.h"
#include "SlideLibrary.h"

#include <QBuffer>
#include <algorithm>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dztool {
namespace {

// Enough of an input to tell a slide of either format, or a library, by its first bytes.
constexpr int kFirstBytes = std::max(int(kSlideLibraryHeaderSize), dz::kMaxSlideHeaderSize);

constexpr int kProgressBarWidth = 24;
// Inputs up to this size are read whole when they are looked at, and handed to
// the writer in memory, up to kHeldTotalLimit bytes in all.
constexpr qint64 kHeldInputLimit = qint64(4) << 20;
constexpr qint64 kHeldTotalLimit = qint64(256) << 20;
// Larger inputs stay open for the writer, up to this many at once.
constexpr int kOpenInputLimit = 64;
// Without a terminal, progress lines come at most this often.
constexpr qint64 kProgressLineMilliseconds = 1000;

// The creation callback gets no context pointer of its own, so the display it
// drives lives here for the one run of a tool process.
struct CreationProgress
{
    bool terminal = false;
    int inputs = 0;
    int processed = 0;
    bool barShown = false;
    QElapsedTimer sinceLine;
    QString unshown; // the latest input's message, not shown yet
};

CreationProgress& progress()
{
    static CreationProgress state;
    return state;
}

void showLine(const QString& text)
{
    CreationProgress& state = progress();
    if (!state.terminal) {
        printProgress(text + QLatin1Char('\n'));
        state.sinceLine.start();
        state.unshown.clear();
        return;
    }
    const int filled = state.inputs > 0 ? state.processed * kProgressBarWidth / state.inputs : 0;
    const QString bar = QString(filled, QLatin1Char('#')) + QString(kProgressBarWidth - filled, QLatin1Char('-'));
    printProgress(QStringLiteral("\r\033[K[%1] %2/%3 %4").arg(bar).arg(state.processed).arg(state.inputs).arg(text));
    state.barShown = true;
}

// The library's messages: steps begin with a line feed, and one message without
// one comes per input. On a terminal each redraws the bar; otherwise the steps are
// lines, and of the inputs the first, then at most one a second, and the last.
int creationCallback(int, QString message, void*)
{
    CreationProgress& state = progress();
    if (message.startsWith(QLatin1Char('\n'))) {
        showLine(message.mid(1));
        return 0;
    }
    ++state.processed;
    if (state.terminal || state.processed == 1 || state.sinceLine.elapsed() >= kProgressLineMilliseconds)
        showLine(message);
    else
        state.unshown = message;
    return 0;
}

void endProgressDisplay(bool completed)
{
    CreationProgress& state = progress();
    if (completed && !state.unshown.isEmpty())
        showLine(state.unshown);
    if (state.terminal && state.barShown)
        printProgress(QStringLiteral("\n"));
}

// A file that stands where the library is to be written must be a slide library:
// anything else (a slide given first by mistake, an image library) would be lost.
QString existingTargetProblem(const QString& path)
{
    const unsigned short kind = KTLB_GetLibraryType(CKtString(path));
    if (kind == kLibraryKindSlide)
        return QString();
    if (kind == kLibraryKindImage)
        return dozuvoze::tr("is an image library; create replaces slide libraries only");
    dz::Slide slide;
    if (dz::Slide::readFile(path, &slide).ok())
        return dozuvoze::tr("is a slide, not a slide library; give the library to write first");
    const qint64 size = QFileInfo(path).size();
    if (size == 0)
        return dozuvoze::tr("is an empty file, not a slide library; create replaces slide libraries only");
    const int count = int(qMin<qint64>(size, INT_MAX));
    return dz::countedText(dozuvoze::tr("is a file of %n byte(s) that is neither a slide library, an image library "
                                        "nor a slide; create replaces slide libraries only",
                                        nullptr, count),
                           count);
}

// Why an input that opened cannot be stored: it is not a slide, or even a library.
QString inputContentProblem(const QByteArray& firstBytes)
{
    const QString headerProblem = dz::slideHeaderReason(firstBytes);
    if (headerProblem.isEmpty())
        return headerProblem;
    QBuffer buffer;
    buffer.setData(firstBytes.left(kSlideLibraryHeaderSize));
    buffer.open(QIODevice::ReadOnly);
    switch (dz::readLibraryDirectory(&buffer).kind) {
    case dz::LibraryKind::SlideLibrary:
        return dozuvoze::tr("is a slide library, not a slide; a slide library holds slide files");
    case dz::LibraryKind::ImageLibrary:
        return dozuvoze::tr("is an image library, not a slide; a slide library holds slide files");
    case dz::LibraryKind::Neither:
        break;
    }
    return headerProblem;
}

// Why an input does not open: errno of the open, or what a look at the path says.
QString openProblem(const QString& path, int error)
{
    if (error == ENOENT)
        return dozuvoze::tr("no such file");
    if (error == EISDIR)
        return dozuvoze::tr("is a directory");
    if (error != 0)
        return dozuvoze::tr("cannot open: %1").arg(systemErrorText(error));
    const QString problem = readProblem(path);
    return problem.isEmpty() ? dozuvoze::tr("cannot open it") : problem;
}

constexpr qint64 kMaxSlideBytes = dz::kMaxSlideBytes;

// The inputs as the writer takes them, each opened once: small ones read whole,
// larger ones kept open (up to a limit) or opened again by the writer.
struct CreationInputs
{
    QStringList paths;
    QVector<FileIdentity> identities;
    QVector<dz::SlideLibraryInput> inputs;
    std::vector<std::unique_ptr<QFile>> openFiles;
    qint64 librarySize = 0;
};

// The errno of a read that failed, else 0.
int readError(const dz::DeviceReadStatus& read)
{
    if (read.code != dz::DeviceReadCode::ReadFailed)
        return 0;
    return read.systemError != 0 ? read.systemError : EIO;
}

// Reads one input with one open and one fstat (QFile opening it by name would look
// at the file two more times, which a thousand inputs feel), keeps small ones whole
// and larger ones open for the writer.
dz::ChangeStatus readCreationInput(const QString& path, CreationInputs* all, qint64* heldBytes)
{
    const int descriptor = path.isEmpty()                 ? -1
        : path == QLatin1String("-")                         ? ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)
                                                             : ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return refusal(path, openProblem(path, path.isEmpty() ? ENOENT : errno));
    struct stat status;
    if (::fstat(descriptor, &status) != 0) {
        const int error = errno;
        ::close(descriptor);
        return refusal(path, dozuvoze::tr("cannot read: %1").arg(systemErrorText(error)));
    }
    dz::SlideLibraryInput input;
    input.path = path;
    QByteArray firstBytes;
    int error = 0;
    // What is not a regular file (a pipe, say) tells its size only by being read.
    const bool regular = S_ISREG(status.st_mode);
    if (S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        return refusal(path, dozuvoze::tr("is a directory"));
    }
    if (regular && status.st_size > kMaxSlideBytes) {
        ::close(descriptor);
        return refusal(path, dozuvoze::tr("too large to be a slide (%1 bytes)").arg(status.st_size));
    }
    // The descriptor as a device; it is read unbuffered, as the writer reads it.
    auto file = std::make_unique<QFile>();
    file->open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
    if (!regular || (status.st_size <= kHeldInputLimit && *heldBytes + status.st_size <= kHeldTotalLimit)) {
        QByteArray bytes;
        dz::DeviceReading reading;
        if (regular) {
            // A byte more than measured shows a file that grew meanwhile.
            reading.limit = status.st_size;
        } else {
            // The first bytes are judged before the stream is read on, and no more
            // is read than a slide can hold: /dev/zero ends at once.
            reading.expected = dz::kStreamHeadSize;
            const dz::DeviceReadStatus head = dz::readDevice(file.get(), reading, &bytes);
            error = readError(head);
            const QString problem = error == 0 ? inputContentProblem(bytes) : QString();
            if (!problem.isEmpty())
                return refusal(path, problem);
            reading.expected = -1;
            reading.limit = kMaxSlideBytes - bytes.size();
        }
        const dz::DeviceReadStatus read =
            error == 0 ? dz::readDevice(file.get(), reading, &bytes) : dz::DeviceReadStatus();
        file.reset();
        if (error == 0)
            error = readError(read);
        if (error != 0)
            return refusal(path, dozuvoze::tr("cannot read: %1").arg(systemErrorText(error)));
        if (regular && (read.code == dz::DeviceReadCode::LimitPassed || bytes.size() != status.st_size))
            return refusal(path, dozuvoze::tr("changed while it was being read"));
        if (read.code == dz::DeviceReadCode::LimitPassed)
            return refusal(path, dozuvoze::tr("too large to be a slide: more than %1 bytes").arg(kMaxSlideBytes));
        input.size = bytes.size();
        input.held = true;
        input.content = bytes;
        *heldBytes += bytes.size();
        firstBytes = bytes.left(kFirstBytes);
    } else {
        input.size = status.st_size;
        dz::DeviceReading reading;
        reading.expected = kFirstBytes;
        const dz::DeviceReadStatus head = dz::readDevice(file.get(), reading, &firstBytes);
        error = readError(head);
        if (error == 0 && !file->seek(0))
            error = errno ? errno : EIO;
        if (error != 0)
            return refusal(path, dozuvoze::tr("cannot read: %1").arg(systemErrorText(error)));
        if (int(all->openFiles.size()) < kOpenInputLimit) {
            input.device = file.get();
            all->openFiles.push_back(std::move(file));
        } else {
            file.reset(); // the writer opens it again
        }
    }
    const QString problem = inputContentProblem(firstBytes);
    if (!problem.isEmpty())
        return refusal(path, problem);
    all->paths << path;
    all->identities << FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
    all->inputs << input;
    return dz::ChangeStatus();
}

// The library stores any file under any name; the tool refuses what would make a
// library whose slides cannot all be found again.
dz::ChangeStatus readCreationInputs(const QStringList& paths, CreationInputs* all)
{
    qint64 heldBytes = 0;
    all->inputs.reserve(paths.size());
    for (const QString& path : paths) {
        const dz::ChangeStatus read = readCreationInput(path, all, &heldBytes);
        if (!read.ok())
            return read;
    }
    const dz::SlideLibraryWriteStatus checked = dz::checkSlideLibraryInputs(all->inputs);
    if (!checked.ok())
        return refusal(all->paths.value(checked.input), checked.reason);
    all->librarySize = checked.librarySize;
    return dz::ChangeStatus();
}

// Why the writer stopped, on the line of the file at fault.
dz::ChangeStatus writeFailure(const dz::SlideLibraryWriteStatus& result, const CreationInputs& all,
                              const QString& libraryPath)
{
    const bool inputAtFault = result.input >= 0 && result.code != dz::SlideLibraryWriteCode::WriteLibrary;
    return refusal(inputAtFault ? all.paths.value(result.input) : libraryPath, result.reason);
}

// The entry's bytes exactly as the library stores them. read, where given, is
// the read that refused a bitmap or metafile entry, whose place is checked first.
int copyStoredEntry(const QString& library, const QString& name, OutputTarget* output,
                    const dz::ReadStatus* read = nullptr)
{
    QFile file(library);
    if (!file.open(QIODevice::ReadOnly))
        return fail(library, readProblem(library));
    const dz::LibraryDirectory dir = dz::readLibraryDirectory(&file);
    const int found = dir.find(name, Qt::CaseInsensitive);
    if (found < 0)
        return fail(library, dozuvoze::tr("no entry named %1").arg(name));
    const QString damage = read ? storedEntryDamage(*read, dir, name) : QString();
    if (!damage.isEmpty())
        return fail(library, damage);
    const dz::LibraryEntry& entry = dir.entries.at(found);
    QString error;
    QIODevice* target = output->open(&error);
    if (!target)
        return fail(output->path(), error);
    bool writing = false;
    if (!copyRange(&file, entry.dataOffset, entry.size, target, &error, &writing)) {
        output->cancel();
        return fail(writing ? output->path() : library, error);
    }
    if (!output->commit(&error))
        return fail(output->path(), error);
    return 0;
}

} // namespace

struct SlideLibraryCreation::State
{
    QString library;
    CreationInputs all;
    std::unique_ptr<OutputTarget> target;
    // Two runs on one target take turns; what stands there is judged under the lock.
    dz::LibraryLock lock;
    QIODevice* device = nullptr;
};

SlideLibraryCreation::SlideLibraryCreation() : m_state(std::make_unique<State>()) {}

SlideLibraryCreation::~SlideLibraryCreation()
{
    if (m_state->device)
        m_state->target->cancel();
}

dz::ChangeStatus SlideLibraryCreation::prepare(const QString& library, const QStringList& inputs)
{
    State& state = *m_state;
    state.library = library;
    const dz::ChangeStatus read = readCreationInputs(inputs, &state.all);
    if (!read.ok())
        return read;
    state.target = std::make_unique<OutputTarget>(library, OutputTarget::Content::Library);
    OutputTarget& target = *state.target;
    QString refused = target.problem(state.all.paths, state.all.identities);
    if (!refused.isEmpty())
        return refusal(library, refused);
    if (target.replacesFile()) {
        const QString notLocked = lockForChange(&state.lock, library);
        if (!notLocked.isEmpty())
            return refusal(library, notLocked);
        refused = target.problem(state.all.paths, state.all.identities);
        if (refused.isEmpty() && target.replacesFile() && !state.lock.isDirectoryLock())
            refused = existingTargetProblem(library);
        if (!refused.isEmpty())
            return refusal(library, refused);
    }
    QString error;
    state.device = target.open(&error);
    if (!state.device)
        return refusal(library, error);
    return dz::ChangeStatus();
}

const QVector<dz::SlideLibraryInput>& SlideLibraryCreation::inputs() const
{
    return m_state->all.inputs;
}

QIODevice* SlideLibraryCreation::device() const
{
    return m_state->device;
}

bool SlideLibraryCreation::toStandardOutput() const
{
    return m_state->target && m_state->target->isStandardOutput();
}

dz::ChangeStatus SlideLibraryCreation::finish(const dz::SlideLibraryWriteStatus& written)
{
    State& state = *m_state;
    if (!state.device)
        return refusal(state.library, dozuvoze::tr("cannot open it"));
    state.device = nullptr;
    if (!written.ok()) {
        const dz::ChangeStatus failed = writeFailure(written, state.all, state.library);
        state.target->cancel();
        return failed;
    }
    QString error;
    if (!state.target->commit(&error))
        return refusal(state.library, error);
    return dz::ChangeStatus();
}

int createCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("create"), QStringLiteral("create LIBRARY.slb SLIDE..."),
                          dozuvoze::tr("Builds a slide library from slide files. Each slide is stored unchanged "
                                   "under its file name without the suffix, in upper case."));
    command.parser().addPositionalArgument(QStringLiteral("LIBRARY"),
                                           dozuvoze::tr("The slide library to write: a new file, an existing slide "
                                                    "library to replace, a device, or - for standard output."));
    command.parser().addPositionalArgument(QStringLiteral("SLIDE"), dozuvoze::tr("The slide files, in library order."),
                                           QStringLiteral("SLIDE..."));
    const int parsed = command.parse(arguments, 2, -1);
    if (parsed >= 0)
        return parsed;
    const QStringList positional = command.positional();
    const QString libraryPath = positional.at(0);

    SlideLibraryCreation creation;
    const dz::ChangeStatus prepared = creation.prepare(libraryPath, positional.mid(1));
    if (!prepared.ok())
        return fail(prepared.file, prepared.reason);
    CreationProgress& state = progress();
    state.terminal = isatty(fileno(stderr)) != 0;
    state.inputs = creation.inputs().size();
    const dz::SlideLibraryWriteStatus written =
        dz::writeSlideLibrary(creation.inputs(), creation.device(), creationCallback);
    endProgressDisplay(written.ok());
    const dz::ChangeStatus finished = creation.finish(written);
    if (!finished.ok())
        return fail(finished.file, finished.reason);
    if (creation.toStandardOutput())
        return 0; // the library itself went there
    printLine(dozuvoze::tr("%1: %n slide(s), %2 bytes", nullptr, creation.inputs().size())
                  .arg(libraryPath)
                  .arg(written.librarySize));
    return 0;
}

int extractCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("extract"), QStringLiteral("extract LIBRARY NAME -o OUT"),
                          dozuvoze::tr("Writes the entry NAME of a slide library or image library to OUT exactly as "
                                   "it is stored: a slide with its header, a bitmap or metafile as its file."));
    QCommandLineParser& parser = command.parser();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    dozuvoze::tr("The file to write; - writes standard output."), QStringLiteral("OUT"));
    const QCommandLineOption searchPath = searchPathOption();
    parser.addOptions({output, searchPath});
    parser.addPositionalArgument(QStringLiteral("LIBRARY"), dozuvoze::tr("A slide library or image library."));
    parser.addPositionalArgument(QStringLiteral("NAME"), dozuvoze::tr("The entry to write out."));
    const int parsed = command.parse(arguments, 2, 2);
    if (parsed >= 0)
        return parsed;
    if (!parser.isSet(output))
        return usageError(dozuvoze::tr("extract: missing -o OUT (see dozuvoze extract --help)"));
    const QString library = command.positional().at(0);
    const QString name = command.positional().at(1);
    const QString outputPath = parser.value(output);

    applySearchPath(parser.values(searchPath));
    const QString resolved = resolveLibraryPath(library);
    if (resolved.isEmpty())
        return fail(library, libraryNotFoundReason(library));
    OutputTarget target(outputPath, OutputTarget::Content::Remakeable);
    const QString refused = target.problem({resolved});
    if (!refused.isEmpty())
        return fail(outputPath, refused);
    // One read of either kind of library: a slide entry comes as its record, a
    // bitmap or metafile entry is refused as no slide and copied as stored.
    dz::Slide slide;
    const dz::ReadStatus read = dz::Slide::readLibraryEntry(resolved, name, &slide, dz::EntryTypes::SlideOnly);
    if (isStoredEntry(read))
        return copyStoredEntry(resolved, name, &target, &read);
    if (!read.ok())
        return fail(resolved, read.reason.isEmpty() ? dozuvoze::tr("the entry %1 is not a readable slide").arg(name)
                                                    : read.reason);
    // An old-format slide's record holds the level-2 form of its header.
    if (dz::decodeSlideHeader(slide.record()).oldFormat)
        return copyStoredEntry(resolved, name, &target);
    QString error;
    if (!saveBytes(slide.fileBytes(), &target, &error))
        return fail(outputPath, error);
    return 0;
}

} // namespace dztool
