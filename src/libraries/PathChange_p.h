#ifndef DOZUVOZE_SLIDELIB_PATHCHANGE_P_H
#define DOZUVOZE_SLIDELIB_PATHCHANGE_P_H

// What the changes at a path (DzLibraryEdit.h) share.

#include "DzLibraryChange.h"

namespace dz {
namespace pathchange {

// A change refused before it began: reason on the line of file.
inline ChangeStatus refusal(const QString& file, const QString& reason)
{
    ChangeStatus status;
    status.code = ChangeCode::Failed;
    status.file = file;
    status.reason = reason;
    return status;
}

} // namespace pathchange
} // namespace dz

#endif
