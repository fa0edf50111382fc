#include "DzLibraries.h"

#include "DzDeviceReading.h"
#include "KtKernel.h"
#include "libraries/EntryNames_p.h"
#include "libraries/ImageLibFormat_p.h"
#include "libraries/SlideLibFormat_p.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <algorithm>

namespace dz {

namespace {

// Sequential devices are read to their end. Only their first kSequentialKept bytes
// are kept, enough for any directory worth listing; the rest is counted, so that
// entries are still judged against the whole size.
constexpr qint64 kSequentialKept = qint64(256) << 20;

QByteArray readToEnd(QIODevice* device, qint64* total)
{
    QByteArray kept;
    DeviceReading reading;
    reading.limit = kSequentialKept;
    reading.waitMilliseconds = kDeviceWaitMilliseconds;
    reading.readPastLimit = true;
    // A failed read ends the device like its end does: what arrived is listed.
    *total = readDevice(device, reading, &kept).bytesRead;
    return kept;
}

// The kind from the file's first bytes, by the rule of KTLB_GetLibraryTypeHandle.
LibraryDirectory readFromStart(QIODevice* device, qint64 fileSize)
{
    LibraryDirectory directory;
    directory.fileSize = fileSize;
    char head[kSlideLibraryHeaderSize];
    const qint64 got = device->read(head, kImageLibHeaderSize);
    if (got < kImageLibHeaderSize) {
        directory.notALibrary = NotALibraryCode::TooShort;
        return directory;
    }
    if (qFromLittleEndian<qint32>(head + imagelib::kVersionOffset) == imagelib::kVersion) {
        directory.kind = LibraryKind::ImageLibrary;
        directory.notALibrary = NotALibraryCode::None;
        imagelib::listImageLibraryEntries(device, head, fileSize, &directory);
        return directory;
    }
    const int rest = kSlideLibraryHeaderSize - kImageLibHeaderSize;
    if (device->read(head + kImageLibHeaderSize, rest) != rest) {
        directory.notALibrary = NotALibraryCode::TooShort;
        return directory;
    }
    if (!slidelib::signatureMatches(head)) {
        directory.notALibrary = NotALibraryCode::NoSignature;
        return directory;
    }
    directory.kind = LibraryKind::SlideLibrary;
    directory.notALibrary = NotALibraryCode::None;
    slidelib::listSlideLibraryEntries(device, fileSize, &directory);
    return directory;
}

} // namespace

int LibraryDirectory::find(const QString& name, Qt::CaseSensitivity sensitivity) const
{
    const internal::ReaderNameMatcher wanted(name);
    for (int i = 0; i < entries.size(); ++i) {
        const bool matches =
            sensitivity == Qt::CaseSensitive ? entries.at(i).name == name : wanted.matchesName(entries.at(i).name);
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
        qint64 total = 0;
        QBuffer buffer;
        buffer.setData(readToEnd(device, &total));
        buffer.open(QIODevice::ReadOnly);
        return readFromStart(&buffer, total);
    }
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
