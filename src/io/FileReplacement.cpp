#include "DzFileReplacement.h"
#include "io/SameFile_p.h"
#include "io/StorageSync_p.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dz {
namespace {

// A fixed table, so that a signal handler reads it without allocating: a slot is
// claimed by its flag, filled, then marked ready; the handler removes only ready
// slots.
constexpr int kSlots = 64;
constexpr int kPathBytes = 4096;

struct Slot
{
    std::atomic<int> state{0}; // 0 free, 1 being filled, 2 ready
    char path[kPathBytes];
};

Slot g_slots[kSlots];

extern "C" void removeAndReraise(int signalNumber)
{
    removeRegisteredFiles();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

} // namespace

SignalsHeld::SignalsHeld()
{
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    sigaddset(&stopping, SIGHUP);
    static_assert(sizeof m_previous >= sizeof(sigset_t), "room for a signal set");
    pthread_sigmask(SIG_BLOCK, &stopping, reinterpret_cast<sigset_t*>(m_previous));
}

SignalsHeld::~SignalsHeld()
{
    const int error = errno;
    pthread_sigmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(m_previous), nullptr);
    errno = error;
}

int registerRemovableFile(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    if (bytes.isEmpty() || bytes.size() >= kPathBytes)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = 0;
        if (!g_slots[i].state.compare_exchange_strong(expected, 1))
            continue;
        std::memcpy(g_slots[i].path, bytes.constData(), size_t(bytes.size()) + 1);
        g_slots[i].state.store(2);
        return i;
    }
    return -1;
}

void unregisterRemovableFile(int slot)
{
    if (slot >= 0 && slot < kSlots)
        g_slots[slot].state.store(0);
}

void removeRegisteredFiles()
{
    for (Slot& slot : g_slots) {
        if (slot.state.load() == 2)
            ::unlink(slot.path);
    }
    for (Slot& slot : g_slots) {
        if (slot.state.load() == 2)
            ::rmdir(slot.path);
    }
}

qint64 SystemErrorFile::writeData(const char* data, qint64 length)
{
    errno = 0;
    const qint64 written = QFile::writeData(data, length);
    if (written != length && errno != 0)
        setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
    return written;
}

void removeRegisteredFilesOnSignals()
{
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        sigemptyset(&action.sa_mask);
        // One handler at a time: a second signal waits until the first has cleaned up.
        sigaddset(&action.sa_mask, SIGINT);
        sigaddset(&action.sa_mask, SIGTERM);
        sigaddset(&action.sa_mask, SIGHUP);
        action.sa_handler = removeAndReraise;
        // A signal that was ignored when the program started (nohup) stays ignored.
        struct sigaction old;
        if (::sigaction(signalNumber, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

bool isSameFile(const QString& a, const QString& b)
{
    struct stat first;
    struct stat second;
    return !a.isEmpty() && !b.isEmpty() && ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0 && internal::sameFile(first, second);
}

bool isSameOpenFile(int descriptorA, int descriptorB)
{
    struct stat first;
    struct stat second;
    return descriptorA >= 0 && descriptorB >= 0 && ::fstat(descriptorA, &first) == 0
        && ::fstat(descriptorB, &second) == 0 && internal::sameFile(first, second);
}

QString backupPathFor(const QString& libraryPath)
{
    const QFileInfo info(libraryPath);
    // A library that an interrupted change removed still has its backup beside
    // where it was.
    const QString canonical = info.exists()
        ? info.canonicalFilePath()
        : QDir(QFileInfo(info.absolutePath()).canonicalFilePath()).filePath(info.fileName());
    return canonical.left(canonical.size() - QFileInfo(canonical).suffix().size()) + QStringLiteral("bak");
}

FileReplacement::~FileReplacement()
{
    cancel();
}

namespace {

QString temporaryStem(const QString& target)
{
    const QFileInfo info(target);
    return info.absoluteDir().filePath(QStringLiteral(".%1.").arg(info.fileName()));
}

QString temporaryCandidate(const QString& stem)
{
    return stem + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
}

#ifdef __linux__
// Where an unnamed file can be linked from without privileges.
QByteArray descriptorPath(int descriptor)
{
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(descriptor);
}
#endif

} // namespace

bool FileReplacement::openUnnamed(const QString& directory, unsigned int mode)
{
#if defined(__linux__) && defined(O_TMPFILE)
    const int descriptor = ::open(QFile::encodeName(directory).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode_t(mode));
    if (descriptor < 0)
        return false;
    // Without /proc it could only be linked with a privilege: a named file then.
    const int own = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (own < 0 || ::access(descriptorPath(own).constData(), F_OK) != 0) {
        if (own >= 0)
            ::close(own);
        ::close(descriptor);
        errno = EOPNOTSUPP;
        return false;
    }
    m_unnamed = own;
    m_file.open(descriptor, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle);
    return true;
#else
    Q_UNUSED(directory);
    Q_UNUSED(mode);
    errno = EOPNOTSUPP;
    return false;
#endif
}

bool FileReplacement::linkUnnamed(const QByteArray& path) const
{
#ifdef __linux__
    if (::linkat(AT_FDCWD, descriptorPath(m_unnamed).constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    const int error = errno;
    if (error == ENOENT && ::linkat(m_unnamed, "", AT_FDCWD, path.constData(), AT_EMPTY_PATH) == 0)
        return true;
    errno = error;
    return false;
#else
    Q_UNUSED(path);
    errno = EOPNOTSUPP;
    return false;
#endif
}

bool FileReplacement::createNamed(const QString& stem, unsigned int mode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = temporaryCandidate(stem);
        const SignalsHeld held;
        const int descriptor
            = ::open(QFile::encodeName(candidate).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode));
        if (descriptor < 0 && errno == EEXIST)
            continue;
        if (descriptor < 0)
            return false;
        m_temporaryPath = candidate;
        m_slot = registerRemovableFile(candidate);
        m_file.open(descriptor, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle);
        return true;
    }
    errno = EEXIST;
    return false;
}

bool FileReplacement::open(const QString& target, bool replacesFile)
{
    cancel();
    m_target = target;
    const unsigned int mode = replacesFile ? 0600 : 0666;
    // An unnamed file leaves nothing behind, whatever stops the program.
    if (openUnnamed(QFileInfo(target).absolutePath(), mode))
        return true;
    // Refused by the system or the file system: the named temporary file.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return false;
    return createNamed(temporaryStem(target), mode);
}

bool FileReplacement::linkWithoutReplacing(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (m_unnamed >= 0)
        return linkUnnamed(name);
    if (m_temporaryPath.isEmpty()) {
        errno = EBADF;
        return false;
    }
    const QByteArray temporary = QFile::encodeName(m_temporaryPath);
    if (::link(temporary.constData(), name.constData()) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // A file system without hard links: renamed, after one more look.
    struct stat standing;
    if (::lstat(name.constData(), &standing) == 0) {
        errno = EEXIST;
        return false;
    }
    if (::rename(temporary.constData(), name.constData()) != 0)
        return false;
    unregisterRemovableFile(m_slot);
    m_slot = -1;
    m_temporaryPath.clear();
    return true;
}

int FileReplacement::openWritten() const
{
    if (m_unnamed < 0 && m_temporaryPath.isEmpty()) {
        errno = EBADF;
        return -1;
    }
    if (m_unnamed < 0)
        return ::open(QFile::encodeName(m_temporaryPath).constData(), O_RDONLY | O_CLOEXEC);
    // Shares its position with the unnamed file's own descriptor, which is only linked.
    const int descriptor = ::fcntl(m_unnamed, F_DUPFD_CLOEXEC, 0);
    if (descriptor >= 0 && ::lseek(descriptor, 0, SEEK_SET) != 0) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return -1;
    }
    return descriptor;
}

namespace {

bool giveOwnerAndMode(int own, const struct stat& old)
{
    // As sed -i and rsync do: owner and group where permitted, the mode always,
    // without set-id bits when the owner could not be kept.
    const bool ownerKept = ::fchown(own, old.st_uid, old.st_gid) == 0;
    if (!ownerKept && ::fchown(own, uid_t(-1), old.st_gid) != 0) {
        // The group is the writer's own then.
    }
    return ::fchmod(own, old.st_mode & (ownerKept ? 07777 : 0777)) == 0;
}

} // namespace

bool FileReplacement::takeOverOwnerAndMode(int descriptor)
{
    struct stat old;
    return ::fstat(descriptor, &old) == 0 && giveOwnerAndMode(m_file.handle(), old);
}

bool FileReplacement::takeOverOwnerAndMode(const QString& path)
{
    // Looked at, not opened: a file the user may write but not read keeps its mode too.
    struct stat old;
    return ::stat(QFile::encodeName(path).constData(), &old) == 0 && giveOwnerAndMode(m_file.handle(), old);
}

bool FileReplacement::commit(bool sync)
{
    return finishWriting(sync) && putInPlace();
}

bool FileReplacement::finishWriting(bool sync)
{
    if ((m_temporaryPath.isEmpty() && m_unnamed < 0) || !m_file.isOpen()) {
        errno = EBADF;
        return false;
    }
    const qint64 written = m_file.pos();
    errno = 0;
    // Qt 5 flushes report success after a short write; what reached the file counts.
    bool ok = m_file.error() == QFileDevice::NoError && m_file.flush() && m_file.size() == written;
    // On Apple systems fsync stops at the drive's cache; syncForCommit goes on to the storage.
    if (ok && sync && (::fsync(m_file.handle()) != 0 || !internal::syncForCommit(m_file.handle())))
        ok = false;
    int error = errno;
    m_file.close();
    if (ok && m_file.error() != QFileDevice::NoError) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        cancel();
        errno = error;
    }
    return ok;
}

bool FileReplacement::putInPlace()
{
    if ((m_temporaryPath.isEmpty() && m_unnamed < 0) || m_file.isOpen()) {
        errno = EBADF;
        return false;
    }
    const QByteArray target = QFile::encodeName(m_target);
    if (m_unnamed >= 0) {
        // While it has a name of its own, a signal waits: a program without a
        // handler leaves no temporary name behind.
        const SignalsHeld held;
        if (linkUnnamed(target)) {
            ::close(m_unnamed);
            m_unnamed = -1;
            return true;
        }
        // A file stands there: a name beside it, then the rename over it.
        int error = errno;
        const QString stem = temporaryStem(m_target);
        for (int attempt = 0; error == EEXIST && attempt < 100; ++attempt) {
            const QString candidate = temporaryCandidate(stem);
            if (linkUnnamed(QFile::encodeName(candidate))) {
                m_temporaryPath = candidate;
                m_slot = registerRemovableFile(candidate);
                ::close(m_unnamed);
                m_unnamed = -1;
                break;
            }
            error = errno;
        }
        if (m_unnamed >= 0) {
            cancel();
            errno = error;
            return false;
        }
        return renameIntoPlace(target);
    }
    return renameIntoPlace(target);
}

bool FileReplacement::renameIntoPlace(const QByteArray& target)
{
    if (::rename(QFile::encodeName(m_temporaryPath).constData(), target.constData()) != 0) {
        const int error = errno;
        cancel();
        errno = error;
        return false;
    }
    unregisterRemovableFile(m_slot);
    m_slot = -1;
    m_temporaryPath.clear();
    return true;
}

void FileReplacement::cancel()
{
    m_file.close();
    if (m_unnamed >= 0)
        ::close(m_unnamed);
    m_unnamed = -1;
    if (!m_temporaryPath.isEmpty())
        ::unlink(QFile::encodeName(m_temporaryPath).constData());
    unregisterRemovableFile(m_slot);
    m_slot = -1;
    m_temporaryPath.clear();
}

} // namespace dz
