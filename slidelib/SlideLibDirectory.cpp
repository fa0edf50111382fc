// Placeholder until implemented.
#include "SlideLibrary.h"
#include <QFile>

int GetSlideLibListHandle(QFile*, ImageList*) { return 0; }
int GetSlideLibList(const wchar_t*, ImageList*) { return 0; }
int DelEntryLibList(ImageList* head) { return head ? 1 : 0; }
