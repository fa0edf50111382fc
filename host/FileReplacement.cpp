#include "DzFileReplacement.h"
#include "host/SameFile_p.h"
#include "host/StorageSync_p.h"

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

bool FileReplacement::open(const QString& target, bool replacesFile)
{
    cancel();
    m_target = target;
    const QFileInfo info(target);
    const QString stem = info.absoluteDir().filePath(QStringLiteral(".%1.").arg(info.fileName()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate
            = stem + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
        const SignalsHeld held;
        const int descriptor = ::open(QFile::encodeName(candidate).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                                      replacesFile ? 0600 : 0666);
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
    if (m_temporaryPath.isEmpty() || !m_file.isOpen()) {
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
    if (m_temporaryPath.isEmpty() || m_file.isOpen()) {
        errno = EBADF;
        return false;
    }
    if (::rename(QFile::encodeName(m_temporaryPath).constData(), QFile::encodeName(m_target).constData()) != 0) {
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
    if (!m_temporaryPath.isEmpty())
        ::unlink(QFile::encodeName(m_temporaryPath).constData());
    unregisterRemovableFile(m_slot);
    m_slot = -1;
    m_temporaryPath.clear();
}

} // namespace dz
