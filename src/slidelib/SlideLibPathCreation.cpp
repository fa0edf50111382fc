// create's path protocol: a slide library built from slide files at a path.

#include "DzLibraryEdit.h"
#include "libraries/PathChange_p.h"
#include "libraries/ReadReasons_p.h"

#include "DzDeviceReading.h"
#include "DzOutputTarget.h"
#include "DzText.h"

#include "CDoZuvoze.h"
#include "DzDrawingChoice.h"
#include "DzLibraries.h"
#include "DzLimits.h"
#include "DzReading.h"
#include "DzSlide.h"
#include "DzSlideValue.h"
#include "KtKernel.h"
#include "SlideLibrary.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dz {
namespace {

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

using pathchange::refusal;

// Enough of an input to tell a slide of either format, or a library, by its first bytes.
constexpr int kFirstBytes = std::max(int(kSlideLibraryHeaderSize), kMaxSlideHeaderSize);

// Inputs up to this size are read whole when they are looked at, and handed to
// the writer in memory, up to kHeldTotalLimit bytes in all.
constexpr qint64 kHeldInputLimit = qint64(4) << 20;
constexpr qint64 kHeldTotalLimit = qint64(256) << 20;
// Larger inputs stay open for the writer, up to this many at once.
constexpr int kOpenInputLimit = 64;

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
    return countedText(dozuvoze::tr("is a file of %n byte(s) that is neither a slide library, an image library "
                                        "nor a slide; create replaces slide libraries only",
                                        nullptr, count),
                           count);
}

// Why an input that opened cannot be stored: it is not a slide, or even a library.
QString inputContentProblem(const QByteArray& firstBytes)
{
    const QString headerProblem = slideHeaderReason(firstBytes);
    if (headerProblem.isEmpty())
        return headerProblem;
    QBuffer buffer;
    buffer.setData(firstBytes.left(kSlideLibraryHeaderSize));
    buffer.open(QIODevice::ReadOnly);
    switch (readLibraryDirectory(&buffer).kind) {
    case LibraryKind::SlideLibrary:
        return dozuvoze::tr("is a slide library, not a slide; a slide library holds slide files");
    case LibraryKind::ImageLibrary:
        return dozuvoze::tr("is an image library, not a slide; a slide library holds slide files");
    case LibraryKind::Neither:
        break;
    }
    return headerProblem;
}

// Why an input does not open: errno of the open, or what a look at the path says.
QString openProblem(const QString& path, int error)
{
    if (error != 0)
        return reasons::openErrorReason(error, QString());
    const QString problem = readProblem(path);
    return problem.isEmpty() ? reasons::openErrorReason(0, QString()) : problem;
}

// The inputs as the writer takes them, each opened once: small ones read whole,
// larger ones kept open (up to a limit) or opened again by the writer.
struct CreationInputs
{
    QStringList paths;
    QVector<FileIdentity> identities;
    QVector<SlideLibraryInput> inputs;
    std::vector<std::unique_ptr<QFile>> openFiles;
    qint64 librarySize = 0;
};

// The errno of a read that failed, else 0.
int readError(const DeviceReadStatus& read)
{
    if (read.code != DeviceReadCode::ReadFailed)
        return 0;
    return read.systemError != 0 ? read.systemError : EIO;
}

// Reads one input with one open and one fstat (QFile opening it by name would look
// at the file two more times, which a thousand inputs feel), keeps small ones whole
// and larger ones open for the writer.
ChangeStatus readCreationInput(const QString& path, CreationInputs* all, qint64* heldBytes)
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
    SlideLibraryInput input;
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
        DeviceReading reading;
        if (regular) {
            // A byte more than measured shows a file that grew meanwhile.
            reading.limit = status.st_size;
        } else {
            // The first bytes are judged before the stream is read on, and no more
            // is read than a slide can hold: /dev/zero ends at once.
            reading.expected = kStreamHeadSize;
            const DeviceReadStatus head = readDevice(file.get(), reading, &bytes);
            error = readError(head);
            const QString problem = error == 0 ? inputContentProblem(bytes) : QString();
            if (!problem.isEmpty())
                return refusal(path, problem);
            reading.expected = -1;
            reading.limit = kMaxSlideBytes - bytes.size();
        }
        const DeviceReadStatus read =
            error == 0 ? readDevice(file.get(), reading, &bytes) : DeviceReadStatus();
        file.reset();
        if (error == 0)
            error = readError(read);
        if (error != 0)
            return refusal(path, dozuvoze::tr("cannot read: %1").arg(systemErrorText(error)));
        if (regular && (read.code == DeviceReadCode::LimitPassed || bytes.size() != status.st_size))
            return refusal(path, dozuvoze::tr("changed while it was being read"));
        if (read.code == DeviceReadCode::LimitPassed)
            return refusal(path, dozuvoze::tr("too large to be a slide: more than %1 bytes").arg(kMaxSlideBytes));
        input.size = bytes.size();
        input.held = true;
        input.content = bytes;
        *heldBytes += bytes.size();
        firstBytes = bytes.left(kFirstBytes);
    } else {
        input.size = status.st_size;
        DeviceReading reading;
        reading.expected = kFirstBytes;
        const DeviceReadStatus head = readDevice(file.get(), reading, &firstBytes);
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
    return ChangeStatus();
}

// The library stores any file under any name; the tool refuses what would make a
// library whose slides cannot all be found again.
ChangeStatus readCreationInputs(const QStringList& paths, CreationInputs* all)
{
    qint64 heldBytes = 0;
    all->inputs.reserve(paths.size());
    for (const QString& path : paths) {
        const ChangeStatus read = readCreationInput(path, all, &heldBytes);
        if (!read.ok())
            return read;
    }
    const SlideLibraryWriteStatus checked = checkSlideLibraryInputs(all->inputs);
    if (!checked.ok())
        return refusal(all->paths.value(checked.input), checked.reason);
    all->librarySize = checked.librarySize;
    return ChangeStatus();
}

// Why the writer stopped, on the line of the file at fault.
ChangeStatus writeFailure(const SlideLibraryWriteStatus& result, const CreationInputs& all,
                              const QString& libraryPath)
{
    const bool inputAtFault = result.input >= 0 && result.code != SlideLibraryWriteCode::WriteLibrary;
    return refusal(inputAtFault ? all.paths.value(result.input) : libraryPath, result.reason);
}

} // namespace

struct SlideLibraryCreation::State
{
    QString library;
    CreationInputs all;
    std::unique_ptr<OutputTarget> target;
    // Two runs on one target take turns; what stands there is judged under the lock.
    LibraryLock lock;
    QIODevice* device = nullptr;
};

SlideLibraryCreation::SlideLibraryCreation() : m_state(std::make_unique<State>()) {}

SlideLibraryCreation::~SlideLibraryCreation()
{
    if (m_state->device)
        m_state->target->cancel();
}

ChangeStatus SlideLibraryCreation::prepare(const QString& library, const QStringList& inputs)
{
    State& state = *m_state;
    state.library = library;
    const ChangeStatus read = readCreationInputs(inputs, &state.all);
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
    return ChangeStatus();
}

const QVector<SlideLibraryInput>& SlideLibraryCreation::inputs() const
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

ChangeStatus SlideLibraryCreation::finish(const SlideLibraryWriteStatus& written)
{
    State& state = *m_state;
    if (!state.device)
        return refusal(state.library, dozuvoze::tr("cannot open it"));
    state.device = nullptr;
    if (!written.ok()) {
        const ChangeStatus failed = writeFailure(written, state.all, state.library);
        state.target->cancel();
        return failed;
    }
    QString error;
    if (!state.target->commit(&error))
        return refusal(state.library, error);
    return ChangeStatus();
}


} // namespace dz
