// dozuvoze add, delete and rename on slide libraries, and the rename command.

#include "Commands.h"
#include "LibraryEdit.h"
#include "ToolCommandLine.h"
#include "ToolInput.h"
#include "ToolOutputTarget.h"
#include "ToolReporting.h"
#include "ToolText.h"

#include "DzLibraries.h"
#include "DzEntryChecks.h"
#include "DzReading.h"
#include "DzSlide.h"
#include "DzSlideLibraryChange.h"
#include "DzLibraryChange.h"
#include "DzSlideLibraryWriter.h"
#include "KtKernel.h"
#include "Slide.h"

#include <QFile>
#include <QFileInfo>

namespace dztool {
namespace {

// A new slide library holding the one slide, written by the library's writer into
// a whole new file.
dz::ChangeStatus writeOneSlideLibrary(const QString& library, const QString& name, const QString& source)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return refusal(source, readProblem(source));
    const QString headerProblem = dz::slideHeaderReason(input.read(dz::kMaxSlideHeaderSize));
    if (!headerProblem.isEmpty())
        return refusal(source, headerProblem);
    if (input.size() + dz::newSlideLibraryHead(dz::slideLibraryStoredName(name)).size() > qint64(UINT32_MAX))
        return refusal(library, dozuvoze::tr("the library would reach 4 GiB; nothing was changed"));
    OutputTarget output(library, OutputTarget::Content::Library, false);
    QString error = output.problem({source});
    if (!error.isEmpty())
        return refusal(library, error);
    QIODevice* target = output.open(&error);
    if (!target)
        return refusal(library, error);
    // The library's one writer, the slide read from its start, under the name given.
    dz::SlideLibraryInput slide;
    slide.path = source;
    slide.name = dz::slideLibraryStoredName(name);
    slide.size = input.size();
    slide.device = &input;
    if (!input.seek(0)) {
        output.cancel();
        return refusal(source, dozuvoze::tr("cannot read: %1").arg(input.errorString()));
    }
    const dz::SlideLibraryWriteStatus written = dz::writeSlideLibrary({slide}, target);
    if (!written.ok()) {
        output.cancel();
        return refusal(written.code == dz::SlideLibraryWriteCode::WriteLibrary ? library : source, written.reason);
    }
    if (!output.commit(&error))
        return refusal(library, error);
    return dz::ChangeStatus();
}

// What every change of an existing slide library checks first.
QString existingLibraryProblem(const QString& library)
{
    const QString problem = readProblem(library);
    if (!problem.isEmpty())
        return problem;
    return replaceProblem(QFileInfo(library).canonicalFilePath());
}

} // namespace

bool addsToSlideLibrary(const QString& library, bool exists, bool opened, const dz::LibraryDirectory& directory,
                        QString* kindProblem)
{
    if (exists) {
        // What the kind is decides the path, and a read that failed is reported
        // rather than taken for the other kind.
        if (!opened) {
            QFile file(library);
            file.open(QIODevice::ReadOnly);
            *kindProblem = dozuvoze::tr("cannot open: %1").arg(file.errorString());
            return false;
        }
        if (directory.kind == dz::LibraryKind::Neither)
            *kindProblem = dozuvoze::tr("neither a slide library nor an image library could be read in it");
        return directory.kind == dz::LibraryKind::SlideLibrary;
    }
    return QFileInfo(library).suffix().compare(QLatin1String("slb"), Qt::CaseInsensitive) == 0;
}

dz::ChangeStatus addToSlideLibrary(const QString& library, const QString& name, const QString& source, bool replace,
                                   bool create, QString* made)
{
    if (!replace) {
        const QString nameProblem = dz::slideEntryNameProblem(name);
        if (!nameProblem.isEmpty())
            return refusal(library, nameProblem);
    } else if (name.isEmpty()) {
        return refusal(library, dozuvoze::tr("the entry name is empty"));
    }
    const QString sourceProblem = readProblem(source);
    if (!sourceProblem.isEmpty())
        return refusal(source, sourceProblem);
    if (!QFileInfo::exists(library)) {
        dz::LibraryLock lock;
        const dz::ChangeStatus locked = lockForNewLibrary(
            library, replace, create, dozuvoze::tr("no such file; give --create to make a new slide library"), &lock);
        if (!locked.ok())
            return locked;
        if (lock.isDirectoryLock()) {
            const dz::ChangeStatus written = writeOneSlideLibrary(library, name, source);
            if (written.ok())
                *made = dozuvoze::tr("%1: a new slide library holding the slide %2").arg(library, name);
            return written;
        }
        if (!QFileInfo(library).isFile() || directoryOf(library).kind != dz::LibraryKind::SlideLibrary)
            return refusal(library, dozuvoze::tr("another program made this file meanwhile, and it is not a slide library"));
    }
    const QString libraryProblem = existingLibraryProblem(library);
    if (!libraryProblem.isEmpty())
        return refusal(library, libraryProblem);
    if (isSameFile(source, library))
        return refusal(source, dozuvoze::tr("is the library itself; a library cannot hold itself"));
    return replace ? dz::replaceSlideLibraryEntry(library, name, source)
                   : dz::addSlideLibraryEntry(library, name, source);
}

dz::ChangeStatus deleteFromSlideLibrary(const QString& library, const QString& name)
{
    const QString libraryProblem = existingLibraryProblem(library);
    if (!libraryProblem.isEmpty())
        return refusal(library, libraryProblem);
    return dz::deleteSlideLibraryEntry(library, name);
}

dz::ChangeStatus renameInSlideLibrary(const QString& library, const QString& oldName, const QString& newName)
{
    // An old name that is empty is no entry's; the new one must be one the library holds.
    QString problem = dz::slideEntryNameProblem(oldName.isEmpty() ? oldName : newName);
    if (problem.isEmpty())
        problem = existingLibraryProblem(library);
    return problem.isEmpty() ? dz::renameSlideLibraryEntry(library, oldName, newName) : refusal(library, problem);
}

dz::ChangeStatus renameEntry(const QString& library, const QString& oldName, const QString& newName)
{
    QString problem = readProblem(library);
    if (problem.isEmpty())
        problem = foreignLinkProblem(library);
    if (!problem.isEmpty())
        return refusal(library, problem);
    const dz::LibraryDirectory directory = directoryOf(library);
    switch (directory.kind) {
    case dz::LibraryKind::SlideLibrary:
        return renameInSlideLibrary(library, oldName, newName);
    case dz::LibraryKind::ImageLibrary:
        return renameInImageLibrary(library, oldName, newName, directory);
    case dz::LibraryKind::Neither:
        break;
    }
    return refusal(library, dz::notALibraryReason(directory));
}

int renameCommand(const QStringList& arguments)
{
    CommandParser command(QStringLiteral("rename"), QStringLiteral("rename LIBRARY OLD NEW"),
                          dozuvoze::tr("Gives the entry OLD of a slide library or image library the name NEW; its "
                                   "data and place stay. A slide library finds OLD ignoring letter case, an image "
                                   "library only as spelt. NEW must differ, ignoring letter case, from every other "
                                   "entry's name. LIBRARY is taken as given, never looked for on a search path."));
    QCommandLineParser& parser = command.parser();
    parser.addPositionalArgument(QStringLiteral("LIBRARY"), dozuvoze::tr("The slide library or image library."));
    parser.addPositionalArgument(QStringLiteral("OLD"), dozuvoze::tr("The entry to rename."));
    parser.addPositionalArgument(QStringLiteral("NEW"),
                                 dozuvoze::tr("Its new name: 1 to 31 bytes in a slide library, 1 to 255 in an image library."));
    const int parsed = command.parse(arguments, 3, 3);
    if (parsed >= 0)
        return parsed;
    return reportChange(renameEntry(command.positional().at(0), command.positional().at(1),
                                    command.positional().at(2)));
}

} // namespace dztool
