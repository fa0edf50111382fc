/*
 * Classifies a file or device as an image library, a slide library or neither, and fills a
 * LibraryDirectory with the listing or the reason for refusal. Both readLibraryDirectory overloads
 * end in readFromStart, which tells the kind from the header bytes and hands the device, left just
 * past the header, to that kind's lister. Sequential devices are first drained into memory, so the
 * listers get a device that can seek.
 */
#include "DzLibraries.h"

#include "KtKernel.h"
#include "imagelib/ImageLibFormat_p.h"
#include "slidelib/SlideLibFormat_p.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

namespace dz {

namespace {

// Sequential devices are collected in bounded chunks: memory grows only with the
// bytes that really arrive.
constexpr qint64 kSequentialChunk = 1 << 20;

QByteArray readToEnd(QIODevice* device)
{
    QByteArray bytes;
    QByteArray chunk(int(kSequentialChunk), Qt::Uninitialized);
    for (;;) {
        const qint64 got = device->read(chunk.data(), kSequentialChunk);
        // An empty or failed read ends the loop only when waiting for more also fails, so a pause
        // in a pipe does not cut the data short.
        if (got <= 0 && !device->waitForReadyRead(-1))
            break;
        if (got > 0)
            bytes.append(chunk.constData(), int(got));
    }
    return bytes;
}

// The kind from the file's first bytes, by the rule of KTLB_GetLibraryTypeHandle.
LibraryDirectory readFromStart(QIODevice* device, qint64 fileSize)
{
    LibraryDirectory directory;
    directory.fileSize = fileSize;
    char head[kSlideLibraryHeaderSize];
    const qint64 got = device->read(head, kImageLibHeaderSize);
    if (got < kImageLibHeaderSize) {
        directory.notALibrary = NotALibraryReason::TooShort;
        return directory;
    }
    // The version test comes first, so an image library shorter than a slide library header is
    // still recognised.
    if (qFromLittleEndian<qint32>(head + imagelib::kVersionOffset) == imagelib::kVersion) {
        directory.kind = LibraryKind::ImageLibrary;
        directory.notALibrary = NotALibraryReason::None;
        imagelib::listImageLibraryEntries(device, head, fileSize, &directory);
        return directory;
    }
    const int rest = kSlideLibraryHeaderSize - kImageLibHeaderSize;
    if (device->read(head + kImageLibHeaderSize, rest) != rest) {
        directory.notALibrary = NotALibraryReason::TooShort;
        return directory;
    }
    if (!slidelib::signatureMatches(head)) {
        directory.notALibrary = NotALibraryReason::NoSignature;
        return directory;
    }
    directory.kind = LibraryKind::SlideLibrary;
    directory.notALibrary = NotALibraryReason::None;
    slidelib::listSlideLibraryEntries(device, fileSize, &directory);
    return directory;
}

} // namespace

// Returns the index of the first match, or -1; of two names equal but for case, a case-insensitive
// search finds the earlier.
int LibraryDirectory::find(const QString& name, Qt::CaseSensitivity sensitivity) const
{
    const CKtString wanted(name);
    for (int i = 0; i < entries.size(); ++i) {
        const bool matches = sensitivity == Qt::CaseSensitive ? entries.at(i).name == name
                                                              : CKtString(entries.at(i).name).compareNoCase(wanted) == 0;
        if (matches)
            return i;
    }
    return -1;
}

LibraryDirectory readLibraryDirectory(QIODevice* device)
{
    if (!device || !device->isReadable())
        return LibraryDirectory();
    if (device->isSequential()) {
        QBuffer buffer;
        // setData has to precede open, since QBuffer ignores it once open.
        buffer.setData(readToEnd(device));
        buffer.open(QIODevice::ReadOnly);
        return readFromStart(&buffer, buffer.size());
    }
    // The caller's position is put back even when the seek to 0 fails.
    const qint64 position = device->pos();
    LibraryDirectory directory;
    if (device->seek(0))
        directory = readFromStart(device, device->size());
    device->seek(position);
    return directory;
}

LibraryDirectory readLibraryDirectory(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return LibraryDirectory();
    return readLibraryDirectory(&file);
}

} // namespace dz
