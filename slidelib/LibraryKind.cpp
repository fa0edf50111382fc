// Placeholder until implemented.
#include "SlideLibrary.h"
#include <QFile>

// Leaves the file unread and its position as it was.
unsigned short KTLB_GetLibraryTypeHandle(QFile*) { return 0xFFFF; }
unsigned short KTLB_GetLibraryType(CKtString) { return 0; }
