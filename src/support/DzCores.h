#ifndef DOZUVOZE_DZCORES_H
#define DOZUVOZE_DZCORES_H

// Internal helper (dozuvoze-support): how many threads are worth starting, and
// work run on them.

#include <exception>
#include <thread>
#include <vector>

namespace dz {

// The processor cores this process may run on (a container or taskset may limit
// them); at least 1.
int availableCores();

// Runs work(0) .. work(count - 1), all but the last on threads of their own, and
// waits for them. Work whose thread cannot be started runs here instead.
template <class Work>
void runConcurrently(int count, const Work& work)
{
    if (count <= 0)
        return;
    std::vector<std::thread> threads;
    threads.reserve(size_t(count - 1));
    for (int index = 0; index < count - 1; ++index) {
        try {
            threads.emplace_back(work, index);
        } catch (const std::exception&) {
            work(index);
        }
    }
    work(count - 1);
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace dz

#endif
