// dozuvoze export: every entry of libraries, and slide files, into a file of its
// own named after it, on all cores.

#include "Commands.h"
#include "DrawingChoice.h"
#include "ParallelWork.h"
#include "PictureEntries.h"
#include "RasterOutput.h"
#include "DzSlideValue.h"
#include "ToolCommandLine.h"
#include "ToolOptionValues.h"
#include "ToolOutputTarget.h"
#include "ToolReporting.h"
#include "ToolSearchRule.h"
#include "ToolText.h"
#include "VectorOutput.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace dztool {
namespace {

// Turns a command line into one ExportJob, gathers the entries of the inputs, settles the output
// names, and then draws or copies the entries on several threads. Names are planned on one thread
// beforehand, so they depend on entry order and not on which thread is faster. The workers only
// read the job, the entries and the plan, and each stores its result in the Outcome slot of its
// entry's index, so no lock is taken here. A second callback counts the results, reports failures
// and moves the progress bar; its counters are unguarded, so it must run one call at a time and in
// entry order.
constexpr int kMaxJobs = 1024;
constexpr int kProgressBarWidth = 24;
constexpr int kProgressNameLength = 40;
constexpr qint64 kProgressInterval = 50;
// Room for the suffix, a collision number and the temporary name the output
// helper gives the file while it is written (".NAME.xxxxxxx.tmp"), within the
// 255 bytes a file name may have.
constexpr int kMaxStemBytes = 200;

// How a slide is written in one export format, drawn at size as the drawing
// choice says; one row each in kFormats.
using SlideWriter = QString (*)(const dz::Slide& slide, const QSize& size, const DrawingChoice& drawing,
                                int pngLevel, OutputTarget* target);

// Drawing and encoding fail in different ways: drawSlideInto returns its problem, while saveImage
// returns false and fills error. Both come out as one string, where empty means written.
QString writePngSlide(const dz::Slide& slide, const QSize& size, const DrawingChoice& drawing, int pngLevel,
                      OutputTarget* target)
{
    QImage image;
    const QString problem = dz::drawSlideInto(slide.record(), size, drawing, &image);
    if (!problem.isEmpty())
        return problem;
    QString error;
    if (!saveImage(image, target, "png", &error, pngLevel))
        return error;
    return QString();
}

// One writer for the vector formats, with the format fixed at compile time so that it fits the
// SlideWriter signature. The PNG level is left unnamed because it has no use here.
template <const char* format>
QString writeVectorSlideFile(const dz::Slide& slide, const QSize& size, const DrawingChoice& drawing, int,
                             OutputTarget* target)
{
    // Filled by writeVectorFile but not passed on: exportEntry puts a problem from either kind of
    // writer down to the output path.
    bool outputFailed = false;
    return writeVectorFile(slide.record(), size, drawing, target, format, &outputFailed);
}

// These are named arrays because a string literal cannot be a template argument. The same array
// serves as a row's name and its writer's format, which keeps the two in step.
constexpr char kSvg[] = "svg";
constexpr char kPdf[] = "pdf";
constexpr char kDxf[] = "dxf";

// A row ties together the option value, the file suffix and the writer, so help text, error
// messages and file names follow from the table.
struct ExportFormat
{
    const char* name; // the --format value and the files' suffix
    // When false, exportCommand refuses a transparent background as a usage error before any input
    // is read.
    bool keepsTransparency;
    SlideWriter writeSlide;
};

// Names must be lower case, since the option value is lowered before the lookup. The png name also
// has a meaning in exportEntry, where it decides whether memory is reserved for pixels.
const ExportFormat kFormats[] = {
    {"png", true, writePngSlide},
    // Vector pages have no pixels to clear: they leave the ground unpainted.
    {kSvg, true, writeVectorSlideFile<kSvg>},
    {kPdf, true, writeVectorSlideFile<kPdf>},
    // In slide units: --size does not apply.
    {kDxf, false, writeVectorSlideFile<kDxf>},
};

// Compares exactly and returns null for an unknown name; the pointer is into the static table, so
// it stays valid for the whole run.
const ExportFormat* findFormat(const QString& name)
{
    for (const ExportFormat& format : kFormats) {
        if (name == QLatin1String(format.name))
            return &format;
    }
    return nullptr;
}

QString formatNames()
{
    QStringList names;
    for (const ExportFormat& format : kFormats)
        names << QLatin1String(format.name);
    return names.join(QLatin1String(", "));
}

// ---- file names ----------------------------------------------------------------

bool isHostileCharacter(uint codePoint)
{
    // The backslash is refused along with the slash because some systems take it as a separator
    // too.
    if (codePoint == '/' || codePoint == '\\')
        return true;
    switch (QChar::category(codePoint)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        break;
    }
    // A character the file system's encoding cannot hold would come back as another.
    const QString character = QString::fromUcs4(&codePoint, 1);
    // Encodes the character as a file name and back; if it does not survive the round trip, it is
    // replaced.
    return QFile::decodeName(QFile::encodeName(character)) != character;
}

// The name as a file name without its suffix: no path separators, no "..", no
// control or formatting characters, no leading dot or dash, no trailing dot, no
// surrounding blanks, short enough for any file system.
QString safeStem(const QString& name)
{
    // Goes by code points and not by UTF-16 units, so a character stored as a surrogate pair is
    // judged whole and becomes a single underscore.
    QString stem;
    for (const uint codePoint : name.toUcs4())
        stem += isHostileCharacter(codePoint) ? QStringLiteral("_") : QString::fromUcs4(&codePoint, 1);
    static const QRegularExpression dotRuns(QStringLiteral("\\.{2,}"));
    // Together with the steps below this defuses path-like names: ".." shrinks to "." and ends as
    // "_", while "../a" becomes ".._a", then "._a", then "__a".
    stem.replace(dotRuns, QStringLiteral("."));
    stem = stem.trimmed();
    // The limit is in encoded bytes, not characters: in UTF-8, 150 letters of two bytes each are
    // 300 bytes and get cut to 100 letters. A surrogate pair is removed as a unit so that no half
    // of one is left behind.
    while (QFile::encodeName(stem).size() > kMaxStemBytes)
        stem.chop(stem.size() >= 2 && stem.at(stem.size() - 1).isLowSurrogate() ? 2 : 1);
    // Must follow the cut, which can itself leave a dot at the end. Swapping one character for an
    // underscore cannot push the name over the limit again.
    if (stem.endsWith(QLatin1Char('.')))
        stem[stem.size() - 1] = QLatin1Char('_');
    // Reached by an empty name and by one made of blanks only.
    if (stem.isEmpty())
        return QStringLiteral("unnamed");
    // A leading dot would hide the file on Unix, and a leading dash could be read as an option by
    // other programs.
    if (stem.startsWith(QLatin1Char('.')) || stem.startsWith(QLatin1Char('-')))
        stem[0] = QLatin1Char('_');
    return stem;
}

// Names that one file system may take for the same file: letter case ignored, and
// compatible Unicode forms taken as one.
QString collisionKey(const QString& fileName)
{
    // For example, a fullwidth "A.png" and a plain "a.png" both give the key "a.png". Keys are
    // only compared, never used as file names.
    return fileName.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

// The export format decides the suffix for slides only. An empty result marks a kind that gets no
// file, and planFileNames then leaves its plan empty.
QString suffixFor(const PictureEntry& entry, const ExportFormat& format)
{
    switch (entry.kind) {
    case PictureKind::Slide:
        return QLatin1String(format.name);
    case PictureKind::Bitmap:
        return QStringLiteral("png");
    case PictureKind::Metafile:
        return QStringLiteral("wmf");
    case PictureKind::Unknown:
        break;
    }
    return QString();
}

// Entry and plan share an index, so the plan has an element even for an entry that is not written.
struct PlannedFile
{
    QString fileName;  // empty: nothing is written for the entry
    QString stem;
    QString path;      // in the output directory
};

QString describe(const PictureEntry& entry)
{
    return entry.wholeFile ? dozuvoze::tr("the slide %1").arg(printableName(entry.name))
                           : dozuvoze::tr("the entry %1").arg(printableName(entry.name));
}

// Gives every entry its file name and warns about each that is not the entry's own
// name. An entry keeps its name unless an earlier entry has the same one (as one
// file system may see it); then it gets the first free "-N" after it, free also of
// every name another entry would have. Returns how many were renamed.
int planFileNames(const QVector<PictureEntry>& entries, const ExportFormat& format, const QDir& directory,
                  std::vector<PlannedFile>* plan)
{
    // Two passes are needed: the first collects the names that all writable entries would like, so
    // that the second can keep numbered names away from those of later entries. Files already in
    // the directory are not looked at.
    plan->assign(size_t(entries.size()), PlannedFile());
    QSet<QString> natural;
    for (int i = 0; i < entries.size(); ++i) {
        PlannedFile& file = (*plan)[size_t(i)];
        const QString suffix = suffixFor(entries.at(i), format);
        if (suffix.isEmpty())
            continue;
        file.stem = safeStem(entries.at(i).name);
        file.fileName = file.stem + QLatin1Char('.') + suffix;
        natural.insert(collisionKey(file.fileName));
    }
    QHash<QString, int> taken;      // file name's key -> the entry that has it
    QHash<QString, int> nextNumber; // wanted name's key -> the number to try next
    int renamed = 0;
    for (int i = 0; i < entries.size(); ++i) {
        PlannedFile& file = (*plan)[size_t(i)];
        if (file.fileName.isEmpty())
            continue;
        const PictureEntry& entry = entries.at(i);
        const QString wanted = file.fileName;
        const QString wantedKey = collisionKey(wanted);
        // The index of the entry holding this name, or -1 when it is free.
        const int earlier = taken.value(wantedKey, -1);
        if (earlier < 0) {
            taken.insert(wantedKey, i);
            // Compares the stem with the entry's name, so the added suffix alone does not count as
            // renaming.
            if (file.stem != entry.name) {
                ++renamed;
                warn(entry.source, dozuvoze::tr("%1 is written as %2, a safe file name").arg(describe(entry), wanted));
            }
            continue;
        }
        const QString suffix = QFileInfo(wanted).suffix();
        // For entries "A", "a" and "a-2" exported as png, the first keeps A.png. The second finds
        // the key a.png taken and tries a-2.png, which is a natural name of the third, so it gets
        // a-3.png. The third then keeps its own name.
        for (int number = nextNumber.value(wantedKey, 2);; ++number) {
            const QString candidate = QStringLiteral("%1-%2.%3").arg(file.stem).arg(number).arg(suffix);
            const QString key = collisionKey(candidate);
            if (!natural.contains(key) && !taken.contains(key)) {
                file.fileName = candidate;
                taken.insert(key, i);
                // Later entries wanting the same name start after this number, which spares a
                // library with many equal names from trying the low numbers again and again.
                nextNumber.insert(wantedKey, number + 1);
                break;
            }
        }
        // Counted once even if the stem was also made safe; the warning about the collision is
        // then the only one.
        ++renamed;
        const PictureEntry& first = entries.at(earlier);
        warn(entry.source, dozuvoze::tr("%1 would be written as %2, like %3 of %4; it is written as %5")
                               .arg(describe(entry), wanted, describe(first), first.source,
                                    (*plan)[size_t(i)].fileName));
    }
    // Paths are built last because a collision may have changed the file name.
    for (PlannedFile& file : *plan) {
        if (!file.fileName.isEmpty())
            file.path = directory.filePath(file.fileName);
    }
    return renamed;
}

// ---- writing -------------------------------------------------------------------

struct ExportJob
{
    // Shared by the worker threads, and const once it reaches them. The format points into
    // kFormats and the budget is a local of exportCommand, which outlives the parallel run.
    const ExportFormat* format = nullptr;
    DrawingChoice drawing;
    // When false, size is not a value to draw at: exportEntry works out a size from the slide
    // itself.
    bool sizeGiven = false;
    QSize size;
    int pngLevel = dz::kDefaultPngLevel;
    QStringList sources;
    QVector<FileIdentity> identities; // of the sources, known once for every output
    MemoryBudget* memory = nullptr; // what the pictures drawn at once may take
};

// A default-made Outcome means success, which is why exportEntry can return an empty one.
struct Outcome
{
    QString subject; // the file the reason is about
    QString reason;  // empty: written
};

// Blames the source, not the output. A slide file needs no entry name in the message, since the
// path already says which one it is.
Outcome readFailure(const PictureEntry& entry, const QString& reason)
{
    if (entry.wholeFile)
        return {entry.source, reason};
    return {entry.source, dozuvoze::tr("the entry %1: %2").arg(printableName(entry.name), reason)};
}

// Runs on a worker thread and prints nothing: the result goes back as an Outcome, to be reported
// by the other callback. Failures to read name the source, failures to write name the output path,
// and one bad entry does not stop the rest.
Outcome exportEntry(const PictureEntry& entry, const PlannedFile& file, const ExportJob& job)
{
    if (!entry.damage.isEmpty())
        return readFailure(entry, entry.damage);
    // Must come before the path is used, because an entry of unknown kind has none in the plan.
    if (entry.kind == PictureKind::Unknown)
        return readFailure(entry,
                           dozuvoze::tr("its type code %1 is none of bitmap, metafile and slide").arg(entry.typeCode));
    const QString& path = file.path;
    OutputTarget target(path, OutputTarget::Content::Remakeable, false);
    // Checked against the sources before the entry's data is loaded or anything is written to the
    // target.
    const QString problem = target.problem(job.sources, job.identities);
    if (!problem.isEmpty())
        return {path, problem};

    QString error;
    switch (entry.kind) {
    case PictureKind::Bitmap: {
        QImage bitmap;
        const QString loadProblem = loadBitmap(entry, &bitmap);
        if (!loadProblem.isEmpty())
            return readFailure(entry, loadProblem);
        if (!saveImage(bitmap, &target, "png", &error, job.pngLevel))
            return {path, error};
        return {};
    }
    case PictureKind::Metafile: {
        QIODevice* device = target.open(&error);
        if (!device)
            return {path, error};
        bool targetFailed = false;
        // The copy can fail at either end, and targetFailed tells which file the message should
        // name. The target is cancelled in both cases; commit is reached only when the copy
        // succeeded.
        if (!copyEntryBytes(entry, device, &error, &targetFailed)) {
            target.cancel();
            return targetFailed ? Outcome{path, error} : readFailure(entry, error);
        }
        if (!target.commit(&error))
            return {path, error};
        return {};
    }
    case PictureKind::Slide:
    // Unknown has already returned above. A slide leaves the switch because the remainder of the
    // function is its work.
    case PictureKind::Unknown:
        break;
    }
    dz::Slide slide;
    const QString loadProblem = loadSlide(entry, &slide);
    if (!loadProblem.isEmpty())
        return readFailure(entry, loadProblem);
    const QString drawProblem = slideDrawProblem(slide);
    if (!drawProblem.isEmpty())
        return readFailure(entry, drawProblem);
    QSize size = job.size;
    // The slide's own size may be unusable, and that is then a fault of the source and not of the
    // output.
    if (!job.sizeGiven) {
        const QString sizeProblem = ownSlideSize(slide, job.drawing, &size);
        if (!sizeProblem.isEmpty())
            return readFailure(entry, sizeProblem);
    }
    // A picture and the encoder's copy of it; vector formats hold no pixels.
    const bool raster = std::strcmp(job.format->name, "png") == 0;
    // A slide of 1000 by 500 reserves 1000 * 500 * 4 * 2 = 4,000,000 bytes. The width is widened
    // to 64 bits first so that the product cannot overflow an int. The hold lasts until the
    // function returns, and so covers both drawing and encoding.
    const BudgetHold hold(job.memory, raster ? qint64(size.width()) * size.height() * 4 * 2 : 0);
    const QString writeProblem = job.format->writeSlide(slide, size, job.drawing, job.pngLevel, &target);
    if (!writeProblem.isEmpty())
        return {path, writeProblem};
    return {};
}

// The bar on a terminal's standard error: redrawn in place, cleared before any
// other line and at the end.
class ProgressBar
{
public:
    // When standard error goes to a file or a pipe the bar stays off, so no escape sequences end
    // up there.
    explicit ProgressBar(int total) : m_total(total), m_terminal(isatty(fileno(stderr)) != 0) {}
    ~ProgressBar() { clear(); }

    // Also draws at once after clear, which resets m_shown, so the bar comes straight back after
    // an error message. Testing m_shown first keeps elapsed from being asked of a timer that was
    // never started.
    void show(int done, const QString& name)
    {
        // The first and the last state are always shown, the others at most every
        // kProgressInterval milliseconds.
        if (!m_terminal || (m_shown && done < m_total && m_sinceShown.elapsed() < kProgressInterval))
            return;
        m_sinceShown.start();
        // With 5 of 10 done, 5 * 24 / 10 gives 12 filled cells. The 64-bit product avoids
        // overflow, and a total of zero counts as full instead of dividing by it.
        const int filled = m_total > 0 ? int(qint64(done) * kProgressBarWidth / m_total) : kProgressBarWidth;
        QString shown = printableName(name);
        // Keeps 39 characters and adds the ellipsis, which makes 40.
        if (shown.size() > kProgressNameLength)
            shown = shown.left(kProgressNameLength - 1) + QChar(0x2026);
        printProgress(QStringLiteral("\r\033[K[%1%2] %3/%4 %5")
                          .arg(QString(filled, QLatin1Char('#')), QString(kProgressBarWidth - filled, QLatin1Char('-')))
                          .arg(done)
                          .arg(m_total)
                          .arg(shown));
        m_shown = true;
    }
    void clear()
    {
        if (m_shown)
            printProgress(QStringLiteral("\r\033[K"));
        m_shown = false;
    }

private:
    int m_total;
    bool m_terminal;
    bool m_shown = false;
    QElapsedTimer m_sinceShown;
};

} // namespace

// Option mistakes are refused before any input is opened, and inputs are collected before the
// directory is made, so a wrong command line or a failure there leaves no new directory behind.
int exportCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("export"),
                          QStringLiteral("export LIBRARY|SLIDE... -o DIR [--format FORMAT] [--size WxH]"),
                          dozuvoze::tr("Writes every entry of slide libraries and image libraries, and the slide files "
                                   "given, into a file of its own in DIR, named after the entry. Slides are drawn in "
                                   "the format asked for, bitmaps are written as PNG with their own pixels, metafiles "
                                   "as their bytes (.wmf). Names are made safe as file names, and an entry whose file "
                                   "name another one has already gets a number; both are reported. The work is spread "
                                   "over all cores. An entry that cannot be written is reported and the others are "
                                   "still written; the exit code is then 1. %1")
                              .arg(DrawingOptions::colourRuleText() + QLatin1Char(' ') + DrawingOptions::aspectText()));
    QCommandLineParser& parser = command.parser();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    dozuvoze::tr("The directory to write into; made when it does not exist."),
                                    QStringLiteral("DIR"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    dozuvoze::tr("What slides are written as: %1 (default png).").arg(formatNames()),
                                    QStringLiteral("FORMAT"), QStringLiteral("png"));
    const QCommandLineOption size(QStringLiteral("size"),
                                  dozuvoze::tr("Picture size WIDTHxHEIGHT of every slide, fitted with its proportions kept "
                                           "(default: each slide's high X and Y dot plus one)."),
                                  QStringLiteral("WxH"));
    const QCommandLineOption jobs(QStringLiteral("jobs"),
                                  dozuvoze::tr("Entries written at the same time (default: one per core this process may "
                                           "use)."),
                                  QStringLiteral("N"));
    const QCommandLineOption pngLevel = pngLevelOption();
    const QCommandLineOption searchPath = searchPathOption();
    const DrawingOptions drawingOptions;
    parser.addOptions({output, format, size});
    drawingOptions.addTo(parser);
    parser.addOptions({pngLevel, jobs, searchPath});
    parser.addPositionalArgument(QStringLiteral("LIBRARY|SLIDE"),
                                 dozuvoze::tr("Slide libraries, image libraries and slide files."),
                                 QStringLiteral("LIBRARY|SLIDE..."));
    const int parsed = command.parse(arguments, 1, -1);
    // A result of zero or more is an exit code and ends the command; a negative one means go on.
    if (parsed >= 0)
        return parsed;
    if (!parser.isSet(output))
        return usageError(dozuvoze::tr("export: missing -o DIR (see dozuvoze export --help)"));

    ExportJob job;
    MemoryBudget memory;
    job.memory = &memory;
    job.format = findFormat(parser.value(format).toLower());
    if (!job.format)
        return usageError(dozuvoze::tr("export: --format %1: unknown export format; use one of %2")
                              .arg(parser.value(format), formatNames()));
    QString problem;
    // The two reads share one problem string; the short circuit keeps the second from running
    // after the first has failed.
    if (!drawingOptions.read(parser, &job.drawing, &problem) || !readPngLevel(parser, pngLevel, &job.pngLevel, &problem))
        return usageError(dozuvoze::tr("export: %1").arg(problem));
    if (job.drawing.transparent && !job.format->keepsTransparency)
        return usageError(dozuvoze::tr("export: --background transparent: the %1 format has no transparency")
                              .arg(QLatin1String(job.format->name)));
    if (parser.isSet(size)) {
        job.sizeGiven = true;
        if (!parseSize(parser.value(size), &job.size))
            return usageError(dozuvoze::tr("export: --size %1: not a picture size; give WIDTHxHEIGHT, each 1 to %2, at "
                                       "most %3 pixels in all")
                                  .arg(parser.value(size))
                                  .arg(kMaxImageSide)
                                  .arg(kMaxImagePixels));
    }
    int threads = usableCores();
    if (parser.isSet(jobs)) {
        bool ok = false;
        threads = parser.value(jobs).toInt(&ok);
        // Text that is not a number, or does not fit an int, clears ok; zero and negative counts
        // fail the range test.
        if (!ok || threads < 1 || threads > kMaxJobs)
            return usageError(dozuvoze::tr("export: --jobs %1: not a number of jobs; give 1 to %2")
                                  .arg(parser.value(jobs))
                                  .arg(kMaxJobs));
    }

    const QString directoryPath = parser.value(output);
    if (directoryPath == QLatin1String("-"))
        return usageError(dozuvoze::tr("export: -o -: export writes files into a directory; standard output cannot "
                                   "hold them"));
    // Has to come before the inputs are collected, which is where libraries are looked up.
    applySearchPath(parser.values(searchPath));
    PictureInputs inputs;
    if (const int failed = collectPictureEntries(command.positional(), &inputs))
        return failed;
    job.sources = inputs.sources;
    job.identities = inputs.identities;

    const QFileInfo directoryInfo(directoryPath);
    if (directoryInfo.exists() && !directoryInfo.isDir())
        return fail(directoryPath, dozuvoze::tr("is not a directory"));
    if (!directoryInfo.exists() && !QDir().mkpath(directoryPath)) {
        // QDir says no more than that it failed: the first directory that is
        // missing is made once more to learn why.
        QString missing = QFileInfo(directoryPath).absoluteFilePath();
        // Climbs to the topmost missing directory: for /a/b/c with only /a present it stops at
        // /a/b, whose parent exists. The second test ends the climb at the root, which is its own
        // parent.
        while (!QFileInfo::exists(QFileInfo(missing).absolutePath()) && QFileInfo(missing).absolutePath() != missing)
            missing = QFileInfo(missing).absolutePath();
        errno = 0;
        const int made = ::mkdir(QFile::encodeName(missing).constData(), 0777);
        // Saved at once, since later calls may change errno.
        const int error = errno;
        // If this attempt succeeds after all, the directory is taken away again, because the
        // command still ends in failure. The error is then normally zero, and the message gives no
        // cause.
        if (made == 0)
            ::rmdir(QFile::encodeName(missing).constData());
        return fail(directoryPath, error != 0 ? dozuvoze::tr("cannot make the directory: %1").arg(systemErrorText(error))
                                              : dozuvoze::tr("cannot make the directory"));
    }
    // Asked once here, so that an unwritable directory gives one message instead of one for each
    // entry.
    const QString notWritable = notWritableReason(directoryPath);
    if (!notWritable.isEmpty())
        return fail(directoryPath, notWritable);

    const QVector<PictureEntry>& entries = inputs.entries;
    // Export writes PNG, which Qt Gui writes itself, and vector files: only a
    // bitmap entry, in whatever format it holds, may need an image plugin.
    if (std::none_of(entries.cbegin(), entries.cend(),
                     [](const PictureEntry& entry) { return entry.kind == PictureKind::Bitmap; }))
        leaveOutImagePlugins();
    std::vector<PlannedFile> plan;
    // The renaming warnings are printed here, before the progress bar exists, so they cannot run
    // into it.
    const int renamed = planFileNames(entries, *job.format, QDir(directoryPath), &plan);
    // Sized in full beforehand: the workers write to separate elements, and the vector must not
    // grow under them.
    std::vector<Outcome> outcomes(size_t(entries.size()));
    int written = 0;
    int failed = 0;
    {
        // The inner block ends the bar's life, and so clears it, before the summary line is
        // printed.
        ProgressBar bar(entries.size());
        runInEntryOrder(
            entries.size(), threads, 4 * threads,
            [&](int index) { outcomes[size_t(index)] = exportEntry(entries.at(index), plan[size_t(index)], job); },
            [&](int index) {
                const Outcome& outcome = outcomes[size_t(index)];
                if (outcome.reason.isEmpty()) {
                    ++written;
                } else {
                    ++failed;
                    // The bar leaves its line without a newline, so an error printed now would
                    // land on the same line.
                    bar.clear();
                    fail(outcome.subject, outcome.reason);
                }
                // Using index + 1 as the number done holds only because results arrive in entry
                // order.
                bar.show(index + 1, entries.at(index).name);
            });
    }
    printLine(dozuvoze::tr("%1 of %2 entries written to %3 (%4 renamed, %5 failed)")
                  .arg(written)
                  .arg(entries.size())
                  .arg(directoryPath)
                  .arg(renamed)
                  .arg(failed));
    return failed > 0 ? kExitFailure : 0;
}

} // namespace dztool
