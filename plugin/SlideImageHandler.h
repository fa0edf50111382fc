#ifndef DOZUVOZE_PLUGIN_SLIDEIMAGEHANDLER_H
#define DOZUVOZE_PLUGIN_SLIDEIMAGEHANDLER_H

// Reads slides ("sld") and slide libraries ("slb", one image per slide) for
// QImageReader. The handler only adapts the library's extension API to Qt: the
// header decoder tells a slide, the directory reader lists a library and finds
// each slide's bytes, drawSlide draws. It parses nothing itself.
//
// The content decides, never the file name or the format asked for: a slide is
// told by the identification "AutoCAD Slide" CR LF ^Z NUL and a right byte-order
// test number, a slide library by its signature, as the library's readers accept
// it. Detection only peeks at what is there and never waits, so it costs nothing
// on a pipe that has sent nothing yet; reading then waits for the data.
//
// Every image is drawn as `dozuvoze render` draws it, with the readable options:
// by default at the slide's own size on opaque white; ScaledSize and
// BackgroundColor change that (docs/desktop.md gives the rules).
//
// read() draws the current image and moves on to the next one, so that reading
// while canRead() walks a library; jumpToImage(i) followed by read() gives slide
// i. Each library image carries the slide's name as its text "Name" (and as the
// Description "Name: ...").
//
// Memory stays bounded by what the input really holds: a slide is read whole, up
// to kMaxSlideBytes; a library on a random-access device is listed and then read
// one slide at a time, on a sequential device it is read whole, up to the same
// limit. Pictures are at most the library's picture limits (DzLimits.h); a slide
// larger at its own size has no Size and is read only at a scaled size, its
// Description telling the library's reason ("Error: ..."). Whatever the bytes, a failure is a false result (QImageReader then reports an
// error and gives a null image), never a message.

#include "DzLibraries.h"
#include "DzLimits.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>
#include <QString>
#include <QVector>

class QIODevice;

namespace dzplugin {

// The plugin's own memory bound for a slide or a streamed library.
constexpr qint64 kMaxSlideBytes = qint64(256) << 20;

enum class SlideContent { None, Slide, Library };

class SlideImageHandler : public QImageIOHandler
{
public:
    SlideImageHandler();

    // What the device holds from its current position, without consuming it and
    // without waiting: only the bytes that are there already count, on a
    // sequential device those in QIODevice's buffer (whatever the device's class,
    // never a read of the device itself).
    static SlideContent detect(QIODevice* device);
    // The bytes QIODevice holds in its buffer for a sequential device.
    static qint64 bufferedBytes(const QIODevice* device);
    // Why the file could not be read (empty while it could): a library whose
    // bytes after the signature make no directory, one whose slides all lie
    // outside the file, a slide cut short. QImageReader::text("Error") gives it.
    QString errorString() const;

    bool canRead() const override;
    bool read(QImage* image) override;

    bool supportsOption(ImageOption option) const override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;

    int imageCount() const override;
    int currentImageNumber() const override;
    bool jumpToImage(int imageNumber) override;
    bool jumpToNextImage() override;

private:
    enum class State { NotLoaded, Loaded, Failed };

    // Reads the slide, or lists the library, once; false when the device holds neither.
    bool load() const;
    // Records reason for a failed load; false.
    bool fail(const QString& reason) const;
    // detect() of the device, asked once.
    SlideContent probe() const;
    int count() const;
    // The bytes of image index as a slide file holds them; false for a damaged entry.
    bool slideBytes(int index, QByteArray* bytes) const;
    // The own size of image index; an invalid size, with the library's reason in
    // *refusal when that is why, when it has none.
    QSize ownSize(int index, QString* refusal = nullptr) const;
    // Why image index cannot be read at the size asked; empty when it can.
    QString imageProblem(int index) const;
    QString slideName(int index) const;
    // The image that Size, Name and Description describe: the next to be read, or
    // the last once all were read (so a single slide keeps its size after read()).
    int describedImage() const;
    bool transparent() const { return m_background.alpha() == 0; }
    QImage::Format imageFormat() const;

    mutable State m_state = State::NotLoaded;
    mutable SlideContent m_content = SlideContent::None;
    // The slide file; or the whole library, when it came from a sequential device.
    mutable QByteArray m_bytes;
    mutable bool m_libraryInMemory = false;
    mutable dz::LibraryDirectory m_directory;
    // The library's entries that lie inside the file, the images, by directory index.
    mutable QVector<int> m_slides;
    mutable QString m_error;
    // Why the last read() of an image failed, where the library gave a reason.
    QString m_imageError;
    mutable bool m_probed = false;
    mutable SlideContent m_probe = SlideContent::None;
    // The last slide of a library read, so that Size and read() take it once.
    mutable int m_cachedIndex = -1;
    mutable QByteArray m_cachedSlide;

    int m_current = 0;
    QSize m_scaledSize;
    QColor m_background;
};

} // namespace dzplugin

#endif
