#ifndef DOZUVOZE_TOOL_SLIDERECORD_H
#define DOZUVOZE_TOOL_SLIDERECORD_H

// A slide record the tool owns (the library's holder).

#include "DzSlideRecord.h"

namespace dztool {

using SlideRecord = dz::SlideRecord;

} // namespace dztool

#endif
