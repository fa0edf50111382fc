// dozuvoze create and dozuvoze extract: building slide libraries, taking entries out.

#include "Commands.h"
#include "LibraryInspect.h"
#include "SlideRecord.h"
#include "ToolSupport.h"

#include "CDoZuvoze.h"
#include "DzLibraries.h"
#include "ImageLibrary.h"
#include "KtKernel.h"
#include "LibraryChange.h"
#include "SlideLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstdio>
#include <unistd.h>

namespace dztool {
namespace {

constexpr int kProgressBarWidth = 24;
constexpr qint64 kMaxLibraryBytes = qint64(1) << 32;

// The creation callback gets no context pointer of its own, so the display it
// drives lives here for the one run of a tool process.
struct CreationProgress
{
    bool terminal = false;
    int inputs = 0;
    int processed = 0;
    QString stagingPath; // where the library writes
    QString targetPath;  // what the user named; replaces stagingPath in messages
    QString pending;     // last message with a leading line feed, not shown yet
    QString lastMessage;
    bool barShown = false;
};

CreationProgress& progress()
{
    static CreationProgress state;
    return state;
}

void show(const QString& text)
{
    CreationProgress& state = progress();
    if (!state.terminal) {
        printProgress(text + QLatin1Char('\n'));
        return;
    }
    const int filled = state.inputs > 0 ? state.processed * kProgressBarWidth / state.inputs : 0;
    const QString bar = QString(filled, QLatin1Char('#')) + QString(kProgressBarWidth - filled, QLatin1Char('-'));
    printProgress(QStringLiteral("\r\033[K[%1] %2/%3 %4").arg(bar).arg(state.processed).arg(state.inputs).arg(text));
    state.barShown = true;
}

// Messages that begin with a line feed are either steps or the reason of a
// failure; which, is known only when the run goes on or ends. So each is shown
// when the next message arrives, or dropped when it turns out to be the failure.
void showPending()
{
    CreationProgress& state = progress();
    if (!state.pending.isEmpty())
        show(state.pending);
    state.pending.clear();
}

int creationCallback(int, QString message, void*)
{
    CreationProgress& state = progress();
    if (!state.stagingPath.isEmpty())
        message.replace(state.stagingPath, state.targetPath);
    state.lastMessage = message;
    showPending();
    if (message.startsWith(QLatin1Char('\n'))) {
        state.pending = message.mid(1);
        return 0;
    }
    // The one message without a line feed: an input is being written.
    ++state.processed;
    show(message);
    return 0;
}

void endProgressDisplay()
{
    if (progress().terminal && progress().barShown)
        printProgress(QStringLiteral("\n"));
}

// A file that stands where the library is to be written must be a slide library:
// anything else (a slide given first by mistake, an image library) would be lost.
QString existingTargetProblem(const QString& path)
{
    const unsigned short kind = KTLB_GetLibraryType(CKtString(path));
    if (kind == kLibraryKindSlide)
        return QString();
    if (kind == kLibraryKindImage)
        return QStringLiteral("is an image library; create replaces slide libraries only");
    SlideRecord slide;
    if (CDoZuvoze::OpenSlideFile(path, slide.get()))
        return QStringLiteral("is a slide, not a slide library; give the library to write first");
    if (QFileInfo(path).size() == 0)
        return QStringLiteral("is an empty file, not a slide library; create replaces slide libraries only");
    return QStringLiteral("is not a slide library; create replaces slide libraries only");
}

struct CreationInput
{
    QString path;
    QString name;
    qint64 size = 0;
};

// The library stores any file under any name; the tool refuses what would make a
// library whose slides cannot all be found again.
int checkCreationInputs(const QStringList& paths, QVector<CreationInput>* inputs, qint64* librarySize)
{
    QHash<QString, QString> pathOfName;
    qint64 total = kSlideLibraryHeaderSize + qint64(kDirectoryEntrySize) * (paths.size() + 1);
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            const QString problem = readProblem(path);
            return fail(path, problem.isEmpty() ? QStringLiteral("cannot open: %1").arg(file.errorString()) : problem);
        }
        const QString headerProblem = slideHeaderProblem(file.read(kSlideHeaderSize));
        if (!headerProblem.isEmpty())
            return fail(path, headerProblem);
        CKtString name(QFileInfo(path).completeBaseName());
        name.makeUpper();
        const QByteArray stored = CKtString::toEightBit(name.text());
        if (stored.isEmpty())
            return fail(path, QStringLiteral("its file name gives an empty slide name"));
        if (stored.size() > kDirectoryNameSize)
            return fail(path, QStringLiteral("the slide name %1 is longer than %2 bytes").arg(name.text()).arg(kDirectoryNameSize));
        if (pathOfName.contains(name.text()))
            return fail(path, QStringLiteral("gives the slide name %1, as %2 does already").arg(name.text(), pathOfName.value(name.text())));
        pathOfName.insert(name.text(), path);
        total += file.size();
        if (total >= kMaxLibraryBytes)
            return fail(path, QStringLiteral("the slides add up to 4 GiB or more, too much for a slide library"));
        inputs->append({path, name.text(), file.size()});
    }
    *librarySize = total;
    return 0;
}

int extractImageLibEntry(const QString& library, const QString& name, OutputTarget* output)
{
    const unsigned short type = CDoZuvoze::KTLB_GetImageType(library, name);
    if (type == kImageTypeSlide) {
        SlideRecord slide;
        if (!CDoZuvoze::KTLB_GetSlideStructFromILB(slide.get(), library, name)) {
            const QString problem = imageLibEntryProblem(library, name);
            return fail(library, problem.isEmpty() ? QStringLiteral("the entry %1 is not a readable slide").arg(name) : problem);
        }
        QString error;
        if (!saveBytes(slide.bytes(), output, &error))
            return fail(output->path(), error);
        return 0;
    }
    const QString problem = imageLibEntryProblem(library, name);
    if (type == kImageTypeUnknown || !problem.isEmpty())
        return fail(library, problem.isEmpty() ? QStringLiteral("cannot read the entry %1").arg(name) : problem);

    // Bitmaps and metafiles: the entry's bytes as stored.
    QFile file(library);
    if (!file.open(QIODevice::ReadOnly))
        return fail(library, readProblem(library));
    const dz::LibraryDirectory dir = dz::readLibraryDirectory(&file);
    const int found = dir.find(name, Qt::CaseInsensitive);
    if (found < 0)
        return fail(library, QStringLiteral("no entry named %1").arg(name));
    const dz::LibraryEntry& entry = dir.entries.at(found);
    QString error;
    QIODevice* target = output->open(&error);
    if (!target)
        return fail(output->path(), error);
    if (!copyRange(&file, entry.dataOffset, entry.size, target, &error)) {
        output->cancel();
        return fail(error.startsWith(QLatin1String("cannot write")) ? output->path() : library, error);
    }
    if (!output->commit(&error))
        return fail(output->path(), error);
    return 0;
}

} // namespace

int createCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("create"), QStringLiteral("create LIBRARY.slb SLIDE..."),
                          QStringLiteral("Builds a slide library from slide files. Each slide is stored unchanged "
                                         "under its file name without the suffix, in upper case."));
    command.parser().addPositionalArgument(QStringLiteral("LIBRARY"),
                                           QStringLiteral("The slide library to write: a new file, an existing slide "
                                                          "library to replace, a device, or - for standard output."));
    command.parser().addPositionalArgument(QStringLiteral("SLIDE"), QStringLiteral("The slide files, in library order."),
                                           QStringLiteral("SLIDE..."));
    const int parsed = command.parse(arguments, 2, -1);
    if (parsed >= 0)
        return parsed;
    const QStringList positional = command.positional();
    const QString libraryPath = positional.at(0);
    const QStringList slidePaths = positional.mid(1);

    QVector<CreationInput> inputs;
    qint64 expectedSize = 0;
    if (checkCreationInputs(slidePaths, &inputs, &expectedSize) != 0)
        return kExitFailure;

    OutputTarget target(libraryPath, OutputTarget::Content::Library);
    QString refused = target.problem(slidePaths);
    if (!refused.isEmpty())
        return fail(libraryPath, refused);
    // Two runs on one target take turns; what stands there is judged under the lock.
    dz::LibraryLock lock;
    if (target.replacesFile()) {
        const QString notLocked = lockForChange(&lock, libraryPath);
        if (!notLocked.isEmpty())
            return fail(libraryPath, notLocked);
        refused = target.problem(slidePaths);
        if (refused.isEmpty() && target.replacesFile() && QFileInfo::exists(libraryPath))
            refused = existingTargetProblem(libraryPath);
        if (!refused.isEmpty())
            return fail(libraryPath, refused);
    }

    // The library writes safely, but it skips an input that stops opening between
    // the tool's check and its own pass. So it writes a staging file, which takes
    // the target's place (or is copied into a device) only once its size is what
    // the checked inputs add up to.
    QString error;
    const QString stagingPath = target.stagingPath(&error);
    if (stagingPath.isEmpty())
        return fail(libraryPath, error);
    loadLibraryTranslation();
    CreationProgress& state = progress();
    state.terminal = isatty(fileno(stderr)) != 0;
    state.inputs = inputs.size();
    state.stagingPath = stagingPath;
    state.targetPath = libraryPath;
    const int created = CDoZuvoze::createSlideLibrary(slidePaths, stagingPath, creationCallback);
    if (!created) {
        endProgressDisplay();
        target.cancel();
        const QString reason = state.lastMessage.trimmed();
        return fail(libraryPath, reason.isEmpty() ? QStringLiteral("the slide library could not be created") : reason);
    }
    showPending();
    endProgressDisplay();
    const qint64 writtenSize = QFileInfo(stagingPath).size();
    if (writtenSize != expectedSize) {
        target.cancel();
        return fail(libraryPath, QStringLiteral("the slide library was not written completely (%1 of %2 bytes); "
                                                "an input changed while it was being stored")
                                     .arg(writtenSize)
                                     .arg(expectedSize));
    }
    if (!target.commitStaged(&error))
        return fail(libraryPath, error);
    if (target.isStandardOutput())
        return 0; // the library itself went there
    printLine(QStringLiteral("%1: %2 slide%3, %4 bytes")
                  .arg(libraryPath)
                  .arg(inputs.size())
                  .arg(inputs.size() == 1 ? QString() : QStringLiteral("s"))
                  .arg(expectedSize));
    return 0;
}

int extractCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("extract"), QStringLiteral("extract LIBRARY NAME -o OUT"),
                          QStringLiteral("Writes the entry NAME of a slide library or image library to OUT exactly as "
                                         "it is stored: a slide with its header, a bitmap or metafile as its file."));
    QCommandLineParser& parser = command.parser();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The file to write; - writes standard output."), QStringLiteral("OUT"));
    const QCommandLineOption searchPath(QStringLiteral("search-path"),
                                        QStringLiteral("A directory where LIBRARY.slb is looked for when LIBRARY does "
                                                       "not open; repeatable, searched before DOZUVOZE_SEARCH_PATH."),
                                        QStringLiteral("DIR"));
    parser.addOptions({output, searchPath});
    parser.addPositionalArgument(QStringLiteral("LIBRARY"), QStringLiteral("A slide library or image library."));
    parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The entry to write out."));
    const int parsed = command.parse(arguments, 2, 2);
    if (parsed >= 0)
        return parsed;
    if (!parser.isSet(output))
        return usageError(QStringLiteral("extract: missing -o OUT (see dozuvoze extract --help)"));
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
    const unsigned short kind = KTLB_GetLibraryType(CKtString(resolved));
    if (kind == kLibraryKindImage)
        return extractImageLibEntry(resolved, name, &target);
    if (kind != kLibraryKindSlide)
        return fail(resolved, notALibraryReason(resolved));
    SlideRecord slide;
    if (!CDoZuvoze::KTLB_GetSLDandStruct(slide.get(), library, name))
        return fail(resolved, slideLibEntryProblem(resolved, name));
    QString error;
    if (!saveBytes(slide.bytes(), &target, &error))
        return fail(outputPath, error);
    return 0;
}

} // namespace dztool
