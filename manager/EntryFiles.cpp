/*
 * Turns entries into files of their own and slide files into a new library. Both writers follow
 * the same order: gather and check the input first, open a dz::FileReplacement on the target,
 * write, then commit, with cancel() after a failed write. The result is a text for the user, empty
 * when the file is in place.
 */
#include "EntryFiles.h"

#include "DzFileReplacement.h"
#include "DzSlideLibraryWriter.h"

#include <QFileInfo>

#include <cerrno>

namespace dzm {
namespace {

QString systemText(int error)
{
    // A write can fall short without a system error; a zero code then gets a text of its own.
    return error != 0 ? qt_error_string(error) : Text::tr("not everything was written");
}

} // namespace

QString entryBaseName(const Entry& entry)
{
    QString name = entry.name;
    // Each unfit character becomes one '_', so "A/B" turns into "A_B". Different names can end up
    // the same, which callers writing several files must handle.
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("entry");
    return name;
}

QString entryFileName(const Entry& entry)
{
    const QString name = entryBaseName(entry);
    switch (entry.kind) {
    case EntryKind::Bitmap: return name + QStringLiteral(".bmp");
    case EntryKind::Metafile: return name + QStringLiteral(".wmf");
    default: return name + QStringLiteral(".sld");
    }
}

QString writeEntryFile(const Document& document, int row, const QString& target)
{
    QByteArray bytes;
    // The bytes are read before the target is opened, so an entry that cannot be read leaves the
    // target untouched.
    const QString problem = document.entryBytes(row, &bytes);
    if (!problem.isEmpty())
        return problem;
    dz::FileReplacement replacement;
    if (!replacement.open(target, QFileInfo::exists(target)))
        return Text::tr("%1 cannot be written: %2").arg(QFileInfo(target).fileName(), systemText(errno));
    if (replacement.file().write(bytes) != bytes.size()) {
        // The error text is fetched before cancel() gives up the file it belongs to.
        const QString why = replacement.file().errorString();
        replacement.cancel();
        return Text::tr("%1 cannot be written: %2").arg(QFileInfo(target).fileName(), why);
    }
    if (!replacement.commit(true))
        return Text::tr("%1 cannot be written: %2").arg(QFileInfo(target).fileName(), systemText(errno));
    return QString();
}

QString writeNewSlideLibrary(const QString& target, const QStringList& slides)
{
    QVector<dz::SlideLibraryInput> inputs;
    // Inputs keep the order of slides, so an index in a status also finds the file name: input 1
    // means the second slide.
    for (const QString& slide : slides) {
        dz::SlideLibraryInput input;
        input.path = slide;
        input.size = QFileInfo(slide).size();
        inputs << input;
    }
    const dz::SlideLibraryWriteStatus checked = dz::checkSlideLibraryInputs(inputs);
    if (!checked.ok()) {
        // An index outside the list means the reason belongs to no single slide, so it is returned
        // without a file name.
        if (checked.input >= 0 && checked.input < slides.size())
            return Text::tr("%1: %2").arg(QFileInfo(slides[checked.input]).fileName(), checked.reason);
        return checked.reason;
    }
    dz::FileReplacement replacement;
    if (!replacement.open(target, QFileInfo::exists(target)))
        return Text::tr("%1 cannot be written: %2").arg(QFileInfo(target).fileName(), systemText(errno));
    // Writing can still fail after the check, since the slide files may change in between; the
    // status is mapped to a file name in the same way.
    const dz::SlideLibraryWriteStatus written = dz::writeSlideLibrary(inputs, &replacement.file());
    if (!written.ok()) {
        replacement.cancel();
        if (written.input >= 0 && written.input < slides.size())
            return Text::tr("%1: %2").arg(QFileInfo(slides[written.input]).fileName(), written.reason);
        return Text::tr("%1: %2").arg(QFileInfo(target).fileName(), written.reason);
    }
    if (!replacement.commit(true))
        return Text::tr("%1 cannot be written: %2").arg(QFileInfo(target).fileName(), systemText(errno));
    return QString();
}

} // namespace dzm
