#include "libraries/ReadReasons_p.h"
#include "libraries/SlideLibFormat_p.h"
#include "slidelib/SlideLibWriter_p.h"

#include "DzFileReplacement.h"

#include "CDoZuvoze.h"
#include "DzSlideLibraryWriter.h"
#include "KtKernel.h"
#include "OdRuntime.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <limits>

namespace {

using Progress = int (*)(int, QString, void*);

// Message codes handed to the progress callback.
constexpr int kCodeError = 0;
constexpr int kCodeProgress = 1;

// Inputs are copied into the library through one buffer of this size.
constexpr int kCopyChunkSize = 256 * 1024;

void report(Progress progress, int code, const QString& text)
{
    // The callback's result cannot change the run.
    if (progress)
        progress(code, text, nullptr);
}

QString afterLineFeed(const QString& text)
{
    return QLatin1Char('\n') + text;
}

// Every text of creation, each a literal for lupdate.
QString invalidInputText()
{
    return afterLineFeed(QCoreApplication::translate("DoZuvoze", "Invalid Input"));
}

QString cannotOpenText(const QString& fileName)
{
    return afterLineFeed(QCoreApplication::translate(
        "DoZuvoze", "Cannot open file %1. \nAn error occured. Slide library file creation failed.")
                             .arg(fileName));
}

QString failedToCreateText(const QString& libraryPath)
{
    return afterLineFeed(QCoreApplication::translate("DoZuvoze", "%1 file(s) failed to create.").arg(libraryPath));
}

QString startedText()
{
    return afterLineFeed(QCoreApplication::translate("DoZuvoze", "Slide library creation started..."));
}

QString creatingHeaderText()
{
    return afterLineFeed(QCoreApplication::translate("DoZuvoze", "Creating header"));
}

QString processingText(const QString& fileName)
{
    return QCoreApplication::translate("DoZuvoze", "Processing %1 file").arg(fileName);
}

// The reasons of a failed run, in the tool's context "dozuvoze": the words every
// client shows after the name of the file at fault.
QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString entryNameText(const QByteArray& name)
{
    return CKtString::fromEightBit(name.constData(), name.size());
}

ImageList* newClearedNode()
{
    auto* node = static_cast<ImageList*>(odrxAlloc(sizeof(ImageList)));
    if (node)
        std::memset(node, 0, sizeof *node);
    return node;
}

} // namespace

namespace dz {
namespace slidelib {
namespace {

// The library's header and one directory entry. An entry is the 32-byte name field
// (at most 32 bytes of the name, the rest zero; a 32-byte name has no terminator)
// and the absolute offset.
void appendEntry(QByteArray& out, const char* nameBytes, int length, uint32_t offset)
{
    length = qMin(length, kDirectoryNameSize);
    out.append(nameBytes, length);
    out.append(kDirectoryNameSize - length, '\0');
    char field[4];
    qToLittleEndian<quint32>(offset, field);
    out.append(field, 4);
}

void appendHeader(QByteArray& out)
{
    out.append(kSignature, kSlideLibrarySignatureLength);
    out.append(kHeaderTail, int(sizeof kHeaderTail));
}

} // namespace

QByteArray headAndDirectory(const QVector<QByteArray>& names, const QVector<qint64>& sizes)
{
    const qint64 dataStart = dataAreaStart(qint64(names.size()) + 1);
    QByteArray directory;
    directory.reserve(int(dataStart));
    appendHeader(directory);
    qint64 offset = dataStart;
    for (int i = 0; i < names.size(); ++i) {
        appendEntry(directory, names.at(i).constData(), names.at(i).size(), uint32_t(offset));
        offset += sizes.at(i);
    }
    appendEntry(directory, "", 0, uint32_t(dataStart));
    return directory;
}

} // namespace slidelib
} // namespace dz

// ---- the one writer ----------------------------------------------------------

namespace {

using dz::SlideLibraryInput;
using dz::SlideLibraryWriteStatus;
using Failure = dz::SlideLibraryWriteCode;

SlideLibraryWriteStatus failed(Failure failure, int input, int systemError = 0)
{
    SlideLibraryWriteStatus result;
    result.code = failure;
    result.input = input;
    result.systemError = systemError;
    return result;
}

// The reason in words of a failed check (whileWriting false) or run.
QString reasonOf(const SlideLibraryWriteStatus& result, const QVector<SlideLibraryInput>& inputs,
                 const QVector<QByteArray>& names, const QIODevice* library, bool whileWriting)
{
    const QByteArray name = names.value(result.input);
    switch (result.code) {
    case Failure::None:
        break;
    case Failure::NoInputs:
        return QCoreApplication::translate("dozuvoze", "no slides given; a slide library holds one or more");
    case Failure::EmptyName:
        return QCoreApplication::translate("dozuvoze", "its file name gives an empty slide name");
    case Failure::NameTooLong:
        return QCoreApplication::translate("dozuvoze",
                                           "gives the slide name %1 of %2 bytes; a slide name has at most %3 bytes")
            .arg(entryNameText(name))
            .arg(name.size())
            .arg(dz::kMaxSlideEntryNameBytes);
    case Failure::DuplicateName:
        return QCoreApplication::translate("dozuvoze", "gives the slide name %1, as %2 does already")
            .arg(entryNameText(name), inputs.value(result.otherInput).path);
    case Failure::TooLarge:
        return QCoreApplication::translate("dozuvoze",
                                           "the slides add up to 4 GiB or more, too much for a slide library");
    case Failure::OpenInput:
        return dz::reasons::openErrorReason(result.systemError, QString());
    case Failure::ReadInput:
        return QCoreApplication::translate("dozuvoze", "cannot read: %1")
            .arg(result.systemError ? systemErrorText(result.systemError)
                                    : QCoreApplication::translate("dozuvoze", "input/output error"));
    case Failure::InputChanged:
        if (!whileWriting)
            return QCoreApplication::translate("dozuvoze", "cannot be stored in a slide library");
        return QCoreApplication::translate("dozuvoze",
                                           "changed while the library was being written; nothing was written");
    case Failure::WriteLibrary:
        if (!library || !library->isWritable())
            return QCoreApplication::translate("dozuvoze", "the slide library is not open for writing");
        return QCoreApplication::translate("dozuvoze", "cannot write: %1")
            .arg(result.systemError ? systemErrorText(result.systemError) : library->errorString());
    }
    return QString();
}

// Writes all of bytes; on a failure *systemError is the errno the write left.
bool writeAll(QIODevice& library, const char* bytes, qint64 length, int* systemError)
{
    errno = 0;
    if (library.write(bytes, length) == length)
        return true;
    *systemError = errno;
    return false;
}

// Copies an input of measuredSize bytes from its current position, asking for one
// byte more than is left so that a file that has grown shows; the directory's
// offsets rest on that size.
Failure copyMeasured(QIODevice& input, qint64 measuredSize, QIODevice& library, QByteArray& buffer,
                     int* systemError, qint64* written)
{
    if (buffer.isEmpty())
        buffer = QByteArray(kCopyChunkSize, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        const qint64 wanted = qMin<qint64>(buffer.size(), measuredSize - copied + 1);
        errno = 0;
        const qint64 got = input.read(buffer.data(), wanted);
        if (got < 0) {
            *systemError = errno;
            return Failure::ReadInput;
        }
        if (got == 0)
            break;
        copied += got;
        if (copied > measuredSize)
            return Failure::InputChanged;
        if (!writeAll(library, buffer.constData(), got, systemError))
            return Failure::WriteLibrary;
        *written += got;
        // A file comes back short only at its end; a pipe may at any time.
        if (got < wanted && !input.isSequential())
            break;
    }
    return copied == measuredSize ? Failure::None : Failure::InputChanged;
}

QVector<QByteArray> entryNames(const QVector<SlideLibraryInput>& inputs, const dz::slidelib::WriterPolicy& policy)
{
    QVector<QByteArray> names;
    names.reserve(inputs.size());
    for (int i = 0; i < inputs.size(); ++i)
        names << policy.entryName(i);
    return names;
}

// The refusals, names first: the first input at fault is named.
SlideLibraryWriteStatus checkNamed(const QVector<SlideLibraryInput>& inputs, const QVector<QByteArray>& names,
                                   bool refuseUnfindableNames)
{
    if (inputs.isEmpty())
        return failed(Failure::NoInputs, -1);
    // Keyed as the readers compare names: decoded, letter case ignored.
    QHash<QString, int> firstOfName;
    if (refuseUnfindableNames)
        firstOfName.reserve(inputs.size());
    for (int i = 0; i < inputs.size(); ++i) {
        const QByteArray& name = names.at(i);
        if (name.isEmpty())
            return failed(Failure::EmptyName, i);
        if (!refuseUnfindableNames)
            continue;
        if (name.size() > dz::kMaxSlideEntryNameBytes)
            return failed(Failure::NameTooLong, i);
        const QString key = CKtString::fromEightBit(name.constData(), name.size()).toCaseFolded();
        const auto earlier = firstOfName.constFind(key);
        if (earlier != firstOfName.constEnd()) {
            SlideLibraryWriteStatus result = failed(Failure::DuplicateName, i);
            result.otherInput = earlier.value();
            return result;
        }
        firstOfName.insert(key, i);
    }
    // 32-bit offsets and lengths cannot describe a library of 4 GiB or more; the
    // header and directory are assembled in one block.
    const qint64 dataStart = dz::slidelib::dataAreaStart(qint64(inputs.size()) + 1);
    qint64 librarySize = dataStart;
    for (int i = 0; i < inputs.size(); ++i) {
        const SlideLibraryInput& input = inputs.at(i);
        if (input.size < 0 || (input.held && input.content.size() != input.size))
            return failed(Failure::InputChanged, i);
        librarySize += input.size;
        if (librarySize > dz::slidelib::kLargestLibrary || dataStart > std::numeric_limits<int>::max())
            return failed(Failure::TooLarge, i);
    }
    SlideLibraryWriteStatus result;
    result.librarySize = librarySize;
    return result;
}

// Header and directory: D bytes.
QByteArray directoryOfInputs(const QVector<SlideLibraryInput>& inputs, const QVector<QByteArray>& names)
{
    QVector<qint64> sizes;
    sizes.reserve(inputs.size());
    for (const SlideLibraryInput& input : inputs)
        sizes.append(input.size);
    return dz::slidelib::headAndDirectory(names, sizes);
}

// Reads a small input right after measuring it, so that the second pass need not open
// it again; the bytes held are exactly the size measured. An input that delivers fewer
// is not held: the second pass reads it again and refuses it if it still disagrees.
void holdBytes(QFile& file, SlideLibraryInput* input, qint64* heldBytes)
{
    QByteArray bytes(int(input->size), Qt::Uninitialized);
    if (file.read(bytes.data(), input->size) != input->size)
        return;
    input->content = bytes;
    input->held = true;
    *heldBytes += input->size;
}

} // namespace

namespace dz {
namespace slidelib {

SlideLibraryWriteStatus checkInputs(const QVector<SlideLibraryInput>& inputs, const WriterPolicy& policy)
{
    const QVector<QByteArray> names = entryNames(inputs, policy);
    SlideLibraryWriteStatus result = checkNamed(inputs, names, policy.refuseUnfindableNames);
    if (!result.ok())
        result.reason = reasonOf(result, inputs, names, nullptr, false);
    return result;
}

SlideLibraryWriteStatus writeInputs(const QVector<SlideLibraryInput>& inputs, QIODevice* library,
                                    const WriterPolicy& policy)
{
    const QVector<QByteArray> names = entryNames(inputs, policy);
    SlideLibraryWriteStatus result = checkNamed(inputs, names, policy.refuseUnfindableNames);
    if (!result.ok()) {
        result.reason = reasonOf(result, inputs, names, nullptr, false);
        return result;
    }
    result.librarySize = 0;
    auto stopped = [&](Failure failure) {
        result.code = failure;
        if (result.reason.isEmpty())
            result.reason = reasonOf(result, inputs, names, library, true);
        return result;
    };
    if (!library || !library->isWritable()) {
        result.input = -1;
        return stopped(Failure::WriteLibrary);
    }
    report(policy.progress, kCodeProgress, startedText());
    report(policy.progress, kCodeProgress, creatingHeaderText());

    // The header, the directory and the inputs held in memory go out in large
    // writes: a thousand small slides are then a few writes, not a thousand.
    QByteArray pending = directoryOfInputs(inputs, names);
    auto writePending = [&]() {
        if (!writeAll(*library, pending.constData(), pending.size(), &result.systemError)) {
            result.input = -1;
            return false;
        }
        result.librarySize += pending.size();
        pending.clear();
        return true;
    };
    QByteArray buffer;
    for (int i = 0; i < inputs.size(); ++i) {
        const SlideLibraryInput& input = inputs.at(i);
        result.input = i;
        if (input.held) {
            report(policy.progress, kCodeProgress, processingText(QFileInfo(input.path).fileName()));
            if (pending.size() + input.size > kCopyChunkSize && !pending.isEmpty() && !writePending())
                return stopped(Failure::WriteLibrary);
            pending.append(input.content);
            continue;
        }
        if (!pending.isEmpty() && !writePending())
            return stopped(Failure::WriteLibrary);
        QFile file;
        QIODevice* source = input.device;
        if (!source) {
            // An empty path names no file; QFile would warn about it.
            if (input.path.isEmpty()) {
                result.systemError = ENOENT;
                return stopped(Failure::OpenInput);
            }
            file.setFileName(input.path);
            errno = 0;
            if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
                // Qt refuses a directory itself, leaving no errno.
                result.systemError = errno != 0 ? errno : (QFileInfo(input.path).isDir() ? EISDIR : 0);
                result.reason = dz::reasons::openErrorReason(result.systemError, file.errorString());
                return stopped(Failure::OpenInput);
            }
            source = &file;
        }
        report(policy.progress, kCodeProgress, processingText(QFileInfo(input.path).fileName()));
        const Failure copied =
            copyMeasured(*source, input.size, *library, buffer, &result.systemError, &result.librarySize);
        if (copied != Failure::None)
            return stopped(copied);
    }
    result.input = -1;
    if (!pending.isEmpty() && !writePending())
        return stopped(Failure::WriteLibrary);
    return result;
}

bool prepareInputs(const QStringList& slidePaths, ImageList& head, int& nodeCount, Progress progress,
                   QVector<SlideLibraryInput>* prepared)
{
    uint32_t runningOffset = 0;
    uint32_t previousSize = 0;
    qint64 heldBytes = 0;
    ImageList* last = nullptr;
    for (const QString& listed : slidePaths) {
        const CKtString path(listed);
        const QFileInfo info(path);
        // A path that opens exists; only one that does not is asked whether it exists.
        // An empty path names no file; QFile would warn about it.
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            if (!info.exists()) {
                report(progress, kCodeError, cannotOpenText(info.fileName()));
                return false;
            }
            continue; // exists but unreadable (a directory, no permission): left out
        }
        const qint64 size = file.size();
        SlideLibraryInput input;
        input.path = path;
        input.size = size;
        if (prepared && size <= kHeldInputLimit && heldBytes + size <= kHeldTotalLimit)
            holdBytes(file, &input, &heldBytes);
        file.close();

        // 32-bit arithmetic as stored; the writer refuses lists that would wrap.
        const uint32_t offset = runningOffset + previousSize;
        runningOffset = offset;
        previousSize = uint32_t(size);

        ImageList* node = last ? newClearedNode() : &head;
        if (!node)
            return false;
        std::memset(node, 0, sizeof *node);
        if (last)
            last->next = node;
        node->type = kSlideEntryType;
        node->offset = offset;
        CKtString entryName(info.completeBaseName());
        entryName.makeUpper();
        CWin32_StdLib::strcpy_s(node->name, sizeof node->name, entryName.ansi_str());
        ++nodeCount;
        last = node;
        if (prepared)
            prepared->append(input);
    }
    // Nothing opened: no node to link an end node after; the head stays empty.
    if (!last)
        return true;
    ImageList* end = newClearedNode();
    if (!end)
        return false;
    last->next = end;
    ++nodeCount;
    return true;
}

} // namespace slidelib
} // namespace dz

// ---- CDoZuvoze::createSlideLibrary: the writer with the chain's names, at a path

namespace {

// The names as the directory stores the chain's: decoded and encoded again, at most
// the field's 32 bytes of them reach the file.
QVector<QByteArray> chainNames(const ImageList& head, int count)
{
    QVector<QByteArray> names;
    names.reserve(count);
    for (const ImageList* node = &head; node && names.size() < count; node = node->next) {
        const CKtString name(CKtString::fromEightBit(node->name));
        names << QByteArray(name.ansi_str());
    }
    return names;
}

int writeLibraryFile(const QVector<SlideLibraryInput>& inputs, const QVector<QByteArray>& names,
                     const QString& libraryPath, Progress progress)
{
    dz::slidelib::WriterPolicy policy;
    policy.entryName = [&names](int i) { return names.at(i); };
    policy.refuseUnfindableNames = false; // names are not tested for duplicates; the field cuts them
    policy.progress = progress;
    // An input without a name would be written as an end entry and hide itself and
    // every slide after it; no input that opened leaves nothing to write.
    const SlideLibraryWriteStatus checked = dz::slidelib::checkInputs(inputs, policy);
    if (!checked.ok()) {
        if (checked.code == Failure::TooLarge)
            report(progress, kCodeProgress, failedToCreateText(libraryPath));
        return 0;
    }

    // The library is written beside its final place and takes that place only when
    // every byte of it has been written; an existing library stays as it was until then.
    // A device or FIFO is written into instead, as a shell redirection would: put
    // in its place, a file would replace the device.
    const QFileInfo target(libraryPath);
    const bool intoSpecialFile = target.exists() && !target.isFile() && !target.isDir();
    QFile special;
    dz::FileReplacement replacement;
    bool opened = false;
    if (intoSpecialFile) {
        special.setFileName(libraryPath);
        opened = special.open(QIODevice::WriteOnly);
    } else if (!target.isDir()) {
        // A link's file is replaced, not the link; an existing file's mode is kept.
        const bool replacesFile = target.isFile();
        const QString finalPath = replacesFile ? target.canonicalFilePath() : libraryPath;
        opened = replacement.open(finalPath, replacesFile)
            && (!replacesFile || replacement.takeOverOwnerAndMode(finalPath));
    }
    QFileDevice& library = intoSpecialFile ? static_cast<QFileDevice&>(special) : replacement.file();
    if (!opened) {
        report(progress, kCodeProgress, failedToCreateText(libraryPath));
        return 0;
    }

    bool written = dz::slidelib::writeInputs(inputs, &library, policy).ok();
    // What really reached the file is checked before anything is put in place.
    if (written)
        written = library.flush() && library.error() == QFileDevice::NoError
            && (intoSpecialFile || library.size() == checked.librarySize);
    if (intoSpecialFile) {
        library.close();
        written = written && library.error() == QFileDevice::NoError;
    } else if (written) {
        written = replacement.commit(true);
    } else {
        replacement.cancel();
    }
    if (!written) {
        report(progress, kCodeProgress, failedToCreateText(libraryPath));
        return 0;
    }
    return 1;
}

} // namespace

bool PrepareSlidesImageList(QStringList slidePaths, ImageList& head, int& nodeCount,
                            int (*progress)(int, QString, void*))
{
    return dz::slidelib::prepareInputs(slidePaths, head, nodeCount, progress, nullptr);
}

int CDoZuvoze::createSlideLibrary(QStringList slidePaths, QString libraryPath,
                                  int (*progress)(int, QString, void*))
{
    if (slidePaths.isEmpty() || libraryPath.isEmpty()) {
        report(progress, kCodeError, invalidInputText());
        return 0;
    }
    ImageList head;
    std::memset(&head, 0, sizeof head);
    int nodeCount = 0;
    QVector<SlideLibraryInput> inputs;
    const bool prepared = dz::slidelib::prepareInputs(slidePaths, head, nodeCount, progress, &inputs);
    const int result = prepared ? writeLibraryFile(inputs, chainNames(head, inputs.size()), libraryPath, progress) : 0;
    DelEntryLibList(&head);
    return result;
}

// ---- writing into any device, from inputs the caller may have read ----------

namespace dz {
namespace {

slidelib::WriterPolicy findableNames(const QVector<SlideLibraryInput>& inputs, SlideLibraryProgress progress)
{
    slidelib::WriterPolicy policy;
    policy.entryName = [&inputs](int i) {
        const SlideLibraryInput& input = inputs.at(i);
        return input.name.isEmpty() ? slideEntryName(input.path) : input.name;
    };
    policy.refuseUnfindableNames = true;
    policy.progress = progress;
    return policy;
}

} // namespace

QByteArray slideEntryName(const QString& slidePath)
{
    CKtString name(QFileInfo(slidePath).completeBaseName());
    name.makeUpper();
    return CKtString::toEightBit(name.text());
}

SlideLibraryWriteStatus checkSlideLibraryInputs(const QVector<SlideLibraryInput>& inputs)
{
    return slidelib::checkInputs(inputs, findableNames(inputs, nullptr));
}

SlideLibraryWriteStatus writeSlideLibrary(const QVector<SlideLibraryInput>& inputs, QIODevice* library,
                                          SlideLibraryProgress progress)
{
    return slidelib::writeInputs(inputs, library, findableNames(inputs, progress));
}

} // namespace dz
