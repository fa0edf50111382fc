// Placeholder until implemented.
#include "CDoZuvoze.h"
#include "SlideLibrary.h"

bool PrepareSlidesImageList(QStringList, ImageList&, int&, int (*)(int, QString, void*)) { return false; }
int CDoZuvoze::createSlideLibrary(QStringList, QString, int (*)(int, QString, void*)) { return 0; }
