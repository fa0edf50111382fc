// Placeholder until implemented.
#include "CDoZuvoze.h"

int CDoZuvoze::KTLB_AddImageLib(const QString&, const QString&, const QString&, unsigned short) { return 0; }
