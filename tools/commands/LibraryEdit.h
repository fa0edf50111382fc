#ifndef DOZUVOZE_TOOL_LIBRARYEDIT_H
#define DOZUVOZE_TOOL_LIBRARYEDIT_H

// How the change commands (add, delete, rename) report the library's status of a
// change made at a path (DzLibraryEdit.h).

#include "DzLibraryChange.h"

namespace dztool {

// 0 for a change that was made; otherwise the status's reason on the line of its
// file (a usage error without one) and the exit code.
int reportChange(const dz::ChangeStatus& status);

} // namespace dztool

#endif
