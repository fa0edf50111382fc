#ifndef DOZUVOZE_DZCORES_H
#define DOZUVOZE_DZCORES_H

// Internal helper (dozuvoze-support): how many threads are worth starting.

namespace dz {

// The processor cores this process may run on (a container or taskset may limit
// them); at least 1.
int availableCores();

} // namespace dz

#endif
