// Placeholder until implemented.
#include "CDoZuvoze.h"
#include <QPixmap>

int CDoZuvoze::KTLB_GetSlideStructFromILB(SlideStruct*, QString, QString) { return 0; }
int CDoZuvoze::KTLB_DrawBMPFromILB(QPixmap&, QString, QString) { return 0; }
