// Placeholder until implemented.
#include "CDoZuvoze.h"
#include <QFile>

int CDoZuvoze::KTLB_GetSLD(C_SLD&, QString, QString) { return 0; }
int CDoZuvoze::KTLB_GetSLDwithHandle(C_SLD&, QFile*, QString) { return 0; }
int CDoZuvoze::KTLB_GetSLDFromSLB(C_SLD&, QString, QString) { return 0; }
int CDoZuvoze::KTLB_GetSLDFromSLBwithHandle(C_SLD&, QFile*, QString) { return 0; }
int CDoZuvoze::KTLB_GetSLDandStruct(SlideStruct*, QString, QString) { return 0; }
