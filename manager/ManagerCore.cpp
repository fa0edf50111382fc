/*
 * Turns a file on disk into a Document, then its entries into slides, bitmaps, thumbnails and info
 * text. Document::open reads the directory once and records where the entries lie; the loading
 * methods take a row, look up its stored kind, offset and size, and open the file again by path.
 * drawThumbnail picks the loader by the entry's kind and sends slides through drawSlideImage,
 * whose options come from DrawSettings. The loaders and drawThumbnail return a translated reason
 * on failure and an empty string on success, so callers test the string before they use the
 * output.
 */
#include "ManagerCore.h"

#include "DzLimits.h"
#include "DzReading.h"
#include "DzSlideDescription.h"

#include <QBuffer>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <limits>

namespace dzm {
namespace {

// Compared with the first four bytes read as a little-endian number, so a matching file starts
// with the bytes D7 CD C6 9A.
constexpr uint32_t kAldusKey = 0x9AC6CDD7;

} // namespace

// Needs the QCoreApplication to exist, since the search folders are built from the program's
// folder. Qt asks the translator installed last first, so the manager's own catalogue is consulted
// before the library's and Qt's. The result speaks for the manager's catalogue alone; a missing Qt
// or library catalogue goes unreported.
bool installTranslations(const QLocale& locale)
{
    // Kept for the life of the program.
    static QTranslator own, qt;
    if (qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt);
    const QString programDir = QCoreApplication::applicationDirPath();
    // Tried in this order: the installed layout first, then the build tree.
    const QStringList dirs{QDir(programDir).filePath(QStringLiteral("../share/DoZuvoze/translations")),
                           QDir(programDir).filePath(QStringLiteral("../translations"))};
    // The library's reasons (why a change was refused, why a file does not read)
    // come in the words of the "dozuvoze" catalogue, the tool's. Where the locale
    // has no translation (C, or a language not translated), the English plural
    // forms are loaded, so that "%n byte(s)" reads "5 bytes" there too.
    const auto install = [&](QTranslator* translator, const QString& catalogue) {
        // Once a load has succeeded, the || skips the remaining ones, so a later folder cannot
        // replace the catalogue already found.
        bool loaded = false;
        for (const QString& dir : dirs)
            loaded = loaded || translator->load(locale, catalogue, QStringLiteral("_"), dir);
        // Reached with loaded still false only when no folder had the locale. A success here
        // counts as well, so a true result can mean the English forms.
        for (const QString& dir : dirs)
            loaded = loaded || translator->load(catalogue + QStringLiteral("_en"), dir);
        return loaded && QCoreApplication::installTranslator(translator);
    };
    static QTranslator library;
    install(&library, QStringLiteral("dozuvoze"));
    return install(&own, QStringLiteral("dozuvoze-manager"));
}

// The pointer returned is never null. Callers tell the outcome from kind and problem: a library
// with faults keeps its library kind and lists its entries, with problem saying what is wrong.
std::shared_ptr<const Document> Document::open(const QString& path)
{
    // The kind starts as Unreadable and is changed only once the content is recognised, so each
    // early return below needs to set nothing but the problem.
    auto document = std::make_shared<Document>();
    document->path = path;
    const QFileInfo info(path);
    // A file without write permission is read-only also for root, who could write it.
    document->readOnly = !info.isWritable()
        || !(info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    if (!info.exists()) {
        document->problem = Text::tr("the file does not exist");
        return document;
    }
    // Tested before any reading, so that a folder gets this reason and not one about its content.
    if (!info.isFile()) {
        document->problem = Text::tr("not a regular file");
        return document;
    }
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(path);
    // Neither covers two cases: a file that could not be read, which ends here, and one that was
    // read but is no library, which may still be a single slide.
    if (directory.kind == dz::LibraryKind::Neither) {
        if (directory.notALibrary == dz::NotALibraryCode::CannotRead) {
            document->problem = Text::tr("the file cannot be read");
            return document;
        }
        // Neither library: a slide of either format by its first bytes, as the
        // library's readers tell it, or their reason why not.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            document->problem = Text::tr("the file cannot be read");
            return document;
        }
        // Only the head is judged here. A slide with a good head and broken records still opens as
        // a SlideFile; its fault comes out in loadSlide.
        const QString notASlide = dz::slideFileReason(file.read(dz::kStreamHeadSize));
        if (!notASlide.isEmpty()) {
            document->problem = notASlide;
            return document;
        }
        document->kind = Kind::SlideFile;
        // A slide file is shown as a library of one entry, so the code that works by rows serves
        // both. Kind and offset keep Entry's defaults. Only the last suffix is dropped from the
        // name: "plan.v2.sld" gives "plan.v2".
        Entry entry;
        entry.name = info.completeBaseName();
        entry.size = info.size();
        document->entries.append(entry);
        return document;
    }
    document->kind = directory.kind == dz::LibraryKind::SlideLibrary ? Kind::SlideLibrary : Kind::ImageLibrary;
    int damaged = 0;
    // Damaged entries are appended too, not skipped, so a row in entries is also the index in the
    // directory.
    for (int index = 0; index < directory.entries.size(); ++index) {
        const dz::LibraryEntry& libraryEntry = directory.entries.at(index);
        Entry entry = dz::entryPlace(libraryEntry);
        // The readers' words, with the offsets.
        if (!entry.damage.isEmpty())
            entry.damage = dz::damagedEntryReason(directory, index);
        // An entry of unknown type gets a damage text of its own, so the loaders' damage test
        // refuses it and it counts as damaged below.
        if (entry.kind == EntryKind::Unknown && entry.damage.isEmpty())
            entry.damage = Text::tr("its type %1 is none the library knows").arg(libraryEntry.type);
        damaged += !entry.damage.isEmpty();
        document->entries.append(entry);
    }
    // Collects up to two reasons, one on the directory and one on the number of damaged entries,
    // joined by "; ". With neither, the problem stays empty.
    QStringList problems;
    if (directory.kind == dz::LibraryKind::ImageLibrary) {
        // The library's readers' words: "has no entries" for an emptied library.
        const QString reason = dz::imageLibraryReason(directory);
        if (!reason.isEmpty())
            problems << reason;
    } else if (!directory.endEntryPresent) {
        problems << Text::tr("the directory has no end entry; the %1 whole entries before the end of the file are shown")
                        .arg(directory.entries.size());
    }
    if (damaged > 0)
        problems << Text::tr("%n entry(s) damaged", nullptr, damaged);
    document->problem = problems.join(QStringLiteral("; "));
    return document;
}

// The switch has no default, so a compiler can point out a Kind added later; Unreadable leaves it
// for the common return at the end.
QString Document::kindText() const
{
    switch (kind) {
    case Kind::SlideFile:
        return Text::tr("Slide");
    case Kind::SlideLibrary:
        return Text::tr("Slide library");
    case Kind::ImageLibrary:
        return Text::tr("Image library");
    case Kind::Unreadable:
        break;
    }
    return Text::tr("Unreadable file");
}

// Writes *slide only on success. A slide that was read but cannot be drawn is a success here: the
// reason is then in its drawProblem, which callers must test before drawing.
QString Document::loadSlide(int row, std::shared_ptr<LoadedSlide>* slide) const
{
    if (row < 0 || row >= entries.size())
        return Text::tr("no such entry");
    const Entry& entry = entries[row];
    if (!entry.damage.isEmpty())
        return entry.damage;
    // Asked before the general test, so that a metafile gets its own reason and not just "not a
    // slide".
    if (entry.kind == EntryKind::Metafile)
        return dz::metafileEntryReason();
    if (entry.kind != EntryKind::Slide)
        return Text::tr("not a slide");
    // Either format, as the library's readers take slides.
    dz::Slide value;
    if (kind == Kind::SlideFile) {
        const dz::ReadStatus read = dz::Slide::readFile(path, &value);
        if (!read.ok())
            return read.reason;
    } else {
        QFile file(path);
        // Slide::read is given the device and a length but no offset, so the file must stand at
        // the entry's first byte.
        if (!file.open(QIODevice::ReadOnly) || !file.seek(entry.offset))
            return Text::tr("the library cannot be read: %1").arg(file.errorString());
        const dz::ReadStatus read = dz::Slide::read(&file, entry.size, &value);
        if (!read.ok())
            return read.reason;
    }
    // LoadedSlide takes its record from its own slide member, not from value, so the record does
    // not depend on this local variable.
    auto loaded = std::make_shared<LoadedSlide>(value);
    loaded->name = entry.name;
    // One walk of the records tells all three.
    loaded->description = value.describe();
    // A refusal means nothing can be drawn; damage is passed on as a warning beside a picture that
    // is drawn all the same.
    loaded->drawProblem = loaded->description.refusal;
    loaded->warning = loaded->description.damage;
    *slide = std::move(loaded);
    return QString();
}

// Takes entries of any kind, as it does not look at entry.kind. On a short read *bytes already
// holds the part that was read, so use it only when the returned reason is empty.
QString Document::entryBytes(int row, QByteArray* bytes) const
{
    if (row < 0 || row >= entries.size())
        return Text::tr("no such entry");
    const Entry& entry = entries[row];
    if (!entry.damage.isEmpty())
        return entry.damage;
    // Half the int range, 1073741823 bytes, is the most accepted. Asked before reading, so a huge
    // size in a directory never leads to a huge allocation.
    if (entry.size > std::numeric_limits<int>::max() / 2)
        return Text::tr("too large (%1 bytes)").arg(entry.size);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(entry.offset))
        return Text::tr("the library cannot be read: %1").arg(file.errorString());
    *bytes = kind == Kind::SlideFile ? file.readAll() : file.read(entry.size);
    // A slide file is read to its end whatever its size was at opening, so only library entries
    // are held to the recorded size.
    if (kind != Kind::SlideFile && bytes->size() != entry.size)
        return Text::tr("its data run past the end of the file");
    return QString();
}

// Does not check that the entry is a bitmap; drawThumbnail does so before calling. Other bytes
// fail in the decoder.
QString Document::loadBitmap(int row, QImage* image) const
{
    QByteArray bytes;
    const QString problem = entryBytes(row, &bytes);
    if (!problem.isEmpty())
        return problem;
    // QBuffer works on bytes itself, not on a copy, so bytes must outlive the buffer and the
    // reader.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asks for the size before decoding, so the limit applies before memory for the pixels is
    // taken. Some formats do not tell their size in advance; an invalid size goes on to the
    // decoder.
    const QSize size = reader.size();
    // A few bytes may claim gigapixels: the library's picture limits.
    if (size.isValid() && !dz::pictureSizeFits(size))
        return Text::tr("the bitmap claims %1x%2 pixels, more than the manager decodes").arg(size.width()).arg(size.height());
    if (!reader.read(image) || image->isNull())
        return Text::tr("the bitmap does not decode as an image");
    return QString();
}

// The host's view returns early, so trueShape and background have no effect on its options;
// drawSlideImage still fills the image with the background.
dz::SlideDrawOptions DrawSettings::options(const QRect& target) const
{
    if (hostView)
        return dz::SlideDrawOptions::host(target); // the host's fitting takes units as square
    dz::SlideDrawOptions options = dz::SlideDrawOptions::readable(target, background);
    options.aspect = trueShape ? dz::SlideAspect::Header : dz::SlideAspect::Square;
    return options;
}

// size is the whole image, target the part of it the slide is fitted into; a null target means the
// whole image. An index, when given, must belong to this slide, as it is used together with the
// slide's record.
QImage drawSlideImage(const LoadedSlide& slide, const QSize& size, const DrawSettings& settings,
                      const dz::SlideIndex* index, const QRect& target)
{
    if (!slide.drawProblem.isEmpty() || size.isEmpty())
        return QImage();
    // QImage gives a null image when the memory cannot be had, hence the test before filling.
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    // The host's drawing samples what it draws over.
    image.fill(settings.background);
    const dz::SlideDrawOptions options = settings.options(target.isNull() ? QRect(QPoint(0, 0), size) : target);
    const dz::SlideDrawCode result = index ? dz::drawSlideIndexed(slide.record, *index, image, options)
                                             : dz::drawSlide(slide.record, image, options);
    // The host's fitting may leave a tiny picture no pixels: it stays the background.
    if (result != dz::SlideDrawCode::Drawn && result != dz::SlideDrawCode::EmptyArea)
        return QImage();
    return image;
}

// row must be in range: it is used here before the loaders could check it. *warning is set only
// for a slide that loads and has no drawProblem, so callers should start with an empty string.
QString drawThumbnail(const Document& document, int row, const QSize& size, const DrawSettings& settings,
                      QImage* image, QString* warning)
{
    const Entry& entry = document.entries[row];
    if (!entry.damage.isEmpty())
        return entry.damage;
    if (entry.kind == EntryKind::Bitmap) {
        QImage bitmap;
        const QString problem = document.loadBitmap(row, &bitmap);
        if (!problem.isEmpty())
            return problem;
        *image = QImage(size, QImage::Format_RGB32);
        image->fill(settings.background);
        // Fitted whole and centred: a 200x100 bitmap in a 128x128 thumbnail becomes 128x64 and is
        // drawn at (0, 32). The bands above and below, and transparent pixels, show the
        // background.
        const QImage scaled = bitmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(image);
        painter.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
        return QString();
    }
    // Entries of unknown kind do not get this reason, since Document::open gave them a damage
    // text, which was returned above.
    if (entry.kind != EntryKind::Slide)
        return dz::metafileEntryReason();
    std::shared_ptr<LoadedSlide> slide;
    const QString problem = document.loadSlide(row, &slide);
    if (!problem.isEmpty())
        return problem;
    // drawSlideImage would only return a null image for such a slide; asking here keeps the
    // precise reason.
    if (!slide->drawProblem.isEmpty())
        return slide->drawProblem;
    if (warning)
        *warning = slide->warning;
    *image = drawSlideImage(*slide, size, settings);
    return image->isNull() ? Text::tr("the slide cannot be drawn") : QString();
}

namespace {

// Escapes both texts, so callers pass plain text and no markup. The two-argument arg fills both
// places in one pass, so a "%2" inside a label is left as it is.
QString row(const QString& label, const QString& value)
{
    return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(label.toHtmlEscaped(), value.toHtmlEscaped());
}

} // namespace

// Works from the description stored at loading, without touching the file or the records again. A
// slide that cannot be drawn gets its table too, followed by the reason in bold.
QString slideInfoHtml(const LoadedSlide& slide)
{
    const dz::SlideDescription& description = slide.description;
    const dz::SlideHeader& header = description.header;
    const dz::SlideRecordCounts& counts = description.counts;
    QStringList colours;
    for (int number : counts.colours)
        colours << QString::number(number);
    QString html = QStringLiteral("<b>%1</b><table>").arg(slide.name.toHtmlEscaped());
    html += row(Text::tr("Header"), header.oldFormat ? Text::tr("old format (level 1), a 34-byte header")
                                    : header.isWritersLevel2Header() ? Text::tr("level 2, as slide writers write it")
                                                                     : Text::tr("not the usual level-2 header"));
    html += row(Text::tr("Byte order"), header.bigEndian() ? Text::tr("big-endian") : Text::tr("little-endian"));
    html += row(Text::tr("High X, Y dot"), QStringLiteral("%1, %2").arg(header.highX).arg(header.highY));
    html += row(Text::tr("Aspect ratio"), QString::number(header.aspectRatio(), 'f', 4));
    html += row(Text::tr("Hardware fill"), QString::number(header.hardwareFill));
    // The plural count of tr is an int, so a longer length is capped: 3000000000 bytes would read
    // as 2147483647.
    html += row(Text::tr("Data"), Text::tr("%n byte(s)", nullptr, int(std::min<qint64>(description.dataLength, INT_MAX))));
    html += row(Text::tr("Vectors"), QString::number(counts.vectors));
    html += row(Text::tr("Offset vectors"), QString::number(counts.offsetVectors));
    html += row(Text::tr("Common-endpoint vectors"), QString::number(counts.commonEndpointVectors));
    html += row(Text::tr("Fill polygons"), QString::number(counts.fillPolygons));
    html += row(Text::tr("Colour records"), QString::number(counts.colourRecords));
    html += row(Text::tr("Skipped words"), QString::number(counts.skippedWords));
    html += row(Text::tr("Colours"), colours.isEmpty() ? Text::tr("none") : colours.join(QStringLiteral(" ")));
    html += row(Text::tr("Data end"), description.endText);
    for (const QString& warning : description.warnings)
        html += row(Text::tr("Warning"), warning);
    html += QStringLiteral("</table>");
    if (!slide.drawProblem.isEmpty())
        html += QStringLiteral("<p><b>%1</b></p>").arg(slide.drawProblem.toHtmlEscaped());
    return html;
}

// Sets *type only when it returns true and *problem only when it returns false. The content
// decides, not the suffix; the slide test comes first, then the metafile key, then Qt's image
// formats.
bool entryTypeOfFile(const QString& path, unsigned short* type, QString* problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = Text::tr("cannot open it: %1").arg(file.errorString());
        return false;
    }
    // The first bytes that tell a stream's content: an old-format slide needs 34.
    const QByteArray head = file.read(dz::kStreamHeadSize);
    if (dz::judgeStream(head).content == dz::StreamContent::Slide) {
        *type = dz::kEntryTypeSlide;
        return true;
    }
    // The length test comes first because qFromLittleEndian reads four bytes whatever the array
    // holds.
    if (head.size() >= 4 && qFromLittleEndian<quint32>(head.constData()) == kAldusKey) {
        *type = dz::kEntryTypeMetafile;
        return true;
    }
    // Reading the head moved the position; the image reader must start at the first byte to
    // recognise the format.
    file.seek(0);
    QImageReader reader(&file);
    // canRead looks at the start of the data without decoding it all, so a file accepted here may
    // still fail in loadBitmap.
    if (reader.canRead()) {
        *type = dz::kEntryTypeBitmap;
        return true;
    }
    *problem = Text::tr("neither a slide, nor a bitmap, nor a placeable metafile");
    return false;
}

} // namespace dzm
