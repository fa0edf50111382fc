/* LD_PRELOAD shim that counts file operations on paths inside one directory and
 * makes the n-th of them fail, or kills the process after the k-th.
 *
 * Environment:
 *   FAULT_DIR      only paths inside this absolute directory (and the descriptors
 *                  opened on them) are counted; without it the shim does nothing
 *   FAULT_LOG      file to which every counted operation is appended as
 *                  "<number> <operation> <path> <result>" (optional)
 *   FAULT_FAIL_AT  the counted operation with this number fails instead of running
 *   FAULT_MODE     "error" (default): the failing call returns -1 with EIO, or
 *                  ENOSPC for calls that write; "short": reads and in-kernel copies
 *                  return 0 (an early end of file), writes store nothing and
 *                  return -1/ENOSPC
 *   FAULT_PERSIST  "1": every counted operation from FAULT_FAIL_AT on fails, as
 *                  on a disk that stays full or a device that has gone away
 *   FAULT_ONLY     a comma-separated list of operation names ("write,pwrite"):
 *                  only these may fail, the others run; with FAULT_PERSIST a
 *                  disk that is full, where removing a file still works
 *   FAULT_KILL_AT  the process sends itself SIGKILL right after the counted
 *                  operation with this number has run
 *   FAULT_HOLD     a FIFO: the first counted open that may write (O_WRONLY,
 *                  O_RDWR, O_CREAT) waits before it runs until the test has
 *                  opened this FIFO for writing and closed it again, so that the
 *                  test can change the directory at that moment
 *   FAULT_NO_TMPFILE  "1": opening an unnamed file (O_TMPFILE) in the watched
 *                  directory fails with EOPNOTSUPP, as on a file system without
 *                  them (not counted)
 *   FAULT_KILL_SIGNAL  the signal sent instead of SIGKILL (a number): SIGTERM,
 *                  say, which a process may hold back for a moment or handle
 *
 * Operations on descriptors are counted when the descriptor was opened on a
 * counted path. The shim's own log writes go through the real functions and are
 * never counted.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#define MAX_TRACKED_FD 4096

static char watchedDir[PATH_MAX];
static size_t watchedDirLength;
static int active = -1; /* -1: not yet initialised */
static long failAt;
static long killAt;
static int killSignal = SIGKILL;
static int noTmpfile;
static int shortMode;
static int persist;
static char onlyOperations[256];
static int logFd = -1;
static char holdFifo[PATH_MAX];
static atomic_int held;
/* One series of numbers for all kinds of operation and all threads of the process; atomic so that
   two threads cannot take the same number. */
static atomic_long operationCount;
/* One flag per descriptor number: openCommon() sets or clears it, close() clears it. Numbers from
   MAX_TRACKED_FD up have no flag, so operations on them run uncounted. */
static unsigned char trackedFd[MAX_TRACKED_FD];

#define REAL(name) real_##name
#define DECLARE_REAL(ret, name, ...) static ret (*real_##name)(__VA_ARGS__)

DECLARE_REAL(int, open, const char*, int, ...);
DECLARE_REAL(int, open64, const char*, int, ...);
DECLARE_REAL(int, openat, int, const char*, int, ...);
DECLARE_REAL(int, openat64, int, const char*, int, ...);
DECLARE_REAL(ssize_t, read, int, void*, size_t);
DECLARE_REAL(ssize_t, write, int, const void*, size_t);
DECLARE_REAL(ssize_t, pread, int, void*, size_t, off_t);
DECLARE_REAL(ssize_t, pread64, int, void*, size_t, off64_t);
DECLARE_REAL(ssize_t, pwrite, int, const void*, size_t, off_t);
DECLARE_REAL(ssize_t, pwrite64, int, const void*, size_t, off64_t);
DECLARE_REAL(int, close, int);
DECLARE_REAL(int, fsync, int);
DECLARE_REAL(int, fdatasync, int);
DECLARE_REAL(int, ftruncate, int, off_t);
DECLARE_REAL(int, ftruncate64, int, off64_t);
DECLARE_REAL(int, truncate, const char*, off_t);
DECLARE_REAL(int, truncate64, const char*, off64_t);
DECLARE_REAL(int, rename, const char*, const char*);
DECLARE_REAL(int, renameat, int, const char*, int, const char*);
DECLARE_REAL(int, renameat2, int, const char*, int, const char*, unsigned int);
DECLARE_REAL(int, unlink, const char*);
DECLARE_REAL(int, unlinkat, int, const char*, int);
DECLARE_REAL(int, remove, const char*);
DECLARE_REAL(int, link, const char*, const char*);
DECLARE_REAL(int, linkat, int, const char*, int, const char*, int);
DECLARE_REAL(ssize_t, sendfile, int, int, off_t*, size_t);
DECLARE_REAL(ssize_t, sendfile64, int, int, off64_t*, size_t);
DECLARE_REAL(ssize_t, copy_file_range, int, loff_t*, int, loff_t*, size_t, unsigned int);
DECLARE_REAL(int, chmod, const char*, mode_t);
DECLARE_REAL(int, fchmod, int, mode_t);
DECLARE_REAL(int, fchown, int, uid_t, gid_t);
DECLARE_REAL(int, flock, int, int);

/* RTLD_NEXT finds the definition that follows this library in search order. A default lookup could
   return the shim's own function, which would then call itself without end. */
static void* lookup(const char* name)
{
    return dlsym(RTLD_NEXT, name);
}

/* Looks the function up on first use and keeps the pointer. The store goes through a void**
   because ISO C defines no conversion from the object pointer that dlsym() returns to a function
   pointer. */
#define RESOLVE(name) \
    do { \
        if (!real_##name) \
            *(void**)(&real_##name) = lookup(#name); \
    } while (0)

static void initialise(void)
{
    if (active >= 0)
        return;
    RESOLVE(open);
    RESOLVE(write);
    const char* dir = getenv("FAULT_DIR");
    if (!dir || dir[0] != '/' || strlen(dir) >= sizeof(watchedDir) - 1) {
        active = 0;
        return;
    }
    strcpy(watchedDir, dir);
    watchedDirLength = strlen(watchedDir);
    while (watchedDirLength > 1 && watchedDir[watchedDirLength - 1] == '/')
        watchedDir[--watchedDirLength] = '\0';
    const char* value = getenv("FAULT_FAIL_AT");
    failAt = value ? atol(value) : 0;
    value = getenv("FAULT_KILL_AT");
    killAt = value ? atol(value) : 0;
    value = getenv("FAULT_NO_TMPFILE");
    noTmpfile = value && strcmp(value, "1") == 0;
    value = getenv("FAULT_KILL_SIGNAL");
    if (value && atoi(value) > 0)
        killSignal = atoi(value);
    value = getenv("FAULT_PERSIST");
    persist = value && strcmp(value, "1") == 0;
    value = getenv("FAULT_ONLY");
    if (value && strlen(value) + 2 < sizeof(onlyOperations))
        snprintf(onlyOperations, sizeof(onlyOperations), ",%s,", value);
    value = getenv("FAULT_MODE");
    shortMode = value && strcmp(value, "short") == 0;
    value = getenv("FAULT_HOLD");
    if (value && strlen(value) < sizeof(holdFifo))
        strcpy(holdFifo, value);
    value = getenv("FAULT_LOG");
    if (value && real_open)
        logFd = real_open(value, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    active = 1;
}

/* True when path, taken relative to dirfd or the working directory, lies in the
 * watched directory or is the directory itself (O_TMPFILE opens name it). */
static int inWatchedDir(int dirfd, const char* path)
{
    initialise();
    if (!active || !path)
        return 0;
    /* Room for a base directory and a relative path, each up to PATH_MAX. */
    char absolute[PATH_MAX * 2];
    if (path[0] == '/') {
        snprintf(absolute, sizeof(absolute), "%s", path);
    } else {
        char base[PATH_MAX];
        /* A relative path starts at the working directory, or at the directory open on dirfd,
           whose path the kernel shows as a link under /proc/self/fd. If the base cannot be found,
           the path is not counted. */
        if (dirfd == AT_FDCWD || dirfd < 0) {
            if (!getcwd(base, sizeof(base)))
                return 0;
        } else {
            char link[64];
            snprintf(link, sizeof(link), "/proc/self/fd/%d", dirfd);
            ssize_t n = readlink(link, base, sizeof(base) - 1);
            if (n <= 0)
                return 0;
            base[n] = '\0';
        }
        snprintf(absolute, sizeof(absolute), "%s/%s", base, path);
    }
    /* The prefix must end at a path boundary. With "/tmp/lib" watched, "/tmp/lib" and "/tmp/lib/a"
       match, but "/tmp/library" does not, because the character after the prefix is 'r'. */
    if (strncmp(absolute, watchedDir, watchedDirLength) != 0)
        return 0;
    return absolute[watchedDirLength] == '\0' || absolute[watchedDirLength] == '/';
}

/* The range check comes before the array access, so -1 or a very high descriptor simply counts as
   untracked. */
static int isTracked(int fd)
{
    initialise();
    return active && fd >= 0 && fd < MAX_TRACKED_FD && trackedFd[fd];
}

static void track(int fd, int on)
{
    if (fd >= 0 && fd < MAX_TRACKED_FD)
        trackedFd[fd] = (unsigned char)on;
}

/* Writes through real_write, since the shim's own write() would count the log line as an
   operation. "ok" means only that the shim lets the operation run: the line is written before the
   real call, whose own result is not recorded. */
static void logLine(long number, const char* operation, const char* what, int failed)
{
    if (logFd < 0 || !real_write)
        return;
    char line[PATH_MAX + 128];
    int n = snprintf(line, sizeof(line), "%ld %s %s %s\n", number, operation, what ? what : "-",
                     failed ? "FAILED" : "ok");
    /* snprintf() returns the length the whole line would have had, so a cut line is limited to
       what the buffer holds, without the terminating null. */
    if (n > 0)
        real_write(logFd, line, (size_t)(n < (int)sizeof(line) ? n : (int)sizeof(line) - 1));
}

/* Finds the path behind a descriptor for the log. One byte is kept back because readlink() does
   not terminate its result; on failure out becomes the empty string. */
static void describeFd(int fd, char* out, size_t size)
{
    char link[64];
    snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, out, size - 1);
    if (n < 0)
        n = 0;
    out[n] = '\0';
}

/* Counts one operation; returns 1 when it is the one that must fail. */
static int countOperation(const char* operation, const char* path, int fd)
{
    /* The fetch returns the count before the addition, so the first operation gets number 1. */
    long number = atomic_fetch_add(&operationCount, 1) + 1;
    char described[PATH_MAX];
    /* Descriptor operations pass no path; it is read here, while the descriptor is still open. */
    if (!path) {
        describeFd(fd, described, sizeof(described));
        path = described;
    }
    /* With failAt 3, only operation 3 fails; with persist set, 3, 4, 5 and those after them do. */
    int fail = failAt > 0 && (number == failAt || (persist && number > failAt));
    /* The list narrows the choice but not the counting. If operation 3 is chosen without persist
       and its name is not listed, nothing fails. The commas make ",write," miss "pwrite", and a
       blank after a comma in the list would prevent a match. */
    if (fail && onlyOperations[0]) {
        char listed[64];
        snprintf(listed, sizeof(listed), ",%s,", operation);
        fail = strstr(onlyOperations, listed) != NULL;
    }
    logLine(number, operation, path, fail);
    return fail;
}

static void afterOperation(void)
{
    if (killAt > 0 && atomic_load(&operationCount) >= killAt)
        raise(killSignal);
}

#define FAIL_WITH(code) \
    do { \
        errno = (code); \
        return -1; \
    } while (0)

/* ---- opening ---------------------------------------------------------------- */

/* Waits for the test at the first open that may write (FAULT_HOLD). */
static void holdOnce(void)
{
    if (!holdFifo[0] || atomic_exchange(&held, 1) || !real_open)
        return;
    RESOLVE(read);
    RESOLVE(close);
    int fd = real_open(holdFifo, O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return;
    char byte;
    while (real_read && real_read(fd, &byte, 1) > 0) {
    }
    if (real_close)
        real_close(fd);
}

/* realOpen is open, open64, openat or openat64, cast back by viaAt. */
static int openCommon(int dirfd, const char* path, int flags, mode_t mode, int viaAt, void (*realOpen)(void),
                      const char* name)
{
    int counted = inWatchedDir(viaAt ? dirfd : AT_FDCWD, path);
    if (counted && (flags & (O_WRONLY | O_RDWR | O_CREAT)))
        holdOnce();
    if (counted && noTmpfile && (flags & O_TMPFILE) == O_TMPFILE)
        FAIL_WITH(EOPNOTSUPP);
    if (counted && countOperation(name, path, -1))
        FAIL_WITH((flags & (O_WRONLY | O_RDWR | O_CREAT)) ? ENOSPC : EIO);
    int fd = viaAt ? ((int (*)(int, const char*, int, mode_t))realOpen)(dirfd, path, flags, mode)
                   : ((int (*)(const char*, int, mode_t))realOpen)(path, flags, mode);
    if (fd >= 0)
        track(fd, counted);
    if (counted)
        afterOperation();
    return fd;
}

/* Fetches the optional third argument of open() only when the flags require the caller to pass
   one; reading an absent argument would be undefined. */
static mode_t modeArgument(int flags, va_list args)
{
    /* O_TMPFILE contains the O_DIRECTORY bit, so all its bits must be compared. A plain test for
       non-zero would take an ordinary directory open for one with a mode. */
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
        return (mode_t)va_arg(args, int);
    return 0;
}

int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    mode_t mode = modeArgument(flags, args);
    va_end(args);
    RESOLVE(open);
    return openCommon(AT_FDCWD, path, flags, mode, 0, (void (*)(void))real_open, "open");
}

/* Counted and logged as "open", like the other opening functions, so one name in FAULT_ONLY covers
   them all. */
int open64(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    mode_t mode = modeArgument(flags, args);
    va_end(args);
    RESOLVE(open64);
    return openCommon(AT_FDCWD, path, flags, mode, 0, (void (*)(void))real_open64, "open");
}

int openat(int dirfd, const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    mode_t mode = modeArgument(flags, args);
    va_end(args);
    RESOLVE(openat);
    return openCommon(dirfd, path, flags, mode, 1, (void (*)(void))real_openat, "open");
}

int openat64(int dirfd, const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    mode_t mode = modeArgument(flags, args);
    va_end(args);
    RESOLVE(openat64);
    return openCommon(dirfd, path, flags, mode, 1, (void (*)(void))real_openat64, "open");
}

/* glibc's fortified headers can turn an open() without a mode into a call of this function.
   Without the wrapper such opens would go uncounted and their descriptors untracked. */
int __open_2(const char* path, int flags)
{
    RESOLVE(open);
    return openCommon(AT_FDCWD, path, flags, 0, 0, (void (*)(void))real_open, "open");
}

int __open64_2(const char* path, int flags)
{
    RESOLVE(open64);
    return openCommon(AT_FDCWD, path, flags, 0, 0, (void (*)(void))real_open64, "open");
}

int __openat_2(int dirfd, const char* path, int flags)
{
    RESOLVE(openat);
    return openCommon(dirfd, path, flags, 0, 1, (void (*)(void))real_openat, "open");
}

int __openat64_2(int dirfd, const char* path, int flags)
{
    RESOLVE(openat64);
    return openCommon(dirfd, path, flags, 0, 1, (void (*)(void))real_openat64, "open");
}

/* Goes through the shim's open(), which counts it once under the name "open"; O_CREAT makes an
   injected failure ENOSPC. */
int creat(const char* path, mode_t mode)
{
    return open(path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

int creat64(const char* path, mode_t mode)
{
    return open64(path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

/* ---- descriptor operations ---------------------------------------------------- */

#define FD_OPERATION(name, failure, call) \
    do { \
        RESOLVE(name); \
        int counted = isTracked(fd); \
        if (counted && countOperation(#name, NULL, fd)) failure; \
        __typeof__(call) result = call; \
        if (counted) afterOperation(); \
        return result; \
    } while (0)

/* FD_OPERATION expects a parameter named fd and returns from the function itself. An injected
   failure leaves before the real call, so neither the file nor its offset changes. In short mode
   the result 0 looks like the end of the file. */
ssize_t read(int fd, void* buffer, size_t count)
{
    FD_OPERATION(read, { if (shortMode) return 0; FAIL_WITH(EIO); }, real_read(fd, buffer, count));
}

/* Both modes fail alike here: nothing is stored and the caller sees a full disk. */
ssize_t write(int fd, const void* buffer, size_t count)
{
    FD_OPERATION(write, FAIL_WITH(ENOSPC), real_write(fd, buffer, count));
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset)
{
    FD_OPERATION(pread, { if (shortMode) return 0; FAIL_WITH(EIO); }, real_pread(fd, buffer, count, offset));
}

/* Counted under its own name: FD_OPERATION turns its first argument into the logged name, so
   "pread" in FAULT_ONLY does not cover this function. */
ssize_t pread64(int fd, void* buffer, size_t count, off64_t offset)
{
    FD_OPERATION(pread64, { if (shortMode) return 0; FAIL_WITH(EIO); }, real_pread64(fd, buffer, count, offset));
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    FD_OPERATION(pwrite, FAIL_WITH(ENOSPC), real_pwrite(fd, buffer, count, offset));
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset)
{
    FD_OPERATION(pwrite64, FAIL_WITH(ENOSPC), real_pwrite64(fd, buffer, count, offset));
}

/* A chosen fsync does not reach the kernel at all, so the shim has requested no flush of the data
   when the caller sees EIO. */
int fsync(int fd)
{
    FD_OPERATION(fsync, FAIL_WITH(EIO), real_fsync(fd));
}

int fdatasync(int fd)
{
    FD_OPERATION(fdatasync, FAIL_WITH(EIO), real_fdatasync(fd));
}

int ftruncate(int fd, off_t length)
{
    FD_OPERATION(ftruncate, FAIL_WITH(EIO), real_ftruncate(fd, length));
}

int ftruncate64(int fd, off64_t length)
{
    FD_OPERATION(ftruncate64, FAIL_WITH(EIO), real_ftruncate64(fd, length));
}

int fchmod(int fd, mode_t mode)
{
    FD_OPERATION(fchmod, FAIL_WITH(EIO), real_fchmod(fd, mode));
}

int fchown(int fd, uid_t owner, gid_t group)
{
    FD_OPERATION(fchown, FAIL_WITH(EPERM), real_fchown(fd, owner, group));
}

/* A lock that cannot be had; a failing flock never blocks. */
int flock(int fd, int operation)
{
    FD_OPERATION(flock, FAIL_WITH(EIO), real_flock(fd, operation));
}

/* A failing close still releases the descriptor, as the kernel does. */
int close(int fd)
{
    RESOLVE(close);
    int counted = isTracked(fd);
    /* Must come before the real close, because the path for the log is read through the open
       descriptor. */
    int fail = counted && countOperation("close", NULL, fd);
    /* Cleared before the number is released. Otherwise another thread could open a file, get the
       same number and have its new flag wiped here. */
    track(fd, 0);
    int result = real_close(fd);
    if (counted)
        afterOperation();
    /* Set last, so that the real close cannot replace the injected errno. Unlike other injected
       failures, this one has already passed afterOperation(), so a kill can follow it. */
    if (fail)
        FAIL_WITH(EIO);
    return result;
}

/* Serves both widths of offset; wide tells which type offset points to. A copy is one operation
   even when both descriptors are tracked, and the log then names the destination. */
static ssize_t sendfileCommon(int out, int in, void* offset, size_t count, int wide)
{
    int counted = isTracked(out) || isTracked(in);
    if (counted && countOperation("sendfile", NULL, isTracked(out) ? out : in)) {
        if (shortMode)
            return 0;
        FAIL_WITH(EIO);
    }
    /* The real call can copy fewer bytes than asked; its result goes back unchanged, and a
       caller's repeated call is counted again. */
    ssize_t result;
    if (wide) {
        RESOLVE(sendfile64);
        result = real_sendfile64(out, in, (off64_t*)offset, count);
    } else {
        RESOLVE(sendfile);
        result = real_sendfile(out, in, (off_t*)offset, count);
    }
    if (counted)
        afterOperation();
    return result;
}

ssize_t sendfile(int out, int in, off_t* offset, size_t count)
{
    return sendfileCommon(out, in, offset, count, 0);
}

ssize_t sendfile64(int out, int in, off64_t* offset, size_t count)
{
    return sendfileCommon(out, in, offset, count, 1);
}

/* Takes the source first, the reverse of sendfile(). Either side in the watched directory makes it
   count, and the destination is preferred for the log. */
ssize_t copy_file_range(int in, loff_t* inOffset, int out, loff_t* outOffset, size_t count, unsigned int flags)
{
    RESOLVE(copy_file_range);
    int counted = isTracked(out) || isTracked(in);
    if (counted && countOperation("copy_file_range", NULL, isTracked(out) ? out : in)) {
        if (shortMode)
            return 0;
        FAIL_WITH(EIO);
    }
    ssize_t result = real_copy_file_range(in, inOffset, out, outOffset, count, flags);
    if (counted)
        afterOperation();
    return result;
}

/* ---- path operations ------------------------------------------------------------ */

#define PATH_OPERATION(name, counted, path, call) \
    do { \
        RESOLVE(name); \
        int isCounted = (counted); \
        if (isCounted && countOperation(#name, (path), -1)) FAIL_WITH(EIO); \
        int result = call; \
        if (isCounted) afterOperation(); \
        return result; \
    } while (0)

/* PATH_OPERATION decides once, before the call, whether the path counts, and uses that answer
   again afterwards. An injected failure returns EIO without touching the file system. */
int truncate(const char* path, off_t length)
{
    PATH_OPERATION(truncate, inWatchedDir(AT_FDCWD, path), path, real_truncate(path, length));
}

int truncate64(const char* path, off64_t length)
{
    PATH_OPERATION(truncate64, inWatchedDir(AT_FDCWD, path), path, real_truncate64(path, length));
}

/* Moves into, out of and within the directory all count, once each, and are logged under the new
   path. */
int rename(const char* from, const char* to)
{
    PATH_OPERATION(rename, inWatchedDir(AT_FDCWD, from) || inWatchedDir(AT_FDCWD, to), to, real_rename(from, to));
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    PATH_OPERATION(renameat, inWatchedDir(fromDir, from) || inWatchedDir(toDir, to), to,
                   real_renameat(fromDir, from, toDir, to));
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags)
{
    PATH_OPERATION(renameat2, inWatchedDir(fromDir, from) || inWatchedDir(toDir, to), to,
                   real_renameat2(fromDir, from, toDir, to, flags));
}

int unlink(const char* path)
{
    PATH_OPERATION(unlink, inWatchedDir(AT_FDCWD, path), path, real_unlink(path));
}

/* A relative path is judged against dirfd, not against the working directory. */
int unlinkat(int dirfd, const char* path, int flags)
{
    PATH_OPERATION(unlinkat, inWatchedDir(dirfd, path), path, real_unlinkat(dirfd, path, flags));
}

int remove(const char* path)
{
    PATH_OPERATION(remove, inWatchedDir(AT_FDCWD, path), path, real_remove(path));
}

/* Only the new name decides: linking a watched file to a place outside the directory is not
   counted. */
int link(const char* from, const char* to)
{
    PATH_OPERATION(link, inWatchedDir(AT_FDCWD, to), to, real_link(from, to));
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    PATH_OPERATION(linkat, inWatchedDir(toDir, to), to, real_linkat(fromDir, from, toDir, to, flags));
}

int chmod(const char* path, mode_t mode)
{
    PATH_OPERATION(chmod, inWatchedDir(AT_FDCWD, path), path, real_chmod(path, mode));
}
