#ifndef DOZUVOZE_TOOL_PARALLELWORK_H
#define DOZUVOZE_TOOL_PARALLELWORK_H

// Work over many library entries spread over the cores, with the results taken
// up on the calling thread in entry order, so that what a command prints and
// writes does not depend on the number of threads.

#include <functional>

namespace dztool {

// The cores this process may run on: all of the machine's, unless taskset, a
// container or the like limits them.
int usableCores();

// Runs work(i) for every i from 0 to count - 1 on threads worker threads (on the
// calling thread when threads is 1), and calls takeUp(i) on the calling thread
// for every i in order, as soon as work(i) has finished. At most window items
// are worked on or wait to be taken up at any time, so that their results need
// bounded memory. work must not touch what takeUp uses for the same i before it.
void runInEntryOrder(int count, int threads, int window, const std::function<void(int)>& work,
                     const std::function<void(int)>& takeUp);

} // namespace dztool

#endif
