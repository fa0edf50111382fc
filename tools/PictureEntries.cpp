/*
 * Turns input paths into one flat list of picture entries, then loads, checks and draws them one
 * at a time. collectPictureEntries keeps only where each picture lies, so loadSlide and loadBitmap
 * open the source again and seek to the stored offset. A loaded slide can get its size from
 * ownSlideSize and its pixels from drawSlideInto. Collecting returns 0 or the code of fail, while
 * loading and drawing return a reason that is empty on success. The loaders do not consult an
 * entry's damage text, so a caller that wants to report it has to look before loading.
 */
#include "PictureEntries.h"

#include "DrawingChoice.h"
#include "LibraryInspect.h"
#include "RenderSource.h"
#include "SlideRecord.h"
#include "ToolSupport.h"
#include "ToolText.h"

#include "CDoZuvoze.h"
#include "DzDrawing.h"
#include "DzLibraries.h"
#include "DzSlide.h"
#include "Slide.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <limits>

namespace dztool {
namespace {

// A name without its NUL is still read by the library's readers; every other
// damage makes the entry unreadable.
constexpr unsigned kUnreadable = dz::EntryDamage::StartsPastEnd | dz::EntryDamage::NextEntryBeforeIt
    | dz::EntryDamage::RunsPastEnd | dz::EntryDamage::ShorterThanSlideHeader;

// The first bit that matches gives the text, so an entry that starts past the end is not also said
// to run past it. Each text is a whole clause with its own subject.
QString damageText(unsigned damage)
{
    if (damage & dz::EntryDamage::StartsPastEnd)
        return Text::tr("it starts past the end of the file");
    if (damage & dz::EntryDamage::NextEntryBeforeIt)
        return Text::tr("the next entry starts before it");
    if (damage & dz::EntryDamage::RunsPastEnd)
        return Text::tr("its data run past the end of the file");
    if (damage & dz::EntryDamage::ShorterThanSlideHeader)
        return Text::tr("it is shorter than a slide header");
    return QString();
}

PictureKind kindOfType(unsigned type)
{
    switch (type) {
    case dz::kEntryTypeBitmap:
        return PictureKind::Bitmap;
    case dz::kEntryTypeMetafile:
        return PictureKind::Metafile;
    case dz::kEntryTypeSlide:
        return PictureKind::Slide;
    // The raw number is not lost, since addLibraryEntries stores it in typeCode beside the kind.
    default:
        return PictureKind::Unknown;
    }
}

// Faults of the directory are only warned about: whatever entries were read are still added,
// damaged ones included, each with its own reason.
void addLibraryEntries(const QString& library, const dz::LibraryDirectory& directory, PictureInputs* collected)
{
    if (directory.kind == dz::LibraryKind::SlideLibrary && !directory.endEntryPresent)
        warn(library, Text::tr("the directory has no end entry; the %1 whole entries before the end of the file are "
                               "taken").arg(directory.entries.size()));
    // Image libraries take their warning from imageLibraryProblem, so the plain test for an empty
    // list serves slide libraries alone. The caller has already sorted out files that are neither.
    if (directory.kind == dz::LibraryKind::ImageLibrary) {
        const QString problem = imageLibraryProblem(directory);
        if (!problem.isEmpty())
            warn(library, problem);
    } else if (directory.entries.isEmpty()) {
        warn(library, Text::tr("the slide library holds no slides"));
    }
    for (const dz::LibraryEntry& libraryEntry : directory.entries) {
        PictureEntry entry;
        entry.source = library;
        entry.name = libraryEntry.name;
        entry.typeCode = libraryEntry.type;
        entry.kind = kindOfType(libraryEntry.type);
        entry.offset = libraryEntry.dataOffset;
        entry.size = libraryEntry.size;
        entry.damage = damageText(libraryEntry.damage & kUnreadable);
        collected->entries.append(entry);
    }
}

// Why the slide in entry did not read: what its first bytes say, or the read's error.
QString slideReadProblem(const PictureEntry& entry)
{
    // A whole file gets the wider checks of slideFileProblem, which also notice a library. An
    // entry inside a library can only be judged by the bytes at its offset.
    if (entry.wholeFile)
        return slideFileProblem(entry.source);
    QFile file(entry.source);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(entry.offset))
        return readProblem(entry.source);
    const QString headerProblem = slideHeaderProblem(file.read(dz::kMaxSlideHeaderSize));
    if (!headerProblem.isEmpty())
        return headerProblem;
    return Text::tr("cannot read the slide: %1").arg(file.errorString());
}

// Both dots are given so that the user can see which one is 0.
QString emptyAreaText(const SlideRecord& slide)
{
    return Text::tr("the slide's drawing area is empty (high X dot %1, high Y dot %2)")
        .arg(slide.highX())
        .arg(slide.highY());
}

} // namespace

// Stops at the first input that fails, and what earlier inputs added stays in collected. Each
// input is tried as a library first and as a single slide second.
int collectPictureEntries(const QStringList& inputs, PictureInputs* collected)
{
    for (const QString& input : inputs) {
        const QString resolved = resolveLibraryPath(input);
        if (resolved.isEmpty())
            return fail(input, libraryNotFoundReason(input));
        // Entries are read one by one after the directory: a pipe would be empty by then.
        if (!QFileInfo(resolved).isFile())
            return fail(resolved, Text::tr("not a regular file; libraries and slides are read from files"));
        // Recorded for libraries and single slides alike, before the content has been looked at.
        collected->sources << resolved;
        const dz::LibraryDirectory directory = dz::readLibraryDirectory(resolved);
        if (directory.kind != dz::LibraryKind::Neither) {
            addLibraryEntries(resolved, directory, collected);
            continue;
        }
        // A path that differs from the input was found by the library search, so it has to be a
        // library. Only a path taken just as given goes on to be tried as a slide file.
        if (resolved != input)
            return fail(resolved, notALibraryReason(resolved));
        QFile file(input);
        if (!file.open(QIODevice::ReadOnly))
            return fail(input, readProblem(input));
        // Only the header is tested here; the vectors are first read in loadSlide.
        const QString headerProblem = slideHeaderProblem(file.read(dz::kMaxSlideHeaderSize));
        if (!headerProblem.isEmpty())
            return fail(input, Text::tr("neither a library nor a slide (%1)").arg(headerProblem));
        PictureEntry entry;
        entry.source = input;
        // Only the last suffix is dropped, so plan.v2.sld is named plan.v2.
        entry.name = QFileInfo(input).completeBaseName();
        entry.wholeFile = true;
        entry.size = file.size();
        collected->entries.append(entry);
    }
    return 0;
}

// A whole file is left to readSlideFile, which needs no offset or size. An entry of a library is
// read from an open file placed at its first byte.
QString loadSlide(const PictureEntry& entry, SlideRecord* slide)
{
    if (entry.wholeFile) {
        if (!dz::readSlideFile(entry.source, slide->get()))
            return slideReadProblem(entry);
        return QString();
    }
    // dataSize below is a signed 32-bit field, and a size above 2147483647 would be changed by the
    // cast.
    if (entry.size > std::numeric_limits<int32_t>::max())
        return Text::tr("too large to be a slide (%1 bytes)").arg(entry.size);
    QFile file(entry.source);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(entry.offset))
        return readProblem(entry.source);
    // The reader takes the slide's length from the record, as the lookups set it.
    slide->get()->dataSize = int32_t(entry.size);
    if (!dz::readSlide(&file, slide->get()))
        return slideReadProblem(entry);
    return QString();
}

QString loadBitmap(const PictureEntry& entry, QImage* image)
{
    // The limit is 1073741823 bytes, just under 1 GiB. It is tested before the read, which holds
    // the whole entry in memory.
    if (entry.size > std::numeric_limits<int>::max() / 2)
        return Text::tr("too large for a bitmap the tool can decode (%1 bytes)").arg(entry.size);
    QFile file(entry.source);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(entry.offset))
        return readProblem(entry.source);
    QByteArray bytes = file.read(entry.size);
    // QFile::read returns fewer bytes at the end of the file without calling it an error, so a
    // cut-off entry shows only in this comparison.
    if (bytes.size() != entry.size)
        return Text::tr("its data run past the end of the file");
    // As the library hands bitmap entries to QPixmap: the format told by the bytes.
    QBuffer buffer(&bytes);
    // The buffer works on bytes itself and not on a copy, so bytes has to live until the reader is
    // done.
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A few bytes may claim a picture of gigabytes.
    const QSize size = reader.size();
    // The size comes from the image's header, before any pixels are allocated. It is invalid when
    // the format does not tell it in advance, and then decoding decides.
    if (size.isValid() && !sizeFits(size))
        return Text::tr("the bitmap claims %1x%2 pixels, more than the tool draws (%3 on a side, %4 in all)")
            .arg(size.width())
            .arg(size.height())
            .arg(kMaxImageSide)
            .arg(kMaxImagePixels);
    if (!reader.read(image) || image->isNull())
        return Text::tr("the bitmap does not decode as an image");
    return QString();
}

// drawSlideInto returns the same text for a slide that is cut short, so a check ahead of drawing
// and the drawing itself agree in their wording.
QString slideDrawProblem(const SlideRecord& slide)
{
    return examineSlide(slide).refusal;
}

QString ownSlideSize(const SlideRecord& slide, const DrawingChoice& drawing, QSize* size)
{
    const uint16_t highX = slide.highX();
    const uint16_t highY = slide.highY();
    // Tested before a size is worked out, so *size stays untouched for an empty area. For a slide
    // that is too large it has already been set.
    if (highX == 0 || highY == 0)
        return emptyAreaText(slide);
    *size = drawing.pictureSize(slide.record());
    if (!sizeFits(*size))
        return Text::tr("the slide's own size %1x%2 is too large; give a smaller --size")
            .arg(size->width())
            .arg(size->height());
    return QString();
}

// *image is replaced at once, so after a failure it may hold a null, blank or partly drawn
// picture. Use it only when the returned text is empty.
QString drawSlideInto(const SlideRecord& slide, const QSize& size, const DrawingChoice& drawing, QImage* image)
{
    // Transparency is painted premultiplied, the raster engine's fast format.
    *image = QImage(size, drawing.transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image->isNull())
        return Text::tr("cannot allocate a %1x%2 picture").arg(size.width()).arg(size.height());
    // The slide is given the whole image. A new QImage has undefined pixels, so unless the options
    // ask for the target to be filled, the canvas colour has to be laid down before drawing.
    const dz::SlideDrawOptions options = drawing.options(QRect(QPoint(0, 0), size));
    // The host's functions draw over what the pixmap holds and sample it.
    if (!options.fillTarget)
        image->fill(drawing.canvasColour());
    switch (dz::drawSlide(slide.record(), *image, options)) {
    // The format is relabelled in place without converting pixels, which works because both
    // formats have 32 bits per pixel.
    case dz::SlideDrawResult::Drawn:
        // Every pixel is opaque or cleared to 0, which reads the same premultiplied or not.
        if (drawing.transparent)
            image->reinterpretAsFormat(QImage::Format_ARGB32);
        return QString();
    // There are two causes to tell apart: in the host view the requested size can be too small for
    // the fitting, otherwise the slide's own high dots are to blame.
    case dz::SlideDrawResult::EmptyArea:
        if (drawing.hostView)
            return Text::tr("at %1x%2 the host application's fitting leaves the slide no pixels")
                .arg(size.width())
                .arg(size.height());
        return emptyAreaText(slide);
    // The result says only that the data ended early; examining the slide again supplies the
    // detailed reason.
    case dz::SlideDrawResult::CutShort:
        return examineSlide(slide).refusal;
    case dz::SlideDrawResult::NoSlide:
        return Text::tr("not a slide");
    case dz::SlideDrawResult::UnusableTarget:
    case dz::SlideDrawResult::BackgroundUnknown:
        break;
    }
    return Text::tr("the slide cannot be drawn");
}

// Makes a name fit to show on one line by putting U+FFFD for control and format characters and for
// line and paragraph separators. A name of A, a line feed and B comes out as A, U+FFFD, B. The
// result is for display: two different names can look the same, so it cannot serve for a lookup.
QString printableName(const QString& name)
{
    QString shown;
    shown.reserve(name.size());
    // Going by code points lets a character stored as a surrogate pair be judged as one character,
    // not as two surrogates that would both be replaced.
    for (const uint codePoint : name.toUcs4()) {
        switch (QChar::category(codePoint)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            shown += QChar(QChar::ReplacementCharacter);
            break;
        default:
            // Code points above U+FFFF need two QChars again: U+1F600 becomes D83D and DE00.
            if (QChar::requiresSurrogates(codePoint)) {
                shown += QChar(QChar::highSurrogate(codePoint));
                shown += QChar(QChar::lowSurrogate(codePoint));
            } else {
                shown += QChar(codePoint);
            }
        }
    }
    return shown;
}

} // namespace dztool
