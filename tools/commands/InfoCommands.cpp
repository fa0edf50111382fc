// dozuvoze info and dozuvoze list: what a slide holds, what a library holds.

#include "Commands.h"
#include "LibraryInspect.h"
#include "DzSlideValue.h"
#include "TextLayout.h"
#include "ToolCommandLine.h"
#include "ToolInput.h"
#include "ToolReporting.h"
#include "ToolSearchRule.h"
#include "ToolText.h"

#include "CDoZuvoze.h"
#include "DzDrawing.h"
#include "DzLibraries.h"
#include "DzReading.h"
#include "DzSlide.h"
#include "DzSlideDescription.h"
#include "KtKernel.h"
#include "Slide.h"
#include "SlideLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace dztool {
namespace {

// The values start in one column, after the widest label in the language shown.
int valueColumn()
{
    // A static local is filled on the first call and kept for the rest of the run. The interface
    // language therefore has to be settled before the first line goes through field(), or the
    // column keeps the width of the earlier labels.
    static const int column = [] {
        const QStringList labels = {dozuvoze::tr("file"), dozuvoze::tr("format"), dozuvoze::tr("byte order"),
                                    dozuvoze::tr("high X dot"), dozuvoze::tr("high Y dot"), dozuvoze::tr("size"),
                                    dozuvoze::tr("aspect ratio"), dozuvoze::tr("pixel aspect"), dozuvoze::tr("hardware fill"),
                                    dozuvoze::tr("data length"),
                                    dozuvoze::tr("vectors"), dozuvoze::tr("offset vectors"),
                                    dozuvoze::tr("common-endpoint vectors"), dozuvoze::tr("fill polygons"),
                                    dozuvoze::tr("colour records"), dozuvoze::tr("skipped"), dozuvoze::tr("colours"),
                                    dozuvoze::tr("end"), dozuvoze::tr("notes")};
        // Each label is measured with its colon, through the same "%1:" pattern that field()
        // prints, so a translation that puts a space before the colon is counted as well.
        int widest = 0;
        for (const QString& label : labels)
            widest = qMax(widest, displayWidth(dozuvoze::tr("%1:").arg(label)));
        // Two columns stay free after the widest label, and the column does not go below 26.
        // Untranslated, "common-endpoint vectors:" is the widest with 24 characters, which gives
        // 24 + 2 = 26.
        return qMax(26, widest + 2);
    }();
    return column;
}

// Pads by display width and not by character count, so that double-width characters still line up.
// With the column at 26, "size:" takes 5 and gets 21 spaces. A label missing from the list in
// valueColumn() may be wider than the column; the minimum of one space then still parts it from
// its value.
QString field(const QString& label, const QString& value)
{
    const QString labelled = dozuvoze::tr("%1:").arg(label);
    return labelled + QString(qMax(1, valueColumn() - displayWidth(labelled)), QLatin1Char(' ')) + value;
}

// Keeps printable ASCII, skips other bytes and stops at the first zero byte. The bytes A, B, 0x0D,
// 0x0A, 0, C give "AB". Bytes from 0x80 up fail one of the two comparisons whether char is signed
// or not, so they are dropped on every platform.
QString identificationText(const QByteArray& identification)
{
    QString text;
    for (char c : identification) {
        if (c >= 0x20 && c < 0x7F)
            text += QLatin1Char(c);
        else if (c == 0)
            break;
    }
    return text.trimmed();
}

QString colourList(const QVector<int>& colours)
{
    // A slide without colour records still gets a value on its line, so an empty list is spelled
    // out and does not leave the field blank.
    if (colours.isEmpty())
        return dozuvoze::tr("none (black)");
    QStringList parts;
    for (int colour : colours) {
        // The colour comes back as one number with red in the lowest byte, then green, then blue.
        // A value of 0xFF8000 is therefore shown as (0,128,255), after the colour number itself.
        const unsigned int rgb = KTDR_ColorRef(short(colour));
        parts << QStringLiteral("%1 (%2,%3,%4)").arg(colour).arg(rgb & 0xFF).arg((rgb >> 8) & 0xFF).arg((rgb >> 16) & 0xFF);
    }
    return parts.join(QLatin1String(", "));
}

// The header and the record counts of a whole slide, whose header is a slide's.
void printSlideInfo(const QByteArray& slideBytes)
{
    // Both callers hand over bytes that have already been accepted as a slide: infoOfSlideFile()
    // asks slideFileReason() first, and infoOfLibrarySlide() passes the bytes of an entry that was
    // read without error. A new caller has to do the same.
    const dz::SlideHeader header = dz::decodeSlideHeader(slideBytes);
    SlideStruct record;
    const bool borrowed = dz::borrowSlideFile(slideBytes, &record);
    const dz::SlideDescription description = dz::describeSlide(record);
    const dz::SlideRecordCounts& counts = description.counts;
    const QString format = dozuvoze::tr("\"%1\", type %2, level %3")
                               .arg(identificationText(header.identification))
                               .arg(header.typeIndicator)
                               .arg(header.levelIndicator);
    printLine(field(dozuvoze::tr("format"),
                    header.oldFormat ? dozuvoze::tr("%1: the old format, a 34-byte header without a test number").arg(format)
                                     : format));
    const QString order = header.bigEndian() ? dozuvoze::tr("big-endian") : dozuvoze::tr("little-endian");
    // The old format has no test number to give the byte order, so the line says that the order
    // was inferred from the header's values. For the newer format it stands without a remark.
    printLine(field(dozuvoze::tr("byte order"),
                    header.oldFormat ? dozuvoze::tr("%1, told from the header's values").arg(order) : order));
    printLine(field(dozuvoze::tr("high X dot"), QString::number(header.highX)));
    printLine(field(dozuvoze::tr("high Y dot"), QString::number(header.highY)));
    // The high dots are the last coordinates, counted from 0, so the size is one more in each
    // direction: 639 and 479 give 640x480.
    printLine(field(dozuvoze::tr("size"), QStringLiteral("%1x%2").arg(header.highX + 1).arg(header.highY + 1)));
    printLine(field(dozuvoze::tr("aspect ratio"), QString::number(header.aspectRatio(), 'f', 4)));
    const QSize trueSize = borrowed ? dz::slidePictureSize(record, dz::SlideAspect::Header) : QSize();
    // The text holds %1 twice and one argument fills both places. The ratio is turned into a
    // string first to fix it at four decimals. An unusable ratio is printed as it was read,
    // together with the square units used in its place.
    if (header.pixelAspectUsable())
        printLine(field(dozuvoze::tr("pixel aspect"), dozuvoze::tr("%1 (slide units %1 times as wide as high), drawn "
                                                           "%2x%3 in true shape")
                                                      .arg(QString::number(header.pixelAspect(), 'f', 4))
                                                      .arg(trueSize.width())
                                                      .arg(trueSize.height())));
    else
        printLine(field(dozuvoze::tr("pixel aspect"),
                        dozuvoze::tr("%1 makes no sense; drawn with square units").arg(header.pixelAspect())));
    printLine(field(dozuvoze::tr("hardware fill"), QString::number(header.hardwareFill)));
    // The length is what follows the header, and the header's size depends on the format. An
    // old-format file of 1034 bytes with its 34-byte header has 1000 bytes of data.
    printLine(field(dozuvoze::tr("data length"),
                    dozuvoze::tr("%n byte(s)", nullptr, slideBytes.size() - header.headerSize)));
    printLine(field(dozuvoze::tr("vectors"), QString::number(counts.vectors)));
    printLine(field(dozuvoze::tr("offset vectors"), QString::number(counts.offsetVectors)));
    printLine(field(dozuvoze::tr("common-endpoint vectors"), QString::number(counts.commonEndpointVectors)));
    printLine(field(dozuvoze::tr("fill polygons"), QString::number(counts.fillPolygons)));
    printLine(field(dozuvoze::tr("colour records"), QString::number(counts.colourRecords)));
    printLine(field(dozuvoze::tr("skipped"), QString::number(counts.skippedWords)));
    printLine(field(dozuvoze::tr("colours"), colourList(counts.colours)));
    printLine(field(dozuvoze::tr("end"), description.endText));
    // Notes appear only when there are some, whereas the counts above are printed even when they
    // are zero, so their lines can be relied on by whoever reads the output.
    if (!description.notes.isEmpty())
        printLine(field(dozuvoze::tr("notes"), description.notes.join(dozuvoze::tr("; "))));
}

// The checks run from the path to the content, and each returns through fail() with its own
// reason. Nothing is printed as information until all of them have passed, so a refused file
// leaves no half-finished report.
int infoOfSlideFile(const QString& given)
{
    QString streamError;
    // A failure at this step is reported under the argument as it was typed, because there is no
    // usable path yet. The later failures name the path.
    const QString path = readablePath(given, &streamError);
    if (!streamError.isEmpty())
        return fail(given, streamError);
    const QString unreadable = readProblem(path);
    if (!unreadable.isEmpty())
        return fail(path, unreadable);
    QFile file(path);
    // The file can vanish or change its permissions after the check above, so opening is tested
    // separately and the reason is asked for again.
    if (!file.open(QIODevice::ReadOnly))
        return fail(path, readProblem(path));
    // The size is tested before readAll(), so that a huge file is refused without being loaded
    // into memory. The limit is the largest signed 32-bit number, 2147483647 bytes.
    if (file.size() > std::numeric_limits<int32_t>::max())
        return fail(path, dozuvoze::tr("too large to be a slide (%1 bytes)").arg(file.size()));
    const QByteArray bytes = file.readAll();
    // readAll() has no error result and simply returns what it got. Comparing the length with the
    // file's size is what reveals a read that broke off.
    if (bytes.size() != file.size())
        return fail(path, dozuvoze::tr("cannot read: %1").arg(file.errorString()));
    const QString problem = dz::slideFileReason(bytes);
    if (!problem.isEmpty())
        return fail(path, problem);
    printLine(field(dozuvoze::tr("file"), shownPath(path)));
    printSlideInfo(bytes);
    return 0;
}

int infoOfLibrarySlide(const QString& library, const QString& name)
{
    // The lookup depends on the search path, which infoCommand() applies before it calls this. An
    // empty result means that no library was found, and the message then uses the name as given.
    const QString resolved = resolveLibraryPath(library);
    if (resolved.isEmpty())
        return fail(library, libraryNotFoundReason(library));
    // The lookup reads any entry of the name as a slide; a bitmap is not one.
    dz::Slide slide;
    const dz::ReadStatus read = dz::Slide::readLibraryEntry(resolved, name, &slide, dz::EntryTypes::SlideOnly);
    if (!read.ok())
        return fail(resolved, read.reason);
    // The form of arg() with two strings replaces both markers in one pass, so a file name that
    // happens to contain "%2" is not taken for a marker.
    printLine(field(dozuvoze::tr("file"), dozuvoze::tr("%1, slide %2").arg(shownPath(resolved), name)));
    printSlideInfo(slide.fileBytes());
    return 0;
}

QString entryName(const dz::LibraryEntry& entry)
{
    // A line break inside a name would split its row in two. Escaping keeps one line per entry,
    // both in the table and in the --names output.
    return escapeControlCharacters(entry.name);
}

// Lists the entries, then reports what is damaged in one line: exit 1.
int listLibrary(const QString& path, const dz::LibraryDirectory& directory, bool namesOnly)
{
    const QVector<dz::LibraryEntry>& entries = directory.entries;
    const bool slideLibrary = directory.kind == dz::LibraryKind::SlideLibrary;
    int damaged = 0;
    // Damage is counted before anything is printed and in both modes, so --names ends with the
    // same exit code as the full table even though it shows no remarks.
    for (int i = 0; i < entries.size(); ++i)
        damaged += entries.at(i).isSound() ? 0 : 1;
    if (namesOnly) {
        for (const dz::LibraryEntry& entry : entries)
            printLine(entryName(entry));
    } else {
        printLine(slideLibrary ? dozuvoze::tr("slide library, %n slide(s)", nullptr, entries.size())
                               : dozuvoze::tr("image library, %n entry(ies)", nullptr, entries.size()));
        using Align = TextTable::Align;
        // Only the middle column differs between the kinds: a slide library has an offset there, a
        // number set to the right, and an image library has a type, a word set to the left.
        TextTable table(slideLibrary ? QVector<Align>{Align::Left, Align::Right, Align::Right}
                                     : QVector<Align>{Align::Left, Align::Left, Align::Right});
        if (!entries.isEmpty())
            table.addRow(slideLibrary ? QStringList{dozuvoze::tr("NAME"), dozuvoze::tr("OFFSET"), dozuvoze::tr("LENGTH")}
                                      : QStringList{dozuvoze::tr("NAME"), dozuvoze::tr("TYPE"), dozuvoze::tr("SIZE")});
        for (int i = 0; i < entries.size(); ++i) {
            const dz::LibraryEntry& entry = entries.at(i);
            // A length that cannot be right is not shown as a number; the remark says why.
            const bool lengthKnown = entry.size >= 0;
            QStringList row{entryName(entry),
                            slideLibrary ? QString::number(entry.dataOffset) : entryTypeName(entry.type),
                            lengthKnown ? QString::number(entry.size) : QStringLiteral("-")};
            // A damaged entry gets a fourth cell beyond the three that have a heading, while sound
            // rows end after the third. The index is needed because the reason is looked up in the
            // whole directory.
            if (!entry.isSound())
                row << dozuvoze::tr("corrupt: %1").arg(dz::entryDamageReason(directory, i));
            table.addRow(row);
        }
        for (const QString& line : table.lines())
            printLine(line);
    }
    if (!slideLibrary) {
        // A fault of the image library as a whole is reported after its entries are listed, and it
        // takes the place of the damage count below, so there is one error line at most. A library
        // that was merely emptied is exempt and goes on to the count.
        const QString problem = dz::imageLibraryReason(directory);
        if (!problem.isEmpty() && !dz::isEmptiedImageLibrary(directory))
            return fail(path, problem);
    }
    if (damaged > 0)
        return fail(path, dozuvoze::tr("%n entry(ies) damaged, marked corrupt", nullptr, damaged));
    return 0;
}

} // namespace

int infoCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("info"), QStringLiteral("info SLIDE\n       dozuvoze info LIBRARY NAME"),
                          dozuvoze::tr("Shows a slide's header and counts its records: vectors, offset vectors, "
                                   "common-endpoint vectors, fill polygons, colour records and skipped "
                                   "words, and the colours it uses."));
    const QCommandLineOption searchPath = searchPathOption();
    command.parser().addOption(searchPath);
    command.parser().addPositionalArgument(QStringLiteral("SLIDE"), dozuvoze::tr("A slide file, or a library."));
    command.parser().addPositionalArgument(QStringLiteral("NAME"), dozuvoze::tr("A slide of the library."),
                                           QStringLiteral("[NAME]"));
    // A negative result means that the command goes on. Zero or more is a finished exit code, to
    // be returned as it is. One or two positional arguments are accepted.
    const int parsed = command.parse(arguments, 1, 2);
    if (parsed >= 0)
        return parsed;
    const QStringList positional = command.positional();
    if (positional.size() == 2) {
        // The search path matters only for finding a library, so it is applied in the two-argument
        // form, before the lookup. A single argument is read as a slide file at the path given.
        applySearchPath(command.parser().values(searchPath));
        return infoOfLibrarySlide(positional.at(0), positional.at(1));
    }
    return infoOfSlideFile(positional.at(0));
}

int listCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("list"), QStringLiteral("list [--names] LIBRARY"),
                          dozuvoze::tr("Lists the entries of a slide library (name, offset, length) or of an image "
                                   "library (name, type, size), one line each: control characters in names are "
                                   "shown as escapes such as \\n. The kind is told by the content. Entries whose "
                                   "lengths cannot be right are marked corrupt, and the exit code is then 1."));
    const QCommandLineOption names(QStringLiteral("names"), dozuvoze::tr("Print only the entry names, one per line."));
    const QCommandLineOption searchPath = searchPathOption();
    command.parser().addOptions({names, searchPath});
    command.parser().addPositionalArgument(QStringLiteral("LIBRARY"), dozuvoze::tr("A slide library or image library."));
    const int parsed = command.parse(arguments, 1, 1);
    if (parsed >= 0)
        return parsed;
    applySearchPath(command.parser().values(searchPath));
    const QString given = command.positional().at(0);
    const QString path = resolveLibraryPath(given);
    if (path.isEmpty())
        return fail(given, libraryNotFoundReason(given));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(path, readProblem(path));
    // The kind comes from the content of the open file and not from its suffix. Only a file that
    // is neither kind is refused here; a library with damaged entries goes on to listLibrary(),
    // which shows what it can.
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(&file);
    if (directory.kind == dz::LibraryKind::Neither)
        return fail(path, dz::notALibraryReason(directory));
    return listLibrary(path, directory, command.parser().isSet(names));
}

} // namespace dztool
