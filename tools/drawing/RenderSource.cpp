#include "RenderSource.h"

#include "DrawingChoice.h"
#include "ToolApplication.h"
#include "ToolInput.h"
#include "ToolOutputTarget.h"
#include "ToolReporting.h"
#include "ToolSearchRule.h"
#include "ToolText.h"

#include "DzLibraries.h"
#include "DzReading.h"
#include "DzSlide.h"
#include "ImageLibrary.h"

#include <QPixmap>

namespace dztool {
namespace {

// The header's identification as it would be written in C: "AutoCAD Slide\r\n^Z\0".
QString identificationText(const QByteArray& identification)
{
    QString text;
    for (const char c : identification) {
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

struct DataEndOnly : dz::SlideRecordVisitor
{
    dz::SlideDataEnd dataEnd;
    void end(const dz::SlideDataEnd& end) override { dataEnd = end; }
};

int refuseOverwritingInput(OutputTarget* output, const QString& input)
{
    const QString problem = output->problem({input});
    return problem.isEmpty() ? -1 : fail(output->path(), problem);
}

// An entry of a slide library, or of an image library: a slide, or a bitmap where
// the command draws them.
int loadLibraryEntry(const QString& library, const QString& name, BitmapEntries bitmaps, RenderSource* source)
{
    // One read tells a slide entry from the others, and why it is none.
    const dz::ReadStatus read = dz::loadLibrarySlide(library, name, source->slide.get(), dz::EntryTypes::SlideOnly);
    if (read.ok())
        return -1;
    if (read.code == dz::ReadCode::NotASlide && read.kind == dz::LibraryKind::ImageLibrary)
        return fail(library, dozuvoze::tr("%1: %2", "an entry's name, then what is wrong with it")
                                 .arg(read.entryName, read.headerReason));
    if (read.code != dz::ReadCode::WrongType || dz::entryKind(read.entryType) == dz::EntryKind::Unknown)
        return fail(library, read.reason);
    if (read.entryType == kImageTypeMetafile)
        return fail(library, source->about(dozuvoze::tr("metafile entries cannot be drawn")));
    if (bitmaps == BitmapEntries::Refused)
        return fail(library, source->about(dozuvoze::tr("is a bitmap entry; only slides can be drawn this way")));
    // The library loads bitmaps into a QPixmap only.
    if (!requireGuiApplication())
        return fail(library, source->about(dozuvoze::tr("cannot start the drawing of bitmaps")));
    QPixmap bitmap;
    const dz::ReadStatus bitmapRead = dz::loadBitmapEntry(library, name, &bitmap);
    if (!bitmapRead.ok())
        return fail(library, bitmapRead.reason);
    if (bitmap.isNull())
        return fail(library, dozuvoze::tr("the bitmap entry %1 does not decode as an image").arg(name));
    source->isBitmap = true;
    source->bitmap = bitmap.toImage();
    return -1;
}

int loadNamedEntry(const QString& library, const QString& name, OutputTarget* output, BitmapEntries bitmaps,
                   RenderSource* source)
{
    const QString resolved = resolveLibraryPath(library);
    if (resolved.isEmpty())
        return fail(library, libraryNotFoundReason(library));
    source->subject = resolved;
    source->entry = name;
    const int refused = refuseOverwritingInput(output, resolved);
    if (refused >= 0)
        return refused;
    return loadLibraryEntry(resolved, name, bitmaps, source);
}

} // namespace

QString RenderSource::about(const QString& text) const
{
    if (entry.isEmpty())
        return text;
    return dozuvoze::tr("%1: %2", "an entry's name, then what is wrong with it").arg(entry, text);
}

QSize RenderSource::slideSize(const DrawingChoice& drawing) const
{
    return drawing.pictureSize(slide.record());
}

int loadRenderSource(const QStringList& positional, OutputTarget* output, BitmapEntries bitmaps,
                     RenderSource* source)
{
    if (positional.size() == 2)
        return loadNamedEntry(positional.at(0), positional.at(1), output, bitmaps, source);
    QString streamError;
    const QString path = readablePath(positional.at(0), &streamError);
    if (!streamError.isEmpty())
        return fail(positional.at(0), streamError);
    source->subject = path;
    const int refused = refuseOverwritingInput(output, path);
    if (refused >= 0)
        return refused;
    const dz::ReadStatus read = dz::loadSlideFile(path, source->slide.get());
    return read.ok() ? -1 : fail(path, read.reason);
}

SlideFindings examineSlide(const SlideRecord& slide, dz::SlideAspect aspect)
{
    SlideFindings findings;
    const dz::SlideHeader header = dz::decodeSlideHeader(slide.record());
    if (header.highX == 0 || header.highY == 0) {
        findings.refusal = dozuvoze::tr("the slide's drawing area is empty (high X dot %1, high Y dot %2)")
                               .arg(header.highX)
                               .arg(header.highY);
        return findings;
    }
    DataEndOnly walk;
    dz::walkSlideRecords(slide.record(), walk);
    const dz::SlideDataEnd& end = walk.dataEnd;
    // Offsets as in the slide's file: the header comes first.
    const qint64 endByte = qint64(end.offset) + header.headerSize;
    if (end.how == dz::SlideDataEnd::How::CutShort) {
        findings.refusal = dozuvoze::tr("the slide cannot be drawn: its data stop at the offset or common-endpoint "
                                    "vector at byte %1 (cut inside it, or ending with it without an end record)")
                               .arg(endByte);
        return findings;
    }
    if (end.how == dz::SlideDataEnd::How::NotWalked) {
        findings.refusal = dozuvoze::tr("not a slide: its byte-order test number is wrong");
        return findings;
    }

    if (aspect == dz::SlideAspect::Header && !header.pixelAspectUsable())
        findings.warnings << dozuvoze::tr("the header's aspect ratio %1 makes no sense (slide units %2 times as wide "
                                      "as high); drawn with square units")
                                 .arg(header.aspectRatio())
                                 .arg(header.pixelAspect());
    if (!header.isWritersLevel2Header() && !header.oldFormat)
        findings.warnings << dozuvoze::tr("the header is not a level-2 slide header as slide writers write it: "
                                      "\"%1\", type %2, level %3 instead of \"AutoCAD Slide\\r\\n^Z\\0\", type 86, "
                                      "level 2; drawn as its data say")
                                 .arg(identificationText(header.identification))
                                 .arg(header.typeIndicator)
                                 .arg(header.levelIndicator);
    if (end.lastRecordCut)
        findings.warnings << dozuvoze::tr("the slide is cut short: its %1 bytes end inside a record, whose missing "
                                      "fields were taken as 0")
                                 .arg(endByte);
    else if (end.strayTrailingByte)
        findings.warnings << dozuvoze::tr("the slide is cut short: its %1 bytes end one byte into a record")
                                 .arg(endByte);
    else if (end.how == dz::SlideDataEnd::How::EndOfData)
        findings.warnings << dozuvoze::tr("the slide may be cut short: its %1 bytes end without an end record")
                                 .arg(endByte);
    return findings;
}

} // namespace dztool
