#include "SlideImageHandler.h"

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
const QByteArray kSlideIdentification("AutoCAD Slide\r\n\x1a\0", 17);
// A slide library's header is 32 bytes; a slide's 31, or 34 in the old format.
constexpr int kDetectionBytes = std::max(32, dz::kMaxSlideHeaderSize);

// A sequential device that has nothing yet may still deliver: wait this long for
// more before taking what arrived as all there is. Detection waits less, since
// Qt asks every plugin about data that may be any other format's.
constexpr int kSequentialWaitMs = 30000;
constexpr int kDetectionWaitMs = 5000;
constexpr qint64 kReadChunk = qint64(1) << 20;

// Everything the device holds from its position, if that is at most limit bytes.
bool readRest(QIODevice* device, qint64 limit, QByteArray* out)
{
    if (!device->isSequential()) {
        const qint64 remaining = device->size() - device->pos();
        if (remaining < 0 || remaining > limit)
            return false;
        QByteArray bytes(int(remaining), Qt::Uninitialized);
        if (device->read(bytes.data(), remaining) != remaining)
            return false;
        *out = bytes;
        return true;
    }
    QByteArray bytes;
    QByteArray chunk(int(kReadChunk), Qt::Uninitialized);
    for (;;) {
        const qint64 got = device->read(chunk.data(), kReadChunk);
        if (got < 0)
            break;
        if (got == 0) {
            if (!device->waitForReadyRead(kSequentialWaitMs))
                break;
            continue;
        }
        if (bytes.size() + got > limit)
            return false;
        bytes.append(chunk.constData(), int(got));
    }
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

SlideContent SlideImageHandler::detect(QIODevice* device)
{
    if (!device || !device->isReadable())
        return SlideContent::None;
    QByteArray head = device->peek(kDetectionBytes);
    // A pipe may deliver its first bytes in pieces: peek again while it brings
    // more, and wait for it a while when it has nothing yet.
    for (int wait = 0; device->isSequential() && head.size() < kDetectionBytes && wait < kDetectionBytes;) {
        const QByteArray more = device->peek(kDetectionBytes);
        if (more.size() > head.size()) {
            head = more;
            continue;
        }
        if (!device->waitForReadyRead(kDetectionWaitMs))
            break;
        ++wait;
    }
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

bool SlideImageHandler::load() const
{
    if (m_state != State::NotLoaded)
        return m_state == State::Loaded;
    m_state = State::Failed;
    QIODevice* source = device();
    m_content = detect(source);
    if (m_content == SlideContent::Slide) {
        if (!readRest(source, kMaxSlideBytes, &m_bytes) || !dz::decodeSlideHeader(m_bytes).isSlide)
            return false;
    } else if (m_content == SlideContent::Library) {
        if (source->isSequential()) {
            if (!readRest(source, kMaxSlideBytes, &m_bytes))
                return false;
            QBuffer buffer(&m_bytes);
            buffer.open(QIODevice::ReadOnly);
            m_directory = dz::readLibraryDirectory(&buffer);
            m_libraryInMemory = true;
        } else {
            m_directory = dz::readLibraryDirectory(source);
        }
        if (m_directory.kind != dz::LibraryKind::SlideLibrary)
            return false;
    } else {
        return false;
    }
    setFormat(m_content == SlideContent::Slide ? QByteArrayLiteral("sld") : QByteArrayLiteral("slb"));
    m_state = State::Loaded;
    return true;
}

int SlideImageHandler::count() const
{
    if (!load())
        return 0;
    return m_content == SlideContent::Slide ? 1 : m_directory.entries.size();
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
    const dz::LibraryEntry& entry = m_directory.entries.at(index);
    // A sound entry lies wholly inside the file and holds at least a slide header.
    if (!entry.isSound() || entry.size > kMaxSlideBytes)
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
    return m_directory.entries.at(index).name;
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
        const SlideContent content = detect(device());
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
    if (dz::drawSlide(record, drawn, options) != dz::SlideDrawResult::Drawn)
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
        return (m_state == State::NotLoaded ? detect(device()) : m_content) == SlideContent::Library;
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
