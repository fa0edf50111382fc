// The image plugin's handler, as QImageReader drives it: the input on a
// random-access device and on a pipe, its size, count, names and every image read
// (at a small scaled size where the slide's own would be large), with the last
// byte choosing a background. Besides not crashing: both devices give the same
// answers and pixels, a picture has the size asked for, and the images of a
// library carry the names its directory holds.

#include "FuzzSupport.h"
#include "SlideImageHandler.h"

#include "DoZuvoze.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QVariant>
#include <cstring>

namespace {

// Sequential, delivering a few bytes at a time.
class Pipe : public QIODevice
{
public:
    explicit Pipe(const QByteArray& bytes) : m_bytes(bytes) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = qMin<qint64>(qMin<qint64>(maxSize, 13), m_bytes.size() - m_delivered);
        std::memcpy(data, m_bytes.constData() + m_delivered, size_t(count));
        m_delivered += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_delivered = 0;
};

constexpr int kMaxImagesRead = 8;
constexpr int kMaxOwnSide = 256;

struct Seen
{
    int count = 0;
    QList<QImage> images;
    QStringList names;
};

Seen readAll(QIODevice* device, const QColor& background, int scaledSide)
{
    Seen seen;
    dzplugin::SlideImageHandler handler;
    handler.setDevice(device);
    handler.canRead();
    handler.setOption(QImageIOHandler::BackgroundColor, background);
    seen.count = handler.imageCount();
    for (int i = 0; i < qMin(seen.count, kMaxImagesRead); ++i) {
        if (!handler.jumpToImage(i))
            __builtin_trap();
        const QSize own = handler.option(QImageIOHandler::Size).toSize();
        const bool small = own.isValid() && own.width() <= kMaxOwnSide && own.height() <= kMaxOwnSide;
        const QSize asked = small ? QSize() : QSize(scaledSide, scaledSide / 2 + 1);
        handler.setOption(QImageIOHandler::ScaledSize, asked);
        seen.names << handler.option(QImageIOHandler::Name).toString();
        QImage image;
        if (handler.read(&image)) {
            if (image.size() != (asked.isValid() ? asked : own) || handler.currentImageNumber() != i + 1)
                __builtin_trap();
            if (image.text(QStringLiteral("Name")) != seen.names.last())
                __builtin_trap();
        } else if (!image.isNull()) {
            __builtin_trap();
        }
        seen.images << image;
    }
    if (handler.jumpToImage(seen.count) || handler.jumpToImage(-1))
        __builtin_trap();
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::setUp(false);
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const uint8_t choice = size > 0 ? data[size - 1] : 0;
    const QColor background(choice, 255 - choice, 90, choice & 1 ? 0 : 255);
    const int scaledSide = 1 + choice % 48;

    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    const Seen fromFile = readAll(&file, background, scaledSide);
    Pipe pipe(bytes);
    const Seen fromPipe = readAll(&pipe, background, scaledSide);
    if (fromFile.count != fromPipe.count || fromFile.names != fromPipe.names || fromFile.images != fromPipe.images)
        __builtin_trap();

    // A library's images carry the names of its directory, in its order.
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(&file);
    if (directory.kind == dz::LibraryKind::SlideLibrary && fromFile.count == directory.entries.size()) {
        for (int i = 0; i < fromFile.names.size(); ++i) {
            if (fromFile.names.at(i) != directory.entries.at(i).name)
                __builtin_trap();
        }
    }
    return 0;
}
