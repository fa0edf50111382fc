#ifndef DOZUVOZE_DZSLIDERECORD_H
#define DOZUVOZE_DZSLIDERECORD_H

// Extension: a slide record its owner holds: cleared at the start, its block
// released (CDoZuvoze::DestroySlideData) at the end.

#include "CDoZuvoze.h"
#include "DzSlide.h"
#include "Slide.h"

#include <QByteArray>
#include <cstdint>

namespace dz {

class SlideRecord
{
public:
    SlideRecord() : m_slide{} {}
    ~SlideRecord() { CDoZuvoze::DestroySlideData(&m_slide); }
    SlideRecord(const SlideRecord&) = delete;
    SlideRecord& operator=(const SlideRecord&) = delete;

    SlideStruct* get() { return &m_slide; }
    const SlideStruct& record() const { return m_slide; }
    uint16_t highX() const { return decodeSlideHeader(m_slide).highX; }
    uint16_t highY() const { return decodeSlideHeader(m_slide).highY; }
    // The slide as a file holds it: header (either format) and vector data.
    QByteArray bytes() const { return slideFileBytes(m_slide); }

private:
    SlideStruct m_slide;
};

} // namespace dz

#endif
