// dozuvoze info and dozuvoze list: what a slide holds, what a library holds.

#include "Commands.h"
#include "LibraryInspect.h"
#include "SlideRecord.h"
#include "ToolSupport.h"

#include "CDoZuvoze.h"
#include "DzLibraries.h"
#include "DzSlide.h"
#include "KtKernel.h"
#include "Slide.h"
#include "SlideLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace dztool {
namespace {

// Counts the records as the renderer meets them.
struct RecordCounts : dz::SlideRecordVisitor
{
    qint64 vectors = 0;
    qint64 offsetVectors = 0;
    qint64 commonEndpointVectors = 0;
    qint64 fillPolygons = 0;
    qint64 colourRecords = 0;
    qint64 skippedWords = 0;
    // One flag for each colour number, so a colour used by many records is listed once.
    bool coloursUsed[256] = {};
    // A copy of what the walk reports at its end; printSlideInfo reads it after the walk to
    // describe the end and the notes.
    dz::SlideDataEnd dataEnd;

    // One callback serves three kinds of line, and each call raises exactly one counter. The
    // points are ignored, since only the number of records is shown.
    void line(dz::SlideLineKind kind, int32_t, dz::SlidePoint, dz::SlidePoint) override
    {
        switch (kind) {
        case dz::SlideLineKind::Vector: ++vectors; break;
        case dz::SlideLineKind::OffsetVector: ++offsetVectors; break;
        case dz::SlideLineKind::CommonEndpoint: ++commonEndpointVectors; break;
        }
    }
    void fillPolygon(int32_t, const dz::SlidePoint*, int) override { ++fillPolygons; }
    void colour(int32_t, int number) override
    {
        ++colourRecords;
        // The mask keeps the index inside the 256 flags: 255 stays 255, and 256 would count as 0.
        coloursUsed[number & 0xFF] = true;
    }
    void skipped(int32_t, uint16_t) override { ++skippedWords; }
    void end(const dz::SlideDataEnd& end) override { dataEnd = end; }

    // Going through the flags by index gives the numbers in ascending order, not in the order in
    // which the slide uses them.
    QVector<int> colours() const
    {
        QVector<int> numbers;
        for (int number = 0; number < 256; ++number) {
            if (coloursUsed[number])
                numbers.append(number);
        }
        return numbers;
    }
};

// The label with its colon is padded on the right to 25 characters, so the values line up: "file:"
// gets 20 spaces, then the separating one. The value is put in last, so a percent sign in a path
// is not taken for a place marker.
QString field(const QString& label, const QString& value)
{
    return QStringLiteral("%1 %2").arg(label + QLatin1Char(':'), -25).arg(value);
}

QString identificationText(const QByteArray& identification)
{
    QString text;
    for (char c : identification) {
        // Only printable ASCII is kept. Control bytes such as a line end are skipped, and the
        // first NUL ends the text, so raw header bytes never reach the terminal.
        if (c >= 0x20 && c < 0x7F)
            text += QLatin1Char(c);
        else if (c == 0)
            break;
    }
    return text.trimmed();
}

QString colourList(const QVector<int>& colours)
{
    if (colours.isEmpty())
        return QStringLiteral("none (black)");
    QStringList parts;
    for (int colour : colours) {
        const unsigned int rgb = KTDR_ColorRef(short(colour));
        // The lowest byte of rgb is printed first, as red, then green and blue: 0x0000FF gives
        // (255,0,0).
        parts << QStringLiteral("%1 (%2,%3,%4)").arg(colour).arg(rgb & 0xFF).arg((rgb >> 8) & 0xFF).arg((rgb >> 16) & 0xFF);
    }
    return parts.join(QLatin1String(", "));
}

QString endDescription(const dz::SlideDataEnd& end)
{
    // end.offset counts from the start of the data, behind the header. Adding the header's size
    // gives the position in the whole slide.
    const qint64 fileOffset = qint64(end.offset) + kSlideHeaderSize;
    switch (end.how) {
    // Of the four outcomes only CutShort means that the slide cannot be drawn. EndOfData and
    // NotWalked share the last text, which names no position because no end record was met.
    case dz::SlideDataEnd::How::EndRecord:
        return end.bytesAfterEnd > 0
            ? QStringLiteral("end record at byte %1, %2 bytes after it").arg(fileOffset).arg(end.bytesAfterEnd)
            : QStringLiteral("end record at byte %1").arg(fileOffset);
    case dz::SlideDataEnd::How::CutShort:
        return QStringLiteral("the record at byte %1 runs past the data; the slide cannot be drawn").arg(fileOffset);
    case dz::SlideDataEnd::How::EndOfData:
    case dz::SlideDataEnd::How::NotWalked:
        break;
    }
    return QStringLiteral("no end record; the data simply end");
}

// The header and the record counts of a whole slide, whose header is a slide's.
void printSlideInfo(const QByteArray& slideBytes)
{
    const dz::SlideHeader header = dz::decodeSlideHeader(slideBytes);
    RecordCounts counts;
    // The walk fills counts through the visitor's callbacks and must come before the fields below
    // are printed. end is a reference into counts, so it stays valid until this function returns.
    dz::walkSlideFile(slideBytes, counts);
    const dz::SlideDataEnd& end = counts.dataEnd;
    printLine(field(QStringLiteral("format"), QStringLiteral("\"%1\", type %2, level %3")
                                                    .arg(identificationText(header.identification))
                                                    .arg(header.typeIndicator)
                                                    .arg(header.levelIndicator)));
    printLine(field(QStringLiteral("byte order"), header.bigEndian() ? QStringLiteral("big-endian") : QStringLiteral("little-endian")));
    printLine(field(QStringLiteral("high X dot"), QString::number(header.highX)));
    printLine(field(QStringLiteral("high Y dot"), QString::number(header.highY)));
    // The high dots are the largest coordinates, counted from 0, so the size is one more: a high X
    // of 1023 and a high Y of 767 give 1024x768.
    printLine(field(QStringLiteral("size"), QStringLiteral("%1x%2").arg(header.highX + 1).arg(header.highY + 1)));
    printLine(field(QStringLiteral("aspect ratio"), QString::number(header.aspectRatio(), 'f', 4)));
    printLine(field(QStringLiteral("hardware fill"), QString::number(header.hardwareFill)));
    // Taken from the bytes at hand, not from a field of the header, so it includes anything after
    // the end record.
    printLine(field(QStringLiteral("data length"), QStringLiteral("%1 bytes").arg(slideBytes.size() - kSlideHeaderSize)));
    printLine(field(QStringLiteral("vectors"), QString::number(counts.vectors)));
    printLine(field(QStringLiteral("offset vectors"), QString::number(counts.offsetVectors)));
    printLine(field(QStringLiteral("common-endpoint vectors"), QString::number(counts.commonEndpointVectors)));
    printLine(field(QStringLiteral("fill polygons"), QString::number(counts.fillPolygons)));
    printLine(field(QStringLiteral("colour records"), QString::number(counts.colourRecords)));
    printLine(field(QStringLiteral("skipped"), QString::number(counts.skippedWords)));
    printLine(field(QStringLiteral("colours"), colourList(counts.colours())));
    printLine(field(QStringLiteral("end"), endDescription(end)));
    // The notes are gathered first so that they share one line, and a slide without remarks prints
    // no such line.
    QStringList notes;
    if (!header.isWritersLevel2Header())
        notes << QStringLiteral("the header is not the level-2 header that slide writers write");
    if (end.lastRecordCut)
        notes << QStringLiteral("the last record is cut short");
    if (end.strayTrailingByte)
        notes << QStringLiteral("one stray byte after the last record");
    if (end.unfinishedFill)
        notes << QStringLiteral("a fill polygon is never closed");
    if (!notes.isEmpty())
        printLine(field(QStringLiteral("notes"), notes.join(QLatin1String("; "))));
}

// Loads the whole file and prints only after the size, the read and the header have passed, so a
// failure leaves no half-printed report.
int infoOfSlideFile(const QString& path)
{
    const QString unreadable = readProblem(path);
    if (!unreadable.isEmpty())
        return fail(path, unreadable);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(path, readProblem(path));
    // The largest size accepted is 2147483647 bytes, which keeps every offset in the slide within
    // the int32_t that the record callbacks use.
    if (file.size() > std::numeric_limits<int32_t>::max())
        return fail(path, QStringLiteral("too large to be a slide (%1 bytes)").arg(file.size()));
    const QByteArray bytes = file.readAll();
    // readAll has no failure result of its own, so a read that broke off shows only in the length.
    if (bytes.size() != file.size())
        return fail(path, QStringLiteral("cannot read: %1").arg(file.errorString()));
    const QString problem = slideHeaderProblem(bytes);
    if (!problem.isEmpty()) {
        // A user may give a library where a slide is wanted. The header check has failed by now,
        // so the file's kind is looked up only to choose a better message.
        const unsigned short kind = KTLB_GetLibraryType(CKtString(path));
        if (kind == kLibraryKindSlide || kind == kLibraryKindImage)
            return fail(path, slideFileProblem(path));
        return fail(path, problem);
    }
    printLine(field(QStringLiteral("file"), path));
    printSlideInfo(bytes);
    return 0;
}

// The slide is loaded through the library argument as typed; the resolved path serves for the
// kind, the messages and the printed file name. infoCommand must have called applySearchPath
// before.
int infoOfLibrarySlide(const QString& library, const QString& name)
{
    const QString resolved = resolveLibraryPath(library);
    if (resolved.isEmpty())
        return fail(library, readProblem(library));
    const unsigned short kind = KTLB_GetLibraryType(CKtString(resolved));
    SlideRecord slide;
    // The kind plays no part in loading. It is used only after a failure, to choose the function
    // that can explain it.
    if (!CDoZuvoze::KTLB_GetSLDandStruct(slide.get(), library, name)) {
        if (kind == kLibraryKindSlide)
            return fail(resolved, slideLibEntryProblem(resolved, name));
        if (kind == kLibraryKindImage) {
            const QString problem = imageLibEntryProblem(resolved, name);
            return fail(resolved, problem.isEmpty() ? QStringLiteral("the entry %1 is not a readable slide").arg(name) : problem);
        }
        return fail(resolved, notALibraryReason(resolved));
    }
    printLine(field(QStringLiteral("file"), QStringLiteral("%1, slide %2").arg(resolved, name)));
    printSlideInfo(slide.bytes());
    return 0;
}

int listSlideLib(const QString& path, bool namesOnly)
{
    QVector<SlideLibItem> items;
    // The rows come from the filled vector alone, so a library that yields no items is shown as
    // one with 0 slides.
    listSlideLibrary(path, &items);
    if (namesOnly) {
        for (const SlideLibItem& item : items)
            printLine(item.name);
        return 0;
    }
    printLine(QStringLiteral("slide library, %1 slide%2").arg(items.size()).arg(items.size() == 1 ? "" : "s"));
    if (items.isEmpty())
        return 0;
    printLine(QStringLiteral("%1 %2 %3").arg(QStringLiteral("NAME"), -32).arg(QStringLiteral("OFFSET"), 10).arg(QStringLiteral("LENGTH"), 10));
    // A damaged slide keeps its row and is marked there; the command still returns 0.
    for (const SlideLibItem& item : items) {
        QString line = QStringLiteral("%1 %2 %3").arg(item.name, -32).arg(item.offset, 10).arg(item.length, 10);
        if (!item.damage.isEmpty())
            line += QStringLiteral("  corrupt: ") + item.damage;
        printLine(line);
    }
    return 0;
}

// Prints the entries that could be read first and reports a problem of the directory after them,
// in both forms of output. A library whose directory ends early therefore still shows what is left
// of it.
int listImageLib(const QString& path, bool namesOnly)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(path, readProblem(path));
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(&file);
    const QVector<dz::LibraryEntry>& entries = directory.entries;
    if (namesOnly) {
        for (const dz::LibraryEntry& entry : entries)
            printLine(entry.name);
        const QString problem = imageLibraryProblem(directory);
        return problem.isEmpty() ? 0 : fail(path, problem);
    }
    printLine(QStringLiteral("image library, %1 entr%2").arg(entries.size()).arg(entries.size() == 1 ? "y" : "ies"));
    if (!entries.isEmpty())
        printLine(QStringLiteral("%1 %2 %3").arg(QStringLiteral("NAME"), -32).arg(QStringLiteral("TYPE"), -12).arg(QStringLiteral("SIZE"), 10));
    for (const dz::LibraryEntry& entry : entries) {
        QString line = QStringLiteral("%1 %2 %3").arg(entry.name, -32).arg(entryTypeName(entry.type), -12).arg(entry.size, 10);
        // Damage of a single entry is added to its row and does not end the listing.
        const QString damage = imageLibEntryDamage(entry);
        if (!damage.isEmpty())
            line += QStringLiteral("  corrupt: ") + damage;
        printLine(line);
    }
    const QString problem = imageLibraryProblem(directory);
    if (!problem.isEmpty())
        return fail(path, problem);
    return 0;
}

} // namespace

int infoCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("info"), QStringLiteral("info SLIDE\n       dozuvoze info LIBRARY NAME"),
                          QStringLiteral("Shows a slide's header and counts its records: vectors, offset vectors, "
                                         "common-endpoint vectors, fill polygons, colour records and skipped "
                                         "words, and the colours it uses."));
    command.parser().addPositionalArgument(QStringLiteral("SLIDE"), QStringLiteral("A slide file, or a library."));
    command.parser().addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("A slide of the library."),
                                           QStringLiteral("[NAME]"));
    // One argument is a slide file, two are a library and the name of a slide in it; the count
    // alone decides, without a look at the content.
    const int parsed = command.parse(arguments, 1, 2);
    if (parsed >= 0)
        return parsed;
    const QStringList positional = command.positional();
    if (positional.size() == 2) {
        // Has to run before infoOfLibrarySlide, which resolves the library's path. A plain slide
        // file is opened just as given and skips this step.
        applySearchPath({});
        return infoOfLibrarySlide(positional.at(0), positional.at(1));
    }
    return infoOfSlideFile(positional.at(0));
}

int listCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("list"), QStringLiteral("list [--names] LIBRARY"),
                          QStringLiteral("Lists the entries of a slide library (name, offset, length) or of an image "
                                         "library (name, type, size). The kind is told by the content."));
    const QCommandLineOption names(QStringLiteral("names"), QStringLiteral("Print only the entry names, one per line."));
    command.parser().addOption(names);
    command.parser().addPositionalArgument(QStringLiteral("LIBRARY"), QStringLiteral("A slide library or image library."));
    const int parsed = command.parse(arguments, 1, 1);
    if (parsed >= 0)
        return parsed;
    const bool namesOnly = command.parser().isSet(names);
    const QString path = command.positional().at(0);
    // The kind comes from the library's own test and selects the lister; anything else ends with a
    // reason and lists nothing.
    const unsigned short kind = KTLB_GetLibraryType(CKtString(path));
    if (kind == kLibraryKindSlide)
        return listSlideLib(path, namesOnly);
    if (kind == kLibraryKindImage)
        return listImageLib(path, namesOnly);
    return fail(path, notALibraryReason(path));
}

} // namespace dztool
