#include "LibraryInspect.h"

#include "DzLimits.h"

#include "SlideRecord.h"
#include "ToolInput.h"
#include "ToolText.h"

#include "DzLibraries.h"
#include "DzReading.h"

namespace dztool {

QString notALibraryReason(const QString& path)
{
    const QString problem = readProblem(path);
    if (!problem.isEmpty())
        return problem;
    return dz::notALibraryReason(dz::readLibraryDirectory(path));
}

QString slideLibEntryProblem(const QString& path, const QString& name)
{
    SlideRecord slide;
    const dz::ReadStatus read = dz::loadLibrarySlide(path, name, slide.get());
    return read.ok() ? Text::tr("the entry %1 is not a readable slide").arg(name) : read.reason;
}

QString imageLibEntryProblem(const QString& path, const QString& name)
{
    SlideRecord slide;
    const dz::ReadStatus read = dz::loadLibrarySlide(path, name, slide.get(), dz::EntryTypes::SlideOnly);
    // Bitmaps and metafiles are entries too: only their place in the file can be wrong.
    if (read.code == dz::ReadProblem::WrongType && read.entryType <= dz::kEntryTypeSlide) {
        const dz::LibraryDirectory directory = dz::readLibraryDirectory(read.file);
        const int found = directory.find(name, Qt::CaseInsensitive);
        const QString damage = found >= 0 ? dz::entryDamageReason(directory, found) : QString();
        return damage.isEmpty() ? QString() : Text::tr("the entry %1 is damaged: %2").arg(read.entryName, damage);
    }
    return read.reason;
}

QString slideHeaderProblem(const QByteArray& firstBytes)
{
    return dz::slideHeaderReason(firstBytes);
}

QString imageLibraryProblem(const dz::LibraryDirectory& directory)
{
    return dz::imageLibraryReason(directory);
}

bool isEmptiedImageLibrary(const dz::LibraryDirectory& directory)
{
    return dz::isEmptiedImageLibrary(directory);
}

QString entryDamage(const dz::LibraryDirectory& directory, int index)
{
    return dz::entryDamageReason(directory, index);
}

QString entryTypeName(unsigned int type)
{
    switch (type) {
    case dz::kEntryTypeBitmap:
        return QStringLiteral("bitmap");
    case dz::kEntryTypeMetafile:
        return QStringLiteral("metafile");
    case dz::kEntryTypeSlide:
        return QStringLiteral("slide");
    default:
        return Text::tr("unknown %1").arg(type);
    }
}

} // namespace dztool
