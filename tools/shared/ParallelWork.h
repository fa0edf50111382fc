#ifndef DOZUVOZE_TOOL_PARALLELWORK_H
#define DOZUVOZE_TOOL_PARALLELWORK_H

// Work over many library entries spread over the cores, with the results taken
// up on the calling thread in entry order, so that what a command prints and
// writes does not depend on the number of threads.

#include <QtGlobal>

#include <condition_variable>
#include <functional>
#include <mutex>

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

// The memory that work spread over threads may take at once: half of what the
// machine has available (MemAvailable), and of the process's and its control
// group's limits. A job asks for its bytes before it allocates and gives them
// back after; it waits while others hold the budget, and runs alone when it
// needs more than all of it, so that any job that fits by itself still runs.
class MemoryBudget
{
public:
    explicit MemoryBudget(qint64 bytes = availableMemory() / 2);
    void acquire(qint64 bytes);
    void release(qint64 bytes);
    static qint64 availableMemory();

private:
    qint64 m_total;
    qint64 m_used = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// Holds bytes of a budget for a scope.
class BudgetHold
{
public:
    BudgetHold(MemoryBudget* budget, qint64 bytes) : m_budget(budget), m_bytes(bytes) { m_budget->acquire(m_bytes); }
    ~BudgetHold() { m_budget->release(m_bytes); }
    BudgetHold(const BudgetHold&) = delete;
    BudgetHold& operator=(const BudgetHold&) = delete;

private:
    MemoryBudget* m_budget;
    qint64 m_bytes;
};

} // namespace dztool

#endif
