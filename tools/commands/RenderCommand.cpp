// dozuvoze render: a slide file, or a slide or bitmap entry of a library, drawn
// into an image file.

#include "Commands.h"
#include "DrawingChoice.h"
#include "RasterOutput.h"
#include "RenderSource.h"
#include "ToolCommandLine.h"
#include "ToolOptionValues.h"
#include "ToolOutputTarget.h"
#include "ToolReporting.h"
#include "ToolSearchRule.h"
#include "ToolText.h"
#include "VectorOutput.h"

#include <QFileInfo>

namespace dztool {

// Works in stages, so that cheap refusals come first: options, output format, loading the source,
// examining the slide, and only then drawing. The settings gather in one RasterTarget, which the
// raster branch takes whole and the vector branch takes in pieces. Two kinds of result are in
// play: parse() and loadRenderSource() return a negative number to mean "go on" and otherwise a
// finished exit code, while the drawing functions return the exit code itself.
int renderCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("render"),
                          QStringLiteral("render SLIDE -o OUT [options]\n"
                                         "       dozuvoze render LIBRARY NAME -o OUT [options]"),
                          dozuvoze::tr("Draws a slide file, or the slide or bitmap entry NAME of a slide library or "
                                   "image library, into an image file. The slide's whole extent, 0 to high X and 0 "
                                   "to high Y, is fitted into the picture with its proportions kept and centred. %1 "
                                   "A slide whose data end inside a record or without an end record, or whose header "
                                   "is not the one slide writers write, is drawn with a warning.")
                              .arg(DrawingOptions::colourRuleText() + QLatin1Char(' ') + DrawingOptions::aspectText()));
    QCommandLineParser& parser = command.parser();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    dozuvoze::tr("The file to write; its suffix names the format (png, ppm, bmp, "
                                             "jpg, ..., or svg, pdf, dxf for vectors). - writes standard output."),
                                    QStringLiteral("OUT"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    dozuvoze::tr("The image format, where OUT's suffix does not name it (default png for "
                                             "-o -)."),
                                    QStringLiteral("FORMAT"));
    const QCommandLineOption size(QStringLiteral("size"),
                                  dozuvoze::tr("Picture size WIDTHxHEIGHT, each 1 to %1 and at most %2 pixels in all "
                                           "(default: the slide's high X and Y dot plus one; a bitmap's own size, "
                                           "scaled to fit when given).")
                                      .arg(kMaxImageSide)
                                      .arg(kMaxImagePixels),
                                  QStringLiteral("WxH"));
    const QCommandLineOption pngLevel = pngLevelOption();
    const QCommandLineOption searchPath = searchPathOption();
    const DrawingOptions drawingOptions;
    parser.addOptions({output, format, size});
    drawingOptions.addTo(parser);
    parser.addOptions({pngLevel, searchPath});
    parser.addPositionalArgument(QStringLiteral("SLIDE"), dozuvoze::tr("A slide file, or a library."));
    parser.addPositionalArgument(QStringLiteral("NAME"), dozuvoze::tr("The entry of the library to draw."),
                                 QStringLiteral("[NAME]"));
    const int parsed = command.parse(arguments, 1, 2);
    if (parsed >= 0)
        return parsed;
    // The test comes after parse(), so that a call which parse() finishes by itself returns before
    // a missing -o is complained about.
    if (!parser.isSet(output))
        return usageError(dozuvoze::tr("render: missing -o OUT (see dozuvoze render --help)"));

    RasterTarget target;
    QString problem;
    // The second read is skipped when the first fails, so problem holds the reason of the option
    // that failed first.
    if (!drawingOptions.read(parser, &target.drawing, &problem)
        || !readPngLevel(parser, pngLevel, &target.pngLevel, &problem))
        return usageError(dozuvoze::tr("render: %1").arg(problem));
    if (parser.isSet(size)) {
        // Whether a size was given is kept apart from the size itself, because without one the
        // picture takes its size from the slide or bitmap.
        target.sizeGiven = true;
        if (!parseSize(parser.value(size), &target.size))
            return usageError(dozuvoze::tr("render: --size %1: not a picture size; give WIDTHxHEIGHT, each 1 to %2, at "
                                       "most %3 pixels in all")
                                  .arg(parser.value(size))
                                  .arg(kMaxImageSide)
                                  .arg(kMaxImagePixels));
    }

    const QString outputPath = parser.value(output);
    OutputTarget outputTarget(outputPath, OutputTarget::Content::Remakeable);
    // The target is held by pointer and not owned. outputTarget is a local of this function and so
    // outlives the drawing calls below.
    target.output = &outputTarget;
    if (parser.isSet(format)) {
        // An explicit --format wins over the suffix and is compared in lower case, so PNG and png
        // are the same. It may name a vector or an image format, and is refused when it is
        // neither.
        target.format = parser.value(format).toLower().toLatin1();
        if (!isVectorFormat(target.format) && !imageFormatWritable(target.format))
            return fail(parser.value(format), dozuvoze::tr("unknown image format; use one of %1").arg(renderFormatNames()));
    } else {
        // Standard output has no suffix to go by, hence the fixed png. For a file an empty format
        // means that the suffix is not known, which is refused just below.
        target.format = outputTarget.isStandardOutput() ? QByteArray("png") : renderFormatFor(outputPath);
    }
    if (target.format.isEmpty())
        return fail(outputPath, dozuvoze::tr("unknown image format '%1'; use one of %2, or give --format")
                                    .arg(QFileInfo(outputPath).suffix(), renderFormatNames()));
    const bool vector = isVectorFormat(target.format);
    // Vector formats are exempt from the alpha test; it concerns only images, where a format
    // without alpha could not hold the transparent background asked for.
    if (target.drawing.transparent && !vector && !formatKeepsAlpha(target.format))
        return usageError(dozuvoze::tr("render: --background transparent: the %1 format has no alpha channel; write one "
                                   "that has: %2")
                              .arg(QString::fromLatin1(target.format), formatsKeepingAlpha()));

    const QStringList positional = command.positional();
    // One argument is a slide file and needs no search. With two, the first is a library, and the
    // search path has to be in place before loadRenderSource() looks for it.
    if (positional.size() == 2)
        applySearchPath(parser.values(searchPath));
    RenderSource source;
    const int loaded = loadRenderSource(positional, &outputTarget, BitmapEntries::Drawn, &source);
    if (loaded >= 0)
        return loaded;
    // Stays empty for a bitmap, which is not examined, so the warning loop at the end then has
    // nothing to print.
    SlideFindings findings;
    if (!source.isBitmap) {
        findings = examineSlide(source.slide.record(), target.drawing.drawnAspect());
        // A refusal ends the command before any drawing function is called, whereas warnings let
        // the drawing go ahead and are kept until it has succeeded.
        if (!findings.refusal.isEmpty())
            return fail(source.subject, source.about(findings.refusal));
    }
    int exitCode;
    // An image format takes slides and bitmaps alike. For a vector format a bitmap entry is
    // refused with a reason, and a slide is written with a null QSize when no --size was given,
    // which tells it apart from a real size.
    if (!vector)
        exitCode = renderRaster(source, target);
    else if (source.isBitmap)
        exitCode = fail(source.subject, source.about(bitmapAsVectorReason(target.format)));
    else
        exitCode = writeVectorSlide(source.subject, source.slide.record(), target.sizeGiven ? target.size : QSize(),
                                    target.drawing, &outputTarget, target.format);
    // Warnings describe a picture that was written. After a failure they are left out, so the
    // error stands alone.
    if (exitCode == 0) {
        for (const QString& warning : findings.warnings)
            warn(source.subject, source.about(warning));
    }
    return exitCode;
}

} // namespace dztool
