#ifndef DOZUVOZE_TOOL_SLIDERECORD_H
#define DOZUVOZE_TOOL_SLIDERECORD_H

// A slide record a reader fills in place: cleared at the start, its block
// released at the end. The tool itself holds slides as dz::Slide values; this
// holder converts to one (a copy) for the tool's functions that take them.

#include "CDoZuvoze.h"
#include "DzSlide.h"
#include "DzSlideValue.h"
#include "Slide.h"

#include <QByteArray>
#include <cstdint>

namespace dztool {

class SlideRecord
{
public:
    SlideRecord() : m_slide{} {}
    ~SlideRecord() { CDoZuvoze::DestroySlideData(&m_slide); }
    SlideRecord(const SlideRecord&) = delete;
    SlideRecord& operator=(const SlideRecord&) = delete;

    SlideStruct* get() { return &m_slide; }
    const SlideStruct& record() const { return m_slide; }
    uint16_t highX() const { return dz::decodeSlideHeader(m_slide).highX; }
    uint16_t highY() const { return dz::decodeSlideHeader(m_slide).highY; }
    // The slide as a file holds it: header (either format) and vector data.
    QByteArray bytes() const { return dz::slideFileBytes(m_slide); }
    operator dz::Slide() const { return dz::Slide::fromRecord(m_slide); }

private:
    SlideStruct m_slide;
};

} // namespace dztool

#endif
