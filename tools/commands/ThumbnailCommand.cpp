// dozuvoze thumbnail: the picture a file manager shows for a slide or a library,
// drawn at the size asked and written where the thumbnailer's caller reads it.

#include "Commands.h"
#include "PictureEntries.h"
#include "DzThumbnail.h"
#include "ToolCommandLine.h"
#include "ToolOptionValues.h"
#include "ToolOutputTarget.h"
#include "ToolReporting.h"
#include "ToolSearchRule.h"
#include "ToolText.h"

namespace dztool {
namespace {

constexpr int kMaxThumbnailSide = dz::kMaxThumbnailSide;

} // namespace

int thumbnailCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("thumbnail"), QStringLiteral("thumbnail LIBRARY|SLIDE OUT SIZE"),
                          dozuvoze::tr("Draws the thumbnail a file manager shows, as a PNG whose longer side is SIZE "
                                   "pixels: a slide whole, with its proportions kept; a slide library or image "
                                   "library as a small sheet of its first entries. The picture is drawn at that "
                                   "size, so that thin lines stay sharp. An existing OUT is written into, not "
                                   "replaced, so that a caller that keeps it open reads the picture (the desktop's "
                                   "thumbnailer entry runs this command)."));
    QCommandLineParser& parser = command.parser();
    const QCommandLineOption searchPath = searchPathOption();
    parser.addOption(searchPath);
    parser.addPositionalArgument(QStringLiteral("LIBRARY|SLIDE"), dozuvoze::tr("The slide file or library to show."));
    parser.addPositionalArgument(QStringLiteral("OUT"), dozuvoze::tr("The PNG file to write; - writes standard output."));
    parser.addPositionalArgument(QStringLiteral("SIZE"),
                                 dozuvoze::tr("The thumbnail's longer side in pixels, 1 to %1.").arg(kMaxThumbnailSide));
    const auto sizeRefusal = [](const QString& value) {
        return usageError(dozuvoze::tr("thumbnail: %1: not a thumbnail size; give 1 to %2").arg(value).arg(kMaxThumbnailSide));
    };
    // No option of thumbnail begins with a digit: "-1" is a size given wrongly,
    // which the option parser would call an unknown option.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        if (argument.size() > 1 && argument.at(0) == QLatin1Char('-') && argument.at(1).isDigit())
            return sizeRefusal(argument);
    }
    const int parsed = command.parse(arguments, 3, 3);
    if (parsed >= 0)
        return parsed;
    const QStringList positional = command.positional();
    bool sideOk = false;
    const int side = positional.at(2).toInt(&sideOk);
    if (!sideOk || side < 1 || side > kMaxThumbnailSide)
        return sizeRefusal(positional.at(2));

    applySearchPath(parser.values(searchPath));
    PictureInputs inputs;
    if (const int failed = collectPictureEntries({positional.at(0)}, &inputs))
        return failed;
    const QString outputPath = positional.at(1);
    if (inputs.entries.isEmpty())
        return fail(outputPath, dozuvoze::tr("nothing to show: the inputs hold no entries"));
    OutputTarget target(outputPath, OutputTarget::Content::Remakeable);
    // Thumbnailers are handed a file that their caller made and keeps open, and
    // the caller reads the picture through that open file (tumbler does): a new
    // file renamed into place would never reach it.
    target.writeIntoExistingFile();
    const QString problem = target.problem(inputs.sources);
    if (!problem.isEmpty())
        return fail(outputPath, problem);

    // The library draws it, from the file already open, as for every other
    // program that makes thumbnails.
    QImage image;
    const PictureEntry& first = inputs.entries.first();
    const dz::ThumbnailStatus drawn = dz::drawThumbnail(&first.file->file, side, &image);
    if (!drawn.ok())
        return fail(drawn.code == dz::ThumbnailCode::NoMemory ? outputPath : first.source, drawn.reason);
    // Every picture is read: the PNG needs no image plugin.
    leaveOutImagePlugins();
    QString error;
    if (!saveImage(image, &target, "png", &error))
        return fail(outputPath, error);
    return 0;
}

} // namespace dztool
