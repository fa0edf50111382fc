// The drawing choice and the reasons a slide is not drawn (DzDrawingChoice.h).

#include "DzDrawingChoice.h"

#include "DzLimits.h"
#include "DzSlide.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace dz {
namespace {

// The header's identification as it would be written in C: "AutoCAD Slide\r\n^Z\0".
QString identificationText(const QByteArray& identification)
{
    QString text;
    for (const char c : identification) {
        // Where char is signed, bytes from 0x80 up would be negative and miss the range tests, so
        // the unsigned value is compared and printed: 0xE9 becomes \xe9 and 0x07 becomes \x07.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\r')
            text += QLatin1String("\\r");
        else if (byte == '\n')
            text += QLatin1String("\\n");
        else if (byte == 0x1A)
            text += QLatin1String("^Z");
        else if (byte == 0)
            text += QLatin1String("\\0");
        else if (byte >= 0x20 && byte < 0x7F)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return text;
}

// Receives the walk's closing report and keeps it. Records get no handling of their own here,
// since examineSlide needs only how and where the data end.
struct DataEndOnly : SlideRecordVisitor
{
    SlideDataEnd dataEnd;
    void end(const SlideDataEnd& end) override { dataEnd = end; }
};

QString emptyAreaText(const SlideHeader& header)
{
    return QCoreApplication::translate("dozuvoze", "the slide's drawing area is empty (high X dot %1, high Y dot %2)").arg(header.highX).arg(header.highY);
}

} // namespace

// The host view takes nothing but the target: background, transparent and aspect count only for
// the readable view.
SlideDrawOptions DrawingChoice::options(const QRect& target) const
{
    if (hostView)
        return SlideDrawOptions::host(target);
    SlideDrawOptions readable = SlideDrawOptions::readable(target, background, transparent);
    // readable() is not given the aspect, so it has to be set on the result.
    readable.aspect = aspect;
    return readable;
}

// Builds on options() with the page's corner at 0,0, then overrides the background in both views:
// even the host view takes this choice's colour instead of sampling the target.
SlideDrawOptions DrawingChoice::vectorOptions(const QSize& page) const
{
    SlideDrawOptions drawn = options(QRect(QPoint(0, 0), page));
    drawn.sampleBackground = false;
    drawn.background = background;
    return drawn;
}

// The host's fit takes slide units as square whatever the header says, so the stored aspect must
// not count in the host view. Sizes derived from this then agree with what is drawn.
SlideAspect DrawingChoice::drawnAspect() const
{
    return hostView ? SlideAspect::Square : aspect;
}

// The high dots are the last coordinates, so each side gets one more: 639 by 479 gives 640x480.
// With a header pixel aspect of 1.2 the width becomes round(639 * 1.2) + 1 = 768. An empty area
// gives an invalid QSize, which pictureSizeFits refuses.
QSize DrawingChoice::pictureSize(const SlideStruct& slide) const
{
    return slidePictureSize(slide, drawnAspect());
}

// Transparency wins over a background colour that is also set.
QColor DrawingChoice::canvasColour() const
{
    return transparent ? QColor(Qt::transparent) : background;
}

bool parseColour(const QString& text, QColor* colour)
{
    // Testing first leaves *colour as it was when the text names no colour; setNamedColor would
    // make it invalid.
    if (!QColor::isValidColor(text))
        return false;
    colour->setNamedColor(text);
    return colour->isValid();
}

bool pictureSizeFits(const QSize& size)
{
    // Both limits are inclusive. The area is multiplied in 64 bits because two sides that are each
    // allowed could overflow an int product, and the tests for at least 1 also refuse an invalid
    // QSize of -1x-1.
    return size.width() >= 1 && size.height() >= 1 && size.width() <= kMaxPictureSide
        && size.height() <= kMaxPictureSide && qint64(size.width()) * size.height() <= kMaxPicturePixels;
}

// Each refusal returns before the first warning is added, so the findings hold either a refusal or
// warnings, not both. The aspect decides one warning only and no refusal.
SlideFindings examineSlide(const SlideStruct& slide, SlideAspect aspect)
{
    SlideFindings findings;
    const SlideHeader header = decodeSlideHeader(slide);
    // Either high dot at 0 leaves no extent to scale, so this is settled from the header before
    // the records are walked.
    if (header.highX == 0 || header.highY == 0) {
        findings.refusal = emptyAreaText(header);
        return findings;
    }
    DataEndOnly walk;
    walkSlideRecords(slide, walk);
    const SlideDataEnd& end = walk.dataEnd;
    // Offsets as in the slide's file: the header comes first.
    const qint64 endByte = qint64(end.offset) + header.headerSize;
    if (end.how == SlideDataEnd::How::CutShort) {
        findings.refusal = QCoreApplication::translate("dozuvoze", "the slide cannot be drawn: its data stop at the offset or common-endpoint "
                              "vector at byte %1 (cut inside it, or ending with it without an end record)")
                               .arg(endByte);
        return findings;
    }
    if (end.how == SlideDataEnd::How::NotWalked) {
        findings.refusal = QCoreApplication::translate("dozuvoze", "not a slide: its byte-order test number is wrong");
        return findings;
    }

    // Only a caller who asked for the header's aspect is warned, as square drawing does not use
    // it. The fit falls back to a pixel aspect of 1 in this case.
    if (aspect == SlideAspect::Header && !header.pixelAspectUsable())
        findings.warnings << QCoreApplication::translate("dozuvoze", "the header's aspect ratio %1 makes no sense (slide units %2 times as wide "
                                "as high); drawn with square units")
                                 .arg(header.aspectRatio())
                                 .arg(header.pixelAspect());
    // Independent of the aspect warning, so both can be reported. Old-format headers are exempt,
    // since they are not expected to look like level 2.
    if (!header.isWritersLevel2Header() && !header.oldFormat)
        findings.warnings << QCoreApplication::translate("dozuvoze", "the header is not a level-2 slide header as slide writers write it: "
                                "\"%1\", type %2, level %3 instead of \"AutoCAD Slide\\r\\n^Z\\0\", type 86, "
                                "level 2; drawn as its data say")
                                 .arg(identificationText(header.identification))
                                 .arg(header.typeIndicator)
                                 .arg(header.levelIndicator);
    // At most one of these three is reported. The two precise causes are tested before the general
    // one, which would otherwise hide them when the data also ended without an end record.
    if (end.lastRecordCut)
        findings.warnings << QCoreApplication::translate("dozuvoze", "the slide is cut short: its %1 bytes end inside a record, whose missing "
                                "fields were taken as 0")
                                 .arg(endByte);
    else if (end.strayTrailingByte)
        findings.warnings << QCoreApplication::translate("dozuvoze", "the slide is cut short: its %1 bytes end one byte into a record").arg(endByte);
    else if (end.how == SlideDataEnd::How::EndOfData)
        findings.warnings << QCoreApplication::translate("dozuvoze", "the slide may be cut short: its %1 bytes end without an end record").arg(endByte);
    return findings;
}

// Returns an empty string on success and otherwise the reason. *image is replaced in either case
// and may hold a blank or unfinished picture after a failure, so callers must go by the returned
// text.
QString drawSlideInto(const SlideStruct& slide, const QSize& size, const DrawingChoice& choice, QImage* image)
{
    // Transparency is painted premultiplied, the raster engine's fast format.
    *image = QImage(size, choice.transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // QImage does not throw: a failed allocation or an unusable size shows as a null image.
    if (image->isNull())
        return QCoreApplication::translate("dozuvoze", "cannot allocate a %1x%2 picture").arg(size.width()).arg(size.height());
    // A new QImage has uninitialised pixels, so one of two things must set them: the drawing
    // itself when fillTarget is set, or the fill below before drawing starts.
    const SlideDrawOptions options = choice.options(QRect(QPoint(0, 0), size));
    // The host's functions draw over what the pixmap holds and sample it.
    if (!options.fillTarget)
        image->fill(choice.canvasColour());
    switch (drawSlide(slide, *image, options)) {
    case SlideDrawCode::Drawn:
        // Every pixel is opaque or cleared to 0, which reads the same premultiplied or not.
        if (choice.transparent)
            image->reinterpretAsFormat(QImage::Format_ARGB32);
        return QString();
    // In the host view a slide with a real extent can still vanish, because the fitted side is
    // truncated: 1000 by 1 units in 100x100 pixels gives a height of int(100 / 1000) = 0. The
    // other view has no such case, so there the header's high dots are named.
    case SlideDrawCode::EmptyArea:
        if (choice.hostView)
            return QCoreApplication::translate("dozuvoze", "at %1x%2 the host application's fitting leaves the slide no pixels")
                .arg(size.width())
                .arg(size.height());
        return emptyAreaText(decodeSlideHeader(slide));
    case SlideDrawCode::CutShort:
        // The drawing code carries no position, so the data are walked again to name the byte. The
        // default aspect will do, since it has no effect on a refusal.
        return examineSlide(slide).refusal;
    case SlideDrawCode::NoSlide:
        return QCoreApplication::translate("dozuvoze", "not a slide");
    // These codes have no text of their own and leave the switch for the general message.
    case SlideDrawCode::UnusableTarget:
    case SlideDrawCode::BackgroundUnknown:
        break;
    }
    return QCoreApplication::translate("dozuvoze", "the slide cannot be drawn");
}

// Returns an empty string when the size can be used. *size stays untouched for an empty area but
// is set for a slide that is too large, and tooLarge, which may be null, tells the two failures
// apart.
QString ownSlideSize(const SlideStruct& slide, const DrawingChoice& choice, QSize* size, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    const SlideHeader header = decodeSlideHeader(slide);
    if (header.highX == 0 || header.highY == 0)
        return emptyAreaText(header);
    *size = choice.pictureSize(slide);
    if (pictureSizeFits(*size))
        return QString();
    if (tooLarge)
        *tooLarge = true;
    return QCoreApplication::translate("dozuvoze", "the slide's own size %1x%2 is too large")
        .arg(size->width())
        .arg(size->height());
}

QString readProblem(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QCoreApplication::translate("dozuvoze", "no such file");
    if (info.isDir())
        return QCoreApplication::translate("dozuvoze", "is a directory");
    // Existence does not prove that the file can be read, so it is really opened; the destructor
    // closes it on return.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QCoreApplication::translate("dozuvoze", "cannot open: %1").arg(file.errorString());
    return QString();
}

// With n = 1 "entry(ies)" becomes "entry" and "file(s)" becomes "file"; other counts, 0 included,
// give "entries" and "files". The number itself is not inserted here.
QString countedText(QString translated, int n)
{
    // A translation gives its own forms; only the source text holds these marks.
    translated.replace(QLatin1String("y(ies)"), n == 1 ? QLatin1String("y") : QLatin1String("ies"));
    translated.replace(QLatin1String("(s)"), n == 1 ? QLatin1String("") : QLatin1String("s"));
    return translated;
}

} // namespace dz
