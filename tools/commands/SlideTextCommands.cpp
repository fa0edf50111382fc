// dozuvoze dump and compose: a slide as text (DzSlideText.h) and back.

#include "Commands.h"
#include "RenderSource.h"
#include "ToolCommandLine.h"
#include "ToolInput.h"
#include "ToolOutputTarget.h"
#include "ToolReporting.h"
#include "ToolSearchRule.h"
#include "ToolText.h"

#include "DzDeviceReading.h"
#include "DzLibraries.h"
#include "DzSlide.h"
#include "DzSlideFromSvg.h"
#include "DzSlidePainter.h"
#include "DzSlideText.h"
#include "KtKernel.h"
#include "ToolApplication.h"

#include <QFile>

namespace dztool {
namespace {

// Turns a slide into text and text or an SVG drawing into a slide. Dumping loads the slide,
// rebuilds its bytes as they were stored and converts those, which for an old-format slide takes a
// second read of the header from disk. Composing peeks at the input to choose between the two
// converters. Both directions build their whole result in memory and save it last, so a failed
// conversion returns before any output is saved. An input passes for SVG when its first 4096 bytes
// hold "<svg" and their first character after white space is '<', so an XML declaration or comment
// may come first.
bool looksLikeSvg(const QByteArray& bytes)
{
    const QByteArray start = bytes.left(4096);
    return start.contains("<svg") && (start.trimmed().startsWith('<'));
}

// False when either side is no slide, so two headers that both failed to decode never count as
// equal. The aspect ratio is compared in its raw form, with no tolerance.
bool sameHeader(const dz::SlideHeader& a, const dz::SlideHeader& b)
{
    return a.isSlide && b.isSlide && a.oldFormat == b.oldFormat && a.byteOrder == b.byteOrder && a.highX == b.highX
        && a.highY == b.highY && a.aspectRatioRaw == b.aspectRatioRaw && a.hardwareFill == b.hardwareFill;
}

// The 34 header bytes of the old-format slide the reader loaded: its record keeps
// them only in the level-2 form, which cannot give back the stored aspect double
// and filler byte. Read again from where the slide lies (the file, or the entry's
// place in the library), and used only when they decode to the record's header.
QByteArray oldHeaderBytes(const RenderSource& source)
{
    // A plain slide file has its header at offset 0; for a library entry the directory gives the
    // place.
    qint64 offset = 0;
    if (!source.entry.isEmpty()) {
        const dz::LibraryDirectory directory = dz::readLibraryDirectory(source.subject);
        const int found = directory.find(source.entry); // the entry the slide was read from
        if (found < 0)
            return QByteArray();
        offset = directory.entries.at(found).dataOffset;
    }
    QFile file(source.subject);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return QByteArray();
    const QByteArray head = file.read(dz::kOldSlideHeaderSize);
    // The size is tested first, so a file that ends early is never decoded. The header comparison
    // catches a file that changed between the first read and this one.
    if (head.size() != dz::kOldSlideHeaderSize
        || !sameHeader(dz::decodeSlideHeader(head), dz::decodeSlideHeader(source.slide.record())))
        return QByteArray();
    return head;
}

// The slide's bytes as they are stored.
QByteArray storedSlideBytes(const RenderSource& source)
{
    const SlideStruct& record = source.slide.record();
    if (!dz::decodeSlideHeader(record).oldFormat)
        return source.slide.fileBytes();
    // An empty result means the stored header could not be recovered. The dump then goes on with
    // the bytes the record itself gives instead of failing.
    QByteArray bytes = oldHeaderBytes(source);
    if (bytes.isEmpty())
        return source.slide.fileBytes();
    // The data follows the header directly: 34 header bytes and a dataSize of 100 give 134 bytes.
    // A slide without data yields the header alone.
    if (record.data && record.dataSize > 0)
        bytes.append(reinterpret_cast<const char*>(record.data), record.dataSize);
    return bytes;
}

} // namespace

int dumpCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("dump"), QStringLiteral("dump SLIDE | LIBRARY NAME [-o OUT]"),
                          dozuvoze::tr("Writes a slide as text: the header's fields, then every record on a line of "
                                   "its own, in keywords and decimal numbers, so that slides can be compared "
                                   "with diff and edited. dozuvoze compose makes the text the same slide again, "
                                   "byte for byte."));
    QCommandLineParser& parser = command.parser();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    dozuvoze::tr("The text file to write; - (the default) writes standard output."),
                                    QStringLiteral("OUT"));
    const QCommandLineOption searchPath = searchPathOption();
    parser.addOptions({output, searchPath});
    parser.addPositionalArgument(QStringLiteral("SLIDE"), dozuvoze::tr("A slide file, or a library with NAME."));
    parser.addPositionalArgument(QStringLiteral("NAME"), dozuvoze::tr("The slide of the library to write."));
    // One argument is a slide file, two are a library and the entry's name.
    const int parsed = command.parse(arguments, 1, 2);
    if (parsed >= 0)
        return parsed;
    applySearchPath(parser.values(searchPath));
    const QString outputPath = parser.isSet(output) ? parser.value(output) : QStringLiteral("-");
    OutputTarget target(outputPath, OutputTarget::Content::Remakeable);
    RenderSource source;
    // As with parse, zero or more is an exit code and a negative value means source is filled.
    // Bitmap entries are refused because only a slide has this text form.
    const int loaded = loadRenderSource(command.positional(), &target, BitmapEntries::Refused, &source);
    if (loaded >= 0)
        return loaded;
    bool ok = false;
    // Takes the stored bytes, not the record's own, so that composing the text can give an
    // old-format slide back byte for byte.
    const QByteArray text = dz::slideToText(storedSlideBytes(source), &ok);
    if (!ok)
        return fail(source.subject, source.about(dozuvoze::tr("not a slide: its byte-order test number is wrong")));
    QString error;
    if (!saveBytes(text, &target, &error))
        return fail(outputPath, error);
    return 0;
}

int composeCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("compose"), QStringLiteral("compose TEXT|DRAWING.svg -o OUT [--size WxH]"),
                          dozuvoze::tr("Makes a slide from its text as dozuvoze dump writes it, or from an SVG "
                                   "drawing (told by content): lines and curves become vectors, filled shapes "
                                   "and wide strokes fill records, colours the nearest of the slide colours 1 to "
                                   "255. A mistake in the text is reported with its line number, and nothing is "
                                   "written."));
    QCommandLineParser& parser = command.parser();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    dozuvoze::tr("The slide file to write; - writes standard output."),
                                    QStringLiteral("OUT"));
    const QCommandLineOption sizeOption(QStringLiteral("size"),
                                        dozuvoze::tr("The slide's size for an SVG drawing, WIDTHxHEIGHT, each 2 to %1 "
                                                 "(default: the drawing's own size).")
                                            .arg(dz::SlidePaintDevice::kMaxSide),
                                        QStringLiteral("WxH"));
    parser.addOptions({output, sizeOption});
    parser.addPositionalArgument(QStringLiteral("TEXT"), dozuvoze::tr("The slide as text, or an SVG drawing."));
    const int parsed = command.parse(arguments, 1, 1);
    if (parsed >= 0)
        return parsed;
    // Unlike dump, compose has no default output: standard output must be asked for with -o -.
    if (!parser.isSet(output))
        return usageError(dozuvoze::tr("compose: missing -o OUT (see dozuvoze compose --help)"));
    // Stays invalid (-1 by -1) without --size, which leaves the drawing its own size.
    QSize size;
    if (parser.isSet(sizeOption)) {
        // "640x480" gives two parts and both numbers convert. "640" gives one part, so wide and
        // high stay false; "640x" fails on its empty second part. Both end in the usage error
        // below, as does "1x480", whose width is under 2.
        const QStringList parts = parser.value(sizeOption).split(QLatin1Char('x'));
        bool wide = false;
        bool high = false;
        if (parts.size() == 2)
            size = QSize(parts.at(0).toInt(&wide), parts.at(1).toInt(&high));
        if (!wide || !high || size.width() < 2 || size.height() < 2 || size.width() > dz::SlidePaintDevice::kMaxSide
            || size.height() > dz::SlidePaintDevice::kMaxSide)
            return usageError(dozuvoze::tr("compose: --size %1: give WIDTHxHEIGHT, each 2 to %2")
                                  .arg(parser.value(sizeOption))
                                  .arg(dz::SlidePaintDevice::kMaxSide));
    }
    const QString input = command.positional().at(0);
    const QString outputPath = parser.value(output);
    OutputTarget target(outputPath, OutputTarget::Content::Remakeable);
    // Asked before the input is opened, so a refused output costs no reading, which matters for a
    // pipe that can be read only once.
    const QString refused = target.problem({input});
    if (!refused.isEmpty())
        return fail(outputPath, refused);
    // "-" is standard input; a pipe or FIFO is read once, as it comes.
    QFile file;
    const QString unreadable = openInput(input, &file);
    if (!unreadable.isEmpty())
        return fail(input, unreadable);
    // Told by its start; text is read line by line, never whole.
    const QByteArray start = file.peek(4096);
    QString error;
    QByteArray slide;
    // Slide text is tested first and wins. Input that is neither kind goes to the text reader,
    // whose error then describes it. The peek consumed nothing, so either reader still starts at
    // the first byte.
    if (!dz::looksLikeSlideText(start) && looksLikeSvg(start)) {
        QByteArray text;
        QString readError;
        if (!dz::readSvgDrawing(&file, &text, &readError))
            return fail(input, dozuvoze::tr("cannot read: %1").arg(readError));
        // The library draws under a QGuiApplication, which the tool starts only now.
        if (!requireGuiApplication())
            return fail(input, dozuvoze::tr("cannot start the drawing of an SVG drawing"));
        const dz::SvgSlideStatus drawn = dz::slideFromSvg(text, size, &slide);
        // Tested ahead of the general failure because this one the user can cure by giving a size,
        // and the message says so.
        if (drawn == dz::SvgSlideCode::OwnSizeUnfit)
            return fail(input, dozuvoze::tr("%1 (give --size)").arg(drawn.reason));
        if (!drawn.ok())
            return fail(input, drawn.reason);
    } else {
        // Reads from the open file itself, and the reason it returns on failure is passed on
        // unchanged.
        const dz::SlideTextStatus composed = dz::slideFromText(&file);
        if (!composed.ok())
            return fail(input, composed.reason);
        slide = composed.bytes;
    }
    // Reached only with a finished slide from one of the two branches; a failure here is reported
    // against the output, not the input.
    if (!saveBytes(slide, &target, &error))
        return fail(outputPath, error);
    return 0;
}

} // namespace dztool
