#include "ManagerCore.h"

#include "DzLimits.h"
#include "DzReading.h"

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

constexpr uint32_t kAldusKey = 0x9AC6CDD7;

QString notALibraryText(dz::NotALibraryCode reason, const QByteArray& head)
{
    switch (reason) {
    case dz::NotALibraryCode::CannotRead:
        return Text::tr("the file cannot be read");
    case dz::NotALibraryCode::TooShort:
    case dz::NotALibraryCode::NoSignature:
    case dz::NotALibraryCode::None:
        break;
    }
    const dz::SlideHeader header = dz::decodeSlideHeader(head);
    if (header.problem == dz::SlideHeaderCode::TooShort)
        return Text::tr("neither a slide nor a library: only %n byte(s), fewer than a slide header", nullptr,
                        int(header.availableBytes));
    return Text::tr("neither a slide nor a library: no library signature, and the slide test number is 0x%1")
        .arg(header.testNumber, 4, 16, QLatin1Char('0'));
}

QString slideProblem(const SlideStruct& record)
{
    const dz::SlideHeader header = dz::decodeSlideHeader(record);
    if (header.highX == 0 || header.highY == 0)
        return Text::tr("the slide's drawing area is empty (high X dot %1, high Y dot %2)")
            .arg(header.highX)
            .arg(header.highY);
    dz::SlideRecordVisitor nothing;
    const dz::SlideDataEnd end = dz::walkSlideRecords(record, nothing);
    if (end.how == dz::SlideDataEnd::How::CutShort)
        return Text::tr("the slide's data end inside a vector at byte %1; it cannot be drawn")
            .arg(end.offset + kSlideHeaderSize);
    return QString();
}

} // namespace

bool installTranslations(const QLocale& locale)
{
    // Kept for the life of the program.
    static QTranslator own, qt;
    if (qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt);
    const QString programDir = QCoreApplication::applicationDirPath();
    const QStringList dirs{QDir(programDir).filePath(QStringLiteral("../share/DoZuvoze/translations")),
                           QDir(programDir).filePath(QStringLiteral("../translations"))};
    // The library's reasons (why a change was refused, why a file does not read)
    // come in the words of the "dozuvoze" catalogue, the tool's. Where the locale
    // has no translation (C, or a language not translated), the English plural
    // forms are loaded, so that "%n byte(s)" reads "5 bytes" there too.
    const auto install = [&](QTranslator* translator, const QString& catalogue) {
        bool loaded = false;
        for (const QString& dir : dirs)
            loaded = loaded || translator->load(locale, catalogue, QStringLiteral("_"), dir);
        for (const QString& dir : dirs)
            loaded = loaded || translator->load(catalogue + QStringLiteral("_en"), dir);
        return loaded && QCoreApplication::installTranslator(translator);
    };
    static QTranslator library;
    install(&library, QStringLiteral("dozuvoze"));
    return install(&own, QStringLiteral("dozuvoze-manager"));
}

std::shared_ptr<const Document> Document::open(const QString& path)
{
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
    if (!info.isFile()) {
        document->problem = Text::tr("not a regular file");
        return document;
    }
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(path);
    if (directory.kind == dz::LibraryKind::Neither) {
        QFile file(path);
        QByteArray head;
        if (file.open(QIODevice::ReadOnly))
            head = file.read(kSlideHeaderSize);
        if (directory.notALibrary == dz::NotALibraryCode::CannotRead || !dz::decodeSlideHeader(head).isSlide) {
            document->problem = notALibraryText(directory.notALibrary, head);
            return document;
        }
        document->kind = Kind::SlideFile;
        Entry entry;
        entry.name = info.completeBaseName();
        entry.size = info.size();
        document->entries.append(entry);
        return document;
    }
    document->kind = directory.kind == dz::LibraryKind::SlideLibrary ? Kind::SlideLibrary : Kind::ImageLibrary;
    int damaged = 0;
    for (const dz::LibraryEntry& libraryEntry : directory.entries) {
        Entry entry = dz::entryPlace(libraryEntry);
        if (entry.kind == EntryKind::Unknown && entry.damage.isEmpty())
            entry.damage = Text::tr("its type %1 is none the library knows").arg(libraryEntry.type);
        damaged += !entry.damage.isEmpty();
        document->entries.append(entry);
    }
    QStringList problems;
    if (directory.kind == dz::LibraryKind::ImageLibrary) {
        if (!directory.readable)
            problems << Text::tr("the image library's count is %1: it holds no entries").arg(directory.count);
        else if (!directory.directoryComplete)
            problems << Text::tr("the directory claims %1 entries, but the file holds only %2")
                            .arg(directory.count)
                            .arg(directory.entries.size());
    } else if (!directory.endEntryPresent) {
        problems << Text::tr("the directory has no end entry; the %1 whole entries before the end of the file are shown")
                        .arg(directory.entries.size());
    }
    if (damaged > 0)
        problems << Text::tr("%n entry(s) damaged", nullptr, damaged);
    document->problem = problems.join(QStringLiteral("; "));
    return document;
}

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

QString Document::loadSlide(int row, std::shared_ptr<LoadedSlide>* slide) const
{
    if (row < 0 || row >= entries.size())
        return Text::tr("no such entry");
    const Entry& entry = entries[row];
    if (!entry.damage.isEmpty())
        return entry.damage;
    if (entry.kind != EntryKind::Slide)
        return Text::tr("not a slide");
    auto loaded = std::make_shared<LoadedSlide>();
    loaded->name = entry.name;
    // As the host's functions read slides: level 2 only.
    if (kind == Kind::SlideFile) {
        const dz::ReadStatus read = dz::loadSlideFile(path, &loaded->record, dz::SlideFormats::Level2Only);
        if (!read.ok())
            return read.reason;
    } else {
        if (entry.size > std::numeric_limits<int32_t>::max())
            return Text::tr("too large to be a slide (%1 bytes)").arg(entry.size);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(entry.offset))
            return Text::tr("the library cannot be read: %1").arg(file.errorString());
        loaded->record.dataSize = int32_t(entry.size);
        const dz::ReadStatus read = dz::loadSlide(&file, &loaded->record, dz::SlideFormats::Level2Only);
        if (!read.ok())
            return read.reason;
    }
    loaded->drawProblem = slideProblem(loaded->record);
    *slide = std::move(loaded);
    return QString();
}

QString Document::entryBytes(int row, QByteArray* bytes) const
{
    if (row < 0 || row >= entries.size())
        return Text::tr("no such entry");
    const Entry& entry = entries[row];
    if (!entry.damage.isEmpty())
        return entry.damage;
    if (entry.size > std::numeric_limits<int>::max() / 2)
        return Text::tr("too large (%1 bytes)").arg(entry.size);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(entry.offset))
        return Text::tr("the library cannot be read: %1").arg(file.errorString());
    *bytes = kind == Kind::SlideFile ? file.readAll() : file.read(entry.size);
    if (kind != Kind::SlideFile && bytes->size() != entry.size)
        return Text::tr("its data run past the end of the file");
    return QString();
}

QString Document::loadBitmap(int row, QImage* image) const
{
    QByteArray bytes;
    const QString problem = entryBytes(row, &bytes);
    if (!problem.isEmpty())
        return problem;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // A few bytes may claim gigapixels.
    if (size.isValid() && qint64(size.width()) * size.height() > dz::kMaxPicturePixels)
        return Text::tr("the bitmap claims %1x%2 pixels, more than the manager decodes").arg(size.width()).arg(size.height());
    if (!reader.read(image) || image->isNull())
        return Text::tr("the bitmap does not decode as an image");
    return QString();
}

dz::SlideDrawOptions DrawSettings::options(const QRect& target) const
{
    if (hostView)
        return dz::SlideDrawOptions::host(target); // the host's fitting takes units as square
    dz::SlideDrawOptions options = dz::SlideDrawOptions::readable(target, background);
    options.aspect = trueShape ? dz::SlideAspect::Header : dz::SlideAspect::Square;
    return options;
}

QImage drawSlideImage(const LoadedSlide& slide, const QSize& size, const DrawSettings& settings,
                      const dz::SlideIndex* index, const QRect& target)
{
    if (!slide.drawProblem.isEmpty() || size.isEmpty())
        return QImage();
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

QString drawThumbnail(const Document& document, int row, const QSize& size, const DrawSettings& settings,
                      QImage* image)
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
        const QImage scaled = bitmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(image);
        painter.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
        return QString();
    }
    if (entry.kind != EntryKind::Slide)
        return Text::tr("metafiles are not drawn");
    std::shared_ptr<LoadedSlide> slide;
    const QString problem = document.loadSlide(row, &slide);
    if (!problem.isEmpty())
        return problem;
    if (!slide->drawProblem.isEmpty())
        return slide->drawProblem;
    *image = drawSlideImage(*slide, size, settings);
    return image->isNull() ? Text::tr("the slide cannot be drawn") : QString();
}

namespace {

struct RecordCounts : dz::SlideRecordVisitor
{
    int vectors = 0, offsetVectors = 0, commonEndpoints = 0, fills = 0, colours = 0;
    QVector<bool> used = QVector<bool>(256, false);
    void line(dz::SlideLineKind kind, int32_t, dz::SlidePoint, dz::SlidePoint) override
    {
        if (kind == dz::SlideLineKind::Vector)
            ++vectors;
        else if (kind == dz::SlideLineKind::OffsetVector)
            ++offsetVectors;
        else
            ++commonEndpoints;
    }
    void fillPolygon(int32_t, const dz::SlidePoint*, int) override { ++fills; }
    void colour(int32_t, int number) override
    {
        ++colours;
        used[number & 0xFF] = true;
    }
    void skipped(int32_t, uint16_t) override { ++this->skippedWords; }
    int skippedWords = 0;
};

QString row(const QString& label, const QString& value)
{
    return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(label.toHtmlEscaped(), value.toHtmlEscaped());
}

} // namespace

QString slideInfoHtml(const LoadedSlide& slide)
{
    const dz::SlideHeader header = dz::decodeSlideHeader(slide.record);
    RecordCounts counts;
    const dz::SlideDataEnd end = dz::walkSlideRecords(slide.record, counts);
    QStringList colours;
    for (int number = 0; number < 256; ++number) {
        if (counts.used[number])
            colours << QString::number(number);
    }
    QString endText;
    switch (end.how) {
    case dz::SlideDataEnd::How::EndRecord:
        endText = Text::tr("end record at byte %1").arg(end.offset + kSlideHeaderSize);
        break;
    case dz::SlideDataEnd::How::EndOfData:
        endText = Text::tr("no end record: the data run out");
        break;
    case dz::SlideDataEnd::How::CutShort:
        endText = Text::tr("cut short inside a vector at byte %1: not drawable").arg(end.offset + kSlideHeaderSize);
        break;
    case dz::SlideDataEnd::How::NotWalked:
        endText = Text::tr("not walked");
        break;
    }
    QString html = QStringLiteral("<b>%1</b><table>").arg(slide.name.toHtmlEscaped());
    html += row(Text::tr("Header"), header.isWritersLevel2Header() ? Text::tr("level 2, as slide writers write it")
                                                                   : Text::tr("not the usual level-2 header"));
    html += row(Text::tr("Byte order"), header.bigEndian() ? Text::tr("big-endian") : Text::tr("little-endian"));
    html += row(Text::tr("High X, Y dot"), QStringLiteral("%1, %2").arg(header.highX).arg(header.highY));
    html += row(Text::tr("Aspect ratio"), QString::number(header.aspectRatio(), 'f', 4));
    html += row(Text::tr("Hardware fill"), QString::number(header.hardwareFill));
    const int32_t dataSize = slide.record.dataSize; // a packed field binds no reference
    html += row(Text::tr("Data"), Text::tr("%n byte(s)", nullptr, std::max(0, dataSize)));
    html += row(Text::tr("Vectors"), QString::number(counts.vectors));
    html += row(Text::tr("Offset vectors"), QString::number(counts.offsetVectors));
    html += row(Text::tr("Common-endpoint vectors"), QString::number(counts.commonEndpoints));
    html += row(Text::tr("Fill polygons"), QString::number(counts.fills));
    html += row(Text::tr("Colour records"), QString::number(counts.colours));
    html += row(Text::tr("Skipped words"), QString::number(counts.skippedWords));
    html += row(Text::tr("Colours"), colours.isEmpty() ? Text::tr("none") : colours.join(QStringLiteral(" ")));
    html += row(Text::tr("Data end"), endText);
    html += QStringLiteral("</table>");
    if (!slide.drawProblem.isEmpty())
        html += QStringLiteral("<p><b>%1</b></p>").arg(slide.drawProblem.toHtmlEscaped());
    return html;
}

bool entryTypeOfFile(const QString& path, unsigned short* type, QString* problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = Text::tr("cannot open it: %1").arg(file.errorString());
        return false;
    }
    const QByteArray head = file.read(kSlideHeaderSize);
    if (dz::decodeSlideHeader(head).isSlide) {
        *type = dz::kEntryTypeSlide;
        return true;
    }
    if (head.size() >= 4 && qFromLittleEndian<quint32>(head.constData()) == kAldusKey) {
        *type = dz::kEntryTypeMetafile;
        return true;
    }
    file.seek(0);
    QImageReader reader(&file);
    if (reader.canRead()) {
        *type = dz::kEntryTypeBitmap;
        return true;
    }
    *problem = Text::tr("neither a slide, nor a bitmap, nor a placeable metafile");
    return false;
}

} // namespace dzm
