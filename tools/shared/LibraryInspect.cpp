/*
 * Reads a refused read's status and the library's directory to decide whether an entry is taken as
 * stored and what damage prevents it.
 */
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
    // A name that is not found gives an empty reason, just like an undamaged entry.
    const int found = directory.find(name, Qt::CaseInsensitive);
    const QString damage = found >= 0 ? dz::entryDamageReason(directory, found) : QString();
    return damage.isEmpty() ? QString() : dozuvoze::tr("the entry %1 is damaged: %2").arg(read.entryName, damage);
}

} // namespace dztool
