// What the change commands share: the status they end in, and how it is reported.

#include "LibraryEdit.h"
#include "ToolOutputTarget.h"
#include "ToolReporting.h"
#include "ToolText.h"

#include <QFile>

namespace dztool {

dz::ChangeStatus refusal(const QString& file, const QString& reason)
{
    dz::ChangeStatus status;
    status.code = dz::ChangeCode::Failed;
    status.file = file;
    status.reason = reason;
    return status;
}

dz::ChangeStatus usageRefusal(const QString& reason)
{
    return refusal(QString(), reason);
}

int reportChange(const dz::ChangeStatus& status)
{
    if (status.ok())
        return 0;
    return status.file.isEmpty() ? usageError(status.reason) : fail(status.file, status.reason);
}

dz::ChangeStatus lockForNewLibrary(const QString& library, bool replace, bool create, const QString& notCreated,
                                   dz::LibraryLock* lock)
{
    if (replace)
        return refusal(library, dozuvoze::tr("no such file; --replace changes an entry of a library that exists"));
    if (!create)
        return refusal(library, notCreated);
    const QString notLocked = lockForChange(lock, library);
    return notLocked.isEmpty() ? dz::ChangeStatus() : refusal(library, notLocked);
}

dz::LibraryDirectory directoryOf(const QString& library, bool* opened)
{
    QFile file(library);
    const bool open = file.open(QIODevice::ReadOnly);
    if (opened)
        *opened = open;
    return open ? dz::readLibraryDirectory(&file) : dz::LibraryDirectory();
}

} // namespace dztool
