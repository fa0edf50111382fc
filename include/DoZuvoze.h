#ifndef DOZUVOZE_H
#define DOZUVOZE_H

// Umbrella header of libDoZuvoze: every public header, so everything the
// library exports (the test dozuvoze-api-umbrella keeps it whole).

#include "DoZuvozeExport.h"
// The host API
#include "KtKernel.h"
#include "OdRuntime.h"
#include "WinRecords.h"
#include "Slide.h"
#include "SlideLibrary.h"
#include "ImageLibrary.h"
#include "CDoZuvoze.h"
// The dz:: extension API
#include "DzStatus.h"
#include "DzLimits.h"
#include "DzNameCodec.h"
#include "DzSlide.h"
#include "DzSlideText.h"
#include "DzSlidePainter.h"
#include "DzSlideFromSvg.h"
#include "DzDrawing.h"
#include "DzSlideIndex.h"
#include "DzVector.h"
#include "DzPictureFile.h"
#include "DzSlideDescription.h"
#include "DzSlideValue.h"
#include "DzLibraries.h"
#include "DzReading.h"
#include "DzFileReplacement.h"
#include "DzLibraryChange.h"
#include "DzSlideLibraryChange.h"
#include "DzSlideLibraryWriter.h"
#include "DzDrawingChoice.h"
#include "DzThumbnail.h"
#include "DzEntryChecks.h"
#include "DzLibraryEdit.h"

#define DOZUVOZE_VERSION_MAJOR 1

#endif
