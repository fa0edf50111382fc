#include "DzCores.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace dz {

int availableCores()
{
#if defined(__linux__)
    // The cores this thread may run on, which a container or taskset may limit.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
#endif
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace dz
