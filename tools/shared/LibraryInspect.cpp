#include "LibraryInspect.h"

#include "ToolText.h"

#include "DzLibraries.h"
#include "DzReading.h"

namespace dztool {

bool isStoredEntry(const dz::ReadStatus& read)
{
    return read.code == dz::ReadCode::WrongType && read.entryType < dz::kEntryTypeSlide;
}

QString storedEntryDamage(const dz::ReadStatus& read, const dz::LibraryDirectory& directory, const QString& name)
{
    const int found = directory.find(name, Qt::CaseInsensitive);
    const QString damage = found >= 0 ? dz::entryDamageReason(directory, found) : QString();
    return damage.isEmpty() ? QString() : dozuvoze::tr("the entry %1 is damaged: %2").arg(read.entryName, damage);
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
        return dozuvoze::tr("unknown %1").arg(type);
    }
}

} // namespace dztool
