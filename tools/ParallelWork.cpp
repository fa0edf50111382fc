/*
 * Counts the cores open to the process and runs numbered items on a pool of threads. Workers claim
 * numbers from a shared counter and flag them when finished, while the calling thread waits for
 * the flag of the next number in turn. One mutex guards both counters and the flags, and one
 * condition variable announces their changes.
 */
#include "ParallelWork.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace dztool {

int usableCores()
{
#if defined(__linux__)
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
#endif
    // hardware_concurrency may return 0 when the number is unknown.
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

void runInEntryOrder(int count, int threads, int window, const std::function<void(int)>& work,
                     const std::function<void(int)>& takeUp)
{
    // A count of 0 also ends up as one thread, whose loop then does nothing.
    threads = std::max(1, std::min(threads, count));
    if (threads == 1) {
        for (int i = 0; i < count; ++i) {
            work(i);
            takeUp(i);
        }
        return;
    }
    // A window smaller than the pool would leave some workers idle.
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
        // Workers go on during takeUp; the item still counts against the window until the counter
        // rises.
        lock.unlock();
        takeUp(item);
        lock.lock();
        ++nextToTakeUp;
        changed.notify_all();
    }
    lock.unlock();
    for (std::thread& thread : pool)
        thread.join();
}

} // namespace dztool
