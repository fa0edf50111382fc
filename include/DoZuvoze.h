#ifndef DOZUVOZE_H
#define DOZUVOZE_H

// Umbrella header of libDoZuvoze: everything the library exports.

#include "DoZuvozeExport.h"
#include "KtKernel.h"
#include "OdRuntime.h"
#include "WinRecords.h"
#include "Slide.h"
#include "SlideLibrary.h"
#include "ImageLibrary.h"
#include "CDoZuvoze.h"
#include "DzLibraryChange.h"
#include "DzSlide.h"
#include "DzDrawing.h"
#include "DzLibraries.h"
#include "DzReading.h"
#include "DzVector.h"
#include "DzSlideLibraryWriter.h"
#include "DzDrawingChoice.h"
#include "DzEntryChecks.h"
#include "DzSlideRecord.h"

#define DOZUVOZE_VERSION_MAJOR 1

#endif
