#ifndef DOZUVOZE_TESTS_REALSLIDEOBJECTS_H
#define DOZUVOZE_TESTS_REALSLIDEOBJECTS_H

// Every slide of the real data as the host reads it: the slide files, and the
// slides of the slide libraries through the library lookup, each in a C_SLD.

#include "Slide.h"

#include <QString>

#include <memory>
#include <vector>

namespace testsupport {

struct RealSlideObject
{
    QString name; // the file's name, or "LIBRARY.slb/ENTRY"
    std::unique_ptr<C_SLD> sld;
};

std::vector<RealSlideObject> realSlideObjects();

} // namespace testsupport

#endif
