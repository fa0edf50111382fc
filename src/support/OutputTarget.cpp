// The safe writing of output files, shared by the library's changes of libraries
// at a path and the tool's outputs.

#include "DzOutputTarget.h"
#include "DzText.h"
#include "DzDeviceReading.h"

#include "DzLibraryChange.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dz {

namespace {

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A library's data on the storage itself: fdatasync on Linux; on Apple systems
// fsync stops at the drive's cache, and F_FULLFSYNC (where the file system has
// it) goes through.
bool syncToStorage(int descriptor)
{
#if defined(__APPLE__)
    return ::fcntl(descriptor, F_FULLFSYNC) == 0 || ::fsync(descriptor) == 0;
#elif defined(__linux__)
    return ::fdatasync(descriptor) == 0;
#else
    return ::fsync(descriptor) == 0;
#endif
}

constexpr qint64 kCopyChunk = 1 << 20;

QString errnoText(int error = errno)
{
    return systemErrorText(error);
}

// The text of a failed operation on a file: the errno it left, or what Qt says
// where it left none.
QString fileErrorText(const QFileDevice& file, int error)
{
    return error != 0 ? systemErrorText(error) : file.errorString();
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

bool statOf(const QString& path, struct stat* status)
{
    return !path.isEmpty() && ::stat(encoded(path).constData(), status) == 0;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The first input that is the file described by status, or empty. Inputs with
// known identities are not looked up.
QString inputThatIs(const struct stat& status, const QStringList& inputs, const QVector<FileIdentity>* identities)
{
    const FileIdentity file{quint64(status.st_dev), quint64(status.st_ino)};
    for (int i = 0; i < inputs.size(); ++i) {
        if (identities && i < identities->size()) {
            if (identities->at(i) == file)
                return inputs.at(i);
            continue;
        }
        struct stat inputStatus;
        if (statOf(inputs.at(i), &inputStatus) && sameFile(status, inputStatus))
            return inputs.at(i);
    }
    return QString();
}

// Why no new file can be made in directory, or empty.
QString directoryProblem(const QString& directory)
{
    struct stat status;
    if (!statOf(directory, &status))
        return dozuvoze::tr("its directory %1 does not exist").arg(directory);
    if (!S_ISDIR(status.st_mode))
        return dozuvoze::tr("%1 is not a directory").arg(directory);
    if (::faccessat(AT_FDCWD, encoded(directory).constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return dozuvoze::tr("no file can be made in its directory %1: %2").arg(directory, errnoText());
    return QString();
}

// Writes all of bytes to descriptor, going on after short writes.
bool writeAll(int descriptor, const char* bytes, qint64 length)
{
    while (length > 0) {
        const ssize_t written = ::write(descriptor, bytes, size_t(std::min(length, kCopyChunk)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        length -= written;
    }
    return true;
}

// Another run into the same file holds its lock only while it writes; a lock
// that something else keeps longer does not keep the picture out for good.
constexpr int kIntoLockWaitMilliseconds = 10000;
constexpr unsigned long kIntoLockRetryMilliseconds = 5;

bool lockForWriting(int descriptor)
{
    const QDeadlineTimer deadline(kIntoLockWaitMilliseconds);
    for (;;) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || deadline.hasExpired())
            return false;
        QThread::msleep(kIntoLockRetryMilliseconds);
    }
}

// The file holds exactly content already (false where it cannot be read).
bool holdsAlready(int descriptor, const QByteArray& content)
{
    QByteArray held(content.size() + 1, Qt::Uninitialized);
    qint64 total = 0;
    while (total < held.size()) {
        const ssize_t got = ::pread(descriptor, held.data() + total, size_t(held.size() - total), off_t(total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        total += got;
    }
    return total == content.size() && std::memcmp(held.constData(), content.constData(), size_t(total)) == 0;
}

// All of content at the start of the file, in one write where the system takes
// it whole (it does for a regular file), so that no reader finds it half there.
bool writeAllAtStart(int descriptor, const QByteArray& content)
{
    qint64 total = 0;
    while (total < content.size()) {
        const ssize_t written =
            ::pwrite(descriptor, content.constData() + total, size_t(content.size() - total), off_t(total));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        total += written;
    }
    return true;
}

QString changedText()
{
    return dozuvoze::tr("cannot write: it was replaced while the output was made; nothing was written");
}

} // namespace

OutputTarget::OutputTarget(const QString& path, Content content, bool dashIsStandardOutput)
    : m_path(path), m_content(content)
{
    if (dashIsStandardOutput && path == QLatin1String("-"))
        m_kind = Kind::StandardOutput;
}

OutputTarget::~OutputTarget()
{
    if (!m_committed)
        cancel();
}

FileIdentity identityOf(int descriptor)
{
    struct stat status;
    if (::fstat(descriptor, &status) != 0)
        return FileIdentity();
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

FileIdentity identityOfPath(const QString& path)
{
    struct stat status;
    if (!statOf(path, &status))
        return FileIdentity();
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

QString OutputTarget::problem(const QStringList& inputs)
{
    return problemWith(inputs, nullptr);
}

QString OutputTarget::problem(const QStringList& inputs, const QVector<FileIdentity>& identities)
{
    return problemWith(inputs, &identities);
}

QString OutputTarget::problemWith(const QStringList& inputs, const QVector<FileIdentity>* identities)
{
    struct stat status;
    if (m_kind == Kind::StandardOutput) {
        // "cat a >> a" would read what it writes.
        if (::fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode)) {
            const QString input = inputThatIs(status, inputs, identities);
            if (!input.isEmpty())
                return dozuvoze::tr("standard output is the input %1 itself").arg(input);
        }
        return QString();
    }

    m_finalPath.clear();
    m_targetExists = false;
    m_kind = Kind::File;
    if (m_path.isEmpty())
        return dozuvoze::tr("no file name given");
    struct stat linkStatus;
    if (::lstat(encoded(m_path).constData(), &linkStatus) != 0) {
        if (errno != ENOENT)
            return dozuvoze::tr("cannot look at it: %1").arg(errnoText());
        m_looked = true;
        m_finalPath = QFileInfo(m_path).absoluteFilePath();
        return directoryProblem(QFileInfo(m_finalPath).absolutePath());
    }
    const bool isLink = S_ISLNK(linkStatus.st_mode);
    const FileIdentity link{quint64(linkStatus.st_dev), quint64(linkStatus.st_ino)};
    if (!m_looked) {
        m_looked = true;
        m_sawLink = isLink;
        m_link = link;
    }
    if (isLink && (!m_sawLink || !(link == m_link))) {
        // A link that was not there at the first look is never followed: the new
        // file is renamed over it, as over a file that was not there.
        m_finalPath = QFileInfo(m_path).absoluteFilePath();
        return directoryProblem(QFileInfo(m_finalPath).absolutePath());
    }
    if (isLink) {
        const QString foreign = foreignLinkProblem(m_path);
        if (!foreign.isEmpty())
            return foreign;
    }
    // What is no link is what the one look saw: a second look could find it gone
    // (a thumbnailer removes its file once it has read it) and tell a false reason.
    if (!isLink)
        status = linkStatus;
    else if (!statOf(m_path, &status))
        return dozuvoze::tr("is a symbolic link to a missing file");
    if (S_ISDIR(status.st_mode))
        return dozuvoze::tr("is a directory");
    if (S_ISSOCK(status.st_mode))
        return dozuvoze::tr("is a socket, which cannot be written like a file");
    const QString input = inputThatIs(status, inputs, identities);
    if (!input.isEmpty())
        return input == m_path ? dozuvoze::tr("is also an input of this command; it is not written over")
                               : dozuvoze::tr("is the same file as the input %1; it is not written over").arg(input);
    m_targetExists = true;
    m_seen = FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
    if (!S_ISREG(status.st_mode) || (m_writeInto && !isLink)) {
        m_kind = S_ISREG(status.st_mode) ? Kind::Into : Kind::Special;
        return notWritableReason(m_path);
    }
    if (isLink) {
        // Never resolved and renamed over: the link is opened, as the kernel allows
        // it, and its file written into once the new content is complete.
        m_kind = Kind::Link;
        m_finalPath = QFileInfo(m_path).absoluteFilePath();
        const QString notWritable = notWritableReason(m_path);
        return notWritable.isEmpty() ? directoryProblem(QFileInfo(m_finalPath).absolutePath()) : notWritable;
    }
    m_finalPath = QFileInfo(m_path).absoluteFilePath();
    return replaceProblem(m_finalPath);
}

bool OutputTarget::isFileSeen(int descriptor) const
{
    if (!(identityOf(descriptor) == m_seen))
        return false;
    if (!m_sawLink)
        return true;
    // Opened through the link: it is still the link first seen.
    struct stat linkStatus;
    return ::lstat(encoded(m_path).constData(), &linkStatus) == 0 && S_ISLNK(linkStatus.st_mode)
        && FileIdentity{quint64(linkStatus.st_dev), quint64(linkStatus.st_ino)} == m_link;
}

bool OutputTarget::takeOverFromFileSeen()
{
    // Opened without following links and without waiting (a FIFO put there), so
    // that nothing else lends the new file its owner and mode.
    const int descriptor = ::open(encoded(m_finalPath).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor >= 0) {
        const bool same = identityOf(descriptor) == m_seen;
        const bool taken = !same || m_replacement.takeOverOwnerAndMode(descriptor);
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return taken;
    }
    if (errno == ENOENT)
        return false;
    struct stat status;
    if (errno != EACCES || ::lstat(encoded(m_finalPath).constData(), &status) != 0 || !S_ISREG(status.st_mode)
        || !(FileIdentity{quint64(status.st_dev), quint64(status.st_ino)} == m_seen))
        return true; // no longer the file seen (a link now): the new file is a new one
    // A file the user may write but not read.
    return m_replacement.takeOverOwnerAndMode(m_finalPath);
}

bool OutputTarget::createTemporaryBeside(QString* error)
{
    // A new file gets the usual mode (the umask applies); one that replaces a file
    // is private until it has been given the old file's mode.
    if (m_replacement.open(m_finalPath, m_targetExists))
        return true;
    *error = errno == EEXIST ? dozuvoze::tr("cannot write: no free name for a file beside it")
                             : dozuvoze::tr("cannot write: cannot make a file beside it: %1").arg(errnoText());
    return false;
}

bool OutputTarget::openSpecial(QString* error)
{
    // As a shell redirection opens it (a FIFO waits here for its reader), but
    // through no link that the first look did not see, and never truncated before
    // it is known to be the file seen then. A file written into is opened for
    // reading too, so that content it holds already is left untouched.
    const bool into = m_kind == Kind::Into;
    const int flags = O_NOCTTY | O_CLOEXEC | (m_sawLink ? 0 : O_NOFOLLOW);
    int descriptor = ::open(encoded(m_path).constData(), (into ? O_RDWR : O_WRONLY) | flags);
    if (descriptor < 0 && into && errno == EACCES)
        descriptor = ::open(encoded(m_path).constData(), O_WRONLY | flags);
    if (descriptor < 0 && into && errno == ENOENT) {
        // Its caller is done with it (tumbler removes its file once it has read
        // it, maybe while another run still draws): made anew, as where there was none.
        m_kind = Kind::File;
        m_targetExists = false;
        m_finalPath = QFileInfo(m_path).absoluteFilePath();
        return createTemporaryBeside(error);
    }
    if (descriptor < 0) {
        *error = errno == ELOOP ? changedText() : dozuvoze::tr("cannot write: %1").arg(errnoText());
        return false;
    }
    if (!isFileSeen(descriptor)) {
        ::close(descriptor);
        *error = changedText();
        return false;
    }
    if (into) {
        m_intoDescriptor = descriptor;
        m_gathered.setData(QByteArray());
        m_gathered.open(QIODevice::WriteOnly);
        return true;
    }
    m_file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    return true;
}

bool OutputTarget::writeInto(QString* error)
{
    const QByteArray content = m_gathered.data();
    m_gathered.close();
    m_gathered.setData(QByteArray());
    const int descriptor = m_intoDescriptor;
    m_intoDescriptor = -1;
    // Runs into one file take turns; one that finds the very picture there
    // already leaves it be, so that the file is never empty or half written
    // once a complete picture is in it. Written before it is cut to length: a
    // shorter picture over a longer one is whole at every moment.
    const bool locked = lockForWriting(descriptor);
    bool ok = holdsAlready(descriptor, content)
        || (writeAllAtStart(descriptor, content) && ::ftruncate(descriptor, off_t(content.size())) == 0);
    if (ok && m_content == Content::Library)
        ok = syncToStorage(descriptor);
    int failure = errno;
    if (locked)
        ::flock(descriptor, LOCK_UN);
    if (::close(descriptor) != 0 && ok) {
        failure = errno;
        ok = false;
    }
    if (!ok)
        *error = dozuvoze::tr("cannot write: %1").arg(errnoText(failure));
    return ok;
}

QIODevice* OutputTarget::open(QString* error)
{
    // A reader that goes away is reported like any failed write, not by a signal.
    if (m_kind != Kind::File)
        std::signal(SIGPIPE, SIG_IGN);
    bool opened = false;
    switch (m_kind) {
    case Kind::StandardOutput:
        opened = m_file.open(STDOUT_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
        if (!opened)
            *error = dozuvoze::tr("cannot write to standard output: %1").arg(m_file.errorString());
        break;
    case Kind::Special:
    case Kind::Into:
        opened = openSpecial(error);
        break;
    case Kind::Link:
        // The kernel's rules for links apply here (fs.protected_symlinks), before any work.
        opened = openThrough(error) && createTemporaryBeside(error);
        break;
    case Kind::File:
        opened = createTemporaryBeside(error);
        break;
    }
    if (!opened)
        return nullptr;
    if (m_kind == Kind::Into)
        return &m_gathered;
    return m_kind == Kind::File || m_kind == Kind::Link ? static_cast<QIODevice*>(&m_replacement.file()) : &m_file;
}

bool OutputTarget::commit(QString* error)
{
    if (m_kind == Kind::Into)
        return finishCommit(writeInto(error), error);
    if (m_kind == Kind::File || m_kind == Kind::Link) {
        SystemErrorFile& file = m_replacement.file();
        // Closing forgets the text of a failed write: it is taken first.
        const QString earlierFailure
            = file.error() != QFileDevice::NoError ? file.errorString() : QString();
        if (m_kind == Kind::File && m_targetExists && !takeOverFromFileSeen()) {
            *error = errno == ENOENT
                ? dozuvoze::tr("cannot write: it went away: %1").arg(errnoText())
                : dozuvoze::tr("cannot write: cannot give the new file the old one's mode: %1").arg(errnoText());
            return finishCommit(false, error);
        }
        errno = 0;
        // What reached the file, not what the buffer took; a library is synced.
        if (!m_replacement.finishWriting(m_kind == Kind::File && m_content == Content::Library)) {
            const int failure = errno;
            *error = dozuvoze::tr("cannot write: %1")
                         .arg(failure != 0 ? systemErrorText(failure)
                                           : earlierFailure.isEmpty() ? file.errorString() : earlierFailure);
            return finishCommit(false, error);
        }
        return finishCommit(true, error);
    }
    const bool earlierWriteFailed = m_file.error() != QFileDevice::NoError;
    errno = 0;
    bool ok = m_file.flush();
    if (!ok)
        *error = dozuvoze::tr("cannot write: %1").arg(fileErrorText(m_file, errno));
    ok = ok && !earlierWriteFailed;
    if (!ok && error->isEmpty())
        *error = dozuvoze::tr("cannot write: %1").arg(m_file.errorString());
    errno = 0;
    m_file.close();
    if (ok && m_file.error() != QFileDevice::NoError) {
        *error = dozuvoze::tr("cannot write: %1").arg(fileErrorText(m_file, errno));
        ok = false;
    }
    return finishCommit(ok, error);
}

bool OutputTarget::openThrough(QString* error)
{
    if (m_throughDescriptor >= 0)
        return true;
    m_throughDescriptor = ::open(encoded(m_path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (m_throughDescriptor < 0) {
        *error = dozuvoze::tr("cannot write through the symbolic link: %1").arg(errnoText());
        return false;
    }
    if (!isFileSeen(m_throughDescriptor)) {
        ::close(m_throughDescriptor);
        m_throughDescriptor = -1;
        *error = changedText();
        return false;
    }
    return true;
}

bool OutputTarget::writeThrough(QString* error)
{
    if (!openThrough(error))
        return false;
    const int staged = m_replacement.openWritten();
    if (staged < 0) {
        *error = dozuvoze::tr("cannot read what was made: %1").arg(errnoText());
        return false;
    }
    bool ok = ::lseek(m_throughDescriptor, 0, SEEK_SET) == 0;
    QByteArray chunk(int(kCopyChunk), Qt::Uninitialized);
    qint64 total = 0;
    while (ok) {
        const ssize_t got = ::read(staged, chunk.data(), size_t(chunk.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = writeAll(m_throughDescriptor, chunk.constData(), got);
        total += got;
    }
    ok = ok && ::ftruncate(m_throughDescriptor, off_t(total)) == 0;
    if (ok && m_content == Content::Library)
        ok = syncToStorage(m_throughDescriptor);
    if (!ok)
        *error = dozuvoze::tr("cannot write: %1").arg(errnoText());
    ::close(staged);
    if (::close(m_throughDescriptor) != 0 && ok) {
        *error = dozuvoze::tr("cannot write: %1").arg(errnoText());
        ok = false;
    }
    m_throughDescriptor = -1;
    return ok;
}

bool OutputTarget::finishCommit(bool written, QString* error)
{
    if (written && m_kind == Kind::Link)
        written = writeThrough(error);
    else if (written && m_kind == Kind::File && !m_replacement.putInPlace()) {
        *error = dozuvoze::tr("cannot put the new file in place: %1").arg(errnoText());
        written = false;
    }
    if (!written) {
        cancel();
        return false;
    }
    // A link's file was written into; what was made beside the link goes.
    m_replacement.cancel();
    m_committed = true;
    return true;
}

void OutputTarget::cancel()
{
    m_file.close();
    m_gathered.close();
    if (m_intoDescriptor >= 0)
        ::close(m_intoDescriptor);
    m_intoDescriptor = -1;
    if (m_throughDescriptor >= 0)
        ::close(m_throughDescriptor);
    m_throughDescriptor = -1;
    m_replacement.cancel();
}

QString foreignLinkProblem(const QString& path)
{
    struct stat link;
    struct stat directory;
    if (::lstat(encoded(path).constData(), &link) != 0 || !S_ISLNK(link.st_mode))
        return QString();
    if (!statOf(QFileInfo(path).absolutePath(), &directory))
        return QString();
    // The kernel's rule for links in shared folders (fs.protected_symlinks), kept
    // also where it is switched off or unknown: in a sticky folder that everyone
    // may write, a link is followed only when its owner is the user or the folder's owner.
    const bool shared = (directory.st_mode & S_ISVTX) && (directory.st_mode & S_IWOTH);
    if (shared && link.st_uid != ::geteuid() && link.st_uid != directory.st_uid)
        return dozuvoze::tr("is a symbolic link of another user in a shared folder; it is not followed");
    return QString();
}

QString notWritableReason(const QString& path)
{
    // A file gone since it was looked at refuses nothing: it is made anew, or its
    // open says why not.
    if (::faccessat(AT_FDCWD, encoded(path).constData(), W_OK, AT_EACCESS) == 0 || errno == ENOENT)
        return QString();
    return dozuvoze::tr("is not writable: %1").arg(errnoText());
}

QString replaceProblem(const QString& path)
{
    const QString notWritable = notWritableReason(path);
    if (!notWritable.isEmpty())
        return notWritable;
    return directoryProblem(QFileInfo(path).absolutePath());
}

QString lockForChange(dz::LibraryLock* lock, const QString& path)
{
    switch (lock->lock(path, true)) {
    case dz::LibraryLock::Code::Locked:
    case dz::LibraryLock::Code::NotLockable:
        return QString();
    case dz::LibraryLock::Code::Busy:
        return busyReason();
    case dz::LibraryLock::Code::Failed:
        break;
    }
    return dozuvoze::tr("cannot lock it for the change: %1").arg(lock->errorString());
}

QString busyReason()
{
    return dz::changeStatus(dz::ChangeCode::Busy, QString()).reason;
}

} // namespace dz
