// How the change commands report the status they end in.

#include "LibraryEdit.h"
#include "ToolReporting.h"

namespace dztool {

int reportChange(const dz::ChangeStatus& status)
{
    if (status.ok())
        return 0;
    return status.file.isEmpty() ? usageError(status.reason) : fail(status.file, status.reason);
}

} // namespace dztool
