#ifndef DOZUVOZE_MANAGER_DAMAGEWORDS_H
#define DOZUVOZE_MANAGER_DAMAGEWORDS_H

// What is wrong with a slide that is drawn all the same, in words, as the
// library's record walk found its end (DzSlide.h): its last record cut by the end
// of the data, a stray byte after the last one. Empty for a whole slide.

#include "DzSlide.h"

#include <QString>

namespace dzm {

QString slideWarning(const dz::SlideDataEnd& end);

} // namespace dzm

#endif
