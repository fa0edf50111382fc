/*
 * Draws a slide or a bitmap into a picture in memory and passes the finished picture on to be
 * saved. Both ways settle the size, refuse one beyond the tool's limits before allocating, get
 * their pixels from canvas, paint, and end in save. A failure on the way returns fail's exit code
 * before save is reached, so no half-drawn picture is written. The alpha probe and the PNG level
 * reader stand apart from this path and serve the checking of options.
 */
#include "RasterOutput.h"

#include "RenderSource.h"
#include "ToolOptionValues.h"
#include "ToolOutputTarget.h"
#include "ToolReporting.h"
#include "ToolText.h"

#include "DzDrawing.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace dztool {
namespace {

// 1 GiB, 768 MiB, 2.5 KiB: what a picture of size takes in memory.
QString memoryText(qint64 bytes)
{
    static const char* const units[] = {"bytes", "KiB", "MiB", "GiB"};
    int unit = 0;
    qint64 scale = 1;
    // Climbs while the next unit still gives at least 1, and stops at GiB, the last one. A
    // 1000x1000 picture takes 4000000 bytes: scale ends at 1048576, the division leaves a
    // remainder, and the text is 3.8 MiB.
    while (unit < 3 && bytes >= scale * 1024) {
        scale *= 1024;
        ++unit;
    }
    const bool whole = bytes % scale == 0;
    const QString amount = whole ? QString::number(bytes / scale) : QString::number(double(bytes) / double(scale), 'f', 1);
    return QStringLiteral("%1 %2").arg(amount, QLatin1String(units[unit]));
}

// A picture of size, its pixels not yet set; null (reported) when it cannot be allocated.
QImage canvas(const RenderSource& source, const QSize& size, bool alpha, int* exitCode)
{
    // Transparency is painted premultiplied, the raster engine's fast format.
    QImage image(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // A null QImage is how Qt reports that the memory was not there. exitCode is written only in
    // this case. Both formats take 4 bytes a pixel, and the product is formed in qint64 because
    // width times height times 4 can pass the range of int.
    if (image.isNull())
        *exitCode = fail(source.subject, dozuvoze::tr("cannot allocate a %1x%2 picture (%3)")
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(memoryText(qint64(size.width()) * size.height() * 4)));
    return image;
}

int save(const QImage& image, const RasterTarget& target)
{
    QString error;
    if (!saveImage(image, target.output, target.format, &error, target.pngLevel))
        return fail(target.output->path(), error);
    return 0;
}

QString emptyAreaReason(const QSize& size, const DrawingChoice& drawing)
{
    if (drawing.hostView)
        return dozuvoze::tr("at %1x%2 the host application's fitting leaves the slide no pixels; give a larger --size")
            .arg(size.width())
            .arg(size.height());
    return dozuvoze::tr("the slide's drawing area is empty");
}

int renderSlide(const RenderSource& source, const RasterTarget& target)
{
    // A size given on the command line wins; otherwise the slide's own size is used, which depends
    // on the aspect chosen in target.drawing.
    const QSize size = target.sizeGiven ? target.size : source.slideSize(target.drawing);
    if (!sizeFits(size))
        return fail(source.subject, source.about(dozuvoze::tr("the slide's own size %1x%2 is too large; give a smaller --size")
                                                     .arg(size.width())
                                                     .arg(size.height())));
    const DrawingChoice& drawing = target.drawing;
    int exitCode = 0;
    QImage image = canvas(source, size, drawing.transparent, &exitCode);
    if (image.isNull())
        return exitCode;
    // The drawing area covers the whole picture. canvas returns pixels that are not yet set, so
    // when the options do not have the target filled, it has to be filled here before drawing
    // starts.
    const dz::SlideDrawOptions options = drawing.options(QRect(QPoint(0, 0), size));
    // The host's functions draw over what the pixmap holds and sample it.
    if (!options.fillTarget)
        image.fill(drawing.canvasColour());
    // There is no default branch, so a compiler that checks switches over enums can point out a
    // code added to the library later. Every code but Drawn returns here.
    switch (dz::drawSlide(source.slide.record(), image, options)) {
    case dz::SlideDrawCode::Drawn:
        break;
    case dz::SlideDrawCode::EmptyArea:
        return fail(source.subject, source.about(emptyAreaReason(size, drawing)));
    case dz::SlideDrawCode::CutShort:
        return fail(source.subject, source.about(examineSlide(source.slide.record()).refusal));
    case dz::SlideDrawCode::NoSlide:
        return fail(source.subject, source.about(dozuvoze::tr("not a slide")));
    case dz::SlideDrawCode::UnusableTarget:
    case dz::SlideDrawCode::BackgroundUnknown:
        return fail(source.subject, source.about(dozuvoze::tr("cannot draw into a %1x%2 picture")
                                                     .arg(size.width())
                                                     .arg(size.height())));
    }
    // Slides leave every pixel either opaque or cleared to 0, which reads the same
    // premultiplied or not: the writers need not convert.
    if (drawing.transparent)
        image.reinterpretAsFormat(QImage::Format_ARGB32);
    // QImageWriter offers every format to each image plugin before its own
    // writers, loading all of them (and Qt Svg and Qt Widgets with them) for one
    // PNG. A slide's picture in a format Qt Gui writes itself needs none.
    if (imageFormatIsBuiltIn(target.format))
        QCoreApplication::setLibraryPaths({});
    // Clearing the library paths affects the whole process and is not undone here; it comes after
    // the drawing and just before the write.
    return save(image, target);
}

// A bitmap keeps its own size, or is scaled with its proportions kept and centred
// in the --size given; the background shows around it and through transparency.
int renderBitmap(const RenderSource& source, const RasterTarget& target)
{
    const QSize size = target.sizeGiven ? target.size : source.bitmap.size();
    if (!sizeFits(size))
        return fail(source.subject, source.about(dozuvoze::tr("the bitmap's size %1x%2 is too large; give a smaller --size")
                                                     .arg(size.width())
                                                     .arg(size.height())));
    int exitCode = 0;
    QImage image = canvas(source, size, target.drawing.transparent, &exitCode);
    if (image.isNull())
        return exitCode;
    // Needed in every case, since the bitmap may cover only part of the canvas or be see-through,
    // and the pixels are not yet set.
    image.fill(target.drawing.canvasColour());
    // A 200x100 bitmap in a 300x300 picture is fitted to 300x150 and placed at (0, 75). Without a
    // given size both sizes are equal, and the bitmap lands at (0, 0) unscaled.
    const QSize fitted = source.bitmap.size().scaled(size, Qt::KeepAspectRatio);
    const QRect placed(QPoint((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(placed, source.bitmap);
    // Ends the painting before save reads the image.
    painter.end();
    return save(image, target);
}

} // namespace

bool formatKeepsAlpha(const QByteArray& format)
{
    // Tries the format instead of keeping a list: one fully transparent and one opaque red pixel
    // are written to memory and read back.
    QImage probe(2, 1, QImage::Format_ARGB32);
    probe.setPixel(0, 0, qRgba(0, 0, 0, 0));
    probe.setPixel(1, 0, qRgba(255, 0, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&buffer, format);
    if (!writer.write(probe))
        return false;
    buffer.close();
    const QImage back = QImage::fromData(bytes, format.constData());
    // The first pixel shows whether transparency survived, the second that opaque colour did, so a
    // format that alters the red fails as well. A format that Qt writes but cannot read back gives
    // a null image, whose size differs from the probe's.
    return back.size() == probe.size() && qAlpha(back.pixel(0, 0)) == 0 && back.pixel(1, 0) == qRgba(255, 0, 0, 255);
}

QString formatsKeepingAlpha()
{
    QStringList names;
    // Each call encodes the probe once for every format Qt lists; nothing is remembered between
    // calls.
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        if (formatKeepsAlpha(format))
            names << QString::fromLatin1(format);
    }
    return names.join(QLatin1String(", "));
}

QCommandLineOption pngLevelOption()
{
    // The option carries no default value of its own: readPngLevel supplies it, and the help text
    // names the same constant.
    return QCommandLineOption(QStringLiteral("png-level"),
                              dozuvoze::tr("zlib's compression level for PNG: %1 (stored, fastest) to %2 (smallest, "
                                       "slowest), default %3. Other formats do not use it.")
                                  .arg(dz::kMinPngLevel)
                                  .arg(dz::kMaxPngLevel)
                                  .arg(dz::kDefaultPngLevel),
                              QStringLiteral("LEVEL"));
}

bool readPngLevel(const QCommandLineParser& parser, const QCommandLineOption& option, int* level, QString* problem)
{
    *level = dz::kDefaultPngLevel;
    // level already holds the default here, and keeps it when a value is refused below.
    if (!parser.isSet(option))
        return true;
    const QString text = parser.value(option);
    bool ok = false;
    const int value = text.toInt(&ok);
    // toInt gives 0 for text that is no number, so ok is tested besides the range; "fast" must not
    // pass as a level of 0.
    if (!ok || value < dz::kMinPngLevel || value > dz::kMaxPngLevel) {
        *problem = dozuvoze::tr("--png-level %1: not a compression level; give %2 to %3")
                       .arg(text)
                       .arg(dz::kMinPngLevel)
                       .arg(dz::kMaxPngLevel);
        return false;
    }
    *level = value;
    return true;
}

int renderRaster(const RenderSource& source, const RasterTarget& target)
{
    // isBitmap decides which part of source is read: the bitmap, or the slide record.
    return source.isBitmap ? renderBitmap(source, target) : renderSlide(source, target);
}

} // namespace dztool
