// Placeholder until implemented.
#include "CDoZuvoze.h"

unsigned short CDoZuvoze::KTLB_GetImageType(QString, QString) { return 0xFFFF; }
