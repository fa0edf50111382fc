#include "SlideImageHandler.h"

#include "DzDeviceReading.h"
#include "DzDrawing.h"
#include "DzSlide.h"
#include "Slide.h"

#include <QBuffer>
#include <QIODevice>
#include <QRect>
#include <QVariant>
#include <algorithm>
#include <cstring>

namespace dzplugin {

namespace {

// The identification slide writers put in front of every slide; the shared MIME
// package declares the same magic, so desktop and Qt agree on what a slide is.
const QByteArray kSlideIdentification(dz::kSlideIdentification, dz::kSlideIdentificationSize);
// A slide library's header is 32 bytes; a slide's 31, or 34 in the old format.
constexpr int kDetectionBytes = std::max(32, dz::kMaxSlideHeaderSize);

// A sequential device that has nothing yet may still deliver: reading waits this
// long for more before taking what arrived as all there is. Detection never
// waits: Qt asks every plugin about every image any program opens.
constexpr int kSequentialWaitMs = dz::kDeviceWaitMilliseconds;

// What the first bytes say.
SlideContent contentOf(const QByteArray& head)
{
    const dz::SlideHeader header = dz::decodeSlideHeader(head);
    if (header.isSlide && header.identification == kSlideIdentification)
        return SlideContent::Slide;
    QBuffer buffer;
    buffer.setData(head);
    buffer.open(QIODevice::ReadOnly);
    if (dz::readLibraryDirectory(&buffer).kind == dz::LibraryKind::SlideLibrary)
        return SlideContent::Library;
    return SlideContent::None;
}

// The first bytes of a sequential device, waiting for them as reading does.
QByteArray awaitHead(QIODevice* device)
{
    QByteArray head = device->peek(kDetectionBytes);
    for (int wait = 0; device->isSequential() && head.size() < kDetectionBytes && wait < kDetectionBytes;) {
        const QByteArray more = device->peek(kDetectionBytes);
        if (more.size() > head.size()) {
            head = more;
            continue;
        }
        if (!device->waitForReadyRead(kSequentialWaitMs))
            break;
        ++wait;
    }
    return head;
}

// Everything the device holds from its position, if that is at most limit bytes.
bool readRest(QIODevice* device, qint64 limit, QByteArray* out)
{
    dz::DeviceReading reading;
    reading.limit = limit;
    if (device->isSequential()) {
        reading.waitMilliseconds = kSequentialWaitMs;
    } else {
        reading.expected = device->size() - device->pos();
        if (reading.expected < 0)
            return false;
    }
    QByteArray bytes;
    if (!dz::readDevice(device, reading, &bytes).ok())
        return false;
    *out = bytes;
    return true;
}

bool sizeFits(const QSize& size)
{
    return size.width() >= 1 && size.height() >= 1 && size.width() <= kMaxImageSide
        && size.height() <= kMaxImageSide && qint64(size.width()) * size.height() <= kMaxImagePixels;
}

} // namespace

SlideImageHandler::SlideImageHandler() : m_background(Qt::white) {}

qint64 SlideImageHandler::bufferedBytes(const QIODevice* device)
{
    // QIODevice's own count is its buffer alone on a sequential device; subclasses
    // add what the system holds, which only a read could fetch.
    return device->QIODevice::bytesAvailable();
}

SlideContent SlideImageHandler::detect(QIODevice* device)
{
    if (!device || !device->isReadable())
        return SlideContent::None;
    if (!device->isSequential())
        return contentOf(device->peek(kDetectionBytes));
    // Peeking beyond the buffer calls readData, which on a QFile over a pipe or
    // FIFO blocks in read(2) until the writer sends: look at the buffer only.
    const qint64 buffered = bufferedBytes(device);
    if (buffered <= 0)
        return SlideContent::None;
    return contentOf(device->peek(std::min<qint64>(buffered, kDetectionBytes)));
}

SlideContent SlideImageHandler::probe() const
{
    if (!m_probed) {
        m_probe = detect(device());
        m_probed = true;
    }
    return m_probe;
}

bool SlideImageHandler::load() const
{
    if (m_state != State::NotLoaded)
        return m_state == State::Loaded;
    m_state = State::Failed;
    QIODevice* source = device();
    if (!source || !source->isReadable())
        return fail(QStringLiteral("the device cannot be read"));
    // Reading, unlike the probe, waits for a pipe's first bytes.
    m_content = contentOf(awaitHead(source));
    if (m_content == SlideContent::Slide) {
        if (!readRest(source, kMaxSlideBytes, &m_bytes))
            return fail(QStringLiteral("the slide is larger than 256 MiB, or cannot be read"));
        if (!dz::decodeSlideHeader(m_bytes).isSlide)
            return fail(QStringLiteral("the slide's header is cut short"));
    } else if (m_content == SlideContent::Library) {
        if (source->isSequential()) {
            if (!readRest(source, kMaxSlideBytes, &m_bytes))
                return fail(QStringLiteral("the slide library is larger than 256 MiB, or cannot be read"));
            QBuffer buffer(&m_bytes);
            buffer.open(QIODevice::ReadOnly);
            m_directory = dz::readLibraryDirectory(&buffer);
            m_libraryInMemory = true;
        } else {
            m_directory = dz::readLibraryDirectory(source);
        }
        if (m_directory.kind != dz::LibraryKind::SlideLibrary)
            return fail(QStringLiteral("not a slide library"));
        // Only entries inside the file are images; bytes after the signature
        // that run on without an end entry, pointing outside the file, are no
        // directory at all.
        bool damaged = false;
        for (int i = 0; i < m_directory.entries.size(); ++i) {
            if (m_directory.entries.at(i).isSound())
                m_slides.append(i);
            else
                damaged = true;
        }
        if (!m_directory.endEntryPresent && damaged)
            return fail(QStringLiteral("the bytes after the slide library signature make no directory: no end "
                                       "entry, and entries that point outside the file"));
        if (m_slides.isEmpty())
            return fail(m_directory.entries.isEmpty()
                            ? QStringLiteral("the slide library holds no slides")
                            : QStringLiteral("no slide of the library lies inside the file"));
    } else {
        return fail(QStringLiteral("neither a slide nor a slide library"));
    }
    setFormat(m_content == SlideContent::Slide ? QByteArrayLiteral("sld") : QByteArrayLiteral("slb"));
    m_state = State::Loaded;
    return true;
}

int SlideImageHandler::count() const
{
    if (!load())
        return 0;
    return m_content == SlideContent::Slide ? 1 : m_slides.size();
}

bool SlideImageHandler::slideBytes(int index, QByteArray* bytes) const
{
    if (!load() || index < 0 || index >= count())
        return false;
    if (m_content == SlideContent::Slide) {
        *bytes = m_bytes;
        return true;
    }
    if (index == m_cachedIndex) {
        *bytes = m_cachedSlide;
        return true;
    }
    const dz::LibraryEntry& entry = m_directory.entries.at(m_slides.at(index));
    // A sound entry lies wholly inside the file and holds at least a slide header.
    if (entry.size > kMaxSlideBytes)
        return false;
    QByteArray slide;
    if (m_libraryInMemory) {
        slide = m_bytes.mid(int(entry.dataOffset), int(entry.size));
    } else {
        QIODevice* source = device();
        if (!source->seek(entry.dataOffset))
            return false;
        slide = source->read(entry.size);
    }
    if (slide.size() != entry.size)
        return false;
    m_cachedIndex = index;
    m_cachedSlide = slide;
    *bytes = slide;
    return true;
}

QSize SlideImageHandler::ownSize(int index) const
{
    QByteArray bytes;
    if (!slideBytes(index, &bytes))
        return QSize();
    SlideStruct record;
    if (!dz::borrowSlideFile(bytes, &record))
        return QSize();
    return dz::slidePictureSize(record, dz::SlideAspect::Header);
}

QString SlideImageHandler::slideName(int index) const
{
    if (!load() || m_content != SlideContent::Library || index < 0 || index >= count())
        return QString();
    return m_directory.entries.at(m_slides.at(index)).name;
}

int SlideImageHandler::describedImage() const
{
    return qBound(0, m_current, qMax(count() - 1, 0));
}

QImage::Format SlideImageHandler::imageFormat() const
{
    return transparent() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

bool SlideImageHandler::canRead() const
{
    if (m_state == State::NotLoaded) {
        const SlideContent content = probe();
        if (content == SlideContent::None)
            return false;
        setFormat(content == SlideContent::Slide ? QByteArrayLiteral("sld") : QByteArrayLiteral("slb"));
        return true;
    }
    return m_state == State::Loaded && m_current < count();
}

bool SlideImageHandler::read(QImage* image)
{
    if (!image || !load() || m_current >= count())
        return false;
    // Move on even when this image fails, so that a reader walking a library
    // past a damaged slide comes to the end.
    const int index = m_current++;
    QByteArray bytes;
    if (!slideBytes(index, &bytes))
        return false;
    SlideStruct record;
    if (!dz::borrowSlideFile(bytes, &record))
        return false;
    const QSize size = m_scaledSize.isValid() ? m_scaledSize : dz::slidePictureSize(record, dz::SlideAspect::Header);
    if (!sizeFits(size))
        return false;
    QImage drawn(size, imageFormat());
    if (drawn.isNull())
        return false;
    const dz::SlideDrawOptions options =
        dz::SlideDrawOptions::readable(QRect(QPoint(0, 0), size), QColor(m_background.rgb()), transparent());
    if (dz::drawSlide(record, drawn, options) != dz::SlideDrawCode::Drawn)
        return false;
    const QString name = slideName(index);
    if (!name.isEmpty())
        drawn.setText(QStringLiteral("Name"), name);
    *image = drawn;
    return true;
}

bool SlideImageHandler::supportsOption(ImageOption option) const
{
    switch (option) {
    case Size:
    case ScaledSize:
    case BackgroundColor:
    case ImageFormat:
        return true;
    case Name:
    case Description:
        // Only library images have names.
        // Library images have names; a file that failed to load tells why.
        return (m_state == State::NotLoaded ? probe() : m_content) == SlideContent::Library
            || m_state == State::Failed;
    default:
        return false;
    }
}

QVariant SlideImageHandler::option(ImageOption option) const
{
    switch (option) {
    case Size: {
        const QSize size = ownSize(describedImage());
        return size.isValid() ? QVariant(size) : QVariant();
    }
    case ScaledSize:
        return m_scaledSize;
    case BackgroundColor:
        return m_background;
    case ImageFormat:
        return int(imageFormat());
    case Name:
        return slideName(describedImage());
    case Description: {
        // As "key: value" texts, which QImageReader::text() hands on: Qt 5's
        // reader has no other way to pass a handler's reason to its caller.
        if (!load())
            return QStringLiteral("Error: %1").arg(m_error);
        const QString name = slideName(describedImage());
        return name.isEmpty() ? QString() : QStringLiteral("Name: %1").arg(name);
    }
    default:
        return QVariant();
    }
}

void SlideImageHandler::setOption(ImageOption option, const QVariant& value)
{
    if (option == ScaledSize) {
        m_scaledSize = value.toSize();
    } else if (option == BackgroundColor) {
        const QColor colour = value.value<QColor>();
        m_background = colour.isValid() ? colour : QColor(Qt::white);
    }
}

QString SlideImageHandler::errorString() const
{
    return m_error;
}

bool SlideImageHandler::fail(const QString& reason) const
{
    m_error = reason;
    m_state = State::Failed;
    return false;
}

int SlideImageHandler::imageCount() const
{
    return count();
}

int SlideImageHandler::currentImageNumber() const
{
    return m_current;
}

bool SlideImageHandler::jumpToImage(int imageNumber)
{
    if (imageNumber < 0 || imageNumber >= count())
        return false;
    m_current = imageNumber;
    return true;
}

bool SlideImageHandler::jumpToNextImage()
{
    return jumpToImage(m_current + 1);
}

} // namespace dzplugin
