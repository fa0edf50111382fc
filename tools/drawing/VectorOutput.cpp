/*
 * Tells vector formats from image ones and writes one slide as SVG, PDF or DXF. writeVectorFile
 * does the work: it opens the target, lets the library write into the device, then commits or
 * cancels, and returns any reason for failure as text. writeVectorSlide wraps it for a command
 * that reports, turning that text into an error line and an exit code.
 */
#include "VectorOutput.h"

#include "ToolOptionValues.h"
#include "ToolOutputTarget.h"
#include "ToolReporting.h"
#include "ToolText.h"

#include "DzSlide.h"
#include "DzVector.h"

#include <QFileInfo>
#include <QIODevice>
#include <QRect>

namespace dztool {

namespace {

QString formatName(const QByteArray& format)
{
    return QString::fromLatin1(format).toUpper();
}

} // namespace

bool isVectorFormat(const QByteArray& format)
{
    return dz::vectorFormatForSuffix(QString::fromLatin1(format), nullptr);
}

QByteArray renderFormatFor(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    dz::VectorFormat format;
    // format is set only when the call returns true, so it is read nowhere else.
    if (dz::vectorFormatForSuffix(suffix, &format))
        return dz::vectorFormatSuffix(format).toLatin1();
    return imageFormatFor(path);
}

QString renderFormatNames()
{
    return dozuvoze::tr("%1, and the vector formats svg, pdf, dxf").arg(supportedImageSuffixes());
}

QString bitmapAsVectorReason(const QByteArray& format)
{
    return dozuvoze::tr("a bitmap entry holds no vectors to write as %1; write it as an image such as png")
        .arg(formatName(format));
}

int writeVectorSlide(const QString& subject, const SlideStruct& slide, const QSize& page, const DrawingChoice& drawing,
                     OutputTarget* target, const QByteArray& format)
{
    if (format == "dxf" && !page.isEmpty())
        warn(target->path(), dozuvoze::tr("--size does not apply to DXF, which is drawn in slide units"));
    bool outputFailed = false;
    const QString problem = writeVectorFile(slide, page, drawing, target, format, &outputFailed);
    if (!problem.isEmpty())
        return fail(outputFailed ? target->path() : subject, problem);
    return 0;
}

QString writeVectorFile(const SlideStruct& slide, const QSize& page, const DrawingChoice& drawing, OutputTarget* target,
                        const QByteArray& format, bool* outputFailed)
{
    // The result of the lookup is not checked here: format must be one that isVectorFormat
    // accepts.
    dz::VectorFormat vectorFormat = dz::VectorFormat::Svg;
    dz::vectorFormatForSuffix(QString::fromLatin1(format), &vectorFormat);
    const QSize drawn = page.isEmpty() ? drawing.pictureSize(slide) : page;
    *outputFailed = true;
    // outputFailed stays true through a failed open, write or commit, and also on success, so it
    // means something only when the returned reason is not empty.
    QString error;
    QIODevice* device = target->open(&error);
    if (!device)
        return error;
    const dz::VectorWriteCode result =
        dz::writeSlideVector(vectorFormat, slide, drawn, drawing.vectorOptions(drawn), *device);
    if (result != dz::VectorWriteCode::Written) {
        // Copied before cancel(), after which the device may no longer hold its error.
        const QString deviceError = device->errorString();
        target->cancel();
        if (result == dz::VectorWriteCode::WriteFailed)
            return dozuvoze::tr("cannot write the %1 file: %2").arg(formatName(format), deviceError);
        *outputFailed = false;
        return dozuvoze::tr("the slide cannot be written as %1").arg(formatName(format));
    }
    // Reached only after a complete write; a failed commit is the output's fault, like a failed
    // open.
    if (!target->commit(&error))
        return error;
    return QString();
}

} // namespace dztool
