// The drawing choice and the reasons a slide is not drawn (DzDrawingChoice.h).

#include "DzDrawingChoice.h"

#include "DzDeviceReading.h"
#include "DzSlide.h"
#include "DzSlideDescription.h"

#include <QCoreApplication>
#include <QFile>

namespace dz {

SlideDrawOptions DrawingChoice::options(const QRect& target) const
{
    if (hostView)
        return SlideDrawOptions::host(target);
    SlideDrawOptions readable = SlideDrawOptions::readable(target, background, transparent);
    readable.aspect = aspect;
    return readable;
}

SlideDrawOptions DrawingChoice::vectorOptions(const QSize& page) const
{
    SlideDrawOptions drawn = options(QRect(QPoint(0, 0), page));
    drawn.sampleBackground = false;
    drawn.background = background;
    return drawn;
}

SlideAspect DrawingChoice::drawnAspect() const
{
    return hostView ? SlideAspect::Square : aspect;
}

QSize DrawingChoice::pictureSize(const SlideStruct& slide) const
{
    return slidePictureSize(slide, drawnAspect());
}

QColor DrawingChoice::canvasColour() const
{
    return transparent ? QColor(Qt::transparent) : background;
}

bool parseColour(const QString& text, QColor* colour)
{
    if (!QColor::isValidColor(text))
        return false;
    colour->setNamedColor(text);
    return colour->isValid();
}

QString drawSlideInto(const SlideStruct& slide, const QSize& size, const DrawingChoice& choice, QImage* image)
{
    // Transparency is painted premultiplied, the raster engine's fast format.
    *image = QImage(size, choice.transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image->isNull())
        return QCoreApplication::translate("dozuvoze", "cannot allocate a %1x%2 picture").arg(size.width()).arg(size.height());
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
    case SlideDrawCode::EmptyArea:
        if (choice.hostView)
            return QCoreApplication::translate("dozuvoze", "at %1x%2 the host application's fitting leaves the slide no pixels")
                .arg(size.width())
                .arg(size.height());
        return emptyAreaReason(decodeSlideHeader(slide));
    case SlideDrawCode::CutShort:
        return describeSlide(slide).refusal;
    case SlideDrawCode::NoSlide:
        return QCoreApplication::translate("dozuvoze", "not a slide");
    case SlideDrawCode::UnusableTarget:
    case SlideDrawCode::BackgroundUnknown:
        break;
    }
    return QCoreApplication::translate("dozuvoze", "the slide cannot be drawn");
}

QString readProblem(const QString& path, int* systemError)
{
    return openProblem(path, systemError);
}

QString countedText(QString translated, int n)
{
    // A translation gives its own forms; only the source text holds these marks.
    translated.replace(QLatin1String("y(ies)"), n == 1 ? QLatin1String("y") : QLatin1String("ies"));
    translated.replace(QLatin1String("(s)"), n == 1 ? QLatin1String("") : QLatin1String("s"));
    return translated;
}

} // namespace dz
