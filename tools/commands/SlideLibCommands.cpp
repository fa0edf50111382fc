// dozuvoze create and dozuvoze extract: building slide libraries, taking entries out.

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
#include "DzDeviceReading.h"
#include "DzLibraries.h"
#include "DzLimits.h"
#include "DzSlide.h"
#include "DzSlideLibraryWriter.h"
#include "ImageLibrary.h"
#include "KtKernel.h"
#include "DzLibraryChange.h"
#include "DzLibraryEdit.h"
#include "DzReading.h"
#include "SlideLibrary.h"

#include <QBuffer>
#include <algorithm>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dztool {
namespace {

constexpr int kProgressBarWidth = 24;
// Without a terminal, progress lines come at most this often.
constexpr qint64 kProgressLineMilliseconds = 1000;

// The creation callback gets no context pointer of its own, so the display it
// drives lives here for the one run of a tool process.
struct CreationProgress
{
    bool terminal = false;
    int inputs = 0;
    int processed = 0;
    bool barShown = false;
    QElapsedTimer sinceLine;
    QString unshown; // the latest input's message, not shown yet
};

CreationProgress& progress()
{
    static CreationProgress state;
    return state;
}

void showLine(const QString& text)
{
    CreationProgress& state = progress();
    if (!state.terminal) {
        printProgress(text + QLatin1Char('\n'));
        state.sinceLine.start();
        state.unshown.clear();
        return;
    }
    const int filled = state.inputs > 0 ? state.processed * kProgressBarWidth / state.inputs : 0;
    const QString bar = QString(filled, QLatin1Char('#')) + QString(kProgressBarWidth - filled, QLatin1Char('-'));
    printProgress(QStringLiteral("\r\033[K[%1] %2/%3 %4").arg(bar).arg(state.processed).arg(state.inputs).arg(text));
    state.barShown = true;
}

// The library's messages: steps begin with a line feed, and one message without
// one comes per input. On a terminal each redraws the bar; otherwise the steps are
// lines, and of the inputs the first, then at most one a second, and the last.
int creationCallback(int, QString message, void*)
{
    CreationProgress& state = progress();
    if (message.startsWith(QLatin1Char('\n'))) {
        showLine(message.mid(1));
        return 0;
    }
    ++state.processed;
    if (state.terminal || state.processed == 1 || state.sinceLine.elapsed() >= kProgressLineMilliseconds)
        showLine(message);
    else
        state.unshown = message;
    return 0;
}

void endProgressDisplay(bool completed)
{
    CreationProgress& state = progress();
    if (completed && !state.unshown.isEmpty())
        showLine(state.unshown);
    if (state.terminal && state.barShown)
        printProgress(QStringLiteral("\n"));
}

// The entry's bytes exactly as the library stores them. read, where given, is
// the read that refused a bitmap or metafile entry, whose place is checked first.
int copyStoredEntry(const QString& library, const QString& name, OutputTarget* output,
                    const dz::ReadStatus* read = nullptr)
{
    QFile file(library);
    if (!file.open(QIODevice::ReadOnly))
        return fail(library, readProblem(library));
    const dz::LibraryDirectory dir = dz::readLibraryDirectory(&file);
    const int found = dir.find(name, Qt::CaseInsensitive);
    if (found < 0)
        return fail(library, dozuvoze::tr("no entry named %1").arg(name));
    const QString damage = read ? storedEntryDamage(*read, dir, name) : QString();
    if (!damage.isEmpty())
        return fail(library, damage);
    const dz::LibraryEntry& entry = dir.entries.at(found);
    QString error;
    QIODevice* target = output->open(&error);
    if (!target)
        return fail(output->path(), error);
    bool writing = false;
    if (!copyRange(&file, entry.dataOffset, entry.size, target, &error, &writing)) {
        output->cancel();
        return fail(writing ? output->path() : library, error);
    }
    if (!output->commit(&error))
        return fail(output->path(), error);
    return 0;
}

} // namespace

int createCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("create"), QStringLiteral("create LIBRARY.slb SLIDE..."),
                          dozuvoze::tr("Builds a slide library from slide files. Each slide is stored unchanged "
                                   "under its file name without the suffix, in upper case."));
    command.parser().addPositionalArgument(QStringLiteral("LIBRARY"),
                                           dozuvoze::tr("The slide library to write: a new file, an existing slide "
                                                    "library to replace, a device, or - for standard output."));
    command.parser().addPositionalArgument(QStringLiteral("SLIDE"), dozuvoze::tr("The slide files, in library order."),
                                           QStringLiteral("SLIDE..."));
    const int parsed = command.parse(arguments, 2, -1);
    if (parsed >= 0)
        return parsed;
    const QStringList positional = command.positional();
    const QString libraryPath = positional.at(0);

    dz::SlideLibraryCreation creation;
    const dz::ChangeStatus prepared = creation.prepare(libraryPath, positional.mid(1));
    if (!prepared.ok())
        return fail(prepared.file, prepared.reason);
    CreationProgress& state = progress();
    state.terminal = isatty(fileno(stderr)) != 0;
    state.inputs = creation.inputs().size();
    const dz::SlideLibraryWriteStatus written =
        dz::writeSlideLibrary(creation.inputs(), creation.device(), creationCallback);
    endProgressDisplay(written.ok());
    const dz::ChangeStatus finished = creation.finish(written);
    if (!finished.ok())
        return fail(finished.file, finished.reason);
    if (creation.toStandardOutput())
        return 0; // the library itself went there
    printLine(dozuvoze::tr("%1: %n slide(s), %2 bytes", nullptr, creation.inputs().size())
                  .arg(libraryPath)
                  .arg(written.librarySize));
    return 0;
}

int extractCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("extract"), QStringLiteral("extract LIBRARY NAME -o OUT"),
                          dozuvoze::tr("Writes the entry NAME of a slide library or image library to OUT exactly as "
                                   "it is stored: a slide with its header, a bitmap or metafile as its file."));
    QCommandLineParser& parser = command.parser();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    dozuvoze::tr("The file to write; - writes standard output."), QStringLiteral("OUT"));
    const QCommandLineOption searchPath = searchPathOption();
    parser.addOptions({output, searchPath});
    parser.addPositionalArgument(QStringLiteral("LIBRARY"), dozuvoze::tr("A slide library or image library."));
    parser.addPositionalArgument(QStringLiteral("NAME"), dozuvoze::tr("The entry to write out."));
    const int parsed = command.parse(arguments, 2, 2);
    if (parsed >= 0)
        return parsed;
    if (!parser.isSet(output))
        return usageError(dozuvoze::tr("extract: missing -o OUT (see dozuvoze extract --help)"));
    const QString library = command.positional().at(0);
    const QString name = command.positional().at(1);
    const QString outputPath = parser.value(output);

    applySearchPath(parser.values(searchPath));
    const QString resolved = resolveLibraryPath(library);
    if (resolved.isEmpty())
        return fail(library, libraryNotFoundReason(library));
    OutputTarget target(outputPath, OutputTarget::Content::Remakeable);
    const QString refused = target.problem({resolved});
    if (!refused.isEmpty())
        return fail(outputPath, refused);
    // One read of either kind of library: a slide entry comes as its record, a
    // bitmap or metafile entry is refused as no slide and copied as stored.
    dz::Slide slide;
    const dz::ReadStatus read = dz::Slide::readLibraryEntry(resolved, name, &slide, dz::EntryTypes::SlideOnly);
    if (isStoredEntry(read))
        return copyStoredEntry(resolved, name, &target, &read);
    if (!read.ok())
        return fail(resolved, read.reason.isEmpty() ? dozuvoze::tr("the entry %1 is not a readable slide").arg(name)
                                                    : read.reason);
    // An old-format slide's record holds the level-2 form of its header.
    if (dz::decodeSlideHeader(slide.record()).oldFormat)
        return copyStoredEntry(resolved, name, &target);
    QString error;
    if (!saveBytes(slide.fileBytes(), &target, &error))
        return fail(outputPath, error);
    return 0;
}

} // namespace dztool
