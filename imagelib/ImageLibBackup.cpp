#include "imagelib/ImageLibBackup_p.h"

#include <QByteArray>
#include <QFileInfo>
#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dz {
namespace imagelib {

namespace {

bool statOf(int descriptor, struct stat* status)
{
    return descriptor >= 0 && ::fstat(descriptor, status) == 0;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

QString backupPathFor(const QString& canonicalPath)
{
    const int suffixLength = QFileInfo(canonicalPath).suffix().length();
    return canonicalPath.left(canonicalPath.length() - suffixLength) + QStringLiteral("bak");
}

bool failAt(ChangeFailure* failure, Step step, int systemError)
{
    if (failure && failure->step == Step::None) {
        failure->step = step;
        failure->systemError = systemError;
    }
    return false;
}

bool readExactly(QIODevice& from, char* bytes, qint64 length, ChangeFailure* failure, Step step)
{
    errno = 0;
    if (from.read(bytes, length) == length)
        return true;
    return failAt(failure, step, errno);
}

bool writeExactly(QIODevice& to, const char* bytes, qint64 length, ChangeFailure* failure, Step step)
{
    errno = 0;
    if (to.write(bytes, length) == length)
        return true;
    return failAt(failure, step, errno);
}

bool copyBytes(QIODevice& from, QIODevice& to, qint64 count, ChangeFailure* failure, Step readStep, Step writeStep)
{
    if (count < 0)
        return failAt(failure, readStep, 0);
    QByteArray chunk(int(std::min(count, kCopyChunkSize)), Qt::Uninitialized);
    while (count > 0) {
        const qint64 want = std::min(count, qint64(chunk.size()));
        if (!readExactly(from, chunk.data(), want, failure, readStep)
            || !writeExactly(to, chunk.constData(), want, failure, writeStep))
            return false;
        count -= want;
    }
    return true;
}

ChangeResult LibraryChange::openLibrary(const QString& libraryPath, int waitMilliseconds)
{
    const QFileInfo info(libraryPath);
    if (!info.exists()) {
        failAt(&m_failure, Step::OpenLibrary, ENOENT);
        return ChangeResult::Failed;
    }
    errno = 0;
    m_canonicalPath = info.canonicalFilePath();
    if (m_canonicalPath.isEmpty()) {
        failAt(&m_failure, Step::OpenLibrary, errno);
        return ChangeResult::Failed;
    }
    // A link's own name says nothing about the file it points to: the backup
    // belongs beside the target and is named after it.
    m_backupPath = backupPathFor(m_canonicalPath);
    switch (m_lock.lock(m_canonicalPath, false, waitMilliseconds)) {
    case LibraryLock::Result::Locked:
        break;
    case LibraryLock::Result::Busy:
        return ChangeResult::Busy;
    case LibraryLock::Result::NotLockable:
        // A directory, a device: nothing the writers change.
        failAt(&m_failure, Step::OpenLibrary, info.isDir() ? EISDIR : 0);
        return ChangeResult::Failed;
    case LibraryLock::Result::Failed:
        failAt(&m_failure, Step::Lock, m_lock.systemError());
        return ChangeResult::Failed;
    }
    m_library.setFileName(m_canonicalPath);
    errno = 0;
    if (!m_library.open(QIODevice::ReadWrite)) {
        failAt(&m_failure, Step::OpenLibrary, errno);
        return ChangeResult::Failed;
    }
    // Under the lock nothing that takes it replaces the library; something else
    // may have in the instant before this open.
    struct stat opened;
    struct stat locked;
    if (!statOf(m_library.handle(), &opened) || !statOf(m_lock.handle(), &locked) || !sameFile(opened, locked)) {
        failAt(&m_failure, Step::LibraryReplaced, 0);
        return ChangeResult::Failed;
    }
    m_librarySize = opened.st_size;
    return ChangeResult::Done;
}

ChangeResult LibraryChange::makeBackup()
{
    // Exclusive creation: a backup left by an interrupted change is never
    // overwritten, and two writers can never both believe they made it.
    const int descriptor = ::open(QFile::encodeName(m_backupPath).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        if (errno == EEXIST)
            return ChangeResult::BackupStands;
        failAt(&m_failure, Step::WriteBackup, errno);
        return ChangeResult::Failed;
    }
    m_backupMade = true;
    QFile backup;
    if (!backup.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        failAt(&m_failure, Step::WriteBackup, errno);
        ::close(descriptor);
        return ChangeResult::Failed;
    }
    struct stat library;
    bool copied = statOf(m_library.handle(), &library) && m_library.seek(0);
    if (!copied)
        failAt(&m_failure, Step::ReadLibrary, errno);
    copied = copied && copyBytes(m_library, backup, library.st_size, &m_failure, Step::ReadLibrary, Step::WriteBackup);
    if (copied) {
        errno = 0;
        copied = backup.flush() && ::fchmod(descriptor, library.st_mode & 0777) == 0;
        if (!copied)
            failAt(&m_failure, Step::WriteBackup, errno);
    }
    errno = 0;
    backup.close();
    if (copied && backup.error() != QFileDevice::NoError) {
        failAt(&m_failure, Step::WriteBackup, errno);
        copied = false;
    }
    return copied ? ChangeResult::Done : ChangeResult::Failed;
}

bool LibraryChange::openBackup()
{
    m_backup.setFileName(m_backupPath);
    errno = 0;
    return m_backup.open(QIODevice::ReadOnly) || failAt(&m_failure, Step::ReadLibrary, errno);
}

bool LibraryChange::createReplacement()
{
    m_replacement.setFileName(m_canonicalPath);
    errno = 0;
    return m_replacement.open(QIODevice::WriteOnly) || failAt(&m_failure, Step::CreateNewLibrary, errno);
}

bool LibraryChange::libraryIsStillLockedFile() const
{
    struct stat locked;
    struct stat named;
    return statOf(m_lock.handle(), &locked) && ::stat(QFile::encodeName(m_canonicalPath).constData(), &named) == 0
        && sameFile(locked, named) && named.st_size == m_librarySize;
}

ChangeResult LibraryChange::finish()
{
    struct stat library;
    if (!statOf(m_library.handle(), &library)) {
        failAt(&m_failure, Step::ReadLibrary, errno);
        return abandon(ChangeResult::Failed);
    }
    // The new library keeps the old one's owner and group where the writer may
    // give them (root; a group it belongs to), and its mode in any case.
    const int descriptor = m_replacement.handle();
    const bool ownerKept = ::fchown(descriptor, library.st_uid, library.st_gid) == 0;
    if (!ownerKept && ::fchown(descriptor, uid_t(-1), library.st_gid) != 0) {
        // The group is the writer's own then; that is all that can be done.
    }
    if (::fchmod(descriptor, library.st_mode & (ownerKept ? 07777 : 0777)) != 0) {
        failAt(&m_failure, Step::KeepOwnerAndMode, errno);
        return abandon(ChangeResult::Failed);
    }
    // Qt 5's commit() would rename a file whose last flush failed.
    const qint64 written = m_replacement.pos();
    errno = 0;
    if (!m_replacement.flush() || m_replacement.error() != QFileDevice::NoError || m_replacement.size() != written) {
        failAt(&m_failure, Step::WriteNewLibrary, errno);
        return abandon(ChangeResult::Failed);
    }
    if (!libraryIsStillLockedFile()) {
        failAt(&m_failure, Step::LibraryReplaced, 0);
        return abandon(ChangeResult::Failed);
    }
    // The backup goes before the rename, while the old library is whole and still
    // in place: once the new file is there, the next writer may lock it at once
    // and must not find this change's backup.
    m_backup.close();
    errno = 0;
    if (m_backupMade && !QFile::remove(m_backupPath)) {
        failAt(&m_failure, Step::RemoveBackup, errno);
        return abandon(ChangeResult::Failed);
    }
    m_backupMade = false;
    errno = 0;
    if (!m_replacement.commit()) {
        failAt(&m_failure, Step::PutInPlace, errno);
        return ChangeResult::Failed; // the old library is still in place, whole
    }
    m_failure = ChangeFailure();
    return ChangeResult::Done;
}

ChangeResult LibraryChange::abandon(ChangeResult why)
{
    m_replacement.cancelWriting();
    m_backup.close();
    if (!m_backupMade)
        return why;
    if (!libraryIsStillLockedFile())
        return ChangeResult::BackupKept;
    if (QFile::remove(m_backupPath))
        m_backupMade = false;
    return why;
}

} // namespace imagelib
} // namespace dz
