#include "libraries/ChangeRunner_p.h"
#include "io/SameFile_p.h"


#include <QByteArray>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <algorithm>

#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__) || defined(__APPLE__)
#include <sys/xattr.h>
#endif

namespace dz {
namespace imagelib {

namespace {

bool statOf(int descriptor, struct stat* status)
{
    return descriptor >= 0 && ::fstat(descriptor, status) == 0;
}

using internal::sameFile;

// An extended attribute that only the backups made here carry. Its value names
// the file it was set on, so a copy that keeps attributes (cp -a) is another
// file and never taken for a leftover of this program.
constexpr char kBackupMarkName[] = "user.dozuvoze.backup";

QByteArray backupMarkOf(const struct stat& file)
{
    return QByteArrayLiteral("dozuvoze backup ") + QByteArray::number(qulonglong(file.st_dev)) + ' '
        + QByteArray::number(qulonglong(file.st_ino));
}

} // namespace

void markAsOwnBackup(int descriptor)
{
    struct stat file;
    if (!statOf(descriptor, &file))
        return;
    const QByteArray mark = backupMarkOf(file);
    // Where the file system takes no attributes the backup stays unmarked: it is
    // then never removed as a leftover, only refused.
#if defined(__linux__)
    if (::fsetxattr(descriptor, kBackupMarkName, mark.constData(), size_t(mark.size()), 0) != 0)
        return;
#elif defined(__APPLE__)
    if (::fsetxattr(descriptor, kBackupMarkName, mark.constData(), size_t(mark.size()), 0, 0) != 0)
        return;
#endif
}

bool carriesOwnBackupMark(int descriptor)
{
    struct stat file;
    if (!statOf(descriptor, &file))
        return false;
    const QByteArray expected = backupMarkOf(file);
    char mark[128];
#if defined(__linux__)
    const ssize_t length = ::fgetxattr(descriptor, kBackupMarkName, mark, sizeof mark);
#elif defined(__APPLE__)
    const ssize_t length = ::fgetxattr(descriptor, kBackupMarkName, mark, sizeof mark, 0, 0);
#else
    const ssize_t length = -1;
#endif
    return length == expected.size() && std::memcmp(mark, expected.constData(), size_t(length)) == 0;
}

bool failAt(ChangeStatus* failure, Step step, int systemError)
{
    if (failure && failure->step == Step::None) {
        failure->step = step;
        failure->systemError = systemError;
    }
    return false;
}

bool readExactly(QIODevice& from, char* bytes, qint64 length, ChangeStatus* failure, Step step)
{
    errno = 0;
    if (from.read(bytes, length) == length)
        return true;
    return failAt(failure, step, errno);
}

bool writeExactly(QIODevice& to, const char* bytes, qint64 length, ChangeStatus* failure, Step step)
{
    errno = 0;
    if (to.write(bytes, length) == length)
        return true;
    return failAt(failure, step, errno);
}

bool copyBytes(QIODevice& from, QIODevice& to, qint64 count, ChangeStatus* failure, Step readStep, Step writeStep)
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

ChangeCode LibraryChange::openLibrary(const QString& libraryPath, int waitMilliseconds)
{
    const QFileInfo info(libraryPath);
    if (!info.exists()) {
        // Absent, or behind a folder that may not be entered: stat tells which.
        struct stat status;
        const int error = ::stat(QFile::encodeName(libraryPath).constData(), &status) == 0 ? ENOENT : errno;
        failAt(&m_failure, Step::OpenLibrary, error);
        return ChangeCode::Failed;
    }
    errno = 0;
    m_canonicalPath = info.canonicalFilePath();
    if (m_canonicalPath.isEmpty()) {
        failAt(&m_failure, Step::OpenLibrary, errno);
        return ChangeCode::Failed;
    }
    // A link's own name says nothing about the file it points to: the backup
    // belongs beside the target and is named after it.
    m_backupPath = backupPathFor(m_canonicalPath);
    switch (m_lock.lock(m_canonicalPath, false, waitMilliseconds)) {
    case LibraryLock::Code::Locked:
        break;
    case LibraryLock::Code::Busy:
        return ChangeCode::Busy;
    case LibraryLock::Code::NotLockable:
        // A directory, a device: nothing the writers change.
        failAt(&m_failure, Step::OpenLibrary, info.isDir() ? EISDIR : 0);
        return ChangeCode::Failed;
    case LibraryLock::Code::Failed:
        failAt(&m_failure, Step::Lock, m_lock.systemError());
        return ChangeCode::Failed;
    }
    // The library is read through the descriptor the lock holds, which is the file
    // the path named once locked: no second open can meet another file. It is
    // never written in place, but a change is only made where it could be.
    errno = 0;
    if (::faccessat(AT_FDCWD, QFile::encodeName(m_canonicalPath).constData(), W_OK, AT_EACCESS) != 0
        || !m_library.open(m_lock.handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        failAt(&m_failure, Step::OpenLibrary, errno);
        return ChangeCode::Failed;
    }
    struct stat opened;
    if (!statOf(m_library.handle(), &opened)) {
        failAt(&m_failure, Step::OpenLibrary, errno);
        return ChangeCode::Failed;
    }
    m_librarySize = opened.st_size;
    return ChangeCode::Done;
}

LibraryChange::~LibraryChange()
{
    m_replacement.cancel();
    if (m_backupLock >= 0)
        ::close(m_backupLock);
    unregisterRemovableFile(m_backupSlot);
}

bool LibraryChange::backupIsCopyOfLibrary(int descriptor)
{
    struct stat backup;
    struct stat library;
    if (!statOf(descriptor, &backup) || !statOf(m_library.handle(), &library) || backup.st_size != library.st_size
        || !S_ISREG(backup.st_mode))
        return false;
    QFile standing;
    if (!standing.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || !m_library.seek(0))
        return false;
    QByteArray mine(int(std::min<qint64>(library.st_size, kCopyChunkSize)), Qt::Uninitialized);
    QByteArray theirs(mine.size(), Qt::Uninitialized);
    for (qint64 left = library.st_size; left > 0;) {
        const qint64 want = std::min<qint64>(left, mine.size());
        if (m_library.read(mine.data(), want) != want || standing.read(theirs.data(), want) != want
            || std::memcmp(mine.constData(), theirs.constData(), size_t(want)) != 0)
            return false;
        left -= want;
    }
    return true;
}

ChangeCode LibraryChange::linkBackup()
{
    FileReplacement copy;
    if (!copy.open(m_backupPath, true)) {
        failAt(&m_failure, Step::WriteBackup, errno);
        return ChangeCode::Failed;
    }
    struct stat library;
    const int descriptor = copy.file().handle();
    bool copied = statOf(m_library.handle(), &library) && m_library.seek(0);
    if (!copied)
        failAt(&m_failure, Step::ReadLibrary, errno);
    copied = copied
        && copyBytes(m_library, copy.file(), library.st_size, &m_failure, Step::ReadLibrary, Step::WriteBackup);
    if (copied) {
        errno = 0;
        copied = copy.file().flush() && ::fchmod(descriptor, library.st_mode & 0777) == 0
            && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
        if (!copied)
            failAt(&m_failure, Step::WriteBackup, errno);
    }
    if (!copied)
        return ChangeCode::Failed;
    markAsOwnBackup(descriptor);
    const int lock = ::dup(descriptor);
    if (lock < 0) {
        failAt(&m_failure, Step::WriteBackup, errno);
        return ChangeCode::Failed;
    }
    const SignalsHeld held;
    if (!copy.linkWithoutReplacing(m_backupPath)) {
        const int error = errno;
        ::close(lock);
        if (error == EEXIST)
            return ChangeCode::BackupStands; // looked at again by the caller
        failAt(&m_failure, Step::WriteBackup, error);
        return ChangeCode::Failed;
    }
    m_backupLock = lock;
    m_backupMade = true;
    m_backupSlot = registerRemovableFile(m_backupPath);
    return ChangeCode::Done;
}

bool LibraryChange::isOwnLeftover(int descriptor)
{
    struct stat backup;
    return statOf(descriptor, &backup) && S_ISREG(backup.st_mode) && backup.st_nlink == 1
        && carriesOwnBackupMark(descriptor) && backupIsCopyOfLibrary(descriptor);
}

ChangeCode LibraryChange::makeBackup(int waitMilliseconds)
{
    const QByteArray backupName = QFile::encodeName(m_backupPath);
    const QDeadlineTimer deadline(waitMilliseconds);
    for (int round = 0;; ++round) {
        const int standing = ::open(backupName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (standing < 0 && errno == ENOENT) {
            const ChangeCode linked = linkBackup();
            // Another change linked its backup first: look at that one.
            if (linked == ChangeCode::BackupStands && round < 1000)
                continue;
            return linked;
        }
        if (standing < 0) {
            // A link, a FIFO, a file that cannot be read: nothing to judge, and not ours to remove.
            if (errno == ELOOP || errno == EACCES || errno == EPERM)
                return ChangeCode::BackupStands;
            failAt(&m_failure, Step::WriteBackup, errno);
            return ChangeCode::Failed;
        }
        // Another name of the library itself: its lock is this change's own, so
        // no wait could end it.
        struct stat named;
        struct stat library;
        if (statOf(standing, &named) && statOf(m_library.handle(), &library) && sameFile(named, library)) {
            ::close(standing);
            m_failure.reason = backupIsLibraryReason(m_backupPath, m_canonicalPath);
            return ChangeCode::BackupStands;
        }
        if (::flock(standing, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(standing);
            if (error != EWOULDBLOCK && error != EINTR)
                return ChangeCode::BackupStands;
            if (deadline.hasExpired())
                return ChangeCode::BackupInUse;
            QThread::msleep(5);
            continue;
        }
        // The change that held it may have removed it in the meantime.
        struct stat held;
        const bool stillThere = statOf(standing, &held) && ::lstat(backupName.constData(), &named) == 0
            && sameFile(held, named);
        if (!stillThere) {
            ::close(standing);
            continue;
        }
        // Only a file proven to be this program's own is removed: a copy someone
        // keeps, or the live backup of a writer that takes no lock, may be byte for
        // byte the library as well.
        const bool leftover = isOwnLeftover(standing);
        if (leftover)
            ::unlink(backupName.constData());
        ::close(standing);
        if (!leftover)
            return ChangeCode::BackupStands;
    }
}

void LibraryChange::removeBackup()
{
    unregisterRemovableFile(m_backupSlot);
    m_backupSlot = -1;
    if (m_backupLock >= 0)
        ::close(m_backupLock);
    m_backupLock = -1;
}

bool LibraryChange::openBackup()
{
    m_backup.setFileName(m_backupPath);
    errno = 0;
    return m_backup.open(QIODevice::ReadOnly) || failAt(&m_failure, Step::ReadLibrary, errno);
}

bool LibraryChange::createReplacement()
{
    errno = 0;
    return m_replacement.open(m_canonicalPath, true) || failAt(&m_failure, Step::CreateNewLibrary, errno);
}

bool LibraryChange::libraryIsStillLockedFile() const
{
    struct stat locked;
    struct stat named;
    return statOf(m_lock.handle(), &locked) && ::stat(QFile::encodeName(m_canonicalPath).constData(), &named) == 0
        && sameFile(locked, named) && named.st_size == m_librarySize;
}

ChangeCode LibraryChange::finish()
{
    struct stat library;
    if (!statOf(m_library.handle(), &library)) {
        failAt(&m_failure, Step::ReadLibrary, errno);
        return abandon(ChangeCode::Failed);
    }
    // The new library keeps the old one's owner and group where the writer may
    // give them (root; a group it belongs to), and its mode in any case.
    errno = 0;
    if (!m_replacement.takeOverOwnerAndMode(m_library.handle())) {
        failAt(&m_failure, Step::KeepOwnerAndMode, errno);
        return abandon(ChangeCode::Failed);
    }
    // A library cannot be made again: it is on the disk before it replaces the old one.
    errno = 0;
    if (!m_replacement.finishWriting(true)) {
        failAt(&m_failure, Step::WriteNewLibrary, errno);
        return abandon(ChangeCode::Failed);
    }
    if (!libraryIsStillLockedFile()) {
        failAt(&m_failure, Step::LibraryReplaced, 0);
        return abandon(ChangeCode::Failed);
    }
    // The backup goes before the rename, while the old library is whole and still
    // in place: once the new file is there, the next writer may lock it at once
    // and must not find this change's backup.
    m_backup.close();
    errno = 0;
    if (m_backupMade && ::unlink(QFile::encodeName(m_backupPath).constData()) != 0) {
        failAt(&m_failure, Step::RemoveBackup, errno);
        return abandon(ChangeCode::Failed);
    }
    removeBackup();
    m_backupMade = false;
    errno = 0;
    if (!m_replacement.putInPlace()) {
        failAt(&m_failure, Step::PutInPlace, errno);
        return ChangeCode::Failed; // the old library is still in place, whole
    }
    m_failure = ChangeStatus();
    return ChangeCode::Done;
}

ChangeCode LibraryChange::abandon(ChangeCode why)
{
    m_replacement.cancel();
    m_backup.close();
    if (!m_backupMade)
        return why;
    if (!libraryIsStillLockedFile()) {
        // Kept on purpose: it holds the library's former content.
        unregisterRemovableFile(m_backupSlot);
        m_backupSlot = -1;
        return ChangeCode::BackupKept;
    }
    if (::unlink(QFile::encodeName(m_backupPath).constData()) == 0) {
        removeBackup();
        m_backupMade = false;
    }
    return why;
}

} // namespace imagelib
} // namespace dz
