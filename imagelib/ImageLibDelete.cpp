// Placeholder until implemented.
#include "CDoZuvoze.h"

int CDoZuvoze::KTLB_DelImageLib(const QString&, const QString&) { return 0; }
