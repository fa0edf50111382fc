/*
 * Takes an exclusive flock on a regular file, or on its directory while the file does not exist,
 * so that writers take turns. lock() looks at the path, opens it, waits through waitForLock and
 * then checks that the path still names what it locked; if not, it starts over within the same
 * deadline. Success leaves the descriptor in m_descriptor, and unlock() or the destructor closes
 * it.
 */
#include "DzLibraryChange.h"
#include "io/SameFile_p.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dz {
namespace {

// How often a waiting writer tries the lock again.
constexpr unsigned long kRetryMilliseconds = 5;

QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

using internal::sameFile;

// The try comes before the deadline test, so a wait of 0 still makes one attempt and then gives
// Busy. The descriptor stays open whatever the result; closing it is left to the caller.
LibraryLock::Code waitForLock(int descriptor, const QDeadlineTimer& deadline, QString* error, int* systemError)
{
    for (;;) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            return LibraryLock::Code::Locked;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            *systemError = errno;
            *error = lastError();
            return LibraryLock::Code::Failed;
        }
        if (deadline.hasExpired())
            return LibraryLock::Code::Busy;
        QThread::msleep(kRetryMilliseconds);
    }
}

} // namespace

LibraryLock::~LibraryLock()
{
    unlock();
}

void LibraryLock::unlock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor); // closing the last descriptor releases the lock
    m_descriptor = -1;
    m_directory = false;
}

LibraryLock::Code LibraryLock::lock(const QString& path, bool mayBeAbsent, int waitMilliseconds)
{
    unlock();
    m_error.clear();
    m_systemError = 0;
    if (path.isEmpty()) {
        m_error = QStringLiteral("no file name");
        return Code::Failed;
    }
    const QDeadlineTimer deadline(waitMilliseconds);
    const QByteArray named = QFile::encodeName(path);
    for (;;) {
        struct stat before;
        bool absent = false;
        if (::stat(named.constData(), &before) != 0) {
            if (errno != ENOENT || !mayBeAbsent) {
                // errno is saved first, because the calls that build the text may change it.
                m_systemError = errno;
                m_error = lastError();
                return Code::Failed;
            }
            absent = true;
        } else if (!S_ISREG(before.st_mode)) {
            return Code::NotLockable;
        }

        const QByteArray target = absent ? QFile::encodeName(QFileInfo(path).absolutePath()) : named;
        // O_CLOEXEC keeps a started program from inheriting the descriptor and with it the lock;
        // O_NONBLOCK keeps open() from hanging if a FIFO took the file's place after stat().
        const int flags = absent ? O_RDONLY | O_DIRECTORY | O_CLOEXEC : O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        const int descriptor = ::open(target.constData(), flags);
        if (descriptor < 0) {
            m_systemError = errno;
            m_error = lastError();
            return Code::Failed;
        }
        const Code waited = waitForLock(descriptor, deadline, &m_error, &m_systemError);
        if (waited != Code::Locked) {
            ::close(descriptor);
            return waited;
        }

        // The writer that held the lock may have renamed a new file into place, or
        // created the file that was absent: then this lock guards nothing.
        struct stat held;
        struct stat now;
        // Example: the holder renames inode 11 over inode 10 while this call waits on 10; the path
        // now gives 11, so the lock on 10 is dropped and the loop starts again.
        const bool stillThere = ::fstat(descriptor, &held) == 0
            && (absent ? ::stat(named.constData(), &now) != 0 && errno == ENOENT
                       : ::stat(named.constData(), &now) == 0 && sameFile(held, now));
        if (stillThere && !absent && !S_ISREG(held.st_mode)) {
            ::close(descriptor);
            return Code::NotLockable;
        }
        if (stillThere) {
            m_descriptor = descriptor;
            m_directory = absent;
            return Code::Locked;
        }
        ::close(descriptor);
        if (deadline.hasExpired())
            return Code::Busy;
    }
}

} // namespace dz
