#include "slidelib/SlideLibFormat_p.h"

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

} // namespace slidelib
} // namespace dz

namespace {

using dz::slidelib::appendEntry;
using dz::slidelib::appendHeader;

// Header and directory, D bytes; offsets in the chain are relative to D. A
// multibyte character that straddles byte 32 of a name is cut, as the format's
// fixed field demands.
QByteArray headerAndDirectory(const ImageList& head, uint32_t dataStart)
{
    QByteArray out;
    out.reserve(int(dataStart));
    appendHeader(out);
    for (const ImageList* node = &head; node; node = node->next) {
        const CKtString name(CKtString::fromEightBit(node->name));
        const char* bytes = name.ansi_str();
        appendEntry(out, bytes, int(qstrnlen(bytes, kDirectoryNameSize)), node->offset + dataStart);
    }
    return out;
}

// Copies the input into the library and checks that it still holds exactly the
// bytes measured by the first pass; the directory's offsets rest on that size.
bool copyInput(QFile& input, qint64 measuredSize, QFileDevice& library, QByteArray& buffer)
{
    qint64 copied = 0;
    for (;;) {
        // Asking for one byte more than is left shows a file that has grown.
        const qint64 wanted = qMin<qint64>(buffer.size(), measuredSize - copied + 1);
        const qint64 got = input.read(buffer.data(), wanted);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        copied += got;
        if (copied > measuredSize)
            return false;
        if (library.write(buffer.constData(), got) != got)
            return false;
        if (got < wanted)
            break; // an unbuffered read comes back short only at the end of the file
    }
    return copied == measuredSize;
}

// Reads a small input right after measuring it, so that the second pass need not open
// it again; the bytes held are exactly the size measured. An input that delivers fewer
// is not held: the second pass reads it again and refuses it if it still disagrees.
void holdBytes(QFile& file, dz::slidelib::PreparedInput* input, qint64* heldBytes)
{
    QByteArray bytes(int(input->size), Qt::Uninitialized);
    if (file.read(bytes.data(), input->size) != input->size)
        return;
    input->bytes = bytes;
    input->held = true;
    *heldBytes += input->size;
}

// Refusals before anything is written. A slide node without a name would be
// written as an end entry and hide itself and every slide after it.
bool chainCanBeWritten(const ImageList& head)
{
    if (head.name[0] == '\0')
        return false; // also what is left when no input opened
    for (const ImageList* node = &head; node->next; node = node->next) {
        if (node->name[0] == '\0')
            return false;
    }
    return true;
}

int writeLibrary(const ImageList& head, int nodeCount, const QVector<dz::slidelib::PreparedInput>& inputs,
                 const QString& libraryPath, Progress progress)
{
    using namespace dz::slidelib;
    if (!chainCanBeWritten(head))
        return 0;

    const qint64 dataStart = dataAreaStart(nodeCount);
    qint64 librarySize = dataStart;
    for (const PreparedInput& input : inputs)
        librarySize += input.size;
    // 32-bit offsets and lengths cannot describe a library of 4 GiB or more; the
    // header and directory are assembled in one block.
    if (librarySize > kLargestLibrary || dataStart > std::numeric_limits<int>::max()) {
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
    report(progress, kCodeProgress, startedText());
    report(progress, kCodeProgress, creatingHeaderText());

    const QByteArray directory = headerAndDirectory(head, uint32_t(dataStart));
    bool written = library.write(directory) == directory.size();

    QByteArray buffer;
    for (int i = 0; written && i < inputs.size(); ++i) {
        const PreparedInput& prepared = inputs.at(i);
        const QString fileName = QFileInfo(prepared.path).fileName();
        if (prepared.held) {
            report(progress, kCodeProgress, processingText(fileName));
            written = library.write(prepared.bytes) == prepared.bytes.size();
            continue;
        }
        QFile input(prepared.path);
        if (!input.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            written = false; // it opened in the first pass; its entry is already written
            break;
        }
        report(progress, kCodeProgress, processingText(fileName));
        if (buffer.isEmpty())
            buffer = QByteArray(kCopyChunkSize, Qt::Uninitialized);
        written = copyInput(input, prepared.size, library, buffer);
    }
    // What really reached the file is checked before anything is put in place.
    if (written)
        written = library.flush() && library.error() == QFileDevice::NoError
            && (intoSpecialFile || library.size() == librarySize);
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

namespace dz {
namespace slidelib {

bool prepareInputs(const QStringList& slidePaths, ImageList& head, int& nodeCount, Progress progress,
                   QVector<PreparedInput>* prepared)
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
        PreparedInput input{path, size, false, QByteArray()};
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
    QVector<dz::slidelib::PreparedInput> inputs;
    const bool prepared = dz::slidelib::prepareInputs(slidePaths, head, nodeCount, progress, &inputs);
    const int result = prepared ? writeLibrary(head, nodeCount, inputs, libraryPath, progress) : 0;
    DelEntryLibList(&head);
    return result;
}

// ---- writing into any device, from inputs the caller may have read ----------

namespace dz {
namespace {

using Failure = SlideLibraryWriteResult::Failure;

SlideLibraryWriteResult failed(Failure failure, int input, int systemError = 0)
{
    SlideLibraryWriteResult result;
    result.failure = failure;
    result.input = input;
    result.systemError = systemError;
    return result;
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
// byte more than is left so that a file that has grown shows.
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

} // namespace

QByteArray slideEntryName(const QString& slidePath)
{
    CKtString name(QFileInfo(slidePath).completeBaseName());
    name.makeUpper();
    return CKtString::toEightBit(name.text());
}

SlideLibraryWriteResult checkSlideLibraryInputs(const QVector<SlideLibraryInput>& inputs)
{
    if (inputs.isEmpty())
        return failed(Failure::NoInputs, -1);
    // Keyed as the readers compare names: decoded, letter case ignored.
    QHash<QString, int> firstOfName;
    firstOfName.reserve(inputs.size());
    qint64 librarySize = slidelib::dataAreaStart(qint64(inputs.size()) + 1);
    for (int i = 0; i < inputs.size(); ++i) {
        const SlideLibraryInput& input = inputs.at(i);
        const QByteArray name = slideEntryName(input.path);
        if (name.isEmpty())
            return failed(Failure::EmptyName, i);
        if (name.size() > kMaxSlideEntryNameBytes)
            return failed(Failure::NameTooLong, i);
        const QString key = CKtString::fromEightBit(name.constData(), name.size()).toCaseFolded();
        const auto earlier = firstOfName.constFind(key);
        if (earlier != firstOfName.constEnd()) {
            SlideLibraryWriteResult result = failed(Failure::DuplicateName, i);
            result.otherInput = earlier.value();
            return result;
        }
        firstOfName.insert(key, i);
        if (input.size < 0 || (input.held && input.content.size() != input.size))
            return failed(Failure::InputChanged, i);
        librarySize += input.size;
        if (librarySize > slidelib::kLargestLibrary)
            return failed(Failure::TooLarge, i);
    }
    SlideLibraryWriteResult result;
    result.librarySize = librarySize;
    return result;
}

SlideLibraryWriteResult writeSlideLibrary(const QVector<SlideLibraryInput>& inputs, QIODevice* library,
                                          SlideLibraryProgress progress)
{
    const SlideLibraryWriteResult checked = checkSlideLibraryInputs(inputs);
    if (!checked.ok())
        return checked;
    if (!library || !library->isWritable())
        return failed(Failure::WriteLibrary, -1);
    report(progress, kCodeProgress, startedText());
    report(progress, kCodeProgress, creatingHeaderText());

    const qint64 dataStart = slidelib::dataAreaStart(qint64(inputs.size()) + 1);
    QByteArray directory;
    directory.reserve(int(dataStart));
    appendHeader(directory);
    qint64 offset = dataStart;
    for (const SlideLibraryInput& input : inputs) {
        const QByteArray name = slideEntryName(input.path);
        appendEntry(directory, name.constData(), name.size(), uint32_t(offset));
        offset += input.size;
    }
    appendEntry(directory, "", 0, uint32_t(dataStart));

    SlideLibraryWriteResult result;
    // The header, the directory and the inputs held in memory go out in large
    // writes: a thousand small slides are then a few writes, not a thousand.
    QByteArray pending = directory;
    auto writePending = [&]() {
        if (!writeAll(*library, pending.constData(), pending.size(), &result.systemError)) {
            result.failure = Failure::WriteLibrary;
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
            report(progress, kCodeProgress, processingText(QFileInfo(input.path).fileName()));
            if (pending.size() + input.size > kCopyChunkSize && !pending.isEmpty() && !writePending())
                return result;
            pending.append(input.content);
            continue;
        }
        if (!pending.isEmpty() && !writePending())
            return result;
        QFile file;
        QIODevice* source = input.device;
        if (!source) {
            file.setFileName(input.path);
            errno = 0;
            if (input.path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
                result.failure = Failure::OpenInput;
                result.systemError = errno;
                return result;
            }
            source = &file;
        }
        report(progress, kCodeProgress, processingText(QFileInfo(input.path).fileName()));
        result.failure = copyMeasured(*source, input.size, *library, buffer, &result.systemError, &result.librarySize);
        if (!result.ok())
            return result;
    }
    result.input = -1;
    if (!pending.isEmpty() && !writePending())
        return result;
    return result;
}

} // namespace dz
