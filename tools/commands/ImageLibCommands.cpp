// dozuvoze add, delete and type: the command lines of the changes the library makes at a path (DzLibraryEdit.h), and the type of an entry.

#include "Commands.h"
#include "LibraryEdit.h"
#include "LibraryInspect.h"
#include "DzSlideValue.h"
#include "ToolCommandLine.h"
#include "ToolInput.h"
#include "ToolOutputTarget.h"
#include "ToolReporting.h"
#include "ToolSearchRule.h"
#include "ToolText.h"

#include "CDoZuvoze.h"
#include "DzEntryChecks.h"
#include "DzLibraries.h"
#include "DzLimits.h"
#include "DzReading.h"
#include "DzSlide.h"
#include "ImageLibrary.h"
#include "KtKernel.h"
#include "DzLibraryChange.h"
#include "DzLibraryEdit.h"
#include "SlideLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <cstring>

namespace dztool {

// Checks the command lines of add, delete and type and hands the real work to the library code.
// Add and delete pass the library path on exactly as typed and give the result to reportChange,
// which supplies the exit code. Type changes nothing: it resolves the path through the search
// path, reads the library's directory to learn its kind, and answers from that or from a further
// read by path. In all three, a parse result of zero or more is returned at once as the exit code.
int addCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("add"),
                          QStringLiteral("add LIBRARY NAME FILE [--type bitmap|metafile|slide] [--create] [--replace]"),
                          dozuvoze::tr("Adds FILE, unchanged, as the entry NAME at the end of an image library or a "
                                   "slide library (told by content). An image library needs --type and is changed "
                                   "through a backup file beside it; a slide library holds slides only, with names "
                                   "of 1 to 31 bytes. LIBRARY is taken as given, never looked for on a search "
                                   "path: a change goes to the file named."));
    QCommandLineParser& parser = command.parser();
    const QCommandLineOption type(QStringLiteral("type"), dozuvoze::tr("What FILE is: bitmap, metafile or slide."),
                                  QStringLiteral("TYPE"));
    const QCommandLineOption create(QStringLiteral("create"),
                                    dozuvoze::tr("Make a new library holding this entry when LIBRARY does not exist: a "
                                             "slide library when LIBRARY ends in .slb, an image library otherwise."));
    const QCommandLineOption replace(QStringLiteral("replace"),
                                     dozuvoze::tr("Put FILE in place of the data of the entry NAME, which keeps its name "
                                              "and place."));
    parser.addOptions({type, create, replace});
    parser.addPositionalArgument(QStringLiteral("LIBRARY"), dozuvoze::tr("The image library or slide library."));
    parser.addPositionalArgument(QStringLiteral("NAME"),
                                 dozuvoze::tr("The new entry's name, 1 to 255 bytes (1 to 31 in a slide library)."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 dozuvoze::tr("The bitmap, metafile or slide file to store; - reads standard input."));
    const int parsed = command.parse(arguments, 3, 3);
    if (parsed >= 0)
        return parsed;
    dz::EntryAdd add;
    // A missing --type is no error yet, since only the library's kind decides whether it is
    // needed; addEntry finds that out and the answer is handled below. A word that is given but
    // not recognised is refused here, before the library is touched.
    if (parser.isSet(type) && !dz::entryTypeFromName(parser.value(type), &add.type))
        return usageError(dozuvoze::tr("add: --type %1: give bitmap, metafile or slide").arg(parser.value(type)));
    // The word is passed as typed beside the decoded type. An empty word is how addEntry can tell
    // that no type was given.
    add.typeWord = parser.isSet(type) ? parser.value(type) : QString();
    add.library = command.positional().at(0);
    add.name = command.positional().at(1);
    add.source = command.positional().at(2);
    add.replace = parser.isSet(replace);
    add.create = parser.isSet(create);
    // A slide library's add reads its source by path: a stream is read once, into
    // a private copy.
    add.streamCopy = readablePath;
    QString made;
    const dz::ChangeStatus status = dz::addEntry(add, &made);
    // Printed before the status is looked at, so the line also appears when the add fails after
    // filling it.
    if (!made.isEmpty())
        printLine(made);
    // A failure in the arguments step that names no file is taken as the missing type, and is
    // answered as a usage error. Other results, success included, go to reportChange.
    if (!status.ok() && status.file.isEmpty() && status.step == dz::ChangeStatus::Step::Arguments)
        return usageError(dozuvoze::tr("add: missing --type bitmap|metafile|slide (see dozuvoze add --help)"));
    return reportChange(status);
}

// Takes no --type and no search path option. Which rule for letter case applies depends on the
// library's kind, so the name is passed on as typed and deleteEntry does the matching.
int deleteCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("delete"), QStringLiteral("delete LIBRARY NAME"),
                          dozuvoze::tr("Removes the entry NAME and its data from an image library (letter case "
                                   "counts), through a backup file beside it, or from a slide library (letter case "
                                   "ignored). LIBRARY is taken as given, never looked for on a search path: a "
                                   "change goes to the file named."));
    command.parser().addPositionalArgument(QStringLiteral("LIBRARY"), dozuvoze::tr("The image library or slide library."));
    command.parser().addPositionalArgument(QStringLiteral("NAME"), dozuvoze::tr("The entry to remove."));
    const int parsed = command.parse(arguments, 2, 2);
    if (parsed >= 0)
        return parsed;
    return reportChange(dz::deleteEntry(command.positional().at(0), command.positional().at(1)));
}

// Looks at the library in up to three steps: its directory gives the kind, the type lookup answers
// for an image library, and a read of the entry is made only to explain why that lookup gave no
// type.
int typeCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("type"), QStringLiteral("type LIBRARY NAME"),
                          dozuvoze::tr("Prints bitmap, metafile or slide: the type of the entry NAME of an image "
                                   "library or slide library."));
    const QCommandLineOption searchPath = searchPathOption();
    command.parser().addOption(searchPath);
    command.parser().addPositionalArgument(QStringLiteral("LIBRARY"), dozuvoze::tr("An image library or slide library."));
    command.parser().addPositionalArgument(QStringLiteral("NAME"), dozuvoze::tr("The entry."));
    const int parsed = command.parse(arguments, 2, 2);
    if (parsed >= 0)
        return parsed;
    // Must be done before resolveLibraryPath, which looks for the library.
    applySearchPath(command.parser().values(searchPath));
    const QString given = command.positional().at(0);
    const QString name = command.positional().at(1);
    const QString library = resolveLibraryPath(given);
    // An empty path means not found, so the message names what was typed. From here on the
    // messages name the resolved file instead.
    if (library.isEmpty())
        return fail(given, libraryNotFoundReason(given));
    // Refused before the file is opened, so an empty name is reported as such and not as an entry
    // that is missing.
    if (name.isEmpty())
        return fail(library, dozuvoze::tr("the entry name is empty"));
    QFile file(library);
    if (!file.open(QIODevice::ReadOnly))
        return fail(library, readProblem(library));
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(&file);
    // The directory has been read into a value of its own, and the calls further down open the
    // library again by its path.
    file.close();
    switch (directory.kind) {
    case dz::LibraryKind::SlideLibrary:
        // Every entry of a slide library is a slide, so the library answers for any
        // name; the tool says so only for one that is there.
        if (directory.find(name, Qt::CaseInsensitive) < 0)
            return fail(library, dozuvoze::tr("no slide named %1").arg(name));
        printLine(entryTypeName(kImageTypeSlide));
        return 0;
    // Leaves the switch for the lookup below, because entries of an image library can differ in
    // type.
    case dz::LibraryKind::ImageLibrary:
        break;
    case dz::LibraryKind::Neither:
        return fail(library, dz::notALibraryReason(directory));
    }
    const unsigned short type = CDoZuvoze::KTLB_GetImageType(library, name);
    // Unknown says only that there is no answer, not whether the entry is absent or damaged; the
    // read below supplies the reason.
    if (type != kImageTypeUnknown) {
        printLine(entryTypeName(type));
        return 0;
    }
    // Why not, as the library's read of the entry says it (a bitmap or metafile
    // entry it takes for what it is can only lie outside the file).
    dz::Slide slide;
    const dz::ReadStatus read = dz::Slide::readLibraryEntry(library, name, &slide, dz::EntryTypes::SlideOnly);
    // An entry that is stored but cannot be read gets its damage described with the help of the
    // directory; otherwise the reason from the read itself is used.
    const QString problem = isStoredEntry(read) ? storedEntryDamage(read, directory, name) : read.reason;
    // The general message stands in when neither source gives a reason, so the failure is never
    // reported with an empty text.
    return fail(library, problem.isEmpty() ? dozuvoze::tr("cannot tell the type of the entry %1").arg(name) : problem);
}

} // namespace dztool
