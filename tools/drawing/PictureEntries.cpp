/*
 * Gathers the entries of libraries and single slide files into one list, and later loads, decodes
 * or copies them from the files held open. Collecting comes first: the entries of one input share
 * its open file through a shared_ptr, which keeps the file open as long as an entry refers to it.
 * Loading then needs nothing but an entry's offset and size. The loaders return a reason, empty on
 * success, and leave the reporting to the caller, while collecting reports its own errors and
 * returns an exit code.
 */
#include "PictureEntries.h"

#include "DrawingChoice.h"
#include "RenderSource.h"
#include "DzSlideValue.h"
#include "ToolInput.h"
#include "ToolOptionValues.h"
#include "ToolReporting.h"
#include "ToolSearchRule.h"
#include "ToolText.h"

#include "CDoZuvoze.h"
#include "DzDrawing.h"
#include "DzLibraries.h"
#include "DzReading.h"
#include "DzSlide.h"
#include "Slide.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <unistd.h>

namespace dztool {
namespace {

// Reads length bytes at offset from the open input; false when fewer are there.
bool readAt(const OpenInput& input, qint64 offset, qint64 length, QByteArray* bytes, int* error)
{
    *error = 0;
    // Checked before the cast to int below, which would otherwise cut a large length down. Here
    // bytes stays as it was and error is 0.
    if (offset < 0 || length < 0 || length > std::numeric_limits<int>::max())
        return false;
    bytes->resize(int(length));
    qint64 done = 0;
    // pread may deliver fewer bytes than asked for, so the loop goes on until the length is
    // reached. It does not move the file position, so it cannot disturb a slide being read on
    // another thread.
    while (done < length) {
        const ssize_t got = ::pread(input.file.handle(), bytes->data() + done, size_t(length - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // 0 means the end of the file and leaves error at 0, which is how callers tell a short
        // file from a failed read. bytes is trimmed to what did arrive, and collectPictureEntries
        // relies on that for files shorter than the largest header.
        if (got <= 0) {
            *error = got < 0 ? errno : 0;
            bytes->resize(int(done));
            return false;
        }
        done += got;
    }
    return true;
}

void addLibraryEntries(const QString& library, const std::shared_ptr<OpenInput>& file,
                       const dz::LibraryDirectory& directory, PictureInputs* collected)
{
    // A directory without its end entry is a warning, not a failure: the whole entries found are
    // still collected below.
    if (directory.kind == dz::LibraryKind::SlideLibrary && !directory.endEntryPresent)
        warn(library, dozuvoze::tr("the directory has no end entry; the %1 whole entries before the end of the file are "
                               "taken").arg(directory.entries.size()));
    // An image library's faults are worded by the library; the check for no slides applies to the
    // other kind. A slide library with neither entries nor an end entry gets both warnings.
    if (directory.kind == dz::LibraryKind::ImageLibrary) {
        const QString problem = dz::imageLibraryReason(directory);
        if (!problem.isEmpty())
            warn(library, problem);
    } else if (directory.entries.isEmpty()) {
        warn(library, dozuvoze::tr("the slide library holds no slides"));
    }
    for (const dz::LibraryEntry& libraryEntry : directory.entries) {
        PictureEntry entry;
        // Assigns just the base part, the place in the file. The fields PictureEntry adds are set
        // after it, and wholeFile stays false.
        static_cast<dz::EntryPlace&>(entry) = dz::entryPlace(libraryEntry);
        entry.source = library;
        entry.file = file;
        collected->entries.append(entry);
    }
}

} // namespace

// Stops at the first input that fails. What earlier inputs added stays in collected, so the result
// has to be checked before the entries are used.
int collectPictureEntries(const QStringList& inputs, PictureInputs* collected)
{
    for (const QString& input : inputs) {
        const QString resolved = resolveLibraryPath(input);
        if (resolved.isEmpty())
            return fail(input, libraryNotFoundReason(input));
        auto file = std::make_shared<OpenInput>();
        const QString openProblem = openInput(resolved, &file->file);
        if (!openProblem.isEmpty())
            return fail(resolved, openProblem);
        // Entries are read by their offsets after the directory: a pipe would be empty by then.
        if (regularFileSize(file->file) < 0)
            return fail(resolved, dozuvoze::tr("not a regular file; libraries and slides are read from files"));
        // sources and identities grow together, so the same index in both means the same file.
        collected->sources << resolved;
        collected->identities << identityOf(file->file.handle());
        // The library reading is tried first; an input counts as a slide file only after its
        // directory turned out to be of neither kind.
        const dz::LibraryDirectory directory = dz::readLibraryDirectory(&file->file);
        if (directory.kind != dz::LibraryKind::Neither) {
            addLibraryEntries(resolved, file, directory, collected);
            continue;
        }
        // A library found on the search path is no slide file; a stream's private
        // copy is the input itself.
        if (shownPath(resolved) != input)
            return fail(resolved, dz::notALibraryReason(directory));
        QByteArray header;
        int error = 0;
        // The result is ignored on purpose: a small slide file may end before kMaxSlideHeaderSize
        // bytes, which gives false with error 0. The bytes that arrived are then judged by
        // slideHeaderReason.
        readAt(*file, 0, dz::kMaxSlideHeaderSize, &header, &error);
        if (error != 0)
            return fail(input, dozuvoze::tr("cannot read: %1").arg(systemErrorText(error)));
        const QString headerProblem = dz::slideHeaderReason(header);
        if (!headerProblem.isEmpty())
            return fail(input, dozuvoze::tr("neither a library nor a slide (%1)").arg(headerProblem));
        PictureEntry entry;
        entry.source = input;
        entry.file = file;
        // Only the last suffix goes: plan.v2.sld is named plan.v2.
        entry.name = QFileInfo(input).completeBaseName();
        entry.wholeFile = true;
        entry.size = regularFileSize(file->file);
        collected->entries.append(entry);
    }
    return 0;
}

QString loadSlide(const PictureEntry& entry, dz::Slide* slide)
{
    if (entry.size > std::numeric_limits<int32_t>::max())
        return dozuvoze::tr("too large to be a slide (%1 bytes)").arg(entry.size);
    {
        // Held across both the seek and the read, since they share the file's one position.
        // Without it, two threads loading from the same library could read at each other's
        // offsets.
        QMutexLocker locked(&entry.file->mutex);
        QFile& file = entry.file->file;
        if (!file.seek(entry.offset))
            return dozuvoze::tr("cannot read: %1").arg(file.errorString());
        // The reader takes the slide's length, as the lookups set it; it reads
        // slides of either format.
        return dz::Slide::read(&file, entry.size, slide).reason;
    }
}

QString loadBitmap(const PictureEntry& entry, QImage* image)
{
    // The limit is 1073741823 bytes, tested before readAt sets aside memory for the whole entry.
    if (entry.size > std::numeric_limits<int>::max() / 2)
        return dozuvoze::tr("too large for a bitmap the tool can decode (%1 bytes)").arg(entry.size);
    QByteArray bytes;
    int error = 0;
    if (!readAt(*entry.file, entry.offset, entry.size, &bytes, &error))
        return error != 0 ? dozuvoze::tr("cannot read: %1").arg(systemErrorText(error))
                          : dozuvoze::tr("its data run past the end of the file");
    // As the library hands bitmap entries to QPixmap: the format told by the bytes.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A few bytes may claim a picture of gigabytes.
    const QSize size = reader.size();
    // size() comes from the picture's header, before any pixels are decoded. When the format
    // cannot tell it, the size is invalid and the decision is left to the read below.
    if (size.isValid() && !sizeFits(size))
        return dozuvoze::tr("the bitmap claims %1x%2 pixels, more than the tool draws (%3 on a side, %4 in all)")
            .arg(size.width())
            .arg(size.height())
            .arg(kMaxImageSide)
            .arg(kMaxImagePixels);
    if (!reader.read(image) || image->isNull())
        return dozuvoze::tr("the bitmap does not decode as an image");
    return QString();
}

// Copies in pieces of at most 1 MiB, so memory use does not grow with the entry: 2.5 MiB goes out
// as 1, 1 and 0.5 MiB. An entry of size 0 writes nothing and succeeds. After a failure the target
// may already hold the earlier pieces.
bool copyEntryBytes(const PictureEntry& entry, QIODevice* target, QString* error, bool* targetFailed)
{
    constexpr qint64 kChunk = qint64(1) << 20;
    *targetFailed = false;
    for (qint64 done = 0; done < entry.size;) {
        QByteArray chunk;
        int readError = 0;
        if (!readAt(*entry.file, entry.offset + done, std::min(kChunk, entry.size - done), &chunk, &readError)) {
            *error = readError != 0 ? dozuvoze::tr("cannot read: %1").arg(systemErrorText(readError))
                                    : dozuvoze::tr("the data run past the end of the file");
            return false;
        }
        // A short write counts as a failure of the target, as does -1.
        if (target->write(chunk) != chunk.size()) {
            *error = dozuvoze::tr("cannot write: %1").arg(target->errorString());
            *targetFailed = true;
            return false;
        }
        done += chunk.size();
    }
    return true;
}

QString slideDrawProblem(const dz::Slide& slide)
{
    return examineSlide(slide).refusal;
}

QString ownSizeRefusal(const dz::OwnSizeStatus& own)
{
    // A smaller --size helps only against a size that is too large; other reasons are passed on
    // unchanged, and an empty one still means success.
    if (own.code == dz::OwnSizeProblem::TooLarge)
        return dozuvoze::tr("%1; give a smaller --size").arg(own.reason);
    return own.reason;
}

QString ownSlideSize(const dz::Slide& slide, const DrawingChoice& drawing, QSize* size)
{
    return ownSizeRefusal(dz::slideOwnSize(slide.record(), drawing.drawnAspect(), size));
}

QString printableName(const QString& name)
{
    QString shown;
    shown.reserve(name.size());
    // Goes by code points, not UTF-16 units, so that a character stored as a surrogate pair is
    // classed as one character and not as two surrogates.
    for (const uint codePoint : name.toUcs4()) {
        switch (QChar::category(codePoint)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            // One mark for each code point: an escape character followed by [31m shows as U+FFFD
            // and then the harmless text [31m.
            shown += QChar(QChar::ReplacementCharacter);
            break;
        default:
            // Code points above U+FFFF go back as a pair: U+1F600 becomes D83D DE00.
            if (QChar::requiresSurrogates(codePoint)) {
                shown += QChar(QChar::highSurrogate(codePoint));
                shown += QChar(QChar::lowSurrogate(codePoint));
            } else {
                shown += QChar(codePoint);
            }
        }
    }
    return shown;
}

} // namespace dztool
