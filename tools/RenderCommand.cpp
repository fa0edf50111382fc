// dozuvoze render: a slide file, or a slide or bitmap entry of a library, drawn
// into an image file.

#include "Commands.h"
#include "LibraryInspect.h"
#include "SlideRecord.h"
#include "ToolSupport.h"
#include "VectorOutput.h"

#include "CDoZuvoze.h"
#include "ImageLibrary.h"
#include "KtKernel.h"
#include "SlideLibrary.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPixmap>

namespace dztool {
namespace {

// The output side of one run. renderCommand fills it from the options, and the drawing functions
// take it as a const reference.
struct RenderTarget
{
    // Kept as the user gave it, for use in messages.
    QString path;
    // Borrowed, not owned: it points to a local object of renderCommand, which outlives the calls
    // made from there.
    OutputTarget* output = nullptr;
    // Not empty once drawing begins, because renderCommand turns an empty format away.
    QByteArray format;
    bool sizeGiven = false;
    // Holds a usable value only when sizeGiven is true.
    QSize size;
    QColor background = Qt::white;
};

// A pixmap of the size filled with the background; null (reported) when it cannot
// be allocated.
QPixmap canvas(const QString& subject, const QSize& size, const QColor& background, int* exitCode)
{
    // *exitCode is written only on failure, so callers test the pixmap for null first and return
    // the code only then.
    QPixmap pixmap(size);
    if (pixmap.isNull()) {
        *exitCode = fail(subject, QStringLiteral("cannot allocate a %1x%2 picture").arg(size.width()).arg(size.height()));
        return pixmap;
    }
    pixmap.fill(background);
    return pixmap;
}

int save(const QPixmap& pixmap, const RenderTarget& target)
{
    QString error;
    // A failure here lies with the output, so it is reported under the target's path and not under
    // the slide or library.
    if (!saveImage(pixmap.toImage(), target.output, target.format, &error))
        return fail(target.path, error);
    return 0;
}

// The whole pixmap is the rectangle the slide is fitted into; by default the
// pixmap has the slide's own size, one pixel more than its high dots.
int drawSlide(const QString& subject, SlideRecord& slide, const RenderTarget& target)
{
    const uint16_t highX = slide.highX();
    const uint16_t highY = slide.highY();
    // Stands before both the vector and the raster branch. A high dot of 0 would otherwise still
    // yield a picture one pixel wide or high, with nothing to fit into it.
    if (highX == 0 || highY == 0)
        return fail(subject, QStringLiteral("the slide's drawing area is empty (high X dot %1, high Y dot %2)")
                                 .arg(highX)
                                 .arg(highY));
    // Vectors leave before the pixel limit and the canvas, which only matter to raster pictures.
    // The empty QSize stands for no size asked for.
    if (isVectorFormat(target.format))
        return writeVectorSlide(subject, *slide.get(), target.sizeGiven ? target.size : QSize(), target.background,
                                target.output, target.format);
    // High dots of 1023 and 767 give 1024x768. The sum is worked out as int, so a high dot of
    // 65535 gives 65536 and does not wrap to 0.
    const QSize size = target.sizeGiven ? target.size : QSize(highX + 1, highY + 1);
    if (!sizeFits(size))
        return fail(subject, QStringLiteral("the slide's own size %1x%2 is too large; give a smaller --size")
                                 .arg(size.width())
                                 .arg(size.height()));
    int exitCode = 0;
    QPixmap pixmap = canvas(subject, size, target.background, &exitCode);
    if (pixmap.isNull())
        return exitCode;
    if (!CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, size.width(), size.height(), slide.get()))
        return fail(subject, QStringLiteral("the slide cannot be drawn: its vector data end inside an offset or "
                                            "common-endpoint vector"));
    return save(pixmap, target);
}

// A bitmap keeps its own size, or is scaled with its proportions kept and centred
// in the --size given; the background shows around it and through transparency.
int drawBitmap(const QString& subject, const QPixmap& bitmap, const RenderTarget& target)
{
    // Refused first, before any memory is taken for a picture that could not be written.
    if (isVectorFormat(target.format))
        return fail(subject, bitmapAsVectorReason(target.format));
    const QSize size = target.sizeGiven ? target.size : bitmap.size();
    if (!sizeFits(size))
        return fail(subject, QStringLiteral("the bitmap's size %1x%2 is too large; give a smaller --size")
                                 .arg(size.width())
                                 .arg(size.height()));
    int exitCode = 0;
    QPixmap pixmap = canvas(subject, size, target.background, &exitCode);
    if (pixmap.isNull())
        return exitCode;
    // A 200x100 bitmap in a 400x400 picture is scaled to 400x200 and placed at 0,100, which leaves
    // 100 rows of background above and below. Small bitmaps are enlarged in the same way. Without
    // a size given, the fitted size equals the bitmap's own and the place is 0,0.
    const QSize fitted = bitmap.size().scaled(size, Qt::KeepAspectRatio);
    const QRect placed(QPoint((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(placed, bitmap);
    // The painter would otherwise stay active on the pixmap until the function returns, which is
    // after save has read it.
    painter.end();
    return save(pixmap, target);
}

// The picture must not land on the file it is drawn from.
int refuseOutput(const QString& input, const RenderTarget& target)
{
    // Returns 0 when the output may be written, and otherwise the code of the reported failure.
    // Callers take any other value than 0 as the order to stop, so this has to come before the
    // drawing.
    const QString problem = target.output->problem({input});
    return problem.isEmpty() ? 0 : fail(target.path, problem);
}

int renderSlideFile(const QString& path, const RenderTarget& target)
{
    // Asked before the slide is opened, so a clash of input and output is reported even when the
    // slide could not be read.
    if (const int refused = refuseOutput(path, target))
        return refused;
    SlideRecord slide;
    // The open tells only that it failed; slideFileProblem then goes back to the file to find out
    // why.
    if (!CDoZuvoze::OpenSlideFile(path, slide.get()))
        return fail(path, slideFileProblem(path));
    return drawSlide(path, slide, target);
}

// The entry's type picks the reader, and metafiles end here with a message. When a reader fails,
// imageLibEntryProblem looks for the cause, and a general sentence naming the entry stands in when
// it finds none. Messages are filed under the library, so the texts carry the entry's name
// themselves.
int renderImageLibEntry(const QString& library, const QString& name, const RenderTarget& target)
{
    const QString subject = library;
    const unsigned short type = CDoZuvoze::KTLB_GetImageType(library, name);
    if (type == kImageTypeMetafile)
        return fail(subject, QStringLiteral("%1: metafile entries cannot be drawn").arg(name));
    if (type == kImageTypeBitmap) {
        QPixmap bitmap;
        if (!CDoZuvoze::KTLB_DrawBMPFromILB(bitmap, library, name)) {
            const QString problem = imageLibEntryProblem(library, name);
            return fail(subject, problem.isEmpty() ? QStringLiteral("cannot read the bitmap entry %1").arg(name) : problem);
        }
        // A read that succeeds can still leave a null pixmap, when the entry's bytes are there but
        // are not an image that Qt decodes.
        if (bitmap.isNull())
            return fail(subject, QStringLiteral("the bitmap entry %1 does not decode as an image").arg(name));
        return drawBitmap(subject, bitmap, target);
    }
    if (type == kImageTypeSlide) {
        SlideRecord slide;
        if (!CDoZuvoze::KTLB_GetSlideStructFromILB(slide.get(), library, name)) {
            const QString problem = imageLibEntryProblem(library, name);
            return fail(subject, problem.isEmpty() ? QStringLiteral("the entry %1 is not a readable slide").arg(name) : problem);
        }
        return drawSlide(subject, slide, target);
    }
    // Reached when the type is none of the three above, which covers a name that is not in the
    // library as well as an unknown type code.
    const QString problem = imageLibEntryProblem(library, name);
    return fail(subject, problem.isEmpty() ? QStringLiteral("cannot tell the type of the entry %1").arg(name) : problem);
}

// Finds the library, guards the output, and then branches on the kind of library. Image libraries
// have a path of their own, because their entries can be bitmaps as well as slides.
int renderLibraryEntry(const QString& library, const QString& name, const RenderTarget& target)
{
    const QString resolved = resolveLibraryPath(library);
    if (resolved.isEmpty())
        return fail(library, libraryNotFoundReason(library));
    // The resolved path is compared, since a library found through the search path is a different
    // file name from the one typed.
    if (const int refused = refuseOutput(resolved, target))
        return refused;
    const unsigned short kind = KTLB_GetLibraryType(CKtString(resolved));
    if (kind == kLibraryKindImage)
        return renderImageLibEntry(resolved, name, target);
    SlideRecord slide;
    if (!CDoZuvoze::KTLB_GetSLDandStruct(slide.get(), library, name)) {
        // The kind is looked at again only after the lookup has failed, to tell a file that is no
        // library from a slide library without a readable slide of that name.
        if (kind != kLibraryKindSlide)
            return fail(resolved, notALibraryReason(resolved));
        return fail(resolved, slideLibEntryProblem(resolved, name));
    }
    return drawSlide(resolved, slide, target);
}

} // namespace

// All options are checked before any input is opened, so a mistake in the command line is reported
// first. The number of positional arguments then chooses the form: one is a slide file, two are a
// library and an entry.
int renderCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("render"),
                          QStringLiteral("render SLIDE -o OUT [options]\n"
                                         "       dozuvoze render LIBRARY NAME -o OUT [options]"),
                          QStringLiteral("Draws a slide file, or the slide or bitmap entry NAME of a slide library or "
                                         "image library, into an image file. The slide is fitted into the whole "
                                         "picture with its proportions kept and centred."));
    QCommandLineParser& parser = command.parser();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The image file to write; its suffix names the format (png, ppm, "
                                                   "bmp, jpg, ..., or svg, pdf, dxf for vectors). - writes standard "
                                                   "output."),
                                    QStringLiteral("OUT"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("The image format, where OUT's suffix does not name it (default "
                                                   "png for -o -)."),
                                    QStringLiteral("FORMAT"));
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("Picture size WIDTHxHEIGHT (default: the slide's high X and Y dot "
                                                 "plus one; a bitmap's own size, scaled to fit when given)."),
                                  QStringLiteral("WxH"));
    const QCommandLineOption background(QStringLiteral("background"),
                                        QStringLiteral("Background colour: a name or #rrggbb (default white)."),
                                        QStringLiteral("COLOUR"), QStringLiteral("white"));
    const QCommandLineOption searchPath(QStringLiteral("search-path"),
                                        QStringLiteral("A directory where LIBRARY.slb is looked for when LIBRARY does "
                                                       "not open; repeatable, searched before DOZUVOZE_SEARCH_PATH."),
                                        QStringLiteral("DIR"));
    parser.addOptions({output, format, size, background, searchPath});
    parser.addPositionalArgument(QStringLiteral("SLIDE"), QStringLiteral("A slide file, or a library."));
    parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The entry of the library to draw."),
                                 QStringLiteral("[NAME]"));
    // One or two positional arguments are accepted. A result of 0 or more is a finished exit code
    // to hand back, and a negative one means that the command goes on.
    const int parsed = command.parse(arguments, 1, 2);
    if (parsed >= 0)
        return parsed;
    if (!parser.isSet(output))
        return usageError(QStringLiteral("render: missing -o OUT (see dozuvoze render --help)"));

    RenderTarget target;
    target.path = parser.value(output);
    // Has to live as long as target, which keeps a pointer to it; both last until the render
    // functions below have returned.
    OutputTarget outputTarget(target.path, OutputTarget::Content::Remakeable);
    target.output = &outputTarget;
    // A given format wins over the suffix of the output. It is put in lower case, so PNG and png
    // are the same, and vector formats pass without being looked up in QImageWriter's list.
    if (parser.isSet(format)) {
        target.format = parser.value(format).toLower().toLatin1();
        if (!isVectorFormat(target.format) && !QImageWriter::supportedImageFormats().contains(target.format))
            return fail(parser.value(format), QStringLiteral("unknown image format; use one of %1").arg(renderFormatNames()));
    } else {
        // Standard output has no suffix to go by, so it falls back to png.
        target.format = outputTarget.isStandardOutput() ? QByteArray("png") : renderFormatFor(target.path);
    }
    // Only a format taken from the file name can be empty here, as an empty --format has failed
    // the test above. That is why the message quotes the suffix.
    if (target.format.isEmpty())
        return fail(target.path, QStringLiteral("unknown image format '%1'; use one of %2, or give --format")
                                     .arg(QFileInfo(target.path).suffix(), renderFormatNames()));
    if (parser.isSet(size)) {
        // Set before the text is parsed, which does no harm because a size that does not parse
        // ends the command at once.
        target.sizeGiven = true;
        if (!parseSize(parser.value(size), &target.size))
            return fail(parser.value(size), QStringLiteral("not a picture size; give WIDTHxHEIGHT, each 1 to %1, "
                                                           "at most %2 pixels in all")
                                                .arg(kMaxImageSide)
                                                .arg(kMaxImagePixels));
    }
    // The option has the default white, so there is a value to parse even when --background is not
    // given.
    if (!parseColour(parser.value(background), &target.background))
        return fail(parser.value(background), QStringLiteral("not a colour; give a name such as white or #rrggbb"));

    const QStringList positional = command.positional();
    // A single argument is taken as a path and nothing else, so --search-path has no effect on it.
    if (positional.size() == 1)
        return renderSlideFile(positional.at(0), target);
    // Has to come before renderLibraryEntry, which resolves the library's name as its first step.
    applySearchPath(parser.values(searchPath));
    return renderLibraryEntry(positional.at(0), positional.at(1), target);
}

} // namespace dztool
