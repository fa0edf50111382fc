/*
 * Spreads numbered jobs over worker threads while the calling thread takes up their results in
 * order, and limits the memory that jobs claim at once. In runInEntryOrder the workers and the
 * caller share two counters and a finished flag per item under one mutex, and one condition
 * variable wakes both sides. MemoryBudget makes acquire wait until release has left enough room.
 */
#include "ParallelWork.h"

#include "DzCores.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <QFile>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>


namespace dztool {

int usableCores()
{
    return dz::availableCores();
}

namespace {

// A number in bytes from a line "Name:   1234 kB" of /proc/meminfo, or from a
// file that holds one number ("max" for none), such as a control group's limit.
qint64 numberIn(const QString& path, const QByteArray& field)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Files under /proc report a size of 0, so up to 64 KiB is read without asking for the size.
    const QByteArray all = file.read(1 << 16);
    if (field.isEmpty()) {
        bool ok = false;
        const qint64 value = all.trimmed().toLongLong(&ok);
        return ok ? value : -1;
    }
    for (const QByteArray& line : all.split('\n')) {
        if (line.startsWith(field)) {
            bool ok = false;
            // "MemAvailable:   2048 kB" leaves "2048" here, which returns 2097152 bytes.
            const qint64 kilobytes = line.mid(field.size()).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? kilobytes * 1024 : -1;
        }
    }
    return -1;
}

} // namespace

qint64 MemoryBudget::availableMemory()
{
    qint64 available = std::numeric_limits<qint64>::max();
    // Skips 0 and the -1 of numberIn, so a limit that cannot be read does not count as one.
    const auto limitBy = [&available](qint64 bytes) {
        if (bytes > 0)
            available = std::min(available, bytes);
    };
#if defined(__linux__)
    limitBy(numberIn(QStringLiteral("/proc/meminfo"), "MemAvailable:"));
    limitBy(numberIn(QStringLiteral("/sys/fs/cgroup/memory.max"), QByteArray()));
#endif
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // The physical memory counts only when neither file above gave a number.
    if (available == std::numeric_limits<qint64>::max() && pages > 0 && pageSize > 0)
        limitBy(qint64(pages) * pageSize);
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        struct rlimit limit;
        if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            limitBy(qint64(limit.rlim_cur));
    }
    return available == std::numeric_limits<qint64>::max() ? qint64(1) << 30 : available;
}

MemoryBudget::MemoryBudget(qint64 bytes) : m_total(std::max<qint64>(bytes, 1)) {}

void MemoryBudget::acquire(qint64 bytes)
{
    // With a total of 100 and 70 in use, a job of 40 waits, since 110 is over the total.
    std::unique_lock<std::mutex> lock(m_mutex);
    // A job larger than the budget waits until it is alone.
    m_changed.wait(lock, [&] { return m_used == 0 || m_used + bytes <= m_total; });
    m_used += bytes;
}

void MemoryBudget::release(qint64 bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_used -= bytes;
    }
    // Wakes every waiter, as they ask for different amounts: a single one woken might still not
    // fit while another would.
    m_changed.notify_all();
}

void runInEntryOrder(int count, int threads, int window, const std::function<void(int)>& work,
                     const std::function<void(int)>& takeUp)
{
    // A count of 0 gives one thread, whose loop below does nothing.
    threads = std::max(1, std::min(threads, count));
    if (threads == 1) {
        for (int i = 0; i < count; ++i) {
            work(i);
            takeUp(i);
        }
        return;
    }
    window = std::max(window, threads);

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<char> finished(size_t(count), 0);
    int nextToStart = 0;
    int nextToTakeUp = 0;

    auto worker = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            // With a window of 4 and item 2 next to be taken up, items up to 5 may start.
            changed.wait(lock, [&] { return nextToStart >= count || nextToStart < nextToTakeUp + window; });
            if (nextToStart >= count)
                return;
            const int item = nextToStart++;
            lock.unlock();
            work(item);
            lock.lock();
            finished[size_t(item)] = 1;
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(size_t(threads));
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(worker);

    std::unique_lock<std::mutex> lock(mutex);
    while (nextToTakeUp < count) {
        changed.wait(lock, [&] { return finished[size_t(nextToTakeUp)] != 0; });
        const int item = nextToTakeUp;
        // Unlocked so that workers go on during takeUp; the item keeps its place in the window
        // until the counter moves on afterwards.
        lock.unlock();
        takeUp(item);
        lock.lock();
        ++nextToTakeUp;
        changed.notify_all();
    }
    // Workers need the mutex to see that no item is left and return, so joining with it held would
    // hang.
    lock.unlock();
    for (std::thread& thread : pool)
        thread.join();
}

} // namespace dztool
