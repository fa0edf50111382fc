#ifndef DOZUVOZE_TOOL_SLIDERECORD_H
#define DOZUVOZE_TOOL_SLIDERECORD_H

// A slide record the tool owns: cleared at the start, its block released at the end.

#include "CDoZuvoze.h"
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
    bool bigEndian() const { return m_slide.header[kSlideTestNumberOffset] == 0x12; }
    uint16_t header16(int offset) const
    {
        const unsigned char a = m_slide.header[offset];
        const unsigned char b = m_slide.header[offset + 1];
        return bigEndian() ? uint16_t((a << 8) | b) : uint16_t(a | (b << 8));
    }
    uint16_t highX() const { return header16(19); }
    uint16_t highY() const { return header16(21); }
    // The slide as a file holds it: header and vector data.
    QByteArray bytes() const
    {
        QByteArray all(reinterpret_cast<const char*>(m_slide.header), kSlideHeaderSize);
        if (m_slide.data && m_slide.dataSize > 0)
            all.append(reinterpret_cast<const char*>(m_slide.data), m_slide.dataSize);
        return all;
    }

private:
    SlideStruct m_slide;
};

} // namespace dztool

#endif
